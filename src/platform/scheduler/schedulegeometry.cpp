// The geometry of a ScheduleView and what lies at a point of it, kept side by
// side so a change of where things go is made to both at once.

#include "platform/scheduler/schedulegeometry.h"

#include <QScrollBar>
#include <cmath>

#include "platform/scheduler/scheduleviewgroup.h"

namespace
{

// The entry under the pointer, when there is one, is what the hit reports.
void onEntryOr(ScheduleHit &hit, const std::optional<SchedulePlacedTile> &tile, ScheduleHit::Element element)
{
    hit.element = tile ? ScheduleHit::Element::Appointment : element;
    if (tile)
        hit.entries << tile->entry;
}

} // namespace

// Works out one frame of numbers from the current size, style and scroll position, which the tile
// lookups and hit functions below then share. Widths and heights from the style are floored at 0
// or 1, so the divisions made from them later stay meaningful. Scroll offsets are stored but not
// applied here; whoever places or finds something in a scrolled area subtracts or adds them.
ScheduleGeometry ScheduleView::layoutGeometry() const
{
    ScheduleGeometry g;
    g.kind = kind();
    g.days = visibleDates();
    g.width = viewport()->width();
    g.height = viewport()->height();
    g.scrollX = horizontalScrollBar()->value();
    g.scrollY = verticalScrollBar()->value();
    g.header = std::max<qreal>(0, m_style.headerHeight);
    g.viewHeader = std::max<qreal>(0, m_style.viewHeaderHeight);
    // Used as a divisor below, so the last minute shown must lie after the first.
    const qreal dayMinutes = m_lastMinute - m_firstMinute;
    // At least 1, so an empty list of dates does not divide the width by zero.
    const int dayCount = int(std::max<qsizetype>(1, g.days.size()));

    switch (g.kind) {
    case ScheduleViewKind::Day:
    case ScheduleViewKind::Week:
    case ScheduleViewKind::WorkWeek: {
        allDaySpans(g.days, &g.allDayLanes);
        // Beside other calendars, the strip is as tall as the tallest, so the hours line up.
        if (m_group)
            g.allDayLanes = std::max(g.allDayLanes, m_group->allDayLanes());
        // With no all-day entry the strip still keeps the height of one row.
        g.allDay = std::max(1, g.allDayLanes) * std::max<qreal>(1, m_style.allDayRowHeight);
        g.bodyTop = g.header + g.viewHeader + g.allDay;
        g.left = std::max<qreal>(0, m_style.timeRulerWidth);
        g.column = std::max<qreal>(0, g.width - g.left) / dayCount;
        // Without a fixed slot height the hours fill the body exactly: a body of 600 pixels
        // showing 600 minutes in slots of 30 gives a slot of 30 pixels, 1 pixel per minute and a
        // content of 600, so nothing is left to scroll.
        const qreal slot = m_slotHeight > 0 ? m_slotHeight : g.bodyHeight() * m_interval / dayMinutes;
        // The floor keeps the scale above zero when the body has no height, since hitTimeSlots
        // divides by it.
        g.perMinute = std::max<qreal>(0.01, slot / m_interval);
        g.content = dayMinutes * g.perMinute;
        break;
    }
    case ScheduleViewKind::Month: {
        g.bodyTop = g.header + g.viewHeader;
        g.left = std::max<qreal>(0, m_style.timeRulerWidth);
        // The month grid spans the full width; g.left counts in the agenda below it and not in the
        // cells.
        g.column = g.width / 7;
        const qreal agenda = m_style.agendaHeight > 0 ? m_style.agendaHeight : g.bodyHeight() / 3;
        // An agenda taller than the body is held at bodyTop, which leaves the cells a height of 0
        // rather than a negative one. With a height of 900, a bodyTop of 60 and no fixed agenda
        // height, the agenda takes 840 / 3 = 280, starts at 620 and leaves six rows of 560 / 6,
        // about 93 pixels.
        g.agendaTop = std::max(g.bodyTop, g.height - agenda);
        g.cellHeight = (g.agendaTop - g.bodyTop) / 6;
        g.content = agendaEntries().size() * std::max<qreal>(1, m_style.agendaItemHeight);
        break;
    }
    case ScheduleViewKind::Timeline: {
        // Stays ahead of the reading of m_resources below, which settles the number of rows.
        ensureIndex();
        g.bodyTop = g.header + g.viewHeader;
        g.left = std::max<qreal>(0, m_style.resourceHeaderWidth);
        const qreal across = std::max<qreal>(1, g.width - g.left);
        // Without a fixed slot width all the days fit side by side: 1400 pixels for 7 days of 600
        // minutes in slots of 60 give a slot of 20, a third of a pixel per minute and days 200
        // pixels wide.
        const qreal slot =
            m_timelineSlotWidth > 0 ? m_timelineSlotWidth : across * m_interval / (dayMinutes * dayCount);
        g.perMinute = std::max<qreal>(0.01, slot / m_interval);
        g.dayWidth = dayMinutes * g.perMinute;
        g.column = g.dayWidth;
        g.content = g.dayWidth * dayCount;
        g.rows = int(m_resources.size());
        const qreal fill = g.rows > 0 ? g.bodyHeight() / g.rows : 0;
        // Rows stretch to fill the body but do not shrink below the set height. With a set height
        // of 60 in a body of 600, 3 rows get 200 each, while 20 rows would get 30 and so stay at
        // 60 and scroll.
        g.rowHeight = std::max<qreal>({1, m_resourceRowHeight, fill});
        break;
    }
    }
    return g;
}

// Rounds a minute of the day down to the start of its slot, counting slots from the first minute
// shown and not from midnight. A minute before the hours gives the first slot, one past them the
// last.
QDateTime ScheduleView::slotAt(QDate day, double minute) const
{
    const double fromFirst = std::max(0.0, minute - m_firstMinute);
    double snapped = m_firstMinute + std::floor(fromFirst / m_interval) * m_interval;
    // The 1 taken off keeps an end that falls on a slot boundary from opening a slot of its own.
    // For hours 480 to 1080 in slots of 60, minute 1100 snaps to 1080, which is outside, and
    // becomes 480 + floor(599 / 60) * 60 = 1020.
    if (snapped >= m_lastMinute)
        snapped = m_firstMinute + std::floor((m_lastMinute - m_firstMinute - 1) / m_interval) * m_interval;
    // QTime cannot hold 24:00, so minute 1440 has to be written as midnight of the next day.
    const int whole = int(std::round(snapped));
    if (whole >= 1440)
        return QDateTime(day.addDays(1), QTime(0, 0));
    return QDateTime(day, QTime::fromMSecsSinceStartOfDay(whole * 60000));
}

// -1 on the backward arrow, 1 on the forward arrow, 0 elsewhere.
int ScheduleView::arrowAt(const ScheduleGeometry &g, const QPoint &pos) const
{
    // Each arrow is a square as wide as the header is high: with a header of 40 and a width of
    // 800, x below 40 is the backward arrow and x from 760 on the forward one.
    if (!m_navigationArrows || g.header <= 0 || pos.y() >= g.header)
        return 0;
    if (pos.x() < g.header)
        return -1;
    if (pos.x() >= g.width - g.header)
        return 1;
    return 0;
}

// Finds the entry drawn at a point by rebuilding the rectangles of its view from the geometry. The
// result is empty on free space and in the thin gaps between tiles.
std::optional<SchedulePlacedTile> ScheduleView::tileAt(const ScheduleGeometry &g, const QPoint &pos) const
{
    if (scheduleIsTimeSlotKind(g.kind))
        return timeSlotTileAt(g, QPointF(pos));
    if (g.kind == ScheduleViewKind::Month)
        return agendaTileAt(g, QPointF(pos));
    return timelineTileAt(g, QPointF(pos));
}

std::optional<SchedulePlacedTile> ScheduleView::timeSlotTileAt(const ScheduleGeometry &g, const QPointF &p) const
{
    // The left edge is tested before the division because int() truncates towards zero: a point
    // half a column left of the first day would otherwise count as column 0.
    if (p.x() < g.left || g.column <= 0)
        return std::nullopt;
    const int col = int((p.x() - g.left) / g.column);
    if (col < 0 || col >= g.days.size())
        return std::nullopt;
    const qreal allDayTop = g.header + g.viewHeader;
    // The all-day strip does not scroll, so scrollY plays no part in its rectangles.
    if (p.y() >= allDayTop && p.y() < g.bodyTop) {
        int lanes = 0;
        const qreal rowH = std::max<qreal>(1, m_style.allDayRowHeight);
        for (const ScheduleAllDaySpan &span : allDaySpans(g.days, &lanes)) {
            // lastColumn is inclusive, hence the 1 added. With a left of 60 and columns of 100, a
            // span over columns 1 to 3 starts at 160 and is 299 wide, the last pixel being the gap
            // to its neighbour.
            const QRectF r(g.left + span.firstColumn * g.column, allDayTop + span.lane * rowH,
                           (span.lastColumn - span.firstColumn + 1) * g.column - 1, rowH - 1);
            if (r.contains(p))
                return SchedulePlacedTile{span.entry, r, ScheduleTile::Place::AllDay, g.days[span.firstColumn]};
        }
        return std::nullopt;
    }
    // Segments scrolled up lie behind the header rows, and this keeps them from being found there.
    if (p.y() < g.bodyTop)
        return std::nullopt;
    const QDate day = g.days[col];
    for (const ScheduleSegment &s : daySegments(day)) {
        // Overlapping entries share the day column: in a column of 100, the second of two starts
        // 50 pixels in and is 49 wide. Its top follows the clock, so a start at 600 with hours
        // from 480, 1 pixel per minute, a bodyTop of 100 and a scroll of 30 lies at 190.
        const qreal w = g.column / s.columns;
        const QRectF r(g.left + col * g.column + s.column * w,
                       g.bodyTop + (s.start - m_firstMinute) * g.perMinute - g.scrollY, w - 1,
                       (s.end - s.start) * g.perMinute - 1);
        if (r.contains(p))
            return SchedulePlacedTile{s.entry, r, ScheduleTile::Place::TimeSlot, day};
    }
    return std::nullopt;
}

std::optional<SchedulePlacedTile> ScheduleView::agendaTileAt(const ScheduleGeometry &g, const QPointF &p) const
{
    if (p.y() < g.agendaTop || p.x() < g.left)
        return std::nullopt;
    const qreal itemH = std::max<qreal>(1, m_style.agendaItemHeight);
    // The item is found by division instead of walking the list: 20 pixels below agendaTop,
    // scrolled by 45, with items of 30, is 65 / 30, item 2.
    const int k = int((p.y() - g.agendaTop + g.scrollY) / itemH);
    const QList<int> entries = agendaEntries();
    if (k < 0 || k >= entries.size())
        return std::nullopt;
    // The tile is inset by 4 pixels at the sides and 2 above and below, so a point in that margin
    // is on the agenda but on no entry.
    const QRectF r(g.left + 4, g.agendaTop + k * itemH - g.scrollY + 2, g.width - g.left - 8, itemH - 4);
    if (!r.contains(p))
        return std::nullopt;
    return SchedulePlacedTile{entries[k], r, ScheduleTile::Place::Agenda, agendaDay()};
}

std::optional<SchedulePlacedTile> ScheduleView::timelineTileAt(const ScheduleGeometry &g, const QPointF &p) const
{
    // Also keeps tiles scrolled to the left from being found under the resource names, and those
    // scrolled up from being found under the day names.
    if (p.x() < g.left || p.y() < g.bodyTop || g.dayWidth <= 0)
        return std::nullopt;
    // The day comes first, so the segments of that one day are enough to search.
    const int d = int((p.x() - g.left + g.scrollX) / g.dayWidth);
    if (d < 0 || d >= g.days.size())
        return std::nullopt;
    for (const ScheduleSegment &s : timelineSegments(g.days[d])) {
        // Here s.columns counts lanes stacked within a row: in a row of 60 with two lanes, the
        // second lies 30 pixels below the top of the row.
        const qreal h = g.rowHeight / s.columns;
        const QRectF r(g.left + d * g.dayWidth + (s.start - m_firstMinute) * g.perMinute - g.scrollX,
                       g.bodyTop + s.row * g.rowHeight + s.column * h - g.scrollY, (s.end - s.start) * g.perMinute - 1,
                       h - 1);
        if (r.contains(p))
            return SchedulePlacedTile{s.entry, r, ScheduleTile::Place::Timeline, g.days[d]};
    }
    return std::nullopt;
}

// Takes one geometry for the whole test, so the tile and the zone around it are judged by the same
// layout. The zone functions decide the element and date, and the tile, when found, replaces the
// zone as the element.
ScheduleHit ScheduleView::hitTest(const QPoint &pos) const
{
    const ScheduleGeometry g = layoutGeometry();
    ScheduleHit hit;
    // Set before the early return, so a hit on the header carries it too.
    hit.globalPos = viewport()->mapToGlobal(pos);
    if (pos.y() < g.header) {
        hit.element = ScheduleHit::Element::Header;
        return hit;
    }
    const std::optional<SchedulePlacedTile> tile = tileAt(g, pos);
    if (scheduleIsTimeSlotKind(g.kind))
        hitTimeSlots(g, QPointF(pos), tile, hit);
    else if (g.kind == ScheduleViewKind::Month)
        hitMonth(g, QPointF(pos), tile, hit);
    else
        hitTimeline(g, QPointF(pos), tile, hit);
    return hit;
}

void ScheduleView::hitTimeSlots(const ScheduleGeometry &g, const QPointF &pos,
                                const std::optional<SchedulePlacedTile> &tile, ScheduleHit &hit) const
{
    const qreal x = pos.x();
    const qreal y = pos.y();
    // -1 stands for no column when the columns have no width; x >= g.left is tested as well
    // because int() would turn a point just left of the days into column 0.
    const int col = g.column > 0 ? int((x - g.left) / g.column) : -1;
    const bool inColumns = x >= g.left && col >= 0 && col < g.days.size();
    if (y < g.header + g.viewHeader) {
        hit.element = inColumns ? ScheduleHit::Element::ViewHeader : ScheduleHit::Element::Header;
        if (inColumns)
            hit.dateTime = QDateTime(g.days[col], QTime(0, 0));
        return;
    }
    if (!inColumns) {
        // Beside the columns there is no day to report, so dateTime stays unset.
        hit.element = y < g.bodyTop ? ScheduleHit::Element::AllDayPanel : ScheduleHit::Element::TimeRuler;
        return;
    }
    const QDate day = g.days[col];
    if (y < g.bodyTop) {
        hit.dateTime = QDateTime(day, QTime(0, 0));
        onEntryOr(hit, tile, ScheduleHit::Element::AllDayPanel);
        return;
    }
    // Undoes the placing of the tiles: 90 pixels below bodyTop, scrolled by 30, at 2 pixels per
    // minute and with hours from 480, is minute 480 + 60 = 540.
    const double minute = m_firstMinute + (y - g.bodyTop + g.scrollY) / g.perMinute;
    // slotAt would pull such a minute back into the last slot, so the hit has to end here with no
    // date and no element set.
    if (minute >= m_lastMinute)
        return; // below the last slot
    hit.dateTime = slotAt(day, minute);
    onEntryOr(hit, tile, ScheduleHit::Element::CalendarCell);
}

void ScheduleView::hitMonth(const ScheduleGeometry &g, const QPointF &pos,
                            const std::optional<SchedulePlacedTile> &tile, ScheduleHit &hit) const
{
    const qreal x = pos.x();
    const qreal y = pos.y();
    if (y < g.bodyTop) {
        hit.element = ScheduleHit::Element::ViewHeader;
        return;
    }
    if (y < g.agendaTop) {
        // The clamps keep points on the outer edges within the 7 by 6 grid, whose cells index
        // g.days by row: row 2, column 2 is day 16, and the list must reach index 41. cellHeight
        // is above zero here, since y lies between bodyTop and agendaTop.
        const int col = std::clamp(int(x / g.column), 0, 6);
        const int row = std::clamp(int((y - g.bodyTop) / g.cellHeight), 0, 5);
        const QDate day = g.days[row * 7 + col];
        hit.element = ScheduleHit::Element::CalendarCell;
        hit.dateTime = QDateTime(day, QTime(0, 0));
        // A cell reports all that dayEntries gives for the day; the tile is empty here because
        // agendaTileAt finds nothing above agendaTop.
        hit.entries = dayEntries(day);
        return;
    }
    hit.dateTime = QDateTime(agendaDay(), QTime(0, 0));
    onEntryOr(hit, tile, ScheduleHit::Element::Agenda);
}

void ScheduleView::hitTimeline(const ScheduleGeometry &g, const QPointF &pos,
                               const std::optional<SchedulePlacedTile> &tile, ScheduleHit &hit) const
{
    const qreal x = pos.x();
    const qreal y = pos.y();
    const int d = g.dayWidth > 0 ? int((x - g.left + g.scrollX) / g.dayWidth) : -1;
    const bool inDays = x >= g.left && d >= 0 && d < g.days.size();
    if (y < g.bodyTop) {
        hit.element = inDays ? ScheduleHit::Element::ViewHeader : ScheduleHit::Element::Header;
        if (inDays)
            hit.dateTime = QDateTime(g.days[d], QTime(0, 0));
        return;
    }
    // The row is settled before the left edge is looked at, so a hit on a resource name and one on
    // a cell both carry the resource.
    const qreal rowY = y - g.bodyTop + g.scrollY;
    const int row = int(rowY / g.rowHeight);
    if (rowY >= 0 && row < g.rows) {
        hit.resourceRow = row;
        hit.resourceId = m_resources[row].id;
    }
    if (x < g.left) {
        // A resourceRow that is still negative means the point lies below the last row.
        hit.element = hit.resourceRow >= 0 ? ScheduleHit::Element::ResourceHeader : ScheduleHit::Element::None;
        return;
    }
    if (!inDays)
        return;
    // Taking off the days before leaves the distance within this one: 250 pixels along, with days
    // of 200 at a third of a pixel per minute, is 50 pixels into day 1, or 150 minutes. With hours
    // from 480 and slots of 60 that is minute 630, which slotAt brings to 600.
    const double minute = m_firstMinute + (x - g.left + g.scrollX - d * g.dayWidth) / g.perMinute;
    hit.dateTime = slotAt(g.days[d], minute);
    onEntryOr(hit, tile, ScheduleHit::Element::CalendarCell);
}
