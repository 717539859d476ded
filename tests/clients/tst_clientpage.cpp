// The client screen driven through its widgets against the stand-in, with
// the pages the registry makes: a new client typed in and taken on to its
// first animal, the merge with its bar and question, the appointment tab's
// label and badges, the newest appointment list, a tap that opens the
// appointment editor, the birthday field and what the opener hears.

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "clientfixture.h"
#include "clients/animalpage.h"
#include "clients/clientpage.h"
#include "clients/clientpages.h"
#include "clients/clientseams.h"
#include "editors/editorpages.h"
#include "editors/editorseams.h"
#include "foundation/service/session.h"
#include "foundation/settings/preferences.h"
#include "foundation/shell/appwindow.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/navigation/navigator.h"
#include "platform/system/systemservices.h"
#include "platform/widgets/loadingoverlay.h"
#include "platform/widgets/slideinbar.h"
#include "platform/widgets/tilelist.h"
#include "support/loadfaults.h"
#include "support/pagefixture.h"

using namespace Qt::StringLiterals;

namespace
{

// Drives real client pages against an in-process service, reading results from three places: the
// widgets, the records in the store and the log of requests sent. Each test builds its own
// fixture, so no client, fault or request count carries over to the next. The usual path is to
// fill the store, open the page, wait for its loads, click, then wait again, since replies come
// back through the event loop. Request counts are running totals, so a test that checks for a
// reload takes the count first and compares the difference.
struct ClientPageFixture : PageFixture<ClientFixture> {
    RecordingSystemServices system;

    // The session gets its lists and settings before a page can be built from it. Both sets of
    // pages are handed the same web service, so the requests of a client page and of the pages it
    // opens land in one log and one store. The service is passed as a plain pointer and stays
    // owned by the fixture.
    ClientPageFixture()
    {
        session.setToiletteurs(store().toiletteurs);
        session.setToiletteursPension(store().toiletteursPension);
        session.setParams(store().params);
        EditorSeams editorSeams;
        editorSeams.webService = web.get();
        installEditorPages(pages, editorSeams);
        ClientSeams seams;
        seams.webService = web.get();
        seams.clock = &clock;
        installClientPages(pages, seams);
        setToastPace(200);
    }

    // Pushes the page on the fixture's navigator and returns it once it is ready for clicks. An id
    // of "0" stands for a client not yet inserted. The client and its animals are loaded under
    // separate flags, so both must be down. The appointment list is not part of this wait: a test
    // that reads it has to wait for listLoaded() or for the tab's label.
    ClientPage *open(const QString &idClient = u"0"_s)
    {
        return settled(
            push<ClientPage>(ClientPageArgs{.idClient = idClient, .params = store().params}),
            [](ClientPage *p) { return !p->editor().isLoading() && !p->editor().isLoadingAnimals(); },
            "the loads did not end");
    }

    // Sends a real click to the middle of the tab instead of setting the index, so the page gets
    // the chance to refuse the change. The rectangle is in the tab bar's coordinates, which is why
    // the bar receives the event and not the tab widget.
    static void clickTab(ClientPage *page, int index)
    {
        QTabBar *bar = find<QTabWidget>(page, u"tabs"_s)->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    // Looks the tiles up afresh on each call and gives null while the page has no appointment
    // list. Callers that use the result unchecked must first have waited for the list.
    static TileListView *caseHoraireTiles(ClientPage *page)
    {
        return page->caseHoraireList() ? page->caseHoraireList()->findChild<TileListView *>(u"appointmentTiles"_s)
                                       : nullptr;
    }

    // The list shows its tiles once its load has come back.
    static bool listLoaded(ClientPage *page)
    {
        // isVisibleTo() asks whether the tiles would show if the list itself did. Plain
        // isVisible() would be false whenever another tab is in front, and tabLabelAndBadges()
        // waits here before it opens the appointment tab.
        TileListView *tiles = caseHoraireTiles(page);
        return tiles && tiles->isVisibleTo(page->caseHoraireList());
    }
};

} // namespace

// Qt Test runs each private slot as a test, and runs it once per row when a slot of the same name
// ending in _data exists. Column names and types there must match the QFETCH lines of the test.
class TestClientPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. The style sheet goes on the whole application because the merge
    // bar test measures colours and positions that depend on it.
    void initTestCase() { Theme::applyStyleSheet(*qApp); }

    // "Nouv. Client": the form typed in, then "Animaux" (or the floating
    // button) inserts the client and opens the animal screen for a new
    // animal of it. Untouched, the same press closes with "cancel".
    void newClientOnToItsAnimal_data()
    {
        // Two ways to press crossed with a filled or blank form give four rows. The test takes a
        // press other than "tab" as the floating button.
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("typed");
        QTest::newRow("Animaux tab") << "tab" << true;
        QTest::newRow("floating button") << "fab" << true;
        QTest::newRow("untouched, tab") << "tab" << false;
        QTest::newRow("untouched, floating button") << "fab" << false;
    }

    void newClientOnToItsAnimal()
    {
        QFETCH(QString, press);
        QFETCH(bool, typed);
        ClientPageFixture f;
        ClientPage *page = f.open();
        // The comparison is exact, so the trailing spaces are part of the title.
        QCOMPARE(f.find<QLabel>(page, u"title"_s)->text(), u"Nouveau client              "_s);
        QVERIFY(f.find<QToolButton>(page, u"fabNouvAnimal"_s)->isVisible());
        if (typed) {
            // Typed in lower case on purpose: the store must end up with "Jean" and "Roy", which
            // shows that the capitals were added on the way.
            QTest::keyClicks(f.find<QLineEdit>(page, u"prenom"_s), u"jean"_s);
            QTest::keyClicks(f.find<QLineEdit>(page, u"nom"_s), u"roy"_s);
            QTest::keyClicks(f.find<QLineEdit>(page, u"telCell"_s), u"4505550199"_s);
        }
        if (press == u"tab"_s)
            f.clickTab(page, ClientEditor::Animaux);
        else
            f.find<QToolButton>(page, u"fabNouvAnimal"_s)->click();
        // Closing is not enough for the blank form: the insert count must still be 0, or an empty
        // client would have been stored.
        if (!typed) {
            QTRY_COMPARE(f.closedWith(), u"cancel"_s);
            QCOMPARE(f.count(u"insertClientV2.php"_s), 0);
            return;
        }
        // The next screen needs the new client's id, which exists only after the insert has been
        // answered, hence the wait for the current page to change.
        QTRY_VERIFY(f.navigator.currentPage() != page);
        auto *animal = qobject_cast<AnimalPage *>(f.navigator.currentPage());
        QVERIFY(animal);
        // The inserted client is the last in the store. Its id must reach both screens: the animal
        // page to attach the animal, and the client page in place of "0", or it would still stand
        // for a client not yet inserted.
        const QString id = f.store().clients.last().idClient();
        QCOMPARE(f.store().clients.last().prenomClient(), u"Jean"_s);
        QCOMPARE(f.store().clients.last().nomClient(), u"Roy"_s);
        QCOMPARE(animal->editor().idClient(), id);
        QCOMPARE(animal->editor().idAnimal(), u"0"_s);
        QCOMPARE(page->editor().idClient(), id);
    }

    // A refused form on a tab tap: the messages under the fields and "Infos" again.
    void refusedFormStaysOnInfos()
    {
        // Only the last name is left blank, so one field fails and the message must appear under
        // that one and not under the first name.
        ClientPageFixture f;
        ClientPage *page = f.open();
        QTest::keyClicks(f.find<QLineEdit>(page, u"prenom"_s), u"Jean"_s);
        QTest::keyClicks(f.find<QLineEdit>(page, u"telMaison"_s), u"4505550199"_s);
        f.clickTab(page, ClientEditor::Animaux);
        // The click was on "Animaux", so index 0 shows that the change of tab was turned back. No
        // wait is needed: the form is checked before a request goes out, as the insert count of 0
        // confirms.
        QCOMPARE(f.find<QTabWidget>(page, u"tabs"_s)->currentIndex(), 0);
        QCOMPARE(f.find<QLabel>(page, u"nomError"_s)->text(), u"champ obligatoire"_s);
        QVERIFY(f.find<QLabel>(page, u"nomError"_s)->isVisible());
        QVERIFY(!f.find<QLabel>(page, u"prenomError"_s)->isVisible());
        QCOMPARE(UiHelpers::toastText(), u"Certains champs sont invalides"_s);
        QCOMPARE(f.count(u"insertClientV2.php"_s), 0);
    }

    // The two-step merge through the tab: the bar names the animal kept,
    // the question names both sides, "Fusion réussie", the bar gone and the list asked again.
    void mergeThroughTheTab()
    {
        ClientPageFixture f;
        const QString id = f.addClient();
        // The order of insertion fixes the tiles: Rex is tile 0 and Max tile 1, which the clicks
        // below rely on.
        const QString rex = f.addAnimal(id, u"Rex"_s, u"Caniche"_s);
        // A name with tags in it tells a label that prints text from one that renders it. The tile
        // and the question must both give the tags back as characters.
        const QString max = f.addAnimal(id, u"<b>Max</b>"_s, u"Beagle"_s);
        ClientPage *page = f.open(id);
        f.clickTab(page, ClientEditor::Animaux);
        auto *tiles = f.find<TileListView>(page, u"animalTiles"_s);
        QTRY_COMPARE(tiles->tileCount(), 2);
        QCOMPARE(tiles->tiles().at(1).texts(), (QStringList{u"<"_s, u"<b>Max</b>"_s, u"Beagle"_s}));
        // The tile's button is reached by its rectangle, and the click goes to the viewport
        // because that is where a scrolling view receives its mouse events.
        QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->buttonRect(0, u"merge"_s).center());
        // The bar may be deleted once it closes. QPointer turns null in that case, so the later
        // wait can accept either a deleted bar or a hidden one.
        QPointer<SlideInBar> bar = f.find<SlideInBar>(page, u"mergeBar"_s);
        QVERIFY(bar);
        QCOMPARE(f.find<QLabel>(bar, u"mergeText"_s)->text(), u"Fusionner \nRex \nCaniche \nAvec..."_s);
        QCOMPARE(f.find<QToolButton>(bar, u"slideInBarClose"_s)->toolTip(), u"Terminer"_s);

        // The second press completes the pair. The first one pressed is kept and the second
        // deleted, so swapping these two clicks would swap the ids expected in the mergeAnimal.php
        // request.
        QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->buttonRect(1, u"merge"_s).center());
        QDialog *dialog = nullptr;
        // The assignment sits inside the polled condition, so the dialog is looked up again on
        // each try and the pointer is set once it appears.
        QTRY_VERIFY((dialog = UiHelpers::shownDialog()));
        QVERIFY(!UiHelpers::button(dialog, u"Ne pas enregistrer"_s));
        // The question names the animal kept (the first pressed) and the one
        // deleted, the service's names as plain text.
        QCOMPARE(f.find<QLabel>(dialog, u"dialogTitle"_s)->text(),
                 u"Êtes-vous sûr de vouloir fusionner ces 2 animaux ?"_s);
        auto *sides = f.find<QLabel>(dialog, u"dialogMessage"_s);
        QCOMPARE(sides->text(), u"Conservé : Rex (Caniche)\nSupprimé : <b>Max</b> (Beagle)"_s);
        QCOMPARE(sides->textFormat(), Qt::PlainText);
        // Taken before the answer, because the reloads start as soon as the merge succeeds.
        const int lists = f.count(u"getAnimalFromClientV1.php"_s);
        UiHelpers::answer(u"Fusionner"_s);
        QTRY_COMPARE(UiHelpers::toastText(), u"Fusion réussie"_s);
        QCOMPARE(f.fields(u"mergeAnimal.php"_s), (Fields{{u"idAnimalToKeep"_s, rex}, {u"idAnimalToDelete"_s, max}}));
        QTRY_VERIFY(!bar || !bar->isShowing());
        QTRY_COMPARE(tiles->tileCount(), 1);
        // The animals tab's list and the filter's.
        QTRY_COMPARE(f.count(u"getAnimalFromClientV1.php"_s), lists + 2);
        // The remembered first animal must go along with the bar; otherwise the next press on a
        // merge button could be taken as the second half of a pair.
        QVERIFY(!page->editor().mergeChoice());
    }

    // The merge bar reads white on its dark ground, and the floating button
    // moves up over it so the bar's "Terminer" stays uncovered, and back down
    // when the bar goes.
    void mergeBarLooksAndStaysReachable()
    {
        ClientPageFixture f;
        const QString id = f.addClient();
        f.addAnimal(id, u"Rex"_s, u"Caniche"_s);
        ClientPage *page = f.open(id);
        f.clickTab(page, ClientEditor::Animaux);
        auto *tiles = f.find<TileListView>(page, u"animalTiles"_s);
        QTRY_COMPARE(tiles->tileCount(), 1);
        auto *fab = f.find<QToolButton>(page, u"fabNouvAnimal"_s);
        // Recorded before the bar appears, as the place the button must come back to at the end.
        const QRect resting = fab->geometry();
        QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->buttonRect(0, u"merge"_s).center());
        QPointer<SlideInBar> bar = f.find<SlideInBar>(page, u"mergeBar"_s);
        QVERIFY(bar);
        auto *done = f.find<QToolButton>(bar, u"slideInBarClose"_s);
        // The button's own geometry is relative to the bar, so it is mapped to the page before it
        // is compared with the floating button. As a lambda it gives the position at the time of
        // the call, which matters while the bar slides.
        const auto doneOnPage = [&] { return QRect(done->mapTo(page, QPoint(0, 0)), done->size()); };
        // Showing alone is true too early, while the bar is still moving. The wait ends when its
        // bottom edge is inside the page and the floating button has cleared it. Comparing the two
        // geometries directly requires that both widgets have the page as parent.
        QTRY_VERIFY(bar->isShowing() && bar->geometry().bottom() < page->height() &&
                    !bar->geometry().intersects(fab->geometry()));
        QVERIFY(!doneOnPage().intersects(fab->geometry()));

        // The ground is read from the painted result, in the middle and close to the top edge.
        // Lightness runs from 0 to 255, and below 80 counts as dark here; the colour's name is
        // printed if the check fails.
        const QImage shot = bar->grab().toImage();
        const QColor ground = shot.pixelColor(shot.width() / 2, 3);
        QVERIFY2(ground.lightness() < 80, qPrintable(ground.name()));
        QLabel *text = f.find<QLabel>(bar, u"mergeText"_s);
        // The text colour is taken from the palette and not from pixels, since smoothed letter
        // edges blend with the ground.
        QCOMPARE(text->palette().color(text->foregroundRole()), QColor(Qt::white));

        done->click();
        QTRY_VERIFY(!bar || !bar->isShowing());
        QTRY_COMPARE(fab->geometry(), resting);
    }

    // The tab label and its badges for a fixture client's appointments.
    void tabLabelAndBadges_data()
    {
        // An empty badge text means that the badge must be hidden. For statuses 3, 4 and 99 the
        // label counts all three appointments, "4" adds one to the no-show badge, "99" adds one to
        // the cancellation badge, and "3" adds to neither.
        QTest::addColumn<QStringList>("statuts");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("noShow");
        QTest::addColumn<QString>("annulation");
        QTest::newRow("none") << QStringList{} << "     RDV\n     (0)"
                              << ""
                              << "";
        QTest::newRow("a no-show and a cancellation") << QStringList{u"3"_s, u"4"_s, u"99"_s} << "     RDV\n     (3)"
                                                      << "1"
                                                      << "1";
        QTest::newRow("two no-shows") << QStringList{u"4"_s, u"4"_s} << "     RDV\n     (2)"
                                      << "2"
                                      << "";
    }

    void tabLabelAndBadges()
    {
        QFETCH(QStringList, statuts);
        QFETCH(QString, label);
        QFETCH(QString, noShow);
        QFETCH(QString, annulation);
        ClientPageFixture f;
        const QString id = f.addClient();
        const QString rex = f.addAnimal(id, u"Rex"_s);
        for (const QString &statut : statuts)
            f.addCase(id, rex, statut);
        ClientPage *page = f.open(id);
        // The appointment tab has not been opened yet, so this wait also shows that the list loads
        // by itself and that the label has its count from the start.
        QTRY_VERIFY(f.listLoaded(page));
        auto *tabs = f.find<QTabWidget>(page, u"tabs"_s);
        QCOMPARE(tabs->tabText(ClientEditor::CaseHoraires), label);
        // The first load is for the whole client: "0" as the animal's id sets no animal filter.
        QCOMPARE(f.fields(u"getCaseHoraireByClientV4.php"_s), (Fields{{u"idAnimal"_s, u"0"_s}, {u"idClient"_s, id}}));
        auto *red = f.find<QLabel>(tabs->tabBar(), u"badgeNoShow"_s);
        auto *black = f.find<QLabel>(tabs->tabBar(), u"badgeAnnulation"_s);
        // Visibility is checked in both directions, while the text is compared only for a badge
        // that should show.
        QCOMPARE(red->isVisible(), !noShow.isEmpty());
        QCOMPARE(black->isVisible(), !annulation.isEmpty());
        if (!noShow.isEmpty())
            QCOMPARE(red->text(), noShow);
        if (!annulation.isEmpty())
            QCOMPARE(black->text(), annulation);
        // The floating button is hidden on this tab only.
        f.clickTab(page, ClientEditor::CaseHoraires);
        QVERIFY(!f.find<QToolButton>(page, u"fabNouvAnimal"_s)->isVisible());
        f.clickTab(page, ClientEditor::Animaux);
        QVERIFY(f.find<QToolButton>(page, u"fabNouvAnimal"_s)->isVisible());
    }

    // Two filter choices answered out of order: only the newer list shows,
    // with its count in the label.
    void newestCaseHoraireListShows()
    {
        ClientPageFixture f;
        const QString id = f.addClient();
        const QString rex = f.addAnimal(id, u"Rex"_s);
        const QString max = f.addAnimal(id, u"Max"_s);
        // One appointment for Rex and two for Max give each answer its own number: 3 unfiltered, 1
        // for Rex, 2 for Max. The label therefore tells which reply was applied last.
        f.addCase(id, rex, u"3"_s);
        f.addCase(id, max, u"3"_s);
        f.addCase(id, max, u"4"_s);
        ClientPage *page = f.open(id);
        auto *tabs = f.find<QTabWidget>(page, u"tabs"_s);
        QTRY_COMPARE(tabs->tabText(ClientEditor::CaseHoraires), u"     RDV\n     (3)"_s);
        f.clickTab(page, ClientEditor::CaseHoraires);
        const int before = f.count(u"getCaseHoraireByClientV4.php"_s);
        Fault slow;
        slow.delayMs = 300;
        f.service.setFault(u"getCaseHoraireByClientV4.php"_s, slow);
        auto *menu = f.find<QMenu>(page, u"filtreAnimalMenu"_s);
        QCOMPARE(menu->actions().size(), 3);
        menu->actions().at(0)->trigger(); // Rex: one appointment, answered late
        // The delay must catch the Rex request and no other. Clearing the fault before that
        // request has arrived could let it be answered at once, and leaving it set would hold back
        // Max's reply as well.
        QVERIFY(f.awaitRequest(u"getCaseHoraireByClientV4.php"_s, before + 1));
        f.service.clearFaults();
        menu->actions().at(1)->trigger(); // Max: two
        QCOMPARE(f.find<QLabel>(page, u"nomAnimalFiltre"_s)->text(), u"Max"_s);
        QTRY_COMPARE(tabs->tabText(ClientEditor::CaseHoraires), u"     RDV\n     (2)"_s);
        // The label already reads (2) before Rex's late reply is in, so that first match proves
        // little. Only once the reply has arrived does the second look show that it was dropped
        // and did not turn the label to (1).
        QVERIFY(f.awaitReplies(600));
        QCOMPARE(tabs->tabText(ClientEditor::CaseHoraires), u"     RDV\n     (2)"_s);
        QCOMPARE(f.caseHoraireTiles(page)->tileCount(), 2);
        // Of Max's two appointments only the one with status "4" counts here.
        QCOMPARE(f.find<QLabel>(tabs->tabBar(), u"badgeNoShow"_s)->text(), u"1"_s);
    }

    // Asked again (a tab switch), the list keeps its tiles under an unshaded
    // spinner until the reply, and keeps them when the reply fails.
    void reloadKeepsTheTiles_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("late reply") << false;
        QTest::newRow("failed reply") << true;
    }

    void reloadKeepsTheTiles()
    {
        QFETCH(bool, fails);
        ClientPageFixture f;
        const QString id = f.addClient();
        const QString rex = f.addAnimal(id, u"Rex"_s);
        f.addCase(id, rex, u"3"_s);
        f.addCase(id, rex, u"3"_s);
        ClientPage *page = f.open(id);
        f.clickTab(page, ClientEditor::CaseHoraires);
        QTRY_VERIFY(f.listLoaded(page));
        QTRY_COMPARE(f.caseHoraireTiles(page)->tileCount(), 2);
        // Kept to show that the reload reuses the same list widget. Had the page built a new one,
        // the comparison below would fail, whether the old one was deleted or not.
        QPointer<QWidget> list = page->caseHoraireList();
        // Added after the first load, so the outcomes differ: a good reply takes the list from 2
        // to 3 tiles, while a failed one leaves it at 2.
        f.addCase(id, rex, u"4"_s);
        Fault fault;
        // The delay applies to both rows, because the spinner and the old tiles can only be
        // observed while the reply is pending. Without a status the reply is late but good.
        fault.delayMs = 300;
        if (fails)
            fault.status = 500;
        f.service.setFault(u"getCaseHoraireByClientV4.php"_s, fault);
        const int asked = f.count(u"getCaseHoraireByClientV4.php"_s);
        // Leaving the tab and coming back is what asks for the list again. The round trip may cost
        // one request only, which the last line checks.
        f.clickTab(page, ClientEditor::Animaux);
        f.clickTab(page, ClientEditor::CaseHoraires);
        QVERIFY(f.awaitRequest(u"getCaseHoraireByClientV4.php"_s, asked + 1));
        QCOMPARE(page->caseHoraireList(), list.data());
        auto *overlay = list->findChild<LoadingOverlay *>();
        QVERIFY(overlay && overlay->isBusy());
        QVERIFY(!overlay->isDimmed());
        QVERIFY(f.listLoaded(page));
        QCOMPARE(f.caseHoraireTiles(page)->tileCount(), 2);
        QTRY_VERIFY(!overlay->isBusy());
        QVERIFY(f.listLoaded(page));
        auto *tabs = f.find<QTabWidget>(page, u"tabs"_s);
        // After a failure the user must be told by a toast, and the label must keep the count that
        // matches the tiles still on screen.
        if (fails) {
            QTRY_VERIFY(!UiHelpers::toastText().isEmpty());
            QCOMPARE(f.caseHoraireTiles(page)->tileCount(), 2);
            QCOMPARE(tabs->tabText(ClientEditor::CaseHoraires), u"     RDV\n     (2)"_s);
        } else {
            QCOMPARE(f.caseHoraireTiles(page)->tileCount(), 3);
            QCOMPARE(tabs->tabText(ClientEditor::CaseHoraires), u"     RDV\n     (3)"_s);
        }
        QCOMPARE(f.count(u"getCaseHoraireByClientV4.php"_s), asked + 1);
    }

    // A tap on an appointment opens the editor on it (the boarding lists for
    // a stay); a "saved" result asks for the list again, "cancel" does not.
    void tapOpensTheEditor_data()
    {
        QTest::addColumn<QString>("nomToiletteur");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("reloads");
        // The name given to the appointment decides which list the editor should be offered:
        // "pension" expects the boarding one, another name the ordinary one.
        QTest::newRow("saved") << "Tremblay"
                               << "saved~1~2~3~4~5~no" << true;
        QTest::newRow("cancel") << "Tremblay"
                                << "cancel" << false;
        QTest::newRow("boarding stay, saved") << "pension"
                                              << "saved~1~2~3~4~5~no" << true;
    }

    void tapOpensTheEditor()
    {
        QFETCH(QString, nomToiletteur);
        QFETCH(QString, result);
        QFETCH(bool, reloads);
        ClientPageFixture f;
        // Empty until the page is asked for, so it serves both as the sign that the tap worked and
        // as the record of what was passed.
        std::optional<CaseHorairePageArgs> opened;
        // Takes the place of the editor page the fixture registered for the same arguments, so it
        // has to be installed before the tap. A blank widget is enough, since the test itself
        // supplies the editor's result when it pops the page.
        f.pages.install<CaseHorairePageArgs>([&opened](Session &, const CaseHorairePageArgs &a) -> QWidget * {
            opened = a;
            return new QWidget;
        });
        const QString id = f.addClient();
        const QString rex = f.addAnimal(id, u"Rex"_s);
        const QString slot = f.addCase(id, rex, u"3"_s, nomToiletteur);
        ClientPage *page = f.open(id);
        f.clickTab(page, ClientEditor::CaseHoraires);
        TileListView *tiles = nullptr;
        // The list may not exist yet, so the lookup is repeated on each try and the null check
        // comes before the tile count.
        QTRY_VERIFY((tiles = f.caseHoraireTiles(page)) && tiles->tileCount() == 1);
        QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->tileRect(0).center());
        QTRY_VERIFY(opened);
        QCOMPARE(opened->idCaseHoraire, slot);
        QCOMPARE(opened->idToiletteur, u"12"_s);
        QCOMPARE(opened->toiletteurs, f.session.toiletteursOfferts(nomToiletteur == u"pension"_s));
        // Counted while the editor is open, so the loads made on the way there are left out.
        const int loads = f.count(u"getCaseHoraireByClientV4.php"_s);
        f.navigator.pop(result);
        QCOMPARE(f.navigator.currentPage(), page);
        if (reloads)
            QTRY_COMPARE(f.count(u"getCaseHoraireByClientV4.php"_s), loads + 1);
        // The wait above ends as soon as one reload is seen. Letting the replies finish and
        // comparing the exact count also catches a second reload, or one after "cancel".
        QVERIFY(f.awaitReplies(0));
        QCOMPARE(f.count(u"getCaseHoraireByClientV4.php"_s), loads + (reloads ? 1 : 0));
        QVERIFY(!f.closed);
    }

    // The back arrow: a client only looked at leaves without a result; after
    // an edit the question, whose "Ne pas enregistrer" returns "cancel" and
    // whose "ENREGISTRER" saves and returns "saved".
    void leaving_data()
    {
        // An empty answer means that no question is to be answered, and "<no result>" is how the
        // fixture reports a page closed without one.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("result");
        QTest::newRow("looked at") << false << ""
                                   << "<no result>";
        QTest::newRow("edited, not saved") << true << "Ne pas enregistrer"
                                           << "cancel";
        QTest::newRow("edited, saved") << true << "ENREGISTRER"
                                       << "saved";
    }

    void leaving()
    {
        QFETCH(bool, edit);
        QFETCH(QString, answer);
        QFETCH(QString, result);
        ClientPageFixture f;
        const QString id = f.addClient();
        ClientPage *page = f.open(id);
        QCOMPARE(f.find<QLineEdit>(page, u"prenom"_s)->text(), u"Rose"_s);
        // One click makes a change that is easy to check. The fixture client has 5145550101 as its
        // cell number and no home number, so after the swap and a save the home number is
        // 5145550101 and the cell number is empty.
        if (edit)
            f.find<QToolButton>(page, u"telMaisonSwap"_s)->click();
        f.find<QToolButton>(page, u"backButton"_s)->click();
        if (!answer.isEmpty())
            UiHelpers::answer(answer);
        QTRY_COMPARE(f.closedWith(), result);
        if (answer == u"ENREGISTRER"_s) {
            QCOMPARE(f.store().clients.last().telMaison(), u"5145550101"_s);
            QCOMPARE(f.store().clients.last().telCell(), u""_s);
        }
    }

    // The window closed by its window manager over a note typed in
    // "Allergies": the back arrow's question; the note is saved before the
    // window goes, or dropped by "Ne pas enregistrer".
    void windowCloseAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("saved") << "ENREGISTRER"
                               << "Allergique au poulet";
        QTest::newRow("not saved") << "Ne pas enregistrer"
                                   << "";
    }

    void windowCloseAsks()
    {
        QFETCH(QString, answer);
        ClientPageFixture f;
        QTemporaryDir dir;
        // The preferences live in a temporary folder, away from the user's own. The installed
        // pointer must not outlive the object: locals are destroyed in reverse order, so the
        // window goes first, then the guard uninstalls the preferences, and only then are they
        // destroyed.
        Preferences prefs(dir.filePath(u"brevane.conf"_s));
        Preferences::install(&prefs);
        const auto restore = qScopeGuard([] { Preferences::install(nullptr); });
        const QString id = f.addClient();
        AppWindow window;
        window.navigator()->push(new QWidget);
        // open() would push on the fixture's navigator, while this test needs the page inside a
        // real window. The page is therefore made through the registry, pushed on the window's
        // navigator, and its loads are waited for again here.
        auto *page = qobject_cast<ClientPage *>(
            f.pages.make(f.session, ClientPageArgs{.idClient = id, .params = f.store().params}));
        window.navigator()->push(page);
        window.resize(900, 600);
        window.show();
        QTRY_VERIFY(!page->editor().isLoading() && !page->editor().isLoadingAnimals());
        auto *allergies = f.find<QPlainTextEdit>(page, u"note2"_s);
        // Nothing moves the focus away between the typing and the close, so the page has to notice
        // text that is still being edited.
        allergies->setFocus();
        QTest::keyClicks(allergies, u"Allergique au poulet"_s);

        window.close();
        // close() has returned with the window still up: the close was held back until the
        // question is answered.
        QVERIFY(window.isVisible());
        QTRY_VERIFY(UiHelpers::shownDialog(u"doubleActionDialog"_s));
        UiHelpers::answer(answer);
        QTRY_VERIFY(!window.isVisible());
        // Compared without a further wait: once the window has gone, the note must already be in
        // the store. QTEST takes the expected value from the row's "stored" column.
        QTEST(f.store().clients.last().note2(), "stored");
    }

    // A client that could not be read is not shown as an empty client to
    // fill in: the screen says so and why, keeps its tabs, its saves and the
    // new-animal button closed, and "Réessayer" reads it again.
    void unreadClient_data() { addLoadFaultRows(); }

    void unreadClient()
    {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        ClientPageFixture f;
        const QString id = f.addClient();
        // Set before the page is made, so that its very first read meets the fault.
        f.service.setFault(u"getClientById.php"_s, loadFault(fault, 200));
        auto *page = qobject_cast<ClientPage *>(
            f.pages.make(f.session, ClientPageArgs{.idClient = id, .params = f.store().params}));
        f.navigator.push(page);
        auto *prenom = f.find<QLineEdit>(page, u"prenom"_s);
        auto *fab = f.find<QToolButton>(page, u"fabNouvAnimal"_s);
        failThenRetry(f.service, page, u"getClientById.php"_s, prenom, f.find<QWidget>(page, u"saveText"_s), said,
                      {f.find<QWidget>(page, u"saveIcon"_s), fab});
        // A failed check inside a helper function leaves only that helper. Without this test the
        // checks below would run on a page that was not read again and add misleading failures.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(prenom->text(), u"Rose"_s);
        QCOMPARE(f.find<QLineEdit>(page, u"telCell"_s)->text(), u"5145550101"_s);
        QVERIFY(fab->isVisible());
        // Filling the fields from the reply must not count as an edit, or the back arrow would ask
        // about changes nobody made.
        QVERIFY(!page->editor().isChanged());
    }

    // "Effacer" empties the birthday and the next tap opens no picker; the
    // tap after it does, and a chosen day fills the field.
    void birthdayField()
    {
        ClientPageFixture f;
        ClientPage *page = f.open(f.addClient());
        auto *field = f.find<QLineEdit>(page, u"anniversaire"_s);
        QCOMPARE(field->text(), u"1975-04-23"_s);
        f.find<QToolButton>(page, u"anniversaireClear"_s)->click();
        QCOMPARE(field->text(), u""_s);
        // Two identical clicks with different outcomes: clearing the field swallows one tap only.
        // Without the first click the picker would not be found below.
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(!UiHelpers::shownDialog(u"anniversairePicker"_s));
        QTest::mouseClick(field, Qt::LeftButton);
        // Looked up with no wait, so the picker has to open within the click and without blocking.
        // A dialog run with exec() would keep mouseClick() from returning.
        QDialog *picker = UiHelpers::shownDialog(u"anniversairePicker"_s);
        QVERIFY(picker);
        auto *calendar = picker->findChild<QCalendarWidget *>();
        // With the field empty the calendar starts on this fixed day and not on the birthday just
        // cleared.
        QCOMPARE(calendar->selectedDate(), QDate(2024, 5, 15));
        QCOMPARE(calendar->minimumDate(), QDate(1900, 1, 1));
        // Selecting marks the day in the calendar, and accept() then closes the picker as its
        // confirmation would. The date comes back as year-month-day, the form the field had at the
        // start.
        calendar->setSelectedDate(QDate(1981, 7, 4));
        picker->accept();
        QCOMPARE(field->text(), u"1981-07-04"_s);
        QVERIFY(page->editor().isChanged());
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestClientPage)
#include "tst_clientpage.moc"
