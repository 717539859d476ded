/*
 * Holds the values one paint works with and draws the pieces that the day, month and timeline
 * painters share. Labels go through the view's own m_labels, identified by a kind and a number,
 * with the text supplied as a function. Tiles go to the view's tile painter when there is one, and
 * the remaining shapes are drawn here from the style's colours and sizes.
 */
#include "platform/scheduler/scheduleviewpainter.h"

#include <QPainter>
#include <cmath>

// The painter, geometry and style are held by reference and must outlive this object; the date,
// minute range and interval are copies, fixed for the whole paint.
ScheduleViewPainter::ScheduleViewPainter(ScheduleView &view, QPainter &painter, const ScheduleGeometry &geometry,
                                         const QRect &dirty)
    : p(painter), g(geometry), dirty(dirty), style(view.m_style), loc(view.locale()), today(view.today()),
      firstMinute(view.m_firstMinute), lastMinute(view.m_lastMinute), interval(view.m_interval), m_view(view)
{
}

void ScheduleViewPainter::label(ScheduleLabel kind, qint64 value, const std::function<QString()> &text,
                                const QRectF &rect, Qt::Alignment align, const QColor &colour)
{
    m_view.m_labels.draw(p, style, kind, value, text, rect, align, colour);
}

void ScheduleViewPainter::labelPart(ScheduleLabelPart kind, const QRectF &area, const QList<qreal> &key,
                                    const std::function<void(QPainter &)> &paint)
{
    m_view.m_labels.drawPart(p, style, kind, area, key, paint);
}

void ScheduleViewPainter::tile(const SchedulePlacedTile &placed)
{
    ScheduleTile tile;
    tile.entry = placed.entry;
    tile.rect = placed.rect;
    tile.place = placed.place;
    tile.day = placed.day;
    tile.source = m_view.m_source;
    tile.textCache = &m_view.m_textCache;
    // A tile painter set on the view replaces both the fill and the text below.
    if (m_view.m_tilePainter) {
        m_view.m_tilePainter(p, tile);
        return;
    }
    p.fillRect(tile.rect, m_view.m_source->colour(tile.entry));
    tile.drawText(p, tile.rect.adjusted(2, 2, -2, -2), style.entryTextColour);
}

void ScheduleViewPainter::selection(const QRectF &rect)
{
    // The saved state keeps this pen, brush and antialiasing out of whatever is drawn next.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(style.selectionColour, style.selectionWidth);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A stroke is centred on its outline: pulling a width of 2 in by 1 keeps it inside rect.
    const qreal inset = style.selectionWidth / 2;
    p.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), style.selectionRadius, style.selectionRadius);
    p.restore();
}

void ScheduleViewPainter::todayDisc(const QRectF &dateRect)
{
    // The shorter side sets the diameter: 30 by 20 gives a disc of 18, centred.
    const qreal d = std::min(dateRect.height(), dateRect.width()) - 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(style.todayColour);
    p.drawEllipse(QRectF(dateRect.center().x() - d / 2, dateRect.center().y() - d / 2, d, d));
    p.restore();
}

void ScheduleViewPainter::title(QDate day)
{
    // March 2025 becomes 202503, one number for all days of that month.
    label(
        ScheduleLabel::Title, day.year() * 100 + day.month(), [&] { return loc.toString(day, style.headerPattern); },
        QRectF(0, 0, g.width, g.header), Qt::AlignCenter, style.headerColour);
}

void ScheduleViewPainter::timeLabel(double minute, const QRectF &rect, Qt::Alignment align)
{
    // Rounded, not cut off: 479.9999 becomes 480 and reads as eight o'clock, not a minute earlier.
    const int whole = int(std::round(minute));
    label(
        ScheduleLabel::Time, whole,
        [&] { return loc.toString(QTime::fromMSecsSinceStartOfDay(whole * 60000), style.timeLabelPattern); }, rect,
        align, style.timeLabelColour);
}

void ScheduleViewPainter::paintArrows()
{
    if (!m_view.m_navigationArrows || g.header <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(style.headerColour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal h = g.header;
    // A header 50 high gives 9: each arrow is 18 high and 9 wide, centred 25 from its edge.
    const qreal a = h * 0.18;
    const QPointF left(h / 2, h / 2);
    const QPointF right(g.width - h / 2, h / 2);
    p.drawPolyline(QPolygonF{left + QPointF(a / 2, -a), left + QPointF(-a / 2, 0), left + QPointF(a / 2, a)});
    p.drawPolyline(QPolygonF{right + QPointF(-a / 2, -a), right + QPointF(a / 2, 0), right + QPointF(-a / 2, a)});
    p.restore();
}
