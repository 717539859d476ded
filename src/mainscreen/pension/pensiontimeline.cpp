/*
 * Wraps a ScheduleView as the boarding tab's body, drawing tiles and tooltips from the data source
 * the view itself reads. Touches on a row leave as tap or long-press signals with the row's id,
 * and presses also report their window position. refresh is called at each redraw and pushes
 * settings to the view only when they changed. Range changes and returns to the tab meet in one
 * deferred report of the visible days.
 */
#include "mainscreen/pension/pensiontimeline.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "mainscreen/calendar/calendartile.h"
#include "platform/scheduler/scheduleview.h"
#include "platform/widgets/loadingoverlay.h"

namespace
{

ScheduleStyle timelineStyle(const PensionTimeline::Config &c)
{
    // Starts from the calendar's colours, so whatever is not overridden below follows the
    // calendar.
    ScheduleStyle s = calendarColours();
    s.datePattern = QStringLiteral("d");
    s.dayPattern = QStringLiteral("ddd");
    s.timeLabelPattern = c.timeFormat;
    s.timeLabelFont = calendarFont(c.fontSize, QFont::Medium);
    s.timeLabelColour = Theme::color(Theme::Role::HeadingText);
    s.entryFont = calendarFont(c.fontSize + 0.5, QFont::Medium);
    s.entryTextColour = Qt::white;
    s.resourceFont = calendarFont(c.fontSize, QFont::Medium);
    s.todayColour = Theme::color(Theme::Role::Secondary);
    s.selectionColour = Theme::color(Theme::Role::Secondary);
    return s;
}

} // namespace

PensionTimeline::PensionTimeline(ScheduleController *controller, CalendarCaseHoraireDataSource *events, QWidget *parent)
    : QWidget(parent), m_events(events)
{
    setObjectName(QStringLiteral("boardingTimeline"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new ScheduleView(this);
    m_view->setObjectName(QStringLiteral("boardingView"));
    m_view->setController(controller);
    m_view->setDataSource(events);
    m_view->setNavigationArrows(true);
    m_view->setMinimumEntryMinutes(15);
    m_view->setToolTipTiming(10, 5000);
    // Mouse presses are delivered to the viewport rather than to the view, so the filter has to
    // sit there.
    m_view->viewport()->installEventFilter(this);
    layout->addWidget(m_view);

    CalendarCaseHoraireDataSource *source = events;
    m_view->setTilePainter([source](QPainter &painter, const ScheduleTile &tile) {
        caseHoraireBuilder(painter, tile, source->entry(tile.entry));
    });
    // m_tab is read when a tip is asked for, so a tab change takes effect without installing the
    // provider again.
    m_view->setToolTipProvider(
        [this, source](int entry) { return plainToolTip(caseHoraireToolTip(source->entry(entry), m_tab)); });
    connect(m_view, &ScheduleView::tapped, this, [this](const ScheduleHit &hit) { touched(hit, false); });
    connect(m_view, &ScheduleView::longPressed, this, [this](const ScheduleHit &hit) { touched(hit, true); });
    connect(m_view, &ScheduleView::visibleRangeChanged, this, [this] {
        // Set at the first range report; until then showEvent stays silent, which avoids reporting
        // days the view has not settled yet.
        m_reported = true;
        reportShownDates();
    });

    // Created after the view, so it stacks above it.
    m_overlay = new LoadingOverlay(this);
}

void PensionTimeline::touched(const ScheduleHit &hit, bool longPress)
{
    // Outside the rows there is no groomer to work for.
    if (hit.resourceRow < 0)
        return;
    // The details are built from the hit and the same source the view draws, while the row's
    // resource id goes along as the groomer.
    const CalendarTapDetails details = CalendarTapDetails::from(hit, *m_events);
    if (longPress)
        emit longPressed(details, hit.resourceId);
    else
        emit tapped(details, hit.resourceId);
}

void PensionTimeline::refresh(const Config &config, bool loading, int tab)
{
    // The overlay and the tab are updated before the comparison, because they can change while the
    // configuration stays the same.
    m_overlay->setBusy(loading);
    m_tab = tab;
    // m_applied is empty before the first call, so that call always goes on to configure the view.
    if (m_applied == config)
        return;
    // Hours outside the day are cut to 0 and 24, and an interval of zero or less becomes 1.
    m_view->setHours(std::clamp(config.firstHour, 0.0, 24.0), std::clamp(config.lastHour, 0.0, 24.0));
    m_view->setNonWorkingDays(config.nonWorkingDays);
    m_view->setTimeInterval(std::max(1, config.interval));
    // -1 lets the timeline fit its slots to the width.
    m_view->setTimelineSlotWidth(config.cellWidth);
    m_view->setResourceRowHeight(config.cellHeight);
    // Fonts and tooltip styles depend on these two values alone, so a new cell width or interval
    // does not rebuild them.
    if (!m_applied || m_applied->fontSize != config.fontSize || m_applied->timeFormat != config.timeFormat) {
        m_view->setScheduleStyle(timelineStyle(config));
        styleCaseHoraireToolTips(m_view, config.fontSize);
    }
    // Stored last, since the test above still needs the previous configuration.
    m_applied = config;
}

bool PensionTimeline::eventFilter(QObject *watched, QEvent *event)
{
    // The menus open where the last press was.
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto *widget = qobject_cast<QWidget *>(watched)) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Converted to the top-level window's coordinates. The event is then passed on
            // unconsumed, so the view still handles the press.
            emit pressedAt(widget->window()->mapFromGlobal(mouse->globalPosition().toPoint()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PensionTimeline::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each return to the tab loads the days shown again; the first showing
    // is reported by the view itself.
    if (m_reported)
        reportShownDates();
}

void PensionTimeline::reportShownDates()
{
    // Once for a change of days and a return to the tab that come together;
    // the timeline speaks for the dates only while its tab is shown.
    if (m_reportQueued)
        return;
    m_reportQueued = true;
    // A zero timer fires once control is back in the event loop, so several calls in one turn give
    // one signal carrying the days visible by then. With this as context, it is dropped if the
    // timeline is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Lowered before the signal, so a slot that changes the days again can queue another
        // report.
        m_reportQueued = false;
        emit shownDatesChanged(m_view->visibleDates());
    });
}
