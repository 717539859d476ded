/*
 * Turns a group entry's joined ids into a list, and a group action into the dialog texts, status
 * and follow-up that EntryMenus::runGroup carries out.
 */
#include "interactions/groupmenus.h"

// "12;15;" gives 12 and 15, and an empty string gives an empty list. Only one empty piece at the
// end is dropped; an empty piece in the middle stays in the list.
QStringList groupIds(const QString &idCaseHoraire)
{
    QStringList ids = idCaseHoraire.split(QLatin1Char(';'));
    if (!ids.isEmpty() && ids.last().isEmpty())
        ids.removeLast();
    return ids;
}

std::optional<GroupRun> groupRun(EntryAction action)
{
    const QString oui = QStringLiteral("Oui").toLower();
    const QString statuts = QStringLiteral("Modifier les statuts");
    const QString status = entryActionStatus(action);
    switch (action) {
    case EntryAction::Cancel:
        return GroupRun{QStringLiteral("Suppression du RDV"), QStringLiteral("SUPPRIMER"), status};
    case EntryAction::Confirm:
        // The false turns off toastReplies, so error replies to these status requests are not
        // shown.
        return GroupRun{QStringLiteral("Confirmer les RDV"), oui, status, false};
    case EntryAction::SmsConfirmation:
        // The two true values are toastReplies and needsCell: a message follows, so a number is
        // required.
        return GroupRun{QStringLiteral("Envoi SMS confirmation"), oui, status, true, true, GroupFollowUp::Confirmation};
    case EntryAction::CareFinished:
        return GroupRun{QStringLiteral("Envoi Soins terminés"), oui, status, true, true, GroupFollowUp::CareFinished};
    case EntryAction::ClientArrived:
    case EntryAction::MessageLeft:
    case EntryAction::NoShow:
    case EntryAction::Registered:
        return GroupRun{statuts, oui, status};
    default:
        return std::nullopt;
    }
}
