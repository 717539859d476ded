/*
 * Paints the day, week and work week views: a column per day, time running downwards. paint()
 * works out firstY, the scrolled position of the first shown minute, and the grid, selected slot,
 * tiles and ruler all measure from it. The grid comes first, then the selection, then the tiles
 * over both. The ruler and the header go through labelPart() with a callback that builds a second
 * painter of this class on the painter it receives and draws the labels there.
 */
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "platform/scheduler/scheduleviewpainter.h"

void ScheduleTimeSlotPainter::paint()
{
    const QRectF body(g.left, g.bodyTop, g.width - g.left, g.bodyHeight());
    const qreal firstY = g.bodyTop - g.scrollY;
    if (body.intersects(dirty)) {
        p.save();
        p.setClipRect(body);
        paintGrid(firstY, firstY + g.content);
        paintSelectedSlot(firstY);
        paintTiles(firstY);
        p.restore();
    }
    paintAllDay();
    paintRuler(firstY);
    paintHeader();

    // The lines between the parts.
    const qreal allDayTop = g.header + g.viewHeader;
    p.setPen(style.gridColour);
    // Drawn last and outside the clips, so that the separators lie over the parts they divide.
    p.drawLine(QLineF(0, allDayTop, g.width, allDayTop));
    p.drawLine(QLineF(0, g.bodyTop, g.width, g.bodyTop));
    p.drawLine(QLineF(g.left, g.header, g.left, g.height));
}

void ScheduleTimeSlotPainter::paintGrid(qreal firstY, qreal lastY)
{
    const qreal slot = interval * g.perMinute;
    QVector<QLineF> lines;
    const int firstSlot = std::max(0, int(std::floor((g.bodyTop - firstY) / slot)));
    for (int k = firstSlot;; ++k) {
        const qreal y = firstY + k * slot;
        if (y > g.height || y > lastY)
            break;
        lines.append(QLineF(g.left, y, g.width, y));
    }
    // Closes the day when the hours are no whole number of slots: 510 minutes in slots of 60 have
    // their last regular line at 480, and this one at 510.
    lines.append(QLineF(g.left, lastY, g.width, lastY));
    for (int c = 0; c <= g.days.size(); ++c) {
        const qreal x = g.left + c * g.column;
        lines.append(QLineF(x, g.bodyTop, x, std::min(g.height, lastY)));
    }
    p.setPen(style.gridColour);
    p.drawLines(lines);
}

void ScheduleTimeSlotPainter::paintSelectedSlot(qreal firstY)
{
    const QDateTime selected = controller()->selectedDate();
    if (!selected.isValid())
        return;
    // The index is -1 when the selected day is not among the shown ones, and then nothing is
    // marked.
    const int col = int(g.days.indexOf(selected.date()));
    const double minute = selected.time().msecsSinceStartOfDay() / 60000.0;
    if (col >= 0 && minute >= firstMinute && minute < lastMinute) {
        // Slots count from the first shown minute, not from midnight. From 480 in steps of 30, a
        // selection at 560 rounds down two whole steps to 540.
        const double slotStart = firstMinute + std::floor((minute - firstMinute) / interval) * interval;
        selection(QRectF(g.left + col * g.column, firstY + (slotStart - firstMinute) * g.perMinute, g.column,
                         interval * g.perMinute));
    }
}

void ScheduleTimeSlotPainter::paintTiles(qreal firstY)
{
    for (int c = 0; c < g.days.size(); ++c) {
        const qreal x = g.left + c * g.column;
        if (x > dirty.right() + 1 || x + g.column < dirty.left())
            continue;
        const QDate day = g.days[c];
        // Entries that overlap share the day's column: 200 wide with 2 columns gives each 100, and
        // column 1 starts 100 further right. The pixel taken off width and height separates the
        // tiles.
        for (const ScheduleSegment &s : daySegments(day)) {
            const qreal top = firstY + (s.start - firstMinute) * g.perMinute;
            const qreal height = (s.end - s.start) * g.perMinute;
            if (top > dirty.bottom() + 1 || top + height < dirty.top())
                continue;
            const qreal w = g.column / s.columns;
            tile({s.entry, QRectF(x + s.column * w, top, w - 1, height - 1), ScheduleTile::Place::TimeSlot, day});
        }
    }
}

void ScheduleTimeSlotPainter::paintAllDay()
{
    const qreal allDayTop = g.header + g.viewHeader;
    const QRectF strip(g.left, allDayTop, g.width - g.left, g.allDay);
    if (!strip.intersects(dirty))
        return;
    p.save();
    p.setClipRect(strip);
    const qreal rowH = std::max<qreal>(1, style.allDayRowHeight);
    // Both column numbers are inclusive, hence the + 1: a span over columns 1 to 3, each 100 wide,
    // is 299 wide. Its tile carries the date of its first shown column.
    for (const ScheduleAllDaySpan &span : allDaySpans()) {
        tile({span.entry,
              QRectF(g.left + span.firstColumn * g.column, allDayTop + span.lane * rowH,
                     (span.lastColumn - span.firstColumn + 1) * g.column - 1, rowH - 1),
              ScheduleTile::Place::AllDay, g.days[span.firstColumn]});
    }
    p.restore();
}

// A label every slot, or every few slots when they are too close.
void ScheduleTimeSlotPainter::paintRuler(qreal firstY)
{
    const QRectF ruler(0, g.bodyTop, g.left, g.bodyHeight());
    if (!ruler.intersects(dirty) || g.left <= 0)
        return;
    // The numbers given are those that decide which times appear and where: scroll position,
    // scale, hours and interval. The inner painter gets the whole ruler as its dirty area, so what
    // it draws does not depend on the update in progress.
    labelPart(ScheduleLabelPart::Ruler, ruler, {firstY, g.perMinute, firstMinute, lastMinute, qreal(interval)},
              [&](QPainter &painter) {
                  ScheduleTimeSlotPainter(view(), painter, g, ruler.toAlignedRect()).rulerLabels(ruler, firstY);
              });
}

void ScheduleTimeSlotPainter::rulerLabels(const QRectF &ruler, qreal firstY)
{
    p.save();
    p.setClipRect(ruler);
    const qreal slot = interval * g.perMinute;
    const qreal labelHeight = QFontMetricsF(style.timeLabelFont).height();
    // Slots per label, rounded up: text 16 high over slots of 6 needs every third slot.
    const int every = std::max(1, int(std::ceil(labelHeight / std::max<qreal>(1, slot))));
    for (int k = 0;; k += every) {
        const double minute = firstMinute + double(k) * interval;
        if (minute >= lastMinute)
            break;
        const qreal y = firstY + k * slot;
        if (y > g.height)
            break;
        // Still above the body, so go on to the next; past the lower edge the loop can end.
        if (y + labelHeight < g.bodyTop)
            continue;
        timeLabel(minute, QRectF(0, y + 1, g.left - 6, labelHeight), Qt::AlignRight | Qt::AlignTop);
    }
    p.restore();
}

// The title and the day names over the days, drawn as one.
void ScheduleTimeSlotPainter::paintHeader()
{
    const QRectF header(0, 0, g.width, g.header + g.viewHeader);
    if (!header.intersects(dirty))
        return;
    // Today belongs to the key because its disc moves at midnight while the shown days stay the
    // same.
    QList<qreal> key{g.left, g.column, qreal(today.toJulianDay())};
    for (const QDate day : g.days)
        key << qreal(day.toJulianDay());
    labelPart(ScheduleLabelPart::Header, header, key, [&](QPainter &painter) {
        ScheduleTimeSlotPainter(view(), painter, g, header.toAlignedRect()).headerLabels();
    });
}

void ScheduleTimeSlotPainter::headerLabels()
{
    if (g.header > 0 && !g.days.isEmpty())
        title(g.days.first());
    if (g.viewHeader <= 0)
        return;
    const qreal half = g.viewHeader / 2;
    for (int c = 0; c < g.days.size(); ++c) {
        const QDate day = g.days[c];
        const QRectF cell(g.left + c * g.column, g.header, g.column, g.viewHeader);
        if (!cell.intersects(dirty))
            continue;
        label(
            ScheduleLabel::DayName, day.toJulianDay(), [&] { return loc.toString(day, style.dayPattern); },
            QRectF(cell.left(), cell.top(), cell.width(), half), Qt::AlignCenter, style.dayNameColour);
        const QRectF dateRect(cell.left(), cell.top() + half, cell.width(), half);
        QColor dateColour = style.dateColour;
        // The disc comes before the label, so that the white date lies on top of it.
        if (day == today) {
            todayDisc(dateRect);
            dateColour = Qt::white;
        }
        label(
            ScheduleLabel::Date, day.toJulianDay(), [&] { return loc.toString(day, style.datePattern); }, dateRect,
            Qt::AlignCenter, dateColour);
    }
}
