#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

class QDialog;
class QPushButton;
class ModalBackdrop;

// The dialogs' buttons: white text on color. A screen that offers a
// dialog's choices in its own place uses them too.
QPushButton *raisedButton(const QString &text, const QColor &color, QWidget *parent);

// Every dialog of the program opens this way: inside context's window,
// framed, over the dimmed layer, centred at its own size, and moved off
// keepClear (the field it speaks of; by default the one holding the keyboard
// focus) when centred would cover it. A click beside it does nothing.
ModalBackdrop *openDialog(QWidget *context, QDialog *dialog, QWidget *keepClear = nullptr);

// Every dialog here first takes the keyboard focus away, waits 100 ms so the
// field that had it settles, and shows nothing when context is gone by then.
// It opens by openDialog, kept off context when context is a field (a
// control that takes the focus), otherwise off the field that had it; a click
// beside it does not close it: only its buttons do, closing it before they
// run their action. Escape is its cancel button (where it has none, it
// closes and runs nothing); Enter presses its last button.

// One button that closes the dialog. The title is shown even when "".
void showSimpleAlert(QWidget *context, const QString &title, const QString &message, const QString &buttonText,
                     const QColor &buttonColor);

// Cancel (closes, then runs onCancel when given), then confirm (closes, then
// runs onConfirm).
void showConfirmDialog(QWidget *context, const QString &title, const QString &message, const QString &cancelText,
                       const QString &confirmText, std::function<void()> onConfirm,
                       std::function<void()> onCancel = {});

// Cancel (left out when its text is ""; runs onCancel when given), first
// action, second action. Without a cancel, the first action is the
// question's "no" ("Non", "annuler"): Escape runs it.
void showDoubleActionDialog(QWidget *context, const QString &title, const QString &message, const QString &cancelText,
                            const QString &firstText, std::function<void()> firstAction, const QString &secondText,
                            std::function<void()> secondAction, std::function<void()> onCancel = {});

// The administrator password prompt. "ouvrir" checks the typed text against
// expected (exactly) and only then closes and runs onSuccess; a wrong text
// shows "Mot de passe erroné" and keeps it open. "Annuler" closes and runs
// onCancel. Enter in the field presses "ouvrir".
void showDialogPassword(QWidget *context, const QString &expected, std::function<void()> onSuccess,
                        std::function<void()> onCancel);

// Takes the keyboard focus away from whatever holds it in context's window.
void closeKeyboard(QWidget *context);

// Drops the keyboard focus, waits 100 ms, then runs action (unless context is
// gone; nullptr: always runs), so a field that loses focus has settled
// before the action reads it.
void safeAppBarAction(QObject *context, std::function<void()> action);

// Closes page with the result "cancel".
void popCancel(QWidget *page);

// The editors' save-before-leaving question: "Ne pas enregistrer" runs
// dontSave (by default closes the page with "cancel"), "ENREGISTRER" runs save.
// Escape only closes the question.
void askSaveBeforeLeaving(QWidget *page, std::function<void()> save, std::function<void()> dontSave = {});
