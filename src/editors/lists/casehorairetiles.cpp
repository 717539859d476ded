/*
 * Derives from one appointment record the texts, colours and menu entries that its tile shows. The
 * text functions fill a TileTexts for a given screen, and caseHoraireTile turns that together with
 * the badge functions into a painted tile. The menu functions pair a label with a stable value and
 * grey out entries whose contact data is empty. A value picked from a menu goes through
 * statutOfValue, which tells a status change from the other actions. Nothing here changes a record
 * or keeps state between calls.
 */
#include "editors/lists/casehorairetiles.h"

#include <cmath>

#include "foundation/text/phone.h"
#include "foundation/text/utils_colors.h"
#include "foundation/text/utils_numbers.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/iconbuttons.h"
#include "foundation/ui/theme.h"

namespace
{

bool has(const QString &value)
{
    return !value.isEmpty();
}

// The SMS sub-menu's values and their icons.
const QList<QPair<QString, Theme::Icon>> &smsMenuIcons()
{
    // These texts are the values handed back on a pick, padding and line breaks included;
    // getSmsMenuItems tidies just the label. Changing a blank here changes the value a handler
    // receives.
    static const QList<QPair<QString, Theme::Icon>> items = {
        {QStringLiteral("Sms conf."), Theme::Icon::SmsFailed},
        {QStringLiteral("  Soins\nterminés"), Theme::Icon::Message},
        {QStringLiteral("Message\n       1"), Theme::Icon::ChatBubbleOutline},
        {QStringLiteral("Message\n       2"), Theme::Icon::ChatBubbleOutline},
    };
    return items;
}

// A note keeps its own line breaks, one tile line each.
QStringList noteLines(const QString &note)
{
    // Windows line ends are reduced first, or a carriage return would stay at the end of a line.
    // Splitting keeps empty parts, so an empty note gives one empty line, not an empty list.
    QString text = note;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'));
}

QString startEnd(const CaseHoraire &record)
{
    return floatToTimeFormat(record.hreDebut()) + QLatin1Char('-') + floatToTimeFormat(record.hreFin());
}

QString tileClientLine(const CaseHoraire &record)
{
    return record.prenomClient() + QLatin1Char(' ') + record.nomClient();
}

QString animalLine(const CaseHoraire &record)
{
    return record.nomAnimal() + QLatin1String(" (") + record.nomFr() + QLatin1Char(')') + QLatin1String(" [") +
           record.codeDisplay() + QLatin1Char(']');
}

} // namespace

QString dureeTexte(const CaseHoraire &record)
{
    // The hours are decimal numbers: 9.5 to 11 is 1.5 hours, so 90 minutes and "01h30".
    const Result<double> debut = strToDouble(record.hreDebut());
    const Result<double> fin = strToDouble(record.hreFin());
    if (!debut || !fin)
        return QStringLiteral("--h--");
    // Rounding absorbs hours that have no exact decimal form: 0.3333 of an hour is 19.998 minutes
    // and counts as 20.
    const long long minutes = std::llround((*fin - *debut) * 60);
    // An end before the start has no length to show and reads like an unreadable hour.
    if (minutes < 0)
        return QStringLiteral("--h--");
    // Two digits are a minimum width, so a stay of 100 hours or more prints its three digits
    // instead of being cut.
    return QStringLiteral("%1h%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString badgeText(const CaseHoraire &record)
{
    return record.codeSoins().isEmpty() ? QStringLiteral(" ") : record.codeSoins().left(1);
}

QColor badgeColor(const CaseHoraire &record)
{
    const Result<QColor> colour = HexColor(record.couleur());
    return colour ? *colour : Theme::color(Theme::Role::Faint);
}

QColor badgeFrameColor(const CaseHoraire &record)
{
    // An invalid QColor is how "no frame" is passed on to the tile, both for an empty colour and
    // for one that does not read.
    if (record.borderColor().isEmpty())
        return QColor();
    const Result<QColor> colour = HexColor(record.borderColor());
    return colour ? *colour : QColor();
}

TileTexts editorTileTexts(const CaseHoraire &record)
{
    TileTexts texts;
    QString service = record.descSoins() + QLatin1Char(' ');
    if (has(record.descSoinsExtras()))
        service += QLatin1String(" + ") + record.descSoinsExtras();
    // The second title line joins the animal with the groomer's first name and the initial of the
    // last name; left(1) of an empty name adds nothing.
    texts.title = {service, record.nomAnimal() + QLatin1String(" / ") + record.prenomToiletteur() + QLatin1Char(' ') +
                                record.nomToiletteur().left(1)};
    // left(10) keeps a date such as "2024-05-01" and drops a time that follows it. With hours 9.5
    // and 11 the brackets hold "01h30".
    texts.subtitle = {record.dateJour().left(10) + QLatin1Char(' ') + floatToTimeFormat(record.hreDebut()) +
                      QLatin1String(" (") + dureeTexte(record) + QLatin1Char(')')};
    // The note's lines come after the date line, one subtitle line each; blank lines inside or
    // around the note are kept here, unlike in mainTileTexts.
    texts.subtitle += noteLines(record.noteRDV());
    texts.trailing = getMoneyFormat(record.prixFinal());
    return texts;
}

TileTexts mainTileTexts(const CaseHoraire &record, int mode)
{
    TileTexts texts;
    // Each mode fills what its dialog shows and leaves the rest empty; trailing stays empty in all
    // three, so these tiles carry no price.
    switch (mode) {
    case ListMode::annulations:
        texts.title = {tileClientLine(record), animalLine(record), phoneFormat(record.tel(), QStringLiteral("-"))};
        // Trimming keeps blank lines around the note from making the tile taller. An empty note
        // still adds one empty line after the hours.
        texts.subtitle = QStringList{startEnd(record)} + noteLines(record.noteRDV().trimmed());
        break;
    case ListMode::groupe:
        texts.title = {tileClientLine(record), animalLine(record)};
        texts.subtitle = QStringList{startEnd(record)} + noteLines(record.noteRDV().trimmed());
        break;
    case ListMode::annulationsPension: {
        // The timeline text brings its own line breaks, and each of its lines becomes a title
        // line. If it cannot be built, the title is a single empty line and the tile still
        // appears.
        const Result<QString> timeline = record.toStringTimeline();
        texts.title = noteLines(timeline ? *timeline : QString());
        break;
    }
    default:
        break;
    }
    return texts;
}

Tile caseHoraireTile(const CaseHoraire &record, const TileTexts &texts)
{
    Tile tile;
    // The record's id is the tile's key, so a tile can be matched to its appointment without
    // relying on its row.
    tile.key = record.idCaseHoraire();
    tile.avatarColor = badgeColor(record);
    tile.avatarText = badgeText(record);
    tile.avatarFrameColor = badgeFrameColor(record);
    for (const QString &line : texts.title)
        tile.title.append(TileLine(line, QColor(), -1, false, 14));
    for (const QString &line : texts.subtitle)
        tile.subtitle.append(TileLine(line, QColor(), -1, false, 14));
    tile.trailingText = texts.trailing;
    tile.buttons.append(tileMenuButton());
    return tile;
}

CaseHoraireCounts countCaseHoraires(const QList<CaseHoraire> &records)
{
    CaseHoraireCounts counts;
    // The total counts all records, while the two other counts skip those whose typeCase is not
    // "1". Records of type/status 1/99, 1/4 and 2/99 give 3 appointments, 1 cancellation and 1
    // no-show.
    counts.nbRdv = int(records.size());
    for (const CaseHoraire &c : records) {
        if (c.typeCase() != QLatin1String("1"))
            continue;
        if (c.idStatut() == QLatin1String("99"))
            ++counts.nbAnnulation;
        else if (c.idStatut() == QLatin1String("4"))
            ++counts.nbNoShow;
    }
    return counts;
}

QList<TileMenuEntry> getStatutMenuItems(const CaseHoraire &record)
{
    // Without a cell number "smsConfirmation" and "soinsTermines" are greyed out but stay in the
    // menu, so the entries keep their places. The eight values are all known to statutOfValue; a
    // new entry needs a line there too if it is to set a status.
    const bool cell = has(record.telCell());
    return {
        {QStringLiteral("Confirmer"), QStringLiteral("confirmer"), true,
         Theme::icon(Theme::Icon::Check, Theme::color(Theme::Role::MenuConfirm))},
        {QStringLiteral("Annuler"), QStringLiteral("annuler"), true,
         Theme::icon(Theme::Icon::DeleteForever, Theme::color(Theme::Role::MenuCancel))},
        {QStringLiteral("Sms conf."), QStringLiteral("smsConfirmation"), cell,
         Theme::icon(Theme::Icon::SmsFailed, Theme::color(Theme::Role::MenuSms))},
        {QStringLiteral("Client\narrivé").replace(QLatin1Char('\n'), QLatin1Char(' ')), QStringLiteral("clientArrive"),
         true, Theme::icon(Theme::Icon::PersonOutline, Theme::color(Theme::Role::MenuArrived))},
        {QStringLiteral("No show"), QStringLiteral("noShow"), true,
         Theme::icon(Theme::Icon::Close, Theme::color(Theme::Role::MenuNoShow))},
        {QStringLiteral("Inscrit"), QStringLiteral("inscrit"), true,
         Theme::icon(Theme::Icon::Book, Theme::primaryColor())},
        {QStringLiteral("Msg laissé"), QStringLiteral("msgLaisse"), true,
         Theme::icon(Theme::Icon::Voicemail, Theme::color(Theme::Role::MenuMessageLeft))},
        {QStringLiteral("  Soins\nterminés").replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed(),
         QStringLiteral("soinsTermines"), cell,
         Theme::icon(Theme::Icon::Message, Theme::color(Theme::Role::MenuCareDone))},
    };
}

namespace
{

QString envoyerRecuLabel()
{
    // Removing the line break leaves three blanks; taking out one pair of them leaves one, which
    // gives "Envoyer reçu".
    return QStringLiteral("Envoyer\n   reçu").remove(QLatin1Char('\n')).remove(QLatin1String("  "));
}

} // namespace

QList<TileMenuEntry> getRdvMenuItems(const CaseHoraire &record, ActionScreen screen)
{
    // "courrielRDV" needs an e-mail address on every screen, whereas "recu" needs one on the
    // client screen alone. The values "courrielRDV", "recu" and "sms" are not statuses:
    // statutOfValue gives nothing for them, so the caller has to handle them itself.
    const bool cell = has(record.telCell());
    const bool mail = has(record.courriel());
    return {
        {QStringLiteral("Confirmer"), QStringLiteral("confirmer"), true,
         Theme::icon(Theme::Icon::Check, Theme::color(Theme::Role::MenuConfirm))},
        {QStringLiteral("Annuler"), QStringLiteral("annuler"), true,
         Theme::icon(Theme::Icon::DeleteForever, Theme::color(Theme::Role::MenuCancel))},
        {QStringLiteral("Sms conf."), QStringLiteral("smsConfirmation"), cell,
         Theme::icon(Theme::Icon::SmsFailed, Theme::color(Theme::Role::MenuSms))},
        {QStringLiteral("Courriel\n   RDV").remove(QLatin1Char('\n')), QStringLiteral("courrielRDV"), mail,
         Theme::icon(Theme::Icon::Email, Theme::color(Theme::Role::MenuSms))},
        {QStringLiteral("Msg laissé"), QStringLiteral("msgLaisse"), true,
         Theme::icon(Theme::Icon::Voicemail, Theme::color(Theme::Role::MenuMessageLeft))},
        {QStringLiteral("No show"), QStringLiteral("noShow"), true,
         Theme::icon(Theme::Icon::Close, Theme::color(Theme::Role::MenuNoShow))},
        {QStringLiteral("Inscrit"), QStringLiteral("inscrit"), true,
         Theme::icon(Theme::Icon::Book, Theme::primaryColor())},
        {envoyerRecuLabel(), QStringLiteral("recu"), screen != ActionScreen::ClientScreen || mail,
         Theme::icon(Theme::Icon::Receipt, Theme::color(Theme::Role::MenuRecu))},
        {QStringLiteral("SMS"), QStringLiteral("sms"), cell,
         Theme::icon(Theme::Icon::Sms, Theme::color(Theme::Role::MenuSms))},
    };
}

QList<TileMenuEntry> mainCaseHoraireMenuItems(const CaseHoraire &record)
{
    // None of these values is known to statutOfValue: this menu starts actions and sets no status.
    // The SMS, e-mail and directions entries depend on the record's cell number, address of mail
    // and departure address; the others stay enabled whatever the record holds.
    return {
        {QStringLiteral("Appeler"), QStringLiteral("appeler"), true,
         Theme::icon(Theme::Icon::PhoneAndroid, Theme::primaryColor())},
        {QStringLiteral("SMS"), QStringLiteral("sms"), has(record.telCell()),
         Theme::icon(Theme::Icon::Sms, Theme::primaryColor())},
        {QStringLiteral("courriel"), QStringLiteral("courriel"), has(record.courriel()),
         Theme::icon(Theme::Icon::Email, Theme::primaryColor())},
        {QStringLiteral("Itinéraire"), QStringLiteral("itineraire"), has(record.adresseDep()),
         Theme::icon(Theme::Icon::Navigation, Theme::primaryColor())},
        {QStringLiteral("Client"), QStringLiteral("ficheClient"), true,
         Theme::icon(Theme::Icon::Contacts, Theme::primaryColor())},
        {QStringLiteral("Fiche animal"), QStringLiteral("ficheAnimal"), true,
         Theme::icon(Theme::Icon::AnimalCard, Theme::primaryColor())},
        {envoyerRecuLabel(), QStringLiteral("recu"), true, Theme::icon(Theme::Icon::Receipt, Theme::primaryColor())},
        {QStringLiteral("Suppression du RDV"), QStringLiteral("delete"), true,
         Theme::icon(Theme::Icon::Delete, Qt::black)},
    };
}

QList<TileMenuEntry> getSmsMenuItems()
{
    QList<TileMenuEntry> items;
    for (const auto &[value, icon] : smsMenuIcons()) {
        QString label = value;
        // The padding goes first and the line break then becomes the one blank: "Message\n
        // 1" turns into "Message 1". "Sms conf." is left out because its blank separates two words
        // and would be lost.
        if (value != QLatin1String("Sms conf."))
            label.remove(QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        items.append({label, value, true, Theme::icon(icon, Theme::color(Theme::Role::MenuSms))});
    }
    return items;
}

std::optional<QString> statutOfValue(const QString &value)
{
    // The ids are texts, compared as such elsewhere: "99" and "4" are the ones countCaseHoraires
    // tallies as cancellation and no-show, so they must change together.
    static const QList<QPair<QString, QString>> statuts = {
        {QStringLiteral("confirmer"), QStringLiteral("3")},
        {QStringLiteral("annuler"), QStringLiteral("99")},
        {QStringLiteral("noShow"), QStringLiteral("4")},
        {QStringLiteral("inscrit"), QStringLiteral("1")},
        {QStringLiteral("smsConfirmation"), QStringLiteral("2")},
        {QStringLiteral("msgLaisse"), QStringLiteral("5")},
        {QStringLiteral("clientArrive"), QStringLiteral("7")},
        {QStringLiteral("soinsTermines"), QStringLiteral("8")},
    };
    for (const auto &[v, statut] : statuts) {
        if (v == value)
            return statut;
    }
    // No status is told apart from an empty one, so a caller can pass over menu values that mean
    // another action.
    return std::nullopt;
}

Confirmation annulationConfirmation()
{
    // The title is the same as for a deletion, so the question alone tells the user which of the
    // two is about to happen.
    return {QStringLiteral("Suppression du RDV"), QStringLiteral("Êtes-vous sûr(e) de vouloir annuler cette case?")};
}

Confirmation suppressionConfirmation()
{
    return {QStringLiteral("Suppression du RDV"),
            QStringLiteral("Êtes-vous sûr(e) de vouloir supprimer définitivement ce RDV?")};
}
