/*
 * Turns client, appointment and availability records into tiles and menu entries, and takes the
 * decisions the panel's model needs without sending any request. The tile builders replace colours
 * and days they cannot read with a fallback instead of failing. panelService and dispoRange supply
 * the time and the dates of the availability request, and availabilityMove tells the model whether
 * the groomer must change before the calendar moves. The results depend on the arguments and the
 * theme, with no state kept between calls.
 */
#include "interactions/clientpaneltiles.h"

#include <QFont>
#include <QLocale>

#include "foundation/core/lookups.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/phone.h"
#include "foundation/text/utils_colors.h"
#include "foundation/text/utils_numbers.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/iconbuttons.h"
#include "foundation/ui/theme.h"

namespace
{

const QColor neutral = Theme::color(Theme::Role::Neutral);

} // namespace

int clientDialogWidth(int windowWidth)
{
    // A window of 700 gives 560, and from 740 upwards the result is 600. There is no lower limit,
    // so callers need a window wider than 140.
    return std::min(windowWidth - 140, 600);
}

Tile clientResultTile(const AnimalClientInfo &r, bool wide)
{
    Tile tile;
    // One client can come with several animals, so the key joins both ids: client 12 with animal 7
    // gives "12/7".
    tile.key = r.idClient() + QLatin1Char('/') + r.idAnimal();
    tile.title = {
        {r.prenomClient() + QLatin1Char(' ') + r.nomClient(), Qt::black, QFont::Medium},
        {r.nomAnimal() + QStringLiteral(" (") + r.nomRace() + QStringLiteral(") ") + floatToTimeFormat(r.tempsEstime()),
         Theme::color(Theme::Role::AnimalLine)},
    };
    // This line is optional, so the phone comes third or fourth in the title.
    if (!r.toiletteurPref().isEmpty())
        tile.title.append(
            TileLine(QStringLiteral("[Toil. préf.: ") + r.toiletteurPref() + QLatin1Char(']'), Qt::black));
    tile.title.append(TileLine(phoneFormat(r.tel(), QStringLiteral("-")), Qt::black));
    if (!r.noteClient().isEmpty())
        tile.subtitle.append(TileLine((wide ? QStringLiteral("Client: ") : QString()) + r.noteClient(), Qt::black));
    if (!r.noteAnimal().isEmpty())
        tile.subtitle.append(TileLine((wide ? QStringLiteral("Animal: ") : QString()) + r.noteAnimal(), Qt::black));
    tile.buttons = {tileMenuButton()};
    return tile;
}

QList<TileMenuEntry> clientResultMenu(const AnimalClientInfo &r)
{
    // The flag after each key depends on the record for three entries: SMS needs a cell number,
    // courriel an email address and Itinéraire a street address.
    return {
        {QStringLiteral("Appeler"), QStringLiteral("appeler"), true,
         Theme::icon(Theme::Icon::PhoneAndroid, Theme::primaryColor())},
        {QStringLiteral("SMS"), QStringLiteral("sms"), !r.telCell().isEmpty(),
         Theme::icon(Theme::Icon::Sms, Theme::primaryColor())},
        {QStringLiteral("courriel"), QStringLiteral("courriel"), !r.courriel().isEmpty(),
         Theme::icon(Theme::Icon::Email, Theme::primaryColor())},
        {QStringLiteral("Itinéraire"), QStringLiteral("itineraire"), !r.adresseDep().isEmpty(),
         Theme::icon(Theme::Icon::Navigation, Theme::primaryColor())},
        {QStringLiteral("Client"), QStringLiteral("ficheClient"), true,
         Theme::icon(Theme::Icon::Contacts, Theme::primaryColor())},
        {QStringLiteral("Fiche animal"), QStringLiteral("ficheAnimal"), true,
         Theme::icon(Theme::Icon::AnimalCard, Theme::primaryColor())},
    };
}

QString caseHoraireLength(const CaseHoraire &c)
{
    // The hours are decimal: from "9.5" to "11" is 1.5, shown as "01h30". If either cannot be
    // read, an empty text goes to the formatter instead of a wrong length.
    const Result<double> debut = parseDecimal(c.hreDebut());
    const Result<double> fin = parseDecimal(c.hreFin());
    const QString hours = debut && fin ? QString::number(*fin - *debut) : QString();
    return floatToTimeFormat(hours).replace(QLatin1Char(':'), QLatin1Char('h'));
}

Tile panelCaseHoraireTile(const CaseHoraire &c)
{
    Tile tile;
    tile.key = c.idCaseHoraire();
    const Result<QColor> status = HexColor(c.couleur());
    tile.avatarColor = status ? *status : neutral;
    // An empty code gives an empty text here, so the badge then has no letter.
    tile.avatarText = c.codeSoins().left(1);
    const Result<QColor> border = HexColor(c.borderColor());
    // Unlike the status colour, an unreadable border turns transparent rather than neutral, so no
    // frame shows.
    tile.avatarFrameColor = border ? *border : QColor(Qt::transparent);
    QString service = c.descSoins() + QLatin1Char(' ');
    if (!c.descSoinsExtras().isEmpty())
        service += QStringLiteral(" + ") + c.descSoinsExtras();
    tile.title = {{service}, {QStringLiteral("Par ") + c.prenomToiletteur()}};
    tile.subtitle = {{c.dateJour() + QLatin1Char(' ') + floatToTimeFormat(c.hreDebut()) + QStringLiteral(" (") +
                      caseHoraireLength(c) + QLatin1Char(')')}};
    if (!c.noteRDV().isEmpty())
        tile.subtitle.append(TileLine(c.noteRDV()));
    tile.trailingText = getMoneyFormat(c.prixFinal());
    return tile;
}

Tile availabilityTile(const CaseHoraire &a)
{
    Tile tile;
    tile.key = a.idCaseHoraire();
    // Only the first ten characters are parsed, so "2025-05-03 00:00:00" still reads as 3 May
    // 2025. A text that is no date is shown as it came.
    const QDate day = QDate::fromString(a.dateJour().left(10), Qt::ISODate);
    const QString shown = day.isValid()
                              ? QLocale(QLocale::French, QLocale::Canada).toString(day, QStringLiteral("ddd d MMM"))
                              : a.dateJour();
    tile.title = {{a.prenomToiletteur()}, {shown, QColor(), QFont::Bold}};
    tile.trailingText = floatToTimeFormat(a.hreDebut()) + QLatin1Char('-') + floatToTimeFormat(a.hreFin());
    return tile;
}

PanelService panelService(const QList<SoinsInfo> &services, const QString &keptCode)
{
    // Returning the kept code matters because finishBuild writes the result back to the host: an
    // animal without services does not wipe the user's choice.
    if (services.isEmpty())
        return {keptCode, QStringLiteral("0.00")};
    for (const SoinsInfo &s : services) {
        // An empty kept code means no choice, so it must not match a service whose own code is
        // empty. With services A and B, keeping B gives B, while keeping C falls through to A.
        if (!keptCode.isEmpty() && s.codeSoins() == keptCode)
            return {s.codeSoins(), s.soinsTempsExtra()};
    }
    return {services.first().codeSoins(), services.first().soinsTempsExtra()};
}

DispoRange dispoRange(const QDateTime &dateDebut)
{
    // Only the date parts are used, so the time of day has no effect: 1 January 2025 gives an end
    // of 1 April 2025.
    return {getDatePart(dateDebut), getDatePart(dateDebut.addDays(90))};
}

std::optional<AvailabilityMove> availabilityMove(const CaseHoraire &a, const QString &idToiletteur,
                                                 const QList<QDate> &visibleDates, const Toiletteurs &toiletteurs)
{
    const Result<QDateTime> at = getDateTimeFromStrings(a.dateJour(), a.hreDebut());
    // Without a readable start nothing moves, not even the groomer.
    if (!at)
        return std::nullopt;
    AvailabilityMove move;
    move.at = *at;
    // Name and id stay empty whenever the move is Keep, so callers read them only for the two
    // other values.
    if (idToiletteur == FixedWords::idTous())
        return move;
    const qsizetype position = toiletteurs.indexOfToiletteur(a.idToiletteur(), a.prenomToiletteur());
    // Compares the id from the list, since an availability matched by first name may carry none.
    if (position < 0 || toiletteurs.id(position) == idToiletteur)
        return move;
    // The list's name: the availability may carry one the groomer no longer has.
    move.name = toiletteurs.prenom(position);
    move.id = toiletteurs.id(position);
    // The last visible day counts as shown.
    const bool shown =
        !visibleDates.isEmpty() && at->date() >= visibleDates.first() && at->date() <= visibleDates.last();
    // With 3 to 9 May visible, the 9th gives SelectAndReload and the 10th SetOnly. Only the two
    // ends are compared, so the days must be in ascending order, and a day missing between them
    // counts as shown.
    move.toiletteur = shown ? ToiletteurMove::SelectAndReload : ToiletteurMove::SetOnly;
    return move;
}
