#include "platform/scheduler/scheduletextcache.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace
{

// Enough lines for any tile; the rest of a very long text is never shown.
constexpr int maxLines = 60;

int linesThatFit(qreal height, qreal lineHeight)
{
    // A hair of tolerance: a tile exactly n lines high holds n lines.
    const int fit = int(std::floor((height + 0.01) / std::max(lineHeight, qreal(1))));
    return std::clamp(fit, 1, maxLines);
}

bool isBlank(QChar c)
{
    return c.isSpace() && c != QLatin1Char('\n');
}

// Appends the lines of one paragraph (no '\n' in it) until `out` holds `limit`.
void wrapParagraph(QStringView paragraph, const QFontMetricsF &metrics, qreal width, int limit, QStringList &out)
{
    auto fits = [&](QStringView s) { return metrics.horizontalAdvance(s.toString()) <= width; };
    qsizetype i = 0;
    const qsizetype n = paragraph.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(paragraph[i]))
            ++i;
    };
    auto wordEnd = [&](qsizetype from) {
        while (from < n && !isBlank(paragraph[from]))
            ++from;
        return from;
    };
    skipBlanks();
    if (i == n) {
        out.append(QString());
        return;
    }
    while (i < n && out.size() < limit) {
        const qsizetype start = i;
        qsizetype end = wordEnd(start);
        const QStringView first = paragraph.mid(start, end - start);
        if (!fits(first)) {
            // One word wider than the box: its start, cut with "…".
            out.append(metrics.elidedText(first.toString(), Qt::ElideRight, width));
            i = end;
            skipBlanks();
            continue;
        }
        // Take the following words while the line, blanks between included, fits.
        for (;;) {
            qsizetype next = end;
            while (next < n && isBlank(paragraph[next]))
                ++next;
            if (next == n)
                break;
            const qsizetype nextEnd = wordEnd(next);
            if (!fits(paragraph.mid(start, nextEnd - start)))
                break;
            end = nextEnd;
        }
        out.append(paragraph.mid(start, end - start).toString());
        i = end;
        skipBlanks();
    }
}

} // namespace

QStringList scheduleTextLines(const QString &text, const QFontMetricsF &metrics, qreal width, qreal height)
{
    QStringList lines;
    if (text.isEmpty() || width <= 0)
        return lines;
    const int limit = linesThatFit(height, metrics.height());
    for (QStringView paragraph : QStringView(text).split(QLatin1Char('\n'))) {
        if (lines.size() >= limit)
            break;
        wrapParagraph(paragraph, metrics, width, limit, lines);
    }
    // Blank lines at the end would only push nothing down.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void ScheduleTextCache::setFont(const QFont &font)
{
    if (font == m_font && m_minimumWidth > 0)
        return;
    m_font = font;
    const QFontMetricsF metrics(font);
    // Below about one character and a half nothing readable fits.
    m_minimumWidth = metrics.averageCharWidth() * 1.5;
    m_lineHeight = std::max(metrics.height(), qreal(1));
    clear();
}

void ScheduleTextCache::clear()
{
    m_entries.clear();
}

void ScheduleTextCache::forgetFrom(int count)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it.key() >= count)
            it = m_entries.erase(it);
        else
            ++it;
    }
}

void ScheduleTextCache::layout(Entry &entry, const QString &text, int width, qreal height) const
{
    entry.width = width;
    entry.lineCount = linesThatFit(height, m_lineHeight);
    entry.text = text;
    entry.lines.clear();
    const QStringList lines = scheduleTextLines(text, QFontMetricsF(m_font), width, height);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QTextLayout layout(lines[n], m_font);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setPosition(QPointF(0, n * m_lineHeight));
        layout.endLayout();
        entry.lines.append(layout.glyphRuns());
    }
}

void ScheduleTextCache::draw(QPainter &painter, int key, const QString &text, const QRectF &area, const QColor &colour,
                             const QRectF &bounds)
{
    if (text.isEmpty() || area.width() < m_minimumWidth)
        return;
    const int width = int(area.width());
    Entry &entry = m_entries[key];
    if (entry.width != width || entry.text != text || entry.lineCount != linesThatFit(area.height(), m_lineHeight))
        layout(entry, text, width, area.height());
    if (entry.lines.isEmpty())
        return;
    painter.setPen(colour);
    if (area.height() < m_lineHeight) {
        // Not even one whole line fits: the first one, centred on the area
        // and cut at the tile, so a short entry still reads.
        const QRectF clip = bounds.isValid() ? bounds : area;
        const QPointF origin(area.left(), area.center().y() - m_lineHeight / 2);
        painter.save();
        painter.setClipRect(clip, Qt::IntersectClip);
        for (const QGlyphRun &run : entry.lines.first())
            painter.drawGlyphRun(origin, run);
        painter.restore();
        return;
    }
    const QPointF origin = area.topLeft();
    for (const QList<QGlyphRun> &line : entry.lines) {
        for (const QGlyphRun &run : line)
            painter.drawGlyphRun(origin, run);
    }
}
