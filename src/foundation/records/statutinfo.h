#pragma once

#include "foundation/records/record.h"

// clang-format off
#define STATUTINFO_FIELDS(X) X(idStatut) X(statut) X(couleur) X(descCouleur) X(ordre)
// clang-format on

class StatutInfo
{
public:
    STATUTINFO_FIELDS(BREVANE_DECLARE_FIELD)

    BREVANE_RECORD_LENIENT(StatutInfo)
};
Q_DECLARE_TYPEINFO(StatutInfo, Q_RELOCATABLE_TYPE);
