// The main screen's frame: the app bar of the shown tab, the body of the tab
// (the calendar area, a list tab, the boarding timeline), the floating
// buttons over the body's bottom right corner, the bottom navigation and the
// side menu, which slides in over everything. The pieces stay; every redraw
// refreshes them from the state and shows the body of the current tab.

#include "mainscreen/maincalendar.h"
#include "mainscreen/frame/bottomnavigation.h"
#include "mainscreen/startup/connectionproblem.h"
#include "platform/scheduler/scheduleview.h"
#include "platform/widgets/tilelist.h"

#include <QEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace
{

// Keeps the floating buttons in the bottom right corner of the body.
class CornerKeeper : public QObject
{
public:
    CornerKeeper(QWidget *host, std::function<void()> place) : QObject(host), m_place(std::move(place))
    {
        host->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            m_place();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_place;
};

constexpr int kBodyKeyEmpty = -1;

// Tabs 0 to 4 by their number, the more menu's pages by theirs (6 to 9).
int bodyKey(int selectedIndex, int selectedSubPage)
{
    if (selectedIndex >= 0 && selectedIndex <= 4)
        return selectedIndex;
    if (selectedIndex == 5 && selectedSubPage >= 6 && selectedSubPage <= 9)
        return selectedSubPage;
    return kBodyKeyEmpty;
}

} // namespace

void MainCalendar::buildFrame()
{
    m_calendarController = m_mainController;
    m_pensionController = new ScheduleController(this);
    m_pensionController->setView(ScheduleViewKind::Timeline);
    m_pensionController->setDisplayDate(m_calendar.selectedDate);
    m_boardingState.events = new CalendarCaseHoraireDataSource({}, {}, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeAppBar());

    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("frameContent"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_body = new QStackedWidget(content);
    m_body->setObjectName(QStringLiteral("frameBody"));
    contentLayout->addWidget(m_body);
    layout->addWidget(content, 1);

    m_floatingButtons = floatingButtonsWidget();
    m_floatingButtons->setParent(content);
    m_floatingButtons->show();
    new CornerKeeper(content, [this] { placeFloatingButtons(); });

    QWidget *navigation = bottomNavigationWidget();
    layout->addWidget(navigation);
    navigation->show();

    // Over everything, hidden until the menu button opens it.
    makeSideMenu();
    redraw();
}

void MainCalendar::followShownTab()
{
    if (!m_pensionController)
        return;
    if (m_tab == MainTab::Pension) {
        m_pensionController->setView(ScheduleViewKind::Timeline);
        m_pensionController->setTimelineDays(m_display.pensionNbDays);
        m_mainController = m_pensionController;
    } else {
        m_mainController = m_calendarController;
    }
}

void MainCalendar::refreshFrame()
{
    followShownTab();

    // A key that could not be re-validated leaves nothing to load: the
    // screen says why and offers the ways on, with no tab to go to.
    const bool refused = m_startup.refusal.has_value();
    if (m_bottomNavigation)
        m_bottomNavigation->setVisible(!refused);
    if (m_floatingButtons)
        m_floatingButtons->setVisible(!refused);
    if (refused) {
        if (!m_connectionProblem) {
            m_connectionProblem = new ConnectionProblemNotice(m_body);
            connect(m_connectionProblem, &ConnectionProblemNotice::offlinePressed, this,
                    &MainCalendar::openOfflineAfterRefusal);
            connect(m_connectionProblem, &ConnectionProblemNotice::otherAccountPressed, this,
                    &MainCalendar::askOtherAccount);
            m_body->addWidget(m_connectionProblem);
        }
        m_connectionProblem->setWhy(*m_startup.refusal);
        m_body->setCurrentWidget(m_connectionProblem);
        return;
    }

    const int key = bodyKey(int(m_tab), int(m_subPage));
    QWidget *body = m_bodies.value(key);
    if (!body) {
        if (key == 0)
            body = calendarAreaWidget();
        else if (key == 4)
            body = boardingWidget();
        else if (key != kBodyKeyEmpty)
            body = tabWidget(key);
        if (!body) {
            body = new QWidget(m_body);
            body->setObjectName(QStringLiteral("emptyBody"));
        }
        m_bodies.insert(key, body);
        m_body->addWidget(body);
    }
    if (m_body->currentWidget() != body)
        m_body->setCurrentWidget(body);
    placeFloatingButtons();
}

void MainCalendar::placeFloatingButtons()
{
    if (!m_floatingButtons)
        return;
    QWidget *host = m_floatingButtons->parentWidget();
    m_floatingButtons->adjustSize();
    const QSize size = m_floatingButtons->sizeHint().expandedTo(m_floatingButtons->minimumSizeHint());
    m_floatingButtons->setGeometry(host->width() - size.width() - 16, host->height() - size.height() - 16, size.width(),
                                   size.height());
    m_floatingButtons->raise();
    // The body's calendars and lists end above the buttons, so no entry and
    // no tile's menu passes under them, wherever the view is scrolled.
    const QMargins clear(0, 0, 0, size.height() + 16);
    if (QWidget *body = m_body ? m_body->currentWidget() : nullptr) {
        for (ScheduleView *view : body->findChildren<ScheduleView *>()) {
            if (view->viewportMargins() != clear)
                view->setViewportMargins(clear);
        }
        for (TileListView *list : body->findChildren<TileListView *>()) {
            if (list->viewportMargins() != clear)
                list->setViewportMargins(clear);
        }
    }
}

void MainCalendar::redraw()
{
    // A redraw asked while the frame refreshes (a body made on the way may
    // ask for one) refreshes it again once the first pass is over.
    if (m_body) {
        if (m_refreshingFrame) {
            m_frameAgain = true;
        } else {
            m_refreshingFrame = true;
            do {
                m_frameAgain = false;
                refreshFrame();
            } while (m_frameAgain);
            m_refreshingFrame = false;
        }
    }
    emit stateChanged();
}
