#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

// The toast box over a transparent surface that covers the window; it takes
// no mouse events. Gravity 0 bottom, 1 centre, 2 top.
class ToastWidget : public QWidget
{
    Q_OBJECT
public:
    ToastWidget(const QString &text, int gravity, QWidget *window);

    QString text() const;
    int gravity() const { return m_gravity; }
    // The box, in the window's coordinates.
    QRect boxGeometry() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QLabel *m_box;
    int m_gravity;
};

// At most one toast is on screen: a new one replaces the current one at once,
// and each toast's timer removes only that toast.
class ToastView
{
public:
    static constexpr int bottom = 0;
    static constexpr int center = 1;
    static constexpr int top = 2;

    // Shows text over the window of context for duration seconds.
    static ToastWidget *createView(const QString &text, QWidget *context, int durationSeconds, int gravity);
    // Removes the current toast, if one is shown.
    static void dismiss();
    static ToastWidget *current();

    // Tests shorten the second; the program never calls it.
    static void setMillisecondsPerSecond(int ms);
};

class Toast
{
public:
    static void show(const QString &text, QWidget *context, int durationSeconds, int gravity);
};

// 1 s in the centre of the window.
void textToast(QWidget *context, const QString &text);
// 5 s at the bottom of the window.
void textToastBottom(QWidget *context, const QString &text);
