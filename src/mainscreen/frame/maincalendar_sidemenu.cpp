// What the side menu's entries do on the main screen. It opens only from the
// app bar's menu button.

#include "mainscreen/maincalendar.h"

#include "foundation/io/links.h"
#include "foundation/text/fixedwords.h"
#include "foundation/ui/toast.h"
#include "mainscreen/frame/sidemenu.h"

// ---- the screen's side of it --------------------------------------------------

QWidget *MainCalendar::makeSideMenu()
{
    m_sideMenu = new SideMenu(m_display, appVersion(), this);
    // The page opening is handed over as a callback, so the page appears only when runWithAccess
    // calls it. The export entry goes the same way.
    connect(m_sideMenu, &SideMenu::settingsPressed, this, [this] { runWithAccess([this] { openParamAppPage(); }); });
    connect(m_sideMenu, &SideMenu::reloadSettingsPressed, this, [this] {
        // Said at once; the settings arrive when they do.
        getParamApp();
        textToast(this, QStringLiteral("Paramètres mis à jour"));
    });
    connect(m_sideMenu, &SideMenu::exportPressed, this, [this] { runWithAccess([this] { openExportPage(); }); });
    connect(m_sideMenu, &SideMenu::legendPressed, this, &MainCalendar::openLegendePage);
    connect(m_sideMenu, &SideMenu::optionsToggled, this, [this] {
        // The open or folded state is kept by the screen, not the menu. The redraw emits
        // stateChanged, which carries the new value back to the menu.
        m_showOptions = !m_showOptions;
        redraw();
    });
    connect(m_sideMenu, &SideMenu::updatePressed, this, [this] {
        // Nothing to say when the system cannot open the page.
        const QString address = m_app.settings.downloadUrl.toString();
        // Without a configured download address the press does nothing.
        if (!address.isEmpty())
            launchURL(address);
    });
    connect(m_sideMenu, &SideMenu::checkVersionPressed, this, &MainCalendar::getLatestVersion);
    connect(m_sideMenu, &SideMenu::offlinePressed, this, &MainCalendar::openLocalBackupPage);
    connect(m_sideMenu, &SideMenu::backupPressed, this, &MainCalendar::createLocalBackup);
    connect(m_sideMenu, &SideMenu::logoutPressed, this, &MainCalendar::logout);
    // Only the controllers are switched here, without a redraw: the menu emits displayChanged
    // right after this signal, and that redraws. Under "Tous" the date is set too, so the
    // groomers' calendars stay on the same week.
    connect(m_sideMenu, &SideMenu::weekViewForced, this, [this] {
        if (m_groomers.nomToiletteur == FixedWords::tous()) {
            for (ScheduleController *controller : std::as_const(m_listControllerToiletteur)) {
                controller->setView(ScheduleViewKind::Week);
                controller->setDisplayDate(m_calendar.selectedDate);
            }
        } else {
            // The calendar's controller, also while the boarding tab is shown.
            m_calendarController->setView(ScheduleViewKind::Week);
        }
    });
    connect(m_sideMenu, &SideMenu::displayChanged, this, &MainCalendar::redraw);
    connect(this, &MainCalendar::stateChanged, m_sideMenu, [this] { m_sideMenu->refresh(sideMenuState()); });
    return m_sideMenu;
}

// Gathers the screen's values afresh at each call. Both stateChanged and openSideMenu go through
// it, so they cannot show different things.
SideMenu::State MainCalendar::sideMenuState() const
{
    SideMenu::State state;
    state.showOptions = m_showOptions;
    state.newVersion = m_startup.latestVersion != appVersion();
    state.savedBackup = m_startup.savedBackup;
    state.refused = m_startup.refusal.has_value();
    return state;
}

void MainCalendar::openSideMenu()
{
    if (!m_sideMenu)
        return;
    // Refreshed before it opens, so the drawer already slides in with current content.
    m_sideMenu->refresh(sideMenuState());
    m_sideMenu->open();
}

void MainCalendar::closeSideMenu()
{
    if (m_sideMenu)
        m_sideMenu->close();
}

bool MainCalendar::isSideMenuOpen() const
{
    // Answers false as well while no menu has been made.
    return m_sideMenu && m_sideMenu->isOpen();
}
