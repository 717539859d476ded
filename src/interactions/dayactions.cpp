/*
 * Holds the menu of a calendar cell and builds the requests behind its day actions, such as a
 * note, a pause, a day off or the opening hours. Nothing is sent from here: a builder returns the
 * script with its fields, or nothing when the hours cannot be read or run past midnight, and the
 * caller then has no request to send. Hours of pauses, openings and closings are written as
 * decimal numbers through jsonDoubleText, so these requests share one format.
 */
#include "interactions/dayactions.h"

#include "foundation/core/json.h"
#include "foundation/requests/caserequests.h"
#include "foundation/text/utils_numbers.h"
#include "foundation/text/utils_time.h"

namespace
{

// 14:45 gives 14.75. Seconds are ignored, and dividing by 60.0 keeps the fraction that a
// whole-number division would lose.
double decimalHours(const QTime &time)
{
    return time.hour() + time.minute() / 60.0;
}

// "HH:mm" of the settings, the default when unset; nothing when unreadable.
std::optional<QString> settingHours(const QString &text, const QString &fallback)
{
    // Blank text counts as unset. Trimming comes before the cut to five characters, so " 08:30:00"
    // still reads as 08:30.
    const QString hhmm = text.trimmed().isEmpty() ? fallback : text.trimmed();
    const QTime time = QTime::fromString(hhmm.left(5), QStringLiteral("HH:mm"));
    // Unreadable text does not fall back to the default, so a mistyped setting never passes for
    // the usual hours.
    if (!time.isValid())
        return std::nullopt;
    return dayHours(time);
}

} // namespace

const QList<CellMenuItem> &cellMenuItems()
{
    // Built on the first call and kept, so the returned reference stays valid. The line breaks and
    // spaces in the titles are layout, yet the titles also serve as the lookup key of
    // cellMenuAction.
    static const QList<CellMenuItem> items = {
        {QStringLiteral("Nouveau\n    RDV"), Theme::Icon::CalendarToday, CellAction::NewCaseHoraire},
        {QStringLiteral("Non dispo."), Theme::Icon::DoNotDisturbOn, CellAction::Unavailable},
        {QStringLiteral("Ouverture\nfermeture"), Theme::Icon::Timer, CellAction::OpeningClosing},
        {QStringLiteral("Vacances"), Theme::Icon::WbSunny, CellAction::Holidays},
        {QStringLiteral("  Jour\nCongé"), Theme::Icon::ThumbUp, CellAction::DayOff},
        {QStringLiteral("Pause"), Theme::Icon::FreeBreakfast, CellAction::Pause},
        {QStringLiteral("Dîner"), Theme::Icon::Fastfood, CellAction::Lunch},
        {QStringLiteral("Horaire"), Theme::Icon::CalendarToday, CellAction::Template},
        {QStringLiteral("note du jour"), Theme::Icon::NoteAdd, CellAction::NoteOfDay},
        {QStringLiteral("  Liste\nattente"), Theme::Icon::List, CellAction::AttenteList},
        {QStringLiteral("Recalcul\n Dispos"), Theme::Icon::EventAvailable, CellAction::RecomputeAvailabilities},
        {QStringLiteral("Coller"), Theme::Icon::ContentPaste, CellAction::Paste},
    };
    return items;
}

CellAction cellMenuAction(const QString &title)
{
    for (const CellMenuItem &item : cellMenuItems()) {
        // The match is exact, spaces and line breaks included: "Nouveau RDV" without them finds
        // nothing and gives None. Titles must stay distinct, as the first match wins.
        if (item.title == title)
            return item.action;
    }
    return CellAction::None;
}

QString dayHours(const QTime &time)
{
    return jsonDoubleText(decimalHours(time));
}

// Starts from the same decimal value as dayHours but writes it with another formatter, so do not
// swap one for the other.
QString pasteHours(const QTime &time)
{
    return doubleToTimeStrFormat(decimalHours(time));
}

DayRequest noteJourRequest(const QDateTime &date, const QString &idToiletteur)
{
    // The values are matched by position, so their order must follow the fields of the update's
    // argument.
    const ScriptFields request =
        CaseNaRequests::update({QString(), getDatePart(date), QStringLiteral("0"), QStringLiteral("1"),
                                QStringLiteral("-99"), idToiletteur, QStringLiteral("Note"), QString()});
    return {request.script, request.fields, true};
}

std::optional<DayRequest> pauseRequest(const QDateTime &start, int minutes, const QString &typeCaseHoraire,
                                       const QString &idToiletteur)
{
    const QTime from = start.time();
    // Counted in minutes because a QTime would wrap at midnight: 23:30 plus 45 minutes gives 1455,
    // which is over 1440 and refused.
    const int endMinutes = from.hour() * 60 + from.minute() + minutes;
    if (endMinutes > 24 * 60)
        return std::nullopt;
    // An end at exactly midnight is allowed and comes out as 24 hours. QTime cannot hold that
    // value, so the end does not go through dayHours.
    const double end = endMinutes / 60.0;
    return DayRequest{QStringLiteral("updateCaseNA_V3.php"),
                      {{QStringLiteral("idCaseHoraire"), QStringLiteral("0")},
                       {QStringLiteral("dateJour"), getDatePart(start)},
                       {QStringLiteral("hreDebut"), dayHours(from)},
                       {QStringLiteral("hreFin"), jsonDoubleText(end)},
                       {QStringLiteral("typeCaseHoraire"), typeCaseHoraire},
                       {QStringLiteral("idToiletteur"), idToiletteur},
                       {QStringLiteral("noteRDV"), QString()}},
                      true};
}

std::optional<DayRequest> congeRequest(const QDateTime &date, const ParamAppInfo &params,
                                       const QString &typeCaseHoraire, const QString &idToiletteur)
{
    // A day off spans the opening hours, so it takes over that request, changes the script and
    // adds the type. It also inherits the refusal of unreadable hours, and a field changed there
    // changes here too.
    std::optional<DayRequest> request = ouvertureFermetureRequest(date, params, idToiletteur);
    if (!request)
        return std::nullopt;
    request->script = QStringLiteral("insertJourneeConge.php");
    request->fields.append({QStringLiteral("typeCaseHoraire"), typeCaseHoraire});
    return request;
}

std::optional<DayRequest> ouvertureFermetureRequest(const QDateTime &date, const ParamAppInfo &params,
                                                    const QString &idToiletteur)
{
    const std::optional<QString> opening = settingHours(params.hreOuverture(), QStringLiteral("09:00"));
    const std::optional<QString> closing = settingHours(params.hreFermeture(), QStringLiteral("18:00"));
    // One unreadable hour refuses the whole request, so a day is never sent with only one of its
    // limits. Two unset hours give 9 and 18.
    if (!opening || !closing)
        return std::nullopt;
    return DayRequest{QStringLiteral("insertOuvertureFermeture.php"),
                      {{QStringLiteral("dateJour"), getDatePart(date)},
                       {QStringLiteral("hreOuverture"), *opening},
                       {QStringLiteral("hreFermeture"), *closing},
                       {QStringLiteral("idToiletteur"), idToiletteur}},
                      true};
}

DayRequest calculateDispoRequest(const QString &idToiletteur, const QString &dateJour)
{
    // The day is passed on as the text received, where the other builders take it from a
    // QDateTime, so the caller formats it. The closing flag is false only here.
    return {QStringLiteral("calculateDispo.php"),
            {{QStringLiteral("idToiletteur"), idToiletteur}, {QStringLiteral("dateJour"), dateJour}},
            false};
}
