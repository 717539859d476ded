#pragma once

// Painting as the program does: a widget shown in a window of its own, on
// the screen under X (offscreen otherwise), and a frame timed from what
// causes it until the window has been painted and flushed.

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "support/benchsupport.h"

namespace bench
{

// Whether the benches paint to a real screen (an X server) or offscreen.
inline bool onScreen()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

inline const char *screenName()
{
    return onScreen() ? "on the X screen" : "offscreen";
}

// Counts the paints of a window's widgets, or of the widgets counted()
// picks. A paint's flush to the window follows it in the same event, so once
// the loop is idle after a counted paint, the frame is on the screen.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *window)
        : PaintCounter([window](const QWidget *widget) { return widget->window() == window; })
    {
    }
    explicit PaintCounter(std::function<bool(const QWidget *)> counted) : m_counted(std::move(counted))
    {
        qApp->installEventFilter(this);
    }
    int count() const { return m_count; }

    // Sleeps until a paint after the present one has been made, false when ms
    // pass first.
    bool waitForNext(int ms = 10000)
    {
        const int seen = m_count;
        return waitFor([&] { return m_count > seen; }, ms);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && m_counted(widget))
                ++m_count;
        }
        return false;
    }

private:
    std::function<bool(const QWidget *)> m_counted;
    int m_count = 0;
};

// Shows the window and sleeps until it is exposed and painted; false when
// ms pass first.
inline bool showPainted(QWidget *window, PaintCounter &paints, int ms = 10000)
{
    const int seen = paints.count();
    window->show();
    return waitFor(
        [&] { return window->windowHandle() && window->windowHandle()->isExposed() && paints.count() > seen; }, ms);
}

// The frame a change causes: from change() to the window's next paint, slept
// for on the event loop. A change that paints nothing gives a frame of ms.
template <typename Change> Frame paintedFrame(PaintCounter &paints, Change &&change, int ms = 10000)
{
    const FrameTimer timer;
    const int seen = paints.count();
    change();
    waitFor([&] { return paints.count() > seen; }, ms);
    return timer.elapsed();
}

// Marks every widget of the window for its next paint: a parent's own
// update() leaves the opaque children that cover it as they were.
inline void updateAll(QWidget *window)
{
    window->update();
    for (QWidget *widget : window->findChildren<QWidget *>())
        widget->update();
}

} // namespace bench
