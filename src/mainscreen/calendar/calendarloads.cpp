// The calendar of the main screen: choosing a groomer, the reload of the
// visible range, the three-phase load, the calendars' changes of visible
// dates and what each redraw hands the calendar area.

#include "mainscreen/calendar/calendarloads.h"

#include <algorithm>
#include <cmath>

#include "foundation/service/form.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/settings/mainpreferences.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/multiselectdialog.h"
#include "foundation/ui/toast.h"
#include "mainscreen/calendar/calendararea.h"
#include "mainscreen/calendar/calendardatasource.h"
#include "mainscreen/calendar/calendarentries.h"
#include "mainscreen/calendar/calendarloadworker.h"
#include "mainscreen/calendar/leftoutnotice.h"
#include "platform/system/freedmemory.h"
#include "platform/system/screenclock.h"

namespace
{

// Anything but the calendar tab reads the reminders. The callers pass the tab as it stands when
// the request is made, and give the same flag to calendarForm so that script and fields match.
QString calendarScript(bool calendarTab)
{
    return calendarTab ? QStringLiteral("getCaseHoraireByToiletteurV14.php") : QStringLiteral("getRappel.php");
}

// Calendar loads send the groomer and the dates; reminders only the key.
Form calendarForm(const Session &session, bool calendarTab, const QString &toiletteurId, const QString &from,
                  const QString &to)
{
    Form form = session.form();
    if (calendarTab) {
        form.add(QStringLiteral("idToiletteur"), toiletteurId)
            .add(QStringLiteral("dateDebut"), from)
            .add(QStringLiteral("dateFin"), to);
    }
    return form;
}

// Rebuilds the value from its date instead of subtracting hours, so the result keeps the calendar
// day whatever the length of that day.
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

// Qt numbers Monday 1 to Sunday 7, and the remainder by 7 turns Sunday into 0. A Wednesday (3)
// goes back three days; a Sunday stays where it is.
QDate sundayOnOrBefore(const QDate &day)
{
    return day.addDays(-(day.dayOfWeek() % 7));
}

// The same numbering with Sunday as 0: a Wednesday gets 6 - 3 = 3 days, a Saturday 0 and a Sunday
// 6, so the result closes the week that sundayOnOrBefore opens.
QDate saturdayOnOrAfter(const QDate &day)
{
    return day.addDays(6 - day.dayOfWeek() % 7);
}

// The entries of joined that follow those of shown, list by list.
CalendarEntries addedEntries(const CalendarEntries &joined, const ShownEntries &shown)
{
    // Relies on each joined list beginning with the entries shown, in the same order. With 10
    // shown and 14 joined, mid(10) yields the 4 new ones.
    CalendarEntries added;
    added.single = joined.single.mid(shown.single.size());
    // value(i) gives an empty list when fewer columns were shown than joined, so such a column is
    // taken whole.
    for (qsizetype i = 0; i < joined.columns.size(); ++i)
        added.columns.append(joined.columns.at(i).mid(shown.columns.value(i).size()));
    added.skipped = joined.skipped;
    return added;
}

} // namespace

// Reads back the four names calendarViewName writes for week, work week, day and month. Any other
// text, the timeline's name included, gives nullopt and leaves the choice to the caller.
std::optional<ScheduleViewKind> calendarViewFromName(const QString &name)
{
    if (name == QLatin1String("CalendarView.week"))
        return ScheduleViewKind::Week;
    if (name == QLatin1String("CalendarView.workWeek"))
        return ScheduleViewKind::WorkWeek;
    if (name == QLatin1String("CalendarView.day"))
        return ScheduleViewKind::Day;
    if (name == QLatin1String("CalendarView.month"))
        return ScheduleViewKind::Month;
    return std::nullopt;
}

// These texts are what the view preference stores, so changing one makes values already saved
// unreadable to calendarViewFromName.
QString calendarViewName(ScheduleViewKind view)
{
    switch (view) {
    case ScheduleViewKind::Week:
        return QStringLiteral("CalendarView.week");
    case ScheduleViewKind::WorkWeek:
        return QStringLiteral("CalendarView.workWeek");
    case ScheduleViewKind::Day:
        return QStringLiteral("CalendarView.day");
    case ScheduleViewKind::Month:
        return QStringLiteral("CalendarView.month");
    // The timeline leaves the switch for the return below it. With no default case, a compiler
    // that checks enum switches can still point out a view added later.
    case ScheduleViewKind::Timeline:
        break;
    }
    return QStringLiteral("CalendarView.timelineDay");
}

// The frame is a function, called again at each use, because the tab and the main controller it
// returns can change while this object lives. The screen is the QObject parent and so owns this
// object, which in turn owns its own controller.
CalendarLoads::CalendarLoads(Session &session, WebService &service, const ScreenClock &clock, QWidget *screen,
                             std::function<Frame()> frame)
    : QObject(screen), m_session(session), m_service(service), m_clock(clock), m_screen(screen),
      m_frame(std::move(frame)), m_controller(new ScheduleController(this))
{
    setObjectName(QStringLiteral("calendarLoads"));
    const QDateTime now = m_clock.now();
    m_calendar.selectedDate = now;
    // A provisional start of 45 days back; applyOpeningHours and reloadCalendar put their own in
    // its place.
    m_calendar.dateDebut = now.addDays(-45);
    m_controller->setDisplayDate(m_calendar.selectedDate);
    m_calendar.selectedAnimalClientInfo = AnimalClientInfo();
}

// Runs f on the controllers in column order and stops at the shorter of the two lists, so a
// groomer without a controller yet is passed over instead of read out of range.
template <class F> void CalendarLoads::forEachToiletteurCalendar(F f) const
{
    // "Tous" has no calendar of its own.
    for (qsizetype i = 0; i < m_session.toiletteurs().size() && i < m_listControllerToiletteur.size(); ++i)
        f(m_listControllerToiletteur.at(i));
}

void CalendarLoads::startLoading()
{
    m_calendar.isLoading = true;
    emit redrawNeeded();
}

void CalendarLoads::stopLoading()
{
    m_calendar.isLoading = false;
    emit redrawNeeded();
}

// The flag does more than turn the refresh button: while it is set, onSelectToiletteuseWithId and
// loadHistory return without doing anything.
void CalendarLoads::showRefreshing(bool refreshing)
{
    m_calendar.isRefreshing = refreshing;
    emit redrawNeeded();
}

// Clears the offline look at the start, so an earlier failure is not shown during the new attempt.
// Must be paired with timelineLoadEnded, since the refreshing flag set here turns away groomer
// changes and history loads.
void CalendarLoads::timelineLoadStarted()
{
    m_calendar.isRefreshing = true;
    m_calendar.isOffline = false;
    m_calendar.isLoading = true;
    emit redrawNeeded();
}

void CalendarLoads::timelineLoadEnded(bool offline)
{
    m_calendar.isRefreshing = false;
    m_calendar.isOffline = offline;
    m_calendar.isLoading = false;
    emit redrawNeeded();
}

// Only records the days. The next reloadCalendar takes its range from them, unless the calendar
// tab is shown and its views can name their own days.
void CalendarLoads::followTimelineDays(const QList<QDate> &days)
{
    m_calendar.lastViewChange = days;
}

// A request during a running load is dropped, except after a failure: the offline state clears the
// refreshing flag first, so the user can retry at once.
void CalendarLoads::refresh()
{
    if (m_calendar.isOffline)
        m_calendar.isRefreshing = false;
    if (!m_calendar.isRefreshing)
        reloadCalendar();
}

void CalendarLoads::touchColumn(const QString &idToiletteur)
{
    m_calendar.toiletteurs.idToiletteurColonne = idToiletteur;
}

void CalendarLoads::pressAt(const QPoint &pos)
{
    m_calendar.tapPosition = pos;
}

// Moves no calendar; jumpToDate is the call that stores the date and shows it.
void CalendarLoads::selectDate(const QDateTime &date)
{
    m_calendar.selectedDate = date;
}

void CalendarLoads::startRangeAt(const QDateTime &date)
{
    m_calendar.dateDebut = date;
}

void CalendarLoads::chooseClient(const AnimalClientInfo &client)
{
    m_calendar.selectedAnimalClientInfo = client;
}

void CalendarLoads::chooseSoins(const QString &code)
{
    m_calendar.codeSoins = code;
}

// Nothing is drawn yet: loadVisibleRange mixes these slots into its next result, while the phases
// of loadHistory are given none.
void CalendarLoads::showAvailabilities(const QList<CaseHoraire> &dispo)
{
    m_calendar.listDispo = dispo;
}

// A copy, so the menus keep this date even if another one is selected while they are open.
void CalendarLoads::pointMenusAtSelectedDate()
{
    m_calendar.menuDate = m_calendar.selectedDate;
}

// Changes the current groomer without loading, storing a preference or changing tab, unlike
// onSelectToiletteuse.
void CalendarLoads::pickToiletteur(const QString &name, const QString &id)
{
    m_calendar.toiletteurs.nomToiletteur = name;
    m_calendar.toiletteurs.idToiletteur = id;
}

// The ticks are stored before the switch to "Tous", because the redraw that switch brings reads
// them through show().
void CalendarLoads::chooseShownToiletteurs(const QSet<QString> &ids)
{
    m_calendar.toiletteurs.toiletteursAffiches = ids;
    onSelectToiletteuse(FixedWords::tous());
}

void CalendarLoads::chooseAttenteFilter(const QString &id, const QString &name)
{
    m_calendar.toiletteurs.idToiletteurAttente = id;
    m_calendar.toiletteurs.nomToiletteurAttente = name;
}

// Redraws without loading. Settings that shape the entries themselves, such as the grouping of
// appointments, show only in entries built afterwards, since entryBuilderSettings is read when a
// build is prepared.
void CalendarLoads::changeDisplay(const CalendarDisplay &display)
{
    m_calendar.display = display;
    emit redrawNeeded();
}

// Sets the view of the main controller only and writes no preference, so it suits a view that has
// just been read from there.
void CalendarLoads::restoreView(ScheduleViewKind view)
{
    m_calendar.display.calendarView = view;
    m_frame().mainController->setView(view);
}

// Entries already built keep the statuses they were made with; the next build uses these.
void CalendarLoads::useStatuts(const QList<StatutInfo> &statuts)
{
    m_calendar.listStatut = statuts;
}

// Gives each groomer a controller, a line in the selection dialog, a tick and an empty entry list.
// The first column shares the main controller, so the one-groomer calendar and that column move
// together.
void CalendarLoads::makeToiletteurColumns(const QList<ToiletteurInfo> &toiletteurs)
{
    m_listControllerToiletteur.clear();
    const QStringList labels = toiletteurLabels(toiletteurs);
    for (const ToiletteurInfo &toiletteur : toiletteurs) {
        // The number of controllers made so far is the index of the current groomer, so the label
        // has to be read before the append below.
        const QString &label = labels.at(m_listControllerToiletteur.size());
        m_listControllerToiletteur.append(m_listControllerToiletteur.isEmpty() ? m_frame().mainController
                                                                               : new ScheduleController(this));
        m_calendar.toiletteurs.listItemToiletteur.append(
            MultiSelectDialogItem<QString>{toiletteur.idToiletteur(), label});
        m_calendar.toiletteurs.toiletteursAffiches.insert(toiletteur.idToiletteur());
        // Keeps the entry lists at the same indexes as the controllers, even before a first load
        // fills them.
        m_calendar.listCalendarCaseHoraireToiletteur.append(QList<CalendarCaseHoraire>());
    }
}

// Works out the hours drawn and the start of the range. False means the stored hours cannot be
// read and the caller must not load; the user has been told by then. Without parameters the
// calendar runs from 7 to 20.
bool CalendarLoads::applyOpeningHours(bool allToiletteurs)
{
    const QDateTime now = m_clock.now();
    double first = 7;
    double last = 20;
    const ParamAppInfo &params = m_session.params();
    if (!params.isEmpty()) {
        const Result<double> opening = strTimeFloatFormat(params.hreOuverture(), now);
        const Result<double> closing = strTimeFloatFormat(params.hreFermeture(), now);
        if (!opening || !closing) {
            // No calendar load follows: the overlay goes and the user is told.
            const QString why = QStringLiteral("Heures d'ouverture illisibles: %1")
                                    .arg(opening ? closing.errorText() : opening.errorText());
            qWarning().noquote() << why;
            m_calendar.isLoading = false;
            emit redrawNeeded();
            textToast(m_screen, why);
            return false;
        }
        // Leaves at least half an hour around the opening time, then rounds outward to whole
        // hours. Opening at 9 gives 8.5 and so 8; closing at 18 gives 18.5 and so 19; opening at
        // 8.5 gives exactly 8.
        first = std::floor(*opening - 0.5);
        last = std::ceil(*closing + 0.5);
    }
    // All groomers side by side start 15 days back, a single groomer 45.
    m_calendar.dateDebut = now.addSecs(-(allToiletteurs ? 15 : 45) * 24 * 3600);
    m_calendar.display.startHour = first;
    m_calendar.display.endHour = last;
    m_calendar.display.timeInterval = int(m_calendar.display.echelle);
    emit redrawNeeded();
    return true;
}

// Returns true when the load failed and has been reported, in which case the caller must not
// publish its entries. The refreshing flag is left as it is: loadVisibleRange clears it itself,
// while runCalendarPhase goes on to its next phase.
bool CalendarLoads::showLoadFailure(const CalendarLoadResult &loaded)
{
    // A failed reply is reported ahead of a failed build, so one load gives one toast.
    const std::optional<ServiceError> &failure = loaded.replyFailure ? loaded.replyFailure : loaded.buildFailure;
    if (failure) {
        // The slot handled last and the error as a toast, the refresh
        // button's offline look; the entries shown stay.
        textToast(m_screen, m_calendar.lastIdCaseHoraire + QLatin1Char(' ') + failure->text);
        m_calendar.isLoading = false;
        m_calendar.isOffline = true;
        emit redrawNeeded();
        return true;
    }
    m_calendar.isOffline = false;
    return false;
}

void CalendarLoads::onSelectToiletteuse(const QString &name)
{
    onSelectToiletteuseWithId(name, QString());
}

// Settles which groomer is meant, switches to the calendar tab, remembers the name and reloads.
// The name is set before the id, and both must be in place before reloadCalendar, which loads by
// id.
void CalendarLoads::onSelectToiletteuseWithId(const QString &name, const QString &id)
{
    // A change of groomer during a load is dropped, not queued.
    if (m_calendar.isRefreshing)
        return;
    m_calendar.toiletteurs.nomToiletteur = name;
    const Toiletteurs offered = m_session.toiletteurs().withTous();
    qsizetype position = offered.indexOfPrenom(name);
    // The id decides between groomers who share a first name, which the name alone cannot do. It
    // counts only if its entry still bears the given name; otherwise the position found by name
    // stands.
    if (const qsizetype byId = id.isEmpty() ? -1 : offered.indexOfId(id); byId >= 0 && offered.prenom(byId) == name)
        position = byId;
    emit calendarTabChosen();
    MainPrefs::nomToiletteur.write(Preferences::shared(), name);
    // The unreadable hours have already been shown to the user and the overlay taken off, so
    // nothing is left to do here.
    if (!applyOpeningHours(name == FixedWords::tous()))
        return;
    // The name belongs to no one in the list, for instance a remembered groomer who has since
    // gone.
    if (position < 0) {
        if (offered.isEmpty()) {
            emit redrawNeeded();
            return;
        }
        // The stored name stays as given; the first groomer is shown.
        position = 0;
        m_calendar.toiletteurs.nomToiletteur = offered.prenom(0);
    }
    m_calendar.toiletteurs.idToiletteur = offered.id(position);
    if (m_calendar.toiletteurs.idToiletteur == FixedWords::idTous()) {
        // The columns put aside while one groomer was shown come back on
        // the days the main calendar moved to, before they show.
        for (ScheduleController *other : std::as_const(m_listControllerToiletteur)) {
            // The main controller is itself the first column, and columns already on the date are
            // left alone so that they are not moved for nothing.
            if (other != m_frame().mainController && other->displayDate() != m_frame().mainController->displayDate())
                other->setDisplayDate(m_frame().mainController->displayDate());
        }
    }
    emit redrawNeeded();
    reloadCalendar();
}

// Reloads the days on screen for the current groomer and replaces the entries shown. Does nothing
// while the id is "-1" or before any visible days are known, because there would be no range to
// ask for.
void CalendarLoads::reloadCalendar()
{
    if (m_calendar.toiletteurs.idToiletteur == QLatin1String("-1") || !m_calendar.lastViewChange ||
        m_calendar.lastViewChange->isEmpty())
        return;
    if (m_frame().tab == MainTab::Calendar) {
        // A change of view or of groomer mode, or the boarding timeline, may
        // have left dates the calendar no longer shows: ask for the ones on
        // screen, whose report then has nothing more to ask.
        if (const auto shown = shownCalendarDates(); shown && !shown->isEmpty())
            m_calendar.lastViewChange = *shown;
        // Noted before the request leaves: when the calendars report these same days,
        // onCalendarDateChanged recognises them and does not load them twice.
        m_calendar.lastAskedDates = m_calendar.lastViewChange;
    }
    // Only the two ends of the list are used, so the days must be in ascending order.
    m_calendar.dateDebut = QDateTime(m_calendar.lastViewChange->first(), QTime(0, 0));
    const QDateTime last(m_calendar.lastViewChange->last(), QTime(0, 0));
    loadVisibleRange(m_calendar.dateDebut, last, m_calendar.toiletteurs.idToiletteur);
}

// Loads one range in a single request, in contrast to the phases of loadHistory. Entries on screen
// stay until the reply has been built, and stay for good if it fails.
void CalendarLoads::loadVisibleRange(const QDateTime &first, const QDateTime &last, const QString &toiletteurId)
{
    // Taking a new serial makes every load still on its way out of date, so a late reply for other
    // days cannot overwrite this one.
    const quint64 serial = nextCalendarLoad();
    m_calendar.isLoading = true;
    m_calendar.isRefreshing = true;
    emit redrawNeeded();

    const bool calendarTab = m_frame().tab == MainTab::Calendar;
    const QString script = calendarScript(calendarTab);
    const QString from = getDatePart(first);
    const QString to = getDatePart(last);
    QList<CaseHoraire> dispos;
    // Availabilities travel with the job and become entries along with the loaded slots. "Tous"
    // takes them all, a single groomer only their own.
    for (const CaseHoraire &dispo : std::as_const(m_calendar.listDispo)) {
        if (m_calendar.toiletteurs.idToiletteur == FixedWords::idTous() ||
            dispo.idToiletteur() == m_calendar.toiletteurs.idToiletteur)
            dispos.append(dispo);
    }
    postCalendarLoad(serial, script, calendarForm(m_session, calendarTab, toiletteurId, from, to), std::move(dispos),
                     false, [this](CalendarLoadResult loaded) {
                         if (!showLoadFailure(loaded)) {
                             // Rows unreadable in the reply and slots the builder left out make
                             // one total. It is read before the entries are moved away on the next
                             // line.
                             const int skipped = loaded.unreadable + loaded.entries.skipped;
                             showCalendarEntries(std::move(loaded.entries), true, skipped, std::move(loaded.indexes));
                         }
                         // Cleared after a failure too: a refreshing flag left set would block
                         // later changes of groomer.
                         m_calendar.isLoading = false;
                         m_calendar.isRefreshing = false;
                         emit redrawNeeded();
                     });
}

// Loads in three steps so that the days around the displayed date appear first: those days, then
// the year after them, then the past back to historyStart. The range of the first step depends on
// the view and on whether all groomers are shown.
void CalendarLoads::loadHistory(const QString &historyStart, const QString &toiletteurId)
{
    if (m_calendar.isRefreshing)
        return;
    const QDateTime now = m_clock.now();
    const QDateTime base = midnightOf(m_frame().mainController->displayDate());
    const bool all = toiletteurId == FixedWords::idTous();

    // Kept as it is by the timeline view, whose first step therefore covers today alone.
    QDateTime start = now;
    QDateTime end = now;
    const QDate day = base.date();
    switch (m_frame().mainController->view()) {
    case ScheduleViewKind::Week:
    case ScheduleViewKind::WorkWeek:
        // With Wednesday the 15th displayed, "Tous" loads Sunday the 12th to Saturday the 18th. A
        // single groomer also gets the week on either side, from the 5th to the 25th.
        if (all) {
            start = dayStart(sundayOnOrBefore(day));
            end = dayEnd(saturdayOnOrAfter(day));
        } else {
            start = dayStart(sundayOnOrBefore(day.addDays(-7)));
            end = dayEnd(saturdayOnOrAfter(day).addDays(7));
        }
        break;
    case ScheduleViewKind::Day:
        // Three days in all for "Tous", seven for a single groomer.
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

    runCalendarPhase(nextCalendarLoad(), 1, start, end, historyStart, toiletteurId);
}

// Runs one phase and, from its reply, calls itself for the next. The phases follow one another
// strictly, because each one adds to the entries the previous one left on screen.
void CalendarLoads::runCalendarPhase(quint64 serial, int phase, const QDateTime &start, const QDateTime &end,
                                     const QString &historyStart, const QString &toiletteurId)
{
    // A newer load has taken over. The flags now belong to it, so they are not touched here.
    if (serial != m_calendarLoadSerial)
        return;
    const bool calendarTab = m_frame().tab == MainTab::Calendar;
    // The tab is read afresh at each phase, so leaving the calendar ends the chain after the phase
    // under way.
    if (phase > 3 || (phase > 1 && !calendarTab)) {
        // The following year and the past are for the calendar only. Whatever
        // failed on the way, the refresh button stops turning.
        m_calendar.isRefreshing = false;
        emit redrawNeeded();
        // The lists the load replaced are freed: their pages go back.
        giveBackFreedMemory();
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
        // Begins the day after the first phase ended, so the two ranges do not overlap: an end on
        // the 25th gives a start on the 26th, and 366 days are covered.
        from = getDatePart(dayStart(end.date().addDays(1)));
        to = getDatePart(dayStart(end.date().addDays(366)));
    } else {
        // The past stops the day before the first phase began, again without overlap.
        from = historyStart;
        to = getDatePart(dayStart(start.date().addDays(-1)));
    }
    // Set again at each phase, because showCalendarEntries clears it when the previous phase is
    // drawn.
    m_calendar.isRefreshing = true;
    emit redrawNeeded();

    const QString script = calendarScript(calendarTab);
    postCalendarLoad(
        serial, script, calendarForm(m_session, calendarTab, toiletteurId, from, to), {}, phase > 1,
        [this, serial, phase, start, end, historyStart, toiletteurId](CalendarLoadResult loaded) {
            // A failed phase shows its error but does not stop the chain: the next one is still
            // tried, and its success clears the offline look.
            if (!showLoadFailure(loaded)) {
                // The later phases add to what the first one shows.
                const int skipped = loaded.unreadable + loaded.entries.skipped;
                // A joined result already contains the entries shown, so it replaces them and
                // brings its indexes. Without one, the first phase replaces and the later ones
                // append.
                if (loaded.joined)
                    showCalendarEntries(std::move(*loaded.joined), true, skipped, std::move(loaded.indexes));
                else if (phase == 1)
                    showCalendarEntries(std::move(loaded.entries), true, skipped, std::move(loaded.indexes));
                else
                    showCalendarEntries(std::move(loaded.entries), false, skipped);
            }
            // Called after the entries are published, since the next phase takes its copy of those
            // shown as it is posted.
            runCalendarPhase(serial, phase + 1, start, end, historyStart, toiletteurId);
        });
}

// The interval is not used: the whole visible range is loaded again.
void CalendarLoads::smartRefreshCalendarByDateInterval(const QString &, const QString &)
{
    reloadCalendar();
}

// As above, the arguments do not narrow the reload.
void CalendarLoads::smartRefreshCalendarByDateDistinct(const QString &, const QString &, const QString &)
{
    reloadCalendar();
}

// Receives the days a calendar now shows, brings the other columns to the same date and loads the
// days unless they were just asked for.
void CalendarLoads::onCalendarDateChanged(const QList<QDate> &visibleDates, ScheduleController *controller)
{
    if (m_calendar.toiletteurs.idToiletteur == FixedWords::idTous() && controller) {
        // "Tous": every groomer's calendar follows the one that moved.
        forEachToiletteurCalendar([&](ScheduleController *other) {
            // Skipping calendars already on the date ends the chain of reports; otherwise
            // calendars that follow one another could keep setting each other.
            if (other == controller || other->displayDate() == controller->displayDate())
                return;
            other->setDisplayDate(controller->displayDate());
            const QDateTime selected = controller->selectedDate();
            const QDateTime current = other->selectedDate();
            // Selections are compared by whole minutes since the epoch, so 10:00:05 and 10:00:50
            // count as equal. An invalid date never does, which lets a cleared selection be passed
            // on as well.
            const bool sameMinute = selected.isValid() && current.isValid() &&
                                    selected.toSecsSinceEpoch() / 60 == current.toSecsSinceEpoch() / 60;
            if (!sameMinute)
                other->setSelectedDate(selected);
        });
    }
    // The calendars of "Tous" follow one another and each reports the same
    // days, and a reload asks for the days on screen before their report
    // comes: days already asked for are not asked again.
    const bool asked = m_frame().tab == MainTab::Calendar && m_calendar.lastAskedDates == visibleDates;
    // Recorded even when no load follows, because refreshes and show() rely on the latest days
    // reported.
    m_calendar.lastViewChange = visibleDates;
    if (asked)
        return;
    reloadCalendar();
}

// Copies what the builder needs, so a build away from the UI thread does not read the screen's
// state while it changes.
EntryBuilderSettings CalendarLoads::entryBuilderSettings() const
{
    EntryBuilderSettings settings;
    // With all groomers shown the first column speaks for the view, as the columns are switched
    // together.
    ScheduleController *viewController =
        m_calendar.toiletteurs.idToiletteur == FixedWords::idTous() && !m_listControllerToiletteur.isEmpty()
            ? m_listControllerToiletteur.first()
            : m_frame().mainController;
    settings.view = viewController->view();
    settings.tous = m_calendar.toiletteurs.nomToiletteur == FixedWords::tous();
    settings.toiletteurs = m_session.toiletteurs();
    settings.startHour = m_calendar.display.startHour;
    settings.endHour = m_calendar.display.endHour;
    settings.timeInterval = m_calendar.display.timeInterval;
    settings.groupRdvDay = m_calendar.display.groupRdvDay;
    settings.groupRdvWeek = m_calendar.display.groupRdvWeek;
    settings.infoAbrege = m_calendar.display.infoAbrege;
    settings.listStatut = m_calendar.listStatut;
    return settings;
}

// Puts built entries on screen, in a fixed order: publish the lists, set their indexes, redraw,
// and only then drop what was needed for that one redraw.
void CalendarLoads::showCalendarEntries(CalendarEntries built, bool replace, int skipped, CalendarDayIndexes indexes)
{
    publishCalendarEntries(std::move(built), replace, &m_calendar.listCalendarCaseHoraire,
                           &m_calendar.listCalendarCaseHoraireToiletteur);
    // Entries joined here have no index yet: the views make their own.
    m_calendar.dayIndexes = replace ? std::move(indexes) : CalendarDayIndexes();
    m_calendar.isLoading = false;
    m_calendar.isRefreshing = false;
    // Must come before the additions are cleared below, since show() hands them to the views.
    emit redrawNeeded();
    // What the lists added to those shown was for this redraw's views only;
    // the lists they were added to go off the UI thread.
    if (m_calendar.dayIndexes.singleAdded)
        releaseEntriesLater(std::move(m_calendar.dayIndexes.singleAdded->base));
    for (std::optional<CalendarAddition> &added : m_calendar.dayIndexes.columnsAdded) {
        if (added)
            releaseEntriesLater(std::move(added->base));
    }
    // Left in place, these would tell a later redraw that the same entries had just been added.
    m_calendar.dayIndexes.singleAdded.reset();
    m_calendar.dayIndexes.columnsAdded.clear();
    // One notice for the load, however many slots were left out on the way.
    if (skipped > 0)
        showLeftOutNotice(m_screen, skipped);
}

// Builds and shows slots that are already at hand, directly in the calling thread. If the build
// fails, its error is returned and the entries shown are untouched.
Result<bool> CalendarLoads::fillCalendarFromListCaseHoraire(const QList<CaseHoraire> &list, bool replace,
                                                            int unreadable)
{
    m_calendar.isLoading = false;
    emit redrawNeeded();

    // Each slot is shared once by every entry made from it.
    SlotList slotList;
    slotList.reserve(list.size());
    for (const CaseHoraire &slot : list)
        slotList.append(std::make_shared<CaseHoraire>(slot));

    // The id is written during the build, so after a failure it names the slot reached.
    Result<CalendarEntries> built =
        buildCalendarEntries(slotList, entryBuilderSettings(), &m_calendar.lastIdCaseHoraire);
    if (!built)
        return built.error();
    const int skipped = unreadable + built->skipped;
    showCalendarEntries(std::move(built).value(), replace, skipped);
    return true;
}

// The new serial goes both to the shared counter, which is passed along with each job, and to the
// member, which is checked when a reply comes back. Older loads are out of date from this moment.
quint64 CalendarLoads::nextCalendarLoad()
{
    m_newestCalendarLoad->store(++m_calendarLoadSerial);
    return m_calendarLoadSerial;
}

// Takes the settings and the entries shown as they are now, hands the job over and calls done with
// the result. If a newer load has started meanwhile, done is never called, so it must not be the
// only place that frees something.
void CalendarLoads::postCalendarLoad(quint64 serial, const QString &script, const Form &form, QList<CaseHoraire> extra,
                                     bool addToShown, std::function<void(CalendarLoadResult)> done)
{
    CalendarLoadJob job{ServiceReply(), std::move(extra), entryBuilderSettings(), m_calendar.lastIdCaseHoraire,
                        std::nullopt};
    if (addToShown)
        job.addTo = ShownEntries{m_calendar.listCalendarCaseHoraire, m_calendar.listCalendarCaseHoraireToiletteur};
    // A second copy, because the job is moved away below. It shares its data with the lists on
    // screen, and as long as it is held, any change to those gives them data of their own. That is
    // what lets isSharedWith detect a change without comparing entries.
    std::optional<ShownEntries> shown = job.addTo;
    ::postCalendarLoad(m_service, script, form, std::move(job), this, m_newestCalendarLoad, serial,
                       [this, serial, shown = std::move(shown),
                        done = std::move(done)](std::optional<CalendarLoadResult> result) mutable {
                           // Copies of the entries shown: the last one goes off the UI thread.
                           auto release = [&shown] {
                               if (shown) {
                                   releaseEntriesLater(std::move(shown->single));
                                   releaseEntriesLater(std::move(shown->columns));
                               }
                           };
                           // A load started while this one was on its way wins.
                           if (!result || serial != m_calendarLoadSerial) {
                               release();
                               return;
                           }
                           // The entries joined off the UI thread stand only if those shown
                           // are still the ones they were joined with; otherwise only the
                           // new ones, which follow those in each joined list, are added.
                           // (A result is joined only where its job had the entries shown.)
                           if (result->joined && shown &&
                               !(m_calendar.listCalendarCaseHoraire.isSharedWith(shown->single) &&
                                 m_calendar.listCalendarCaseHoraireToiletteur.isSharedWith(shown->columns))) {
                               // Example: 10 entries were shown when the job left and 14 came back
                               // joined, but the 10 have since been replaced. Only the 4 new ones
                               // are kept, to be appended to what is shown now.
                               result->entries = addedEntries(*result->joined, *shown);
                               // Without a joined list, runCalendarPhase takes its appending
                               // branch.
                               result->joined.reset();
                               // The indexes were built for the joined lists and do not fit the
                               // shorter ones.
                               result->indexes = CalendarDayIndexes();
                           }
                           // Only now, as the comparison and addedEntries above still needed the
                           // copies.
                           release();
                           // Set before done runs, because showLoadFailure puts this id in its
                           // message.
                           m_calendar.lastIdCaseHoraire = result->lastIdCaseHoraire;
                           done(std::move(*result));
                       });
}

// Creates the calendar area at the first call and returns the same one afterwards.
QWidget *CalendarLoads::widget()
{
    if (m_calendarViews)
        return m_calendarViews;
    // The calendar opens on the selected date.
    m_frame().mainController->setDisplayDate(m_calendar.selectedDate);
    m_calendarViews = new CalendarArea(m_frame().mainController, m_screen);
    m_calendarViews->setClock(m_clock);
    // Connected before the first show(), so days reported while the area is being filled already
    // reach onCalendarDateChanged.
    connect(m_calendarViews, &CalendarArea::shownDatesChanged, this, &CalendarLoads::onCalendarDateChanged);
    show();
    return m_calendarViews;
}

// Gathers the complete state for each redraw, so the area needs no memory of what changed. Before
// widget() has been called there is nothing to draw on and the call does nothing.
void CalendarLoads::show()
{
    if (!m_calendarViews)
        return;
    CalendarArea::State state;
    state.loading = m_calendar.isLoading;
    state.tab = int(m_frame().tab);
    state.tous = m_calendar.toiletteurs.nomToiletteur == FixedWords::tous();
    // While "Tous" is being left or entered, the first groomer stands for the column.
    const Toiletteurs &toiletteurs = m_session.toiletteurs();
    state.singleToiletteurId = state.tous ? toiletteurs.withTous().id(0) : m_calendar.toiletteurs.idToiletteur;
    state.view = m_calendar.display.calendarView;
    state.timeInterval = m_calendar.display.timeInterval;
    state.nonWorkingDays = m_calendar.display.nonWorkingDays;
    state.fontSize = m_calendar.display.fontSize;
    state.startHour = m_calendar.display.startHour;
    state.endHour = m_calendar.display.endHour;
    state.cellHeight = m_calendar.display.cellHeight;
    // The padded start hour serves until the exact opening time can be read. For an opening at 9
    // the grid starts at 8 while this value is 9. Unreadable hours are passed over quietly here,
    // as applyOpeningHours reports them.
    state.openingHour = m_calendar.display.startHour;
    if (!m_session.params().hreOuverture().isEmpty()) {
        if (const Result<double> opening = strTimeFloatFormat(m_session.params().hreOuverture()))
            state.openingHour = *opening;
    }
    // "Tous" has no column of its own.
    state.columnNames = toiletteurs.labels();
    for (qsizetype i = 0; i < toiletteurs.size(); ++i) {
        state.columnIds.append(toiletteurs.id(i));
        // value() gives a null controller for a groomer who has none yet, which keeps ids, names
        // and controllers at the same indexes.
        state.columnControllers.append(m_listControllerToiletteur.value(i));
    }
    state.shownColumns = m_calendar.toiletteurs.toiletteursAffiches;
    // Qt lists share their data until one is changed, so handing over the entries at each redraw
    // copies none of them.
    state.entries = m_calendar.listCalendarCaseHoraire;
    state.columnEntries = m_calendar.listCalendarCaseHoraireToiletteur;
    state.entriesIndex = m_calendar.dayIndexes.single;
    state.columnIndexes = m_calendar.dayIndexes.columns;
    // Filled only during the redraw that showCalendarEntries asks for; empty at any other time.
    state.entriesAdded = m_calendar.dayIndexes.singleAdded;
    state.columnsAdded = m_calendar.dayIndexes.columnsAdded;
    state.lastReported = m_calendar.lastViewChange;
    m_calendarViews->refresh(state);
}

// Gives nullopt while the area has not been created; reloadCalendar then keeps the days last
// reported.
std::optional<QList<QDate>> CalendarLoads::shownCalendarDates()
{
    return m_calendarViews ? m_calendarViews->shownDates() : std::nullopt;
}

QWidget *CalendarLoads::getCalendarToiletteur(int i)
{
    // Makes sure the area exists before a column is asked of it.
    widget();
    return m_calendarViews->column(i);
}

// Shows and selects a day at midnight. It requests no load itself: that happens when the area
// reports new days to onCalendarDateChanged.
void CalendarLoads::jumpToDate(const QDate &date)
{
    m_calendar.selectedDate = QDateTime(date, QTime(0, 0));
    ScheduleController *main = m_frame().mainController;
    main->setDisplayDate(m_calendar.selectedDate);
    const bool pension = m_frame().tab == MainTab::Pension;
    // The day picked is the one selected: the month view lists its entries.
    if (!pension)
        main->setSelectedDate(m_calendar.selectedDate);
    // The boarding tab moves its timeline alone.
    if (m_calendar.toiletteurs.idToiletteur == FixedWords::idTous() && !pension) {
        forEachToiletteurCalendar([this](ScheduleController *c) {
            c->setDisplayDate(m_calendar.selectedDate);
            c->setSelectedDate(m_calendar.selectedDate);
        });
    }
    emit redrawNeeded();
}

// The user's lasting choice: it is stored as a preference and as the view returnToChosenView goes
// back to.
void CalendarLoads::chooseView(ScheduleViewKind view)
{
    m_calendar.display.calendarView = view;
    m_calendar.display.calendarViewOnReturn = view;
    MainPrefs::lastCalendarView.write(Preferences::shared(), calendarViewName(view));
    if (m_calendar.toiletteurs.nomToiletteur == FixedWords::tous()) {
        for (ScheduleController *controller : std::as_const(m_listControllerToiletteur)) {
            controller->setView(view);
            // Brings every column to the selected date along with the view, so they do not drift
            // apart.
            controller->setDisplayDate(m_calendar.selectedDate);
        }
    } else {
        m_frame().mainController->setView(view);
    }
}

// Changes view and date together and reloads. With storePreference the view is remembered and the
// selection left alone; without it the date is selected and nothing is stored. The view to return
// to stays unchanged in both cases.
void CalendarLoads::switchView(ScheduleViewKind view, const QDateTime &date, bool storePreference)
{
    m_calendar.display.calendarView = view;
    m_calendar.selectedDate = date;
    auto showOn = [&](ScheduleController *c) {
        c->setView(view);
        c->setDisplayDate(date);
        if (!storePreference)
            c->setSelectedDate(date);
    };
    if (m_calendar.toiletteurs.nomToiletteur == FixedWords::tous())
        forEachToiletteurCalendar(showOn);
    else if (ScheduleController *c = m_frame().mainController)
        showOn(c);
    if (storePreference)
        MainPrefs::lastCalendarView.write(Preferences::shared(), calendarViewName(view));
    emit redrawNeeded();
    reloadCalendar();
}

// Undoes a passing change of view, such as one made by switchView, on the main controller.
void CalendarLoads::returnToChosenView()
{
    m_calendar.display.calendarView = m_calendar.display.calendarViewOnReturn;
    m_frame().mainController->setView(m_calendar.display.calendarView);
}

// Leaves the view held in the display settings as it is, so the chosen view is not lost.
void CalendarLoads::forceWeekView()
{
    if (m_calendar.toiletteurs.nomToiletteur == FixedWords::tous()) {
        for (ScheduleController *controller : std::as_const(m_listControllerToiletteur)) {
            controller->setView(ScheduleViewKind::Week);
            controller->setDisplayDate(m_calendar.selectedDate);
        }
    } else {
        // The calendar's controller, also while the boarding tab is shown.
        m_controller->setView(ScheduleViewKind::Week);
    }
}

// On the boarding tab only the main controller moves, even when "Tous" is chosen, because the
// columns are not what is on screen there.
void CalendarLoads::gotoPreviousCalendar()
{
    if (m_calendar.toiletteurs.nomToiletteur == FixedWords::tous() && m_frame().tab != MainTab::Pension) {
        forEachToiletteurCalendar([](ScheduleController *controller) {
            if (controller)
                controller->backward();
        });
    } else if (ScheduleController *main = m_frame().mainController) {
        main->backward();
    }
}

void CalendarLoads::gotoNextCalendar()
{
    // The same rule as in gotoPreviousCalendar; the two must stay alike, or going forward and back
    // would move different calendars.
    if (m_calendar.toiletteurs.nomToiletteur == FixedWords::tous() && m_frame().tab != MainTab::Pension) {
        forEachToiletteurCalendar([](ScheduleController *controller) {
            if (controller)
                controller->forward();
        });
    } else if (ScheduleController *main = m_frame().mainController) {
        main->forward();
    }
}

void CalendarLoads::showMultiSelectToiletteur()
{
    // The groomers ticked, in the order of the list.
    QList<QString> ticked;
    const Toiletteurs offered = m_session.toiletteurs().withTous();
    // Walks the list of groomers instead of the set of ticks, because a QSet has no order.
    for (qsizetype i = 0; i < offered.size(); ++i) {
        const QString id = offered.id(i);
        if (m_calendar.toiletteurs.toiletteursAffiches.contains(id))
            ticked.append(id);
    }
    // The answer arrives later through the callback. Without a choice the ticks stay as they were;
    // with one, chooseShownToiletteurs stores it and switches to "Tous".
    auto *dialog = MultiSelectDialog<QString>::open(
        m_screen->window(), m_calendar.toiletteurs.listItemToiletteur, ticked, QStringLiteral("Toiletteurs à afficher"),
        [this](std::optional<QList<QString>> chosen) {
            if (chosen)
                chooseShownToiletteurs(QSet<QString>(chosen->begin(), chosen->end()));
            emit redrawNeeded();
        });
    dialog->setObjectName(QStringLiteral("shownGroomersDialog"));
}
