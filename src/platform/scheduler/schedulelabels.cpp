/*
 * Draws the texts of a schedule through two caches. Single labels are kept as laid-out static
 * text, found by kind and value; whole areas of labels are kept as one picture each, found by a
 * list of numbers. A label's text is not part of its key, so one whose text changes keeps the old
 * one until clear() or forgetResources() drops it. The paint callback of drawPart() may itself
 * call draw(), so a picture can be built from cached labels.
 */
#include "platform/scheduler/schedulelabels.h"

#include <QPainter>

#include "platform/scheduler/scheduleview.h"

namespace
{

// Checked before a label is added; beyond it the whole table is dropped and refills as labels are
// drawn, which needs no record of their age.
constexpr qsizetype maxCachedLabels = 4000;

qint64 labelKey(ScheduleLabel kind, qint64 value)
{
    // The kind sits from bit 48 up and the value in the 48 bits below. Without the mask, the sign
    // bits of a negative value would flip those of the kind.
    return (qint64(kind) << 48) ^ (value & ((qint64(1) << 48) - 1));
}

const QFont &labelFont(const ScheduleStyle &style, ScheduleLabel kind)
{
    switch (kind) {
    case ScheduleLabel::Title:
        return style.headerFont;
    case ScheduleLabel::DayName:
    case ScheduleLabel::WeekdayName:
        return style.dayNameFont;
    case ScheduleLabel::Date:
    case ScheduleLabel::TimelineDay:
        return style.dateFont;
    case ScheduleLabel::Time:
        return style.timeLabelFont;
    case ScheduleLabel::Resource:
        return style.resourceFont;
    case ScheduleLabel::AgendaDay:
    case ScheduleLabel::AgendaDate:
        return style.agendaFont;
    }
    // The switch names each kind and has no default, so a compiler can warn when a new one is
    // missing from it.
    return style.timeLabelFont;
}

} // namespace

void ScheduleLabels::draw(QPainter &p, const ScheduleStyle &style, ScheduleLabel kind, qint64 value,
                          const std::function<QString()> &text, const QRectF &rect, Qt::Alignment align,
                          const QColor &colour)
{
    const qint64 key = labelKey(kind, value);
    const QFont &font = labelFont(style, kind);
    auto it = m_labels.find(key);
    if (it == m_labels.end()) {
        if (m_labels.size() > maxCachedLabels)
            m_labels.clear();
        // text() runs on a miss alone, so the caller's formatting is skipped for a label already
        // kept.
        QStaticText label(text());
        // A name holding markup characters is shown as written. The format goes before prepare(),
        // as it decides how the text is laid out.
        label.setTextFormat(Qt::PlainText);
        label.prepare(QTransform(), font);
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
    p.setFont(font);
    p.setPen(colour);
    // Half a pixel of excess is let through, so rounding does not cut a label that fits. A wider
    // one starts at the left edge whatever its alignment: 60 pixels centred in 40 would lose 10 at
    // each end, the beginning of the word included.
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

void ScheduleLabels::drawPart(QPainter &p, const ScheduleStyle &style, ScheduleLabelPart kind, const QRectF &area,
                              const QList<qreal> &key, const std::function<void(QPainter &)> &paint)
{
    const QTransform m = p.deviceTransform();
    // The picture is laid back pixel for pixel, which works for a shift and one equal scale on
    // both axes. It has no alpha channel, hence the opaque background.
    if (m.type() > QTransform::TxScale || m.m11() != m.m22() || style.backgroundColour.alpha() != 255 ||
        !area.isValid()) {
        paint(p);
        return;
    }
    // Whole device pixels, so the labels fall on the same fractions of a
    // pixel in the picture as on the screen.
    const QRect pixels = m.mapRect(area).toAlignedRect();
    // One picture is kept per part, so drawing another area of the same part replaces it.
    Part &part = m_parts[size_t(kind)];
    QList<qreal> fullKey = key;
    // Whatever changes the pixels must be in the key: the place, scale, resolution and render
    // hints are added here, while colours, fonts and the content shown are for the caller's key or
    // clear() to cover.
    fullKey << area.left() << area.top() << area.width() << area.height() << m.m11() << m.dx() << m.dy()
            << p.device()->logicalDpiX() << p.device()->logicalDpiY() << qreal(p.renderHints());
    if (part.key != fullKey || part.image.isNull()) {
        part.key = fullKey;
        part.image = QImage(pixels.size(), QImage::Format_RGB32);
        // Point sizes turn into pixels as on the painter's own device.
        part.image.setDotsPerMeterX(qRound(p.device()->logicalDpiX() / 0.0254));
        // 96 dots per inch become 96 / 0.0254, rounded to 3780 per metre.
        part.image.setDotsPerMeterY(qRound(p.device()->logicalDpiY() / 0.0254));
        part.image.fill(style.backgroundColour);
        QPainter ip(&part.image);
        ip.setRenderHints(p.renderHints());
        // paint() keeps using the view's coordinates. A left edge of 10 at scale 1.5 with a shift
        // of 0.25 falls on 15.25; the picture begins at pixel 15, so the edge is drawn at 0.25 in
        // it.
        ip.setWorldTransform(QTransform(m.m11(), 0, 0, m.m22(), m.dx() - pixels.x(), m.dy() - pixels.y()));
        ip.setClipRect(area);
        paint(ip);
    }
    // The clip is set while the painter still has its own coordinates, in which area is given.
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    // One image pixel on one device pixel.
    p.setWorldTransform(QTransform::fromScale(1 / m.m11(), 1 / m.m22()) * p.worldTransform());
    // With the scale undone a shift remains, and it is taken off the target: for pixel 15 and a
    // shift of 0.25 the image is drawn at 14.75 and lands on 15.
    const QTransform unit = p.deviceTransform();
    p.drawImage(QPointF(pixels.x() - unit.dx(), pixels.y() - unit.dy()), part.image);
    p.restore();
}

void ScheduleLabels::clear()
{
    m_labels.clear();
    for (Part &part : m_parts)
        part = Part();
}

void ScheduleLabels::forgetResources()
{
    for (auto it = m_labels.begin(); it != m_labels.end();) {
        // The shift brings back the kind, as labelKey keeps the value below bit 48. The pictures
        // in m_parts are left alone.
        if ((it.key() >> 48) == qint64(ScheduleLabel::Resource))
            it = m_labels.erase(it);
        else
            ++it;
    }
}
