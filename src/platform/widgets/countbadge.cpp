/*
 * Lays a count label over the corner of a child widget. The child sits in the layout while the
 * badge floats outside it, so place() has to run again whenever the text, the switch or the size
 * changes.
 */
#include "platform/widgets/countbadge.h"

#include <QVBoxLayout>

CountBadge::CountBadge(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child), m_badge(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 8, 0); // room for the badge over the corner
    layout->addWidget(child);
    m_badge->setObjectName(QStringLiteral("countBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setMinimumSize(18, 18);
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->hide();
}

void CountBadge::setText(const QString &text)
{
    m_badge->setText(text);
    place();
}

void CountBadge::setShowBadge(bool show)
{
    m_show = show;
    place();
}

void CountBadge::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void CountBadge::place()
{
    // An empty text hides the badge even when it is switched on.
    m_badge->setVisible(m_show && !m_badge->text().isEmpty());
    m_badge->adjustSize();
    // Needs the size just adjusted: in a width of 100, a badge 24 wide goes to x = 76.
    m_badge->move(width() - m_badge->width(), 0);
    m_badge->raise();
}
