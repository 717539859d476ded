#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// Laid-out entry texts, kept between paints: a text is laid out again only
// when its width, the font or the data change. Lines that do not fit the
// height given are not drawn, so no clip is needed.
class ScheduleTextCache
{
public:
    void setFont(const QFont &font);
    void clear();
    void draw(QPainter &painter, int key, const QString &text, const QRectF &area, const QColor &colour);
    qsizetype size() const { return m_entries.size(); }

private:
    struct Line
    {
        qreal bottom = 0;
        QList<QGlyphRun> runs;
    };
    struct Entry
    {
        int width = -1;
        QString text;
        QList<Line> lines;
    };
    void layout(Entry &entry, const QString &text, int width) const;

    QFont m_font;
    qreal m_minimumWidth = 0;
    QHash<int, Entry> m_entries;
};
