/*
 * Lays out widgets in wrapping lines and provides the chip usually suited to such a line.
 * Measuring and placing share doLayout(), so the height promised by heightForWidth() matches what
 * setGeometry() then does for the same width. The layout owns its items but not their widgets,
 * which only clear() deletes. A chip keeps its full text apart from the label, which shows a cut
 * copy.
 */
#include "platform/widgets/chipflow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

FlowLayout::FlowLayout(QWidget *parent, int hSpacing, int vSpacing)
    : QLayout(parent), m_hSpacing(hSpacing), m_vSpacing(vSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// Deletes the layout items only; the widgets are left to their parent.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // Null past the end, which is how Qt's loops over a layout know to stop.
    return m_items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), true);
}

// Wide enough for the widest item and high enough for the tallest, as if each had a line to
// itself; the height of several lines comes from heightForWidth().
QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

void FlowLayout::clear()
{
    while (QLayoutItem *item = takeAt(0)) {
        // Gone from the parent at once, so a lookup by name finds only the new ones.
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            // Not deleted on the spot, since clear() may be running from a widget's own signal:
            // Chip::mouseReleaseEvent still uses the chip after clicked().
            w->deleteLater();
        }
        delete item;
    }
    invalidate();
}

// Returns the height used, margins included; testOnly measures without moving anything. With a
// width of 100, no margins and a spacing of 6, items 47 wide end at 47 and 100 and share a line.
// At 48 the second would end at 102, so it wraps; with heights of 20 the result is 20 + 6 + 20 =
// 46.
int FlowLayout::doLayout(const QRect &rect, bool testOnly) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        // Hidden widgets take neither room nor spacing.
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + m_hSpacing;
        // A line holds at least one item, however narrow the area.
        if (nextX - m_hSpacing > area.right() + 1 && lineHeight > 0) {
            x = area.x();
            y += lineHeight + m_vSpacing;
            nextX = x + hint.width() + m_hSpacing;
            lineHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y() + m.bottom();
}

Chip::Chip(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    // Without this a QWidget subclass does not paint the background its style sheet gives it.
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 2, 4, 2);
    layout->setSpacing(4);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("chipText"));
    m_label->setTextFormat(Qt::PlainText);
    // Presses on the text fall through to the chip, which turns them into clicked(); the button
    // keeps its own.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_label);
    m_delete = new QToolButton(this);
    m_delete->setObjectName(QStringLiteral("chipDelete"));
    m_delete->setAutoRaise(true);
    m_delete->setText(QStringLiteral("✕"));
    m_delete->setCursor(Qt::ArrowCursor);
    layout->addWidget(m_delete);
    connect(m_delete, &QToolButton::clicked, this, &Chip::deleteClicked);
    elide();
}

QString Chip::text() const
{
    return m_text;
}

void Chip::setMaximumTextWidth(int width)
{
    m_maxTextWidth = width;
    elide();
}

void Chip::mouseReleaseEvent(QMouseEvent *event)
{
    // A release dragged outside the chip does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void Chip::elide()
{
    // Cut from m_text rather than from the label, so a larger width brings the lost text back.
    const QString shown = m_label->fontMetrics().elidedText(m_text, Qt::ElideRight, m_maxTextWidth);
    m_label->setText(shown);
}
