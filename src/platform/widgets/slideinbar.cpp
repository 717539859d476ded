/*
 * Slides a bar over its host from the top or bottom edge, once, and then deletes it. showBar moves
 * it from hiddenGeometry to shownGeometry; the close button, the timer and a swipe all end in
 * finish, which emits dismissed and slides it back out. m_showing and m_finished guard the order:
 * a bar shows once, ends once and cannot be shown again after that.
 */
#include "platform/widgets/slideinbar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
constexpr int slideMs = 250;
constexpr int margin = 8;
} // namespace

SlideInBar::SlideInBar(QWidget *host, Edge edge)
    : QFrame(host), m_edge(edge), m_title(new QLabel(this)), m_message(new QLabel(this)),
      m_close(new QToolButton(this)), m_body(new QVBoxLayout), m_slide(new QPropertyAnimation(this, "geometry", this))
{
    setObjectName(QStringLiteral("slideInBar"));
    m_title->setObjectName(QStringLiteral("slideInBarTitle"));
    m_title->hide();
    m_message->setObjectName(QStringLiteral("slideInBarMessage"));
    m_message->setWordWrap(true);
    m_message->hide();
    m_close->setObjectName(QStringLiteral("slideInBarClose"));
    m_close->setText(QStringLiteral("✕"));
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, [this] { finish(DismissReason::User); });

    m_body->addWidget(m_title);
    m_body->addWidget(m_message);
    auto *row = new QHBoxLayout(this);
    row->addLayout(m_body, 1);
    row->addWidget(m_close, 0, Qt::AlignTop);

    m_slide->setDuration(slideMs);
    host->installEventFilter(this);
    hide();
}

void SlideInBar::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

void SlideInBar::setMessage(const QString &message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

void SlideInBar::setContent(QWidget *content)
{
    // The layout makes the bar the content's parent, so the content is deleted with it.
    m_body->addWidget(content);
}

QString SlideInBar::title() const
{
    return m_title->text();
}

QString SlideInBar::message() const
{
    return m_message->text();
}

QRect SlideInBar::shownGeometry() const
{
    const QWidget *host = parentWidget();
    const int width = host->width() - 2 * margin;
    // The wrapped message makes the height depend on the width; without such a height the size
    // hint serves. Neither may exceed the host's height.
    const int height = qMin(heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height(), host->height());
    const int y = m_edge == Edge::Bottom ? host->height() - height - margin : margin;
    return QRect(margin, y, width, height);
}

QRect SlideInBar::hiddenGeometry() const
{
    QRect r = shownGeometry();
    // Just past the host's edge, at the same size. In a host 300 high, a bar 60 high at the bottom
    // rests at 232 and hides at 300; at the top it rests at 8 and hides at -60.
    r.moveTop(m_edge == Edge::Bottom ? parentWidget()->height() : -r.height());
    return r;
}

void SlideInBar::showBar()
{
    if (m_showing || m_finished)
        return;
    m_showing = true;
    // Placed outside before it shows, so it does not flash elsewhere first.
    setGeometry(hiddenGeometry());
    show();
    raise();
    m_slide->stop();
    m_slide->setStartValue(hiddenGeometry());
    m_slide->setEndValue(shownGeometry());
    m_slide->start();
    // The time includes the slide in: 3000 ms leaves 2750 at rest. A timer that fires after
    // another dismissal finds m_finished set and does nothing.
    if (m_duration)
        QTimer::singleShot(*m_duration, this, [this] { finish(DismissReason::Timeout); });
}

void SlideInBar::finish(DismissReason reason)
{
    if (m_finished)
        return;
    // Set before the signal, so a slot that calls finish again returns at once.
    m_finished = true;
    const bool wasShowing = m_showing;
    m_showing = false;
    emit dismissed(reason);
    if (!wasShowing) {
        deleteLater();
        return;
    }
    m_slide->stop();
    // From where the bar stands now, so one dismissed halfway in turns back without a jump.
    m_slide->setStartValue(geometry());
    m_slide->setEndValue(hiddenGeometry());
    // Connected only here: the slide in ends with the same signal and would delete the bar on
    // arrival.
    connect(m_slide, &QPropertyAnimation::finished, this, &QObject::deleteLater);
    m_slide->start();
}

bool SlideInBar::eventFilter(QObject *watched, QEvent *event)
{
    // A running slide sets the geometry itself at each step and would overwrite this one.
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_showing &&
        m_slide->state() != QAbstractAnimation::Running)
        setGeometry(shownGeometry());
    return QFrame::eventFilter(watched, event);
}

// A horizontal swipe of a third of the bar's width is the user's dismissal.
void SlideInBar::mousePressEvent(QMouseEvent *event)
{
    m_dragStartX = int(event->position().x());
    QFrame::mousePressEvent(event);
}

void SlideInBar::mouseMoveEvent(QMouseEvent *event)
{
    // Either direction counts: a bar 384 wide needs more than 128 pixels. finish deletes the bar
    // only later, so the base call below still has its object.
    if (m_dragStartX && qAbs(int(event->position().x()) - *m_dragStartX) > width() / 3) {
        m_dragStartX.reset();
        finish(DismissReason::User);
    }
    QFrame::mouseMoveEvent(event);
}

void SlideInBar::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragStartX.reset();
    QFrame::mouseReleaseEvent(event);
}
