#pragma once

#include <QPointer>
#include <QWidget>

class QDialog;
class QVariantAnimation;

// A dialog shown inside a window rather than as a window of its own: a
// dimmed layer covers the whole window, takes every click meant for what is
// beneath, and holds the dialog in its middle. A click on the dimmed part
// (outside the dialog) emits outsideClicked; the owner closes the dialog as
// its close icon would. The dialog grows from its centre to its full size:
// it stands at that size from the start, and what shows of it grows, so its
// content never moves under a click. The layer draws the dialog's frame and
// shadow. The layer hides when the dialog is done and goes when the dialog
// goes.
class ModalBackdrop : public QWidget
{
    Q_OBJECT
public:
    static constexpr int growMs = 100;

    // Moves dialog into a layer over window's window; size is the dialog's
    // full size, cut to the window less a margin.
    ModalBackdrop(QWidget *window, QDialog *dialog, const QSize &size);
    ~ModalBackdrop() override;

    // The layer that holds dialog, nullptr when it is in none.
    static ModalBackdrop *of(const QWidget *dialog);

    QDialog *dialog() const { return m_dialog; }
    // Where the dialog ends up: its size centred in the window, moved just
    // below (or else above) the kept-clear widget when centred would cover it.
    QRect dialogRect() const;
    // The widget the dialog speaks of, left in sight; set before present().
    void setKeepClear(QWidget *widget) { m_keepClear = widget; }
    // From 0.1 to 1: the part of the dialog shown, around its centre.
    QVariantAnimation *growAnimation() const { return m_grow; }

    // Shows the layer and the dialog, growing.
    void present();

signals:
    void outsideClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void follow();
    // Sets the dialog at dialogRect(), inside the window whatever its own minimum.
    void place();
    // Brings focus that went beneath the layer back into the dialog.
    void keepFocusIn(QWidget *gained, Qt::FocusReason reason);
    void showPart(qreal scale);

    QPointer<QDialog> m_dialog;
    const QObject *m_dialogObject;
    QPointer<QWidget> m_keepClear;
    QSize m_size;
    // The part of the dialog shown, in the layer's coordinates, for its frame.
    QRect m_shown;
    QVariantAnimation *m_grow;
    bool m_pressedOutside = false;
};
