/*
 * Drives the schedule widget: it turns a controller's view and date and a data source's entries
 * into cached layouts, scroll ranges, pointer events and painting. Changes end in redrawChanged()
 * or displayDateMoved(), which refresh the scroll bars and ask for a repaint; paintEvent() then
 * picks the painter for the current kind. The day index and the layouts are built on demand by
 * const getters, so every change must drop the caches it makes stale before the next read.
 * m_atOpening and m_scrollToDisplay decide whether the view still follows its opening position or
 * stays where the user scrolled.
 */
#include "platform/scheduler/scheduleview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleHints>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "platform/scheduler/cachedscrollbar.h"
#include "platform/scheduler/schedulegeometry.h"
#include "platform/scheduler/scheduleviewgroup.h"
#include "platform/scheduler/scheduleviewpainter.h"
#include "platform/system/freedmemory.h"
#include "platform/system/screenclock.h"

namespace
{

// Goes back to the nearest day that starts a week, or stays if the date is one. The + 7 keeps the
// remainder from going negative: for a Wednesday (3) and weeks from Sunday (7), (3 - 7 + 7) % 7
// steps back 3 days.
QDate weekStart(QDate date, Qt::DayOfWeek first)
{
    return date.addDays(-((date.dayOfWeek() - int(first) + 7) % 7));
}

// Laid-out days kept while the user moves around; beyond that the cache starts again.
constexpr qsizetype maxCachedDays = 400;

} // namespace

// Passes the tile's own rectangle as bounds, so that text in a tile too low for one line is cut at
// the tile and not at the smaller area. Without a cache or a source nothing is drawn.
void ScheduleTile::drawText(QPainter &painter, const QRectF &area, const QColor &colour) const
{
    if (textCache && source)
        textCache->draw(painter, entry, source->subject(entry), area, colour, rect);
}

ScheduleView::ScheduleView(QWidget *parent) : QAbstractScrollArea(parent), m_clock(&ScreenClock::system())
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBar(new CachedScrollBar(Qt::Horizontal, this));
    setVerticalScrollBar(new CachedScrollBar(Qt::Vertical, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Moves must arrive with no button held, or the tooltip timer would not start.
    viewport()->setMouseTracking(true);
    // Promises Qt that paintEvent() covers every pixel it is asked for, which is why that starts
    // by filling the background.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_ownController = new ScheduleController(this);
    m_textCache.setFont(m_style.entryFont);

    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&m_longPressTimer, &QTimer::timeout, this, [this] {
        if (!m_pressed || m_pressConsumed)
            return;
        // Marks the press as used, so that the release that follows does not count as a tap too.
        m_pressConsumed = true;
        ScheduleHit hit = hitTest(m_pressPos);
        hit.globalPos = m_pressGlobal;
        emit longPressed(hit);
    });
    m_toolTipTimer.setSingleShot(true);
    m_toolTipTimer.setInterval(700);
    connect(&m_toolTipTimer, &QTimer::timeout, this, &ScheduleView::showToolTip);

    // Null selects the view's own controller and connects it; m_ownController must exist by now.
    setController(nullptr);
}

ScheduleView::~ScheduleView()
{
    if (m_group)
        m_group->remove(this);
    // Children (the own controller, perhaps the data source) are deleted
    // after this object is gone: their signals must not reach it.
    for (const auto &c : std::as_const(m_controllerConnections))
        disconnect(c);
    disconnect(m_sourceConnection);
    disconnect(m_sourceAdded);
    disconnect(m_sourceGone);
}

// Follows the given controller, or the view's own one for null. Old connections go first, so a
// controller left behind can no longer move this view. If the followed one is destroyed, the view
// falls back to its own. A new controller also asks for a fresh scroll to the opening position.
void ScheduleView::setController(ScheduleController *controller)
{
    for (const auto &c : std::as_const(m_controllerConnections))
        disconnect(c);
    m_controllerConnections.clear();
    m_controller = controller ? controller : m_ownController;
    ScheduleController *c = m_controller;
    m_controllerConnections << connect(c, &ScheduleController::viewChanged, this,
                                       [this] {
                                           m_scrollToDisplay = true;
                                           displayDateMoved();
                                       })
                            << connect(c, &ScheduleController::displayDateChanged, this,
                                       [this] {
                                           // Paging keeps the time of day, and so the user's scroll position.
                                           const QTime time = this->controller()->displayDate().time();
                                           // Moving from one week to the next at the same time of
                                           // day leaves the scroll position alone; a new time asks
                                           // for a new scroll.
                                           if (time != m_displayTime)
                                               m_scrollToDisplay = true;
                                           displayDateMoved();
                                       })
                            << connect(c, &ScheduleController::timelineDaysChanged, this,
                                       [this] {
                                           // The number of timeline days has no effect on the
                                           // other kinds.
                                           if (kind() == ScheduleViewKind::Timeline)
                                               displayDateMoved();
                                       })
                            << connect(c, &ScheduleController::selectedDateChanged, viewport(),
                                       qOverload<>(&QWidget::update))
                            << connect(c, &QObject::destroyed, this, [this] { setController(nullptr); });
    m_scrollToDisplay = true;
    displayDateMoved();
}

ScheduleController *ScheduleView::controller() const
{
    // The fallback covers the moment when the followed controller is already gone but no other has
    // been set.
    return m_controller ? m_controller.data() : m_ownController;
}

// Swaps the source and its three connections. A general change drops all layouts, while an
// addition goes to entriesAdded(), which can keep most of them. Setting the same source again does
// nothing, not even a refresh.
void ScheduleView::setDataSource(ScheduleDataSource *source)
{
    if (source == m_source)
        return;
    disconnect(m_sourceConnection);
    disconnect(m_sourceAdded);
    m_source = source;
    disconnect(m_sourceGone);
    if (source) {
        m_sourceConnection = connect(source, &ScheduleDataSource::changed, this, &ScheduleView::dataChanged);
        m_sourceAdded = connect(source, &ScheduleDataSource::added, this, &ScheduleView::entriesAdded);
        // A source that goes away counts as a change of data, so that layouts made from its
        // entries do not outlive it.
        m_sourceGone = connect(source, &QObject::destroyed, this, &ScheduleView::dataChanged);
    }
    dataChanged();
}

void ScheduleView::setTilePainter(TilePainter painter)
{
    m_tilePainter = std::move(painter);
    viewport()->update();
}

void ScheduleView::setToolTipProvider(ToolTipProvider provider)
{
    m_toolTipProvider = std::move(provider);
}

void ScheduleView::setToolTipTiming(int waitMs, int showMs)
{
    m_toolTipTimer.setInterval(std::max(0, waitMs));
    m_toolTipShowMs = showMs;
}

// Takes hours and keeps whole minutes, with 0 and 24 standing in for values that are not finite.
// An empty or reversed range becomes one slot.
void ScheduleView::setHours(double firstHour, double lastHour)
{
    if (!std::isfinite(firstHour))
        firstHour = 0;
    if (!std::isfinite(lastHour))
        lastHour = 24;
    double first = std::round(std::clamp(firstHour, 0.0, 24.0) * 60.0);
    double last = std::round(std::clamp(lastHour, 0.0, 24.0) * 60.0);
    // Always at least one slot to show.
    if (last <= first) {
        // With an interval of 30, hours 18 to 8 become minutes 1080 to 1110, and 24 to 24 become
        // 1410 to 1440. The interval is at most 1440, so the start cannot fall below 0.
        first = std::min(first, 1440.0 - m_interval);
        last = std::min(1440.0, first + m_interval);
    }
    if (first == m_firstMinute && last == m_lastMinute)
        return;
    m_firstMinute = first;
    m_lastMinute = last;
    layoutChanged();
}

void ScheduleView::setTimeInterval(int minutes)
{
    // The interval divides minutes when slots are counted, so it must stay above zero.
    minutes = std::clamp(minutes, 1, 1440);
    if (minutes == m_interval)
        return;
    m_interval = minutes;
    layoutChanged();
}

void ScheduleView::setTimeSlotHeight(qreal height)
{
    m_slotHeight = height;
    layoutChanged();
}

// Adds empty room under the content for scrolling. Entry positions do not depend on it, so the
// layouts are kept.
void ScheduleView::setBottomMargin(int pixels)
{
    if (m_bottomMargin == pixels)
        return;
    m_bottomMargin = pixels;
    updateScrollBars();
    viewport()->update();
}

// Sets where the days open; a value that is not finite means no hour of its own, kept as NaN.
void ScheduleView::setOpeningHour(double hour)
{
    const double minute =
        std::isfinite(hour) ? std::round(std::clamp(hour, 0.0, 24.0) * 60.0) : std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal even to itself, so two unset values need their own test or each call would go
    // on.
    if (minute == m_openingMinute || (std::isnan(minute) && std::isnan(m_openingMinute)))
        return;
    m_openingMinute = minute;
    // Moves the view just when the user has not scrolled away from the opening position.
    if (m_atOpening)
        m_scrollToDisplay = true;
    updateScrollBars();
}

void ScheduleView::setTimelineSlotWidth(qreal width)
{
    m_timelineSlotWidth = width;
    layoutChanged();
}

void ScheduleView::setResourceRowHeight(qreal height)
{
    m_resourceRowHeight = height;
    layoutChanged();
}

void ScheduleView::setMinimumEntryMinutes(int minutes)
{
    minutes = std::clamp(minutes, 1, 1440);
    if (minutes == m_minimumMinutes)
        return;
    m_minimumMinutes = minutes;
    // The day index is built with this minimum, so dropping the layouts alone would leave a stale
    // index.
    dataChanged();
}

void ScheduleView::setNonWorkingDays(const QList<int> &days)
{
    if (days == m_nonWorkingDays)
        return;
    m_nonWorkingDays = days;
    // layoutChanged() keeps the all-day strip, so it has to be marked stale here, before the
    // scroll bars are worked out again.
    m_allDayValid = false;
    layoutChanged();
    rangeMayHaveChanged();
}

void ScheduleView::setFirstDayOfWeek(Qt::DayOfWeek day)
{
    if (day == m_firstDayOfWeek)
        return;
    m_firstDayOfWeek = day;
    m_allDayValid = false;
    layoutChanged();
    rangeMayHaveChanged();
}

void ScheduleView::setScheduleStyle(const ScheduleStyle &style)
{
    m_style = style;
    // The text cache measures with this font, and cached labels were made in the old style; both
    // are renewed before the repaint.
    m_textCache.setFont(style.entryFont);
    m_labels.clear();
    layoutChanged();
}

void ScheduleView::setNavigationArrows(bool shown)
{
    m_navigationArrows = shown;
    viewport()->update();
}

void ScheduleView::setLongPressInterval(int ms)
{
    m_longPressTimer.setInterval(std::max(1, ms));
}

// Keeps the address and no copy, so the clock must outlive the view or be replaced first.
void ScheduleView::setClock(const ScreenClock &clock)
{
    m_clock = &clock;
    viewport()->update();
}

QDate ScheduleView::today() const
{
    return m_clock->now().date();
}

ScheduleViewKind ScheduleView::kind() const
{
    return controller()->view();
}

// Lists the dates on screen in display order; painters use the position in this list as column or
// grid cell. Week kinds begin at the first day of the week, and the work week leaves out the
// non-working days. Month gives six full weeks, whatever the month's length.
QList<QDate> ScheduleView::visibleDates() const
{
    const QDate date = controller()->displayDate().date();
    QList<QDate> days;
    switch (kind()) {
    case ScheduleViewKind::Day:
        days << date;
        break;
    case ScheduleViewKind::Week:
    case ScheduleViewKind::WorkWeek: {
        const QDate start = weekStart(date, m_firstDayOfWeek);
        for (int i = 0; i < 7; ++i) {
            const QDate day = start.addDays(i);
            if (kind() == ScheduleViewKind::Week || !m_nonWorkingDays.contains(day.dayOfWeek()))
                days << day;
        }
        // Every day hidden would leave nothing to tap: show the whole week.
        if (days.isEmpty()) {
            for (int i = 0; i < 7; ++i)
                days << start.addDays(i);
        }
        break;
    }
    case ScheduleViewKind::Month: {
        // The grid starts at the beginning of the week that holds the 1st: for a month starting on
        // a Wednesday and weeks from Monday, two days earlier.
        const QDate start = weekStart(QDate(date.year(), date.month(), 1), m_firstDayOfWeek);
        for (int i = 0; i < 42; ++i)
            days << start.addDays(i);
        break;
    }
    case ScheduleViewKind::Timeline:
        for (int i = 0; i < controller()->timelineDays(); ++i)
            days << date.addDays(i);
        break;
    }
    return days;
}

// ---- caches ---------------------------------------------------------------

void ScheduleView::ensureIndex() const
{
    if (m_indexValid)
        return;
    // The source may offer an index that is ready made and shared. It is used if its count and
    // minimum length match the present ones; otherwise the view builds its own.
    std::shared_ptr<const ScheduleDayIndex> given = m_source ? m_source->dayIndex(m_minimumMinutes) : nullptr;
    if (given && given->count() == m_source->count() && given->minimumMinutes() == m_minimumMinutes) {
        m_index = std::move(given);
    } else {
        auto built = std::make_shared<ScheduleDayIndex>();
        built->rebuild(m_source, m_minimumMinutes);
        m_index = std::move(built);
    }
    m_resources = m_source ? m_source->resources() : QList<ScheduleResource>();
    m_resourceRows.clear();
    for (int row = 0; row < m_resources.size(); ++row)
        m_resourceRows.insert(m_resources[row].id, row);
    m_indexValid = true;
}

// Returns the day's timed entries cut to the shown hours, with overlapping ones set side by side.
// The result is cached by Julian day, and a day without entries is stored too, so it is not worked
// out again.
QVector<ScheduleSegment> ScheduleView::daySegments(QDate day) const
{
    ensureIndex();
    auto it = m_dayLayouts.find(day.toJulianDay());
    if (it == m_dayLayouts.end()) {
        // Clearing invalidates the iterator, which is harmless because the insert below sets it
        // anew.
        if (m_dayLayouts.size() > maxCachedDays)
            m_dayLayouts.clear();
        QVector<ScheduleSegment> segments;
        if (m_source) {
            segments =
                scheduleDaySegments(*m_source, m_index->timed(day), day, m_firstMinute, m_lastMinute, m_minimumMinutes);
            scheduleSideBySide(segments);
        }
        it = m_dayLayouts.insert(day.toJulianDay(), segments);
    }
    return *it;
}

// Lays out one day by resource row. An entry gets a segment for each of its resources that has a
// row, so one with two such resources appears twice, and one with none does not appear.
QVector<ScheduleSegment> ScheduleView::timelineSegments(QDate day) const
{
    ensureIndex();
    auto it = m_timelineLayouts.find(day.toJulianDay());
    if (it == m_timelineLayouts.end()) {
        if (m_timelineLayouts.size() > maxCachedDays)
            m_timelineLayouts.clear();
        QVector<ScheduleSegment> segments;
        if (m_source) {
            const QVector<ScheduleSegment> timed =
                scheduleDaySegments(*m_source, m_index->timed(day), day, m_firstMinute, m_lastMinute, m_minimumMinutes);
            auto addOnRows = [&](const ScheduleSegment &segment) {
                for (const QString &id : m_source->resourceIds(segment.entry)) {
                    const auto row = m_resourceRows.constFind(id);
                    if (row == m_resourceRows.cend())
                        continue;
                    ScheduleSegment placed = segment;
                    placed.row = *row;
                    segments.append(placed);
                }
            };
            for (const ScheduleSegment &segment : timed)
                addOnRows(segment);
            // The timeline has no all-day strip, so an all-day entry becomes a bar over all the
            // shown hours.
            for (int entry : m_index->allDay(day))
                addOnRows({entry, m_firstMinute, m_lastMinute, 0, 0, 1});
            // Comes last, when each copy has its row and the all-day bars are in the list as well.
            scheduleSideBySide(segments);
        }
        it = m_timelineLayouts.insert(day.toJulianDay(), segments);
    }
    return *it;
}

// Remembers the result for one list of days; asking for another list replaces it. The number of
// lanes is stored alongside, so a cached answer can fill it in too.
QVector<ScheduleAllDaySpan> ScheduleView::allDaySpans(const QList<QDate> &days, int *lanes) const
{
    ensureIndex();
    if (!m_allDayValid || days != m_allDayDays) {
        m_allDayDays = days;
        m_allDayLanes = 0;
        m_allDaySpans =
            m_source ? scheduleAllDayLanes(*m_source, *m_index, days, &m_allDayLanes) : QVector<ScheduleAllDaySpan>();
        m_allDayValid = true;
    }
    if (lanes)
        *lanes = m_allDayLanes;
    return m_allDaySpans;
}

QList<int> ScheduleView::dayEntries(QDate day) const
{
    ensureIndex();
    QList<int> entries = m_index->allDay(day);
    QList<int> timed = m_index->timed(day);
    if (m_source) {
        // All-day entries lead and timed ones follow by start. The stable sort leaves entries with
        // equal starts in index order, so they do not swap places between paints.
        std::stable_sort(timed.begin(), timed.end(),
                         [this](int a, int b) { return m_source->startTime(a) < m_source->startTime(b); });
    }
    entries += timed;
    return entries;
}

QDate ScheduleView::agendaDay() const
{
    const QDateTime selected = controller()->selectedDate();
    return selected.isValid() ? selected.date() : controller()->displayDate().date();
}

QList<int> ScheduleView::agendaEntries() const
{
    return dayEntries(agendaDay());
}

// Drops the view's share of the index; a source that holds the same one keeps it. The next
// ensureIndex() fetches or builds another.
void ScheduleView::releaseIndex()
{
    m_indexValid = false;
    // The index of a long list takes milliseconds to free: not on the UI thread.
    if (m_index && m_index->count() >= 512)
        releaseLater(std::move(m_index));
    m_index.reset();
}

// The cheap path for entries appended to a known list. If the view knew 100 entries, kept must be
// 100; anything else is handled as a full change. Just the layouts of the given days are dropped,
// and the view is redrawn if one of those days is on screen. In a month the agenda's day counts
// too, since it may lie outside the grid.
void ScheduleView::entriesAdded(int kept, const QSet<qint64> &days)
{
    // Only the entries the view was told of followed by new ones is an addition.
    if (!m_source || kept != m_knownCount || m_source->count() < kept) {
        dataChanged();
        return;
    }
    m_knownCount = m_source->count();
    releaseIndex();
    for (const qint64 day : days) {
        m_dayLayouts.remove(day);
        m_timelineLayouts.remove(day);
    }
    m_allDayValid = false;
    // Texts are keyed by entry number, and kept entries hold on to theirs, so this removes just
    // the keys past the end of the list.
    m_textCache.forgetFrom(m_source->count());
    // Days that are not shown are laid out when they are: nothing on screen
    // moves, so the strip, the scroll and the paint stay as they are.
    bool shown = kind() == ScheduleViewKind::Month && days.contains(agendaDay().toJulianDay());
    for (const QDate &day : visibleDates())
        shown = shown || days.contains(day.toJulianDay());
    if (shown)
        redrawChanged();
}

// The full reset after any change of data: index, day layouts and all-day strip are all rebuilt on
// next use. The count is noted first, as entriesAdded() compares against it.
void ScheduleView::dataChanged()
{
    m_knownCount = m_source ? m_source->count() : 0;
    releaseIndex();
    m_dayLayouts.clear();
    m_timelineLayouts.clear();
    m_allDayValid = false;
    // Entries added after those shown, or the same ones built again, leave
    // the shown texts as they were: laying them out again would hold up the
    // first paint after every load.
    m_textCache.forgetFrom(m_source ? m_source->count() : 0);
    m_labels.forgetResources();
    redrawChanged();
}

// For settings that change how entries are placed but not which day they belong to. The index and
// the all-day strip are kept, so a caller that affects the strip must mark it stale itself.
void ScheduleView::layoutChanged()
{
    m_dayLayouts.clear();
    m_timelineLayouts.clear();
    redrawChanged();
}

void ScheduleView::redrawChanged()
{
    if (m_group)
        m_group->viewChanged(this);
    // Entries that came after the view opened may start earlier.
    if (m_atOpening)
        m_scrollToDisplay = true;
    // The flag above must be set before this call, which ends by applying a pending scroll.
    updateScrollBars();
    viewport()->update();
}

// ---- visible range --------------------------------------------------------

void ScheduleView::displayDateMoved()
{
    // Remembered so that the next change of date can tell paging from a new time of day.
    m_displayTime = controller()->displayDate().time();
    m_allDayValid = false;
    if (m_group)
        m_group->viewChanged(this);
    updateScrollBars();
    viewport()->update();
    rangeMayHaveChanged();
}

void ScheduleView::rangeMayHaveChanged()
{
    // Queued, so that a view and a date changed together report one range.
    if (!m_shown || m_rangeCheckQueued)
        return;
    m_rangeCheckQueued = true;
    QMetaObject::invokeMethod(this, &ScheduleView::emitRangeIfChanged, Qt::QueuedConnection);
}

void ScheduleView::emitRangeIfChanged()
{
    // Cleared before the signal goes out, so that a receiver that changes the date gets another
    // check queued.
    m_rangeCheckQueued = false;
    const QList<QDate> dates = visibleDates();
    // The first range is reported in any case; after that, just one that differs from the last.
    if (m_rangeReported && dates == m_reportedRange)
        return;
    m_rangeReported = true;
    m_reportedRange = dates;
    emit visibleRangeChanged(dates);
}

void ScheduleView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // Just the first show sets the ranges and applies a scroll that was waiting for it.
    if (!m_shown) {
        m_shown = true;
        updateScrollBars();
        rangeMayHaveChanged();
    }
}

// ---- geometry -------------------------------------------------------------

void ScheduleView::updateScrollBars()
{
    // A range that shrinks moves the bar: that is no scroll of the user's.
    {
        // While this is set, scrollContentsBy() does not take a moving bar for the user's hand.
        // The old value comes back at the end of the block.
        const QScopedValueRollback<bool> itself(m_scrollingItself, true);
        const ScheduleGeometry g = layoutGeometry();
        QScrollBar *h = horizontalScrollBar();
        QScrollBar *v = verticalScrollBar();
        switch (g.kind) {
        case ScheduleViewKind::Day:
        case ScheduleViewKind::Week:
        case ScheduleViewKind::WorkWeek:
        case ScheduleViewKind::Month: {
            // In a month the grid stands still and the agenda alone scrolls, so its height counts
            // as the visible part.
            const qreal shown = g.kind == ScheduleViewKind::Month ? g.height - g.agendaTop : g.bodyHeight();
            h->setRange(0, 0);
            // The range is what does not fit: content of 1440 with a margin of 20 in a body of 600
            // scrolls up to 860. If everything fits, it is 0.
            v->setRange(0, std::max(0, qRound(g.content + m_bottomMargin - shown)));
            v->setPageStep(std::max(1, int(shown)));
            v->setSingleStep(std::max(1, int(m_slotHeight > 0 ? m_slotHeight : 20)));
            break;
        }
        case ScheduleViewKind::Timeline: {
            const qreal across = g.width - g.left;
            h->setRange(0, std::max(0, qRound(g.content - across)));
            h->setPageStep(std::max(1, int(across)));
            h->setSingleStep(std::max(1, int(g.perMinute * m_interval)));
            v->setRange(0, std::max(0, qRound(g.rows * g.rowHeight + m_bottomMargin - g.bodyHeight())));
            v->setPageStep(std::max(1, int(g.bodyHeight())));
            v->setSingleStep(std::max(1, int(g.rowHeight / 2)));
            break;
        }
        }
    }
    // Must follow the new ranges, because a scroll bar limits its value to the range it has at
    // that moment.
    applyPendingScroll();
}

// Opens the days on the morning, once per change of view or date, as soon
// as the view has a size; the timeline brings the display date's time to
// its middle.
void ScheduleView::applyPendingScroll()
{
    // A request made before the first show stays pending, as the flag is cleared only after a
    // scroll was made.
    if (!m_scrollToDisplay || !m_shown)
        return;
    const ScheduleGeometry g = layoutGeometry();
    {
        const QScopedValueRollback<bool> itself(m_scrollingItself, true);
        if (scheduleIsTimeSlotKind(g.kind)) {
            // Views in a group take the group's minute in place of their own.
            const double minute = m_group ? m_group->openingMinute() : ownOpeningMinute();
            const qreal lowest = std::max<qreal>(0, g.content - g.bodyHeight());
            // With the first minute at 480, an opening at 540 and 2 pixels per minute, the bar
            // goes to 120. The upper limit leaves out the bottom margin, so the view does not open
            // on empty room.
            verticalScrollBar()->setValue(qRound(std::clamp<qreal>((minute - m_firstMinute) * g.perMinute, 0, lowest)));
        } else if (g.kind == ScheduleViewKind::Timeline) {
            const QDateTime display = controller()->displayDate();
            const double minute = display.time().msecsSinceStartOfDay() / 60000.0;
            const double offset = std::clamp(minute, m_firstMinute, m_lastMinute) - m_firstMinute;
            // Half the visible width is taken off to centre the time: 240 minutes in, at 2 pixels
            // per minute and 600 visible, gives 480 - 300 = 180. A negative result ends at the
            // bar's minimum, 0.
            horizontalScrollBar()->setValue(int(offset * g.perMinute - (g.width - g.left) / 2));
            verticalScrollBar()->setValue(0);
        } else {
            verticalScrollBar()->setValue(0);
        }
    }
    m_scrollToDisplay = false;
    // From here on the view follows its opening position through resizes and new data until the
    // user scrolls.
    m_atOpening = true;
}

// Counts the all-day lanes this view needs for its own dates, 0 for kinds without the strip.
int ScheduleView::ownAllDayLanes() const
{
    if (!scheduleIsTimeSlotKind(kind()))
        return 0;
    int lanes = 0;
    allDaySpans(visibleDates(), &lanes);
    return lanes;
}

// Finds the minute to open at: the set hour, or the first shown minute if none is set, moved
// earlier if a visible timed entry starts before it. With 480 set and an entry at 7:30 the result
// is 450, provided the shown hours reach that far.
double ScheduleView::ownOpeningMinute() const
{
    double minute = std::isnan(m_openingMinute) ? m_firstMinute : m_openingMinute;
    if (m_source && scheduleIsTimeSlotKind(kind())) {
        ensureIndex();
        for (const QDate day : visibleDates()) {
            for (int entry : m_index->timed(day)) {
                const QDateTime start = m_source->startTime(entry);
                // An entry that began on an earlier day is already running at midnight, so it
                // counts as minute 0.
                minute = std::min(minute, start.date() < day ? 0.0 : start.time().msecsSinceStartOfDay() / 60000.0);
            }
        }
    }
    return std::clamp(minute, m_firstMinute, m_lastMinute);
}

// Refreshes the view for its group. Unlike redrawChanged() it does not report back to the group,
// so the two cannot call each other in a circle.
void ScheduleView::groupChanged()
{
    if (m_atOpening)
        m_scrollToDisplay = true;
    updateScrollBars();
    viewport()->update();
}

void ScheduleView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Another height changes how far the days can scroll, so the opening position is worked out
    // again unless the user has left it.
    if (m_atOpening)
        m_scrollToDisplay = true;
    updateScrollBars();
}

// The distances are ignored: tiles are placed from the scroll position at each paint, so the whole
// viewport is painted again.
void ScheduleView::scrollContentsBy(int, int)
{
    if (!m_scrollingItself)
        m_atOpening = false;
    viewport()->update();
}

void ScheduleView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::FontChange) {
        // Cached labels hold texts formatted in the old locale or drawn in the old font.
        m_labels.clear();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

// ---- pointer --------------------------------------------------------------

void ScheduleView::beginPress(const QPoint &pos, const QPoint &globalPos)
{
    // A press runs from here to its release. Once m_pressConsumed is set, by a drag or a long
    // press, the release does nothing more.
    m_pressed = true;
    m_pressConsumed = false;
    m_pressPos = pos;
    m_pressGlobal = globalPos;
    m_longPressTimer.start();
    m_toolTipTimer.stop();
}

void ScheduleView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // The desktop's long press. Its menu opens where the pointer rests:
        // the tile's tip, on its way, would cover it.
        m_pressed = false;
        // With m_pressed cleared as well, a left press still held down is given up, and its
        // release is ignored.
        m_longPressTimer.stop();
        m_toolTipTimer.stop();
        QToolTip::hideText();
        ScheduleHit hit = hitTest(pos);
        hit.globalPos = event->globalPosition().toPoint();
        emit longPressed(hit);
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton)
        beginPress(pos, event->globalPosition().toPoint());
    event->accept();
}

void ScheduleView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second click of a double click is a click of its own. Depending on
    // the platform it comes as a press followed by this event, or as this
    // event alone.
    if (event->button() == Qt::LeftButton && !m_pressed)
        beginPress(event->position().toPoint(), event->globalPosition().toPoint());
    event->accept();
}

void ScheduleView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_pressed) {
        // Past the drag distance the press can become neither a tap nor a long press, even if the
        // pointer comes back.
        if ((pos - m_pressPos).manhattanLength() > QApplication::startDragDistance()) {
            m_pressConsumed = true;
            m_longPressTimer.stop();
        }
    } else if (m_toolTipProvider) {
        m_hoverPos = pos;
        // Each move starts the wait afresh, so the tip appears once the pointer has rested for the
        // whole interval.
        m_toolTipTimer.start();
    }
    event->accept();
}

void ScheduleView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->accept();
        return;
    }
    m_pressed = false;
    m_longPressTimer.stop();
    if (m_pressConsumed) {
        event->accept();
        return;
    }
    // The place of the press counts, not that of the release, which may be a few pixels off.
    // Arrows are tested before the content, and a tap on one pages without being reported as
    // tapped.
    const int arrow = arrowAt(layoutGeometry(), m_pressPos);
    if (arrow != 0) {
        if (arrow < 0)
            controller()->backward();
        else
            controller()->forward();
        event->accept();
        return;
    }
    ScheduleHit hit = hitTest(m_pressPos);
    hit.globalPos = m_pressGlobal;
    using E = ScheduleHit::Element;
    // Taps elsewhere are reported but select nothing. The selection is set before the signal, so
    // receivers already see the new date.
    if (hit.dateTime.isValid() &&
        (hit.element == E::CalendarCell || hit.element == E::Appointment || hit.element == E::AllDayPanel))
        controller()->setSelectedDate(hit.dateTime);
    emit tapped(hit);
    event->accept();
}

bool ScheduleView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        return true; // shown by our own timer, with our own wait
    case QEvent::ContextMenu:
        // A right click is already reported as a long press.
        if (static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse) {
            event->accept();
            return true;
        }
        break;
    case QEvent::Leave:
        // Otherwise a tip could open for a tile the pointer has left.
        m_toolTipTimer.stop();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ScheduleView::showToolTip()
{
    if (!m_toolTipProvider)
        return;
    // The tile is looked up when the timer fires, so a scroll or change during the wait is taken
    // into account. With no tile or no text, a tip still open is hidden.
    const ScheduleGeometry g = layoutGeometry();
    const std::optional<SchedulePlacedTile> tile = tileAt(g, m_hoverPos);
    if (!tile) {
        QToolTip::hideText();
        return;
    }
    const QString text = m_toolTipProvider(tile->entry);
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // Above the tile: move up by the tip's own height and the offset Qt adds below the point.
    const QFontMetrics metrics(QToolTip::font());
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    // An estimate of the tip's height: 2 lines of 15 give 38, so the point handed to Qt lies 58
    // above the tile's top.
    const int tipHeight = lines * metrics.lineSpacing() + 8;
    const QPoint anchor(m_hoverPos.x(), int(tile->rect.top()));
    const QPoint global = viewport()->mapToGlobal(anchor) - QPoint(0, tipHeight + 20);
    // The tile's rectangle makes Qt hide the tip as soon as the pointer leaves the tile.
    QToolTip::showText(global, text, viewport(), tile->rect.toRect(), m_toolTipShowMs);
}

// Reads the geometry once, so that all painters of this pass agree on it. The background goes
// first, as the viewport is opaque, and the arrows last, on top of the view.
void ScheduleView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const ScheduleGeometry g = layoutGeometry();
    const QRect dirty = event->rect();
    p.fillRect(dirty, m_style.backgroundColour);
    if (scheduleIsTimeSlotKind(g.kind))
        ScheduleTimeSlotPainter(*this, p, g, dirty).paint();
    else if (g.kind == ScheduleViewKind::Month)
        ScheduleMonthPainter(*this, p, g, dirty).paint();
    else
        ScheduleTimelinePainter(*this, p, g, dirty).paint();
    ScheduleViewPainter(*this, p, g, dirty).paintArrows();
}
