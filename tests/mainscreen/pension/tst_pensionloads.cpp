// The boarding tab's loads on their own, with a session and the stand-in: no
// main screen around them, only what they say by their signals.

#include <QSignalSpy>
#include <QWidget>

#include "foundation/ui/toast.h"
#include "mainscreen/pension/pensionloads.h"
#include "support/loadfaults.h"
#include "support/mainscreenfixture.h"
#include "support/servicefixture.h"

using namespace Qt::StringLiterals;

namespace
{

// The three days of 2024-05-15: one stay on each boarding row, one cancelled.
struct Boarding {
    // Declaration order matters: loads is built from f, display and screen, so they must stand
    // above it, and it is destroyed before them.
    ServiceFixture f;
    CalendarDisplay display;
    QWidget screen;
    PensionLoads loads{f.session, *f.web, display, &screen, QDateTime(QDate(2024, 5, 15), QTime(0, 0))};
    QStringList said; // the signals, in their order

    Boarding()
    {
        const QList<ToiletteurInfo> rows = f.store().toiletteursPension;
        f.session.setToiletteursPension(rows);
        f.session.setParams(f.store().params);
        // The two arguments after the date are start and end hours counted from midnight of that
        // date, so 30 is 06:00 on the 16th. The ids come from rows, which must hold at least two
        // groomers.
        f.store().cases = {
            fixtureSlot(u"701"_s, rows[0].idToiletteur(), u"2024-05-15"_s, u"14"_s, u"30"_s),
            fixtureSlot(u"702"_s, rows[1].idToiletteur(), u"2024-05-16"_s, u"9"_s, u"12"_s),
            fixtureSlot(u"703"_s, rows[1].idToiletteur(), u"2024-05-17"_s, u"9"_s, u"12"_s, u"1"_s, u"99"_s),
        };
        // first() and last() need a non-empty list, so daysShown must not reach this slot without
        // days.
        QObject::connect(&loads, &PensionLoads::daysShown, &loads, [this](const QList<QDate> &days) {
            said << u"days %1..%2"_s.arg(days.first().toString(Qt::ISODate), days.last().toString(Qt::ISODate));
        });
        QObject::connect(&loads, &PensionLoads::rangeStarted, &loads,
                         [this](const QDateTime &start) { said << u"from "_s + start.toString(Qt::ISODate); });
        QObject::connect(&loads, &PensionLoads::loadStarted, &loads, [this] { said << u"started"_s; });
        // Folding the flag into the text lets one list comparison check both the order of the
        // signals and how the load ended.
        QObject::connect(&loads, &PensionLoads::loadEnded, &loads,
                         [this](bool offline) { said << (offline ? u"ended offline"_s : u"ended"_s); });
    }
};

QList<QDate> threeDays()
{
    return {QDate(2024, 5, 15), QDate(2024, 5, 16), QDate(2024, 5, 17)};
}

} // namespace

// Each data row builds its own Boarding, so the signal list and the request counts start from
// nothing.
class TestPensionLoads : public QObject
{
    Q_OBJECT
private slots:
    void loadSaysWhenItStartsAndEnds_data();
    void loadSaysWhenItStartsAndEnds();
    void noDaysShownLoadsNothing_data();
    void noDaysShownLoadsNothing();
};

void TestPensionLoads::loadSaysWhenItStartsAndEnds_data()
{
    QTest::addColumn<QString>("fault"); // "" for none
    QTest::newRow("answered") << QString();
    for (const auto &[kind, said] : loadFaultKinds())
        QTest::newRow(kind.toUtf8().constData()) << kind;
}

void TestPensionLoads::loadSaysWhenItStartsAndEnds()
{
    QFETCH(QString, fault);
    Boarding b;
    if (!fault.isEmpty())
        b.f.service.setFault(u"getCaseHorairePension_V1.php"_s, loadFault(fault));

    // The days come first, so the screen keeps them before the load starts.
    b.loads.showDays(threeDays());
    QCOMPARE(b.said, (QStringList{u"days 2024-05-15..2024-05-17"_s, u"from 2024-05-15T00:00:00"_s, u"started"_s}));
    // The first three signals are compared above without waiting, so showDays has to emit them
    // before it returns; the fourth needs the event loop, which QTRY_COMPARE runs.
    QTRY_COMPARE(b.said.size(), 4);
    // Holds on the fault rows too: a failed load is not sent a second time.
    QCOMPARE(b.f.count(u"getCaseHorairePension_V1.php"_s), 1);
    QCOMPARE(b.f.lastValue(u"getCaseHorairePension_V1.php"_s, u"dateDebut"_s), u"2024-05-15"_s);
    QCOMPARE(b.f.lastValue(u"getCaseHorairePension_V1.php"_s, u"dateFin"_s), u"2024-05-17"_s);

    if (fault.isEmpty()) {
        QCOMPARE(b.said.last(), u"ended"_s);
        QCOMPARE(b.loads.state().events->resources().size(), 2);
        QCOMPARE(b.loads.state().nbAnnulationPension, 1);
        QVERIFY(!b.loads.state().events->entries().isEmpty());
    } else {
        // A failed load is never a timeline without stays: it ends offline and says why.
        QCOMPARE(b.said.last(), u"ended offline"_s);
        QVERIFY(b.loads.state().events->entries().isEmpty());
        QVERIFY(ToastView::current());
    }
    // The toast is reached through a static call, outside Boarding, so one left by a fault row
    // could still be current in the next row.
    ToastView::dismiss();
}

void TestPensionLoads::noDaysShownLoadsNothing_data()
{
    QTest::addColumn<std::optional<QList<QDate>>>("days");
    QTest::newRow("none reported yet") << std::optional<QList<QDate>>();
    QTest::newRow("an empty range") << std::optional<QList<QDate>>(QList<QDate>());
}

void TestPensionLoads::noDaysShownLoadsNothing()
{
    QFETCH(std::optional<QList<QDate>>, days);
    Boarding b;
    b.loads.reloadPension(days);
    // Wait first: a request just posted might not be logged yet, and a count of zero would then
    // prove nothing.
    QVERIFY(b.f.awaitReplies());
    QCOMPARE(b.f.count(u"getCaseHorairePension_V1.php"_s), 0);
    QVERIFY(b.said.isEmpty());
}

QTEST_MAIN(TestPensionLoads)
#include "tst_pensionloads.moc"
