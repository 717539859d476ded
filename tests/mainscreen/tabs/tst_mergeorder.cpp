// The client merge with its bar, and the services reordered by dragging.

#include <QToolButton>

#include "platform/widgets/slideinbar.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;

namespace
{

// Several children may bear the name mergeBar, so the one that is showing is picked. Null means no
// bar shows, which lets the tests wait for a bar to come or go by polling this function instead of
// keeping a pointer.
SlideInBar *mergeBar(MainCalendar *main)
{
    for (SlideInBar *bar : main->findChildren<SlideInBar *>(u"mergeBar"_s)) {
        if (bar->isShowing())
            return bar;
    }
    return nullptr;
}

// Gives an empty string when the bar or its label is absent, so a comparison fails with a readable
// difference instead of a crash on null.
QString mergeText(MainCalendar *main)
{
    SlideInBar *bar = mergeBar(main);
    auto *label = bar ? bar->findChild<QLabel *>(u"mergeText"_s) : nullptr;
    return label ? label->text() : QString();
}

// Five services A..E with the ids 1..5, in this order.
QList<SoinsInfo> fiveServices(const SoinsInfo &model)
{
    // Each service is a copy of the model with only id, code and description replaced. For i = 2
    // that gives id 3, code C and description "Soin C".
    QList<SoinsInfo> out;
    for (int i = 0; i < 5; ++i) {
        SoinsInfo s = model;
        s.setIdSoins(QString::number(i + 1));
        s.setCodeSoins(QString(QChar(u'A' + i)));
        s.setDescSoins(u"Soin "_s + s.codeSoins());
        out.append(s);
    }
    return out;
}

// Reads the order from the tiles as displayed, not from the state. The code letter is taken as the
// second to last character of the title's first text, so exactly one character must follow it
// there.
QStringList codes(ListTab *tab)
{
    QStringList out;
    for (const Tile &tile : tab->list()->tiles())
        out.append(tile.title.at(0).text.right(2).left(1));
    return out;
}

// Drags tile from onto the gap of to, as the mouse does.
void drag(ListTab *tab, int from, int to)
{
    // The target is a gap from 0 to the tile count, not a tile index. Gap 3 is aimed at 2 pixels
    // below the top of tile 3. The gap after the last tile has no tile of its own, so the point
    // lies 2 pixels above the bottom of the last one.
    TileListView *list = tab->list();
    QWidget *viewport = list->viewport();
    const QPoint start = list->tileRect(from).center();
    const QPoint end = to < list->tileCount() ? list->tileRect(to).topLeft() + QPoint(20, 2)
                                              : list->tileRect(list->tileCount() - 1).bottomLeft() + QPoint(20, -2);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // The moves are built by hand to state that the left button is held while no button changes. A
    // short step of 12 pixels comes first, then the jump to the target. sendEvent delivers at
    // once, so both are handled before the release.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, 12)),
                     viewport->mapToGlobal(QPointF(start + QPoint(0, 12))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QMouseEvent there(QEvent::MouseMove, QPointF(end), viewport->mapToGlobal(QPointF(end)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &there);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
}

} // namespace

// Each test builds its own fixture, so no choice, order or request count passes from one to the
// next. Qt Test pairs reorder_data with reorder by name and runs the latter once per row.
class TestMergeOrder : public QObject
{
    Q_OBJECT
private slots:
    void mergeTwoClients();
    void mergeWithItselfRefused();
    void terminerForgetsTheChoice();
    void swipedBarKeepsTheChoice();
    void mergeErrorKeepsTheBar();
    void reorder_data();
    void reorder();
    void reorderShownBeforeTheReply();
    void reorderErrorShown();
    void noDragWhileSearching();
};

// "Fusionner" on A, then on B, then "Fusionner" in the dialog.
void TestMergeOrder::mergeTwoClients()
{
    MainScreenFixture f(FixtureData::Demo);
    // The first client gets known names, phones and animals so that the bar's text can be compared
    // exactly. The store is cut to three clients before the window opens.
    ClientInfo a = f.service.store().clients.at(0);
    a.setPrenomClient(u"Marie"_s);
    a.setNomClient(u"Bouchard"_s);
    a.setTelCell(u"4505551000"_s);
    a.setTelMaison(u"4507772000"_s);
    a.setAnimaux(u"Filou, Moka"_s);
    ClientInfo b = f.service.store().clients.at(1);
    f.service.store().clients = {a, b, f.service.store().clients.at(2)};
    MainCalendar *main = f.open();
    ListTab *tab = f.showTab(1);
    // The menus below are chosen by tile index, so tile 0 must be A and tile 1 must be B for the
    // ids checked later to mean anything.
    QCOMPARE(tab->list()->tiles().at(0).key, a.idClient());
    QCOMPARE(tab->list()->tiles().at(1).key, b.idClient());

    f.chooseInTileMenu(tab, 0, u"fusionner"_s);
    QCOMPARE(main->listActions().state().clientToKeep.idClient(), a.idClient());
    QTRY_VERIFY(mergeBar(main));
    QCOMPARE(mergeText(main),
             u"Fusionner \nBouchard, Marie \nC:450.555.1000 \nM:450.777.2000 \n(Filou, Moka) \nAvec..."_s);
    // The bar stands over the list, never over the bottom navigation's labels.
    QWidget *navigation = f.find(u"bottomNavigation"_s);
    QVERIFY(navigation && navigation->isVisible());
    const QRect below(navigation->mapToGlobal(QPoint(0, 0)), navigation->size());
    SlideInBar *bar = mergeBar(main);
    // Retried because the bar may still be moving when it first counts as showing. Both edges are
    // in global coordinates. QRect::bottom() is the last row inside: a bar at 500 with height 60
    // gives 559, while the message prints 560.
    QTRY_VERIFY2(
        QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()).bottom() < below.top(),
        qPrintable(u"bar ends at %1, navigation starts at %2"_s.arg(bar->mapToGlobal(QPoint(0, bar->height())).y())
                       .arg(below.top())));

    // The list stays usable under the bar.
    f.chooseInTileMenu(tab, 1, u"fusionner"_s);
    QTRY_VERIFY(f.shownDialog());
    QCOMPARE(f.labelText(f.shownDialog(), u"dialogTitle"_s), u"Êtes-vous sûr de vouloir fusionner ces 2 clients ?"_s);
    // The count is taken before the answer, so the check further down proves exactly one new list
    // request, however many came before. The toast is dismissed so that an older one cannot pass
    // for the result.
    const int lists = f.count(u"searchClientV1.php"_s);
    ToastView::dismiss();
    f.answer(u"Fusionner"_s);
    QTRY_COMPARE(f.count(u"mergeClient.php"_s), 1);
    const LoggedRequest merge = f.requests(u"mergeClient.php"_s).first();
    // Comparing the whole list of names also fixes their order and rules out extra fields. The
    // first client chosen is the one kept, the second the one deleted.
    QCOMPARE(merge.names(), (QStringList{u"license"_s, u"idClientToKeep"_s, u"idClientToDelete"_s}));
    QCOMPARE(merge.value(u"idClientToKeep"_s), a.idClient());
    QCOMPARE(merge.value(u"idClientToDelete"_s), b.idClient());
    QTRY_COMPARE(f.toastText(), u"Fusion réussie"_s);
    QTRY_VERIFY(!mergeBar(main));
    QCOMPARE(main->listActions().state().clientToKeep.idClient(), QString());
    QTRY_COMPARE(f.count(u"searchClientV1.php"_s), lists + 1);
    // The request count alone does not show that the tiles are renewed, so the tab must be idle
    // before they are counted. The expected number is read from the store at that moment.
    QTRY_VERIFY(!tab->isBusy());
    QCOMPARE(tab->list()->tileCount(), int(f.service.store().clients.size()));
}

// A twice: refused on the spot, nothing sent, the bar stays.
void TestMergeOrder::mergeWithItselfRefused()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    ListTab *tab = f.showTab(1);
    f.chooseInTileMenu(tab, 0, u"fusionner"_s);
    QTRY_VERIFY(mergeBar(main));
    // The same tile again still leads to the dialog; the refusal comes only once it is answered.
    f.chooseInTileMenu(tab, 0, u"fusionner"_s);
    f.answer(u"Fusionner"_s);
    QTRY_COMPARE(f.toastText(), u"Fusion impossilble"_s);
    f.showTab(2); // asked after the answer
    // A zero right after the answer would prove little, as a request could still be on its way;
    // hence the tab switch before it. The single client search is the first load, so the refusal
    // does not reload the list.
    QCOMPARE(f.count(u"mergeClient.php"_s), 0);
    QCOMPARE(f.count(u"searchClientV1.php"_s), 1);
    QVERIFY(mergeBar(main));
    QCOMPARE(main->listActions().state().clientToKeep.idClient(),
             main->listActions().state().listClientInfo.at(0).idClient());
}

// "Terminer" forgets A: the next "Fusionner" shows the bar for B.
void TestMergeOrder::terminerForgetsTheChoice()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    ListTab *tab = f.showTab(1);
    f.chooseInTileMenu(tab, 0, u"fusionner"_s);
    QTRY_VERIFY(mergeBar(main));
    // The click is handled at once, so the choice is checked without waiting, while the bar's
    // departure is polled.
    auto *done = mergeBar(main)->findChild<QToolButton *>(u"mergeDone"_s);
    QCOMPARE(done->toolTip(), u"Terminer"_s);
    done->click();
    QCOMPARE(main->listActions().state().clientToKeep.idClient(), QString());
    QTRY_VERIFY(!mergeBar(main));
    f.chooseInTileMenu(tab, 1, u"fusionner"_s);
    QTRY_VERIFY(mergeBar(main));
    QCOMPARE(main->listActions().state().clientToKeep.idClient(),
             main->listActions().state().listClientInfo.at(1).idClient());
    // No dialog shows that B was taken as a first choice, not as the partner of the forgotten A.
    QVERIFY(!f.shownDialog());
}

// Swiped away, the bar goes but the choice stays: the next "Fusionner" asks.
void TestMergeOrder::swipedBarKeepsTheChoice()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    ListTab *tab = f.showTab(1);
    f.chooseInTileMenu(tab, 0, u"fusionner"_s);
    QTRY_VERIFY(mergeBar(main));
    SlideInBar *bar = mergeBar(main);
    // The points below are computed from the bar's size, so it must have been laid out first.
    QTRY_VERIFY(!bar->geometry().isEmpty());
    const QPoint start(10, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    // The pointer moves right by half the bar's width: with 400 pixels, from x = 10 to 210. No
    // release is sent, so the move alone must make the bar go.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(bar->width() / 2, 0)),
                     bar->mapToGlobal(QPointF(start + QPoint(bar->width() / 2, 0))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTRY_VERIFY(!mergeBar(main));
    QCOMPARE(main->listActions().state().clientToKeep.idClient(),
             main->listActions().state().listClientInfo.at(0).idClient());
    f.chooseInTileMenu(tab, 1, u"fusionner"_s);
    QTRY_VERIFY(f.shownDialog());
    QCOMPARE(f.labelText(f.shownDialog(), u"dialogTitle"_s), u"Êtes-vous sûr de vouloir fusionner ces 2 clients ?"_s);
}

void TestMergeOrder::mergeErrorKeepsTheBar()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    ListTab *tab = f.showTab(1);
    // The fault is set before the merge is sent. Its body is expected word for word in the toast,
    // and the bar and the choice outlive the failure.
    Fault refused;
    refused.body = QByteArray("error: client verrouillé");
    f.service.setFault(u"mergeClient.php"_s, refused);
    f.chooseInTileMenu(tab, 0, u"fusionner"_s);
    f.chooseInTileMenu(tab, 1, u"fusionner"_s);
    f.answer(u"Fusionner"_s);
    QTRY_COMPARE(f.toastText(), u"error: client verrouillé"_s);
    QVERIFY(mergeBar(main));
    QCOMPARE(main->listActions().state().clientToKeep.idClient(),
             main->listActions().state().listClientInfo.at(0).idClient());
    QTRY_COMPARE(f.count(u"searchClientV1.php"_s), 2); // asked again all the same
}

// The gap is counted with the dragged tile still in place, so a move down ends one position lower
// than the gap. A from 0 to gap 3 lands at 2, B from 1 to gap 5 at 4. D moving up to gap 0 needs
// no such step.
void TestMergeOrder::reorder_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to"); // the gap the list reports
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("oldIdx");
    QTest::addColumn<QString>("newIdx");
    QTest::newRow("A below C") << 0 << 3 << u"2;3;1;4;5;"_s << u"0"_s << u"2"_s;
    QTest::newRow("D to the top") << 3 << 0 << u"4;1;2;3;5;"_s << u"3"_s << u"0"_s;
    QTest::newRow("B to the end") << 1 << 5 << u"1;3;4;5;2;"_s << u"1"_s << u"4"_s;
}

// The request carries the whole new order and both positions; the stand-in
// keeps it, so the next list comes in that order.
void TestMergeOrder::reorder()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, order);
    QFETCH(QString, oldIdx);
    QFETCH(QString, newIdx);
    MainScreenFixture f(FixtureData::Demo);
    f.service.store().soins = fiveServices(f.service.store().soins.first());
    MainCalendar *main = f.open();
    ListTab *tab = f.showTab(3);
    QVERIFY(tab->list()->isReorderEnabled());
    drag(tab, from, to);
    QTRY_COMPARE(f.count(u"updateSoinsOrdre.php"_s), 1);
    const LoggedRequest request = f.requests(u"updateSoinsOrdre.php"_s).first();
    QCOMPARE(request.names(), (QStringList{u"license"_s, u"idSoinsOrdre"_s, u"oldIdx"_s, u"newIdx"_s}));
    QCOMPARE(request.value(u"idSoinsOrdre"_s), order);
    QCOMPARE(request.value(u"oldIdx"_s), oldIdx);
    QCOMPARE(request.value(u"newIdx"_s), newIdx);
    QCOMPARE(f.count(u"searchSoinsV1.php"_s), 1); // the moved list shows without a request

    // The state is joined in the request's format, with a semicolon after each id, so both can be
    // held against the same row value.
    QStringList ids;
    for (const SoinsInfo &s : main->listActions().state().listSoinsInfo)
        ids.append(s.idSoins() + u";"_s);
    QCOMPARE(ids.join(QString()), order);
    main->onPressFabRefresh(); // the next build asks again
    QTRY_COMPARE(f.count(u"searchSoinsV1.php"_s), 2);
    QTRY_VERIFY(!tab->isBusy());
    QStringList shown;
    for (const Tile &tile : tab->list()->tiles())
        shown.append(tile.key + u";"_s);
    QCOMPARE(shown.join(QString()), order);
}

void TestMergeOrder::reorderShownBeforeTheReply()
{
    MainScreenFixture f(FixtureData::Demo);
    f.service.store().soins = fiveServices(f.service.store().soins.first());
    f.open();
    ListTab *tab = f.showTab(3);
    // The reply is held back for 500 ms, which leaves time to look at the list before it arrives.
    Fault slow;
    slow.delayMs = 500;
    f.service.setFault(u"updateSoinsOrdre.php"_s, slow);
    QSignalSpy replies(f.web.get(), &WebService::replied);
    // Counts the replies whose first argument names the order script. The spy is captured by
    // reference, so each call sees the signals received since.
    auto orderReplies = [&replies] {
        int n = 0;
        for (const QList<QVariant> &reply : replies)
            n += reply.at(0).toString() == u"updateSoinsOrdre.php"_s ? 1 : 0;
        return n;
    };
    drag(tab, 0, 3);
    // Read directly after the drag, without waiting: the new order shows while no reply to it has
    // come.
    QCOMPARE(codes(tab), (QStringList{u"B"_s, u"C"_s, u"A"_s, u"D"_s, u"E"_s}));
    QCOMPARE(orderReplies(), 0);
    QTRY_COMPARE(orderReplies(), 1);
}

void TestMergeOrder::reorderErrorShown()
{
    MainScreenFixture f(FixtureData::Demo);
    f.service.store().soins = fiveServices(f.service.store().soins.first());
    MainCalendar *main = f.open();
    ListTab *tab = f.showTab(3);
    // The stand-in refuses an order that leaves a service out.
    f.service.store().soins.append(fiveServices(f.service.store().soins.first()).first());
    // The sixth service enters the store after the tab has loaded five, so the order sent lacks id
    // 9.
    f.service.store().soins.last().setIdSoins(u"9"_s);
    ToastView::dismiss();
    drag(tab, 4, 0);
    QTRY_VERIFY(f.toastText().startsWith(u"erreur"_s));
    // Not undone here.
    QCOMPARE(main->listActions().state().listSoinsInfo.first().idSoins(), u"5"_s);
    QCOMPARE(codes(tab).first(), u"E"_s);
}

// The positions of a filtered list are not those of the whole list.
void TestMergeOrder::noDragWhileSearching()
{
    MainScreenFixture f(FixtureData::Demo);
    f.service.store().soins = fiveServices(f.service.store().soins.first());
    MainCalendar *main = f.open();
    ListTab *tab = f.showTab(3);
    // Every description begins with "Soin", so the search still lists all five. The drag is thus
    // refused because a search is active, not because tiles are missing.
    main->listActions().search(3, u"Soin"_s);
    main->redraw();
    // Dragging is already off after the redraw, before the filtered list is waited for.
    QVERIFY(!tab->list()->isReorderEnabled());
    QTRY_COMPARE(f.count(u"searchSoinsV1.php"_s), 2);
    QTRY_VERIFY(!tab->isBusy());
    drag(tab, 0, 3);
    QCOMPARE(codes(tab), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}));
    // An empty search lifts the filter; the list is asked for a third time and dragging comes
    // back.
    main->listActions().search(3, QString());
    main->redraw();
    QTRY_COMPARE(f.count(u"searchSoinsV1.php"_s), 3);
    QTRY_VERIFY(tab->list()->isReorderEnabled());
    // Checked last, after a further list request, so an order sent by the earlier drag would have
    // had time to be counted.
    QCOMPARE(f.count(u"updateSoinsOrdre.php"_s), 0);
}

// Supplies main() with the QApplication the widgets need. The moc include below is required
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMergeOrder)
#include "tst_mergeorder.moc"
