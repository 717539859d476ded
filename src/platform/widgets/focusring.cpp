#include "platform/widgets/focusring.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QScrollArea>
#include <QWidget>

namespace
{

FocusRing *watcher = nullptr;

// Controls a user moves to with Tab: buttons, fields, boxes. The page,
// dialog or form scroll that holds the focus for its controls is none of these.
bool showsRing(const QWidget *w)
{
    return w && !w->isWindow() && !qobject_cast<const QDialog *>(w) && !qobject_cast<const QScrollArea *>(w) &&
           (w->focusPolicy() & Qt::TabFocus) && w->parentWidget();
}

class RingWidget : public QWidget
{
public:
    explicit RingWidget(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The highlight colour edged in white, thick enough to be told from
        // a flat button's own edge: it shows on white pages and on bars of
        // the highlight's own colour alike.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        p.setPen(QPen(palette().color(QPalette::Highlight), FocusRing::width));
        const qreal inset = 1 + FocusRing::width / 2.0;
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 4, 4);
    }
};

} // namespace

FocusRing::FocusRing(QObject *parent) : QObject(parent)
{
}

void FocusRing::install()
{
    if (watcher)
        return;
    watcher = new FocusRing(qApp);
    qApp->installEventFilter(watcher);
    QObject::connect(watcher, &QObject::destroyed, [] { watcher = nullptr; });
}

FocusRing *FocusRing::instance()
{
    return watcher;
}

QWidget *FocusRing::target() const
{
    return m_ring && m_ring->isVisible() ? m_target.data() : nullptr;
}

QWidget *FocusRing::ring() const
{
    return m_ring && m_ring->isVisible() ? m_ring.data() : nullptr;
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched->isWidgetType() && watched == QApplication::focusWidget())
            follow(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::FocusOut:
        // A menu opened from the control leaves it the focus to come back to.
        if (watched == m_target && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            follow(nullptr, Qt::OtherFocusReason);
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (m_target && watched == m_target)
            place();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FocusRing::follow(QWidget *focused, Qt::FocusReason reason)
{
    if (!showsRing(focused) || reason == Qt::MouseFocusReason) {
        m_target = nullptr;
        place();
        return;
    }
    m_target = focused;
    QWidget *host = focused->parentWidget();
    if (!m_ring)
        m_ring = new RingWidget(host);
    else if (m_ring->parentWidget() != host)
        m_ring->setParent(host);
    place();
}

void FocusRing::place()
{
    if (!m_ring)
        return;
    if (!m_target || !m_target->isVisible() || m_ring->parentWidget() != m_target->parentWidget()) {
        m_ring->hide();
        return;
    }
    const int out = width + 2;
    m_ring->setGeometry(m_target->geometry().adjusted(-out, -out, out, out));
    m_ring->show();
    m_ring->raise();
}
