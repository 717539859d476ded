#include "platform/widgets/modalbackdrop.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

#include "platform/widgets/widgetcolours.h"

namespace
{

// The space kept free between the dialog and the window's edges.
constexpr int sideMargin = 40;
constexpr int topMargin = 24;
// The dialog's shadow fades out over this many pixels.
constexpr int shadowWidth = 12;
// The room left between the dialog and the widget it keeps clear of.
constexpr int keepClearGap = 8;

} // namespace

ModalBackdrop::ModalBackdrop(QWidget *window, QDialog *dialog, const QSize &size)
    : QWidget(window->window()), m_dialog(dialog), m_dialogObject(dialog), m_size(size),
      m_grow(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("modalBackdrop"));
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // A child of the layer, not a window: nothing but the layer sits
    // between it and the window beneath.
    dialog->setParent(this, Qt::Widget);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setAttribute(Qt::WA_StyledBackground);
    // A click on the dialog's own empty space is not one beside it.
    dialog->setAttribute(Qt::WA_NoMousePropagation);
    dialog->setAutoFillBackground(true);
    dialog->installEventFilter(this);
    parentWidget()->installEventFilter(this);
    connect(dialog, &QDialog::finished, this, &QWidget::hide);
    connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
    m_grow->setStartValue(0.1);
    m_grow->setEndValue(1.0);
    m_grow->setDuration(growMs);
    m_grow->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { showPart(v.toReal()); });
    connect(m_grow, &QVariantAnimation::finished, this, [this] { showPart(1.0); });
}

ModalBackdrop::~ModalBackdrop()
{
    if (m_dialog)
        disconnect(m_dialog, nullptr, this, nullptr);
}

ModalBackdrop *ModalBackdrop::of(const QWidget *dialog)
{
    return dialog ? qobject_cast<ModalBackdrop *>(dialog->parentWidget()) : nullptr;
}

QRect ModalBackdrop::dialogRect() const
{
    const QRect area = rect().adjusted(sideMargin, topMargin, -sideMargin, -topMargin);
    QSize size = m_size.boundedTo(area.size());
    size = size.expandedTo(QSize(1, 1));
    QRect r(QPoint(0, 0), size);
    r.moveCenter(rect().center());
    if (!m_keepClear || !m_keepClear->isVisible() || m_keepClear->window() != window())
        return r;
    const QRect clear(m_keepClear->mapTo(window(), QPoint(0, 0)), m_keepClear->size());
    if (!r.intersects(clear))
        return r;
    // Below the widget first, as a message under the field it is about;
    // then beside it, which keeps the fields above and below it in sight
    // too (a form's column); then above; with no room anywhere it stays
    // centred.
    if (clear.bottom() + keepClearGap + r.height() <= area.bottom()) {
        r.moveTop(clear.bottom() + 1 + keepClearGap);
        return r;
    }
    if (clear.right() + keepClearGap + r.width() <= area.right()) {
        r.moveLeft(clear.right() + 1 + keepClearGap);
        return r;
    }
    if (clear.left() - keepClearGap - r.width() >= area.left()) {
        r.moveRight(clear.left() - 1 - keepClearGap);
        return r;
    }
    if (clear.top() - keepClearGap - r.height() >= area.top()) {
        r.moveBottom(clear.top() - 1 - keepClearGap);
        return r;
    }
    r.moveCenter(rect().center());
    return r;
}

void ModalBackdrop::place()
{
    const QRect r = dialogRect();
    // A dialog's own minimum or fixed size never takes it past the window:
    // its buttons stay in sight.
    if (m_dialog->minimumWidth() > r.width() || m_dialog->minimumHeight() > r.height())
        m_dialog->setMinimumSize(m_dialog->minimumSize().boundedTo(r.size()));
    m_dialog->setGeometry(r);
}

void ModalBackdrop::present()
{
    setGeometry(parentWidget()->rect());
    show();
    raise();
    if (!m_dialog)
        return;
    // Placed before it shows, so the dialog does not centre itself on a
    // window of its own.
    place();
    showPart(m_grow->startValue().toReal());
    m_dialog->show();
    m_dialog->setFocus(Qt::OtherFocusReason); // Escape reaches it
    // Tab must not walk out to what the layer covers.
    qApp->installEventFilter(this);
    m_grow->start();
}

void ModalBackdrop::keepFocusIn(QWidget *gained, Qt::FocusReason reason)
{
    if (!m_dialog || isHidden() || gained == m_dialog || m_dialog->isAncestorOf(gained) || gained->window() != window())
        return;
    // A dialog opened over this one keeps its own focus.
    for (QWidget *w = gained; w; w = w->parentWidget()) {
        if (w != this && qobject_cast<ModalBackdrop *>(w) && w->isVisible())
            return;
    }
    // Around the dialog's own focus chain, as in a dialog of its own.
    QWidget *first = nullptr;
    QWidget *last = nullptr;
    for (QWidget *w = m_dialog->nextInFocusChain(); w && w != m_dialog; w = w->nextInFocusChain()) {
        if (!m_dialog->isAncestorOf(w) || !w->isVisibleTo(m_dialog) || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (!first)
            first = w;
        last = w;
    }
    QWidget *target = reason == Qt::BacktabFocusReason ? last : first;
    (target ? target : m_dialog.data())->setFocus(reason);
}

void ModalBackdrop::follow()
{
    setGeometry(parentWidget()->rect());
    raise();
    if (!m_dialog)
        return;
    m_grow->stop();
    place();
    showPart(1.0);
}

void ModalBackdrop::showPart(qreal scale)
{
    if (!m_dialog)
        return;
    const QRect whole = m_dialog->rect();
    QRect part(QPoint(0, 0), (QSizeF(whole.size()) * std::min(scale, 1.0)).toSize().expandedTo(QSize(1, 1)));
    part.moveCenter(whole.center());
    m_shown = part.translated(m_dialog->pos());
    update();
    if (scale >= 1.0) {
        m_dialog->clearMask();
        // What the mask hid of the dialog's children is not painted on its own.
        m_dialog->update();
        for (QWidget *child : m_dialog->findChildren<QWidget *>())
            child->update();
        return;
    }
    m_dialog->setMask(QRegion(part));
}

bool ModalBackdrop::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        keepFocusIn(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
        return QWidget::eventFilter(watched, event);
    }
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        follow();
    // Compared by identity only: the dialog may be half destroyed by now.
    else if (watched == m_dialogObject && event->type() == QEvent::Hide && !isHidden())
        hide();
    return QWidget::eventFilter(watched, event);
}

void ModalBackdrop::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

void ModalBackdrop::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), widgetColours().backdropDim);
    if (!m_dialog || m_shown.isEmpty())
        return;
    // The shadow: rings fading outwards, a little lower than the dialog, as
    // if lit from above.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = shadowWidth; i > 0; --i) {
        const int alpha = 6 + (shadowWidth - i) * 3;
        QColor ring = widgetColours().dialogShadow;
        ring.setAlpha(alpha / 2);
        p.setBrush(ring);
        p.drawRoundedRect(QRectF(m_shown.adjusted(-i, -i + 3, i, i + 3)), i, i);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(widgetColours().dialogFrame);
    p.drawRect(m_shown.adjusted(-1, -1, 0, 0));
}

void ModalBackdrop::mousePressEvent(QMouseEvent *event)
{
    // The dialog keeps its own clicks; these are beside it.
    m_pressedOutside =
        event->button() == Qt::LeftButton && !(m_dialog && m_dialog->geometry().contains(event->position().toPoint()));
    event->accept();
}

void ModalBackdrop::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tap =
        m_pressedOutside && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressedOutside = false;
    if (tap)
        emit outsideClicked();
}
