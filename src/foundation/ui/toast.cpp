/*
 * Shows short messages over a window and takes them away after a delay. Toast::show clears the
 * current toast, then createView covers the window with a ToastWidget, records it in currentToast
 * and starts the timer that ends in dismiss(). The widget places its box again whenever that
 * window is resized. Because currentToast is a QPointer, it turns null by itself if the window
 * destroys the toast first.
 */
#include "foundation/ui/toast.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace
{

QPointer<ToastWidget> currentToast;
int millisecondsPerSecond = 1000;

constexpr int sideMargin = 20;
constexpr int edgeOffset = 50;

} // namespace

ToastWidget::ToastWidget(const QString &text, int gravity, QWidget *window)
    : QWidget(window), m_box(new QLabel(text, this)), m_gravity(gravity)
{
    setObjectName(QStringLiteral("toast"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    m_box->setObjectName(QStringLiteral("toastBox"));
    m_box->setWordWrap(true);
    m_box->setAlignment(Qt::AlignCenter);
    m_box->setTextFormat(Qt::PlainText);
    window->installEventFilter(this);
    place();
}

QString ToastWidget::text() const
{
    return m_box->text();
}

QRect ToastWidget::boxGeometry() const
{
    return m_box->geometry().translated(pos());
}

bool ToastWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

// Covers the window, then sizes the box to its text, leaving 20 pixels free on each side. In a
// window 400 wide the box gets at most 360; a text needing 200 starts at x = 100.
void ToastWidget::place()
{
    const QWidget *window = parentWidget();
    setGeometry(window->rect());
    const int maxWidth = qMax(0, width() - 2 * sideMargin);
    m_box->setMaximumWidth(maxWidth);
    const int boxWidth = qMin(maxWidth, m_box->sizeHint().width());
    const int boxHeight =
        m_box->heightForWidth(boxWidth) > 0 ? m_box->heightForWidth(boxWidth) : m_box->sizeHint().height();
    int y = (height() - boxHeight) / 2;
    if (m_gravity == ToastView::top)
        y = edgeOffset;
    else if (m_gravity == ToastView::bottom)
        y = height() - edgeOffset - boxHeight;
    m_box->setGeometry((width() - boxWidth) / 2, y, boxWidth, boxHeight);
    raise();
}

ToastWidget *ToastView::createView(const QString &text, QWidget *context, int durationSeconds, int gravity)
{
    if (!context)
        return nullptr;
    auto *toast = new ToastWidget(text, gravity, context->window());
    currentToast = toast;
    toast->show();
    toast->raise();
    // The timer belongs to this toast: it dies with it and never removes a later one.
    QTimer::singleShot(durationSeconds * millisecondsPerSecond, toast, [toast] {
        if (currentToast == toast)
            dismiss();
    });
    return toast;
}

void ToastView::dismiss()
{
    if (!currentToast)
        return;
    ToastWidget *toast = currentToast;
    // Cleared before the deferred deletion, so current() stops returning the old toast at once.
    currentToast = nullptr;
    toast->hide();
    toast->deleteLater();
}

ToastWidget *ToastView::current()
{
    return currentToast;
}

void ToastView::setMillisecondsPerSecond(int ms)
{
    millisecondsPerSecond = ms;
}

void Toast::show(const QString &text, QWidget *context, int durationSeconds, int gravity)
{
    // createView only overwrites currentToast, so the old toast has to go first. With a null
    // context the old one still goes and nothing replaces it.
    ToastView::dismiss();
    ToastView::createView(text, context, durationSeconds, gravity);
}

void textToast(QWidget *context, const QString &text)
{
    Toast::show(text, context, 1, ToastView::center);
}

void textToastBottom(QWidget *context, const QString &text)
{
    Toast::show(text, context, 5, ToastView::bottom);
}
