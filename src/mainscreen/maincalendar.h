#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "foundation/records/animalclientinfo.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/service/session.h"
#include "foundation/shell/appcontext.h"
#include "foundation/shell/maintab.h"
#include "foundation/shell/pageargs.h"
#include "mainscreen/calendar/calendardatasource.h"
#include "mainscreen/calendar/calendarloads.h"
#include "mainscreen/frame/sidemenu.h"
#include "mainscreen/pension/pensionloads.h"
#include "mainscreen/startup/startupflow.h"
#include "mainscreen/tabs/listactions.h"
#include "platform/scheduler/schedulecontroller.h"

class AppBar;
class BottomNavigation;
class CalendarScreenPort;
class ConnectionProblemNotice;
class FloatingButtons;
class QLineEdit;
class QStackedWidget;

// The main screen: the program's home from the login until the log-out. It
// keeps the frame (the app bar of the shown tab, the body of the tab, the
// floating buttons, the bottom navigation and the side menu), switches the
// tabs and wires its areas together: the start-up (StartupFlow), the
// calendar (CalendarLoads), the boarding timeline (PensionLoads) and the
// list tabs (ListActions). Each area owns its state; the others, the parts
// and the tests read it through the area's accessors and change it through
// its intents. The account, groomers and settings the start-up loads
// go into its Session, which the pages it opens are handed.
class MainCalendar : public QWidget
{
    Q_OBJECT
public:
    // The program's own version, compared with the version check's reply.
    static QString appVersion() { return QStringLiteral("3.2.43test"); }

    MainCalendar(const AppContext &app, const QString &license, QWidget *parent = nullptr);
    ~MainCalendar() override;

    const AppContext &app() const { return m_app; }
    // The taps, menus, clipboard and openers; null when none is installed.
    CalendarInteractions *interactions() const { return m_interactions.get(); }

    // The account key, account type, own groomer, groomer lists and settings
    // the start-up loaded; handed to the pages it opens.
    Session &session() { return m_session; }
    const Session &session() const { return m_session; }

    // --- The areas ---
    StartupFlow &startup() const { return *m_startup; }
    CalendarLoads &calendar() const { return *m_calendar; }
    PensionLoads &pension() const { return *m_pension; }
    ListActions &listActions() const { return *m_listActions; }

    // The calendar's controller, or the timeline's while the boarding tab is shown.
    ScheduleController *mainController() const { return m_mainController; }
    // The expenses tab's dates; its app bar shows them.
    QLineEdit *depenseStart() const { return m_dateDebutDepense; }
    QLineEdit *depenseEnd() const { return m_dateFinDepense; }
    // The side menu's display options are open.
    bool optionsShown() const { return m_showOptions; }

    // Shows the state again after a change.
    void redraw();
    // Loads the boarding days the calendar or the timeline shows last.
    void reloadPension();

    // --- Tabs: bottom navigation, more menu, floating buttons ---
    MainTab selectedTab() const { return m_tab; }
    // The more menu's page; shown while the tab is MainTab::More.
    SubPage selectedSubPage() const { return m_subPage; }
    // The shown list tab's number: the tab's, or the more menu page's.
    int shownIndex() const { return m_tab == MainTab::More ? int(m_subPage) : int(m_tab); }
    // Shows tab and, unless told not to, redraws; the frame follows stateChanged.
    void setSelectedTab(MainTab tab, bool redrawNow = true);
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
    // What the slide-in bars stand over: the body, between the app bar and
    // the bottom navigation, whose labels they never cover.
    QWidget *barHost() const { return m_content; }
    QString getFabTooltip() const;
    void onPressFab();
    void onPressFabRefresh();

    // --- Calendar interactions: taps, the information panel, the calendar's pages ---
    // Taps and long presses on a calendar, with the groomer of its column;
    // idToiletteurColonne already holds it. Each emits its signal below.
    void onTapCalendar(const CalendarTapDetails &details, const QString &idToiletteur);
    void onLongPressCalendar(const CalendarTapDetails &details, const QString &idToiletteur);
    void dismissFlushbarInfoCh();
    void openClientPage(const ClientPageArgs &args);
    void openAnimalPage(const AnimalPageArgs &args);
    void openAttentePage(const AttentePageArgs &args);
    void openCaseHorairePage(const CaseHorairePageArgs &args);
    void openHorairePage(const QDateTime &date);
    // Entry points of screens still to come: each only says it was asked.
    void openListClientPage();
    void getStatsMessage(const QString &dateDebut, const QString &dateFin, const QString &idToiletteur);
    void fillListCaseHoraireDialog(const QString &ids, const QString &title, int mode);

    // --- App bars and side menu ---
    void openSideMenu();
    void closeSideMenu();
    bool isSideMenuOpen() const;
    void openLegendePage();
    void showPickerJumpToDate();
    void showViewMenu();
    void onViewMenuSelected(const QString &value);
    void showCancellationList();

signals:
    // After every redraw.
    void stateChanged();
    void calendarTapped(const CalendarTapDetails &details, const QString &idToiletteur);
    void calendarLongPressed(const CalendarTapDetails &details, const QString &idToiletteur);
    void clientSearchRequested();
    void statsMessageRequested(const QString &dateDebut, const QString &dateFin, const QString &idToiletteur);
    void listCaseHoraireDialogRequested(const QString &ids, const QString &title, int mode);
    // The account key is gone; the screen is left to whoever opened it.
    void loggedOut();

private:
    void makeInteractions();
    // What the calendar asks of the screen.
    void wireCalendar();
    void wireStartup();
    void wireLists();
    void wirePension();
    PensionLoads::Frame pensionFrame() const;
    void buildFrame();
    void followShownTab();
    void refreshFrame();
    void placeFloatingButtons();
    QWidget *makeAppBar();
    QWidget *makeSideMenu();
    SideMenu::State sideMenuState() const;

    AppContext m_app;
    Session m_session;
    StartupFlow *m_startup = nullptr;
    CalendarLoads *m_calendar = nullptr;
    PensionLoads *m_pension = nullptr;
    ListActions *m_listActions = nullptr;
    std::unique_ptr<CalendarScreenPort> m_screenPort;
    std::unique_ptr<CalendarInteractions> m_interactions;
    MainTab m_tab = MainTab::Calendar;
    SubPage m_subPage = SubPage::None;
    // The calendar's controller, or the boarding timeline's while the
    // boarding tab is shown, so the date jump and the page turns move the
    // timeline there.
    ScheduleController *m_mainController = nullptr;
    QLineEdit *m_dateDebutDepense = nullptr;
    QLineEdit *m_dateFinDepense = nullptr;
    bool m_showOptions = false;
    AppBar *m_appBar = nullptr;
    SideMenu *m_sideMenu = nullptr;
    QWidget *m_content = nullptr;
    QStackedWidget *m_body = nullptr;
    QHash<int, QWidget *> m_bodies; // by tab, sub-pages 6..9 by their own number
    QWidget *m_floatingButtons = nullptr;
    // In place of every tab once the re-validation failed.
    ConnectionProblemNotice *m_connectionProblem = nullptr;
    bool m_refreshingFrame = false;
    bool m_frameAgain = false; // a redraw was asked while the frame refreshed
    BottomNavigation *m_bottomNavigation = nullptr;
    FloatingButtons *m_fabColumn = nullptr;
};
