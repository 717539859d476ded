/*
 * Paints the timeline: days run from left to right, resources are rows, and each entry is a tile
 * across its minutes. paint() draws the grid and then the tiles inside a clip on the body, next
 * the row names and the day and time labels in clips of their own, and the separating lines last.
 * The parts share originX() and originY() as the scrolled corner of the content, so names move
 * with the rows and labels with the days.
 */
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "platform/scheduler/scheduleviewpainter.h"

void ScheduleTimelinePainter::paint()
{
    // The clip keeps scrolled tiles from running over the names on the left or the labels above,
    // which are painted afterwards.
    const QRectF body(g.left, g.bodyTop, g.width - g.left, g.bodyHeight());
    if (body.intersects(dirty)) {
        p.save();
        p.setClipRect(body);
        paintGrid();
        paintTiles();
        p.restore();
    }
    paintNames();
    paintDayLabels();

    if (g.header > 0 && !g.days.isEmpty())
        title(g.days.first());
    p.setPen(style.gridColour);
    p.drawLine(QLineF(0, g.bodyTop, g.width, g.bodyTop));
    p.drawLine(QLineF(g.left, g.header, g.left, g.height));
}

void ScheduleTimelinePainter::paintGrid()
{
    QVector<QLineF> slotLines;
    QVector<QLineF> dayLines;
    // Vertical lines end with the last row when the rows do not fill the height.
    const qreal bottom = std::min(g.height, originY() + g.rows * g.rowHeight);
    for (int d = 0; d < g.days.size(); ++d) {
        const qreal dayX = originX() + d * g.dayWidth;
        if (dayX > g.width || dayX + g.dayWidth < g.left)
            continue;
        dayLines.append(QLineF(dayX, g.bodyTop, dayX, bottom));
        // The first slot line is one slot in, as the day's own line stands at dayX. The half pixel
        // keeps a rounded sum from drawing one more slot line on the next day's border: at a day
        // width of 480 and slots of 20, the last is at 460.
        for (qreal x = dayX + slot(); x < dayX + g.dayWidth - 0.5; x += slot()) {
            if (x >= g.left && x <= g.width)
                slotLines.append(QLineF(x, g.bodyTop, x, bottom));
        }
    }
    for (int r = 0; r <= g.rows; ++r) {
        const qreal y = originY() + r * g.rowHeight;
        if (y >= g.bodyTop && y <= g.height)
            dayLines.append(QLineF(g.left, y, std::min(g.width, originX() + g.content), y));
    }
    // Slot lines are lighter and go first, so the darker day and row lines cover them where they
    // cross.
    p.setPen(style.gridColour.lighter(110));
    p.drawLines(slotLines);
    p.setPen(style.gridColour.darker(115));
    p.drawLines(dayLines);
}

void ScheduleTimelinePainter::paintTiles()
{
    for (int d = 0; d < g.days.size(); ++d) {
        const qreal dayX = originX() + d * g.dayWidth;
        if (dayX > dirty.right() + 1 || dayX + g.dayWidth < dirty.left())
            continue;
        // Minutes count from firstMinute: with 480 as the first minute and 2 pixels per minute, a
        // start at 540 lies 120 pixels into the day. Entries sharing a row split its height: in a
        // row of 60 with 3 columns, column 1 is 20 high and begins 20 down.
        for (const ScheduleSegment &s : timelineSegments(g.days[d])) {
            const qreal x = dayX + (s.start - firstMinute) * g.perMinute;
            const qreal w = (s.end - s.start) * g.perMinute;
            const qreal h = g.rowHeight / s.columns;
            const qreal y = originY() + s.row * g.rowHeight + s.column * h;
            if (x > dirty.right() + 1 || x + w < dirty.left() || y > dirty.bottom() + 1 || y + h < dirty.top())
                continue;
            // One pixel less each way leaves a gap between neighbouring tiles.
            tile({s.entry, QRectF(x, y, w - 1, h - 1), ScheduleTile::Place::Timeline, g.days[d]});
        }
    }
}

// Row names, each with its colour.
void ScheduleTimelinePainter::paintNames()
{
    const QRectF names(0, g.bodyTop, g.left, g.bodyHeight());
    if (!names.intersects(dirty) || g.left <= 0)
        return;
    p.save();
    p.setClipRect(names);
    // The row number indexes both the geometry and this list, so g.rows must not exceed the number
    // of resources.
    const QList<ScheduleResource> &rows = resources();
    for (int r = 0; r < g.rows; ++r) {
        const QRectF row(0, originY() + r * g.rowHeight, g.left, g.rowHeight);
        if (row.bottom() < g.bodyTop || row.top() > g.height)
            continue;
        p.fillRect(QRectF(row.left() + 2, row.top() + 2, 4, row.height() - 4), rows[r].colour);
        label(
            ScheduleLabel::Resource, r, [&] { return rows[r].name; }, row.adjusted(10, 0, -2, 0),
            Qt::AlignLeft | Qt::AlignVCenter, style.resourceTextColour);
        p.setPen(style.gridColour);
        p.drawLine(QLineF(0, row.bottom(), g.left, row.bottom()));
    }
    p.restore();
}

// Day labels over time labels.
void ScheduleTimelinePainter::paintDayLabels()
{
    if (g.viewHeader <= 0)
        return;
    p.save();
    p.setClipRect(QRectF(g.left, g.header, g.width - g.left, g.viewHeader));
    const qreal half = g.viewHeader / 2;
    for (int d = 0; d < g.days.size(); ++d) {
        const QDate day = g.days[d];
        const qreal dayX = originX() + d * g.dayWidth;
        if (dayX > g.width || dayX + g.dayWidth < g.left)
            continue;
        // The label is centred on the visible part of the day, so it stays readable while the day
        // is partly scrolled out. With the body from 100 to 800, a day from -200 to 280 gets a box
        // from 100 to 280.
        const QRectF dayRect(std::max(dayX, g.left), g.header,
                             std::min(dayX + g.dayWidth, g.width) - std::max(dayX, g.left), half);
        label(
            ScheduleLabel::TimelineDay, day.toJulianDay(),
            [&] {
                return loc.toString(day, style.dayPattern) + QLatin1Char(' ') + loc.toString(day, style.datePattern);
            },
            dayRect, Qt::AlignCenter, style.dateColour);
        paintTimeLabels(dayX, g.header + half);
    }
    p.restore();
}

// The times of one day's slots, as many as fit side by side.
void ScheduleTimelinePainter::paintTimeLabels(qreal dayX, qreal top)
{
    const qreal labelHeight = QFontMetricsF(style.timeLabelFont).height();
    const qreal labelWidth = QFontMetricsF(style.timeLabelFont).horizontalAdvance(QStringLiteral("00:00")) + 4;
    // Slots per label, rounded up so that labels do not overlap: a label 40 wide over slots of 15
    // gives every third slot.
    const int every = std::max(1, int(std::ceil(labelWidth / std::max<qreal>(1, slot()))));
    for (int k = 0;; k += every) {
        const double minute = firstMinute + double(k) * interval;
        if (minute >= lastMinute)
            break;
        const qreal x = dayX + k * slot();
        // A label that would run into the next day is left out.
        if (x > g.width || x + labelWidth > dayX + g.dayWidth)
            break;
        // Left of the body, so later labels may still come into view; hence no break here.
        if (x + labelWidth < g.left)
            continue;
        timeLabel(minute, QRectF(x + 2, top, labelWidth, labelHeight), Qt::AlignLeft | Qt::AlignVCenter);
    }
}
