#pragma once

#include "foundation/records/record.h"

// clang-format off
#define TAILLEINFO_FIELDS(X) X(idTaille) X(taille) X(codeTaille) X(idEspece) X(espece)
// clang-format on

class TailleInfo
{
public:
    TAILLEINFO_FIELDS(BREVANE_DECLARE_FIELD)

    BREVANE_RECORD_LENIENT(TailleInfo)
};
Q_DECLARE_TYPEINFO(TailleInfo, Q_RELOCATABLE_TYPE);
