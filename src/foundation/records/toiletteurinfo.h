#pragma once

#include "foundation/records/record.h"

// clang-format off
#define TOILETTEURINFO_FIELDS(X) X(idToiletteur, IdToiletteur) X(prenomToiletteur, PrenomToiletteur) \
    X(nomToiletteur, NomToiletteur) X(telMaison, TelMaison) X(telCell, TelCell) X(courriel, Courriel) \
    X(blocHoraire, BlocHoraire) X(actif, Actif) X(idSalon, IdSalon) X(Tailles, Tailles) \
    X(codeToiletteur, CodeToiletteur) X(codeSoinsToiletteur, CodeSoinsToiletteur) \
    X(dispoWebToiletteur, DispoWebToiletteur)
// clang-format on

class ToiletteurInfo
{
public:
    // prenomToiletteur nomToiletteur
    QString toString() const;

    BREVANE_RECORD(ToiletteurInfo, TOILETTEURINFO_FIELDS, Lenient)
};
Q_DECLARE_TYPEINFO(ToiletteurInfo, Q_RELOCATABLE_TYPE);

// How menus and column titles name each groomer, in list order: the first
// name, followed by the last name where another groomer of the list has the
// same first name, so two of them can be told apart.
QStringList toiletteurLabels(const QList<ToiletteurInfo> &toiletteurs);
