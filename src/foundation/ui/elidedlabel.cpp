#include "foundation/ui/elidedlabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

#include "foundation/ui/plaintext.h"

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    setPlainText(this, text);
}

QRect ElidedLabel::textRect() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QSize ElidedLabel::screenRoom() const
{
    const QScreen *shown = screen();
    return shown ? shown->availableSize() : QSize(4096, 4096);
}

QString ElidedLabel::fitting(int width) const
{
    return cutToRoom(text(), 1, charactersInWidth(fontMetrics(), width), false);
}

QString ElidedLabel::shownText() const
{
    // Only what the room can show is measured: a text of hundreds of
    // thousands of characters was measured whole at every paint.
    const int width = textRect().width();
    return fontMetrics().elidedText(fitting(width), Qt::ElideRight, width);
}

QSize ElidedLabel::sizeHint() const
{
    const QString asked = fitting(screenRoom().width());
    if (asked == text())
        return QLabel::sizeHint();
    // No wider than its screen: the label measures its text no further.
    const QMargins around = contentsMargins();
    const QSize line = fontMetrics().size(Qt::TextSingleLine, asked);
    return {std::min(line.width(), screenRoom().width()) + around.left() + around.right() + 2 * margin(),
            line.height() + around.top() + around.bottom() + 2 * margin()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize whole = fitting(screenRoom().width()) == text() ? QLabel::minimumSizeHint() : sizeHint();
    const QMargins around = contentsMargins();
    const int ellipsis = fontMetrics().horizontalAdvance(QStringLiteral("…"));
    return {std::min(whole.width(), ellipsis + around.left() + around.right() + 2 * margin()), whole.height()};
}

bool ElidedLabel::event(QEvent *event)
{
    // A tooltip of its own, set by the caller, wins; otherwise the whole text
    // shows where it is cut.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (isElided())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                               plainToolTip(textInRoom(font(), text(), screenRoom(), true)), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
