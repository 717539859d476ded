#include "platform/scheduler/schedulelabels.h"

#include <QPainter>

#include "platform/scheduler/scheduleview.h"

namespace
{

constexpr qsizetype maxCachedLabels = 4000;

qint64 labelKey(ScheduleLabel kind, qint64 value)
{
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
        QStaticText label(text());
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

void ScheduleLabels::forgetResources()
{
    for (auto it = m_labels.begin(); it != m_labels.end();) {
        if ((it.key() >> 48) == qint64(ScheduleLabel::Resource))
            it = m_labels.erase(it);
        else
            ++it;
    }
}
