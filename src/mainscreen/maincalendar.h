#pragma once

#include "foundation/records/animalclientinfo.h"
#include "foundation/shell/appcontext.h"
#include "foundation/records/attenteinfo.h"
#include "mainscreen/calendar/calendardatasource.h"
#include "mainscreen/maintab.h"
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

class CalendarLoadWorker;
class Form;
class LoadingOverlay;
class QLabel;
class QLineEdit;
class QStackedWidget;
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
// Apart from the Session and the shown tab, the state is still public: the
// calendar, frame, tab and menu code of this screen works on it directly.
class MainCalendar : public QWidget
{
    Q_OBJECT
public:
    // The program's own version, compared with the version check's reply.
    static QString appVersion() { return QStringLiteral("3.2.43test"); }
    static constexpr int refreshIntervalMs = 5 * 60 * 1000;
    static constexpr int resumeDelayMs = 500;

    MainCalendar(const AppContext &app, const QString &license, QWidget *parent = nullptr);
    ~MainCalendar() override;

    const AppContext &app() const { return m_app; }
    // The taps, menus, clipboard and openers; null when none is installed.
    CalendarInteractions *interactions() const { return m_interactions.get(); }

    // The account key, account type, own groomer, groomer lists and settings
    // this screen loaded; handed to the pages it opens.
    Session &session() { return m_session; }
    const Session &session() const { return m_session; }

    // The installation's placeholder credential, for the re-validation only.
    QString username;
    QString password;

    // --- Groomers ----------------------------------------------------------
    QString nomToiletteur;                             // selected groomer's first name, or "Tous"
    QString idToiletteur = QStringLiteral("-1");       // "1001" for "Tous", "-1" none yet
    QString idToiletteurColonne = QStringLiteral("1"); // groomer of the calendar last touched
    ScheduleController *mainController = nullptr;
    QList<ScheduleController *> listControllerToiletteur; // index = groomer; 0 is mainController
    QList<MultiSelectDialogItem<QString>> listItemToiletteur;
    QSet<QString> toiletteursAffiches; // groomers the "Tous" view shows
    QList<CalendarCaseHoraire> listCalendarCaseHoraire;
    QList<QList<CalendarCaseHoraire>> listCalendarCaseHoraireToiletteur;

    // --- Records -------------------------------------------------------------
    QList<StatutInfo> listStatut; // the slot editors' Parts call it listStatutInfo
    QList<CaseHoraire> listDispo; // availabilities of the client search panel
    AnimalClientInfo selectedAnimalClientInfo;
    QString codeSoins;

    // --- Calendar display ------------------------------------------------------
    double startHour = 7.5;
    double endHour = 20;
    double cellHeight = 35;
    int timeInterval = 15;
    double fontSize = 10;
    double echelle = 15;
    bool groupRdvWeek = true;
    bool groupRdvDay = true;
    bool infoAbrege = true;
    bool hideMonday = false, hideTuesday = false, hideWednesday = false, hideThursday = false, hideFriday = false,
         hideSaturday = false, hideSunday = false;
    QList<int> nonWorkingDays; // Monday 1 .. Sunday 7
    double pensionCellHeight = -1;
    double pensionCellWidth = -1;
    int pensionCellEchelle = 60;
    QString pensionTimeFormat = QStringLiteral("HH");
    int pensionNbDays = 1;
    QString mapApp;
    QString savedBackup = QStringLiteral("2000-01-01 00:00");
    ScheduleViewKind calendarView = ScheduleViewKind::Week;
    ScheduleViewKind calendarViewOnReturn = ScheduleViewKind::WorkWeek;
    // "HH" for a boarding scale above 59 minutes, "HH:mm" below.
    static QString pensionTimeFormatFor(int minutes);
    // The stored names of the four views ("CalendarView.week", ...).
    static std::optional<ScheduleViewKind> calendarViewFromName(const QString &name);
    static QString calendarViewName(ScheduleViewKind view);

    // --- Flags, tab and dates ----------------------------------------------------
    bool isLoading = true; // the overlay covers the calendar until the first load ends
    bool isRefreshing = false;
    bool isOffline = false;
    QDateTime selectedDate;
    QDateTime dateDebut;
    std::optional<QList<QDate>> lastViewChange; // the visible dates last reported
    Qt::ApplicationState appLifecycleState = Qt::ApplicationActive;
    std::unique_ptr<ClockTimer> refreshTimer;
    int nbListeAttente = 0;
    QString latestVersion;
    QLineEdit *dateDebutDepense = nullptr; // the expenses tab's dates; its app bar shows them
    QLineEdit *dateFinDepense = nullptr;
    QString idToiletteurAttente = QStringLiteral("1001"); // the waiting-list filter
    QString nomToiletteurAttente = QStringLiteral("Tous");
    QString lastIdCaseHoraire; // the slot the entry builder handled last, for a failed load's toast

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
    QPoint tapPosition; // last press on the calendar area or the boarding timeline, window coordinates

    // --- Tabs: bottom navigation, list tabs, page openers, merge, service order ---
    // The list tabs' search texts; the app bars' fields write them (the
    // templates and expenses bars too) and redraw: the shown list asks again
    // when one of its texts has changed.
    QString searchClient, searchRace, searchSoins, searchAttente, searchRecu;
    QString searchModeleHoraire, searchDepense;
    bool afficherClientsInactifs = false;
    QList<ClientInfo> listClientInfo;   // the last client list fetched with an empty search
    QList<SoinsInfo> listSoinsInfo;     // the last service list fetched with an empty search
    bool soinsOrdreChanged = false;     // the next service fetch shows listSoinsInfo as reordered
    QList<AttenteInfo> listAttenteInfo; // the last waiting list fetched with an empty search
    ClientInfo clientToKeep;            // idClient "" while no client is chosen for a merge
    QDateTime menuDate;                 // the date-time the calendar's menus and "Appliquer horaire" work on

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
    // The boarding timeline's controller. While the boarding tab is shown it
    // is mainController, so the date jump and the page turns move the
    // timeline; on every other tab mainController is the calendar's.
    ScheduleController *pensionController = nullptr;
    CalendarCaseHoraireDataSource *events = nullptr; // the timeline's entries and rows
    QStringList nameCollection;                      // the rows' names: the boarding groomers' first names
    QList<CaseHoraire> listAnnulationPension;        // cancelled stays of the last boarding load
    int nbAnnulationPension = 0;
    void getData_fillCaseHorairePension(const QDateTime &first, const QDateTime &last);
    void onPensionDateChanged(const QList<QDate> &visibleDates);
    // The boarding tab's body: the timeline under its loading overlay.
    QWidget *boardingWidget();

    bool showOptions = false; // the side menu's display options are open
    void openSideMenu();
    void closeSideMenu();
    bool isSideMenuOpen() const;
    void openLegendePage();

    QString lastTappedId; // the calendar entry tapped last; "" makes the next tap a first one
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
    void post(const QString &script, const Form &form, std::function<void(const ServiceReply &)> done);
    void showConnectionProblem();
    void applyValidation(const QStringList &fields);
    void writeLocalBackup(const QString &text);
    void buildFrame();

    AppContext m_app;
    Session m_session;
    // --- Calendar interactions (maincalendar_interactions.cpp) ---
    class Screen;
    std::unique_ptr<CalendarScreen> m_screenPort;
    std::unique_ptr<CalendarInteractions> m_interactions;
    void makeInteractions();
    MainTab m_tab = MainTab::Calendar;
    SubPage m_subPage = SubPage::None;
    // --- Calendar loads and views ---
    class CalendarArea; // maincalendar_views.cpp
    CalendarArea *m_calendarViews = nullptr;
    // Every calendar load takes the next number; a reply of an older one is dropped.
    quint64 m_calendarLoadSerial = 0;
    void runCalendarPhase(quint64 serial, int phase, const QDateTime &start, const QDateTime &end,
                          const QString &historyStart, const QString &groomerId);
    // Replies are decoded and their entries built off the UI thread, by the
    // worker made with the first load.
    CalendarLoadWorker *m_calendarLoads = nullptr;
    // done gets the built entries of reply (then extra) on the UI thread,
    // unless a newer load was started meanwhile.
    void buildCalendarLoad(quint64 serial, const ServiceReply &reply, QList<CaseHoraire> extra,
                           std::function<void(CalendarLoadResult)> done);
    EntryBuilderSettings entryBuilderSettings() const;
    // Swaps built entries in (replace: instead of those shown), ends the busy
    // state and shows the one toast counting the slots left out.
    void showCalendarEntries(CalendarEntries built, bool replace, int skipped);
    // --- Frame, boarding timeline, side menu, display options, legend, app bars ---
    class AppBar;           // maincalendar_appbars.cpp
    class SideMenu;         // maincalendar_sidemenu.cpp
    class BoardingTimeline; // maincalendar_boarding.cpp
    AppBar *m_appBar = nullptr;
    SideMenu *m_sideMenu = nullptr;
    BoardingTimeline *m_boarding = nullptr;
    QStackedWidget *m_body = nullptr;
    QHash<int, QWidget *> m_bodies; // by tab, sub-pages 6..9 by their own number
    QWidget *m_floatingButtons = nullptr;
    ScheduleController *m_calendarController = nullptr; // mainController off the boarding tab
    bool m_refreshingFrame = false;
    bool m_frameAgain = false; // a redraw was asked while the frame refreshed
    void followShownTab();
    void refreshFrame();
    void placeFloatingButtons();
    QWidget *makeAppBar();   // maincalendar_appbars.cpp
    QWidget *makeSideMenu(); // maincalendar_sidemenu.cpp
    // --- Tabs: bottom navigation, list tabs, page openers, merge, service order ---
    class BottomNavigation; // maincalendar_tabs.cpp
    class FloatingButtons;  // maincalendar_tabs.cpp
    BottomNavigation *m_bottomNavigation = nullptr;
    FloatingButtons *m_fabColumn = nullptr;
    QWidget *m_listTabs[10] = {}; // the list tabs by tab (1..3) and sub-page (6..9)
    QPointer<SlideInBar> m_mergeBar;
    bool m_mergeBarShown = false;
};
