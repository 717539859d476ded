// The non-availability editor's page driven through its widgets, against
// the stand-in: the page the registry makes, the type and colour menus, the
// pickers, "enreg." and the save icon, the leave question and the results
// the opener hears.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "casenafixture.h"
#include "editors/casenapage.h"
#include "editors/editorpages.h"
#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/toast.h"
#include "platform/navigation/navigator.h"
#include "platform/widgets/datetimepicker.h"
#include "platform/widgets/loadingoverlay.h"
#include "platform/widgets/menuplacement.h"
#include "support/pagefixture.h"

using namespace Qt::StringLiterals;

namespace
{

// Each test builds its own fixture, so faults set on the service, slots added to its store and the
// recorded close result do not carry over to the next test. The constructor registers the editor
// pages before open() can push one.
struct CaseNaPageFixture : PageFixture<CaseNaFixture> {
    CaseNaPageFixture()
    {
        installEditorPages(pages, EditorSeams{web.get(), service.baseUrl(), u"demo-bucket"_s, {}, {}});
        setToastPace(50);
    }

    // Returns while the loads may still be running, which the busy and failed-load tests need. The
    // id "0" stands for a new slot, and a new slot is also posted under "0"; an existing one is
    // opened by the id addSlot() returned.
    CaseNaPage *open(const QString &idCaseHoraire = u"0"_s) { return push<CaseNaPage>(start(idCaseHoraire)); }

    // The page once its loads have ended.
    CaseNaPage *ready(const QString &idCaseHoraire = u"0"_s)
    {
        // The fields and the type menu are filled by the loads, so tests that read or click them
        // start from here rather than from open().
        return settled(
            open(idCaseHoraire), [](CaseNaPage *p) { return !p->editor().isBusy(); }, "the page stayed busy");
    }

    // Pickers are looked up below the navigator, and hidden ones are passed over, so a closed
    // picker that has not been deleted yet does not count. Null means that none is open, which
    // lets a test poll for a picker or assert that there is none.
    DateTimePickerDialog *picker() const
    {
        for (DateTimePickerDialog *d : navigator.findChildren<DateTimePickerDialog *>()) {
            if (d->isVisible())
                return d;
        }
        return nullptr;
    }
};

template <class W> W *child(QWidget *page, const QString &name)
{
    // Both the object name and the widget type must match, otherwise the result is null. Callers
    // use the result directly, so a widget renamed in the page has to be renamed in these tests as
    // well.
    return page->findChild<W *>(name);
}

QString shown(QWidget *page, const QString &name)
{
    // The marker keeps a missing field apart from an empty one: requiredField() expects an empty
    // text and would otherwise also pass with no field at all.
    auto *edit = page->findChild<QLineEdit *>(name);
    return edit ? edit->text() : u"<none>"_s;
}

QAction *menuEntry(QToolButton *button, const QString &text)
{
    // Compares the whole label and gives null when nothing matches. The entries come from the type
    // load, so the page must be ready before this is called.
    for (QAction *a : button->menu()->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

void clickField(QWidget *page, const QString &name)
{
    // The click goes to the line edit itself, since the page opens its date and time pickers from
    // the fields and not from separate buttons.
    QTest::mouseClick(child<QLineEdit>(page, name), Qt::LeftButton);
}

} // namespace

class TestCaseNaPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test and so before any page exists. typeMenuInsideTheWindow()
    // depends on this placement being active.
    void initTestCase() { MenuPlacement::install(); }

    // The type menu, at the form's right edge, opens inside the window at
    // every size the window takes; the window's right edge stands left of
    // the screen's, where the toolkit alone would let the menu run on.
    void typeMenuInsideTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("900x600") << QSize(900, 600);
    }
    void typeMenuInsideTheWindow()
    {
        QFETCH(QSize, window);
        CaseNaPageFixture f;
        CaseNaPage *page = f.ready();
        f.navigator.resize(window);
        const QRect screen = f.navigator.screen()->geometry();
        // Leaves about 200 pixels of screen to the right of the window. On a screen 1920 wide
        // starting at 0, right() is 1919, so a window of 1366 goes to x = 353 and ends at 1718. A
        // menu kept only inside the screen could then still stick out of the window.
        f.navigator.move(screen.right() - window.width() - 200, 0);
        auto *types = child<QToolButton>(page, u"typeCaseMenu"_s);
        // Waits for the layout to follow the resize. The button's right edge must lie in the last
        // 60 pixels, past x = 840 for a width of 900; further left the menu would fit anyway and
        // the test would prove nothing.
        QTRY_VERIFY(types->isVisible() &&
                    types->mapTo(&f.navigator, QPoint(types->width(), 0)).x() > window.width() - 60);
        // The button's menu runs its own loop: it is measured and closed from inside it.
        QRect placed;
        QMenu *menu = types->menu();
        // Connected before the click, because mouseClick() does not return until the menu has
        // closed. At aboutToShow the menu has no final position yet, so the zero timer puts the
        // measuring off until the menu's own loop runs.
        connect(menu, &QMenu::aboutToShow, menu, [menu, &placed] {
            QTimer::singleShot(0, menu, [menu, &placed] {
                placed = menu->geometry();
                menu->close();
            });
        });
        QTest::mouseClick(types, Qt::LeftButton);
        QTRY_VERIFY(!placed.isNull());
        // A popup is a top-level window whose geometry is in screen coordinates, so the window's
        // area is mapped to the screen before the two are compared.
        const QRect inside(f.navigator.mapToGlobal(QPoint(0, 0)), f.navigator.size());
        QVERIFY2(inside.contains(placed), qPrintable(u"menu %1..%2, window %3..%4"_s.arg(placed.left())
                                                         .arg(placed.right())
                                                         .arg(inside.left())
                                                         .arg(inside.right())));
    }

    // A new slot as it opens, saved at once by "enreg.".
    void newCaseNaSavedAtOnce()
    {
        CaseNaPageFixture f;
        Fault slow;
        // The delay keeps the type load running long enough for the busy overlay to be seen. It is
        // set before open(), which starts the load, and the test uses open() because ready() would
        // wait the overlay away.
        slow.delayMs = 150;
        f.service.setFault(u"getTypeCaseNA.php"_s, slow);
        CaseNaPage *page = f.open();
        QVERIFY2(page, "the registry makes the editor, not a placeholder");
        QCOMPARE(f.navigator.currentPage(), page);
        auto *overlay = child<LoadingOverlay>(page, u"loadingOverlay"_s);
        QVERIFY(overlay->isBusy());
        QTRY_VERIFY(!overlay->isBusy());
        // The trailing blanks belong to the title and are compared too, as is the leading blank of
        // the banner below.
        QCOMPARE(child<QLabel>(page, u"title"_s)->text(), u"Nouvel non-dispo      "_s);
        QCOMPARE(child<QLabel>(page, u"bandeauTitre"_s)->text(), u" INFO NON-DISPO"_s);
        QCOMPARE(shown(page, u"typeCase"_s), u"Dîner"_s);
        QCOMPARE(shown(page, u"dateDebut"_s), u"2024-05-01 09:00"_s);
        QCOMPARE(shown(page, u"heureFin"_s), u"09:30"_s);
        QCOMPARE(child<QPlainTextEdit>(page, u"noteRdv"_s)->toPlainText(), QString());
        QCOMPARE(child<QLabel>(page, u"bordureCarre"_s)->property("colour").toString(), u"#ffffff"_s);
        QCOMPARE(child<QToolButton>(page, u"saveIcon"_s)->toolTip(), u"ENREGISTRER"_s);

        QTest::mouseClick(child<QToolButton>(page, u"saveText"_s), Qt::LeftButton);
        QTRY_VERIFY(f.closed.has_value());
        QVERIFY(f.closedWith().startsWith(u"saved~succes~"_s));
        // Times are posted as decimal hours and the type as its code: 09:00 becomes 9.0, 09:30
        // becomes 9.5 and "Dîner" goes out as -3.
        QCOMPARE(f.fields(u"updateCaseNA_V5.php"_s),
                 CaseNaFixture::saveFields(u"0"_s, u"2024-05-01"_s, u"9.0"_s, u"9.5"_s, u"-3"_s));
    }

    // The type menu: a closing greys the end at 23:59 and its picker stays
    // shut; another type opens the end picker on the start's day.
    void typeMenuAndEndTime()
    {
        CaseNaPageFixture f;
        CaseNaPage *page = f.ready();
        auto *types = child<QToolButton>(page, u"typeCaseMenu"_s);
        QCOMPARE(types->toolTip(), plainToolTip(u"Type non-dispo"_s));
        QStringList labels;
        for (QAction *a : types->menu()->actions())
            labels.append(a->text());
        QStringList expected;
        for (const TypeCaseInfo &t : f.store().typesCase)
            expected.append(t.typeCase());
        // Compares order as well as content: the menu must list the types just as the service's
        // store holds them.
        QCOMPARE(labels, expected);

        // Triggering the action runs the choice without opening the menu, whose own loop would
        // otherwise block the test.
        menuEntry(types, u"Fermeture"_s)->trigger();
        QCOMPARE(shown(page, u"typeCase"_s), u"Fermeture"_s);
        QCOMPARE(shown(page, u"heureFin"_s), u"23:59"_s);
        QVERIFY(!child<QLineEdit>(page, u"heureFin"_s)->property("editable").toBool());
        clickField(page, u"heureFin"_s);
        // Lets pending events run first, so that a picker opened through a queued call would be
        // there for the next check to catch.
        QTest::qWait(0);
        QVERIFY(!f.picker());

        menuEntry(types, u"Vacances"_s)->trigger();
        QVERIFY(child<QLineEdit>(page, u"heureFin"_s)->property("editable").toBool());
        clickField(page, u"heureFin"_s);
        QTRY_VERIFY(f.picker());
        DateTimePickerDialog *end = f.picker();
        QCOMPARE(end->dateTime().date(), QDate(2024, 5, 1));
        // The end is still 23:59 from the closing chosen before: changing the type makes the field
        // editable again but does not bring back 09:30.
        QCOMPARE(end->hourBox()->value(), 23);
        // Both calendar bounds are the start's day, so no other day can be picked for the end.
        QCOMPARE(end->calendar()->minimumDate(), QDate(2024, 5, 1));
        QCOMPARE(end->calendar()->maximumDate(), QDate(2024, 5, 1));
        end->hourBox()->setValue(10);
        end->minuteBox()->setValue(15);
        QTest::mouseClick(end->okButton(), Qt::LeftButton);
        QTRY_COMPARE(shown(page, u"heureFin"_s), u"10:15"_s);

        QTest::mouseClick(child<QToolButton>(page, u"saveIcon"_s), Qt::LeftButton);
        QTRY_VERIFY(f.closed.has_value());
        // The end of 10:15 is posted as 10 + 15/60 = 10.25, and "Vacances" as -4.
        QCOMPARE(f.fields(u"updateCaseNA_V5.php"_s),
                 CaseNaFixture::saveFields(u"0"_s, u"2024-05-01"_s, u"9.0"_s, u"10.25"_s, u"-4"_s));
    }

    // The start picker, the colour menu and the note, on an existing slot.
    void startBorderAndNote()
    {
        CaseNaPageFixture f;
        // Added before the page opens, so that the load finds it. The hours are given in the
        // service's decimal form, 12 to 13.
        const QString id = f.addSlot(u"-3"_s, u"Dîner"_s, u"2024-05-02"_s, u"12"_s, u"13"_s, u"Midi"_s);
        CaseNaPage *page = f.ready(id);
        QCOMPARE(child<QLabel>(page, u"title"_s)->text(), u"Modif. non-dispo        "_s);
        QCOMPARE(child<QPlainTextEdit>(page, u"noteRdv"_s)->toPlainText(), u"Midi"_s);
        // Filling the fields from the loaded slot must not count as an edit, or the back arrow
        // would ask about a slot nobody touched.
        QVERIFY(!page->editor().isChanged());

        clickField(page, u"dateDebut"_s);
        QTRY_VERIFY(f.picker());
        DateTimePickerDialog *start = f.picker();
        QCOMPARE(start->dateTime(), QDateTime(QDate(2024, 5, 2), QTime(12, 0)));
        start->calendar()->setSelectedDate(QDate(2024, 5, 3));
        start->hourBox()->setValue(11);
        start->minuteBox()->setValue(30);
        QTest::mouseClick(start->okButton(), Qt::LeftButton);
        QTRY_COMPARE(shown(page, u"dateDebut"_s), u"2024-05-03 11:30"_s);
        QVERIFY(page->editor().isChanged());

        auto *border = child<QToolButton>(page, u"bordureMenu"_s);
        QCOMPARE(border->toolTip(), plainToolTip(u"Bordure"_s));
        // A failed comparison ends the test here, so the positions 1 and 6 used below are known to
        // exist.
        QCOMPARE(border->menu()->actions().size(), 8);
        QCOMPARE(border->menu()->actions().at(1)->text(), u"Mordeur"_s);
        border->menu()->actions().at(6)->trigger();
        QCOMPARE(child<QLabel>(page, u"bordureCarre"_s)->property("colour").toString(), u"#8FCE00"_s);

        auto *note = child<QPlainTextEdit>(page, u"noteRdv"_s);
        // Moves to the end so that the typed text is appended to "Midi" instead of landing before
        // it.
        note->moveCursor(QTextCursor::End);
        QTest::keyClicks(note, u" & caf"_s);
        note->insertPlainText(u"é"_s);
        // The editor's note must follow both typed and inserted text, and the ampersand must stay
        // a plain character, here and in the posted field.
        QCOMPARE(page->editor().note(), u"Midi & café"_s);

        QTest::mouseClick(child<QToolButton>(page, u"saveText"_s), Qt::LeftButton);
        QTRY_VERIFY(f.closed.has_value());
        // Only the start was moved: 11:30 on the 3rd goes out as 11.5 with the new date, while the
        // end keeps its 13:00 as 13.0.
        QCOMPARE(f.fields(u"updateCaseNA_V5.php"_s),
                 CaseNaFixture::saveFields(id, u"2024-05-03"_s, u"11.5"_s, u"13.0"_s, u"-3"_s, u"Midi & café"_s,
                                           u"#8FCE00"_s));
        // The result carries the slot's id after "saved~succes~". The new-slot tests check just
        // the prefix.
        QVERIFY(f.closedWith().startsWith(u"saved~succes~"_s + id + u'~'));
    }

    // The back arrow: an unchanged slot closes with "cancel" at once; a new
    // one asks, and each answer gives its result.
    void leaving_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("answer"); // "" : no question
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("posts");

        // The posts column counts save requests, so a "cancel" row also proves that nothing was
        // sent.
        QTest::newRow("unchanged existing slot") << true << QString() << u"cancel"_s << 0;
        QTest::newRow("new slot, do not save") << false << u"Ne pas enregistrer"_s << u"cancel"_s << 0;
        QTest::newRow("new slot, save") << false << u"ENREGISTRER"_s << u"saved~succes~"_s << 1;
    }
    void leaving()
    {
        QFETCH(bool, existing);
        QFETCH(QString, answer);
        QFETCH(QString, result);
        QFETCH(int, posts);

        CaseNaPageFixture f;
        const QString id = existing ? f.addSlot(u"-1"_s, u"Ouverture"_s, u"2024-05-02"_s, u"0"_s, u"8"_s) : u"0"_s;
        CaseNaPage *page = f.ready(id);
        QTest::mouseClick(child<QToolButton>(page, u"backButton"_s), Qt::LeftButton);
        if (answer.isEmpty()) {
            // Checked without waiting: an unchanged slot must have closed by the time the click
            // returns.
            QVERIFY(f.closed.has_value());
            QVERIFY(!f.shownDialog(u"doubleActionDialog"_s));
        } else {
            QTRY_VERIFY(f.shownDialog(u"doubleActionDialog"_s));
            QDialog *question = f.shownDialog(u"doubleActionDialog"_s);
            QCOMPARE(question->findChild<QLabel *>(u"dialogTitle"_s)->text(),
                     u"Voulez-vous enregistrer avant de quitter?"_s);
            QCOMPARE(question->findChild<QLabel *>(u"dialogMessage"_s)->text(), QString());
            QCOMPARE(question->findChildren<QPushButton *>().size(), 2);
            f.clickButton(question, answer);
            QTRY_VERIFY(f.closed.has_value());
        }
        // Compared as a prefix, since a saved result goes on after "succes~"; the full result is
        // printed on failure.
        QVERIFY2(f.closedWith().startsWith(result), qPrintable(f.closedWith()));
        QCOMPARE(f.count(u"updateCaseNA_V5.php"_s), posts);
    }

    // A duplicate or a refused save keeps the page open with its toast.
    void duplicateAndRefusal()
    {
        CaseNaPageFixture f;
        // Has the type and the day the new slot will have once "Ouverture" is picked, which makes
        // the save a duplicate.
        f.addSlot(u"-1"_s, u"Ouverture"_s, u"2024-05-01"_s, u"0"_s, u"8"_s);
        CaseNaPage *page = f.ready();
        menuEntry(child<QToolButton>(page, u"typeCaseMenu"_s), u"Ouverture"_s)->trigger();
        QTest::mouseClick(child<QToolButton>(page, u"saveText"_s), Qt::LeftButton);
        QTRY_VERIFY(ToastView::current());
        QCOMPARE(ToastView::current()->text(), u"doublon de téléphone"_s);
        QVERIFY(!f.closed.has_value());
        QVERIFY(!child<LoadingOverlay>(page, u"loadingOverlay"_s)->isBusy());
        QCOMPARE(shown(page, u"typeCase"_s), u"Ouverture"_s);

        // Removes the first toast, otherwise the next wait would be met by it at once and the text
        // compared too early.
        ToastView::dismiss();
        f.service.setFault(u"updateCaseNA_V5.php"_s, Fault{{}, 0, QByteArray("<b>refus</b>"), {}, false, false});
        QTest::mouseClick(child<QToolButton>(page, u"saveIcon"_s), Qt::LeftButton);
        QTRY_VERIFY(ToastView::current());
        // The service's reply is shown as it came, tags included, so markup in it must not be
        // interpreted.
        QCOMPARE(ToastView::current()->text(), u"Erreur de sauvegarde : <b>refus</b>"_s);
        QVERIFY(!f.closed.has_value());
    }

    // Two presses while the save is under way: one post, one result.
    void doubleClick()
    {
        CaseNaPageFixture f;
        CaseNaPage *page = f.ready();
        Fault slow;
        // Holds the first save open for 300 ms so that the two later clicks, one of them on the
        // other save button, arrive while it is running.
        slow.delayMs = 300;
        f.service.setFault(u"updateCaseNA_V5.php"_s, slow);
        auto *save = child<QToolButton>(page, u"saveText"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(page, u"saveIcon"_s), Qt::LeftButton);
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(f.count(u"updateCaseNA_V5.php"_s), 1);
    }

    // A failed type load: the overlay goes, the error shows, the back arrow works.
    void failedLoad()
    {
        CaseNaPageFixture f;
        Fault fault;
        fault.status = 500;
        f.service.setFault(u"getTypeCaseNA.php"_s, fault);
        // The page is taken from open() and the test waits for the toast, as that is the sign that
        // the load has ended in an error.
        CaseNaPage *page = f.open();
        QTRY_VERIFY(ToastView::current());
        QCOMPARE(ToastView::current()->text(), u"Le service a répondu avec le statut 500."_s);
        QVERIFY(!child<LoadingOverlay>(page, u"loadingOverlay"_s)->isBusy());
        // The entries come from the failed load, so the menu stays empty.
        QVERIFY(child<QToolButton>(page, u"typeCaseMenu"_s)->menu()->actions().isEmpty());
        QTest::mouseClick(child<QToolButton>(page, u"backButton"_s), Qt::LeftButton);
        // Read straight after the click: a new slot whose load failed closes without the question
        // that a loaded one asks in leaving().
        QCOMPARE(f.closedWith(), u"cancel"_s);
    }

    // Required fields: an empty type shows "champ obligatoire" under it.
    void requiredField()
    {
        CaseNaPageFixture f;
        // Keeps just the first type, "Ouverture". A new slot otherwise opens on "Dîner", which is
        // no longer in the list, so the type field stays empty. The list must be cut before the
        // page loads it.
        f.store().typesCase = f.store().typesCase.mid(0, 1);
        CaseNaPage *page = f.ready();
        QCOMPARE(shown(page, u"typeCase"_s), QString());
        auto *error = child<QLabel>(page, u"typeCaseError"_s);
        QVERIFY(!error->isVisible());
        QTest::mouseClick(child<QToolButton>(page, u"saveText"_s), Qt::LeftButton);
        // Visible as soon as the click returns, so the check needs no answer from the service.
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), u"champ obligatoire"_s);
        QVERIFY(!f.closed.has_value());
        menuEntry(child<QToolButton>(page, u"typeCaseMenu"_s), u"Ouverture"_s)->trigger();
        // Choosing a type must take the message away at once, without another press of save.
        QVERIFY(!error->isVisible());
    }
};

// Creates the QApplication the widgets need. The .moc file is included because the Q_OBJECT class
// is declared in this .cpp and not in a header.
QTEST_MAIN(TestCaseNaPage)
#include "tst_casenapage.moc"
