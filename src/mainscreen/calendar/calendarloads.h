#pragma once

#include "mainscreen/calendar/calendardisplay.h"
#include "mainscreen/calendar/calendarloadworker.h"
#include "mainscreen/calendar/calendarstate.h"
#include "mainscreen/calendar/toiletteurselection.h"

#include "foundation/core/result.h"
#include "foundation/records/toiletteurinfo.h"
#include "platform/scheduler/schedulecontroller.h"

#include <QObject>

#include <functional>
#include <optional>

class CalendarArea;
class Form;
class MainCalendar;
class QWidget;
struct CalendarEntries;
struct CalendarLoadResult;
struct EntryBuilderSettings;

// The stored names of the four views ("CalendarView.week", ...).
std::optional<ScheduleViewKind> calendarViewFromName(const QString &name);
QString calendarViewName(ScheduleViewKind view);

// The calendar of the main screen: which groomer it shows ("Tous" shows
// them side by side, one controller per groomer), how it is drawn, its loads
// and the dates it stands on. Every load takes a number; a reply that arrives
// after a newer load was started is dropped, and so are entries built off the
// UI thread meanwhile, so the calendar always shows the newest request.
class CalendarLoads : public QObject
{
    Q_OBJECT
public:
    explicit CalendarLoads(MainCalendar &screen);

    const CalendarDisplay &display() const { return m_display; }
    // New display settings, shown with the next redraw().
    void setDisplay(const CalendarDisplay &display) { m_display = display; }
    // The display the side menu's options change in place.
    CalendarDisplay &editableDisplay() { return m_display; }
    const ToiletteurSelection &toiletteurs() const { return m_toiletteurs; }
    // The groomer of the calendar last touched; a tap on a column sets it.
    void setColumnToiletteur(const QString &id) { m_toiletteurs.idToiletteurColonne = id; }
    // The groomers the "Tous" view shows, shown with the next redraw().
    void setShownToiletteurs(const QSet<QString> &ids) { m_toiletteurs.toiletteursAffiches = ids; }
    // The selected groomer, taken without a reload.
    void setToiletteur(const QString &name, const QString &id)
    {
        m_toiletteurs.nomToiletteur = name;
        m_toiletteurs.idToiletteur = id;
    }
    // The waiting list's groomer filter, shared by its dialog and its tab.
    void setAttenteFilter(const QString &id, const QString &name)
    {
        m_toiletteurs.idToiletteurAttente = id;
        m_toiletteurs.nomToiletteurAttente = name;
    }

    const CalendarState &state() const { return m_calendar; }
    void setSelectedDate(const QDateTime &date) { m_calendar.selectedDate = date; }
    void setDateDebut(const QDateTime &date) { m_calendar.dateDebut = date; }
    // The client panel's client and animal.
    void setChosenClient(const AnimalClientInfo &client) { m_calendar.selectedAnimalClientInfo = client; }
    // The load flags as an earlier load left them.
    void setLoadFlags(bool refreshing, bool offline)
    {
        m_calendar.isRefreshing = refreshing;
        m_calendar.isOffline = offline;
    }
    // The overlay's flag, shown with the next redraw().
    void setLoading(bool loading) { m_calendar.isLoading = loading; }
    void setCodeSoins(const QString &code) { m_calendar.codeSoins = code; }
    void setLastTappedId(const QString &id) { m_calendar.lastTappedId = id; }
    void setAvailabilities(const QList<CaseHoraire> &dispo) { m_calendar.listDispo = dispo; }
    void setStatuts(const QList<StatutInfo> &statuts) { m_calendar.listStatut = statuts; }
    // The last press on the calendars or the timeline, in window coordinates.
    void setTapPosition(const QPoint &pos) { m_calendar.tapPosition = pos; }
    // The date-time the menus and "Appliquer horaire" work on.
    void setMenuDate(const QDateTime &date) { m_calendar.menuDate = date; }
    // The visible dates last reported, by the calendar or the timeline.
    void setShownDays(const QList<QDate> &dates) { m_calendar.lastViewChange = dates; }
    void startLoading();
    void stopLoading();

    // The calendar's own controller (the main one off the boarding tab).
    ScheduleController *controller() const { return m_controller; }
    // One per groomer column in "Tous" mode; the first is controller().
    const QList<ScheduleController *> &toiletteurControllers() const { return m_listControllerToiletteur; }
    // The groomers loaded: a column and a calendar for each, all shown by "Tous".
    void setToiletteurColumns(const QList<ToiletteurInfo> &toiletteurs);

    // The hours of the settings and the history's start; false when the
    // opening or closing hour cannot be read (nothing is set then).
    bool setCalendarParam(bool allToiletteurs);
    void onSelectToiletteuse(const QString &name);
    // The same, where id (when not "") picks among groomers who share that first name.
    void onSelectToiletteuseWithId(const QString &name, const QString &id);
    void reloadCalendar();
    void loadVisibleRange(const QDateTime &first, const QDateTime &last, const QString &idToiletteur);
    // The visible range first, then the following year, then the past from
    // historyStart (a date text); refused while a load runs.
    void loadHistory(const QString &historyStart, const QString &toiletteurId);
    // Both reload the visible range, whatever they are given.
    void smartRefreshCalendarByDateInterval(const QString &dateDebut, const QString &dateFin);
    void smartRefreshCalendarByDateDistinct(const QString &date, const QString &id1, const QString &id2);
    // The calendar views report the days they show.
    void onCalendarDateChanged(const QList<QDate> &visibleDates, ScheduleController *controller);
    // Turns loaded slots into calendar entries (replace: drop the previous
    // ones); ends by clearing isLoading and isRefreshing. Slots it cannot
    // place are left out; one toast counts them with the unreadable rows of
    // the reply.
    Result<bool> fillCalendarFromListCaseHoraire(const QList<CaseHoraire> &list, bool replace, int unreadable = 0);

    // The one-groomer calendar, or the "Tous" calendars side by side, under
    // the loading overlay; made by the first call, kept up to date by redraws.
    QWidget *widget();
    // The block of groomer column i in "Tous" mode: its name above its calendar.
    QWidget *getCalendarToiletteur(int i);

    // Shows date in the main calendar (or the timeline) and, for "Tous" off the
    // boarding tab, in every groomer's calendar.
    void jumpToDate(const QDate &date);
    // The view menu's choice, kept for the return to the tab and stored.
    void chooseView(ScheduleViewKind view);
    // The view the calendar tab comes back with.
    void returnToChosenView();
    // The side menu's week view, for every calendar shown.
    void forceWeekView();
    void gotoPreviousCalendar();
    void gotoNextCalendar();
    // The groomers "Tous" shows, chosen in a dialog.
    void showMultiSelectToiletteur();

private:
    std::optional<QList<QDate>> shownCalendarDates();
    quint64 nextCalendarLoad();
    void runCalendarPhase(quint64 serial, int phase, const QDateTime &start, const QDateTime &end,
                          const QString &historyStart, const QString &toiletteurId);
    // Posts a calendar load of load serial. Its reply is read and decoded,
    // and its entries (then extra's) built, off the UI thread. done gets them
    // on the UI thread, unless a newer load was started meanwhile.
    // addToShown: the result also holds them joined after those shown when
    // posted, unless the shown ones changed since.
    void postCalendarLoad(quint64 serial, const QString &script, const Form &form, QList<CaseHoraire> extra,
                          bool addToShown, std::function<void(CalendarLoadResult)> done);
    EntryBuilderSettings entryBuilderSettings() const;
    // Swaps built entries in (replace: instead of those shown), ends the busy
    // state and shows the one toast counting the slots left out.
    // indexes: those of built's lists, for a replace.
    void showCalendarEntries(CalendarEntries built, bool replace, int skipped, CalendarDayIndexes indexes = {});
    // A load whose reply or entries failed is shown as such (true); any other
    // takes the refresh button's offline look away.
    bool showLoadFailure(const CalendarLoadResult &loaded);
    // The calendars "Tous" shows, one per groomer.
    template <class F> void forEachToiletteurCalendar(F f) const;

    MainCalendar &m_screen;
    CalendarDisplay m_display;
    ToiletteurSelection m_toiletteurs;
    CalendarState m_calendar;
    ScheduleController *m_controller;
    QList<ScheduleController *> m_listControllerToiletteur; // index = groomer; 0 is m_controller
    CalendarArea *m_calendarViews = nullptr;
    // Every calendar load takes the next number; a reply of an older one is dropped.
    quint64 m_calendarLoadSerial = 0;
    // The same number, for the network thread.
    CalendarLoadSerial m_newestCalendarLoad = std::make_shared<std::atomic<quint64>>(0);
};
