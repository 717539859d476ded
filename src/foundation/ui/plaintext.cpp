/*
 * Shows text literally in labels, tooltips and menus, and shortens it before the toolkit has to
 * lay it out. setPlainTextInRoom goes through textInRoom, which turns pixels into counts of lines
 * and characters, and cutToRoom does the cutting with those counts. addNameAction measures and
 * shortens a name first and doubles its ampersands only afterwards.
 */
#include "foundation/ui/plaintext.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextDocument>
#include <algorithm>

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    setPlainText(label, text);
    return label;
}

void setPlainText(QLabel *label, const QString &text)
{
    // Set before the text, so that the new text is not examined for markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

QString cutToRoom(const QString &text, int lines, int lineChars, bool wrapped)
{
    lines = qMax(1, lines);
    lineChars = qMax(1, lineChars);
    const QStringView all(text);
    const QChar ellipsis(0x2026);
    QString out;
    qsizetype pos = 0;
    for (int used = 0;;) {
        // Wrapped, the lines left form one pool: 3 lines of 10 with 1 used leave 20 characters.
        const qsizetype room = wrapped ? qsizetype(lines - used) * lineChars : lineChars;
        // Looked for no further than the room left can show.
        const qsizetype seen = qMin(room + 1, all.size() - pos);
        // The search goes one character past room. With room 10, a newline at index 10 gives
        // length 10, which fits; no newline among 11 characters gives length 11, which is cut.
        const qsizetype newline = all.mid(pos, seen).indexOf(QLatin1Char('\n'));
        const qsizetype length = newline >= 0 ? newline : seen;
        if (length > room) {
            qsizetype keep = room;
            // Never half of a surrogate pair.
            if (all.at(pos + keep - 1).isHighSurrogate())
                --keep;
            out += all.mid(pos, keep);
            out += ellipsis;
            if (wrapped)
                return out;
            // Unwrapped, the rest of a cut line is skipped and the next line starts after its
            // newline.
            const qsizetype next = all.indexOf(QLatin1Char('\n'), pos + length);
            if (next < 0)
                return out;
            pos = next + 1;
            ++used;
        } else {
            out += all.mid(pos, length);
            if (newline < 0)
                return out;
            pos += length + 1;
            // Rounded up: 25 characters at 10 a line use 3 lines, and an empty line still uses 1.
            used += wrapped ? int(qMax<qsizetype>(1, (length + lineChars - 1) / lineChars)) : 1;
        }
        // The ellipsis is added only if text remains, so "a" with a trailing newline, cut to one
        // line, stays "a".
        if (used >= lines) {
            if (pos < all.size())
                out += ellipsis;
            return out;
        }
        out += QLatin1Char('\n');
    }
}

int charactersInWidth(const QFontMetrics &metrics, int width)
{
    int narrowest = metrics.horizontalAdvance(QLatin1Char('i'));
    for (const QChar c : QStringLiteral(" .,'l|!"))
        narrowest = qMin(narrowest, metrics.horizontalAdvance(c));
    // Width 100 with a narrowest character of 3 gives 33 + 1 = 34; the extra one leaves in a
    // character that is only partly visible.
    return qMax(0, width) / qMax(1, narrowest) + 1;
}

QString textInRoom(const QFont &font, const QString &text, const QSize &room, bool wrapped)
{
    const QFontMetrics metrics(font);
    const int lines = room.height() / qMax(1, metrics.lineSpacing()) + 1;
    return cutToRoom(text, lines, charactersInWidth(metrics, room.width()), wrapped);
}

void setPlainTextInRoom(QLabel *label, const QString &text, const QSize &room)
{
    setPlainText(label, textInRoom(label->font(), text, room, label->wordWrap()));
}

QString plainToolTip(const QString &text)
{
    // Converted to markup, an empty text would no longer be empty, and an empty tooltip is what
    // shows none.
    if (text.isEmpty())
        return text;
    // Escaped and marked up on purpose, so the guess always lands on our markup.
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

QString plainActionText(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QAction *addNameAction(QMenu *menu, const QString &name)
{
    const QWidget *opener = menu->parentWidget() ? menu->parentWidget()->window() : nullptr;
    const int room = std::max(160, opener ? opener->width() / 4 : 0);
    // Polishing applies the style's font, which must be in place before the name is measured.
    menu->ensurePolished();
    const QString shown = QFontMetrics(menu->font()).elidedText(name, Qt::ElideRight, room);
    QAction *action = menu->addAction(plainActionText(shown));
    // Compares the texts before ampersands are doubled; otherwise "A & B" would pass for a
    // shortened name.
    if (shown != name) {
        action->setToolTip(plainToolTip(name));
        menu->setToolTipsVisible(true);
    }
    return action;
}

void setIfDifferent(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}
