#pragma once

// The slot requests shared by several screens.

#include "foundation/records/casehoraire.h"
#include "foundation/requests/servicecall.h"

namespace CaseHoraireRequests
{

// The appointments of a period for one groomer ("1001" for all), from which
// the day total and the revenue export are written.
void stats(const ServiceAccess &access, const QString &dateDebut, const QString &dateFin, const QString &idToiletteur,
           QObject *context, RecordsDone<CaseHoraire> done);

} // namespace CaseHoraireRequests

namespace CaseNaRequests
{

// A non-availability slot as it is saved ("" for an id or colour it has not).
struct Slot {
    QString idCaseHoraire;
    QString dateJour;
    QString hreDebut;
    QString hreFin;
    QString typeCaseHoraire;
    QString idToiletteur;
    QString noteRDV;
    QString borderColor;
};

// Its save; the reply is a text that says "succes" when it is saved.
ScriptFields update(const Slot &slot);
// What a save's reply holding "doublon" says to the user.
QString doublonText();
// What a save's reply that is not "succes" says to the user.
QString refusalText(const QString &reply);

} // namespace CaseNaRequests
