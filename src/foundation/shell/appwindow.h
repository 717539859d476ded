#pragma once

// The program's one window: the page stack, a place inside the screen, and
// a close that does not drop what was typed.

#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class Navigator;
class RecordPage;

// The size the window opens at on a screen large enough, and the smallest
// one every screen of the program is laid out for.
inline constexpr QSize windowPreferredSize{1200, 800};
inline constexpr QSize windowSmallestSize{900, 600};

// Where a window first opens on a screen whose available area is available:
// the preferred size cut to that area, centred in it.
QRect firstWindowPlace(const QRect &available);
// frame (a window's outer rectangle) moved and cut so that all of it lies in
// available.
QRect windowPlaceInside(const QRect &frame, const QRect &available);

class AppWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit AppWindow(QWidget *parent = nullptr);

    Navigator *navigator() const { return m_navigator; }

    // Before the first show: the size and place kept by the last close (the
    // preference "windowGeometry"), or firstWindowPlace(), inside the
    // available area of the screen it lands on.
    void restorePlace();

protected:
    // A page holding changes asks the back arrow's question first; the
    // window closes once the page has closed, and stays with it otherwise.
    // Only the window's size and place are kept on the way out.
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    RecordPage *changedPage() const;
    void closeOnceLeft(const QPointer<RecordPage> &page);
    void stopWatching();

    Navigator *m_navigator;
    QMetaObject::Connection m_saveWatch;
    bool m_placed = false;
};
