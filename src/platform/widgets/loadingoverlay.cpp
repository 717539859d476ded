#include "platform/widgets/loadingoverlay.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "platform/widgets/widgetcolours.h"

LoadingOverlay::LoadingOverlay(QWidget *host) : QWidget(host)
{
    setObjectName(QStringLiteral("loadingOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    host->installEventFilter(this);
    m_spin.setInterval(40);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 12) % 360;
        // Only the spinner turns: repainting the whole layer would repaint
        // everything under it, 25 times a second.
        update(spinnerRect().adjusted(-spinnerPen, -spinnerPen, spinnerPen, spinnerPen));
    });
    hide();
}

void LoadingOverlay::setBusy(bool busy)
{
    // Hidden, not invisible: the host may not be on screen yet.
    if (busy == !isHidden())
        return;
    if (busy) {
        setGeometry(parentWidget()->rect());
        show();
        raise();
        // The layer takes the keys meant for the widget it covers, and only
        // those: a field of a page or dialog over it, or beside it, keeps the
        // focus, and is not handed on along its focus chain once the layer
        // hides again.
        QWidget *focused = window()->focusWidget();
        if (!focused || focused == parentWidget() || parentWidget()->isAncestorOf(focused)) {
            m_focusBefore = focused;
            setFocus(Qt::OtherFocusReason);
        }
        m_spin.start();
    } else {
        m_spin.stop();
        QPointer<QWidget> before = std::exchange(m_focusBefore, nullptr);
        // Back where the user left it, before hiding moves it on.
        if (window()->focusWidget() == this && before && before->isVisible() && before->isEnabled())
            before->setFocus(Qt::OtherFocusReason);
        hide();
    }
}

void LoadingOverlay::setDimmed(bool dimmed)
{
    m_dimmed = dimmed;
    update();
}

bool LoadingOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        setGeometry(parentWidget()->rect());
        if (isVisible())
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

QRect LoadingOverlay::spinnerRect() const
{
    const int size = 40;
    return QRect(width() / 2 - size / 2, height() / 2 - size / 2, size, size);
}

void LoadingOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_dimmed)
        p.fillRect(rect(), widgetColours().loadingShade);
    // The spinner in the program's accent, the palette's highlight.
    p.setPen(QPen(palette().color(QPalette::Highlight), spinnerPen, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(spinnerRect(), -m_angle * 16, 270 * 16);
}

void LoadingOverlay::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

void LoadingOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}
