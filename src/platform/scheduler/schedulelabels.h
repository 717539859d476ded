#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QStaticText>
#include <array>
#include <functional>

class QColor;
class QPainter;
class QRectF;
struct ScheduleStyle;

// The parts of a view that hold nothing but labels on the background.
enum class ScheduleLabelPart { Ruler, Header };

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
    // Draws `area` from a picture of it kept while `key` and the painter's
    // transform stay the same, drawn by `paint` on the style's background
    // when they change: blitting it costs a fraction of drawing its labels
    // glyph by glyph at every paint. A background that is not opaque, or a
    // rotated painter, is drawn by `paint` directly.
    void drawPart(QPainter &p, const ScheduleStyle &style, ScheduleLabelPart part, const QRectF &area,
                  const QList<qreal> &key, const std::function<void(QPainter &)> &paint);
    void clear();
    // Row names may change with the data; dates and times do not.
    void forgetResources();

private:
    struct Part {
        QList<qreal> key;
        QImage image;
    };

    QHash<qint64, QStaticText> m_labels;
    std::array<Part, 2> m_parts;
};
