// Calendar loads the stand-in answers badly: a failed refresh keeps the week
// shown, and unreadable slots are left out of an otherwise good reply with
// one toast that counts them.

#include "support/mainscreenfixture.h"

#include "foundation/ui/toast.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Fault)

namespace
{

const QString kV14 = u"getCaseHoraireByToiletteurV14.php"_s;

QStringList allShownIds(const MainCalendar *main)
{
    QList<CalendarCaseHoraire> all;
    for (const auto &column : main->calendarState().listCalendarCaseHoraireToiletteur)
        all += column;
    return MainScreenFixture::shownIds(all);
}

// The fixture's slots of the week shown, as the service writes them.
QList<QByteArray> goodItems()
{
    return {fixtureSlot(u"J1"_s, u"11"_s, u"2024-05-13"_s, u"9"_s, u"10"_s).toJsonText(),
            fixtureSlot(u"J2"_s, u"11"_s, u"2024-05-15"_s, u"14"_s, u"15.5"_s).toJsonText(),
            fixtureSlot(u"M1"_s, u"12"_s, u"2024-05-14"_s, u"10"_s, u"11"_s).toJsonText()};
}

Fault listReply(const QList<QByteArray> &items)
{
    return Fault{200, 0, '[' + items.join(',') + ']', QByteArray("application/json; charset=UTF-8"), false};
}

QByteArray badItem(const QString &id, void (*spoil)(CaseHoraire &))
{
    CaseHoraire c = fixtureSlot(id, u"13"_s, u"2024-05-16"_s, u"13"_s, u"14"_s);
    spoil(c);
    return c.toJsonText().replace("LATIN1", "Caf\xE9");
}

MainCalendar *openOnTous(MainScreenFixture &f)
{
    MainPrefs::nomToiletteur.write(*f.prefs, u"Tous"_s);
    MainCalendar *main = f.open();
    ToastView::dismiss();
    return main;
}

} // namespace

class TestCalendarFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void failedRefreshKeepsTheWeek_data();
    void failedRefreshKeepsTheWeek();
    void unreadableSlotsLeftOut_data();
    void unreadableSlotsLeftOut();
};

void TestCalendarFaults::initTestCase()
{
    ToastView::setMillisecondsPerSecond(60000); // toasts stay until read
}

void TestCalendarFaults::init()
{
    ToastView::dismiss();
}

void TestCalendarFaults::failedRefreshKeepsTheWeek_data()
{
    QTest::addColumn<Fault>("fault");

    const QByteArray json("application/json; charset=UTF-8");
    QTest::newRow("status 500, empty") << Fault{500, 0, QByteArray(), std::nullopt, false};
    QTest::newRow("status 500 carrying a list") << Fault{500, 0, QByteArray("[]"), json, false};
    QTest::newRow("status 404") << Fault{404, 0, QByteArray("not found"), QByteArray("text/html"), false};
    QTest::newRow("status 503 carrying slots") << Fault{503, 0, '[' + goodItems().first() + ']', json, false};
    // Not a list at all: no row of it can be trusted.
    QTest::newRow("an object") << Fault{200, 0, QByteArray("{\"idCaseHoraire\":\"J1\"}"), json, false};
    QTest::newRow("a cut list") << Fault{200, 0, '[' + goodItems().first() + ",{\"idCase", json, false};
    QTest::newRow("text after the list") << Fault{200, 0, QByteArray("[] error"), json, false};
    QTest::newRow("plain text") << Fault{200, 0, QByteArray("erreur"), QByteArray("text/plain"), false};
    QTest::newRow("cut list with a stray byte")
        << Fault{200, 0, '[' + goodItems().first() + ",{\"nomAnimal\":\"Caf\xE9", json, false};
}

void TestCalendarFaults::failedRefreshKeepsTheWeek()
{
    QFETCH(Fault, fault);

    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = openOnTous(f);
    QVERIFY(main);
    const QStringList before = allShownIds(main);
    QCOMPARE(before, (QStringList{u"J1"_s, u"J2"_s, u"M1"_s, u"S1"_s}));

    f.service.setFault(kV14, fault);
    const int loads = f.count(kV14);
    main->reloadCalendar();
    QVERIFY(f.settle());
    QCOMPARE(f.count(kV14), loads + 1); // one load, not retried

    QVERIFY2(!MainScreenFixture::toastText().isEmpty(), "the failure is told");
    QVERIFY(main->calendarState().isOffline);
    QVERIFY(!main->calendarState().isLoading && !main->calendarState().isRefreshing);
    QCOMPARE(allShownIds(main), before);
    QVERIFY(!f.find<QWidget>(u"loadingOverlay"_s) || !f.find<QWidget>(u"loadingOverlay"_s)->isVisible());

    // The next good reply ends the offline look.
    f.service.clearFaults();
    ToastView::dismiss();
    main->reloadCalendar();
    QVERIFY(f.settle());
    QVERIFY(!main->calendarState().isOffline);
    QCOMPARE(allShownIds(main), before);
}

void TestCalendarFaults::unreadableSlotsLeftOut_data()
{
    QTest::addColumn<QList<QByteArray>>("bad");

    QTest::newRow("impossible date") << QList<QByteArray>{
        badItem(u"B1"_s, [](CaseHoraire &c) { c.dateJour = u"2024-02-30"_s; })};
    QTest::newRow("hour abc") << QList<QByteArray>{badItem(u"B1"_s, [](CaseHoraire &c) { c.hreDebut = u"abc"_s; })};
    QTest::newRow("end hour abc") << QList<QByteArray>{badItem(u"B1"_s, [](CaseHoraire &c) { c.hreFin = u"abc"_s; })};
    QTest::newRow("groomer who has left") << QList<QByteArray>{badItem(u"B1"_s, [](CaseHoraire &c) {
        c.idToiletteur = u"14"_s;
        c.prenomToiletteur = u"Ancienne"_s;
    })};
    QTest::newRow("stray Latin-1 byte") << QList<QByteArray>{
        badItem(u"B1"_s, [](CaseHoraire &c) { c.nomAnimal = u"LATIN1"_s; })};
    // Read and placed on the way: one toast for the load counts both.
    QTest::newRow("a stray byte and a bad hour")
        << QList<QByteArray>{badItem(u"B1"_s, [](CaseHoraire &c) { c.nomAnimal = u"LATIN1"_s; }),
                             badItem(u"B2"_s, [](CaseHoraire &c) { c.hreDebut = u"abc"_s; })};
    QTest::newRow("three bad hours") << QList<QByteArray>{
        badItem(u"B1"_s, [](CaseHoraire &c) { c.hreDebut = u"abc"_s; }),
        badItem(u"B2"_s, [](CaseHoraire &c) { c.hreDebut = u"9h"_s; }),
        badItem(u"B3"_s, [](CaseHoraire &c) { c.hreFin = u""_s; })};
}

void TestCalendarFaults::unreadableSlotsLeftOut()
{
    QFETCH(QList<QByteArray>, bad);

    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = openOnTous(f);
    QVERIFY(main);
    QVERIFY(MainScreenFixture::toastText().isEmpty());

    // The bad slots sit among the good ones.
    QList<QByteArray> items = goodItems();
    for (qsizetype i = 0; i < bad.size(); ++i)
        items.insert(1 + i * 2, bad.at(i));
    f.service.setFault(kV14, listReply(items));
    main->reloadCalendar();
    QVERIFY(f.settle());

    QCOMPARE(allShownIds(main), (QStringList{u"J1"_s, u"J2"_s, u"M1"_s}));
    QVERIFY(!main->calendarState().isOffline);
    const QString toast = MainScreenFixture::toastText();
    QVERIFY2(toast.startsWith(QString::number(bad.size()) + QLatin1Char(' ')), qPrintable(toast));
    QVERIFY2(toast.contains(u"illisible"_s), qPrintable(toast));
}

QTEST_MAIN(TestCalendarFaults)
#include "tst_calendarfaults.moc"
