#pragma once

#include <QHash>
#include <QStaticText>
#include <functional>

class QColor;
class QPainter;
class QRectF;
struct ScheduleStyle;

enum class ScheduleLabel { Title, DayName, WeekdayName, Date, TimelineDay, Time, Resource, AgendaDay, AgendaDate };

// The title, day names, dates, times and row names of a ScheduleView, laid
// out once and kept from one paint to the next: a label is known by its kind
// and a value (a day, a minute, a row), its text made only when first drawn.
class ScheduleLabels
{
public:
    // Draws the label in the style's font of its kind, aligned in `rect`; one
    // wider than `rect` is cut at it.
    void draw(QPainter &p, const ScheduleStyle &style, ScheduleLabel kind, qint64 value,
              const std::function<QString()> &text, const QRectF &rect, Qt::Alignment align, const QColor &colour);
    void clear() { m_labels.clear(); }
    // Row names may change with the data; dates and times do not.
    void forgetResources();

private:
    QHash<qint64, QStaticText> m_labels;
};
