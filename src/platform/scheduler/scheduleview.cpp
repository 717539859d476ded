#include "platform/scheduler/scheduleview.h"

#include "platform/scheduler/cachedscrollbar.h"
#include "platform/scheduler/scheduleviewgroup.h"
#include "platform/system/freedmemory.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleHints>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace
{

QDate weekStart(QDate date, Qt::DayOfWeek first)
{
    return date.addDays(-((date.dayOfWeek() - int(first) + 7) % 7));
}

// Laid-out days kept while the user moves around; beyond that the cache starts again.
constexpr qsizetype maxCachedDays = 400;
constexpr qsizetype maxCachedLabels = 4000;

bool isTimeSlotKind(ScheduleViewKind kind)
{
    return kind == ScheduleViewKind::Day || kind == ScheduleViewKind::Week || kind == ScheduleViewKind::WorkWeek;
}

} // namespace

void ScheduleTile::drawText(QPainter &painter, const QRectF &area, const QColor &colour) const
{
    if (textCache && source)
        textCache->draw(painter, entry, source->subject(entry), area, colour, rect);
}

// Where everything goes for the current size, view and scroll position.
struct ScheduleView::Geometry {
    ScheduleViewKind kind = ScheduleViewKind::Week;
    QList<QDate> days;
    qreal width = 0;
    qreal height = 0;
    qreal scrollX = 0;
    qreal scrollY = 0;

    qreal header = 0;     // title row
    qreal viewHeader = 0; // day names row
    qreal allDay = 0;     // all-day strip (time-slot views)
    qreal bodyTop = 0;
    qreal left = 0;      // time ruler, resource names or agenda label width
    qreal column = 0;    // width of a day column
    qreal perMinute = 0; // pixels per minute, down the day or across the timeline
    qreal content = 0;   // height (time slots, timeline rows, agenda) or width (timeline) scrolled
    int allDayLanes = 0;

    // Month view.
    qreal cellHeight = 0;
    qreal agendaTop = 0;

    // Timeline.
    qreal dayWidth = 0;
    qreal rowHeight = 0;
    int rows = 0;

    qreal bodyHeight() const { return std::max<qreal>(0, height - bodyTop); }
};

ScheduleView::ScheduleView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBar(new CachedScrollBar(Qt::Horizontal, this));
    setVerticalScrollBar(new CachedScrollBar(Qt::Vertical, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_ownController = new ScheduleController(this);
    m_textCache.setFont(m_style.entryFont);

    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&m_longPressTimer, &QTimer::timeout, this, [this] {
        if (!m_pressed || m_pressConsumed)
            return;
        m_pressConsumed = true;
        ScheduleHit hit = hitTest(m_pressPos);
        hit.globalPos = m_pressGlobal;
        emit longPressed(hit);
    });
    m_toolTipTimer.setSingleShot(true);
    m_toolTipTimer.setInterval(700);
    connect(&m_toolTipTimer, &QTimer::timeout, this, &ScheduleView::showToolTip);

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
                                           if (time != m_displayTime)
                                               m_scrollToDisplay = true;
                                           displayDateMoved();
                                       })
                            << connect(c, &ScheduleController::timelineDaysChanged, this,
                                       [this] {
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
    return m_controller ? m_controller.data() : m_ownController;
}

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

void ScheduleView::setBottomMargin(int pixels)
{
    if (m_bottomMargin == pixels)
        return;
    m_bottomMargin = pixels;
    updateScrollBars();
    viewport()->update();
}

void ScheduleView::setOpeningHour(double hour)
{
    const double minute =
        std::isfinite(hour) ? std::round(std::clamp(hour, 0.0, 24.0) * 60.0) : std::numeric_limits<double>::quiet_NaN();
    if (minute == m_openingMinute || (std::isnan(minute) && std::isnan(m_openingMinute)))
        return;
    m_openingMinute = minute;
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
    dataChanged();
}

void ScheduleView::setNonWorkingDays(const QList<int> &days)
{
    if (days == m_nonWorkingDays)
        return;
    m_nonWorkingDays = days;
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

ScheduleViewKind ScheduleView::kind() const
{
    return controller()->view();
}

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

QVector<ScheduleSegment> ScheduleView::daySegments(QDate day) const
{
    ensureIndex();
    auto it = m_dayLayouts.find(day.toJulianDay());
    if (it == m_dayLayouts.end()) {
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
            for (int entry : m_index->allDay(day))
                addOnRows({entry, m_firstMinute, m_lastMinute, 0, 0, 1});
            scheduleSideBySide(segments);
        }
        it = m_timelineLayouts.insert(day.toJulianDay(), segments);
    }
    return *it;
}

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

void ScheduleView::releaseIndex()
{
    m_indexValid = false;
    // The index of a long list takes milliseconds to free: not on the UI thread.
    if (m_index && m_index->count() >= 512)
        releaseLater(std::move(m_index));
    m_index.reset();
}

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
    m_textCache.forgetFrom(m_source->count());
    // Days that are not shown are laid out when they are: nothing on screen
    // moves, so the strip, the scroll and the paint stay as they are.
    bool shown = kind() == ScheduleViewKind::Month && days.contains(agendaDay().toJulianDay());
    for (const QDate &day : visibleDates())
        shown = shown || days.contains(day.toJulianDay());
    if (shown)
        redrawChanged();
}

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
    // Row names may have changed; dates and times have not.
    for (auto it = m_labels.begin(); it != m_labels.end();) {
        if ((it.key() >> 48) == qint64(Label::Resource))
            it = m_labels.erase(it);
        else
            ++it;
    }
    redrawChanged();
}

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
    updateScrollBars();
    viewport()->update();
}

// ---- visible range --------------------------------------------------------

void ScheduleView::displayDateMoved()
{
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
    m_rangeCheckQueued = false;
    const QList<QDate> dates = visibleDates();
    if (m_rangeReported && dates == m_reportedRange)
        return;
    m_rangeReported = true;
    m_reportedRange = dates;
    emit visibleRangeChanged(dates);
}

void ScheduleView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        updateScrollBars();
        rangeMayHaveChanged();
    }
}

// ---- geometry -------------------------------------------------------------

ScheduleView::Geometry ScheduleView::layoutGeometry() const
{
    Geometry g;
    g.kind = kind();
    g.days = visibleDates();
    g.width = viewport()->width();
    g.height = viewport()->height();
    g.scrollX = horizontalScrollBar()->value();
    g.scrollY = verticalScrollBar()->value();
    g.header = std::max<qreal>(0, m_style.headerHeight);
    g.viewHeader = std::max<qreal>(0, m_style.viewHeaderHeight);
    const qreal dayMinutes = m_lastMinute - m_firstMinute;
    const int dayCount = int(std::max<qsizetype>(1, g.days.size()));

    switch (g.kind) {
    case ScheduleViewKind::Day:
    case ScheduleViewKind::Week:
    case ScheduleViewKind::WorkWeek: {
        allDaySpans(g.days, &g.allDayLanes);
        // Beside other calendars, the strip is as tall as the tallest, so the hours line up.
        if (m_group)
            g.allDayLanes = std::max(g.allDayLanes, m_group->allDayLanes());
        g.allDay = std::max(1, g.allDayLanes) * std::max<qreal>(1, m_style.allDayRowHeight);
        g.bodyTop = g.header + g.viewHeader + g.allDay;
        g.left = std::max<qreal>(0, m_style.timeRulerWidth);
        g.column = std::max<qreal>(0, g.width - g.left) / dayCount;
        const qreal slot = m_slotHeight > 0 ? m_slotHeight : g.bodyHeight() * m_interval / dayMinutes;
        g.perMinute = std::max<qreal>(0.01, slot / m_interval);
        g.content = dayMinutes * g.perMinute;
        break;
    }
    case ScheduleViewKind::Month: {
        g.bodyTop = g.header + g.viewHeader;
        g.left = std::max<qreal>(0, m_style.timeRulerWidth);
        g.column = g.width / 7;
        const qreal agenda = m_style.agendaHeight > 0 ? m_style.agendaHeight : g.bodyHeight() / 3;
        g.agendaTop = std::max(g.bodyTop, g.height - agenda);
        g.cellHeight = (g.agendaTop - g.bodyTop) / 6;
        g.content = agendaEntries().size() * std::max<qreal>(1, m_style.agendaItemHeight);
        break;
    }
    case ScheduleViewKind::Timeline: {
        ensureIndex();
        g.bodyTop = g.header + g.viewHeader;
        g.left = std::max<qreal>(0, m_style.resourceHeaderWidth);
        const qreal across = std::max<qreal>(1, g.width - g.left);
        const qreal slot =
            m_timelineSlotWidth > 0 ? m_timelineSlotWidth : across * m_interval / (dayMinutes * dayCount);
        g.perMinute = std::max<qreal>(0.01, slot / m_interval);
        g.dayWidth = dayMinutes * g.perMinute;
        g.column = g.dayWidth;
        g.content = g.dayWidth * dayCount;
        g.rows = int(m_resources.size());
        const qreal fill = g.rows > 0 ? g.bodyHeight() / g.rows : 0;
        g.rowHeight = std::max<qreal>({1, m_resourceRowHeight, fill});
        break;
    }
    }
    return g;
}

void ScheduleView::updateScrollBars()
{
    // A range that shrinks moves the bar: that is no scroll of the user's.
    {
        const QScopedValueRollback<bool> itself(m_scrollingItself, true);
        const Geometry g = layoutGeometry();
        QScrollBar *h = horizontalScrollBar();
        QScrollBar *v = verticalScrollBar();
        switch (g.kind) {
        case ScheduleViewKind::Day:
        case ScheduleViewKind::Week:
        case ScheduleViewKind::WorkWeek:
        case ScheduleViewKind::Month: {
            const qreal shown = g.kind == ScheduleViewKind::Month ? g.height - g.agendaTop : g.bodyHeight();
            h->setRange(0, 0);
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
    applyPendingScroll();
}

// Opens the days on the morning, once per change of view or date, as soon
// as the view has a size; the timeline brings the display date's time to
// its middle.
void ScheduleView::applyPendingScroll()
{
    if (!m_scrollToDisplay || !m_shown)
        return;
    const Geometry g = layoutGeometry();
    {
        const QScopedValueRollback<bool> itself(m_scrollingItself, true);
        if (isTimeSlotKind(g.kind)) {
            const double minute = m_group ? m_group->openingMinute() : ownOpeningMinute();
            const qreal lowest = std::max<qreal>(0, g.content - g.bodyHeight());
            verticalScrollBar()->setValue(qRound(std::clamp<qreal>((minute - m_firstMinute) * g.perMinute, 0, lowest)));
        } else if (g.kind == ScheduleViewKind::Timeline) {
            const QDateTime display = controller()->displayDate();
            const double minute = display.time().msecsSinceStartOfDay() / 60000.0;
            const double offset = std::clamp(minute, m_firstMinute, m_lastMinute) - m_firstMinute;
            horizontalScrollBar()->setValue(int(offset * g.perMinute - (g.width - g.left) / 2));
            verticalScrollBar()->setValue(0);
        } else {
            verticalScrollBar()->setValue(0);
        }
    }
    m_scrollToDisplay = false;
    m_atOpening = true;
}

int ScheduleView::ownAllDayLanes() const
{
    if (!isTimeSlotKind(kind()))
        return 0;
    int lanes = 0;
    allDaySpans(visibleDates(), &lanes);
    return lanes;
}

double ScheduleView::ownOpeningMinute() const
{
    double minute = std::isnan(m_openingMinute) ? m_firstMinute : m_openingMinute;
    if (m_source && isTimeSlotKind(kind())) {
        ensureIndex();
        for (const QDate day : visibleDates()) {
            for (int entry : m_index->timed(day)) {
                const QDateTime start = m_source->startTime(entry);
                minute = std::min(minute, start.date() < day ? 0.0 : start.time().msecsSinceStartOfDay() / 60000.0);
            }
        }
    }
    return std::clamp(minute, m_firstMinute, m_lastMinute);
}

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
    if (m_atOpening)
        m_scrollToDisplay = true;
    updateScrollBars();
}

void ScheduleView::scrollContentsBy(int, int)
{
    if (!m_scrollingItself)
        m_atOpening = false;
    viewport()->update();
}

void ScheduleView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::FontChange) {
        m_labels.clear();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

QDateTime ScheduleView::slotAt(QDate day, double minute) const
{
    const double fromFirst = std::max(0.0, minute - m_firstMinute);
    double snapped = m_firstMinute + std::floor(fromFirst / m_interval) * m_interval;
    if (snapped >= m_lastMinute)
        snapped = m_firstMinute + std::floor((m_lastMinute - m_firstMinute - 1) / m_interval) * m_interval;
    const int whole = int(std::round(snapped));
    if (whole >= 1440)
        return QDateTime(day.addDays(1), QTime(0, 0));
    return QDateTime(day, QTime::fromMSecsSinceStartOfDay(whole * 60000));
}

// ---- hit testing ----------------------------------------------------------

std::optional<ScheduleView::PlacedTile> ScheduleView::tileAt(const Geometry &g, const QPoint &pos) const
{
    const QPointF p(pos);
    if (isTimeSlotKind(g.kind)) {
        if (p.x() < g.left || g.column <= 0)
            return std::nullopt;
        const int col = int((p.x() - g.left) / g.column);
        if (col < 0 || col >= g.days.size())
            return std::nullopt;
        const qreal allDayTop = g.header + g.viewHeader;
        if (p.y() >= allDayTop && p.y() < g.bodyTop) {
            int lanes = 0;
            const qreal rowH = std::max<qreal>(1, m_style.allDayRowHeight);
            for (const ScheduleAllDaySpan &span : allDaySpans(g.days, &lanes)) {
                const QRectF r(g.left + span.firstColumn * g.column, allDayTop + span.lane * rowH,
                               (span.lastColumn - span.firstColumn + 1) * g.column - 1, rowH - 1);
                if (r.contains(p))
                    return PlacedTile{span.entry, r, ScheduleTile::Place::AllDay, g.days[span.firstColumn]};
            }
            return std::nullopt;
        }
        if (p.y() < g.bodyTop)
            return std::nullopt;
        const QDate day = g.days[col];
        for (const ScheduleSegment &s : daySegments(day)) {
            const qreal w = g.column / s.columns;
            const QRectF r(g.left + col * g.column + s.column * w,
                           g.bodyTop + (s.start - m_firstMinute) * g.perMinute - g.scrollY, w - 1,
                           (s.end - s.start) * g.perMinute - 1);
            if (r.contains(p))
                return PlacedTile{s.entry, r, ScheduleTile::Place::TimeSlot, day};
        }
        return std::nullopt;
    }
    if (g.kind == ScheduleViewKind::Month) {
        if (p.y() < g.agendaTop || p.x() < g.left)
            return std::nullopt;
        const qreal itemH = std::max<qreal>(1, m_style.agendaItemHeight);
        const int k = int((p.y() - g.agendaTop + g.scrollY) / itemH);
        const QList<int> entries = agendaEntries();
        if (k < 0 || k >= entries.size())
            return std::nullopt;
        const QRectF r(g.left + 4, g.agendaTop + k * itemH - g.scrollY + 2, g.width - g.left - 8, itemH - 4);
        if (!r.contains(p))
            return std::nullopt;
        return PlacedTile{entries[k], r, ScheduleTile::Place::Agenda, agendaDay()};
    }
    // Timeline.
    if (p.x() < g.left || p.y() < g.bodyTop || g.dayWidth <= 0)
        return std::nullopt;
    const int d = int((p.x() - g.left + g.scrollX) / g.dayWidth);
    if (d < 0 || d >= g.days.size())
        return std::nullopt;
    for (const ScheduleSegment &s : timelineSegments(g.days[d])) {
        const qreal h = g.rowHeight / s.columns;
        const QRectF r(g.left + d * g.dayWidth + (s.start - m_firstMinute) * g.perMinute - g.scrollX,
                       g.bodyTop + s.row * g.rowHeight + s.column * h - g.scrollY, (s.end - s.start) * g.perMinute - 1,
                       h - 1);
        if (r.contains(p))
            return PlacedTile{s.entry, r, ScheduleTile::Place::Timeline, g.days[d]};
    }
    return std::nullopt;
}

ScheduleHit ScheduleView::hitTest(const QPoint &pos) const
{
    const Geometry g = layoutGeometry();
    ScheduleHit hit;
    hit.globalPos = viewport()->mapToGlobal(pos);
    const qreal x = pos.x();
    const qreal y = pos.y();
    if (y < g.header) {
        hit.element = ScheduleHit::Element::Header;
        return hit;
    }
    const std::optional<PlacedTile> tile = tileAt(g, pos);

    if (isTimeSlotKind(g.kind)) {
        const int col = g.column > 0 ? int((x - g.left) / g.column) : -1;
        const bool inColumns = x >= g.left && col >= 0 && col < g.days.size();
        if (y < g.header + g.viewHeader) {
            hit.element = inColumns ? ScheduleHit::Element::ViewHeader : ScheduleHit::Element::Header;
            if (inColumns)
                hit.dateTime = QDateTime(g.days[col], QTime(0, 0));
            return hit;
        }
        if (!inColumns) {
            hit.element = y < g.bodyTop ? ScheduleHit::Element::AllDayPanel : ScheduleHit::Element::TimeRuler;
            return hit;
        }
        const QDate day = g.days[col];
        if (y < g.bodyTop) {
            hit.dateTime = QDateTime(day, QTime(0, 0));
            hit.element = tile ? ScheduleHit::Element::Appointment : ScheduleHit::Element::AllDayPanel;
            if (tile)
                hit.entries << tile->entry;
            return hit;
        }
        const double minute = m_firstMinute + (y - g.bodyTop + g.scrollY) / g.perMinute;
        if (minute >= m_lastMinute)
            return hit; // below the last slot
        hit.dateTime = slotAt(day, minute);
        hit.element = tile ? ScheduleHit::Element::Appointment : ScheduleHit::Element::CalendarCell;
        if (tile)
            hit.entries << tile->entry;
        return hit;
    }

    if (g.kind == ScheduleViewKind::Month) {
        if (y < g.bodyTop) {
            hit.element = ScheduleHit::Element::ViewHeader;
            return hit;
        }
        if (y < g.agendaTop) {
            const int col = std::clamp(int(x / g.column), 0, 6);
            const int row = std::clamp(int((y - g.bodyTop) / g.cellHeight), 0, 5);
            const QDate day = g.days[row * 7 + col];
            hit.element = ScheduleHit::Element::CalendarCell;
            hit.dateTime = QDateTime(day, QTime(0, 0));
            hit.entries = dayEntries(day);
            return hit;
        }
        hit.dateTime = QDateTime(agendaDay(), QTime(0, 0));
        hit.element = tile ? ScheduleHit::Element::Appointment : ScheduleHit::Element::Agenda;
        if (tile)
            hit.entries << tile->entry;
        return hit;
    }

    // Timeline.
    const int d = g.dayWidth > 0 ? int((x - g.left + g.scrollX) / g.dayWidth) : -1;
    const bool inDays = x >= g.left && d >= 0 && d < g.days.size();
    if (y < g.bodyTop) {
        hit.element = inDays ? ScheduleHit::Element::ViewHeader : ScheduleHit::Element::Header;
        if (inDays)
            hit.dateTime = QDateTime(g.days[d], QTime(0, 0));
        return hit;
    }
    const qreal rowY = y - g.bodyTop + g.scrollY;
    const int row = int(rowY / g.rowHeight);
    if (rowY >= 0 && row < g.rows) {
        hit.resourceRow = row;
        hit.resourceId = m_resources[row].id;
    }
    if (x < g.left) {
        hit.element = hit.resourceRow >= 0 ? ScheduleHit::Element::ResourceHeader : ScheduleHit::Element::None;
        return hit;
    }
    if (!inDays)
        return hit;
    const double minute = m_firstMinute + (x - g.left + g.scrollX - d * g.dayWidth) / g.perMinute;
    hit.dateTime = slotAt(g.days[d], minute);
    hit.element = tile ? ScheduleHit::Element::Appointment : ScheduleHit::Element::CalendarCell;
    if (tile)
        hit.entries << tile->entry;
    return hit;
}

// ---- pointer --------------------------------------------------------------

void ScheduleView::beginPress(const QPoint &pos, const QPoint &globalPos)
{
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
        if ((pos - m_pressPos).manhattanLength() > QApplication::startDragDistance()) {
            m_pressConsumed = true;
            m_longPressTimer.stop();
        }
    } else if (m_toolTipProvider) {
        m_hoverPos = pos;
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
    const Geometry g = layoutGeometry();
    const std::optional<PlacedTile> tile = tileAt(g, m_hoverPos);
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
    const int tipHeight = lines * metrics.lineSpacing() + 8;
    const QPoint anchor(m_hoverPos.x(), int(tile->rect.top()));
    const QPoint global = viewport()->mapToGlobal(anchor) - QPoint(0, tipHeight + 20);
    QToolTip::showText(global, text, viewport(), tile->rect.toRect(), m_toolTipShowMs);
}

// -1 on the backward arrow, 1 on the forward arrow, 0 elsewhere.
int ScheduleView::arrowAt(const Geometry &g, const QPoint &pos) const
{
    if (!m_navigationArrows || g.header <= 0 || pos.y() >= g.header)
        return 0;
    if (pos.x() < g.header)
        return -1;
    if (pos.x() >= g.width - g.header)
        return 1;
    return 0;
}

// ---- painting -------------------------------------------------------------

void ScheduleView::paintArrows(QPainter &p, const Geometry &g)
{
    if (!m_navigationArrows || g.header <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_style.headerColour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal h = g.header;
    const qreal a = h * 0.18;
    const QPointF left(h / 2, h / 2);
    const QPointF right(g.width - h / 2, h / 2);
    p.drawPolyline(QPolygonF{left + QPointF(a / 2, -a), left + QPointF(-a / 2, 0), left + QPointF(a / 2, a)});
    p.drawPolyline(QPolygonF{right + QPointF(-a / 2, -a), right + QPointF(a / 2, 0), right + QPointF(-a / 2, a)});
    p.restore();
}

void ScheduleView::drawLabel(QPainter &p, Label kind, qint64 value, const std::function<QString()> &text,
                             const QRectF &rect, Qt::Alignment align, const QColor &colour)
{
    const qint64 key = (qint64(kind) << 48) ^ (value & ((qint64(1) << 48) - 1));
    auto it = m_labels.find(key);
    if (it == m_labels.end()) {
        if (m_labels.size() > maxCachedLabels)
            m_labels.clear();
        QStaticText label(text());
        label.setTextFormat(Qt::PlainText);
        const QFont *font = &m_style.timeLabelFont;
        switch (kind) {
        case Label::Title:
            font = &m_style.headerFont;
            break;
        case Label::DayName:
        case Label::WeekdayName:
            font = &m_style.dayNameFont;
            break;
        case Label::Date:
        case Label::TimelineDay:
            font = &m_style.dateFont;
            break;
        case Label::Time:
            font = &m_style.timeLabelFont;
            break;
        case Label::Resource:
            font = &m_style.resourceFont;
            break;
        case Label::AgendaDay:
        case Label::AgendaDate:
            font = &m_style.agendaFont;
            break;
        }
        label.prepare(QTransform(), *font);
        it = m_labels.insert(key, label);
    }
    const QSizeF size = it->size();
    qreal x = rect.left();
    if (align & Qt::AlignHCenter)
        x = rect.center().x() - size.width() / 2;
    else if (align & Qt::AlignRight)
        x = rect.right() - size.width();
    qreal y = rect.top();
    if (align & Qt::AlignVCenter)
        y = rect.center().y() - size.height() / 2;
    else if (align & Qt::AlignBottom)
        y = rect.bottom() - size.height();
    switch (kind) {
    case Label::Title:
        p.setFont(m_style.headerFont);
        break;
    case Label::DayName:
    case Label::WeekdayName:
        p.setFont(m_style.dayNameFont);
        break;
    case Label::Date:
    case Label::TimelineDay:
        p.setFont(m_style.dateFont);
        break;
    case Label::Time:
        p.setFont(m_style.timeLabelFont);
        break;
    case Label::Resource:
        p.setFont(m_style.resourceFont);
        break;
    case Label::AgendaDay:
    case Label::AgendaDate:
        p.setFont(m_style.agendaFont);
        break;
    }
    p.setPen(colour);
    if (size.width() > rect.width() + 0.5) {
        // Narrow columns ("Tous" with many calendars): cut the label at its
        // cell rather than let it run over the next one.
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
        p.drawStaticText(QPointF(rect.left(), y), *it);
        p.restore();
        return;
    }
    p.drawStaticText(QPointF(x, y), *it);
}

void ScheduleView::paintTile(QPainter &p, const PlacedTile &placed)
{
    ScheduleTile tile;
    tile.entry = placed.entry;
    tile.rect = placed.rect;
    tile.place = placed.place;
    tile.day = placed.day;
    tile.source = m_source;
    tile.textCache = &m_textCache;
    if (m_tilePainter) {
        m_tilePainter(p, tile);
        return;
    }
    p.fillRect(tile.rect, m_source->colour(tile.entry));
    tile.drawText(p, tile.rect.adjusted(2, 2, -2, -2), m_style.entryTextColour);
}

void ScheduleView::paintSelection(QPainter &p, const QRectF &rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_style.selectionColour, m_style.selectionWidth);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal inset = m_style.selectionWidth / 2;
    p.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), m_style.selectionRadius, m_style.selectionRadius);
    p.restore();
}

void ScheduleView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const Geometry g = layoutGeometry();
    const QRect dirty = event->rect();
    p.fillRect(dirty, m_style.backgroundColour);
    if (isTimeSlotKind(g.kind))
        paintTimeSlots(p, g, dirty);
    else if (g.kind == ScheduleViewKind::Month)
        paintMonth(p, g, dirty);
    else
        paintTimeline(p, g, dirty);
    paintArrows(p, g);
}

void ScheduleView::paintTimeSlots(QPainter &p, const Geometry &g, const QRect &dirty)
{
    const QLocale loc = locale();
    const QDate today = QDate::currentDate();
    const qreal allDayTop = g.header + g.viewHeader;
    const QRectF body(g.left, g.bodyTop, g.width - g.left, g.bodyHeight());
    const qreal slot = m_interval * g.perMinute;
    const qreal firstY = g.bodyTop - g.scrollY;
    const qreal lastY = firstY + g.content;

    // Body: grid, selection, tiles.
    if (body.intersects(dirty)) {
        p.save();
        p.setClipRect(body);
        QVector<QLineF> lines;
        const int firstSlot = std::max(0, int(std::floor((g.bodyTop - firstY) / slot)));
        for (int k = firstSlot;; ++k) {
            const qreal y = firstY + k * slot;
            if (y > g.height || y > lastY)
                break;
            lines.append(QLineF(g.left, y, g.width, y));
        }
        lines.append(QLineF(g.left, lastY, g.width, lastY));
        for (int c = 0; c <= g.days.size(); ++c) {
            const qreal x = g.left + c * g.column;
            lines.append(QLineF(x, g.bodyTop, x, std::min(g.height, lastY)));
        }
        p.setPen(m_style.gridColour);
        p.drawLines(lines);

        const QDateTime selected = controller()->selectedDate();
        if (selected.isValid()) {
            const int col = int(g.days.indexOf(selected.date()));
            const double minute = selected.time().msecsSinceStartOfDay() / 60000.0;
            if (col >= 0 && minute >= m_firstMinute && minute < m_lastMinute) {
                const double slotStart = m_firstMinute + std::floor((minute - m_firstMinute) / m_interval) * m_interval;
                paintSelection(p, QRectF(g.left + col * g.column, firstY + (slotStart - m_firstMinute) * g.perMinute,
                                         g.column, slot));
            }
        }

        for (int c = 0; c < g.days.size(); ++c) {
            const qreal x = g.left + c * g.column;
            if (x > dirty.right() + 1 || x + g.column < dirty.left())
                continue;
            const QDate day = g.days[c];
            for (const ScheduleSegment &s : daySegments(day)) {
                const qreal top = firstY + (s.start - m_firstMinute) * g.perMinute;
                const qreal height = (s.end - s.start) * g.perMinute;
                if (top > dirty.bottom() + 1 || top + height < dirty.top())
                    continue;
                const qreal w = g.column / s.columns;
                paintTile(
                    p, {s.entry, QRectF(x + s.column * w, top, w - 1, height - 1), ScheduleTile::Place::TimeSlot, day});
            }
        }
        p.restore();
    }

    // All-day strip.
    const QRectF strip(g.left, allDayTop, g.width - g.left, g.allDay);
    if (strip.intersects(dirty)) {
        p.save();
        p.setClipRect(strip);
        const qreal rowH = std::max<qreal>(1, m_style.allDayRowHeight);
        for (const ScheduleAllDaySpan &span : allDaySpans(g.days, nullptr)) {
            paintTile(p, {span.entry,
                          QRectF(g.left + span.firstColumn * g.column, allDayTop + span.lane * rowH,
                                 (span.lastColumn - span.firstColumn + 1) * g.column - 1, rowH - 1),
                          ScheduleTile::Place::AllDay, g.days[span.firstColumn]});
        }
        p.restore();
    }

    // Time ruler: a label every slot, or every few slots when they are too close.
    const QRectF ruler(0, g.bodyTop, g.left, g.bodyHeight());
    if (ruler.intersects(dirty) && g.left > 0) {
        p.save();
        p.setClipRect(ruler);
        const qreal labelHeight = QFontMetricsF(m_style.timeLabelFont).height();
        const int every = std::max(1, int(std::ceil(labelHeight / std::max<qreal>(1, slot))));
        for (int k = 0;; k += every) {
            const double minute = m_firstMinute + double(k) * m_interval;
            if (minute >= m_lastMinute)
                break;
            const qreal y = firstY + k * slot;
            if (y > g.height)
                break;
            if (y + labelHeight < g.bodyTop)
                continue;
            const int whole = int(std::round(minute));
            drawLabel(
                p, Label::Time, whole,
                [&] { return loc.toString(QTime::fromMSecsSinceStartOfDay(whole * 60000), m_style.timeLabelPattern); },
                QRectF(0, y + 1, g.left - 6, labelHeight), Qt::AlignRight | Qt::AlignTop, m_style.timeLabelColour);
        }
        p.restore();
    }

    // Day names and dates.
    if (g.viewHeader > 0) {
        const qreal half = g.viewHeader / 2;
        for (int c = 0; c < g.days.size(); ++c) {
            const QDate day = g.days[c];
            const QRectF cell(g.left + c * g.column, g.header, g.column, g.viewHeader);
            if (!cell.intersects(dirty))
                continue;
            drawLabel(
                p, Label::DayName, day.toJulianDay(), [&] { return loc.toString(day, m_style.dayPattern); },
                QRectF(cell.left(), cell.top(), cell.width(), half), Qt::AlignCenter, m_style.dayNameColour);
            const QRectF dateRect(cell.left(), cell.top() + half, cell.width(), half);
            QColor dateColour = m_style.dateColour;
            if (day == today) {
                const qreal d = std::min(dateRect.height(), dateRect.width()) - 2;
                p.save();
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(m_style.todayColour);
                p.drawEllipse(QRectF(dateRect.center().x() - d / 2, dateRect.center().y() - d / 2, d, d));
                p.restore();
                dateColour = Qt::white;
            }
            drawLabel(
                p, Label::Date, day.toJulianDay(), [&] { return loc.toString(day, m_style.datePattern); }, dateRect,
                Qt::AlignCenter, dateColour);
        }
    }

    // Title and the lines between the parts.
    if (g.header > 0 && !g.days.isEmpty()) {
        const QDate first = g.days.first();
        drawLabel(
            p, Label::Title, first.year() * 100 + first.month(),
            [&] { return loc.toString(first, m_style.headerPattern); }, QRectF(0, 0, g.width, g.header),
            Qt::AlignCenter, m_style.headerColour);
    }
    p.setPen(m_style.gridColour);
    p.drawLine(QLineF(0, allDayTop, g.width, allDayTop));
    p.drawLine(QLineF(0, g.bodyTop, g.width, g.bodyTop));
    p.drawLine(QLineF(g.left, g.header, g.left, g.height));
}

void ScheduleView::paintMonth(QPainter &p, const Geometry &g, const QRect &dirty)
{
    const QLocale loc = locale();
    const QDate today = QDate::currentDate();
    const QDate display = controller()->displayDate().date();
    const QDateTime selected = controller()->selectedDate();

    if (g.header > 0) {
        const QDate month(display.year(), display.month(), 1);
        drawLabel(
            p, Label::Title, month.year() * 100 + month.month(),
            [&] { return loc.toString(month, m_style.headerPattern); }, QRectF(0, 0, g.width, g.header),
            Qt::AlignCenter, m_style.headerColour);
    }
    for (int c = 0; c < 7 && g.viewHeader > 0; ++c) {
        const QDate day = g.days[c];
        drawLabel(
            p, Label::WeekdayName, day.dayOfWeek(), [&] { return loc.toString(day, m_style.dayPattern); },
            QRectF(c * g.column, g.header, g.column, g.viewHeader), Qt::AlignCenter, m_style.dayNameColour);
    }

    QVector<QLineF> lines;
    for (int r = 0; r <= 6; ++r)
        lines.append(QLineF(0, g.bodyTop + r * g.cellHeight, g.width, g.bodyTop + r * g.cellHeight));
    for (int c = 1; c < 7; ++c)
        lines.append(QLineF(c * g.column, g.bodyTop, c * g.column, g.agendaTop));
    p.setPen(m_style.gridColour);
    p.drawLines(lines);

    const qreal dateHeight = QFontMetricsF(m_style.dateFont).height() + 4;
    const qreal marker = std::max<qreal>(2, m_style.markerSize);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 42; ++k) {
        const QDate day = g.days[k];
        const QRectF cell((k % 7) * g.column, g.bodyTop + (k / 7) * g.cellHeight, g.column, g.cellHeight);
        if (!cell.intersects(dirty))
            continue;
        const QRectF dateRect(cell.left(), cell.top() + 2, cell.width(), dateHeight);
        QColor colour = day.month() == display.month() ? m_style.dateColour : m_style.otherMonthColour;
        if (day == today) {
            const qreal d = std::min(dateRect.height(), dateRect.width()) - 2;
            p.setPen(Qt::NoPen);
            p.setBrush(m_style.todayColour);
            p.drawEllipse(QRectF(dateRect.center().x() - d / 2, dateRect.center().y() - d / 2, d, d));
            colour = Qt::white;
        }
        drawLabel(
            p, Label::Date, day.toJulianDay(), [&] { return loc.toString(day, m_style.datePattern); }, dateRect,
            Qt::AlignCenter, colour);

        // One marker per entry, as many as fit on the cell's free lines.
        const QList<int> entries = dayEntries(day);
        const int perLine = std::max(1, int((cell.width() - 4) / (marker + 2)));
        const int lineCount = std::max(0, int((cell.height() - dateHeight - 4) / (marker + 2)));
        const int shown = std::min<int>(int(entries.size()), perLine * lineCount);
        p.setPen(Qt::NoPen);
        for (int m = 0; m < shown; ++m) {
            const int line = m / perLine;
            const int inLine = std::min(perLine, shown - line * perLine);
            const qreal lineWidth = inLine * (marker + 2) - 2;
            const qreal x = cell.center().x() - lineWidth / 2 + (m % perLine) * (marker + 2);
            const qreal y = dateRect.bottom() + 2 + line * (marker + 2);
            p.setBrush(m_source->colour(entries[m]));
            p.drawEllipse(QRectF(x, y, marker, marker));
        }
        if (selected.isValid() && selected.date() == day)
            paintSelection(p, cell);
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    // Agenda of the selected day.
    const QRectF agenda(0, g.agendaTop, g.width, g.height - g.agendaTop);
    if (agenda.intersects(dirty) && agenda.height() > 0) {
        p.save();
        p.setClipRect(agenda);
        const QDate day = agendaDay();
        const qreal line = QFontMetricsF(m_style.agendaFont).height();
        drawLabel(
            p, Label::AgendaDay, day.toJulianDay(), [&] { return loc.toString(day, m_style.dayPattern); },
            QRectF(0, g.agendaTop + 4, g.left, line), Qt::AlignHCenter | Qt::AlignTop, m_style.agendaColour);
        drawLabel(
            p, Label::AgendaDate, day.toJulianDay(), [&] { return loc.toString(day, m_style.datePattern); },
            QRectF(0, g.agendaTop + 4 + line, g.left, line), Qt::AlignHCenter | Qt::AlignTop, m_style.agendaColour);
        const qreal itemH = std::max<qreal>(1, m_style.agendaItemHeight);
        const QList<int> entries = agendaEntries();
        for (int k = 0; k < entries.size(); ++k) {
            const QRectF r(g.left + 4, g.agendaTop + k * itemH - g.scrollY + 2, g.width - g.left - 8, itemH - 4);
            if (r.bottom() < g.agendaTop || r.top() > g.height)
                continue;
            paintTile(p, {entries[k], r, ScheduleTile::Place::Agenda, day});
        }
        p.restore();
    }
}

void ScheduleView::paintTimeline(QPainter &p, const Geometry &g, const QRect &dirty)
{
    const QLocale loc = locale();
    const QRectF body(g.left, g.bodyTop, g.width - g.left, g.bodyHeight());
    const qreal slot = m_interval * g.perMinute;
    const qreal originX = g.left - g.scrollX;
    const qreal originY = g.bodyTop - g.scrollY;
    const int dayCount = int(g.days.size());

    if (body.intersects(dirty)) {
        p.save();
        p.setClipRect(body);
        QVector<QLineF> slotLines;
        QVector<QLineF> dayLines;
        const qreal bottom = std::min(g.height, originY + g.rows * g.rowHeight);
        for (int d = 0; d < dayCount; ++d) {
            const qreal dayX = originX + d * g.dayWidth;
            if (dayX > g.width || dayX + g.dayWidth < g.left)
                continue;
            dayLines.append(QLineF(dayX, g.bodyTop, dayX, bottom));
            for (qreal x = dayX + slot; x < dayX + g.dayWidth - 0.5; x += slot) {
                if (x >= g.left && x <= g.width)
                    slotLines.append(QLineF(x, g.bodyTop, x, bottom));
            }
        }
        for (int r = 0; r <= g.rows; ++r) {
            const qreal y = originY + r * g.rowHeight;
            if (y >= g.bodyTop && y <= g.height)
                dayLines.append(QLineF(g.left, y, std::min(g.width, originX + g.content), y));
        }
        p.setPen(m_style.gridColour.lighter(110));
        p.drawLines(slotLines);
        p.setPen(m_style.gridColour.darker(115));
        p.drawLines(dayLines);

        for (int d = 0; d < dayCount; ++d) {
            const qreal dayX = originX + d * g.dayWidth;
            if (dayX > dirty.right() + 1 || dayX + g.dayWidth < dirty.left())
                continue;
            for (const ScheduleSegment &s : timelineSegments(g.days[d])) {
                const qreal x = dayX + (s.start - m_firstMinute) * g.perMinute;
                const qreal w = (s.end - s.start) * g.perMinute;
                const qreal h = g.rowHeight / s.columns;
                const qreal y = originY + s.row * g.rowHeight + s.column * h;
                if (x > dirty.right() + 1 || x + w < dirty.left() || y > dirty.bottom() + 1 || y + h < dirty.top())
                    continue;
                paintTile(p, {s.entry, QRectF(x, y, w - 1, h - 1), ScheduleTile::Place::Timeline, g.days[d]});
            }
        }
        p.restore();
    }

    // Row names, each with its colour.
    const QRectF names(0, g.bodyTop, g.left, g.bodyHeight());
    if (names.intersects(dirty) && g.left > 0) {
        p.save();
        p.setClipRect(names);
        for (int r = 0; r < g.rows; ++r) {
            const QRectF row(0, originY + r * g.rowHeight, g.left, g.rowHeight);
            if (row.bottom() < g.bodyTop || row.top() > g.height)
                continue;
            p.fillRect(QRectF(row.left() + 2, row.top() + 2, 4, row.height() - 4), m_resources[r].colour);
            drawLabel(
                p, Label::Resource, r, [&] { return m_resources[r].name; }, row.adjusted(10, 0, -2, 0),
                Qt::AlignLeft | Qt::AlignVCenter, m_style.resourceTextColour);
            p.setPen(m_style.gridColour);
            p.drawLine(QLineF(0, row.bottom(), g.left, row.bottom()));
        }
        p.restore();
    }

    // Day labels over time labels.
    if (g.viewHeader > 0) {
        p.save();
        p.setClipRect(QRectF(g.left, g.header, g.width - g.left, g.viewHeader));
        const qreal half = g.viewHeader / 2;
        const qreal labelHeight = QFontMetricsF(m_style.timeLabelFont).height();
        const qreal labelWidth = QFontMetricsF(m_style.timeLabelFont).horizontalAdvance(QStringLiteral("00:00")) + 4;
        const int every = std::max(1, int(std::ceil(labelWidth / std::max<qreal>(1, slot))));
        for (int d = 0; d < dayCount; ++d) {
            const QDate day = g.days[d];
            const qreal dayX = originX + d * g.dayWidth;
            if (dayX > g.width || dayX + g.dayWidth < g.left)
                continue;
            const QRectF dayRect(std::max(dayX, g.left), g.header,
                                 std::min(dayX + g.dayWidth, g.width) - std::max(dayX, g.left), half);
            drawLabel(
                p, Label::TimelineDay, day.toJulianDay(),
                [&] {
                    return loc.toString(day, m_style.dayPattern) + QLatin1Char(' ') +
                           loc.toString(day, m_style.datePattern);
                },
                dayRect, Qt::AlignCenter, m_style.dateColour);
            for (int k = 0;; k += every) {
                const double minute = m_firstMinute + double(k) * m_interval;
                if (minute >= m_lastMinute)
                    break;
                const qreal x = dayX + k * slot;
                // A label that would run into the next day is left out.
                if (x > g.width || x + labelWidth > dayX + g.dayWidth)
                    break;
                if (x + labelWidth < g.left)
                    continue;
                const int whole = int(std::round(minute));
                drawLabel(
                    p, Label::Time, whole,
                    [&] {
                        return loc.toString(QTime::fromMSecsSinceStartOfDay(whole * 60000), m_style.timeLabelPattern);
                    },
                    QRectF(x + 2, g.header + half, labelWidth, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                    m_style.timeLabelColour);
            }
        }
        p.restore();
    }

    if (g.header > 0 && !g.days.isEmpty()) {
        const QDate first = g.days.first();
        drawLabel(
            p, Label::Title, first.year() * 100 + first.month(),
            [&] { return loc.toString(first, m_style.headerPattern); }, QRectF(0, 0, g.width, g.header),
            Qt::AlignCenter, m_style.headerColour);
    }
    p.setPen(m_style.gridColour);
    p.drawLine(QLineF(0, g.bodyTop, g.width, g.bodyTop));
    p.drawLine(QLineF(g.left, g.header, g.left, g.height));
}
