#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// Laid-out entry texts, kept between paints: a text is laid out again only
// when its width, the font or the data change, or when its tile grew taller
// than the lines laid out so far. Only the lines that fit are laid out and
// drawn, so no clip is needed.
class ScheduleTextCache
{
public:
    void setFont(const QFont &font);
    void clear();
    void draw(QPainter &painter, int key, const QString &text, const QRectF &area, const QColor &colour);
    qsizetype size() const { return m_entries.size(); }

private:
    struct Line {
        qreal bottom = 0;
        QList<QGlyphRun> runs;
    };
    struct Entry {
        int width = -1;
        qreal height = 0;      // height the lines were laid out for
        bool complete = false; // every line of the text is laid out
        QString text;
        QList<Line> lines;
    };
    void layout(Entry &entry, const QString &text, int width, qreal height) const;

    QFont m_font;
    qreal m_minimumWidth = 0;
    QHash<int, Entry> m_entries;
};
