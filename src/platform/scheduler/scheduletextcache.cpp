#include "platform/scheduler/scheduletextcache.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace
{

// Enough lines for any tile; the rest of a very long text is never shown.
constexpr int maxLines = 60;

} // namespace

void ScheduleTextCache::setFont(const QFont &font)
{
    if (font == m_font && m_minimumWidth > 0)
        return;
    m_font = font;
    // Below about one character and a half nothing readable fits.
    m_minimumWidth = QFontMetricsF(font).averageCharWidth() * 1.5;
    clear();
}

void ScheduleTextCache::clear()
{
    m_entries.clear();
}

void ScheduleTextCache::layout(Entry &entry, const QString &text, int width, qreal height) const
{
    entry.width = width;
    entry.height = height;
    entry.text = text;
    entry.lines.clear();
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    int end = 0;
    // Lines past the tile's bottom are not laid out: narrow tiles of long
    // texts would otherwise wrap into dozens of lines nobody sees.
    for (int n = 0; n < maxLines && (n == 0 || y < height); ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    entry.complete = end >= laidOut.size();
    for (int n = 0; n < layout.lineCount(); ++n) {
        const QTextLine line = layout.lineAt(n);
        if (n > 0 && line.y() + line.height() > height)
            break;
        entry.lines.append({line.y() + line.height(), line.glyphRuns()});
    }
}

void ScheduleTextCache::draw(QPainter &painter, int key, const QString &text, const QRectF &area, const QColor &colour)
{
    if (text.isEmpty() || area.width() < m_minimumWidth || area.height() < 4)
        return;
    const int width = int(area.width());
    Entry &entry = m_entries[key];
    if (entry.width != width || entry.text != text || (!entry.complete && area.height() > entry.height))
        layout(entry, text, width, area.height());
    if (entry.lines.isEmpty())
        return;
    painter.setPen(colour);
    const QPointF origin = area.topLeft();
    if (entry.lines.first().bottom > area.height()) {
        // Not even one whole line fits: show the first one cut at the bottom,
        // as long as most of it shows; less would be unreadable smudge.
        if (area.height() < entry.lines.first().bottom * 0.6)
            return;
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
        for (const QGlyphRun &run : entry.lines.first().runs)
            painter.drawGlyphRun(origin, run);
        painter.restore();
        return;
    }
    for (const Line &line : entry.lines) {
        if (line.bottom > area.height())
            break;
        for (const QGlyphRun &run : line.runs)
            painter.drawGlyphRun(origin, run);
    }
}
