#pragma once

#include "foundation/records/record.h"

// clang-format off
#define RACEINFO_FIELDS(X) X(idRace) X(idEspece) X(nomEspece) X(nomRaceFr) X(nomRaceEn) \
     X(idTaille) X(nomTaille) X(codeTaille) X(tempsExtra) X(tarifExtra) X(actif) X(soins)
// clang-format on

class RaceInfo
{
public:
    RACEINFO_FIELDS(BREVANE_DECLARE_FIELD)

    BREVANE_RECORD_LENIENT(RaceInfo)
};
Q_DECLARE_TYPEINFO(RaceInfo, Q_RELOCATABLE_TYPE);

// idRace of the first breed whose nomRaceFr is exactly name; "-1" when none is.
QString getIdRaceInList(const QList<RaceInfo> &list, const QString &name);
