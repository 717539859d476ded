#pragma once

// Finding what a screen shows outside its own widgets: the shown dialogs and
// menus, their buttons and entries, and the toast.

#include <QString>
#include <QStringList>

class QAction;
class QDialog;
class QMenu;
class QPushButton;
class QToolButton;

struct UiHelpers {
    // The shown dialog of that name (any shown dialog for "").
    static QDialog *shownDialog(const QString &name = QString());
    // The titles of the shown dialogs, sorted; "<password>" for the password dialog.
    static QStringList shownDialogTitles();
    // The text of the label of that name in the dialog; "<none>" without one.
    static QString labelText(QDialog *dialog, const QString &name);
    static QPushButton *button(QDialog *dialog, const QString &text);
    // Answers the shown dialog with the button of text; fails the test without one.
    static void answer(const QString &text);
    // Clicks the button of that text in the dialog; fails the test without one.
    static void clickButton(QDialog *dialog, const QString &text);
    // Presses the button of that text in the shown dialog of that name.
    static bool press(const QString &dialog, const QString &text);
    // Hides every dialog and closes every menu.
    static void closeDialogs();
    static QMenu *shownMenu(const QString &name);
    // Triggers the entry of a menu that has that text.
    static bool choose(QMenu *menu, const QString &text);
    // The same in a drop-down button's menu, filled as it is when it opens.
    static bool choose(QToolButton *button, const QString &text);
    static QAction *menuAction(QMenu *menu, const QString &value);
    static QString toastText();
};
