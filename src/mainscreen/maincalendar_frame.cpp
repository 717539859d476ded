// The screen's frame until the calendar views, side menu and tabs stand: a
// bar with the selected groomer, the offline and log-out entries, and the
// calendar area under its loading overlay. The area reports the days of the
// main controller's view as the calendar views will, so the start-up's first
// calendar load runs.

#include "maincalendar.h"

#include "loadingoverlay.h"
#include "utils_time.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Builds the bar and the calendar area, and turns the main controller's view and display date into
// the list of days to load. A change of either goes through reportPlaceholderRange, which passes
// new days to onCalendarDateChanged and so starts a load. The load changes the shared state and
// calls redraw, which copies it into the widgets and then tells listeners.
QList<QDate> visibleDays(const ScheduleController &controller)
{
    const QDate day = controller.displayDate().date();
    QList<QDate> days;
    auto run = [&days](QDate from, int count) {
        for (int i = 0; i < count; ++i)
            days.append(from.addDays(i));
    };
    // Qt numbers Monday 1 to Sunday 7, and the remainder turns Sunday into 0. A Wednesday goes
    // back 3 days, while a Sunday stays where it is.
    const QDate sunday = day.addDays(-(day.dayOfWeek() % 7));
    switch (controller.view()) {
    case ScheduleViewKind::Day:
        run(day, 1);
        break;
    case ScheduleViewKind::WorkWeek:
        run(sunday.addDays(1), 5);
        break;
    case ScheduleViewKind::Month: {
        const QDate firstOfMonth(day.year(), day.month(), 1);
        // Six full weeks hold any month: at most 6 leading days plus 31 make 37, within 42. A
        // month starting on a Friday begins its grid 5 days earlier.
        run(firstOfMonth.addDays(-(firstOfMonth.dayOfWeek() % 7)), 42);
        break;
    }
    case ScheduleViewKind::Week:
    case ScheduleViewKind::Timeline:
        run(sunday, 7);
        break;
    }
    return days;
}

} // namespace

void MainCalendar::buildFrame()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    // The style sheet below selects by this name, so the two must change together.
    bar->setObjectName(QStringLiteral("mainBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#mainBar { background: #800080; } #mainBar QLabel { color: white; font-size: 18px; }"
                                      " #mainBar QPushButton { color: white; background: transparent; border: 1px solid white;"
                                      " border-radius: 4px; padding: 4px 10px; }"));
    auto *barLayout = new QHBoxLayout(bar);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("mainTitle"));
    barLayout->addWidget(m_title, 1);
    auto *offline = new QPushButton(QStringLiteral("Mode Hors ligne"), bar);
    offline->setObjectName(QStringLiteral("offlineButton"));
    auto *logoutButton = new QPushButton(QStringLiteral("Déconnexion"), bar);
    logoutButton->setObjectName(QStringLiteral("logoutButton"));
    barLayout->addWidget(offline);
    barLayout->addWidget(logoutButton);
    connect(offline, &QPushButton::clicked, this, [this] { openLocalBackupPage(); });
    connect(logoutButton, &QPushButton::clicked, this, [this] { logout(); });
    layout->addWidget(bar);

    m_calendarArea = new QWidget(this);
    m_calendarArea->setObjectName(QStringLiteral("calendarArea"));
    auto *areaLayout = new QVBoxLayout(m_calendarArea);
    m_calendarText = new QLabel(m_calendarArea);
    m_calendarText->setObjectName(QStringLiteral("calendarText"));
    m_calendarText->setAlignment(Qt::AlignCenter);
    areaLayout->addWidget(m_calendarText);
    layout->addWidget(m_calendarArea, 1);
    m_overlay = new LoadingOverlay(m_calendarArea);

    // Connected before the first report is queued, so no later change of view or date is missed.
    connect(mainController, &ScheduleController::viewChanged, this, [this] { reportPlaceholderRange(); });
    connect(mainController, &ScheduleController::displayDateChanged, this, [this] { reportPlaceholderRange(); });
    // Once the screen is up, as a calendar view reports its days when first shown.
    QTimer::singleShot(0, this, [this] { reportPlaceholderRange(); });
    redraw();
}

void MainCalendar::reportPlaceholderRange()
{
    const QList<QDate> days = visibleDays(*mainController);
    // Different dates can give the same days: moving from Tuesday to Thursday in the week view
    // changes nothing here, so no second request is sent. Before the first report lastViewChange
    // is unset and equals no list, so that one goes through.
    if (lastViewChange == days)
        return;
    onCalendarDateChanged(days, mainController);
}

void MainCalendar::redraw()
{
    // The widgets are checked because redraw can only fill what buildFrame has already made.
    if (m_overlay)
        m_overlay->setBusy(isLoading);
    if (m_title)
        m_title->setText(nomToiletteur.isEmpty() ? QStringLiteral("Brevane") : QStringLiteral("Brevane — %1").arg(nomToiletteur));
    if (m_calendarText) {
        QString text = QStringLiteral("Horaire");
        if (lastViewChange && !lastViewChange->isEmpty())
            text += QStringLiteral(" du %1 au %2").arg(lastViewChange->first().toString(Qt::ISODate),
                                                      lastViewChange->last().toString(Qt::ISODate));
        if (isOffline)
            text += QStringLiteral("\nHors ligne");
        m_calendarText->setText(text);
    }
    // Sent last, so listeners find the title, text and overlay already up to date.
    emit stateChanged();
}
