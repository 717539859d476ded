/*
 * Opens the whole main screen against the test service and checks its boarding tab: which stays
 * are asked for and drawn, what a failed or partly unreadable load leaves on screen, where a tap
 * leads and which ids the cancellation list receives. Stays go into the store before the tab is
 * opened, since the load on opening is what reads them. The tests then compare the request log,
 * the state under main->pension() and the visible widgets, with entryTexts turning the entries
 * into short strings.
 */
#include <QLabel>

#include "platform/scheduler/scheduleview.h"
#include "platform/widgets/countbadge.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;

// Lets a Fault travel through a data column. The macro specialises a Qt template, so it stands at
// global scope, ahead of the first column of that type.
Q_DECLARE_METATYPE(Fault)

namespace
{

// Chenil A is "21", Chenil B "22"; "11" is a groomer of the salon, not of the boarding.
void seedStays(DemoStore &store)
{
    // Hours count on from midnight of the start date: 64 is 2 × 24 + 16, so 701 ends on 05-17 at
    // 16:00 and touches three days; 57 is 2 × 24 + 9, which is 09:00 two days later.
    store.cases = {
        fixtureSlot(u"701"_s, u"21"_s, u"2024-05-15"_s, u"14"_s, u"64"_s),                 // three days
        fixtureSlot(u"702"_s, u"22"_s, u"2024-05-16"_s, u"9"_s, u"12"_s),                  // within a day
        fixtureSlot(u"703"_s, u"22"_s, u"2024-05-17"_s, u"9"_s, u"57"_s, u"1"_s, u"99"_s), // cancelled
        fixtureSlot(u"704"_s, u"21"_s, u"2024-05-13"_s, u"9"_s, u"57"_s),                  // began before the range
        fixtureSlot(u"705"_s, u"11"_s, u"2024-05-15"_s, u"9"_s, u"10"_s),                  // no boarding groomer
    };
}

// Gives "id part start" for each entry. A text opening with "(1/3)" is cut at the closing bracket
// and loses its first character, leaving 1/3; a text without the bracket gives "-".
QStringList entryTexts(const MainCalendar *main)
{
    QStringList out;
    for (const CalendarCaseHoraire &e : main->pension().state().events->entries())
        out.append(e.idCaseHoraire + u' ' + (e.texte.startsWith(u'(') ? e.texte.section(u')', 0, 0).mid(1) : u"-"_s) +
                   u' ' + e.from.toString(u"MM-dd HH:mm"_s));
    return out;
}

// Passes a missing badge on as null, so a caller can check the result with QVERIFY.
QLabel *badgeLabel(QWidget *badge)
{
    return badge ? badge->findChild<QLabel *>(u"countBadge"_s) : nullptr;
}

} // namespace

class TestPensionTab : public QObject
{
    Q_OBJECT
private slots:
    void showsTheStaysOfTheShownDays();
    void failedLoadKeepsTheTimeline_data();
    void failedLoadKeepsTheTimeline();
    void unreadableStaysLeftOut_data();
    void unreadableStaysLeftOut();
    void tapOnARowGoesToItsToiletteur();
    void cancellationListAsksForTheCancelledIds_data();
    void cancellationListAsksForTheCancelledIds();
};

// Stay 701 is expected as three entries, the later ones starting at 08:00, while 702 stays whole
// and shows "-". 704 keeps its parts from before the shown range, and 705 is absent because its
// groomer has no boarding row.
void TestPensionTab::showsTheStaysOfTheShownDays()
{
    MainScreenFixture f(FixtureData::NoSlots);
    seedStays(f.service.store());
    MainCalendar *main = f.open();
    f.showPension();

    // One load of seven days from the day shown: none more has come by the
    // time a request posted after it has arrived.
    QVERIFY(f.awaitReplies());
    QCOMPARE(f.requests(u"getCaseHorairePension_V1.php"_s).size(), 1);
    const LoggedRequest load = f.requests(u"getCaseHorairePension_V1.php"_s).last();
    QCOMPARE(load.names(), (QStringList{u"license"_s, u"dateDebut"_s, u"dateFin"_s}));
    QCOMPARE(load.value(u"license"_s), main->session().license());
    QCOMPARE(load.value(u"dateDebut"_s), u"2024-05-15"_s);
    // The end day is included: 15 to 21 May is seven days, the same count the view shows below.
    QCOMPARE(load.value(u"dateFin"_s), u"2024-05-21"_s);

    auto *view = f.find<ScheduleView>(u"boardingView"_s);
    QVERIFY(view && view->isVisible());
    QCOMPARE(view->controller(), main->mainController());
    QCOMPARE(view->visibleDates().size(), 7);

    const QList<ScheduleResource> rows = main->pension().state().events->resources();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].name, u"Chenil A"_s);
    QCOMPARE(rows[1].id, u"22"_s);
    QCOMPARE(rows[1].colour.rgba(), QRgb(0xFF2D8484));
    QCOMPARE(main->pension().state().nameCollection, (QStringList{u"Chenil A"_s, u"Chenil B"_s}));

    // The cancelled stay is set aside and counted, never drawn.
    QCOMPARE(entryTexts(main), (QStringList{u"701 1/3 05-15 14:00"_s, u"701 2/3 05-16 08:00"_s,
                                            u"701 3/3 05-17 08:00"_s, u"702 - 05-16 09:00"_s, u"704 1/3 05-13 09:00"_s,
                                            u"704 2/3 05-14 08:00"_s, u"704 3/3 05-15 08:00"_s}));
    QCOMPARE(main->pension().state().nbAnnulationPension, 1);
    QCOMPARE(main->pension().state().listAnnulationPension.size(), 1);
    QCOMPARE(main->pension().state().listAnnulationPension[0].idCaseHoraire(), u"703"_s);
    QLabel *badge = badgeLabel(f.find(u"cancelledBadge"_s));
    QVERIFY(badge && badge->isVisible());
    QCOMPARE(badge->text(), u"1"_s);

    // Every entry sits on its groomer's row.
    for (const CalendarCaseHoraire &e : main->pension().state().events->entries())
        QCOMPARE(e.idsRessource->value(0), e.caseHoraire->idToiletteur());
}

void TestPensionTab::failedLoadKeepsTheTimeline_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("kept");    // the entries of the last good load stay
    QTest::addColumn<bool>("offline"); // the refresh button turns to its offline look, with a toast

    // Each fault changes a single member and leaves the others at their defaults. The garbled body
    // is JSON cut off after a key, so it cannot be parsed.
    Fault dropped;
    dropped.drop = true;
    QTest::newRow("connection dropped") << dropped << true << true;
    Fault garbled;
    garbled.body = QByteArray("[{\"idCaseHoraire\":");
    QTest::newRow("reply that is no list") << garbled << true << true;
    Fault status;
    status.status = 500;
    QTest::newRow("status 500") << status << true << true;
}

void TestPensionTab::failedLoadKeepsTheTimeline()
{
    QFETCH(Fault, fault);
    QFETCH(bool, kept);
    QFETCH(bool, offline);

    MainScreenFixture f(FixtureData::NoSlots);
    seedStays(f.service.store());
    MainCalendar *main = f.open();
    f.showPension();
    const QStringList before = entryTexts(main);
    // Guards the comparison further down: with no entries before the fault, two empty lists would
    // pass as "kept".
    QCOMPARE(before.size(), 7);
    // A toast left from opening would otherwise be taken for the one the failed refresh has to
    // show.
    ToastView::dismiss();

    f.service.setFault(u"getCaseHorairePension_V1.php"_s, fault);
    const qsizetype loads = f.requests(u"getCaseHorairePension_V1.php"_s).size();
    QTest::mouseClick(f.visibleButton(u"fabRefresh"_s), Qt::LeftButton);
    // The request must be seen first. Both flags may still be down at this point, so waiting for
    // them alone could end before anything was loaded.
    QTRY_VERIFY(f.requests(u"getCaseHorairePension_V1.php"_s).size() > loads);
    QTRY_VERIFY(!main->calendar().state().isLoading && !main->calendar().state().isRefreshing);

    QCOMPARE(entryTexts(main), kept ? before : QStringList());
    QCOMPARE(main->pension().state().events->resources().size(), 2);
    QCOMPARE(main->calendar().state().isOffline, offline);
    QCOMPARE(MainScreenFixture::toastText().isEmpty(), !offline);
    QVERIFY(!f.find<QWidget>(u"boardingTimeline"_s)->findChild<QWidget *>(u"loadingOverlay"_s)->isVisible());
}

void TestPensionTab::unreadableStaysLeftOut_data()
{
    QTest::addColumn<QList<CaseHoraire>>("bad");
    QTest::addColumn<QString>("notice");

    const CaseHoraire badStart = fixtureSlot(u"801"_s, u"21"_s, u"2024-05-15"_s, u"abc"_s, u"10"_s);
    const CaseHoraire badEnd = fixtureSlot(u"802"_s, u"22"_s, u"2024-05-16"_s, u"9"_s, u"dix"_s);
    QTest::newRow("an unreadable hour") << QList<CaseHoraire>{badStart}
                                        << u"1 case horaire illisible a été laissée de côté."_s;
    QTest::newRow("two bad stays, one notice")
        << QList<CaseHoraire>{badStart, badEnd} << u"2 cases horaires illisibles ont été laissées de côté."_s;
}

// Each bad stay is inserted at index 1, so with two of them the store reads 701, 802, 801, 702 and
// so on. Seven entries must still come out, as from the good stays alone.
void TestPensionTab::unreadableStaysLeftOut()
{
    QFETCH(QList<CaseHoraire>, bad);
    QFETCH(QString, notice);

    MainScreenFixture f(FixtureData::NoSlots);
    seedStays(f.service.store());
    // The bad stays among the good ones, not only at the end.
    for (const CaseHoraire &stay : bad)
        f.service.store().cases.insert(1, stay);
    MainCalendar *main = f.open();
    f.showPension();
    QVERIFY(f.settle());

    // The good stays are drawn as without the bad ones; the load is no failure.
    QCOMPARE(entryTexts(main).size(), 7);
    QCOMPARE(main->pension().state().nbAnnulationPension, 1);
    QVERIFY(!main->calendar().state().isOffline);
    QTRY_COMPARE(MainScreenFixture::leftOutText(main), notice);
}

void TestPensionTab::tapOnARowGoesToItsToiletteur()
{
    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = f.open();
    f.showPension();
    auto *view = f.find<ScheduleView>(u"boardingView"_s);
    QVERIFY(view);

    QStringList taps;
    // Records the tapped id with the groomer held in the state at that moment, so "22/22" also
    // shows that the state was set before the signal went out.
    connect(main, &MainCalendar::calendarTapped, main, [&](const CalendarTapDetails &, const QString &id) {
        taps.append(id + u'/' + main->calendar().state().toiletteurs.idToiletteurColonne);
    });

    // The second row's first slot, then the day header, which lies on no row.
    QPoint onRow;
    // Scans down the middle of the view in steps of 4 pixels until it meets a cell of row 1, the
    // second row since rows count from 0. No stays are seeded in this test, so none covers the
    // cell.
    for (int y = 0; y < view->viewport()->height() && onRow.isNull(); y += 4) {
        const ScheduleHit hit = view->hitTest(QPoint(view->viewport()->width() / 2, y));
        if (hit.resourceRow == 1 && hit.element == ScheduleHit::Element::CalendarCell)
            onRow = QPoint(view->viewport()->width() / 2, y);
    }
    QVERIFY(!onRow.isNull());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onRow);
    QTRY_COMPARE(taps, QStringList{u"22/22"_s});
    QCOMPARE(main->calendar().state().tapPosition, view->viewport()->mapTo(view->window(), onRow));

    // The header is no tap: the row tapped after it is the next one reported.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(view->viewport()->width() / 2, 5));
    // This tap gives the test something to wait for: had the header reported one, it would stand
    // in taps ahead of this one and break the comparison.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onRow);
    QTRY_COMPARE(taps.size(), 2);
    QCOMPARE(taps, (QStringList{u"22/22"_s, u"22/22"_s}));
}

void TestPensionTab::cancellationListAsksForTheCancelledIds_data()
{
    QTest::addColumn<bool>("withCancelled");
    // The expected text ends in -999 in both rows, and holds nothing else when no stay is
    // cancelled.
    QTest::addColumn<QString>("ids");
    QTest::newRow("one cancelled stay") << true << u"703,-999"_s;
    QTest::newRow("none: the badge stays hidden") << false << u"-999"_s;
}

void TestPensionTab::cancellationListAsksForTheCancelledIds()
{
    QFETCH(bool, withCancelled);
    QFETCH(QString, ids);

    MainScreenFixture f(FixtureData::NoSlots);
    if (withCancelled)
        seedStays(f.service.store());
    MainCalendar *main = f.open();
    f.showPension();
    QCOMPARE(badgeLabel(f.find(u"cancelledBadge"_s))->isVisible(), withCancelled);

    QSignalSpy asked(main, &MainCalendar::listCaseHoraireDialogRequested);
    QTest::mouseClick(f.visibleButton(u"cancelledButton"_s), Qt::LeftButton);
    // Compared without waiting, so the signal has to go out while the click is being handled.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0][0].toString(), ids);
    QCOMPARE(asked[0][1].toString(), u"2024-05-15"_s); // the first day the timeline shows
    QCOMPARE(asked[0][2].toInt(), 734);
}

QTEST_MAIN(TestPensionTab)
#include "tst_pensiontab.moc"
