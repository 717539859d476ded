/*
 * Posts a period's slot query and, for non-availability slots, builds the save's script and fields
 * and the message for a save that was not accepted. update neither posts nor adds the account key:
 * its caller does both, for instance through withLicense.
 */
#include "foundation/requests/caserequests.h"

namespace CaseHoraireRequests
{

void stats(const ServiceAccess &access, const QString &dateDebut, const QString &dateFin, const QString &idToiletteur,
           QObject *context, RecordsDone<CaseHoraire> done)
{
    postRecords<CaseHoraire>(
        access,
        {QStringLiteral("getStatsCaseHoraireV2.php"), access.form({{QStringLiteral("dateDebut"), dateDebut},
                                                                   {QStringLiteral("dateFin"), dateFin},
                                                                   {QStringLiteral("idToiletteur"), idToiletteur}})},
        context, std::move(done));
}

} // namespace CaseHoraireRequests

namespace CaseNaRequests
{

ScriptFields update(const Slot &slot)
{
    // Each field is sent even when its value is empty, so a slot without an id goes out with
    // idCaseHoraire="".
    return {QStringLiteral("updateCaseNA_V5.php"),
            {{QStringLiteral("idCaseHoraire"), slot.idCaseHoraire},
             {QStringLiteral("dateJour"), slot.dateJour},
             {QStringLiteral("hreDebut"), slot.hreDebut},
             {QStringLiteral("hreFin"), slot.hreFin},
             {QStringLiteral("typeCaseHoraire"), slot.typeCaseHoraire},
             {QStringLiteral("idToiletteur"), slot.idToiletteur},
             {QStringLiteral("noteRDV"), slot.noteRDV},
             {QStringLiteral("borderColor"), slot.borderColor}}};
}

QString doublonText()
{
    return QStringLiteral("doublon de téléphone");
}

QString refusalText(const QString &reply)
{
    // The duplicate test comes first, since saveErrorText would show the raw reply; another reply
    // such as " x " reads "Erreur de sauvegarde : x".
    return replyDoublon(reply) ? doublonText() : saveErrorText(reply);
}

} // namespace CaseNaRequests
