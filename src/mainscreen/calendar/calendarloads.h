#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "foundation/core/result.h"
#include "foundation/records/toiletteurinfo.h"
#include "foundation/shell/maintab.h"
#include "mainscreen/calendar/calendarloadworker.h"
#include "mainscreen/calendar/calendarstate.h"
#include "platform/scheduler/schedulecontroller.h"

class CalendarArea;
class Form;
class ScreenClock;
class Session;
class WebService;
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
    // How the screen stands when the calendar asks: the tab it shows, and
    // its main controller (the timeline's while the boarding tab is shown).
    struct Frame {
        MainTab tab = MainTab::Calendar;
        ScheduleController *mainController = nullptr;
    };

    // screen: where the calendar area, the dialog and the toasts go; frame
    // is asked at each load, tap and page turn.
    CalendarLoads(Session &session, WebService &service, const ScreenClock &clock, QWidget *screen,
                  std::function<Frame()> frame);

    // What the calendar shows and where it stands, its display and its
    // groomer choice with it.
    const CalendarState &state() const { return m_calendar; }

    // --- What the user does on the calendar and its panels ---
    // A tap on a calendar's column: its groomer is the one touched last.
    void touchColumn(const QString &idToiletteur);
    // A press on the calendars or the timeline, in window coordinates: the menus open there.
    void pressAt(const QPoint &pos);
    void selectDate(const QDateTime &date);
    // The loads of the visible range start at date.
    void startRangeAt(const QDateTime &date);
    // The client panel's client and animal, its service and the availabilities it proposes.
    void chooseClient(const AnimalClientInfo &client);
    void chooseSoins(const QString &code);
    void showAvailabilities(const QList<CaseHoraire> &dispo);
    // The menus and "Appliquer horaire" work on the selected date.
    void pointMenusAtSelectedDate();
    // The groomer chosen elsewhere (the start-up, a moved appointment), taken
    // without a reload; shown with the next redraw.
    void pickToiletteur(const QString &name, const QString &id);
    // The groomers the "Tous" view shows: it is selected and loaded again.
    void chooseShownToiletteurs(const QSet<QString> &ids);
    // The waiting list's groomer filter, shared by its dialog and its tab.
    void chooseAttenteFilter(const QString &id, const QString &name);
    // The display options changed the display, or the preferences gave it: redrawn.
    void changeDisplay(const CalendarDisplay &display);
    // The stored view of the start-up, for the calendar's own controller.
    void restoreView(ScheduleViewKind view);
    // The statuses loaded, which the entries are coloured by.
    void useStatuts(const QList<StatutInfo> &statuts);

    // --- The loads' flags ---
    void startLoading();
    void stopLoading();
    // The refresh button turns, or stops, as a load outside the calendar's says.
    void showRefreshing(bool refreshing);
    // The timeline, while it leads the dates, shows other days.
    void followTimelineDays(const QList<QDate> &days);
    // A boarding load shares the overlay and the refresh button.
    void timelineLoadStarted();
    void timelineLoadEnded(bool offline);
    // The refresh button: offline, it loads again even while it turns.
    void refresh();

    // The calendar's own controller (the main one off the boarding tab).
    ScheduleController *controller() const { return m_controller; }
    // One per groomer column in "Tous" mode; the first is controller().
    const QList<ScheduleController *> &toiletteurControllers() const { return m_listControllerToiletteur; }
    // The groomers loaded: a column and a calendar for each, all shown by "Tous".
    void makeToiletteurColumns(const QList<ToiletteurInfo> &toiletteurs);

    // The hours of the settings and the history's start; false when the
    // opening or closing hour cannot be read (nothing is set then).
    bool applyOpeningHours(bool allToiletteurs);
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
    // the loading overlay; made by the first call, kept up to date by show().
    QWidget *widget();
    // Hands the calendar area the state again, once it is made.
    void show();
    // The block of groomer column i in "Tous" mode: its name above its calendar.
    QWidget *getCalendarToiletteur(int i);

    // Shows date in the main calendar (or the timeline) and, for "Tous" off the
    // boarding tab, in every groomer's calendar.
    void jumpToDate(const QDate &date);
    // The view menu's choice, kept for the return to the tab and stored.
    void chooseView(ScheduleViewKind view);
    // A calendar's tap or menu opens view on date: every calendar shown
    // takes it (and selects date unless the choice is stored), then loads.
    void switchView(ScheduleViewKind view, const QDateTime &date, bool storePreference);
    // The view the calendar tab comes back with.
    void returnToChosenView();
    // The side menu's week view, for every calendar shown.
    void forceWeekView();
    void gotoPreviousCalendar();
    void gotoNextCalendar();
    // The groomers "Tous" shows, chosen in a dialog.
    void showMultiSelectToiletteur();

signals:
    // The state changed: the screen shows it again.
    void redrawNeeded();
    // Choosing a groomer shows the calendar tab, redrawn with what follows.
    void calendarTabChosen();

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

    Session &m_session;
    WebService &m_service;
    const ScreenClock &m_clock;
    QWidget *m_screen;
    std::function<Frame()> m_frame;
    CalendarState m_calendar;
    ScheduleController *m_controller;
    QList<ScheduleController *> m_listControllerToiletteur; // index = groomer; 0 is m_controller
    // Guarded: the screen may take its children down before this object.
    QPointer<CalendarArea> m_calendarViews;
    // Every calendar load takes the next number; a reply of an older one is dropped.
    quint64 m_calendarLoadSerial = 0;
    // The same number, for the network thread.
    CalendarLoadSerial m_newestCalendarLoad = std::make_shared<std::atomic<quint64>>(0);
};
