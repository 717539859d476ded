#pragma once

#include "foundation/records/animalclientinfo.h"
#include "foundation/shell/appcontext.h"
#include "foundation/records/attenteinfo.h"
#include "mainscreen/boarding/boardingstate.h"
#include "mainscreen/calendar/calendardatasource.h"
#include "mainscreen/calendar/calendardisplay.h"
#include "mainscreen/calendar/calendarloadworker.h"
#include "mainscreen/calendar/calendarstate.h"
#include "mainscreen/calendar/groomerselection.h"
#include "mainscreen/startup/startupstate.h"
#include "mainscreen/tabs/listsearches.h"
#include "mainscreen/frame/sidemenu.h"
#include "foundation/shell/maintab.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/ui/multiselectdialog.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/core/result.h"
#include "foundation/service/session.h"
#include "platform/scheduler/schedulecontroller.h"
#include "foundation/records/soinsinfo.h"
#include "foundation/records/statutinfo.h"
#include "foundation/records/toiletteurinfo.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppBar;
class BoardingTimeline;
class CalendarArea;
class ConnectionProblemNotice;
class BottomNavigation;
class FloatingButtons;
class Form;
class LoadingOverlay;
class QLabel;
class QLineEdit;
class QStackedWidget;
class SideMenu;
class ServiceReply;
class SlideInBar;
struct CalendarEntries;
struct CalendarLoadResult;
struct EntryBuilderSettings;

// The main screen: the program's home from the login until the log-out. It
// holds everything the calendar, the boarding timeline, the side menu, the
// app bars and the list tabs share, and runs the start-up: the re-validation
// of the account key, then the settings, statuses, groomers and boarding
// groomers side by side, the waiting-list count, the display preferences and
// the first calendar load. The account, groomers and settings it loads go
// into its Session, which the pages it opens are handed.
//
// Its state is private, grouped by area: the display settings, the groomer
// selection, the calendar's loads and dates, the list tabs' searches, the
// boarding timeline and the start-up. The parts and the tests read them
// through the accessors below and change them through narrow setters.
class MainCalendar : public QWidget
{
    Q_OBJECT
public:
    // The program's own version, compared with the version check's reply.
    static QString appVersion() { return QStringLiteral("3.2.43test"); }
    static constexpr int refreshIntervalMs() { return 5 * 60 * 1000; }
    static constexpr int resumeDelayMs() { return 500; }

    MainCalendar(const AppContext &app, const QString &license, QWidget *parent = nullptr);
    ~MainCalendar() override;

    const AppContext &app() const { return m_app; }
    // The taps, menus, clipboard and openers; null when none is installed.
    CalendarInteractions *interactions() const { return m_interactions.get(); }

    // The account key, account type, own groomer, groomer lists and settings
    // this screen loaded; handed to the pages it opens.
    Session &session() { return m_session; }
    const Session &session() const { return m_session; }

    // "HH" for a boarding scale above 59 minutes, "HH:mm" below.
    static QString pensionTimeFormatFor(int minutes);
    // The stored names of the four views ("CalendarView.week", ...).
    static std::optional<ScheduleViewKind> calendarViewFromName(const QString &name);
    static QString calendarViewName(ScheduleViewKind view);

    // --- State, for the parts and the tests ---
    const CalendarDisplay &display() const { return m_display; }
    // New display settings, shown with the next redraw().
    void setDisplay(const CalendarDisplay &display) { m_display = display; }
    const GroomerSelection &groomers() const { return m_groomers; }
    // The groomer of the calendar last touched; a tap on a column sets it.
    void setColumnGroomer(const QString &id) { m_groomers.idToiletteurColonne = id; }
    // The groomers the "Tous" view shows, shown with the next redraw().
    void setShownGroomers(const QSet<QString> &ids) { m_groomers.toiletteursAffiches = ids; }
    const CalendarState &calendarState() const { return m_calendar; }
    void setSelectedDate(const QDateTime &date) { m_calendar.selectedDate = date; }
    void setDateDebut(const QDateTime &date) { m_calendar.dateDebut = date; }
    // The client panel's client and animal.
    void setChosenClient(const AnimalClientInfo &client) { m_calendar.selectedAnimalClientInfo = client; }
    // The selected groomer, taken without a reload.
    void setGroomer(const QString &name, const QString &id)
    {
        m_groomers.nomToiletteur = name;
        m_groomers.idToiletteur = id;
    }
    // The waiting list's groomer filter, shared by its dialog and its tab.
    void setWaitingFilter(const QString &id, const QString &name)
    {
        m_groomers.idToiletteurAttente = id;
        m_groomers.nomToiletteurAttente = name;
    }
    // The load flags as an earlier load left them.
    void setLoadFlags(bool refreshing, bool offline)
    {
        m_calendar.isRefreshing = refreshing;
        m_calendar.isOffline = offline;
    }
    void setCodeSoins(const QString &code) { m_calendar.codeSoins = code; }
    void setLastTappedId(const QString &id) { m_calendar.lastTappedId = id; }
    void setAvailabilities(const QList<CaseHoraire> &dispo) { m_calendar.listDispo = dispo; }
    const ListSearches &lists() const { return m_lists; }
    // The search text of list tab index (1..3, 6..9), as its app bar's field
    // writes it; the shown list asks again with the next redraw().
    void setListSearch(int index, const QString &text);
    void setShowInactiveClients(bool shown) { m_lists.afficherClientsInactifs = shown; }
    void setWaitingCount(int count) { m_lists.nbListeAttente = count; }
    void setLatestVersion(const QString &version) { m_startup.latestVersion = version; }
    // The list tabs read and keep their lists and searches here.
    ListSearches &lists() { return m_lists; }
    const BoardingState &boardingState() const { return m_boardingState; }
    const StartupState &startupState() const { return m_startup; }
    void setAppLifecycleState(Qt::ApplicationState state) { m_startup.appLifecycleState = state; }

    // The calendar's controller, or the timeline's while the boarding tab is shown.
    ScheduleController *mainController() const { return m_mainController; }
    // One per groomer column in "Tous" mode; the first is mainController().
    const QList<ScheduleController *> &groomerControllers() const { return m_listControllerToiletteur; }
    ScheduleController *pensionController() const { return m_pensionController; }
    const ClockTimer *refreshTimer() const { return m_refreshTimer.get(); }
    // The expenses tab's dates; its app bar shows them.
    QLineEdit *expenseStart() const { return m_dateDebutDepense; }
    QLineEdit *expenseEnd() const { return m_dateFinDepense; }
    // The side menu's display options are open.
    bool optionsShown() const { return m_showOptions; }

    // --- Start-up ------------------------------------------------------------------
    void getData_validateLicenseKey();
    void getData_fillListToiletteuse();
    void getData_fillListToiletteurPension();
    void getStatut();
    void getNbListeAttente();

    // --- Preferences, settings, local backup, version -------------------------------
    void loadSharedPref();
    void getParamApp();
    void createLocalBackup();
    // False when the opening or closing hour cannot be read; nothing is set then.
    bool setCalendarParam(bool allGroomers);
    void getLatestVersion();

    // --- Calendar loads ----------------------------------------------------------------
    void onSelectToiletteuse(const QString &name);
    // The same, where id (when not "") picks among groomers who share that first name.
    void onSelectToiletteuseWithId(const QString &name, const QString &id);
    void reloadCalendar();
    void getData_fillCaseHoraire_quickLoad(const QDateTime &first, const QDateTime &last, const QString &idToiletteur);
    // The calendar views report the days they show.
    void onCalendarDateChanged(const QList<QDate> &visibleDates, ScheduleController *controller);
    // Turns loaded slots into calendar entries (replace: drop the previous
    // ones); ends by clearing isLoading and isRefreshing. Slots it cannot
    // place are left out; one toast counts them with the unreadable rows of
    // the reply.
    Result<bool> fillCalendarFromListCaseHoraire(const QList<CaseHoraire> &list, bool replace, int unreadable = 0);
    void reloadPension();

    // --- Timers and lifecycle -------------------------------------------------------------
    void refreshTick();
    // The platform's lifecycle notifications; tests call it directly.
    void didChangeAppLifecycleState(Qt::ApplicationState state);

    // --- Leaving ----------------------------------------------------------------------------
    void logout();
    // The offline viewer on the local backup; says so when there is none to read.
    void openLocalBackupPage();

    void startLoading();
    void stopLoading();
    // Shows the state again after a change.
    void redraw();

    // --- Calendar loads and views ---
    // The one-groomer calendar, or the "Tous" calendars side by side, under
    // the loading overlay; made by the first call, kept up to date by redraw().
    QWidget *calendarAreaWidget();
    // The block of groomer column i in "Tous" mode: its name above its calendar.
    QWidget *getCalendarToiletteur(int i);
    // The visible range first, then the following year, then the past from
    // historyStart (a date text); refused while a load runs.
    void getData_fillCaseHoraire(const QString &historyStart, const QString &groomerId);
    // Both reload the visible range, whatever they are given.
    void smartRefreshCalendarByDateInterval(const QString &dateDebut, const QString &dateFin);
    void smartRefreshCalendarByDateDistinct(const QString &date, const QString &id1, const QString &id2);
    // Taps and long presses on a calendar, with the groomer of its column;
    // idToiletteurColonne already holds it. Each emits its signal below.
    void onTapCalendar(const CalendarTapDetails &details, const QString &idToiletteur);
    void onLongPressCalendar(const CalendarTapDetails &details, const QString &idToiletteur);

    // --- Tabs: bottom navigation, list tabs, page openers, merge, service order ---

    MainTab selectedTab() const { return m_tab; }
    // The more menu's page; shown while the tab is MainTab::More.
    SubPage selectedSubPage() const { return m_subPage; }
    // The shown list tab's number: the tab's, or the more menu page's.
    int shownIndex() const { return m_tab == MainTab::More ? int(m_subPage) : int(m_tab); }
    // Shows tab and redraws; the frame follows stateChanged.
    void setSelectedTab(MainTab tab);
    // Chooses the more menu's page, shown with the next setSelectedTab(MainTab::More).
    void setSelectedSubPage(SubPage page) { m_subPage = page; }
    void onItemTapped(int index);
    void onMoreMenuSelected(const QString &value);
    // The more menu over the sixth item of the bottom navigation.
    void openMoreMenu();
    // Runs action when the account type may open a guarded section: at once,
    // after the administrator password, or not at all.
    void runWithAccess(std::function<void()> action);
    QWidget *bottomNavigationWidget();
    QWidget *floatingButtonsWidget();
    // The body of list tab 1, 2, 3 or of sub-page 6..9; nullptr for others.
    QWidget *tabWidget(int index);
    QString getFabTooltip() const;
    void onPressFab();
    void onPressFabRefresh();
    void gotoPreviousCalendar();
    void gotoNextCalendar();
    // Asks the shown list tab for its list again.
    void reloadShownList();

    void openParamAppPage();
    void openModeleHorairePage(const QString &idModeleHoraire, const QStringList &names, const QStringList &ids,
                               const QString &nomToiletteur);
    void openSoinsPage(const QString &idSoins, const QString &codeSoins, const QString &nomEspece);
    void openRacePage(const QString &idRace);
    void openDepensePage(const QString &idDepense, const ParamAppInfo &params);
    // Every groomer of the session, with the settings.
    void openExportPage();
    void openClientPage(const QString &idClient, const ParamAppInfo &params);
    void openAnimalPage(const QString &idAnimal, const QString &idClient, const QStringList &names,
                        const ParamAppInfo &params);
    void openAttentePage(const QString &idAttente, const QList<ClientInfo> &clients, const QStringList &names,
                         const QStringList &ids, const QString &idToiletteur, const QString &idToiletteurSession,
                         const ParamAppInfo &params, const QString &idCaseHoraire);
    void openCaseHorairePage(const QString &idCaseHoraire, const QList<ClientInfo> &clients, const QStringList &names,
                             const QStringList &ids, const QString &idToiletteur, const QString &idToiletteurSession,
                             const QDateTime &start, const ParamAppInfo &params, const QString &idAttente,
                             const QString &idClient, const QString &nomAnimal, const QString &codeSoins);
    void openHorairePage(const QDateTime &date, const ParamAppInfo &params);
    void openCaseNaPage(const QString &idCaseHoraire, const QString &idToiletteur, const QDateTime &start);
    void envoyerRecu(const CaseHoraire &record);

    void onSelectAttenteToiletteurFilter(const QString &name);
    void deleteAttenteConfirm(const QString &idAttente);
    void deleteAttente(const QString &idAttente);
    void onClickDeleteModeleHoraire(const QString &idModeleHoraire);
    void deleteModeleHoraire(const QString &idModeleHoraire);
    void deleteDepenseConfirm(const QString &idDepense);
    void deleteDepense(const QString &idDepense);

    // "Fusionner" on a client: chooses it, or asks to merge it into the one chosen.
    void onMergeClient(const ClientInfo &client);
    void showFlushbarMergeClient(const ClientInfo &client);
    void dismissFlushbarMergeClient();
    void mergeClient(const QString &idClientToKeep, const QString &idClientToDelete);
    // The end of a drag on the services tab: the position before it and the
    // drop position counted before the removal.
    void updateSoinsOrdre(int oldIndex, int dropIndex);

    QColor getClientAvatarColor(const QString &actif) const;
    static QColor getSoinsAvatarColor(const QString &nonUtilise, const QString &idEspece);

    // --- Frame, boarding timeline, side menu, display options, legend, app bars ---
    void getData_fillCaseHorairePension(const QDateTime &first, const QDateTime &last);
    void onPensionDateChanged(const QList<QDate> &visibleDates);
    // The boarding tab's body: the timeline under its loading overlay.
    QWidget *boardingWidget();

    void openSideMenu();
    void closeSideMenu();
    bool isSideMenuOpen() const;
    void openLegendePage();

    void showPickerJumpToDate();
    // Shows date in the main calendar (or the timeline) and, for "Tous" off the
    // boarding tab, in every groomer's calendar.
    void jumpToDate(const QDate &date);
    void showViewMenu();
    void onViewMenuSelected(const QString &value);
    void showMultiSelectToiletteur();
    void showCancellationList();
    // Entry points of screens still to come: each only says it was asked.
    void openListClientPage();
    void getStatsMessage(const QString &dateDebut, const QString &dateFin, const QString &idToiletteur);
    void fillListCaseHoraireDialog(const QString &ids, const QString &title, int mode);
    void dismissFlushbarInfoCh();

signals:
    // After every redraw.
    void stateChanged();
    // --- Calendar loads and views ---
    void calendarTapped(const CalendarTapDetails &details, const QString &idToiletteur);
    void calendarLongPressed(const CalendarTapDetails &details, const QString &idToiletteur);
    // --- Frame, boarding timeline, side menu, display options, legend, app bars ---
    void clientSearchRequested();
    void statsMessageRequested(const QString &dateDebut, const QString &dateFin, const QString &idToiletteur);
    void listCaseHoraireDialogRequested(const QString &ids, const QString &title, int mode);

private:
    CalendarDisplay m_display;
    GroomerSelection m_groomers;
    CalendarState m_calendar;
    ListSearches m_lists;
    BoardingState m_boardingState;
    StartupState m_startup;
    ScheduleController *m_mainController = nullptr;
    QList<ScheduleController *> m_listControllerToiletteur; // index = groomer; 0 is m_mainController
    // The boarding timeline's controller. While the boarding tab is shown it
    // is m_mainController, so the date jump and the page turns move the
    // timeline; on every other tab m_mainController is the calendar's.
    ScheduleController *m_pensionController = nullptr;
    std::unique_ptr<ClockTimer> m_refreshTimer;
    QLineEdit *m_dateDebutDepense = nullptr;
    QLineEdit *m_dateFinDepense = nullptr;
    bool m_showOptions = false;

    void post(const QString &script, const Form &form, std::function<void(const ServiceReply &)> done);
    void showConnectionProblem(const QString &why);
    // The dialog after a refused re-validation: why, then the choices.
    void showConnectionChoices(const QString &why);
    void openOfflineAfterRefusal();
    void askOtherAccount();
    // The text of the local backup, or why there is none to show.
    Result<QString> readLocalBackup() const;
    void showLocalBackup(const QString &text);
    void applyValidation(const QStringList &fields);
    void writeLocalBackup(const QString &text);
    void buildFrame();

    AppContext m_app;
    Session m_session;
    // --- Calendar interactions (maincalendar_interactions.cpp) ---
    std::unique_ptr<CalendarScreen> m_screenPort;
    std::unique_ptr<CalendarInteractions> m_interactions;
    void makeInteractions();
    MainTab m_tab = MainTab::Calendar;
    SubPage m_subPage = SubPage::None;
    // --- Calendar loads and views ---
    CalendarArea *m_calendarViews = nullptr;
    std::optional<QList<QDate>> shownCalendarDates();
    // Every calendar load takes the next number; a reply of an older one is dropped.
    quint64 m_calendarLoadSerial = 0;
    // The same number, for the network thread.
    CalendarLoadSerial m_newestCalendarLoad = std::make_shared<std::atomic<quint64>>(0);
    quint64 nextCalendarLoad();
    void runCalendarPhase(quint64 serial, int phase, const QDateTime &start, const QDateTime &end,
                          const QString &historyStart, const QString &groomerId);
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
    // --- Frame, boarding timeline, side menu, display options, legend, app bars ---
    AppBar *m_appBar = nullptr;
    SideMenu *m_sideMenu = nullptr;
    BoardingTimeline *m_boarding = nullptr;
    QStackedWidget *m_body = nullptr;
    QHash<int, QWidget *> m_bodies; // by tab, sub-pages 6..9 by their own number
    QWidget *m_floatingButtons = nullptr;
    // In place of every tab once the re-validation failed.
    ConnectionProblemNotice *m_connectionProblem = nullptr;
    ScheduleController *m_calendarController = nullptr; // m_mainController off the boarding tab
    bool m_refreshingFrame = false;
    bool m_frameAgain = false; // a redraw was asked while the frame refreshed
    void followShownTab();
    void refreshFrame();
    void placeFloatingButtons();
    QWidget *makeAppBar();   // maincalendar_appbars.cpp
    QWidget *makeSideMenu(); // maincalendar_sidemenu.cpp
    SideMenu::State sideMenuState() const;
    // --- Tabs: bottom navigation, list tabs, page openers, merge, service order ---
    BottomNavigation *m_bottomNavigation = nullptr;
    FloatingButtons *m_fabColumn = nullptr;
    QWidget *m_listTabs[10] = {}; // the list tabs by tab (1..3) and sub-page (6..9)
    QPointer<SlideInBar> m_mergeBar;
    bool m_mergeBarShown = false;
};
