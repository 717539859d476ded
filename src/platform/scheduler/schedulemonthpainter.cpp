/*
 * Paints the month view from top to bottom: title, weekday names, a grid of six weeks by seven
 * days, and an agenda for one day underneath. paint() keeps that order and hands each of the 42
 * days to paintDay(), which places the date and passes the remaining space to paintMarkers().
 * Positions come from the geometry g, whose days list must hold the 42 grid dates in order. Days
 * and agenda outside the dirty rectangle are skipped.
 */
#include <QFontMetricsF>
#include <QPainter>

#include "platform/scheduler/scheduleviewpainter.h"

void ScheduleMonthPainter::paint()
{
    const QDate display = controller()->displayDate().date();
    const QDateTime selected = controller()->selectedDate();

    if (g.header > 0)
        title(QDate(display.year(), display.month(), 1));
    for (int c = 0; c < 7 && g.viewHeader > 0; ++c) {
        const QDate day = g.days[c];
        label(
            ScheduleLabel::WeekdayName, day.dayOfWeek(), [&] { return loc.toString(day, style.dayPattern); },
            QRectF(c * g.column, g.header, g.column, g.viewHeader), Qt::AlignCenter, style.dayNameColour);
    }
    paintGrid();

    // The markers are ellipses and need smoothing; it is switched off again before the agenda is
    // painted.
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 42; ++k)
        paintDay(k, display, selected);
    p.setRenderHint(QPainter::Antialiasing, false);

    paintAgenda();
}

void ScheduleMonthPainter::paintGrid()
{
    QVector<QLineF> lines;
    // Six rows need seven horizontal lines, both edges included. The verticals below are just the
    // six inner ones, and they stop where the agenda begins.
    for (int r = 0; r <= 6; ++r)
        lines.append(QLineF(0, g.bodyTop + r * g.cellHeight, g.width, g.bodyTop + r * g.cellHeight));
    for (int c = 1; c < 7; ++c)
        lines.append(QLineF(c * g.column, g.bodyTop, c * g.column, g.agendaTop));
    p.setPen(style.gridColour);
    p.drawLines(lines);
}

// Day k of the grid: its date, its markers, its selection.
void ScheduleMonthPainter::paintDay(int k, QDate display, const QDateTime &selected)
{
    const QDate day = g.days[k];
    // Row and column follow from k: day 17 lies in column 3 (17 % 7) of row 2 (17 / 7), both
    // counted from 0.
    const QRectF cell((k % 7) * g.column, g.bodyTop + (k / 7) * g.cellHeight, g.column, g.cellHeight);
    if (!cell.intersects(dirty))
        return;
    const qreal dateHeight = QFontMetricsF(style.dateFont).height() + 4;
    const QRectF dateRect(cell.left(), cell.top() + 2, cell.width(), dateHeight);
    QColor colour = day.month() == display.month() ? style.dateColour : style.otherMonthColour;
    if (day == today) {
        todayDisc(dateRect);
        colour = Qt::white;
    }
    label(
        ScheduleLabel::Date, day.toJulianDay(), [&] { return loc.toString(day, style.datePattern); }, dateRect,
        Qt::AlignCenter, colour);
    paintMarkers(cell, dateRect, dayEntries(day));
    if (selected.isValid() && selected.date() == day)
        selection(cell);
}

// One marker per entry, as many as fit on the cell's free lines.
void ScheduleMonthPainter::paintMarkers(const QRectF &cell, const QRectF &dateRect, const QList<int> &entries)
{
    // The lower bound keeps the divisions below away from zero. With markers of 6 in a cell 100
    // wide, (100 - 4) / 8 gives 12 per line.
    const qreal marker = std::max<qreal>(2, style.markerSize);
    const int perLine = std::max(1, int((cell.width() - 4) / (marker + 2)));
    const int lineCount = std::max(0, int((cell.height() - dateRect.height() - 4) / (marker + 2)));
    const int shown = std::min<int>(int(entries.size()), perLine * lineCount);
    p.setPen(Qt::NoPen);
    for (int m = 0; m < shown; ++m) {
        const int line = m / perLine;
        const int inLine = std::min(perLine, shown - line * perLine);
        const qreal lineWidth = inLine * (marker + 2) - 2;
        const qreal x = cell.center().x() - lineWidth / 2 + (m % perLine) * (marker + 2);
        const qreal y = dateRect.bottom() + 2 + line * (marker + 2);
        p.setBrush(entryColour(entries[m]));
        p.drawEllipse(QRectF(x, y, marker, marker));
    }
}

void ScheduleMonthPainter::paintAgenda()
{
    const QRectF agenda(0, g.agendaTop, g.width, g.height - g.agendaTop);
    if (!agenda.intersects(dirty) || agenda.height() <= 0)
        return;
    p.save();
    // Items move with the scroll position, so without the clip a half-scrolled item would paint
    // over the grid.
    p.setClipRect(agenda);
    const QDate day = agendaDay();
    const qreal line = QFontMetricsF(style.agendaFont).height();
    label(
        ScheduleLabel::AgendaDay, day.toJulianDay(), [&] { return loc.toString(day, style.dayPattern); },
        QRectF(0, g.agendaTop + 4, g.left, line), Qt::AlignHCenter | Qt::AlignTop, style.agendaColour);
    label(
        ScheduleLabel::AgendaDate, day.toJulianDay(), [&] { return loc.toString(day, style.datePattern); },
        QRectF(0, g.agendaTop + 4 + line, g.left, line), Qt::AlignHCenter | Qt::AlignTop, style.agendaColour);
    const qreal itemH = std::max<qreal>(1, style.agendaItemHeight);
    const QList<int> entries = agendaEntries();
    for (int k = 0; k < entries.size(); ++k) {
        // With the agenda at 300, items 40 high and a scroll of 30, item 1 starts at 300 + 40 - 30
        // + 2 = 312.
        const QRectF r(g.left + 4, g.agendaTop + k * itemH - g.scrollY + 2, g.width - g.left - 8, itemH - 4);
        if (r.bottom() < g.agendaTop || r.top() > g.height)
            continue;
        tile({entries[k], r, ScheduleTile::Place::Agenda, day});
    }
    p.restore();
}
