// Choosing a groomer and loading the calendar: the reload of the visible
// range, the three-phase load and the calendars' changes of visible dates.
// Every load takes a number; a reply that arrives after a newer load was
// started is dropped, and so are entries built off the UI thread meanwhile,
// so the calendar always shows the newest request.

#include "mainscreen/maincalendar.h"
#include "foundation/settings/mainpreferences.h"

#include "foundation/service/form.h"
#include "mainscreen/calendar/calendarloadworker.h"
#include "foundation/ui/toast.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/utils_time.h"
#include "foundation/service/webservice.h"

namespace
{

QString calendarScript(bool calendarTab)
{
    return calendarTab ? QStringLiteral("getCaseHoraireByToiletteurV14.php") : QStringLiteral("getRappel.php");
}

// Calendar loads send the groomer and the dates; reminders only the key.
Form calendarForm(const Session &session, bool calendarTab, const QString &groomerId, const QString &from,
                  const QString &to)
{
    Form form = session.form();
    if (calendarTab) {
        form.add(QStringLiteral("idToiletteur"), groomerId)
            .add(QStringLiteral("dateDebut"), from)
            .add(QStringLiteral("dateFin"), to);
    }
    return form;
}

// A load that failed: the slot handled last and the error as a toast, the
// refresh button's offline look; the entries shown stay.
void showFailedLoad(MainCalendar &screen, CalendarState &state, const QString &why)
{
    textToast(&screen, state.lastIdCaseHoraire + QLatin1Char(' ') + why);
    state.isLoading = false;
    state.isOffline = true;
    screen.redraw();
}

// A load whose reply or entries failed is shown as such (true); any other
// takes the refresh button's offline look away.
bool showLoadFailure(MainCalendar &screen, CalendarState &state, const CalendarLoadResult &loaded)
{
    const std::optional<ServiceError> &failure = loaded.replyFailure ? loaded.replyFailure : loaded.buildFailure;
    if (failure) {
        showFailedLoad(screen, state, failure->text);
        return true;
    }
    state.isOffline = false;
    return false;
}

QDateTime midnightOf(const QDateTime &dt)
{
    return QDateTime(dt.date(), QTime(0, 0));
}

// Ranges count calendar days: a day across a daylight-saving change is 23
// or 25 hours long, so steps of 24 hours would drift off midnight.
QDateTime dayStart(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
}

QDateTime dayEnd(const QDate &day)
{
    return QDateTime(day, QTime(23, 59, 59));
}

QDate sundayOnOrBefore(const QDate &day)
{
    return day.addDays(-(day.dayOfWeek() % 7));
}

QDate saturdayOnOrAfter(const QDate &day)
{
    return day.addDays(6 - day.dayOfWeek() % 7);
}

} // namespace

void MainCalendar::onSelectToiletteuse(const QString &name)
{
    onSelectToiletteuseWithId(name, QString());
}

void MainCalendar::onSelectToiletteuseWithId(const QString &name, const QString &id)
{
    if (m_calendar.isRefreshing)
        return;
    m_groomers.nomToiletteur = name;
    qsizetype position = m_session.listToiletteur().indexOf(name);
    if (const qsizetype byId = id.isEmpty() ? -1 : m_session.listIdToiletteur().indexOf(id);
        byId >= 0 && m_session.listToiletteur().value(byId) == name)
        position = byId;
    m_tab = MainTab::Calendar;
    MainPrefs::nomToiletteur.write(Preferences::shared(), name);
    if (!setCalendarParam(name == FixedWords::tous()))
        return;
    if (position < 0) {
        if (m_session.listToiletteur().isEmpty()) {
            redraw();
            return;
        }
        // The stored name stays as given; the first groomer is shown.
        position = 0;
        m_groomers.nomToiletteur = m_session.listToiletteur().first();
    }
    m_groomers.idToiletteur = m_session.listIdToiletteur().at(position);
    if (m_groomers.idToiletteur == FixedWords::idTous()) {
        // The columns put aside while one groomer was shown come back on
        // the days the main calendar moved to, before they show.
        for (ScheduleController *other : std::as_const(m_listControllerToiletteur)) {
            if (other != m_mainController && other->displayDate() != m_mainController->displayDate())
                other->setDisplayDate(m_mainController->displayDate());
        }
    }
    redraw();
    reloadCalendar();
}

void MainCalendar::reloadCalendar()
{
    if (m_groomers.idToiletteur == QLatin1String("-1") || !m_calendar.lastViewChange ||
        m_calendar.lastViewChange->isEmpty())
        return;
    if (m_tab == MainTab::Calendar) {
        // A change of view or of groomer mode, or the boarding timeline, may
        // have left dates the calendar no longer shows: ask for the ones on
        // screen, whose report then has nothing more to ask.
        if (const auto shown = shownCalendarDates(); shown && !shown->isEmpty())
            m_calendar.lastViewChange = *shown;
        m_calendar.lastAskedDates = m_calendar.lastViewChange;
    }
    m_calendar.dateDebut = QDateTime(m_calendar.lastViewChange->first(), QTime(0, 0));
    const QDateTime last(m_calendar.lastViewChange->last(), QTime(0, 0));
    getData_fillCaseHoraire_quickLoad(m_calendar.dateDebut, last, m_groomers.idToiletteur);
}

void MainCalendar::getData_fillCaseHoraire_quickLoad(const QDateTime &first, const QDateTime &last,
                                                     const QString &groomerId)
{
    const quint64 serial = nextCalendarLoad();
    m_calendar.isLoading = true;
    m_calendar.isRefreshing = true;
    redraw();

    const bool calendarTab = m_tab == MainTab::Calendar;
    const QString script = calendarScript(calendarTab);
    const QString from = getDatePart(first);
    const QString to = getDatePart(last);
    QList<CaseHoraire> dispos;
    for (const CaseHoraire &dispo : std::as_const(m_calendar.listDispo)) {
        if (m_groomers.idToiletteur == FixedWords::idTous() || dispo.idToiletteur == m_groomers.idToiletteur)
            dispos.append(dispo);
    }
    postCalendarLoad(serial, script, calendarForm(m_session, calendarTab, groomerId, from, to), std::move(dispos),
                     false, [this](CalendarLoadResult loaded) {
                         if (!showLoadFailure(*this, m_calendar, loaded)) {
                             const int skipped = loaded.unreadable + loaded.entries.skipped;
                             showCalendarEntries(std::move(loaded.entries), true, skipped, std::move(loaded.indexes));
                         }
                         m_calendar.isLoading = false;
                         m_calendar.isRefreshing = false;
                         redraw();
                     });
}

void MainCalendar::getData_fillCaseHoraire(const QString &historyStart, const QString &groomerId)
{
    if (m_calendar.isRefreshing)
        return;
    const QDateTime now = m_app.clock->now();
    const QDateTime base = midnightOf(m_mainController->displayDate());
    const bool all = groomerId == FixedWords::idTous();

    QDateTime start = now;
    QDateTime end = now;
    const QDate day = base.date();
    switch (m_mainController->view()) {
    case ScheduleViewKind::Week:
    case ScheduleViewKind::WorkWeek:
        if (all) {
            start = dayStart(sundayOnOrBefore(day));
            end = dayEnd(saturdayOnOrAfter(day));
        } else {
            start = dayStart(sundayOnOrBefore(day.addDays(-7)));
            end = dayEnd(saturdayOnOrAfter(day).addDays(7));
        }
        break;
    case ScheduleViewKind::Day:
        start = dayStart(day.addDays(all ? -1 : -3));
        end = dayStart(day.addDays(all ? 1 : 3));
        break;
    case ScheduleViewKind::Month:
        start = dayStart(day.addDays(-31));
        end = dayStart(day.addDays(31));
        break;
    case ScheduleViewKind::Timeline:
        break;
    }

    runCalendarPhase(nextCalendarLoad(), 1, start, end, historyStart, groomerId);
}

void MainCalendar::runCalendarPhase(quint64 serial, int phase, const QDateTime &start, const QDateTime &end,
                                    const QString &historyStart, const QString &groomerId)
{
    if (serial != m_calendarLoadSerial)
        return;
    const bool calendarTab = m_tab == MainTab::Calendar;
    if (phase > 3 || (phase > 1 && !calendarTab)) {
        // The following year and the past are for the calendar only. Whatever
        // failed on the way, the refresh button stops turning.
        m_calendar.isRefreshing = false;
        redraw();
        return;
    }
    QString from;
    QString to;
    if (phase == 1) {
        m_calendar.isOffline = false;
        m_calendar.isLoading = true;
        from = getDatePart(start);
        to = getDatePart(end);
    } else if (phase == 2) {
        from = getDatePart(dayStart(end.date().addDays(1)));
        to = getDatePart(dayStart(end.date().addDays(366)));
    } else {
        from = historyStart;
        to = getDatePart(dayStart(start.date().addDays(-1)));
    }
    m_calendar.isRefreshing = true;
    redraw();

    const QString script = calendarScript(calendarTab);
    postCalendarLoad(
        serial, script, calendarForm(m_session, calendarTab, groomerId, from, to), {}, phase > 1,
        [this, serial, phase, start, end, historyStart, groomerId](CalendarLoadResult loaded) {
            if (!showLoadFailure(*this, m_calendar, loaded)) {
                // The later phases add to what the first one shows.
                const int skipped = loaded.unreadable + loaded.entries.skipped;
                if (loaded.joined)
                    showCalendarEntries(std::move(*loaded.joined), true, skipped, std::move(loaded.indexes));
                else if (phase == 1)
                    showCalendarEntries(std::move(loaded.entries), true, skipped, std::move(loaded.indexes));
                else
                    showCalendarEntries(std::move(loaded.entries), false, skipped);
            }
            runCalendarPhase(serial, phase + 1, start, end, historyStart, groomerId);
        });
}

void MainCalendar::smartRefreshCalendarByDateInterval(const QString &, const QString &)
{
    reloadCalendar();
}

void MainCalendar::smartRefreshCalendarByDateDistinct(const QString &, const QString &, const QString &)
{
    reloadCalendar();
}

void MainCalendar::onCalendarDateChanged(const QList<QDate> &visibleDates, ScheduleController *controller)
{
    if (m_groomers.idToiletteur == FixedWords::idTous() && controller) {
        // "Tous": every groomer's calendar follows the one that moved.
        for (qsizetype i = 0; i + 1 < m_session.listToiletteur().size() && i < m_listControllerToiletteur.size(); ++i) {
            ScheduleController *other = m_listControllerToiletteur.at(i);
            if (other == controller || other->displayDate() == controller->displayDate())
                continue;
            other->setDisplayDate(controller->displayDate());
            const QDateTime selected = controller->selectedDate();
            const QDateTime current = other->selectedDate();
            const bool sameMinute = selected.isValid() && current.isValid() &&
                                    selected.toSecsSinceEpoch() / 60 == current.toSecsSinceEpoch() / 60;
            if (!sameMinute)
                other->setSelectedDate(selected);
        }
    }
    // The calendars of "Tous" follow one another and each reports the same
    // days, and a reload asks for the days on screen before their report
    // comes: days already asked for are not asked again.
    const bool asked = m_tab == MainTab::Calendar && m_calendar.lastAskedDates == visibleDates;
    m_calendar.lastViewChange = visibleDates;
    if (asked)
        return;
    reloadCalendar();
}
