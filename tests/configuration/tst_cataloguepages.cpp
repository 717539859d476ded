// The service, breed and settings screens driven through their widgets
// against the stand-in: the pages the registry makes, the tabs and their
// check, the checklists' taps, the save buttons, the leave question, the
// settings rows (hidden, password, limits, time picker), and what the main
// screen shows once a page has saved.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "cataloguefixture.h"
#include "configuration/cataloguepages.h"
#include "configuration/catalogueseams.h"
#include "configuration/checklistviews.h"
#include "configuration/paramapppage.h"
#include "configuration/racepage.h"
#include "configuration/soinspage.h"
#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "foundation/ui/dureefield.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/navigation/navigator.h"
#include "platform/widgets/datetimepicker.h"
#include "platform/widgets/loadingoverlay.h"
#include "platform/widgets/tilelist.h"
#include "support/loadfaults.h"
#include "support/mainscreenfixture.h"
#include "support/pagefixture.h"

using namespace Qt::StringLiterals;

namespace
{

// Joins the store lookups of CatalogueFixture to the page handling of PageFixture, and registers
// the catalogue pages while it is built, so a test can open one straight away.
struct CataloguePageFixture : PageFixture<CatalogueFixture> {
    CataloguePageFixture()
    {
        // The seams hold plain pointers to the web service and clock of this fixture, so a page
        // made through them must not be used after the fixture is gone.
        CatalogueSeams seams;
        seams.webService = web.get();
        seams.clock = &clock;
        installCataloguePages(pages, seams);
        navigator.resize(800, 1000);
        setToastPace(60000);
    }

    template <class Page, class Args> Page *open(const Args &args) { return push<Page>(args); }
};

// Searches the whole tree under page by object name and type, and gives null when nothing fits. W
// need not be a widget: settingsRows asks for a QAction. Left at its default, it tells whether a
// row exists, whatever its class.
template <class W = QWidget> W *find(QWidget *page, const QString &name)
{
    return page->findChild<W *>(name);
}

// Asking for QAbstractButton lets one helper press push buttons and tool buttons alike. QVERIFY2
// leaves this function, not the test that called it: a missing button is recorded as a failure and
// the caller goes on. A disabled button ignores click().
void click(QWidget *page, const QString &name)
{
    auto *button = find<QAbstractButton>(page, name);
    QVERIFY2(button, qPrintable(name));
    button->click();
}

// Sends a real mouse click to the viewport, at the centre of the tile, so the list's own hit test
// runs. row must be the index of a shown tile, not the -1 that shownRow gives for an unknown name.
void clickRow(TileListView *list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->tileRect(row).center());
}

// The position on screen of the tile titled name, -1 when none is shown.
int shownRow(TileListView *list, const QString &name)
{
    // Compares the whole first piece of the title, so a partial name does not match, and the first
    // of several equal titles wins. A tile's title must have at least one piece.
    for (int i = 0; i < list->tileCount(); ++i) {
        if (list->tiles().at(i).title.first().text == name)
            return i;
    }
    return -1;
}

// Goes through key events, so the field reacts as it does to a user's typing, which setText would
// not reproduce. An empty text leaves the field emptied, as the "price emptied" rows need. The
// field keeps the focus afterwards.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace

// Each test builds its own fixture on the stack, so pages, faults and logged requests belong to
// that test and go away with it.
class TestCataloguePages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the pages are built with the style sheet
    // in place, including the tab bar whose painted colour is read below.
    void initTestCase() { Theme::applyStyleSheet(*qApp); }

    // A new service typed through the form: the groomer tab refuses an
    // empty form, two breeds and one groomer ticked by taps, a save from
    // the groomer tab brings the form back, then "enreg." saves.
    void newServiceThroughTheForm()
    {
        CataloguePageFixture f;
        // The id "0" with an empty code opens the form for a new service; existing ones are opened
        // by their id and code.
        auto *page = f.open<SoinsPage>(SoinsPageArgs{.idSoins = u"0"_s, .codeSoins = QString()});
        QVERIFY(page);
        // Both checklists load on their own, so both must have arrived before rows are tapped or
        // the form is saved.
        QTRY_VERIFY(page->editor().races().isHeld() && page->editor().toiletteurs().isHeld());
        // The trailing spaces belong to the title: the comparison is exact and fails without them.
        QCOMPARE(find<QLabel>(page, u"title"_s)->text(), u"Nouveau soin"_s + QString(14, u' '));
        QCOMPARE(find<QLineEdit>(page, u"espece"_s)->text(), u"Chien"_s);
        auto *tabs = find<QTabWidget>(page, u"tabs"_s);
        // The page tabs of every record page: white on purple.
        const QRect other = tabs->tabBar()->tabRect(1);
        // Tab 1 is the unselected one here. The point lies two pixels inside its corner, to read
        // the background rather than the label.
        QCOMPARE(tabs->tabBar()->grab().toImage().pixelColor(other.left() + 2, other.top() + 2),
                 QColor(0x80, 0x00, 0x80));
        // The form is still empty, so the page turns the change down: the index is back at 0 by
        // the next line and the missing description is marked.
        tabs->setCurrentIndex(1);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(find<QLabel>(page, u"descSoinsError"_s)->text(), u"champ obligatoire"_s);

        // Typed in lower case on purpose: the description gets a capital first letter, while the
        // code below is put in capitals throughout.
        QTest::keyClicks(find<QLineEdit>(page, u"descSoins"_s), u"bain moussant"_s);
        QCOMPARE(find<QLineEdit>(page, u"descSoins"_s)->text(), u"Bain moussant"_s);
        QTest::keyClicks(find<QLineEdit>(page, u"codeSoins"_s), u"mous"_s);
        QCOMPARE(find<QLineEdit>(page, u"codeSoins"_s)->text(), u"MOUS"_s);
        auto *checklist = find<RaceChecklistView>(page, u"raceChecklist"_s);
        QVERIFY(!checklist->isVisible()); // "Pour toutes races" is ticked
        find<QCheckBox>(page, u"toutesRaces"_s)->click();
        QVERIFY(checklist->isVisible());
        TileListView *races = checklist->list();
        clickRow(races, shownRow(races, u"Golden Retriever"_s));
        clickRow(races, shownRow(races, u"Shih Tzu"_s));
        // The row is looked up again by name after the taps rather than remembered. A ticked tile
        // has no initials, where an unticked one shows some, such as "JT" below.
        QCOMPARE(races->tiles().at(shownRow(races, u"Shih Tzu"_s)).avatarText, QString()); // the check mark

        tabs->setCurrentIndex(1);
        QCOMPARE(tabs->currentIndex(), 1);
        TileListView *toiletteurs = find<ToiletteurChecklistView>(page, u"toiletteurChecklist"_s)->list();
        QCOMPARE(toiletteurs->tiles().at(0).avatarText, u"JT"_s);
        // Row 1 is the groomer saved further down as "[MG]"; row 0, "JT", stays unticked and must
        // be missing from the request.
        clickRow(toiletteurs, 1);
        // Saving from the second tab moves back to the first and shows a message instead of
        // posting, so the count below stays at 0 and a second press is needed.
        click(page, u"saveIcon"_s);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(UiHelpers::toastText(), u"Revenez au 1er onglet pour sauvegarder"_s);
        QCOMPARE(f.count(u"updateSoins_V2.php"_s), 0);

        click(page, u"saveText"_s);
        QTRY_COMPARE(f.closedWith(), u"saved"_s);
        // Two breeds were tapped but three numbers go out, as the list also carries 9999999. The
        // whole string is compared, so the order counts too.
        QCOMPARE(f.value(u"updateSoins_V2.php"_s, u"raceIds"_s), u"2,3,9999999"_s);
        QCOMPARE(f.value(u"updateSoins_V2.php"_s, u"toiletteurs"_s), u"[MG]"_s);
        QCOMPARE(f.value(u"updateSoins_V2.php"_s, u"allRaces"_s), u"0"_s);
        QCOMPARE(f.value(u"updateSoins_V2.php"_s, u"descSoins"_s), u"Bain moussant"_s);
    }

    // "doublon" keeps the page open, unbusy, with its message and the form.
    void duplicateCodeKeepsThePage()
    {
        CataloguePageFixture f;
        auto *page = f.open<SoinsPage>(SoinsPageArgs{.idSoins = u"0"_s, .codeSoins = QString()});
        QTRY_VERIFY(page->editor().races().isHeld() && page->editor().toiletteurs().isHeld());
        QTest::keyClicks(find<QLineEdit>(page, u"descSoins"_s), u"Autre bain"_s);
        // Becomes "BAIN" in the field, the code service 1 already has, and this is what draws the
        // "doublon" answer.
        QTest::keyClicks(find<QLineEdit>(page, u"codeSoins"_s), u"bain"_s);
        click(page, u"saveText"_s);
        QTRY_COMPARE(UiHelpers::toastText(), u"doublon de code soin"_s);
        QCOMPARE(f.closedWith(), u"<open>"_s);
        // The same page object is still in front and its overlay is idle, so the user can correct
        // the code and save again.
        QCOMPARE(f.navigator.currentPage(), page);
        QVERIFY(!find<LoadingOverlay>(page, u"loadingOverlay"_s)->isBusy());
        QCOMPARE(find<QLineEdit>(page, u"codeSoins"_s)->text(), u"BAIN"_s);
    }

    // A price typed with a comma and saved while its field has the focus
    // goes with two decimals; the minutes typed go as decimal hours.
    void existingServicePriceAndMinutes()
    {
        CataloguePageFixture f;
        auto *page = f.open<SoinsPage>(SoinsPageArgs{.idSoins = u"1"_s, .codeSoins = u"BAIN"_s});
        QTRY_VERIFY(!page->editor().isLoading() && page->editor().races().isHeld());
        QCOMPARE(find<QLineEdit>(page, u"prix"_s)->text(), u"45.00"_s);
        auto *minutes = find<DureeField>(page, u"minutes"_s);
        QCOMPARE(minutes->text(), u"60"_s);
        // 45 minutes are 45 / 60 = 0.75 hours, the value expected in the request. DureeField is
        // not a line edit itself; its minutes are typed in the field it hands out.
        retype(minutes->minutesModeField(), u"45"_s);
        // The price is typed last because its field must still have the focus at the save: click()
        // called from code does not move the focus, so the save itself has to take in "52,5" and
        // turn it into "52.50".
        retype(find<QLineEdit>(page, u"prix"_s), u"52,5"_s);
        click(page, u"saveIcon"_s);
        QTRY_COMPARE(f.closedWith(), u"saved"_s);
        QCOMPARE(f.value(u"updateSoins_V2.php"_s, u"tarifExtra"_s), u"52.50"_s);
        QCOMPARE(f.value(u"updateSoins_V2.php"_s, u"soinsTempsExtra"_s), u"0.75"_s);
    }

    // A price or minutes that are no number, or an emptied price, are
    // refused at their field when saved: nothing is posted, the page stays
    // with the text as typed, even once the price field was left.
    void typedNumbersRefused_data()
    {
        // breed chooses the page and the script to count; field is the object name of the input,
        // and with "Error" added, that of the label which shows message.
        QTest::addColumn<bool>("breed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("service price in letters") << false << u"prix"_s << u"abc"_s << u"doit être un nombre"_s;
        QTest::newRow("service price emptied") << false << u"prix"_s << u""_s << u"champ obligatoire"_s;
        QTest::newRow("service minutes in letters")
            << false << u"minutes"_s << u"une heure"_s << u"doit être un nombre"_s;
        QTest::newRow("breed price in letters") << true << u"prix"_s << u"douze"_s << u"doit être un nombre"_s;
        QTest::newRow("breed price emptied") << true << u"prix"_s << u""_s << u"champ obligatoire"_s;
        QTest::newRow("breed minutes in letters") << true << u"minutes"_s << u"vingt"_s << u"doit être un nombre"_s;
    }
    void typedNumbersRefused()
    {
        QFETCH(bool, breed);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        CataloguePageFixture f;
        QWidget *page = nullptr;
        if (breed) {
            auto *p = f.open<RacePage>(RacePageArgs{u"1"_s});
            QTRY_VERIFY(!p->editor().isLoading());
            page = p;
        } else {
            auto *p = f.open<SoinsPage>(SoinsPageArgs{.idSoins = u"1"_s, .codeSoins = u"BAIN"_s});
            QTRY_VERIFY(!p->editor().isLoading() && p->editor().races().isHeld());
            page = p;
        }
        // "minutes" names a DureeField, so the line edit inside it is fetched; the price is a line
        // edit found directly.
        QLineEdit *edit =
            field == u"minutes"_s ? find<DureeField>(page, field)->minutesModeField() : find<QLineEdit>(page, field);
        retype(edit, typed);
        // Leaving the field: it is formatted as on any focus loss.
        QTest::keyClick(edit, Qt::Key_Return);
        // Formatting leaves text that is no number alone: "abc" stays "abc", so the user sees what
        // was refused.
        QCOMPARE(edit->text(), typed);
        click(page, u"saveText"_s);
        QFETCH(QString, message);
        QVERIFY(find<QLabel>(page, field + u"Error"_s));
        QTRY_COMPARE(find<QLabel>(page, field + u"Error"_s)->text(), message);
        QVERIFY(find<QLabel>(page, field + u"Error"_s)->isVisible());
        QCOMPARE(edit->text(), typed);
        QCOMPARE(f.count(breed ? u"insertRace.php"_s : u"updateSoins_V2.php"_s), 0);
        QCOMPARE(f.closedWith(), u"<open>"_s);

        // Put right, the same page saves.
        retype(edit, u"12"_s);
        click(page, u"saveText"_s);
        QTRY_COMPARE(f.closedWith(), u"saved"_s);
        // Exactly one request in total: the refused attempt left nothing behind to be sent later.
        QCOMPARE(f.count(breed ? u"insertRace.php"_s : u"updateSoins_V2.php"_s), 1);
    }

    // Left by its back arrow once the species arrived, the service page asks
    // first; "Ne pas enregistrer" closes it with "cancel".
    void leaveQuestion()
    {
        CataloguePageFixture f;
        auto *page = f.open<SoinsPage>(SoinsPageArgs{.idSoins = u"2"_s, .codeSoins = u"TOIL"_s});
        QTRY_VERIFY(!page->editor().isLoading());
        // Nothing was typed, yet the service page asks; the breed page in
        // unchangedRaceLeavesWithoutResult closes without a question.
        click(page, u"backButton"_s);
        QTRY_VERIFY(UiHelpers::shownDialog());
        QCOMPARE(UiHelpers::shownDialogTitles(), QStringList{u"Voulez-vous enregistrer avant de quitter?"_s});
        // The dialog is answered by the text of its button. The result is then waited for, since
        // the page may close a little later.
        UiHelpers::answer(u"Ne pas enregistrer"_s);
        QTRY_COMPARE(f.closedWith(), u"cancel"_s);
        QCOMPARE(f.count(u"updateSoins_V2.php"_s), 0);
    }

    // A breed of 1.5 h shows 90 minutes; 45 typed go back as 0.75 h.
    void raceMinutes()
    {
        CataloguePageFixture f;
        // Set in the store before the page opens, so that the load brings it: 1.5 h × 60 = 90
        // minutes.
        f.race(u"Caniche"_s)->setTempsExtra(u"1.5"_s);
        auto *page = f.open<RacePage>(RacePageArgs{u"1"_s});
        QVERIFY(page);
        QTRY_VERIFY(!page->editor().isLoading());
        auto *minutes = find<DureeField>(page, u"minutes"_s);
        QCOMPARE(minutes->text(), u"90"_s);
        QCOMPARE(find<QLineEdit>(page, u"taille"_s)->text(), u"Moyen"_s);
        QCOMPARE(find<QLineEdit>(page, u"soins"_s)->text(), u"[BAIN][TOIL]"_s);
        retype(minutes->minutesModeField(), u"45"_s);
        click(page, u"saveText"_s);
        QTRY_COMPARE(f.closedWith(), u"saved"_s);
        // An existing breed is saved through insertRace.php as well, despite the script's name.
        QCOMPARE(f.value(u"insertRace.php"_s, u"soinsTempsExtra"_s), u"0.75"_s);
        // Looks the breed up again in the store, to show that the service applied the value and
        // did not just receive it.
        QCOMPARE(f.race(u"Caniche"_s)->tempsExtra(), u"0.75"_s);
    }

    // A service or a breed that could not be read shows no empty form to
    // fill in and save over it, until "Réessayer" has read it.
    void unreadRecord_data()
    {
        // shows is the text field must hold once the retry has read the record.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shows");
        QTest::newRow("service") << u"getSoinsById.php"_s << u"prix"_s << u"45.00"_s;
        QTest::newRow("breed") << u"getRaceById.php"_s << u"taille"_s << u"Moyen"_s;
    }

    void unreadRecord()
    {
        QFETCH(QString, script);
        QFETCH(QString, field);
        QFETCH(QString, shows);
        CataloguePageFixture f;
        // The fault has to be in place before the page opens, because the page sends its first
        // read on opening.
        f.service.setFault(script, loadFault(u"status 500"_s, 200));
        // The two page types are unrelated pointers to the conditional operator; casting one to
        // QWidget gives it a common type to which the other converts.
        QWidget *page =
            script == u"getSoinsById.php"_s
                ? static_cast<QWidget *>(f.open<SoinsPage>(SoinsPageArgs{.idSoins = u"1"_s, .codeSoins = u"BAIN"_s}))
                : f.open<RacePage>(RacePageArgs{u"1"_s});
        auto *edit = find<QLineEdit>(page, field);
        failThenRetry(f.service, page, script, edit, find(page, u"saveText"_s));
        // A failed check inside failThenRetry leaves that helper alone, so the test has to stop
        // itself here rather than go on with a page in an unknown state.
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(edit->text(), shows);
    }

    // The settings too: after a failed load no empty form to save over them.
    void unreadSettings_data() { addLoadFaultRows(); }
    void unreadSettings()
    {
        // Both columns, the fault and the words expected on the page, come from the rows added by
        // addLoadFaultRows.
        QFETCH(QString, fault);
        QFETCH(QString, said);
        CataloguePageFixture f;
        f.service.setFault(u"getParam_V10.php"_s, loadFault(fault, 200));
        auto *page = f.open<ParamAppPage>(ParamAppPageArgs{});
        auto *nom = find<QLineEdit>(page, u"nomSalon"_s);
        failThenRetry(f.service, page, u"getParam_V10.php"_s, nom, find(page, u"saveText"_s), said);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(nom->text(), f.store().params.nomSalon());
    }

    // With nothing changed, the back arrow closes the breed page at once, so no wait is needed.
    // "<no result>" differs from "<open>", a page still there, and from the "cancel" of a declined
    // save.
    void unchangedRaceLeavesWithoutResult()
    {
        CataloguePageFixture f;
        auto *page = f.open<RacePage>(RacePageArgs{u"1"_s});
        QTRY_VERIFY(!page->editor().isLoading());
        click(page, u"backButton"_s);
        QCOMPARE(f.closedWith(), u"<no result>"_s);
    }

    // The settings rows: save unavailable until the record arrived, the
    // hidden rows not on screen, the password hidden until shown, an SMS
    // row stopping at its limit, an hour row's picker.
    void settingsRows()
    {
        CataloguePageFixture f;
        Fault slow;
        // Holds the settings back for 300 ms, so the disabled save button can be seen before the
        // record arrives.
        slow.delayMs = 300;
        f.service.setFault(u"getParam_V10.php"_s, slow);
        auto *page = f.open<ParamAppPage>(ParamAppPageArgs{});
        QVERIFY(page);
        QCOMPARE(find<QLabel>(page, u"title"_s)->text(), u"Paramètres"_s);
        QVERIFY(!find<QToolButton>(page, u"saveText"_s)->isEnabled());
        QTRY_VERIFY(page->editor().isLoaded());
        QVERIFY(find<QToolButton>(page, u"saveText"_s)->isEnabled());
        // A hidden row has no widget at all, rather than an invisible one. Its value must still
        // survive the save, as the msgRappel check at the end shows.
        QVERIFY(!find(page, u"msgRappel"_s));
        QVERIFY(!find(page, u"msgCondition"_s));

        auto *password = find<QLineEdit>(page, u"password"_s);
        QCOMPARE(password->text(), u"admin123"_s);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        auto *show = find<QAction>(page, u"showPassword"_s);
        // The same action works both ways: the first trigger shows the password, the second hides
        // it again.
        show->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        show->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Password);

        auto *confirmation = find<QPlainTextEdit>(page, u"msgConfirmation"_s);
        // With the loaded message selected, the first key replaces it, so the count starts from
        // nothing: of 93 letters typed, 92 stay and the last is dropped.
        confirmation->selectAll();
        QTest::keyClicks(confirmation, QString(93, u'x'));
        QCOMPARE(confirmation->toPlainText(), QString(92, u'x'));
        QCOMPARE(find<QLabel>(page, u"msgConfirmationCounter"_s)->text(), u"92/92"_s);

        // The picker starts at the row's time, in French (Canada).
        auto *ouverture = find<QLineEdit>(page, u"heureOuverture"_s);
        QTest::mouseClick(ouverture, Qt::LeftButton);
        DateTimePickerDialog *picker = nullptr;
        // The dialog appears through the event loop, so the lookup is repeated until the cast
        // succeeds. picker is fetched anew after the second click instead of reusing the rejected
        // dialog.
        QTRY_VERIFY((picker = qobject_cast<DateTimePickerDialog *>(UiHelpers::shownDialog(u"timePicker"_s))));
        QCOMPARE(picker->dateTime(), QDateTime(QDate(2024, 5, 15), QTime(8, 0)));
        QCOMPARE(picker->locale(), QLocale(QLocale::French, QLocale::Canada));
        picker->reject();
        // Rejecting the picker leaves the row's time as it was; the next opening confirms 06:30
        // and does change it.
        QCOMPARE(ouverture->text(), u"08:00"_s);
        QTest::mouseClick(ouverture, Qt::LeftButton);
        QTRY_VERIFY((picker = qobject_cast<DateTimePickerDialog *>(UiHelpers::shownDialog(u"timePicker"_s))));
        picker->hourBox()->setValue(6);
        picker->minuteBox()->setValue(30);
        picker->okButton()->click();
        QTRY_COMPARE(ouverture->text(), u"06:30"_s);

        find<QLineEdit>(page, u"tauxTPS"_s)->clear();
        QTest::keyClicks(find<QLineEdit>(page, u"tauxTPS"_s), u"abc"_s);
        click(page, u"saveText"_s);
        // The refusal shows at once, without a wait, as no request is involved.
        QVERIFY(find<QLabel>(page, u"tauxTPSError"_s)->isVisible());
        QCOMPARE(f.count(u"updateParam_V8.php"_s), 0);
        // A negative rate is accepted and posted as typed: this row refuses text that is no
        // number, not a value below zero.
        retype(find<QLineEdit>(page, u"tauxTPS"_s), u"-0.05"_s);
        click(page, u"saveText"_s);
        QTRY_COMPARE(f.closedWith(), u"saved"_s);
        QCOMPARE(f.value(u"updateParam_V8.php"_s, u"heureOuverture"_s), u"06:30"_s);
        QCOMPARE(f.value(u"updateParam_V8.php"_s, u"tauxTPS"_s), u"-0.05"_s);
        // The page has no widget for this message, so the save must take it from the loaded
        // record; otherwise saving would wipe it.
        QCOMPARE(f.value(u"updateParam_V8.php"_s, u"msgRappel"_s), f.store().params.msgRappel());
        QCOMPARE(f.value(u"updateParam_V8.php"_s, u"msgConfirmation"_s), QString(92, u'x'));
    }

    // A cancelled picker still counts as a change: the back arrow asks.
    void cancelledPickerAsksOnLeaving()
    {
        CataloguePageFixture f;
        auto *page = f.open<ParamAppPage>(ParamAppPageArgs{});
        QTRY_VERIFY(page->editor().isLoaded());
        QTest::mouseClick(find<QLineEdit>(page, u"heureFermeture"_s), Qt::LeftButton);
        QDialog *picker = nullptr;
        QTRY_VERIFY((picker = UiHelpers::shownDialog(u"timePicker"_s)));
        picker->reject();
        click(page, u"backButton"_s);
        QTRY_COMPARE(UiHelpers::shownDialogTitles(), QStringList{u"Voulez-vous enregistrer avant de quitter?"_s});
        // Choosing to save from the question posts and closes with "saved", just as the save
        // button does, though no value differs.
        UiHelpers::answer(u"ENREGISTRER"_s);
        QTRY_COMPARE(f.closedWith(), u"saved"_s);
    }

    // What the main screen shows after each page saved: the services tab's
    // price, the breeds tab's minutes, and the calendar's first hour.
    void mainScreenFollowsTheSaves()
    {
        // This test needs the real main screen, so it uses that screen's fixture and registers the
        // catalogue pages in its registry before opening it.
        MainScreenFixture f(FixtureData::Demo);
        CatalogueSeams seams;
        seams.webService = f.web.get();
        seams.clock = &f.clock;
        installCataloguePages(f.app.pages, seams);
        MainCalendar *main = f.open();
        QVERIFY(main);

        ListTab *services = f.showTab(3);
        int bain = -1;
        for (int i = 0; i < services->list()->tileCount(); ++i) {
            // The tile is found by its code in brackets among its joined texts, so the test does
            // not depend on the order of the services. The index is used again after the save,
            // which leaves the tile in its place.
            if (MainScreenFixture::tileTexts(services, i).join(u' ').contains(u"[BAIN]"_s))
                bain = i;
        }
        QVERIFY(bain >= 0);
        MainScreenFixture::clickTile(services, bain);
        SoinsPage *soins = nullptr;
        QTRY_VERIFY((soins = f.currentPage<SoinsPage>()));
        // The record and both checklists must be in before the save, or it would run on a form
        // that is still loading.
        QTRY_VERIFY(!soins->editor().isLoading() && soins->editor().races().isHeld() &&
                    soins->editor().toiletteurs().isHeld());
        retype(find<QLineEdit>(soins, u"prix"_s), u"49.50"_s);
        click(soins, u"saveText"_s);
        // The page must be gone first; then the tile has to show the new price by itself, without
        // the tab being opened again.
        QTRY_VERIFY(!f.currentPage<SoinsPage>());
        QTRY_VERIFY(MainScreenFixture::tileTexts(services, bain).join(u' ').contains(u"49.50"_s));

        ListTab *breeds = f.showTab(2);
        MainScreenFixture::clickTile(breeds, 0);
        RacePage *race = nullptr;
        QTRY_VERIFY((race = f.currentPage<RacePage>()));
        QTRY_VERIFY(!race->editor().isLoading());
        // The first breed is taken whichever it is, so its name is read from the editor while the
        // page is still open.
        const QString name = race->editor().nomRace();
        retype(find<DureeField>(race, u"minutes"_s)->minutesModeField(), u"75"_s);
        click(race, u"saveText"_s);
        QTRY_VERIFY(!f.currentPage<RacePage>());
        // mid(1, 2) skips the tile's first text and takes the name and the duration: 75 minutes
        // read as 01h15.
        QTRY_COMPARE(MainScreenFixture::tileTexts(breeds, 0).mid(1, 2), (QStringList{name, u"Temps : 01h15"_s}));

        main->listActions().openParamAppPage();
        ParamAppPage *settings = nullptr;
        QTRY_VERIFY((settings = f.currentPage<ParamAppPage>()));
        QTRY_VERIFY(settings->editor().isLoaded());
        // The calendar starts one hour before the salon opens: 08:00 gives 7.0, and 06:00 gives
        // 5.0 after the save below.
        QCOMPARE(main->calendar().state().display.startHour, 7.0); // opening at 08:00
        QTest::mouseClick(find<QLineEdit>(settings, u"heureOuverture"_s), Qt::LeftButton);
        DateTimePickerDialog *picker = nullptr;
        QTRY_VERIFY((picker = qobject_cast<DateTimePickerDialog *>(UiHelpers::shownDialog(u"timePicker"_s))));
        picker->hourBox()->setValue(6);
        picker->minuteBox()->setValue(0);
        picker->okButton()->click();
        click(settings, u"saveText"_s);
        QTRY_VERIFY(!f.currentPage<ParamAppPage>());
        // The session's settings are checked before the calendar, so a failure tells whether the
        // new hour did not arrive or was not drawn.
        QTRY_COMPARE(main->session().params().hreOuverture(), u"06:00"_s);
        QTRY_COMPARE(main->calendar().state().display.startHour, 5.0);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestCataloguePages)

#include "tst_cataloguepages.moc"
