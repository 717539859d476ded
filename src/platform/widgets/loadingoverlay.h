#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

// A modal busy layer over one widget: it dims the widget, turns a spinner and
// takes every mouse and key event meant for it until the work ends. It takes
// the keyboard focus only from inside that widget, and gives it back.
class LoadingOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingOverlay(QWidget *host);

    void setBusy(bool busy);
    bool isBusy() const { return !isHidden(); }
    // Off: only the spinner shows over the widget, which stays as bright.
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    static constexpr int spinnerPen = 4;
    QRect spinnerRect() const;

    QTimer m_spin;
    int m_angle = 0;
    bool m_dimmed = true;
    QPointer<QWidget> m_focusBefore; // the covered widget's focus, given back at the end
};
