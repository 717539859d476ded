#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QFontMetricsF;
class QPainter;

// The lines an entry's text shows in a box `width` wide and `height` high.
// Each line of the text wraps at blanks only, never inside a word or a
// number; a word wider than the box is cut with "…". As many lines as fit in
// the height are kept, and always the first one, so a short tile still
// says what it is.
QStringList scheduleTextLines(const QString &text, const QFontMetricsF &metrics, qreal width, qreal height);

// Laid-out entry texts, kept between paints: a text is laid out again only
// when its width, the font or the data change, or when its tile's height
// holds another number of lines.
class ScheduleTextCache
{
public:
    void setFont(const QFont &font);
    void clear();
    // Forgets the texts of keys from `count` on. The others stay: a text is
    // laid out again anyway when it is no longer the one given to draw().
    void forgetFrom(int count);
    // Draws the lines inside area. When not even one line fits in area's
    // height, the first one is centred on it and cut at bounds (the tile).
    void draw(QPainter &painter, int key, const QString &text, const QRectF &area, const QColor &colour,
              const QRectF &bounds = QRectF());
    qsizetype size() const { return m_entries.size(); }

private:
    struct Entry {
        int width = -1;
        int lineCount = 0; // lines the height held when laid out
        QString text;
        QList<QList<QGlyphRun>> lines;
    };
    void layout(Entry &entry, const QString &text, int width, qreal height) const;

    QFont m_font;
    qreal m_minimumWidth = 0;
    qreal m_lineHeight = 1;
    QHash<int, Entry> m_entries;
};
