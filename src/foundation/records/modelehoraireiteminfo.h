/*
 * Keeps one time slot of a schedule template as seven texts; idModeleHoraire names the template it
 * belongs to, and the weekday is a text too.
 */
#pragma once

#include "foundation/records/record.h"

// clang-format off
#define MODELEHORAIREITEMINFO_FIELDS(X) X(idModeleHoraireItem, IdModeleHoraireItem) \
    X(idModeleHoraire, IdModeleHoraire) X(typeCase, TypeCase) X(hreDebut, HreDebut) X(hreFin, HreFin) \
    X(jourSemaine, JourSemaine) X(descFr, DescFr)
// clang-format on

class ModeleHoraireItemInfo
{
public:
    BREVANE_RECORD(ModeleHoraireItemInfo, MODELEHORAIREITEMINFO_FIELDS, Lenient)
};
Q_DECLARE_TYPEINFO(ModeleHoraireItemInfo, Q_RELOCATABLE_TYPE);
