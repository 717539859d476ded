#pragma once

#include "foundation/records/record.h"

// clang-format off
#define TOILETTEURINFO_FIELDS(X) X(idToiletteur) X(prenomToiletteur) X(nomToiletteur) X(telMaison) \
     X(telCell) X(courriel) X(blocHoraire) X(actif) X(idSalon) X(Tailles) X(codeToiletteur) \
     X(codeSoinsToiletteur) X(dispoWebToiletteur)
// clang-format on

class ToiletteurInfo
{
public:
    TOILETTEURINFO_FIELDS(BREVANE_DECLARE_FIELD)

    // prenomToiletteur nomToiletteur
    QString toString() const;

    BREVANE_RECORD_LENIENT(ToiletteurInfo)
};
Q_DECLARE_TYPEINFO(ToiletteurInfo, Q_RELOCATABLE_TYPE);
