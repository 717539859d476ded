// Each dialog a screen opens, at the smallest window: it lies inside the
// window with its buttons, Enter presses its default button and Escape is
// its cancel.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "clients/clientpages.h"
#include "configuration/configurationpages.h"
#include "editors/editorpages.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "interactions/attentelistdialog.h"
#include "interactions/clientpanel.h"
#include "interactions/interactioncontroller.h"
#include "reports/reportpages.h"
#include "support/groomers.h"
#include "support/mainscreenfixture.h"
#include "support/newcasehoraire.h"

using namespace Qt::StringLiterals;

namespace
{

// Opens a dialog on f's window, as the user does.
using OpenDialog = std::function<void(MainScreenFixture &)>;

// The window at 900x600, then the dialog named opened in it.
void openAt900x600(MainScreenFixture &f, const OpenDialog &open, const QString &name)
{
    // The size is set before the first show, and the window must be active before a dialog opens,
    // because the tests later send their keys to the application's focus widget.
    f.navigator.resize(900, 600);
    f.navigator.show();
    f.navigator.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.navigator));
    open(f);
    // A QVERIFY that fails inside the open callback returns from that callback alone, so the
    // failure has to be looked up here before waiting for a dialog.
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(UiHelpers::shownDialog(name));
}

// Registers the page makers, then lets the registry build the page from args, so the type of args
// picks the page. The navigator shows it before the click that follows.
template <class Args> QWidget *pushPage(MainScreenFixture &f, Args args)
{
    installEditorPages(f.app.pages, f.app);
    installClientPages(f.app.pages, f.app);
    installConfigurationPages(f.app.pages, f.app);
    installReportPages(f.app.pages, f.app);
    QWidget *page = f.app.pages.make(f.session, args);
    f.navigator.push(page);
    // QVERIFY expands to a bare return, which does not compile in a function returning a pointer,
    // hence the void lambda. A failure is recorded but the page is still returned; openAt900x600
    // stops the test afterwards.
    [&] { QVERIFY(f.awaitReplies()); }();
    return page;
}

// A click on the page's child name.
template <class Args> OpenDialog onPage(Args args, QString name)
{
    // Captures by value: the callback runs in the test function, after the data function that
    // built it has returned.
    return [args, name](MainScreenFixture &f) {
        QWidget *page = pushPage(f, args);
        auto *target = page->findChild<QWidget *>(name);
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(target, Qt::LeftButton);
    };
}

// What the main screen opens, once it has loaded.
OpenDialog onMain(std::function<void(MainCalendar *, InteractionController *)> open)
{
    return [open](MainScreenFixture &f) {
        MainCalendar *main = f.open();
        QVERIFY(f.settle());
        open(main, dynamic_cast<InteractionController *>(main->interactions()));
    };
}

// The rectangle of w in window's coordinates; window must be an ancestor of w. At 900x600, a
// 300x200 widget whose corner maps to (650, 100) would end at x 949, past the last column 899, and
// so not be contained.
QRect placeOf(const QWidget *w, const QWidget *window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// Hidden buttons are passed over, since Enter could not visibly press them. Gives null when no
// visible button is the default, which the caller must check.
QPushButton *defaultButton(QDialog *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->isVisible() && button->isDefault())
            return button;
    }
    return nullptr;
}

} // namespace

// Lets QTest keep the callback in a data column and QFETCH read it back. It has to stand at global
// scope, ahead of the first addColumn that uses the type.
Q_DECLARE_METATYPE(OpenDialog)

class TestDialogsFit : public QObject
{
    Q_OBJECT

private slots:
    // Rows only store callbacks; no window or dialog exists until a test function runs one against
    // its own fixture.
    void everyDialogFitsAndAnswersTheKeys_data()
    {
        QTest::addColumn<OpenDialog>("open");
        QTest::addColumn<QString>("name");
        // Whether it has a button that confirms: a list that only closes
        // has none for Enter.
        QTest::addColumn<bool>("confirms");
        const QDateTime start(QDate(2024, 5, 15), QTime(9, 0));
        const CaseHorairePageArgs newCaseHoraire = newCaseHoraireArgs(start);
        QTest::newRow("settings: opening hour")
            << onPage(ParamAppPageArgs{}, u"heureOuverture"_s) << u"timePicker"_s << true;
        QTest::newRow("appointment: extra") << onPage(newCaseHoraire, u"ajouterExtra"_s) << u"extraDialog"_s << true;
        QTest::newRow("appointment: end time") << onPage(newCaseHoraire, u"heureFin"_s) << u"dateTimePicker"_s << true;
        QTest::newRow("breed: services") << onPage(RacePageArgs{u"0"_s}, u"soinsButton"_s) << u"multiSelectDialog"_s
                                         << true;
        QTest::newRow("applying a template: groomers")
            << onPage(HorairePageArgs{.toiletteurs = groomers({{u"11"_s, u"Julie"_s}}),
                                      .nomToiletteur = u"Julie"_s,
                                      .date = start},
                      u"toiletteurDialog"_s)
            << u"multiSelectDialog"_s << true;
        QTest::newRow("exports: start date")
            << onPage(ExportPageArgs{.toiletteurs = groomers({{u"11"_s, u"Julie"_s}}).withTous(), .params = {}},
                      u"dateDebut"_s)
            << u"exportDatePicker"_s << true;
        QTest::newRow("legend") << onMain([](MainCalendar *main, InteractionController *) { main->openLegendePage(); })
                                << u"legendDialog"_s << true;
        QTest::newRow("date jump") << onMain([](MainCalendar *main, InteractionController *) {
            main->showPickerJumpToDate();
        }) << u"dateJumpDialog"_s << true;
        QTest::newRow("appointments of a group") << onMain([](MainCalendar *, InteractionController *c) {
            c->openListCaseHorairePage(u"RDV\n2024-05-16"_s);
        }) << u"listCaseHoraireDialog"_s << false;
        QTest::newRow("client selection")
            << onMain([](MainCalendar *, InteractionController *c) { c->clientPanel()->openListClientPage(); })
            << u"clientSelectionDialog"_s << false;
    }
    void everyDialogFitsAndAnswersTheKeys()
    {
        QFETCH(OpenDialog, open);
        QFETCH(QString, name);
        QFETCH(bool, confirms);
        MainScreenFixture f(FixtureData::Demo);
        openAt900x600(f, open, name);
        if (QTest::currentTestFailed())
            return;
        QDialog *dialog = UiHelpers::shownDialog(name);
        QWidget *window = &f.navigator;
        // Retried, because the dialog may reach its final place only after some events have been
        // handled.
        QTRY_VERIFY(window->rect().contains(placeOf(dialog, window)));
        int buttons = 0;
        // The search goes through all nested children and takes in every kind of button, not just
        // push buttons.
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (!button->isVisible())
                continue;
            ++buttons;
            QVERIFY2(window->rect().contains(placeOf(button, window)),
                     qPrintable(button->objectName() + u" "_s + button->text()));
        }
        // Without this, a dialog with no visible button would pass the loop above unchecked.
        QVERIFY(buttons > 0);

        // Escape may delete the dialog; the guard then turns null instead of dangling.
        QPointer<QDialog> guard(dialog);
        if (confirms) {
            QPushButton *confirm = defaultButton(dialog);
            QVERIFY2(confirm, "no default button");
            QSignalSpy pressed(confirm, &QAbstractButton::clicked);
            QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
            // isAncestorOf is false for the dialog itself, so the case where the dialog holds the
            // focus is tested separately.
            QVERIFY2(dialog->isAncestorOf(keys) || keys == dialog, "the keyboard is outside the dialog");
            QTest::keyClick(keys, Qt::Key_Return);
            // Exactly one click: 0 means Enter never reached the button, 2 that it was handled
            // twice.
            QCOMPARE(pressed.count(), 1);
            return;
        }
        QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
        QVERIFY2(dialog->isAncestorOf(keys) || keys == dialog, "the keyboard is outside the dialog");
        QTest::keyClick(keys, Qt::Key_Escape);
        QTRY_VERIFY(!guard || !guard->isVisible());
    }

    // Escape closes each; one with a cancel beside its confirm is closed as
    // cancelled, never as confirmed.
    void escapeCancels_data() { everyDialogFitsAndAnswersTheKeys_data(); }
    // Runs on the same rows but leaves the confirms column unread; the number of visible push
    // buttons decides what is checked.
    void escapeCancels()
    {
        QFETCH(OpenDialog, open);
        QFETCH(QString, name);
        MainScreenFixture f(FixtureData::Demo);
        openAt900x600(f, open, name);
        if (QTest::currentTestFailed())
            return;
        QPointer<QDialog> dialog = UiHelpers::shownDialog(name);
        int choices = 0;
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            choices += button->isVisible() ? 1 : 0;
        // Attached before the key is sent, as the signal would come during the closing. The count
        // stays readable even if the dialog is deleted.
        QSignalSpy accepted(dialog.data(), &QDialog::accepted);
        QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.data();
        QTest::keyClick(keys, Qt::Key_Escape);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // With a confirm and a cancel, choices is 2 and accepted must not have fired. With a
        // single button, Escape only has to close the dialog, however it reports it.
        if (choices > 1)
            QCOMPARE(accepted.count(), 0);
    }
};

QTEST_MAIN(TestDialogsFit)
#include "tst_dialogsfit.moc"
