/*
 * Exercises the modal dialogs and toasts against a real, exposed window, driving them with
 * synthetic clicks and keys. A dialog request drops focus and returns at once, and the dialog
 * appears only after a pause, so tests poll for it by object name before touching it. Callbacks
 * write into local counters or lists, which show what ran and whether the dialog had already
 * closed. Geometry tests also wait for the opening animation to stop before measuring. The window
 * is rebuilt around each test, while the toast's time scale is shared state that has to be set
 * again.
 */
#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtTest>

#include "foundation/ui/dialogs.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/navigation/navigator.h"
#include "platform/widgets/dialogbuttons.h"
#include "platform/widgets/modalbackdrop.h"

using namespace Qt::StringLiterals;

namespace
{

// Searches all widgets rather than just top-level ones, because these dialogs are embedded in the
// window instead of being windows themselves. The visibility test keeps a closed dialog that still
// awaits deletion from counting as shown. Gives null when nothing matches, which is what the
// polling checks rely on.
QDialog *shownDialog(const QString &name)
{
    for (QWidget *w : QApplication::allWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (dialog && dialog->objectName() == name && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Gives the visible buttons' texts from left to right. findChildren does not return them in screen
// order, hence the sort by x; since x is relative to the parent, the order only means something
// for buttons that share one.
QStringList buttonTexts(QDialog *dialog)
{
    QStringList out;
    QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    for (QPushButton *b : buttons) {
        if (b->isVisible())
            out.append(b->text());
    }
    return out;
}

// Matches on the exact text and returns the first hit, or null. Hidden buttons are not filtered
// out here, unlike in buttonTexts.
QPushButton *button(QDialog *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QString labelText(QDialog *dialog, const QString &name)
{
    auto *label = dialog->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

// Lets the event loop run for ms without sleeping the thread.
void letTimePass(int ms)
{
    bool done = false;
    QTimer::singleShot(ms, [&done] { done = true; });
    // The extra 5000 ms is only slack for a slow machine; the wait ends soon after the timer sets
    // the flag.
    QTRY_VERIFY_WITH_TIMEOUT(done, ms + 5000);
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase once, but init and cleanup around every test and every data row,
    // so no row inherits the previous row's window. A slot ending in _data supplies the rows for
    // the test of the same name.
    void initTestCase();
    void init();
    void cleanup();

    void alertShowsAfterFocusDropAndPause();
    void alertKeepsEmptyTitle();
    void confirmClosesBeforeItsAction();
    void doubleActionButtons_data();
    void doubleActionButtons();
    void onlyButtonsCloseDialogs();
    void closedContextShowsNothing();
    void password_data();
    void password();
    void passwordEnter_data();
    void passwordEnter();
    void passwordCancelRunsAfterClosing();
    void saveBeforeLeavingPopsWithCancel();
    void appBarActionReadsSettledField();

    void dialogKeys_data();
    void dialogKeys();
    void dialogsFitTheWindow_data();
    void dialogsFitTheWindow();

    void dialogFramedOverDimmedLayer();
    void dialogLeavesItsFieldInSight_data();
    void dialogLeavesItsFieldInSight();

    void toastReplacesCurrent();
    void toastTimerRemovesOnlyItsOwnToast();
    void toastGravity_data();
    void toastGravity();

private:
    QWidget *m_window = nullptr;
    // Child of m_window, so it is deleted with it and replaced by the next init.
    QLineEdit *m_field = nullptr;
};

void TestDialogs::initTestCase()
{
    // The buttons' look is the application style sheet's.
    Theme::applyStyleSheet(*qApp);
}

void TestDialogs::init()
{
    m_window = new QWidget;
    // The geometry tests count on this size: a middle height of 250, for example, comes from 500.
    m_window->resize(600, 500);
    m_field = new QLineEdit(m_window);
    m_window->show();
    // Focus can only settle in a window that is on screen, so exposure and activation come before
    // setFocus.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->activateWindow();
    m_field->setFocus();
    // Puts the scale back to real seconds, since toastTimerRemovesOnlyItsOwnToast shortens it and
    // the setting outlives the window.
    ToastView::setMillisecondsPerSecond(1000);
}

void TestDialogs::cleanup()
{
    // Dialogs may be top-level or nested inside the window, so both sets are cleared. A dialog
    // left open by a failed test would otherwise be found by name in the next one.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog *>(w))
            delete w;
    }
    for (QDialog *dialog : m_window->findChildren<QDialog *>())
        delete dialog;
    // The current toast is a child of the window, so it is dismissed while that window still
    // exists.
    ToastView::dismiss();
    delete m_window;
    m_window = nullptr;
}

// Follows an alert from request to close. Focus must be gone as soon as the call returns, while
// the dialog itself may show only after at least 100 ms.
void TestDialogs::alertShowsAfterFocusDropAndPause()
{
    QElapsedTimer clock;
    clock.start();
    showSimpleAlert(m_field, QStringLiteral("TIMEOUT"), QStringLiteral("Aucune réponse"), QStringLiteral("Fermer"),
                    Theme::color(Theme::Role::Alert));
    QVERIFY(!m_field->hasFocus());
    QVERIFY(!shownDialog(QStringLiteral("simpleAlert"))); // not before the pause
    QTRY_VERIFY(shownDialog(QStringLiteral("simpleAlert")));
    QVERIFY(clock.elapsed() >= 100);
    QDialog *dialog = shownDialog(QStringLiteral("simpleAlert"));
    QVERIFY(ModalBackdrop::of(dialog));
    // The context was the line edit, yet the layer must cover the whole window that holds it.
    QCOMPARE(ModalBackdrop::of(dialog)->parentWidget(), m_window);
    QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("TIMEOUT"));
    QCOMPARE(labelText(dialog, QStringLiteral("dialogMessage")), QStringLiteral("Aucune réponse"));
    QCOMPARE(buttonTexts(dialog), QStringList{QStringLiteral("Fermer")});
    QPushButton *fermer = button(dialog, QStringLiteral("Fermer"));
    QCOMPARE(fermer->property("colour").value<QColor>(), Theme::color(Theme::Role::Alert));
    // Drawn in it, not in the style's own grey panel.
    const QImage shot = fermer->grab().toImage();
    // Two pixels from the left edge at mid-height lies beside the text, so the sample is the
    // button's background.
    QCOMPARE(shot.pixelColor(2, shot.height() / 2), Theme::color(Theme::Role::Alert));
    // Closing may delete the dialog or merely hide it. The guarded pointer turns null on deletion,
    // so either outcome can be tested without touching freed memory.
    QPointer<QDialog> guard(dialog);
    QTest::mouseClick(button(dialog, QStringLiteral("Fermer")), Qt::LeftButton);
    QTRY_VERIFY(!guard || !guard->isVisible());
}

// An empty title must still produce a visible title label rather than having the label left out.
void TestDialogs::alertKeepsEmptyTitle()
{
    showSimpleAlert(m_window, QString(), QStringLiteral("message"), QStringLiteral("OK"),
                    Theme::color(Theme::Role::DialogButton));
    QTRY_VERIFY(shownDialog(QStringLiteral("simpleAlert")));
    auto *title = shownDialog(QStringLiteral("simpleAlert"))->findChild<QLabel *>(QStringLiteral("dialogTitle"));
    QVERIFY(title);
    QVERIFY(title->isVisible());
    QCOMPARE(title->text(), QString());
}

// The callback looks for the dialog itself, because the order can only be observed from inside it:
// the dialog has to be gone by the time the action starts.
void TestDialogs::confirmClosesBeforeItsAction()
{
    int confirmed = 0;
    bool dialogGoneWhenCalled = false;
    showConfirmDialog(m_window, QStringLiteral("Supprimer"), QStringLiteral("Êtes-vous certain?"),
                      QStringLiteral("Non"), QStringLiteral("Oui"), [&] {
                          ++confirmed;
                          dialogGoneWhenCalled = !shownDialog(QStringLiteral("confirmDialog"));
                      });
    QTRY_VERIFY(shownDialog(QStringLiteral("confirmDialog")));
    QDialog *dialog = shownDialog(QStringLiteral("confirmDialog"));
    QCOMPARE(buttonTexts(dialog), (QStringList{QStringLiteral("Non"), QStringLiteral("Oui")}));
    QTest::mouseClick(button(dialog, QStringLiteral("Oui")), Qt::LeftButton);
    // No polling here: the click is delivered synchronously, so the action must have run before
    // mouseClick returns.
    QCOMPARE(confirmed, 1);
    QVERIFY(dialogGoneWhenCalled);

    // Second round with the refusing button. The counter must stay at 1 from the first round, and
    // no cancel callback is passed, so closing has to work without one.
    showConfirmDialog(m_window, QStringLiteral("Supprimer"), QString(), QStringLiteral("Non"), QStringLiteral("Oui"),
                      [&] { ++confirmed; });
    QTRY_VERIFY(shownDialog(QStringLiteral("confirmDialog")));
    QTest::mouseClick(button(shownDialog(QStringLiteral("confirmDialog")), QStringLiteral("Non")), Qt::LeftButton);
    QTRY_VERIFY(!shownDialog(QStringLiteral("confirmDialog")));
    QCOMPARE(confirmed, 1);
}

// An empty cancelText stands for a dialog without a cancel button, and an empty called means
// neither action may run. The buttons column is in screen order, left to right.
void TestDialogs::doubleActionButtons_data()
{
    QTest::addColumn<QString>("cancelText");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("called");
    const QString cancel = QStringLiteral("Annuler");
    const QString first = QStringLiteral("Visualiser");
    const QString second = QStringLiteral("envoyer à a@b.ca");
    QTest::newRow("cancel") << cancel << cancel << QStringList{cancel, first, second} << QString();
    QTest::newRow("first") << cancel << first << QStringList{cancel, first, second} << QStringLiteral("first");
    QTest::newRow("second") << cancel << second << QStringList{cancel, first, second} << QStringLiteral("second");
    QTest::newRow("no cancel button") << QString() << second << QStringList{first, second} << QStringLiteral("second");
}

void TestDialogs::doubleActionButtons()
{
    QFETCH(QString, cancelText);
    QFETCH(QString, click);
    QFETCH(QStringList, buttons);
    QFETCH(QString, called);
    QStringList calls;
    showDoubleActionDialog(
        m_window, QStringLiteral("Envoi du reçu"), QStringLiteral("Que voulez-vous faire?"), cancelText,
        QStringLiteral("Visualiser"), [&] { calls << QStringLiteral("first"); }, QStringLiteral("envoyer à a@b.ca"),
        [&] { calls << QStringLiteral("second"); });
    QTRY_VERIFY(shownDialog(QStringLiteral("doubleActionDialog")));
    QDialog *dialog = shownDialog(QStringLiteral("doubleActionDialog"));
    QCOMPARE(buttonTexts(dialog), buttons);
    QTest::mouseClick(button(dialog, click), Qt::LeftButton);
    QTRY_VERIFY(!shownDialog(QStringLiteral("doubleActionDialog")));
    // An empty name has to become an empty list; wrapping it would give a list with one empty
    // string, which never equals "no calls".
    QCOMPARE(calls, called.isEmpty() ? QStringList() : QStringList{called});
}

// Neither close() nor a click on the window outside the dialog may dismiss it. Keys are a separate
// matter: dialogKeys expects Escape to close an alert.
void TestDialogs::onlyButtonsCloseDialogs()
{
    showSimpleAlert(m_window, QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("OK"),
                    Theme::color(Theme::Role::DialogButton));
    QTRY_VERIFY(shownDialog(QStringLiteral("simpleAlert")));
    QDialog *dialog = shownDialog(QStringLiteral("simpleAlert"));
    dialog->close();
    QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(shownDialog(QStringLiteral("simpleAlert")));
}

// Deleting the context during the pause must cancel the pending dialog altogether: nothing shows,
// and no callback runs, not even the password dialog's cancel.
void TestDialogs::closedContextShowsNothing()
{
    auto *page = new QWidget(m_window);
    int calls = 0;
    showConfirmDialog(page, QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("Non"), QStringLiteral("Oui"),
                      [&] { ++calls; });
    showDialogPassword(
        page, QStringLiteral("x"), [&] { ++calls; }, [&] { ++calls; });
    delete page; // closed within the pause
    // The same pause for a live window: once its alert shows, the others' turn has passed.
    showSimpleAlert(m_window, QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("OK"),
                    Theme::color(Theme::Role::DialogButton));
    QTRY_VERIFY(shownDialog(QStringLiteral("simpleAlert")));
    QVERIFY(!shownDialog(QStringLiteral("confirmDialog")));
    QVERIFY(!shownDialog(QStringLiteral("passwordDialog")));
    QCOMPARE(calls, 0);
}

// The comparison is exact: case and a trailing blank both count. An empty expected password is
// matched by typing nothing, so that row passes.
void TestDialogs::password_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("passes");
    QTest::newRow("right") << QStringLiteral("Admin1") << QStringLiteral("Admin1") << true;
    QTest::newRow("case counts") << QStringLiteral("Admin1") << QStringLiteral("admin1") << false;
    QTest::newRow("blanks count") << QStringLiteral("Admin1") << QStringLiteral("Admin1 ") << false;
    QTest::newRow("empty typed") << QStringLiteral("Admin1") << QString() << false;
    QTest::newRow("empty expected, empty typed") << QString() << QString() << true;
}

// A wrong password leaves the dialog open with its error visible and runs neither callback. A
// right one closes it and runs success once. Cancel stays at 0 in both cases, since a failed check
// is not a cancellation.
void TestDialogs::password()
{
    QFETCH(QString, expected);
    QFETCH(QString, typed);
    QFETCH(bool, passes);
    int success = 0;
    int cancel = 0;
    showDialogPassword(
        m_window, expected, [&] { ++success; }, [&] { ++cancel; });
    QTRY_VERIFY(shownDialog(QStringLiteral("passwordDialog")));
    QDialog *dialog = shownDialog(QStringLiteral("passwordDialog"));
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("passwordField"));
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QCOMPARE(buttonTexts(dialog), (QStringList{QStringLiteral("Annuler"), QStringLiteral("ouvrir")}));
    QTest::keyClicks(field, typed);
    QTest::mouseClick(button(dialog, QStringLiteral("ouvrir")), Qt::LeftButton);
    if (passes) {
        QTRY_VERIFY(!shownDialog(QStringLiteral("passwordDialog")));
        QCOMPARE(success, 1);
    } else {
        QVERIFY(shownDialog(QStringLiteral("passwordDialog")));
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("passwordError"))->isVisible());
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("passwordError"))->text(),
                 QStringLiteral("Mot de passe erroné"));
        QCOMPARE(success, 0);
    }
    QCOMPARE(cancel, 0);
}

// Qt has separate codes for the main Return key and the keypad's Enter, so both need a row.
void TestDialogs::passwordEnter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("passes");
    QTest::newRow("Return, right") << int(Qt::Key_Return) << QStringLiteral("pw") << true;
    QTest::newRow("keypad Enter, right") << int(Qt::Key_Enter) << QStringLiteral("pw") << true;
    QTest::newRow("Return, wrong") << int(Qt::Key_Return) << QStringLiteral("pW") << false;
    QTest::newRow("Return, nothing typed") << int(Qt::Key_Return) << QString() << false;
}

// Enter in the field does what "ouvrir" does, the check included; it never
// cancels.
void TestDialogs::passwordEnter()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(bool, passes);
    int success = 0;
    int cancel = 0;
    showDialogPassword(
        m_window, QStringLiteral("pw"), [&] { ++success; }, [&] { ++cancel; });
    QTRY_VERIFY(shownDialog(QStringLiteral("passwordDialog")));
    QDialog *dialog = shownDialog(QStringLiteral("passwordDialog"));
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("passwordField"));
    // Waits for the dialog to focus the field by itself; the test never sets that focus, so a user
    // could type straight away.
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key(key));
    if (passes) {
        QTRY_VERIFY(!shownDialog(QStringLiteral("passwordDialog")));
        QCOMPARE(success, 1);
    } else {
        QVERIFY(shownDialog(QStringLiteral("passwordDialog")));
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("passwordError"))->isVisible());
        QCOMPARE(success, 0);
    }
    QCOMPARE(cancel, 0);
}

// closedFirst starts false and is set only inside the cancel callback, so the test fails both when
// cancel never runs and when it runs with the dialog still showing.
void TestDialogs::passwordCancelRunsAfterClosing()
{
    bool closedFirst = false;
    int success = 0;
    showDialogPassword(
        m_window, QStringLiteral("pw"), [&] { ++success; },
        [&] { closedFirst = !shownDialog(QStringLiteral("passwordDialog")); });
    QTRY_VERIFY(shownDialog(QStringLiteral("passwordDialog")));
    QTest::mouseClick(button(shownDialog(QStringLiteral("passwordDialog")), QStringLiteral("Annuler")), Qt::LeftButton);
    QVERIFY(closedFirst);
    QCOMPARE(success, 0);
}

// Asks the same question twice over an editor page lying on top of another page. Saving runs the
// callback and leaves the editor in place; declining pops it with the result "cancel" and does not
// save.
void TestDialogs::saveBeforeLeavingPopsWithCancel()
{
    auto *navigator = new Navigator(m_window);
    navigator->resize(m_window->size());
    navigator->push(new QWidget);
    auto *editor = new QWidget;
    QList<std::optional<QString>> results;
    // Results are collected in a list so that a second pop callback, or one fired by the save,
    // would show up in the comparison.
    navigator->push(editor, [&](std::optional<QString> result) { results.append(result); });
    navigator->show();
    int saves = 0;

    askSaveBeforeLeaving(editor, [&] { ++saves; });
    QTRY_VERIFY(shownDialog(QStringLiteral("doubleActionDialog")));
    QDialog *dialog = shownDialog(QStringLiteral("doubleActionDialog"));
    QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")),
             QStringLiteral("Voulez-vous enregistrer avant de quitter?"));
    QCOMPARE(buttonTexts(dialog), (QStringList{QStringLiteral("Ne pas enregistrer"), QStringLiteral("ENREGISTRER")}));
    QTest::mouseClick(button(dialog, QStringLiteral("ENREGISTRER")), Qt::LeftButton);
    QCOMPARE(saves, 1);
    QCOMPARE(navigator->currentPage(), editor);

    askSaveBeforeLeaving(editor, [&] { ++saves; });
    QTRY_VERIFY(shownDialog(QStringLiteral("doubleActionDialog")));
    QTest::mouseClick(button(shownDialog(QStringLiteral("doubleActionDialog")), QStringLiteral("Ne pas enregistrer")),
                      Qt::LeftButton);
    QCOMPARE(results, (QList<std::optional<QString>>{QStringLiteral("cancel")}));
    // Two pages were pushed, so one left means that only the editor was popped.
    QCOMPARE(navigator->depth(), 1);
    QCOMPARE(saves, 1);
}

void TestDialogs::appBarActionReadsSettledField()
{
    // The field writes its value when it loses focus; the action must see it.
    QString settled;
    // Stands in for a form that stores its value on leaving the field. Dropping focus fires this
    // first, and the delayed action then copies the settled "42".
    connect(m_field, &QLineEdit::editingFinished, this, [&] { settled = m_field->text(); });
    QTRY_VERIFY(m_field->hasFocus());
    QTest::keyClicks(m_field, QStringLiteral("42"));
    // A marker instead of an empty string, so that "not run yet" differs from "ran, but saw an
    // unsettled value".
    QString seen = QStringLiteral("<not run>");
    QElapsedTimer clock;
    clock.start();
    safeAppBarAction(m_window, [&] { seen = settled; });
    QCOMPARE(seen, QStringLiteral("<not run>"));
    QTRY_COMPARE(seen, QStringLiteral("42"));
    QVERIFY(clock.elapsed() >= 100);

    // Nothing focused: the pause still comes first.
    bool ran = false;
    clock.restart();
    safeAppBarAction(m_window, [&] { ran = true; });
    QVERIFY(!ran);
    QTRY_VERIFY(ran);
    QVERIFY(clock.elapsed() >= 100);
}

// Waits until the dialog has grown to its place.
QRect settledRect(QDialog *dialog)
{
    ModalBackdrop *backdrop = ModalBackdrop::of(dialog);
    // The Qt Test macros leave the enclosing function with a bare return, which does not compile
    // in one that returns a QRect, hence the void lambda. On a failure only the lambda is left:
    // the test is marked failed, and the geometry is still returned.
    [&] {
        QVERIFY2(backdrop, "over the dimmed layer");
        QTRY_COMPARE(backdrop->growAnimation()->state(), QAbstractAnimation::Stopped);
    }();
    return dialog->geometry();
}

// Opens the dialog of that kind over context, recording in calls what its
// buttons run; gives its object name.
static QString openKind(const QString &kind, QWidget *context, QStringList &calls)
{
    // Builds a callback that appends its own name. The list is captured by reference, so the
    // caller's list has to outlive the dialog; the name is copied, as it is a temporary at the
    // call sites.
    auto note = [&calls](const QString &what) { return [&calls, what] { calls.append(what); }; };
    if (kind == QLatin1String("alert")) {
        showSimpleAlert(context, QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("fermer"),
                        Theme::color(Theme::Role::DialogButton));
        return QStringLiteral("simpleAlert");
    }
    if (kind == QLatin1String("confirm")) {
        showConfirmDialog(context, QStringLiteral("SUPPRIMER"), QStringLiteral("Êtes-vous sûr(e)?"),
                          QStringLiteral("non"), QStringLiteral("SUPPRIMER"), note(QStringLiteral("confirm")),
                          note(QStringLiteral("cancel")));
        return QStringLiteral("confirmDialog");
    }
    if (kind == QLatin1String("double action")) {
        showDoubleActionDialog(context, QStringLiteral("Envoi du reçu"), QStringLiteral("Que voulez-vous faire?"),
                               QStringLiteral("Annuler"), QStringLiteral("Visualiser"), note(QStringLiteral("first")),
                               QStringLiteral("envoyer à a@b.c"), note(QStringLiteral("second")),
                               note(QStringLiteral("cancel")));
        return QStringLiteral("doubleActionDialog");
    }
    // Has neither a cancel text nor a cancel callback, which makes it the case where Escape has to
    // act as the first button.
    if (kind == QLatin1String("yes/no")) {
        showDoubleActionDialog(context, QStringLiteral("Voulez-vous le retirer de la liste?"), QString(), QString(),
                               QStringLiteral("Non"), note(QStringLiteral("no")), QStringLiteral("Oui"),
                               note(QStringLiteral("yes")));
        return QStringLiteral("doubleActionDialog");
    }
    if (kind == QLatin1String("save before leaving")) {
        askSaveBeforeLeaving(context, note(QStringLiteral("save")));
        return QStringLiteral("doubleActionDialog");
    }
    if (kind == QLatin1String("password")) {
        showDialogPassword(context, QStringLiteral("secret"), note(QStringLiteral("open")),
                           note(QStringLiteral("cancel")));
        return QStringLiteral("passwordDialog");
    }
    // A dialog that asks for more than the window has.
    auto *dialog = new QDialog(context->window());
    dialog->setObjectName(QStringLiteral("oversized"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    auto *body = new QLabel(QStringLiteral("Pause"), dialog);
    body->setMinimumSize(1100, 700);
    // The body alone gets the stretch, so spare height goes to it and not to the button row.
    layout->addWidget(body, 1);
    layout->addWidget(dialogButtons(dialog));
    // Well over the 900x600 window of dialogsFitTheWindow, so the dialog can only fit if this
    // minimum is overridden on opening.
    dialog->setMinimumSize(1200, 800);
    openDialog(context, dialog);
    return dialog->objectName();
}

// Escape is a dialog's cancel (a question's "Non" where it has no cancel;
// an alert only closes), Enter its last button.
void TestDialogs::dialogKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("alert, Escape") << u"alert"_s << int(Qt::Key_Escape) << QStringList();
    QTest::newRow("alert, Enter") << u"alert"_s << int(Qt::Key_Return) << QStringList();
    QTest::newRow("confirm, Escape") << u"confirm"_s << int(Qt::Key_Escape) << QStringList{u"cancel"_s};
    QTest::newRow("confirm, Enter") << u"confirm"_s << int(Qt::Key_Return) << QStringList{u"confirm"_s};
    QTest::newRow("double action, Escape") << u"double action"_s << int(Qt::Key_Escape) << QStringList{u"cancel"_s};
    QTest::newRow("double action, Enter") << u"double action"_s << int(Qt::Key_Enter) << QStringList{u"second"_s};
    QTest::newRow("yes/no, Escape: its Non") << u"yes/no"_s << int(Qt::Key_Escape) << QStringList{u"no"_s};
    QTest::newRow("yes/no, Enter") << u"yes/no"_s << int(Qt::Key_Return) << QStringList{u"yes"_s};
    // The empty list means that nothing was saved, and dialogKeys then checks that the page was
    // not popped either.
    QTest::newRow("save before leaving, Escape: the page stays")
        << u"save before leaving"_s << int(Qt::Key_Escape) << QStringList();
    // Enter has no row here because its outcome depends on the typed text; passwordEnter covers
    // that.
    QTest::newRow("password, Escape") << u"password"_s << int(Qt::Key_Escape) << QStringList{u"cancel"_s};
}

void TestDialogs::dialogKeys()
{
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(QStringList, calls);
    // Two pages are pushed so that a key which wrongly popped the top one would change
    // currentPage, the last thing checked.
    auto *navigator = new Navigator(m_window);
    navigator->push(new QWidget);
    auto *page = new QWidget;
    navigator->push(page);
    QStringList made;
    const QString name = openKind(kind, page, made);
    QTRY_VERIFY(shownDialog(name));
    QDialog *dialog = shownDialog(name);
    // The key goes to whichever widget has focus, so focus must first have moved to the dialog or
    // something inside it; sent earlier, the key could miss the dialog.
    QTRY_VERIFY(QApplication::focusWidget() &&
                (QApplication::focusWidget() == dialog || dialog->isAncestorOf(QApplication::focusWidget())));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QTRY_VERIFY(!shownDialog(name));
    QCOMPARE(made, calls);
    QCOMPARE(navigator->currentPage(), page);
}

// Down to 900x600, a dialog lies inside its window with every button in
// sight, even one that asks for more room than the window has.
void TestDialogs::dialogsFitTheWindow_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind :
         {u"alert"_s, u"confirm"_s, u"double action"_s, u"save before leaving"_s, u"password"_s, u"oversized"_s})
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestDialogs::dialogsFitTheWindow()
{
    QFETCH(QString, kind);
    // Replaces the 600x500 set by init with the smallest size the dialogs have to support.
    m_window->resize(900, 600);
    QStringList made;
    const QString name = openKind(kind, m_window, made);
    QTRY_VERIFY(shownDialog(name));
    QDialog *dialog = shownDialog(name);
    const QRect inside = m_window->rect();
    // Mapped into window coordinates, as are the buttons below, so the rectangles can be compared
    // whatever the nesting of their parents.
    const QRect placed(dialog->mapTo(m_window, QPoint(0, 0)), dialog->size());
    QVERIFY2(inside.contains(placed),
             qPrintable(u"%1,%2 %3x%4"_s.arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
    int buttons = 0;
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (!button->isVisible())
            continue;
        ++buttons;
        const QRect at(button->mapTo(m_window, QPoint(0, 0)), button->size());
        QVERIFY2(placed.contains(at), qPrintable(button->text()));
    }
    // Without this count, a dialog with no visible button would pass, because the loop would have
    // checked nothing.
    QVERIFY(buttons > 0);
}

// Checks the layering by pixels: the dimmed window, the dark frame around the dialog, the shadow
// beneath it and the bright dialog inside. The samples are compared with each other, so no exact
// shade is fixed.
void TestDialogs::dialogFramedOverDimmedLayer()
{
    showSimpleAlert(m_window, QString(), QStringLiteral("Race inexistante"), QStringLiteral("fermer"),
                    Theme::color(Theme::Role::DialogButton));
    QTRY_VERIFY(shownDialog(QStringLiteral("simpleAlert")));
    QDialog *dialog = shownDialog(QStringLiteral("simpleAlert"));
    QVERIFY(!dialog->isWindow());
    ModalBackdrop *backdrop = ModalBackdrop::of(dialog);
    QVERIFY(backdrop && backdrop->isVisible());
    QCOMPARE(backdrop->geometry(), m_window->rect());
    const QRect placed = settledRect(dialog);
    // QRect::center rounds to whole pixels, so a centred dialog may be off by one.
    QVERIFY(qAbs(placed.center().x() - m_window->rect().center().x()) <= 1);

    // Beside the dialog: its frame, darker than the dimmed window, and a
    // shadow under it.
    const QImage shot = m_window->grab().toImage();
    // The bottom right corner lies away from the centred dialog and gives the reference shade of
    // the dimmed window.
    const int dimmed = shot.pixelColor(m_window->width() - 3, m_window->height() - 3).lightness();
    QVERIFY2(dimmed < 255, "the window is dimmed");
    // One pixel outside the left edge is where the frame is drawn; it has to be darker than the
    // reference by more than 20 lightness steps.
    const int frame = shot.pixelColor(placed.left() - 1, placed.center().y()).lightness();
    QVERIFY2(frame < dimmed - 20, qPrintable(QStringLiteral("frame %1, dimmed %2").arg(frame).arg(dimmed)));
    // QRect::bottom is the last row inside the dialog, so this reads the fourth row below it.
    const int shadow = shot.pixelColor(placed.center().x(), placed.bottom() + 4).lightness();
    QVERIFY2(shadow < dimmed, qPrintable(QStringLiteral("shadow %1, dimmed %2").arg(shadow).arg(dimmed)));
    QVERIFY(shot.pixelColor(placed.center().x(), placed.top() + 2).lightness() > frame + 20);
}

void TestDialogs::dialogLeavesItsFieldInSight_data()
{
    // The field is 30 high: a top of 235 puts its centre at 250, just where a centred dialog would
    // cover it. With byContext set, the field is passed as the dialog's context instead of having
    // the focus.
    QTest::addColumn<int>("fieldTop");
    QTest::addColumn<bool>("byContext");
    // The window is 500 high: its middle is 250.
    QTest::newRow("focused field in the middle") << 235 << false;
    QTest::newRow("focused field low: above it") << 400 << false;
    QTest::newRow("focused field at the top: centred") << 30 << false;
    QTest::newRow("field given as context") << 235 << true;
}

void TestDialogs::dialogLeavesItsFieldInSight()
{
    QFETCH(int, fieldTop);
    QFETCH(bool, byContext);
    m_field->setGeometry(100, fieldTop, 400, 30);
    // Takes the focus in the byContext case, so that only the context argument points at m_field.
    // If the dialog avoided just the focused widget, it would land on m_field and the test would
    // fail.
    auto *other = new QLineEdit(m_window);
    other->setGeometry(100, 470, 100, 20);
    other->show();
    (byContext ? other : m_field)->setFocus();
    QTRY_VERIFY(QApplication::focusWidget());
    showSimpleAlert(byContext ? static_cast<QWidget *>(m_field) : m_window, QString(),
                    QStringLiteral("ÉCHEC D'AUTHENTIFICATION"), QStringLiteral("Fermer"),
                    Theme::color(Theme::Role::DialogButton));
    QTRY_VERIFY(shownDialog(QStringLiteral("simpleAlert")));
    const QRect placed = settledRect(shownDialog(QStringLiteral("simpleAlert")));
    QVERIFY2(!placed.intersects(m_field->geometry()), qPrintable(QStringLiteral("dialog at %1").arg(placed.y())));
    QVERIFY(m_window->rect().contains(placed));
    // A field at the top, covering rows 30 to 59, is clear of a centred dialog, so there is no
    // reason to move away from the middle.
    if (fieldTop < 100)
        QVERIFY(qAbs(placed.center().y() - m_window->rect().center().y()) <= 1);
}

// A second toast takes the place of the first at once instead of queuing behind it, even though
// the two sit at different positions.
void TestDialogs::toastReplacesCurrent()
{
    textToast(m_window, QStringLiteral("sauvegardé"));
    ToastWidget *first = ToastView::current();
    QVERIFY(first);
    QCOMPARE(first->text(), QStringLiteral("sauvegardé"));
    QCOMPARE(first->gravity(), ToastView::center);
    // Mouse events pass through the toast, so it does not block the widgets underneath.
    QVERIFY(first->testAttribute(Qt::WA_TransparentForMouseEvents));

    QPointer<ToastWidget> guard(first);
    textToastBottom(m_window, QStringLiteral("lundi 09:30"));
    QVERIFY(ToastView::current() != first);
    // The replaced toast may be deleted or just hidden; both count as gone.
    QVERIFY(!guard || !guard->isVisible());
    const QList<ToastWidget *> toasts = m_window->findChildren<ToastWidget *>();
    QCOMPARE(std::count_if(toasts.begin(), toasts.end(), [](ToastWidget *t) { return t->isVisible(); }), 1);
    QCOMPARE(ToastView::current()->text(), QStringLiteral("lundi 09:30"));
    QCOMPARE(ToastView::current()->gravity(), ToastView::bottom);
}

// Both timers start at nearly the same moment. At 250 ms the first toast's 100 ms are over and the
// second's 500 ms are not, so a stale timer that removed whatever is current would already have
// taken the second toast.
void TestDialogs::toastTimerRemovesOnlyItsOwnToast()
{
    ToastView::setMillisecondsPerSecond(100);
    textToast(m_window, QStringLiteral("court"));      // 1 "second": 100 ms
    textToastBottom(m_window, QStringLiteral("long")); // 5 "seconds": 500 ms
    QPointer<ToastWidget> second = ToastView::current();
    letTimePass(250); // past the first toast's timer
    QVERIFY(second);
    QCOMPARE(ToastView::current(), second.data());
    QVERIFY(second->isVisible());
    // The second toast's own timer must still remove it in the end.
    QTRY_VERIFY(!ToastView::current());
}

void TestDialogs::toastGravity_data()
{
    QTest::addColumn<int>("gravity");
    QTest::newRow("bottom") << ToastView::bottom;
    QTest::newRow("centre") << ToastView::center;
    QTest::newRow("top") << ToastView::top;
}

void TestDialogs::toastGravity()
{
    QFETCH(int, gravity);
    // The long text makes the box wrap, which puts the 20 pixel side margins to the test: in the
    // 600 wide window it has to stay between 20 and 580.
    Toast::show(QStringLiteral("un texte assez long pour être replié sur plusieurs lignes dans la boîte du message"),
                m_window, 1, gravity);
    const QRect box = ToastView::current()->boxGeometry();
    QVERIFY(box.left() >= 20);
    QVERIFY(box.right() <= m_window->width() - 20);
    QVERIFY(qAbs(box.center().x() - m_window->width() / 2) <= 1);
    // QRect::bottom is top plus height minus 1, so 1 is added to get the true lower edge: 500 - 50
    // = 450 here. The top edge needs no such correction, and the centred case allows one pixel for
    // rounding.
    if (gravity == ToastView::bottom)
        QCOMPARE(box.bottom() + 1, m_window->height() - 50);
    else if (gravity == ToastView::top)
        QCOMPARE(box.top(), 50);
    else
        QVERIFY(qAbs(box.center().y() - m_window->height() / 2) <= 1);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
