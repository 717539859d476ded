#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The ring drawn around the control that holds the keyboard focus, whatever
// style sheet draws the control (flat and painted buttons show none of their
// own). One for the application: it follows the focus from window to window,
// and its ring ("focusRing") stands in the focused control's parent, so a
// scroll area clips it with the control. A control given the focus by the
// mouse shows none.
class FocusRing : public QObject
{
    Q_OBJECT
public:
    static constexpr int width = 3;

    // Starts the ring for the application; once is enough.
    static void install();
    // nullptr before install().
    static FocusRing *instance();

    // The control the ring surrounds, nullptr while none shows.
    QWidget *target() const;
    // The ring itself, nullptr while none shows.
    QWidget *ring() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing(QObject *parent);
    void follow(QWidget *focused, Qt::FocusReason reason);
    void place();

    QPointer<QWidget> m_target;
    // Made again when the parent it stood in went with it.
    QPointer<QWidget> m_ring;
};
