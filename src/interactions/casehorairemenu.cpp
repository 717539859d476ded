/*
 * Decides which menu a calendar entry opens and what its items mean, as plain data. The entry type
 * and record type give a kind, the kind selects an item list and a look, and the chosen title is
 * mapped back to an action, which in turn may give a status. The title constants are shared by the
 * item lists and the action table, so both sides stay in step. The remaining functions format a
 * copied appointment and build the fields of a reminder update.
 */
#include "interactions/casehorairemenu.h"

#include "foundation/text/phone.h"
#include "foundation/text/utils_numbers.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/theme.h"

namespace
{

// These titles are both button texts and lookup keys. Their line breaks and leading blanks are
// part of the key, so a title must be changed here and never retyped at a place of use.
const QString nouveau = QStringLiteral("Nouveau\n    RDV");
const QString annuler = QStringLiteral("Annuler");
const QString confirmer = QStringLiteral("Confirmer");
const QString smsConf = QStringLiteral("Sms conf.");
const QString arrive = QStringLiteral("Client\narrivé");
const QString noShow = QStringLiteral("No show");
const QString inscrit = QStringLiteral("Inscrit");
const QString msgLaisse = QStringLiteral("Msg laissé");
const QString soinsTermines = QStringLiteral("  Soins\nterminés");
const QString appeler = QStringLiteral("Appeler");
const QString sms = QStringLiteral("SMS");
const QString actionCaseHoraire = QStringLiteral("Action\n  RDV");
const QString itineraire = QStringLiteral("Itinéraire");
const QString ficheClient = QStringLiteral("Fiche client");
const QString ficheAnimal = QStringLiteral("Fiche animal");
const QString recu = QStringLiteral("Envoyer\n   reçu");
const QString listeAttente = QStringLiteral("  Liste\nattente");
const QString copier = QStringLiteral("  Copier\nDupliquer");
const QString couper = QStringLiteral(" Couper\nDéplacer");
const QString coller = QStringLiteral("Coller");
const QString modifier = QStringLiteral("Modifier");
const QString supprimer = QStringLiteral("SUPPRIMER");
const QString ouvrir = QStringLiteral("Ouvrir");
const QString envoyerRappel = QStringLiteral("Envoyer\nRappel");
const QString annulerRappel = QStringLiteral("Annuler\nRappel");
const QString courriel = QStringLiteral("courriel");

// On unreadable text this stores 0 and returns false, so the caller must look at the result to
// tell it from a real "0". Outer blanks are accepted: " 3 " reads as 3.
bool readsAsInt(const QString &text, int *value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

// A day and hour that do not parse give an empty text instead of an error, so the clipboard row is
// still built, just without that hour.
QString hourText(const CaseHoraire &record, const QString &hours)
{
    const Result<QDateTime> at = getDateTimeFromStrings(record.dateJour(), hours);
    return at ? getTimePart(*at) : QString();
}

} // namespace

// The entry type is tested before the record type, because a group holds ordinary appointments
// too: record type "3" gives Group under "-2000", GroupClient under "-2001" and Appointment under
// an ordinary entry type.
EntryMenuKind entryMenuKind(const QString &entryType, const QString &recordType)
{
    int type = 0;
    const bool readable = readsAsInt(recordType, &type);
    if (entryType == QLatin1String("-2000"))
        return readable && type >= 1 ? EntryMenuKind::Group : EntryMenuKind::None;
    // Unlike "-2000", this type falls back to Empty and not to None when the record is unreadable
    // or below 1.
    if (entryType == QLatin1String("-2001"))
        return readable && type >= 1 ? EntryMenuKind::GroupClient : EntryMenuKind::Empty;
    // From here on the record type must be a number; an entry without a record has "" and stops
    // here.
    if (entryType == QLatin1String("-1000") || !readable)
        return EntryMenuKind::None;
    if (type > 0)
        return EntryMenuKind::Appointment;
    // The two special negative values must be picked out before the final return, which takes each
    // remaining negative number: -98 is a reminder, -100 an availability, and -5 would be a
    // non-availability.
    if (type == -98)
        return EntryMenuKind::Reminder;
    if (type == -100)
        return EntryMenuKind::Availability;
    if (type == 0)
        return EntryMenuKind::Empty;
    return EntryMenuKind::NonAvailability;
}

// The lists are built on the first call and live until the program ends, so the returned reference
// may be kept. Their order is the order of the places in the grid.
const QList<EntryMenuItem> &entryMenuItems(EntryMenuKind kind)
{
    static const QList<EntryMenuItem> none;
    static const QList<EntryMenuItem> caseHoraire = {
        {nouveau, Theme::Icon::Add},
        {annuler, Theme::Icon::DeleteForever},
        {confirmer, Theme::Icon::Check},
        {smsConf, Theme::Icon::SmsFailed},
        {arrive, Theme::Icon::PersonOutline},
        {noShow, Theme::Icon::Close},
        {inscrit, Theme::Icon::Book},
        {msgLaisse, Theme::Icon::Voicemail},
        {soinsTermines, Theme::Icon::Message},
        {appeler, Theme::Icon::PhoneAndroid},
        {sms, Theme::Icon::Sms},
        {actionCaseHoraire, Theme::Icon::MovieCreation},
        {itineraire, Theme::Icon::Navigation},
        {ficheClient, Theme::Icon::Contacts},
        {ficheAnimal, Theme::Icon::AnimalCard},
        {recu, Theme::Icon::Receipt},
        {listeAttente, Theme::Icon::List},
        {copier, Theme::Icon::ContentCopy},
        {couper, Theme::Icon::ContentCut},
        {coller, Theme::Icon::ContentPaste},
    };
    static const QList<EntryMenuItem> reminder = {
        {ficheAnimal, Theme::Icon::AnimalCard},
        {envoyerRappel, Theme::Icon::Schedule},
        {annulerRappel, Theme::Icon::DeleteForever},
    };
    static const QList<EntryMenuItem> availability = {
        {nouveau, Theme::Icon::Add},
        {modifier, Theme::Icon::FolderOpen},
        {supprimer, Theme::Icon::DeleteForever},
        {listeAttente, Theme::Icon::List},
    };
    // The untitled item holds a place open. With the three columns entryMenuLook gives this kind,
    // the first row is open, cancel and a gap, and copy, cut and paste line up in the second.
    static const QList<EntryMenuItem> nonAvailability = {
        {ouvrir, Theme::Icon::FolderOpen},  {annuler, Theme::Icon::DeleteForever}, {QString(), std::nullopt},
        {copier, Theme::Icon::ContentCopy}, {couper, Theme::Icon::ContentCut},     {coller, Theme::Icon::ContentPaste},
    };
    static const QList<EntryMenuItem> group = {
        {nouveau, Theme::Icon::Add},          {annuler, Theme::Icon::DeleteForever}, {confirmer, Theme::Icon::Check},
        {arrive, Theme::Icon::PersonOutline}, {inscrit, Theme::Icon::Book},          {copier, Theme::Icon::ContentCopy},
        {couper, Theme::Icon::ContentCut},    {coller, Theme::Icon::ContentPaste},
    };
    // Seventeen real items and three empty places make 20, which fills five rows of the four
    // columns this kind uses. Adding an item here means taking away one empty place.
    static const QList<EntryMenuItem> groupClient = {
        {nouveau, Theme::Icon::Add},
        {annuler, Theme::Icon::DeleteForever},
        {confirmer, Theme::Icon::Check},
        {smsConf, Theme::Icon::SmsFailed},
        {arrive, Theme::Icon::PersonOutline},
        {noShow, Theme::Icon::Close},
        {inscrit, Theme::Icon::Book},
        {msgLaisse, Theme::Icon::Voicemail},
        {soinsTermines, Theme::Icon::Message},
        {appeler, Theme::Icon::PhoneAndroid},
        {sms, Theme::Icon::Sms},
        {courriel, Theme::Icon::Email},
        {ficheClient, Theme::Icon::Contacts},
        {copier, Theme::Icon::ContentCopy},
        {couper, Theme::Icon::ContentCut},
        {coller, Theme::Icon::ContentPaste},
        {itineraire, Theme::Icon::Navigation},
        {QString(), std::nullopt},
        {QString(), std::nullopt},
        {QString(), std::nullopt},
    };
    switch (kind) {
    case EntryMenuKind::Appointment:
        return caseHoraire;
    case EntryMenuKind::Reminder:
        return reminder;
    case EntryMenuKind::Availability:
        return availability;
    case EntryMenuKind::NonAvailability:
        return nonAvailability;
    case EntryMenuKind::Group:
        return group;
    case EntryMenuKind::GroupClient:
        return groupClient;
    // Both kinds get the same empty list, so a caller that must know whether a menu opens at all
    // has to test the kind and not the list.
    case EntryMenuKind::None:
    case EntryMenuKind::Empty:
        break;
    }
    return none;
}

// The column count belongs with the item lists above: gaps in a list only fall in the right place
// at the width given here.
EntryMenuLook entryMenuLook(EntryMenuKind kind)
{
    switch (kind) {
    case EntryMenuKind::Reminder:
        return {Theme::color(Theme::Role::Band), 3};
    case EntryMenuKind::NonAvailability:
        return {Theme::color(Theme::Role::BrandDeep), 3};
    case EntryMenuKind::Group:
        return {Theme::color(Theme::Role::GroupMenu), 4};
    case EntryMenuKind::GroupClient:
        return {Theme::color(Theme::Role::GroupClientMenu), 4};
    // Appointments and availabilities share this look; None and Empty get it too, though they have
    // no items.
    default:
        return {Theme::color(Theme::Role::BrandDeep), 4};
    }
}

// A title that matches no label gives None. That includes the empty title of a grid gap, so
// choosing a gap runs nothing.
EntryAction entryAction(const QString &title)
{
    // Two titles may lead to one action, as "Annuler" and "SUPPRIMER" do, but each title may stand
    // here only once, since the search stops at the first match.
    static const QList<QPair<QString, EntryAction>> actions = {
        {nouveau, EntryAction::NewCaseHoraire},
        {annuler, EntryAction::Cancel},
        {supprimer, EntryAction::Cancel},
        {confirmer, EntryAction::Confirm},
        {smsConf, EntryAction::SmsConfirmation},
        {arrive, EntryAction::ClientArrived},
        {noShow, EntryAction::NoShow},
        {inscrit, EntryAction::Registered},
        {msgLaisse, EntryAction::MessageLeft},
        {soinsTermines, EntryAction::CareFinished},
        {appeler, EntryAction::Call},
        {sms, EntryAction::Sms},
        {actionCaseHoraire, EntryAction::ActionCaseHoraire},
        {itineraire, EntryAction::Directions},
        {ficheClient, EntryAction::ClientCard},
        {ficheAnimal, EntryAction::AnimalCard},
        {recu, EntryAction::Recu},
        {listeAttente, EntryAction::AttenteList},
        {copier, EntryAction::Copy},
        {couper, EntryAction::Cut},
        {coller, EntryAction::Paste},
        {ouvrir, EntryAction::Open},
        {modifier, EntryAction::Open},
        {envoyerRappel, EntryAction::SendReminder},
        {annulerRappel, EntryAction::CancelReminder},
        {courriel, EntryAction::Email},
    };
    for (const auto &[label, action] : actions) {
        if (label == title)
            return action;
    }
    return EntryAction::None;
}

// The codes are text because the result also has to express "no status": an empty string, which
// the caller must test for before setting anything.
QString entryActionStatus(EntryAction action)
{
    switch (action) {
    case EntryAction::Cancel:
        return QStringLiteral("99");
    case EntryAction::Confirm:
        return QStringLiteral("3");
    case EntryAction::SmsConfirmation:
        return QStringLiteral("2");
    case EntryAction::ClientArrived:
        return QStringLiteral("7");
    case EntryAction::NoShow:
        return QStringLiteral("4");
    case EntryAction::Registered:
        return QStringLiteral("1");
    case EntryAction::MessageLeft:
        return QStringLiteral("5");
    case EntryAction::CareFinished:
        return QStringLiteral("8");
    default:
        return QString();
    }
}

// Gives five lines: hours, phone, client, animal with breed, then services with price. The last
// line reads like "[B]X 45.00$" for service B, extras X and a price formatted as 45.00.
QString caseHoraireClipboardRow(const CaseHoraire &record)
{
    // The letter before the number tells whether the main phone is the cell: "C" when the two
    // fields are equal as text, "M" otherwise. The same number written in two ways therefore gives
    // "M".
    const QString phoneKind = record.tel() == record.telCell() ? QStringLiteral("C") : QStringLiteral("M");
    return hourText(record, record.hreDebut()) + QStringLiteral(" - ") + hourText(record, record.hreFin()) +
           QLatin1Char('\n') + phoneKind + phoneFormat(record.tel(), QStringLiteral("-")) + QLatin1Char('\n') +
           record.prenomClient() + QLatin1Char(' ') + record.nomClient() + QLatin1Char('\n') + record.nomAnimal() +
           QStringLiteral("  ") + record.nomFr() + QLatin1Char('\n') + QLatin1Char('[') + record.codeSoins() +
           QLatin1Char(']') + record.codeSoinsExtras() + QLatin1Char(' ') + getMoneyFormat(record.prixFinal()) +
           QLatin1Char('$');
}

// Both codes send the same "rappelAEnvoyer" value; only "deltaDate" tells them apart, with -365
// for 777 and 0 for any other code.
QList<QPair<QString, QString>> animalRappelFields(const QString &idAnimal, int code)
{
    return {{QStringLiteral("idAnimal"), idAnimal},
            {QStringLiteral("rappelAEnvoyer"), QStringLiteral("0")},
            {QStringLiteral("deltaDate"), code == 777 ? QStringLiteral("-365") : QStringLiteral("0")}};
}
