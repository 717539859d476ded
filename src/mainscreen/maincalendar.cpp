// The main screen's frame: the app bar of the shown tab, the body of the tab
// (the calendar area, a list tab, the boarding timeline), the floating
// buttons over the body's bottom right corner, the bottom navigation and the
// side menu, which slides in over everything. The pieces stay; every redraw
// refreshes them from the areas' state and shows the body of the current tab.

#include "mainscreen/maincalendar.h"

#include <QCalendarWidget>
#include <QChildEvent>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "foundation/io/links.h"
#include "foundation/settings/mainpreferences.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/pickers.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "mainscreen/calendar/calendararea.h"
#include "mainscreen/calendar/calendarloads.h"
#include "mainscreen/calendarscreenport.h"
#include "mainscreen/frame/accessrule.h"
#include "mainscreen/frame/appbar.h"
#include "mainscreen/frame/bottomnavigation.h"
#include "mainscreen/frame/floatingbuttons.h"
#include "mainscreen/frame/legenddialog.h"
#include "mainscreen/frame/sidemenu.h"
#include "mainscreen/pension/pensionentries.h"
#include "mainscreen/pension/pensionloads.h"
#include "mainscreen/pension/pensiontimeline.h"
#include "mainscreen/startup/connectionproblem.h"
#include "mainscreen/startup/startupflow.h"
#include "mainscreen/tabs/listactions.h"
#include "platform/scheduler/scheduleview.h"
#include "platform/widgets/countbadge.h"
#include "platform/widgets/dialogbuttons.h"
#include "platform/widgets/slideinbar.h"
#include "platform/widgets/tilelist.h"

namespace
{

// Keeps the floating buttons in the bottom right corner of the body.
class CornerKeeper : public QObject
{
public:
    // The host is also the parent, so the keeper goes when the host does and nobody needs to hold
    // a pointer to it. The place callback must stay callable until then.
    CornerKeeper(QWidget *host, std::function<void()> place) : QObject(host), m_host(host), m_place(std::move(place))
    {
        // MainCalendar's destructor finds the keeper by this name, so the two strings must stay
        // the same.
        setObjectName(QStringLiteral("cornerKeeper"));
        host->installEventFilter(this);
    }

protected:
    // The filter sits on the host and on each bar it has met, so an event may come from either. It
    // only watches: the base class returns false and the event goes on to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ChildPolished:
            // A bar is whole once polished: from then on its moves move the buttons.
            if (watched == m_host) {
                // The cast gives null for children that are not a SlideInBar, and those stay
                // unwatched. Watching the buttons themselves would make each placement call for
                // the next one.
                if (auto *bar = qobject_cast<SlideInBar *>(static_cast<QChildEvent *>(event)->child()))
                    bar->installEventFilter(this);
            }
            break;
        case QEvent::ChildRemoved:
            // Bars have children of their own, whose removal says nothing about the corner. Only a
            // child leaving the host, such as a closed bar, can free room for the buttons.
            if (watched == m_host)
                m_place();
            break;
        case QEvent::Resize:
        case QEvent::LayoutRequest:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
            // A resize of the host moves the corner, and a bar that moves, shows or hides changes
            // the height left above it. All of them come down to computing the place afresh from
            // the present geometry.
            m_place();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_host;
    std::function<void()> m_place;
};

// Lies outside the tab numbers 0 to 4 and the page numbers 6 to 9, so the empty body can be kept
// in the same map as the real ones.
constexpr int kBodyKeyEmpty = -1;

// Tabs 0 to 4 by their number, the more menu's pages by theirs (6 to 9).
int bodyKey(int selectedIndex, int selectedSubPage)
{
    // The sub page is ignored here, as it keeps its last value while another tab is shown: tab 2
    // with sub page 8 gives 2.
    if (selectedIndex >= 0 && selectedIndex <= 4)
        return selectedIndex;
    // Tab 5 has no body of its own, so 5 is never returned. Tab 5 with sub page 8 gives 8, and tab
    // 5 with a page outside 6 to 9 falls through to the empty key.
    if (selectedIndex == 5 && selectedSubPage >= 6 && selectedSubPage <= 9)
        return selectedSubPage;
    return kBodyKeyEmpty;
}

// Cuts a tap down to what the interactions take. The values are given by position, so their order
// must follow the fields of CalendarTouch; the second is true only when the tap landed on an
// appointment.
CalendarTouch touchOf(const CalendarTapDetails &details)
{
    return {details.date, details.targetElement == ScheduleHit::Element::Appointment, details.caseHoraires,
            details.globalPos};
}

// Shared by the account check in runWithAccess and by the pension tab when no groomer takes
// boarders, so that both refusals read the same.
void showRefused(QWidget *context)
{
    showSimpleAlert(context, QStringLiteral("Accès refusé"),
                    QStringLiteral("Vous n'avez pas l'autorisation sur cette section"), QStringLiteral("fermer"),
                    Theme::color(Theme::Role::DialogButton));
}

// Until their screens are connected, these entry points answer as the other
// screens still to come do.
void showComingSoon(QWidget *context, const QString &title, const QString &what)
{
    // The text in what is the subject of the sentence and needs its article and capital: "La liste
    // des annulations" becomes "La liste des annulations sera bientôt disponible."
    showSimpleAlert(context, title, what + QStringLiteral(" sera bientôt disponible."), QStringLiteral("fermer"),
                    Theme::color(Theme::Role::DialogButton));
}

// A tap or long press on a calendar or the timeline: its column's groomer
// is the one touched last, then the screen hands it on.
template <class Touched> void wireTouches(MainCalendar *screen, Touched *touched)
{
    // The outer lambda fixes whether the touch is long and returns the slot itself, so both
    // signals share one body. The flag is captured by value because the slot outlives this call.
    auto touch = [screen](bool longPress) {
        return [screen, longPress](const CalendarTapDetails &details, const QString &id) {
            // Must come before the hand-over: what the tap sets off may read the chosen groomer
            // from the calendar state, and would otherwise find the column touched before.
            screen->calendar().touchColumn(id);
            if (longPress)
                screen->onLongPressCalendar(details, id);
            else
                screen->onTapCalendar(details, id);
        };
    };
    QObject::connect(touched, &Touched::tapped, screen, touch(false));
    QObject::connect(touched, &Touched::longPressed, screen, touch(true));
    QObject::connect(touched, &Touched::pressedAt, screen,
                     [screen](const QPoint &pos) { screen->calendar().pressAt(pos); });
}

} // namespace

// The calendar area is made first because the startup flow, the list actions and the boarding
// loads are all handed parts of its state. Each piece is wired right after it is made, the frame
// is built once all of them exist, and the startup runs last.
MainCalendar::MainCalendar(const AppContext &app, const QString &key, QWidget *parent)
    : QWidget(parent), m_app(app), m_session(key, this)
{
    setObjectName(QStringLiteral("mainCalendar"));
    // The main screen keeps French (Canada) whatever the pages use.
    setLocale(QLocale(QLocale::French, QLocale::Canada));

    const QDateTime now = m_app.clock->now();
    // These two fields are never shown here. They hold the expense range as text, shared by the
    // app bar, which lets the user change it, and the list actions, which read it.
    m_dateDebutDepense = new QLineEdit(this);
    m_dateFinDepense = new QLineEdit(this);
    m_dateDebutDepense->hide();
    m_dateFinDepense->hide();
    // The range opens 10 days after now and reaches back 365 days before it, 375 days from end to
    // end.
    m_dateFinDepense->setText(getDatePart(now.addDays(10)));
    m_dateDebutDepense->setText(getDatePart(now.addDays(-365)));

    // The frame is given as a function, not as a value, so that each call sees the tab and the
    // controller of that moment. Both change whenever the user switches tabs.
    m_calendar = new CalendarLoads(m_session, *m_app.webService, *m_app.clock, this, [this] {
        return CalendarLoads::Frame{m_tab, m_mainController};
    });
    // The calendar's controller leads until followShownTab hands the role to the timeline's.
    m_mainController = m_calendar->controller();
    wireCalendar();
    m_startup = new StartupFlow({.webService = *m_app.webService,
                                 .clock = *m_app.clock,
                                 .secrets = *m_app.secrets,
                                 .placeholderCredential = m_app.settings.placeholderCredential,
                                 .brandImageUrl = m_app.settings.brandImageUrl,
                                 .makeLocalBackupPage = m_app.makeLocalBackupPage},
                                m_session, m_calendar->state().display, *this);
    wireStartup();
    m_listActions = new ListActions(
        {.session = m_session, .webService = *m_app.webService, .pages = m_app.pages, .envoyerRecu = m_app.envoyerRecu},
        {.widget = *this,
         .shownIndex = [this] { return shownIndex(); },
         .barHost = [this] { return barHost(); },
         .onRedraw =
             [this](QObject *receiver, std::function<void()> follow) {
                 // Lets the list actions follow the redraws without knowing this class. The
                 // receiver is the context of the connection, so a page that is deleted stops
                 // being called.
                 connect(this, &MainCalendar::stateChanged, receiver, std::move(follow));
             },
         .toiletteurs = m_calendar->state().toiletteurs,
         .calendar = m_calendar->state(),
         .display = m_calendar->state().display,
         .depenseStart = m_dateDebutDepense,
         .depenseEnd = m_dateFinDepense});
    wireLists();

    makeInteractions();
    // Needs the calendar area for its display settings and for the date selected at this moment,
    // from which the timeline sets out.
    m_pension = new PensionLoads(m_session, *m_app.webService, m_calendar->state().display, this,
                                 m_calendar->state().selectedDate);
    wirePension();
    // The bars refresh themselves as soon as they are made and read the startup, calendar, list
    // and boarding state for it. Built any earlier, they would follow null pointers.
    buildFrame();
    // Comes after the wiring and the frame, so that even an answer given at once finds its
    // receivers connected and a body to be shown in.
    m_startup->start();

    // With the setting off the startup flow hears nothing of the application going to the
    // background or coming back.
    if (m_app.followApplicationState) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { m_startup->didChangeAppLifecycleState(state); });
    }
}

// QWidget deletes the children after the members of this class are gone, and each removal would
// reach the keeper's callback. The keeper is looked up by name because buildFrame keeps no pointer
// to it; if it was never made, deleting null does nothing.
MainCalendar::~MainCalendar()
{
    // The frame's children go after this object: their removal must not
    // place the buttons of a screen that is no longer whole.
    delete findChild<QObject *>(QStringLiteral("cornerKeeper"));
}

void MainCalendar::makeInteractions()
{
    // The interactions are optional. Without a factory the pointer stays null, which is why every
    // use below tests it first.
    if (!m_app.makeInteractions)
        return;
    // The port is a member because the interactions work through the screen it gives them: it has
    // to live as long as they do, not just for this call.
    m_screenPort = std::make_unique<CalendarScreenPort>(*this);
    m_interactions = m_app.makeInteractions(m_screenPort->screen());
}

void MainCalendar::onTapCalendar(const CalendarTapDetails &details, const QString &idToiletteur)
{
    // The signal goes out whether or not there are interactions, and before them, so a listener
    // hears of the tap ahead of anything the tap opens.
    emit calendarTapped(details, idToiletteur);
    if (m_interactions)
        m_interactions->onTap(touchOf(details), idToiletteur);
}

void MainCalendar::onLongPressCalendar(const CalendarTapDetails &details, const QString &idToiletteur)
{
    emit calendarLongPressed(details, idToiletteur);
    if (m_interactions)
        m_interactions->onLongPress(touchOf(details), idToiletteur);
}

void MainCalendar::dismissFlushbarInfoCh()
{
    if (m_interactions)
        m_interactions->dismissInfoPanel();
    // Outside the test on purpose: callers count on a redraw even when there is no panel to
    // dismiss.
    redraw();
}

// This and the next four methods pass the request on unchanged and do nothing without
// interactions. The list pages reach most of them through the signals connected in wireLists.
void MainCalendar::openClientPage(const ClientPageArgs &args)
{
    if (m_interactions)
        m_interactions->openClientPage(args);
}

void MainCalendar::openAnimalPage(const AnimalPageArgs &args)
{
    if (m_interactions)
        m_interactions->openAnimalPage(args);
}

void MainCalendar::openAttentePage(const AttentePageArgs &a)
{
    if (m_interactions)
        m_interactions->openAttentePage(a);
}

void MainCalendar::openCaseHorairePage(const CaseHorairePageArgs &args)
{
    if (m_interactions)
        m_interactions->openCaseHorairePage(args);
}

void MainCalendar::openHorairePage(const QDateTime &date)
{
    if (m_interactions)
        m_interactions->openHorairePage(date);
}

// Stacks the app bar, the content and the navigation from top to bottom. The floating buttons and
// the side menu stay out of the layout, since they lie over the other pieces instead of taking
// room from them.
void MainCalendar::buildFrame()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeAppBar());

    // A plain widget around the stack, so that the buttons and the slide-in bars can be siblings
    // of the body and lie over it. As children of the stack they would be tied to its pages.
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("frameContent"));
    m_content = content;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_body = new QStackedWidget(content);
    m_body->setObjectName(QStringLiteral("frameBody"));
    contentLayout->addWidget(m_body);
    // The stretch of 1 gives the content all the height that the app bar and the navigation leave.
    layout->addWidget(content, 1);

    m_floatingButtons = floatingButtonsWidget();
    // The column was made as a child of the screen. It moves into the content so that its
    // coordinates are those placeFloatingButtons computes, and it needs the show below, as a
    // widget given a new parent is hidden.
    m_floatingButtons->setParent(content);
    m_floatingButtons->show();
    new CornerKeeper(content, [this] { placeFloatingButtons(); });

    QWidget *navigation = bottomNavigationWidget();
    layout->addWidget(navigation);
    navigation->show();

    // Over everything, hidden until the menu button opens it.
    makeSideMenu();
    // The first pass that finds m_body set: it makes the body of the opening tab and puts the
    // buttons in their corner.
    redraw();
}

void MainCalendar::wireCalendar()
{
    // One half of a circle: the loads ask for a redraw, and the redraw ends in stateChanged, which
    // calls their show. If show asked for a redraw each time, the two would never stop.
    connect(m_calendar, &CalendarLoads::redrawNeeded, this, &MainCalendar::redraw);
    // Only the tab is recorded. The frame follows at the next redraw, which is left to the sender.
    connect(m_calendar, &CalendarLoads::calendarTabChosen, this, [this] { setSelectedTab(MainTab::Calendar, false); });
    connect(this, &MainCalendar::stateChanged, m_calendar, &CalendarLoads::show);
}

void MainCalendar::wireStartup()
{
    connect(m_startup, &StartupFlow::loggedOut, this, &MainCalendar::loggedOut);
    connect(m_startup, &StartupFlow::changed, this, &MainCalendar::redraw);
    connect(m_startup, &StartupFlow::loadingAbandoned, m_calendar, &CalendarLoads::stopLoading);
    connect(m_startup, &StartupFlow::statutsLoaded, m_calendar, &CalendarLoads::useStatuts);
    connect(m_startup, &StartupFlow::toiletteursLoaded, m_calendar, &CalendarLoads::makeToiletteurColumns);
    connect(m_startup, &StartupFlow::toiletteurChosen, m_calendar, &CalendarLoads::pickToiletteur);
    connect(m_startup, &StartupFlow::preferencesRead, this,
            [this](const CalendarDisplay &read, const QString &viewName, const QString &nomToiletteur) {
                // A copy, because the view may still be replaced below and the signal's argument
                // is const.
                CalendarDisplay display = read;
                m_calendar->changeDisplay(display);
                // A name that matches no view leaves the one already in the settings read.
                if (const auto view = calendarViewFromName(viewName))
                    display.calendarView = *view;
                m_calendar->restoreView(display.calendarView);
                // Comes after the display and the view are in place, so that the groomer is
                // selected with the restored settings and not with the defaults.
                m_calendar->onSelectToiletteuse(nomToiletteur);
            });
    connect(m_startup, &StartupFlow::attenteCountLoaded, this,
            [this](int count) { m_listActions->showAttenteCount(count); });
    connect(m_startup, &StartupFlow::settingsLoadEnded, this, [this] {
        // The argument says whether all groomers are shown together. The version is checked only
        // when applying the hours returns true.
        if (m_calendar->applyOpeningHours(m_calendar->state().toiletteurs.nomToiletteur == FixedWords::tous()))
            m_startup->checkLatestVersion();
    });
    connect(m_startup, &StartupFlow::refreshDue, this, [this] {
        // Taken down before the tests, so that the refreshing mark cannot stay on when the tab or
        // the application's state stops the reload.
        m_calendar->showRefreshing(false);
        // The list tabs are left alone: a timed reload serves only the calendar and the timeline.
        if (m_tab != MainTab::Calendar && m_tab != MainTab::Pension)
            return;
        // No request goes out on the timer while the application is in the background; coming back
        // is handled by the resumed signal.
        if (m_startup->state().appLifecycleState != Qt::ApplicationActive)
            return;
        if (m_tab == MainTab::Calendar)
            m_calendar->reloadCalendar();
        else
            reloadPension();
        // The waiting list's count is asked for with either reload, since its badge is part of the
        // navigation under both tabs.
        m_startup->reloadAttenteCount();
    });
    connect(m_startup, &StartupFlow::resumed, this, [this] {
        // Whatever tab is shown, a return to the application reloads the calendar, with the mark
        // set first so that it covers the wait.
        m_calendar->showRefreshing(true);
        m_calendar->reloadCalendar();
    });
}

void MainCalendar::wireLists()
{
    connect(m_listActions, &ListActions::changed, this, &MainCalendar::redraw);
    connect(m_listActions, &ListActions::attenteFilterChosen, m_calendar, &CalendarLoads::chooseAttenteFilter);
    // The count is asked for again instead of being lowered by one here, so the badge shows what
    // the service holds.
    connect(m_listActions, &ListActions::attenteRemoved, m_startup, &StartupFlow::reloadAttenteCount);
    connect(m_listActions, &ListActions::settingsSaved, m_startup, &StartupFlow::reloadSettings);
    connect(m_listActions, &ListActions::clientPageAsked, this, &MainCalendar::openClientPage);
    connect(m_listActions, &ListActions::animalPageAsked, this, &MainCalendar::openAnimalPage);
    connect(m_listActions, &ListActions::attentePageAsked, this, &MainCalendar::openAttentePage);
    connect(m_listActions, &ListActions::caseHorairePageAsked, this, &MainCalendar::openCaseHorairePage);
}

void MainCalendar::wirePension()
{
    // The timeline speaks for the dates only while its tab is shown.
    connect(m_pension, &PensionLoads::timelineDaysChanged, this, [this](const QList<QDate> &dates) {
        // Both tests are needed: a tap changes m_tab first, and m_mainController follows only at
        // the next frame refresh. In between, the tab already says boarding while the calendar's
        // controller still leads.
        if (m_tab == MainTab::Pension && m_mainController == m_pension->controller())
            m_pension->showDays(dates);
    });
    connect(m_pension, &PensionLoads::daysShown, m_calendar, &CalendarLoads::followTimelineDays);
    connect(m_pension, &PensionLoads::rangeStarted, m_calendar, &CalendarLoads::startRangeAt);
    // The timeline's loads are counted in the calendar's state, so there is one loading flag for
    // both. pensionFrame reads it from there and hands it back to the timeline.
    connect(m_pension, &PensionLoads::loadStarted, m_calendar, &CalendarLoads::timelineLoadStarted);
    connect(m_pension, &PensionLoads::loadEnded, m_calendar, &CalendarLoads::timelineLoadEnded);
    // The frame is built anew at each redraw, so the timeline gets the loading flag and the tab of
    // that moment.
    connect(this, &MainCalendar::stateChanged, m_pension, [this] { m_pension->show(pensionFrame()); });
}

PensionLoads::Frame MainCalendar::pensionFrame() const
{
    return {m_calendar->state().isLoading, m_tab};
}

void MainCalendar::reloadPension()
{
    m_pension->reloadPension(m_calendar->state().lastViewChange);
}

void MainCalendar::followShownTab()
{
    // A redraw may come before the constructor has made the boarding loads; the calendar's
    // controller then stays in charge.
    if (!m_pension)
        return;
    if (m_tab == MainTab::Pension) {
        ScheduleController *timeline = m_pension->controller();
        // Set at every refresh and not just on entering the tab, so that a number of days changed
        // in the side menu reaches the timeline with the next redraw.
        timeline->setView(ScheduleViewKind::Timeline);
        timeline->setTimelineDays(m_calendar->state().display.pensionNbDays);
        m_mainController = timeline;
    } else {
        m_mainController = m_calendar->controller();
    }
}

void MainCalendar::refreshFrame()
{
    // First, because the bodies and whoever hears stateChanged afterwards read the controller
    // chosen here.
    followShownTab();

    // A key that could not be re-validated leaves nothing to load: the
    // screen says why and offers the ways on, with no tab to go to.
    const bool refused = m_startup->state().refusal.has_value();
    if (m_bottomNavigation)
        m_bottomNavigation->setVisible(!refused);
    if (m_floatingButtons)
        m_floatingButtons->setVisible(!refused);
    if (refused) {
        // Made at the first refusal and kept, so its signals are connected once however often the
        // frame is refreshed.
        if (!m_connectionProblem) {
            m_connectionProblem = new ConnectionProblemNotice(m_body);
            connect(m_connectionProblem, &ConnectionProblemNotice::offlinePressed, m_startup,
                    &StartupFlow::openOfflineAfterRefusal);
            connect(m_connectionProblem, &ConnectionProblemNotice::otherAccountPressed, m_startup,
                    &StartupFlow::askOtherAccount);
            m_body->addWidget(m_connectionProblem);
        }
        // Written at every pass, as a later refusal may have another reason than the one that made
        // the notice.
        m_connectionProblem->setWhy(*m_startup->state().refusal);
        m_body->setCurrentWidget(m_connectionProblem);
        // No tab body is made while the key is refused, and the hidden buttons need no placing.
        // Once the refusal is cleared, the next pass goes on below and puts the tab back.
        return;
    }

    const int key = bodyKey(int(m_tab), int(m_subPage));
    // Bodies are made when first shown and kept afterwards, so a tab comes back as it was left. A
    // key not met yet gives null.
    QWidget *body = m_bodies.value(key);
    if (!body) {
        if (key == 0) {
            body = m_calendar->widget();
            // Sits in the branch that makes the body, so it runs once per body. Wired at every
            // refresh, one tap would be handled several times.
            wireTouches(this, static_cast<CalendarArea *>(body));
        } else if (key == 4) {
            body = m_pension->widget(pensionFrame());
            wireTouches(this, static_cast<PensionTimeline *>(body));
        } else if (key != kBodyKeyEmpty) {
            body = m_listActions->tabWidget(key);
        }
        // Covers the empty key as well as a list tab that gave no widget. The stack then still has
        // a page for this key, and since the blank is kept in the map, the tab is not asked for
        // again.
        if (!body) {
            body = new QWidget(m_body);
            body->setObjectName(QStringLiteral("emptyBody"));
        }
        m_bodies.insert(key, body);
        m_body->addWidget(body);
    }
    if (m_body->currentWidget() != body)
        m_body->setCurrentWidget(body);
    // After the switch, because the margins set there go to the views of the current body.
    placeFloatingButtons();
}

// Run by the corner keeper on each change of geometry and by every frame refresh, so it must give
// the same result when nothing has moved.
void MainCalendar::placeFloatingButtons()
{
    if (!m_floatingButtons)
        return;
    QWidget *host = m_floatingButtons->parentWidget();
    m_floatingButtons->adjustSize();
    const QSize size = m_floatingButtons->sizeHint().expandedTo(m_floatingButtons->minimumSizeHint());
    // Above a bar shown over the body (an appointment's info, the clipboard,
    // the client panel), whose own buttons they would cover otherwise.
    int bottom = host->height();
    // Direct children only: the bars over the body are siblings of the buttons, and just these
    // give a y in the same coordinates.
    for (SlideInBar *bar : host->findChildren<SlideInBar *>(Qt::FindDirectChildrenOnly)) {
        if (bar->isVisible() && bar->isShowing())
            bottom = std::min(bottom, bar->y());
    }
    // With a host of 400 by 700 and buttons of 56 by 120, the corner is at x 328 and y 564; a bar
    // whose top is at 600 lifts them to y 464. The lower limit of 0 keeps the column's top in view
    // when the host is too short for it.
    m_floatingButtons->setGeometry(host->width() - size.width() - 16, std::max(0, bottom - size.height() - 16),
                                   size.width(), size.height());
    // A bar made after the buttons would otherwise lie over them where the two meet.
    m_floatingButtons->raise();
    // The buttons float over the body's calendars and lists, which keep
    // their whole height: each can scroll its end out from under them. A
    // day fitted to the height shows it all, with nothing below to scroll to.
    const int clear = size.height() + 16;
    // The initializer gives null when there is no stack yet or no page in it, and the margins are
    // then skipped.
    if (QWidget *body = m_body ? m_body->currentWidget() : nullptr) {
        // Searches all levels, since a body may hold several calendars side by side. A slot height
        // above 0 means the day scrolls and gets the margin; otherwise the day is fitted and gets
        // 0.
        for (ScheduleView *view : body->findChildren<ScheduleView *>())
            view->setBottomMargin(view->timeSlotHeight() > 0 ? clear : 0);
        for (TileListView *list : body->findChildren<TileListView *>()) {
            // Placing runs on every resize and bar movement, so a margin that already fits is not
            // set again.
            if (list->bottomMargin() != clear)
                list->setBottomMargin(clear);
        }
    }
}

void MainCalendar::redraw()
{
    // A redraw asked while the frame refreshes (a body made on the way may
    // ask for one) refreshes it again once the first pass is over.
    if (m_body) {
        // Without a body the frame is not built yet, and a redraw is nothing but the signal below.
        if (m_refreshingFrame) {
            // Refreshing from inside a refresh could make the same body twice, since the first
            // pass has not put it in the map yet. The flag leaves the work to the loop of the
            // outer call.
            m_frameAgain = true;
        } else {
            m_refreshingFrame = true;
            do {
                // Cleared before the pass, not after it, so that a request made during the pass
                // survives to the loop's test. However many requests one pass raises, they cost
                // one more pass.
                m_frameAgain = false;
                refreshFrame();
            } while (m_frameAgain);
            m_refreshingFrame = false;
        }
    }
    // Goes out for a nested call too, at once, while the outer refresh is still under way.
    // Listeners must read the state and not count on the new body being shown.
    emit stateChanged();
}

QWidget *MainCalendar::makeAppBar()
{
    m_appBar = new AppBar(m_dateDebutDepense, m_dateFinDepense, this);
    connect(m_appBar, &AppBar::menuPressed, this, &MainCalendar::openSideMenu);
    // Each search is passed on under the number of its tab or page, the same number that keys the
    // bodies.
    connect(m_appBar, &AppBar::searchChanged, this, [this](AppBar::Search search, const QString &text) {
        switch (search) {
        case AppBar::Search::Clients:
            m_listActions->search(int(MainTab::Clients), text);
            break;
        case AppBar::Search::Races:
            m_listActions->search(int(MainTab::Races), text);
            break;
        case AppBar::Search::Soins:
            m_listActions->search(int(MainTab::Soins), text);
            break;
        case AppBar::Search::AttenteRecu:
            // Each list keeps the text typed on its own page.
            m_listActions->search(int(m_subPage == SubPage::Recu ? SubPage::Recu : SubPage::Attente), text);
            break;
        case AppBar::Search::ModelesHoraires:
            m_listActions->search(int(SubPage::ModeleHoraire), text);
            break;
        case AppBar::Search::Depenses:
            m_listActions->search(int(SubPage::Depense), text);
            break;
        }
        // The search text alone changes nothing on the screen; the redraw lets the shown list
        // follow it.
        redraw();
    });
    connect(m_appBar, &AppBar::toiletteurChosen, m_calendar, &CalendarLoads::onSelectToiletteuseWithId);
    connect(m_appBar, &AppBar::chooseShownToiletteursPressed, m_calendar, &CalendarLoads::showMultiSelectToiletteur);
    connect(m_appBar, &AppBar::clientSearchPressed, this, &MainCalendar::openListClientPage);
    connect(m_appBar, &AppBar::previousPressed, m_calendar, &CalendarLoads::gotoPreviousCalendar);
    connect(m_appBar, &AppBar::nextPressed, this, [this] {
        m_calendar->gotoNextCalendar();
        redraw();
    });
    connect(m_appBar, &AppBar::jumpToDatePressed, this, &MainCalendar::showPickerJumpToDate);
    connect(m_appBar, &AppBar::viewMenuPressed, this, &MainCalendar::showViewMenu);
    connect(m_appBar, &AppBar::cancelledStaysPressed, this, &MainCalendar::showCancellationList);
    connect(m_appBar, &AppBar::depenseDateChosen, this, &MainCalendar::redraw);
    auto refresh = [this] {
        AppBar::State state;
        state.tab = m_tab;
        state.subPage = m_subPage;
        // The two versions are compared for being different, with no order between them.
        state.newVersion = m_startup->state().latestVersion != appVersion();
        const ToiletteurSelection &chosen = m_calendar->state().toiletteurs;
        const QString label = m_session.toiletteurLabel(chosen.idToiletteur);
        // The session's label for this id wins over the name kept with the selection, which serves
        // when the session has no label for it.
        state.toiletteurName = label.isEmpty() ? chosen.nomToiletteur : label;
        // Recognised by the fixed word in the name and not by an id; the floating buttons use the
        // same test.
        state.allToiletteurs = chosen.nomToiletteur == FixedWords::tous();
        state.toiletteurs = m_session.toiletteurs().withTous();
        state.cancelledStays = m_pension->state().nbAnnulationPension;
        state.refused = m_startup->state().refusal.has_value();
        m_appBar->refresh(state);
    };
    connect(this, &MainCalendar::stateChanged, m_appBar, refresh);
    // The bar would stay blank until the first stateChanged without this call.
    refresh();
    return m_appBar;
}

// ---- the bars' actions ------------------------------------------------------

void MainCalendar::showPickerJumpToDate()
{
    // The dialog hangs from the window and deletes itself when closed, so no pointer to it is
    // kept.
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("dateJumpDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Sauter à la date"));
    auto *layout = new QVBoxLayout(dialog);
    auto *help = new QLabel(QStringLiteral("Sauter à la date"), dialog);
    layout->addWidget(help);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("dateJumpCalendar"));
    // Set by hand, as the dialog is a window of its own and does not take over the locale given to
    // this screen.
    calendar->setLocale(locale());
    calendar->setDateRange(QDate(2000, 1, 1), QDate(2101, 1, 1));
    calendar->setSelectedDate(m_app.clock->now().date());
    layout->addWidget(calendar);
    layout->addWidget(dialogButtons(dialog));
    datePickerTheme(dialog);
    // A double click or Enter on a day accepts at once, while a single click only selects it and
    // leaves the decision to the buttons.
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    // The date is read when the dialog is accepted. The calendar still exists then, because delete
    // on close waits for the event loop.
    connect(dialog, &QDialog::accepted, this, [this, calendar] { m_calendar->jumpToDate(calendar->selectedDate()); });
    openDialog(this, dialog);
}

void MainCalendar::showViewMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("viewMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::pair<const char *, const char *> entries[] = {{"Jour", "day"},
                                                             {"Semaine", "week"},
                                                             {"Semaine ouvrable", "workWeek"},
                                                             {"Mois", "month"},
                                                             {"Appliquer horaire", "horaire"},
                                                             {"Total journée $", "total"}};
    for (const auto &[label, value] : entries) {
        QAction *action = menu->addAction(QString::fromUtf8(label));
        // The choice is made by this value and never by the label, so a label can be reworded
        // without touching onViewMenuSelected.
        action->setData(QLatin1String(value));
    }
    connect(menu, &QMenu::triggered, this, [this](QAction *action) { onViewMenuSelected(action->data().toString()); });
    // A fixed point in the window's coordinates, not the place of the button. popup returns at
    // once, so the choice arrives later through triggered.
    menu->popup(window()->mapToGlobal(QPoint(1000, 80)));
}

void MainCalendar::onViewMenuSelected(const QString &value)
{
    // Stays empty for the two entries that are not views, which the tests further down then sort
    // out.
    std::optional<ScheduleViewKind> view;
    if (value == QLatin1String("day"))
        view = ScheduleViewKind::Day;
    else if (value == QLatin1String("week"))
        view = ScheduleViewKind::Week;
    else if (value == QLatin1String("workWeek"))
        view = ScheduleViewKind::WorkWeek;
    else if (value == QLatin1String("month"))
        view = ScheduleViewKind::Month;

    if (view) {
        m_calendar->chooseView(*view);
    } else if (value == QLatin1String("horaire")) {
        // The menus are set on the selected date before the page opens, so that both speak of the
        // same day.
        m_calendar->pointMenusAtSelectedDate();
        openHorairePage(m_calendar->state().selectedDate);
    } else if (value == QLatin1String("total")) {
        const QString day = getDatePart(m_calendar->state().selectedDate);
        // The same day as start and end makes a range of one day.
        getStatsMessage(day, day, m_calendar->state().toiletteurs.idToiletteur);
    }
    redraw();
}

void MainCalendar::showCancellationList()
{
    // The day shown by the leading controller, which is the timeline's on the boarding tab. Now
    // stands in when there is no controller, and again below when its date is not valid.
    const QDateTime shown = m_mainController ? m_mainController->displayDate() : m_app.clock->now();
    const QString day = getDatePart(shown.isValid() ? shown : m_app.clock->now());
    fillListCaseHoraireDialog(
        cancelledStayIds(m_pension->state().listAnnulationPension, m_pension->state().nbAnnulationPension), day, 734);
    // The last tap belonged to something under the list just opened, so it is dropped and its info
    // panel dismissed.
    if (m_interactions)
        m_interactions->forgetLastTap();
    dismissFlushbarInfoCh();
    redraw();
}

void MainCalendar::openListClientPage()
{
    // Three ways in order: the interactions, then whoever listens to the signal, then the message
    // that the screen is still to come. The first one there is ends the search.
    if (m_interactions)
        return m_interactions->openListClientPage();
    // Emitting to nobody would leave the button without any answer, so the connection is tested
    // first. isSignalConnected also counts connections made from outside this class.
    if (!isSignalConnected(QMetaMethod::fromSignal(&MainCalendar::clientSearchRequested)))
        return showComingSoon(this, QStringLiteral("Recherche de clients"), QStringLiteral("La recherche de clients"));
    emit clientSearchRequested();
}

void MainCalendar::getStatsMessage(const QString &dateDebut, const QString &dateFin, const QString &idToiletteurStats)
{
    // Same order as the client search, except that the function given in the application context
    // takes the place of the interactions.
    if (m_app.getStatsMessage)
        return m_app.getStatsMessage(this, dateDebut, dateFin, idToiletteurStats);
    if (!isSignalConnected(QMetaMethod::fromSignal(&MainCalendar::statsMessageRequested)))
        return showComingSoon(this, QStringLiteral("Total journée $"), QStringLiteral("Le total de la journée"));
    emit statsMessageRequested(dateDebut, dateFin, idToiletteurStats);
}

void MainCalendar::fillListCaseHoraireDialog(const QString &ids, const QString &title, int mode)
{
    // Unlike the two methods above, the signal always goes out, even when the interactions then
    // show the list. The message appears only when there are neither interactions nor a listener.
    emit listCaseHoraireDialogRequested(ids, title, mode);
    if (m_interactions)
        return m_interactions->fillListCaseHoraireDialog(ids, title, mode);
    if (!isSignalConnected(QMetaMethod::fromSignal(&MainCalendar::listCaseHoraireDialogRequested)))
        showComingSoon(this, QStringLiteral("Annulations"), QStringLiteral("La liste des annulations"));
}

QWidget *MainCalendar::makeSideMenu()
{
    m_sideMenu = new SideMenu(m_calendar->state().display, appVersion(), this);
    // The settings and the export are the two entries that go through the account check; the
    // others act directly.
    connect(m_sideMenu, &SideMenu::settingsPressed, this,
            [this] { runWithAccess([this] { m_listActions->openParamAppPage(); }); });
    connect(m_sideMenu, &SideMenu::reloadSettingsPressed, this, [this] {
        // Said at once; the settings arrive when they do.
        m_startup->reloadSettings();
        textToast(this, QStringLiteral("Paramètres mis à jour"));
    });
    connect(m_sideMenu, &SideMenu::exportPressed, this,
            [this] { runWithAccess([this] { m_listActions->openExportPage(); }); });
    connect(m_sideMenu, &SideMenu::legendPressed, this, &MainCalendar::openLegendePage);
    connect(m_sideMenu, &SideMenu::optionsToggled, this, [this] {
        // The menu does not keep this itself: it gets the flag back through sideMenuState in the
        // redraw that follows.
        m_showOptions = !m_showOptions;
        redraw();
    });
    connect(m_sideMenu, &SideMenu::updatePressed, this, [this] {
        // Nothing to say when the system cannot open the page.
        const QString address = m_app.settings.downloadUrl.toString();
        if (!address.isEmpty())
            launchURL(address);
    });
    connect(m_sideMenu, &SideMenu::checkVersionPressed, m_startup, &StartupFlow::checkLatestVersion);
    connect(m_sideMenu, &SideMenu::offlinePressed, m_startup, &StartupFlow::openLocalBackupPage);
    connect(m_sideMenu, &SideMenu::backupPressed, m_startup, &StartupFlow::saveLocalBackup);
    connect(m_sideMenu, &SideMenu::logoutPressed, m_startup, &StartupFlow::logout);
    connect(m_sideMenu, &SideMenu::weekViewForced, m_calendar, &CalendarLoads::forceWeekView);
    connect(m_sideMenu, &SideMenu::displayChanged, m_calendar, &CalendarLoads::changeDisplay);
    // Refreshed even while closed, so a change such as a finished backup is already in the menu
    // when it opens.
    connect(this, &MainCalendar::stateChanged, m_sideMenu, [this] { m_sideMenu->refresh(sideMenuState()); });
    return m_sideMenu;
}

SideMenu::State MainCalendar::sideMenuState() const
{
    SideMenu::State state;
    state.showOptions = m_showOptions;
    state.newVersion = m_startup->state().latestVersion != appVersion();
    state.savedBackup = m_startup->state().savedBackup;
    state.refused = m_startup->state().refusal.has_value();
    return state;
}

void MainCalendar::openSideMenu()
{
    if (!m_sideMenu)
        return;
    // Brings the menu up to date before it slides in, without waiting for a redraw.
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
    return m_sideMenu && m_sideMenu->isOpen();
}

QWidget *MainCalendar::bottomNavigationWidget()
{
    // Made at the first call and returned as it is afterwards, which keeps the signals connected
    // once. It stays hidden until buildFrame has put it in the layout.
    if (!m_bottomNavigation) {
        m_bottomNavigation = new BottomNavigation(this);
        m_bottomNavigation->hide();
        connect(m_bottomNavigation, &BottomNavigation::itemTapped, this, &MainCalendar::onItemTapped);
        connect(m_bottomNavigation, &BottomNavigation::moreTapped, this, &MainCalendar::openMoreMenu);
        auto follow = [this] { m_bottomNavigation->follow(m_tab, m_listActions->state().nbListeAttente); };
        connect(this, &MainCalendar::stateChanged, m_bottomNavigation, follow);
        follow();
    }
    return m_bottomNavigation;
}

// With redrawNow false the caller must see to a redraw itself: until then the old body stays and
// m_mainController still belongs to the old tab.
void MainCalendar::setSelectedTab(MainTab tab, bool redrawNow)
{
    m_tab = tab;
    if (redrawNow)
        redraw();
}

void MainCalendar::onItemTapped(int index)
{
    switch (index) {
    case 5:
        return; // the more menu opens from its own button
    case 0:
        m_tab = MainTab::Calendar;
        // Brings back the view the user had chosen, then selects the present groomer again, so a
        // tap on the calendar tab is more than a change of page.
        m_calendar->returnToChosenView();
        m_calendar->onSelectToiletteuseWithId(m_calendar->state().toiletteurs.nomToiletteur,
                                              m_calendar->state().toiletteurs.idToiletteur);
        break;
    case 4:
        // With no boarding groomer there is no column to show. The tab stays as it was, and the
        // redraw at the end shows the same body.
        if (m_session.toiletteursPension().isEmpty())
            showRefused(this);
        else
            m_tab = MainTab::Pension;
        break;
    case 1:
    case 2:
    case 3:
        // A tap on the tab shown asks for its list again.
        runWithAccess([this, index] {
            // Compared when the action runs, which may be after a password has been typed, and not
            // at the moment of the tap.
            if (int(m_tab) == index)
                m_listActions->reloadShownList();
            else
                setSelectedTab(MainTab(index));
        });
        break;
    default:
        return;
    }
    // For tabs 1 to 3 this may come before access is given, with m_tab unchanged. That is why the
    // action calls setSelectedTab, which redraws on its own.
    redraw();
}

void MainCalendar::runWithAccess(std::function<void()> action)
{
    // The action may run long after this call, from the password dialog. The guard turns null if
    // the screen is deleted meanwhile, for example by a log-out, and the action is then dropped.
    QPointer<MainCalendar> guard(this);
    auto guarded = [guard, action = std::move(action)] {
        if (guard && action)
            action();
    };
    switch (accessFor(m_session.typeCompte())) {
    case Access::Open:
        // Called directly for an open account, so the action has already run when this method
        // returns.
        guarded();
        break;
    case Access::AskPassword:
        // Without the settings there is no administrator password to compare with.
        if (m_session.params().isEmpty()) {
            showSimpleAlert(
                this, QStringLiteral("Accès refusé"),
                QStringLiteral("Les paramètres du salon ne sont pas encore chargés. Réessayez dans un instant."),
                QStringLiteral("fermer"), Theme::color(Theme::Role::DialogButton));
            break;
        }
        // The action is handed to the dialog and not run here, so nothing after a call of
        // runWithAccess may count on it having happened.
        showDialogPassword(this, m_session.params().password(), guarded, {});
        break;
    case Access::Refused:
        showRefused(this);
        break;
    case Access::Nothing:
        // Neither the action nor a message: the tap stays without effect.
        break;
    }
}

void MainCalendar::openMoreMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("moreMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);

    // The waiting list carries the count badge.
    auto *attente = new QWidgetAction(menu);
    attente->setText(QStringLiteral("Liste d'attente"));
    attente->setData(QStringLiteral("listeAttente"));
    auto *label = new QToolButton;
    label->setText(attente->text());
    label->setAutoRaise(true);
    label->setMinimumHeight(48);
    label->setObjectName(QStringLiteral("moreMenuAttente"));
    auto *badge = new CountBadge(label);
    const int waiting = m_listActions->state().nbListeAttente;
    // The count is read as the menu is made. The menu is built anew at each opening, so it needs
    // no updating, and a count of 0 hides the badge.
    badge->setText(QString::number(waiting));
    badge->setShowBadge(waiting > 0);
    attente->setDefaultWidget(badge);
    // A button inside a widget action neither triggers the action nor closes the menu by itself,
    // so both are done by hand. Triggering the action makes the menu emit triggered, and this
    // entry goes the same way as the others.
    connect(label, &QToolButton::clicked, attente, [attente, menu] {
        attente->trigger();
        menu->close();
    });
    menu->addAction(attente);
    const QList<QPair<QString, QString>> entries = {{QStringLiteral("Modele Horaire"), QStringLiteral("modeleHoraire")},
                                                    {QStringLiteral("Appliquer horaire"), QStringLiteral("horaire")},
                                                    {QStringLiteral("Dépenses"), QStringLiteral("depense")},
                                                    {QStringLiteral("Liste des reçus"), QStringLiteral("recu")}};
    for (const auto &[text, value] : entries)
        menu->addAction(text)->setData(value);
    connect(menu, &QMenu::triggered, this, [this](QAction *action) { onMoreMenuSelected(action->data().toString()); });

    // Falls back on the screen itself when there is no navigation to hang from.
    QWidget *anchor = m_bottomNavigation ? static_cast<QWidget *>(m_bottomNavigation->moreButton()) : this;
    const QSize size = menu->sizeHint();
    // Lines up the right edges and puts the menu just above the button. With a button 60 wide and
    // a menu of 220 by 260, the point is (-160, -260) from the button's corner. The size must be
    // asked for after the last entry is added.
    menu->popup(anchor->mapToGlobal(QPoint(anchor->width() - size.width(), -size.height())));
}

void MainCalendar::onMoreMenuSelected(const QString &value)
{
    static const QHash<QString, SubPage> pages = {{QStringLiteral("listeAttente"), SubPage::Attente},
                                                  {QStringLiteral("modeleHoraire"), SubPage::ModeleHoraire},
                                                  {QStringLiteral("depense"), SubPage::Depense},
                                                  {QStringLiteral("recu"), SubPage::Recu}};
    // These four values are pages and change the tab; m_subPage keeps the last one chosen while
    // other tabs are shown.
    if (pages.contains(value)) {
        m_tab = MainTab::More;
        m_subPage = pages.value(value);
    } else if (value == QLatin1String("horaire")) {
        m_calendar->pointMenusAtSelectedDate();
        // Opens over whatever tab is shown, so m_tab and m_subPage stay untouched.
        openHorairePage(m_calendar->state().selectedDate);
    } else {
        return;
    }
    redraw();
}

// --- Floating buttons ----------------------------------------------------------

QWidget *MainCalendar::floatingButtonsWidget()
{
    // One column for the life of the screen, made hidden and shown by buildFrame once it has its
    // place in the content.
    if (!m_fabColumn) {
        m_fabColumn = new FloatingButtons(this);
        m_fabColumn->hide();
        connect(m_fabColumn, &FloatingButtons::refreshPressed, this, &MainCalendar::onPressFabRefresh);
        connect(m_fabColumn, &FloatingButtons::addPressed, this, &MainCalendar::onPressFab);
        connect(m_fabColumn, &FloatingButtons::previousPressed, m_calendar, &CalendarLoads::gotoPreviousCalendar);
        connect(m_fabColumn, &FloatingButtons::nextPressed, m_calendar, &CalendarLoads::gotoNextCalendar);
        auto follow = [this] {
            const int tab = int(m_tab);
            const int page = int(m_subPage);
            FloatingButtons::State state;
            state.offline = m_calendar->state().isOffline;
            state.refreshing = m_calendar->state().isRefreshing;
            // Page 9 has a body but nothing to add, so the limit here is 8 where bodyKey goes up
            // to 9. These numbers must match the cases of getFabTooltip, or the button would show
            // without its hint.
            state.showAdd = (tab >= 1 && tab <= 3) || (tab == 5 && page >= 6 && page <= 8);
            state.addTooltip = getFabTooltip();
            state.turningAlways =
                m_tab == MainTab::Calendar && m_calendar->state().toiletteurs.nomToiletteur == FixedWords::tous();
            // Wider than the test before it: in landscape it holds for a single groomer and for
            // the timeline too.
            state.turningWhenLandscape = m_tab == MainTab::Calendar || m_tab == MainTab::Pension;
            m_fabColumn->follow(state);
        };
        connect(this, &MainCalendar::stateChanged, m_fabColumn, follow);
        follow();
    }
    return m_fabColumn;
}

QString MainCalendar::getFabTooltip() const
{
    // An empty hint is returned for everything else, which are the places where the add button is
    // not shown.
    switch (shownIndex()) {
    case 1:
        return QStringLiteral("Nouv. Client");
    case 2:
        return QStringLiteral("Nouv. Race");
    case 3:
        return QStringLiteral("Nouv. Soin");
    case 6:
        return QStringLiteral("Ajout de client à la liste d'attente");
    case 7:
        return QStringLiteral("Ajout d'un modèle horaire");
    case 8:
        return QStringLiteral("Ajouter dépense");
    default:
        return QString();
    }
}

void MainCalendar::onPressFab()
{
    m_listActions->openNew(shownIndex());
}

void MainCalendar::onPressFabRefresh()
{
    switch (m_tab) {
    case MainTab::Calendar:
        m_calendar->refresh();
        break;
    case MainTab::Pension:
        reloadPension();
        // The loading of the timeline shows in the shared calendar state, and this redraw brings
        // it to the bars at once.
        redraw();
        break;
    default:
        m_listActions->reloadShownList();
        break;
    }
}

void MainCalendar::openLegendePage()
{
    // The legend is made from the statuses loaded at this moment; a dialog already open does not
    // follow later changes. It deletes itself when closed.
    auto *dialog = new LegendDialog(getLegendeList(m_calendar->state().listStatut), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    openDialog(this, dialog);
}
