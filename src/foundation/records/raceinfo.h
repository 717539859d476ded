#pragma once

#include "foundation/records/record.h"

// clang-format off
#define RACEINFO_FIELDS(X) X(idRace, IdRace) X(idEspece, IdEspece) X(nomEspece, NomEspece) X(nomRaceFr, NomRaceFr) \
    X(nomRaceEn, NomRaceEn) X(idTaille, IdTaille) X(nomTaille, NomTaille) X(codeTaille, CodeTaille) \
    X(tempsExtra, TempsExtra) X(tarifExtra, TarifExtra) X(actif, Actif) X(soins, Soins)
// clang-format on

class RaceInfo
{
public:
    BREVANE_RECORD(RaceInfo, RACEINFO_FIELDS, Lenient)
};
Q_DECLARE_TYPEINFO(RaceInfo, Q_RELOCATABLE_TYPE);

// idRace of the first breed whose nomRaceFr is exactly name; "-1" when none is.
QString getIdRaceInList(const QList<RaceInfo> &list, const QString &name);
