#pragma once

#include "foundation/records/record.h"

// clang-format off
#define MODELEHORAIREITEMINFO_FIELDS(X) X(idModeleHoraireItem) X(idModeleHoraire) X(typeCase) \
     X(hreDebut) X(hreFin) X(jourSemaine) X(descFr)
// clang-format on

class ModeleHoraireItemInfo
{
public:
    MODELEHORAIREITEMINFO_FIELDS(BREVANE_DECLARE_FIELD)

    BREVANE_RECORD_LENIENT(ModeleHoraireItemInfo)
};
Q_DECLARE_TYPEINFO(ModeleHoraireItemInfo, Q_RELOCATABLE_TYPE);
