/*
 * Finds dialogs, menus and toasts by scanning the application's widgets, and operates them as a
 * user would. The lookups return null or a marker when nothing matches. On top of them, answer()
 * and clickButton() fail the running test when their target is missing, while press() and choose()
 * report it as false and leave the decision to the caller.
 */
#include "support/uihelpers.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "foundation/ui/toast.h"

QDialog *UiHelpers::shownDialog(const QString &name)
{
    // Looks through all widgets, not just top-level ones, so a dialog embedded in another widget
    // is found too.
    for (QWidget *w : QApplication::allWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (dialog && dialog->isVisible() && (name.isEmpty() || dialog->objectName() == name))
            return dialog;
    }
    return nullptr;
}

QStringList UiHelpers::shownDialogTitles()
{
    QStringList out;
    for (QWidget *w : QApplication::allWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (dialog && dialog->isVisible())
            out.append(dialog->objectName() == QLatin1String("passwordDialog")
                           ? QStringLiteral("<password>")
                           : labelText(dialog, QStringLiteral("dialogTitle")));
    }
    // The widget list has no defined order; sorting lets a test compare against a fixed list.
    out.sort();
    return out;
}

QString UiHelpers::labelText(QDialog *dialog, const QString &name)
{
    auto *label = dialog ? dialog->findChild<QLabel *>(name) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

QPushButton *UiHelpers::button(QDialog *dialog, const QString &text)
{
    if (!dialog)
        return nullptr;
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void UiHelpers::answer(const QString &text)
{
    QDialog *dialog = nullptr;
    // On failure the macro returns from the function it stands in. Inside the lambda it leaves
    // just the lambda, so the null check below is still needed.
    [&] { QTRY_VERIFY((dialog = shownDialog())); }();
    if (!dialog)
        return;
    QPushButton *b = button(dialog, text);
    [&] { QVERIFY2(b, qPrintable(text)); }();
    if (b)
        b->click();
}

void UiHelpers::clickButton(QDialog *dialog, const QString &text)
{
    QPushButton *b = button(dialog, text);
    [&] { QVERIFY2(b, qPrintable(QStringLiteral("no button ") + text)); }();
    // Sends a real mouse press and release to the button's centre, where answer() and press() call
    // click().
    if (b)
        QTest::mouseClick(b, Qt::LeftButton);
}

bool UiHelpers::press(const QString &dialog, const QString &text)
{
    // Does not wait: the dialog must be showing already. button() accepts null, so a missing
    // dialog also gives false.
    QPushButton *b = button(shownDialog(dialog), text);
    if (!b)
        return false;
    b->click();
    return true;
}

void UiHelpers::closeDialogs()
{
    for (QWidget *w : QApplication::allWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(w)) {
            dialog->hide();
            // Deleting at once would also delete child widgets that may still be ahead in this
            // list.
            dialog->deleteLater();
        }
        if (auto *menu = qobject_cast<QMenu *>(w))
            menu->close();
    }
}

QMenu *UiHelpers::shownMenu(const QString &name)
{
    for (QWidget *w : QApplication::allWidgets()) {
        auto *menu = qobject_cast<QMenu *>(w);
        if (menu && menu->isVisible() && menu->objectName() == name)
            return menu;
    }
    return nullptr;
}

bool UiHelpers::choose(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        // The match is exact, so an entry with a mnemonic needs its "&" in the text.
        if (action->text() == text) {
            action->trigger();
            menu->close();
            return true;
        }
    }
    return false;
}

bool UiHelpers::choose(QToolButton *button, const QString &text)
{
    QMenu *menu = button ? button->menu() : nullptr;
    if (!menu)
        return false;
    // The menu is not opened here, so the signal is sent by hand to let a menu that is filled on
    // opening get its entries first.
    emit menu->aboutToShow();
    return choose(menu, text);
}

QAction *UiHelpers::menuAction(QMenu *menu, const QString &value)
{
    for (QAction *action : menu->actions()) {
        // Matches the entry's data as text, not its label: data of 7 is found with "7".
        if (action->data().toString() == value)
            return action;
    }
    return nullptr;
}

QString UiHelpers::toastText()
{
    ToastWidget *toast = ToastView::current();
    return toast ? toast->text() : QString();
}
