// Calendar loads the stand-in answers badly: a failed refresh keeps the week
// shown, slots without a readable date or hour are left out of an otherwise
// good reply with one notice that counts them and stays, a stray byte or an
// odd value in a slot hides nothing, and the groomer list and the slots may
// disagree on first names.

#include <QToolButton>

#include "foundation/ui/toast.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Fault)

namespace
{

const QString kV14 = u"getCaseHoraireByToiletteurV14.php"_s;

QStringList allShownIds(const MainCalendar *main)
{
    QList<CalendarCaseHoraire> all;
    for (const auto &column : main->calendar().state().listCalendarCaseHoraireToiletteur)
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

// A slot of Sophie's (13) whose key holds bytes as they stand; with no key,
// the bytes go between two of its fields.
QByteArray itemWithBytes(const QString &id, const QByteArray &key, const QByteArray &bytes)
{
    QByteArray item = fixtureSlot(id, u"13"_s, u"2024-05-16"_s, u"13"_s, u"14"_s).toJsonText();
    if (key.isEmpty()) {
        item.insert(item.indexOf(',') + 1, bytes);
        return item;
    }
    const QByteArray start = '"' + key + "\":\"";
    const qsizetype from = item.indexOf(start) + start.size();
    return item.replace(from, item.indexOf('"', from) - from, bytes);
}

// A slot of Sophie's (13) whose key holds the JSON value as it stands.
QByteArray itemWithValue(const QString &id, const QByteArray &key, const QByteArray &value)
{
    QByteArray item = fixtureSlot(id, u"13"_s, u"2024-05-16"_s, u"13"_s, u"14"_s).toJsonText();
    const QByteArray start = '"' + key + "\":";
    const qsizetype from = item.indexOf(start) + start.size();
    return item.replace(from, item.indexOf('"', from + 1) + 1 - from, value);
}

QStringList columnIds(const MainCalendar *main, int column)
{
    return MainScreenFixture::shownIds(main->calendar().state().listCalendarCaseHoraireToiletteur.value(column));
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
    void init();
    void failedRefreshKeepsTheWeek_data();
    void failedRefreshKeepsTheWeek();
    void unreadableSlotsLeftOut_data();
    void unreadableSlotsLeftOut();
    void strayBytesStillDrawn_data();
    void strayBytesStillDrawn();
    void oddValuesStillDrawn_data();
    void oddValuesStillDrawn();
    void tousWithoutColumnsShowsEverySlot();
    void eachCaseHoraireInItsToiletteursColumn_data();
    void eachCaseHoraireInItsToiletteursColumn();
};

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
    main->calendar().reloadCalendar();
    QVERIFY(f.settle());
    QCOMPARE(f.count(kV14), loads + 1); // one load, not retried

    QVERIFY2(!MainScreenFixture::toastText().isEmpty(), "the failure is told");
    QVERIFY(main->calendar().state().isOffline);
    QVERIFY(!main->calendar().state().isLoading && !main->calendar().state().isRefreshing);
    QCOMPARE(allShownIds(main), before);
    QVERIFY(!f.find<QWidget>(u"loadingOverlay"_s) || !f.find<QWidget>(u"loadingOverlay"_s)->isVisible());

    // The next good reply ends the offline look.
    f.service.clearFaults();
    ToastView::dismiss();
    main->calendar().reloadCalendar();
    QVERIFY(f.settle());
    QVERIFY(!main->calendar().state().isOffline);
    QCOMPARE(allShownIds(main), before);
}

void TestCalendarFaults::unreadableSlotsLeftOut_data()
{
    QTest::addColumn<QList<QByteArray>>("bad");

    QTest::newRow("impossible date") << QList<QByteArray>{
        badItem(u"B1"_s, [](CaseHoraire &c) { c.setDateJour(u"2024-02-30"_s); })};
    QTest::newRow("hour abc") << QList<QByteArray>{badItem(u"B1"_s, [](CaseHoraire &c) { c.setHreDebut(u"abc"_s); })};
    QTest::newRow("end hour abc") << QList<QByteArray>{badItem(u"B1"_s, [](CaseHoraire &c) { c.setHreFin(u"abc"_s); })};
    QTest::newRow("three bad hours") << QList<QByteArray>{
        badItem(u"B1"_s, [](CaseHoraire &c) { c.setHreDebut(u"abc"_s); }),
        badItem(u"B2"_s, [](CaseHoraire &c) { c.setHreDebut(u"9h"_s); }),
        badItem(u"B3"_s, [](CaseHoraire &c) { c.setHreFin(u""_s); })};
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
    main->calendar().reloadCalendar();
    QVERIFY(f.settle());

    QCOMPARE(allShownIds(main), (QStringList{u"J1"_s, u"J2"_s, u"M1"_s}));
    QVERIFY(!main->calendar().state().isOffline);
    const QString notice = MainScreenFixture::leftOutText(main);
    QVERIFY2(notice.startsWith(QString::number(bad.size()) + QLatin1Char(' ')), qPrintable(notice));
    QVERIFY2(notice.contains(u"illisible"_s), qPrintable(notice));

    // The next toast leaves it; the user's close takes it away.
    textToast(main, u"Sauvegarde locale"_s);
    QCOMPARE(MainScreenFixture::leftOutText(main), notice);
    QToolButton *close = MainScreenFixture::leftOutNotice(main)->findChild<QToolButton *>(u"slideInBarClose"_s);
    QVERIFY(close);
    close->click();
    QTRY_VERIFY(!MainScreenFixture::leftOutNotice(main));
}

void TestCalendarFaults::strayBytesStillDrawn_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text"); // what the slot's field reads; "" when it cannot be placed

    const QString r(QChar(0xFFFD));
    QTest::newRow("in the animal's name")
        << QByteArray("nomAnimal") << QByteArray("Al\351ain") << u"Al"_s + r + u"ain"_s;
    QTest::newRow("at the start of the client's name")
        << QByteArray("prenomClient") << QByteArray("\xc9ric") << r + u"ric"_s;
    QTest::newRow("at the end of the note") << QByteArray("noteRDV") << QByteArray("Merci\xe9") << u"Merci"_s + r;
    QTest::newRow("a lone continuation byte")
        << QByteArray("nomClient") << QByteArray("C\x80t\xc3\xa9") << u"C"_s + r + u"té"_s;
    QTest::newRow("a cut multi-byte letter") << QByteArray("nomAnimal") << QByteArray("Caf\xc3") << u"Caf"_s + r;
    // Placed by its groomer's id, whatever its groomer's name reads.
    QTest::newRow("in the groomer's name")
        << QByteArray("prenomToiletteur") << QByteArray("Sophi\xe9") << u"Sophi"_s + r;
    QTest::newRow("in the phone number") << QByteArray("tel") << QByteArray("450555\3511000")
                                         << u"450555"_s + r + u"1000"_s;
    // What gives no date or no hour cannot be placed: left out and counted.
    QTest::newRow("in the date") << QByteArray("dateJour") << QByteArray("2024-0\xe9-16") << QString();
    QTest::newRow("after the date") << QByteArray("dateJour") << QByteArray("2024-05-16\xe9") << QString();
    QTest::newRow("in the start hour") << QByteArray("hreDebut") << QByteArray("1\3513") << QString();
    QTest::newRow("between two fields") << QByteArray() << QByteArray("\xe9") << QString();
}

void TestCalendarFaults::strayBytesStillDrawn()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = openOnTous(f);
    QVERIFY(main);

    // Beside the good slots, the one with the stray byte and one without an hour.
    QList<QByteArray> items = goodItems();
    items.insert(1, itemWithBytes(u"B1"_s, key, bytes));
    items.append(badItem(u"B2"_s, [](CaseHoraire &c) { c.setHreDebut(QString()); }));
    f.service.setFault(kV14, listReply(items));
    main->calendar().reloadCalendar();
    QVERIFY(f.settle());

    const bool drawn = !text.isEmpty();
    QVERIFY(!main->calendar().state().isOffline);
    QCOMPARE(columnIds(main, 0), (QStringList{u"J1"_s, u"J2"_s}));
    QCOMPARE(columnIds(main, 1), QStringList{u"M1"_s});
    QCOMPARE(columnIds(main, 2), drawn ? QStringList{u"B1"_s} : QStringList());
    QCOMPARE(MainScreenFixture::shownIds(f.columnView(2)), drawn ? QStringList{u"B1"_s} : QStringList());
    if (drawn) {
        const CalendarCaseHoraire &entry = main->calendar().state().listCalendarCaseHoraireToiletteur.at(2).first();
        QString read;
        for (const auto &[name, value] : entry.caseHoraire->toJson()) {
            if (name.toUtf8() == key)
                read = value;
        }
        QCOMPARE(read, text);
    }
    // The notice counts only what is not drawn.
    QCOMPARE(MainScreenFixture::leftOutText(main), drawn ? u"1 case horaire illisible a été laissée de côté."_s
                                                         : u"2 cases horaires illisibles ont été laissées de côté."_s);
}

// A value that reads oddly in any field but the date and hours, or a groomer
// with no column of "Tous", still draws the slot: only its place in the
// calendar is needed, and a slot hidden is a slot booked twice.
void TestCalendarFaults::oddValuesStillDrawn_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value"); // JSON, as it stands
    QTest::addColumn<int>("column");       // where the slot is drawn
    QTest::addColumn<QString>("text");     // what the field reads

    const QString r(QChar(0xFFFD));
    QTest::newRow("an unpaired surrogate in the animal's name")
        << QByteArray("nomAnimal") << QByteArray(R"("Mo\ud800ka")") << 2 << u"Mo"_s + r + u"ka"_s;
    QTest::newRow("a number past any double as the price")
        << QByteArray("prixFinal") << QByteArray("1e400") << 2 << u"1e400"_s;
    const QString longColour(1500, QLatin1Char('f'));
    QTest::newRow("1,500 characters as the colour")
        << QByteArray("couleur") << '"' + longColour.toLatin1() + '"' << 2 << longColour;
    QTest::newRow("a colour that is no colour") << QByteArray("couleur") << QByteArray(R"("vert")") << 2 << u"vert"_s;
    QTest::newRow("a slot type that is no number") << QByteArray("typeCase") << QByteArray(R"("rdv")") << 2 << u"rdv"_s;
    QTest::newRow("a groomer with no column") << QByteArray("idToiletteur") << QByteArray(R"("14")") << 0 << u"14"_s;
}

void TestCalendarFaults::oddValuesStillDrawn()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(int, column);
    QFETCH(QString, text);

    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = openOnTous(f);
    QVERIFY(main);

    QList<QByteArray> items = goodItems();
    QByteArray odd = itemWithValue(u"B1"_s, key, value);
    if (key == "idToiletteur")
        odd = odd.replace("\"prenomToiletteur\":\"Sophie\"", "\"prenomToiletteur\":\"Ancienne\"");
    items.insert(1, odd);
    f.service.setFault(kV14, listReply(items));
    main->calendar().reloadCalendar();
    QVERIFY(f.settle());

    QVERIFY(!main->calendar().state().isOffline);
    QVERIFY(columnIds(main, column).contains(u"B1"_s));
    QCOMPARE(allShownIds(main).count(u"B1"_s), 1);
    QCOMPARE(MainScreenFixture::shownIds(f.columnView(column)).count(u"B1"_s), 1);
    for (const CalendarCaseHoraire &entry : main->calendar().state().listCalendarCaseHoraireToiletteur.at(column)) {
        if (entry.idCaseHoraire != u"B1"_s)
            continue;
        QString read;
        for (const auto &[name, field] : entry.caseHoraire->toJson()) {
            if (name.toUtf8() == key)
                read = field;
        }
        QCOMPARE(read, text);
        QVERIFY(entry.couleurFond.isValid());
    }
    QVERIFY(!MainScreenFixture::leftOutNotice(main));
}

// "Tous" while no groomer is listed has no column of its own to draw in:
// one calendar shows every slot of the week, none is left out.
void TestCalendarFaults::tousWithoutColumnsShowsEverySlot()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    f.service.store().toiletteurs.clear();
    MainCalendar *main = openOnTous(f);
    QVERIFY(main);
    QCOMPARE(main->session().toiletteursOfferts(false).prenoms(), QStringList{u"Tous"_s});
    main->calendar().reloadCalendar();
    QVERIFY(f.settle());

    const QStringList week{u"J1"_s, u"J2"_s, u"M1"_s, u"S1"_s};
    QStringList shown = MainScreenFixture::shownIds(main->calendar().state().listCalendarCaseHoraire);
    shown.sort();
    QCOMPARE(shown, week);
    QVERIFY(f.singleView()->isVisibleTo(main));
    QStringList drawn = MainScreenFixture::shownIds(f.singleView());
    drawn.sort();
    QCOMPARE(drawn, week);
    QVERIFY(!main->calendar().state().isOffline);
    QVERIFY(!MainScreenFixture::leftOutNotice(main));
}

void TestCalendarFaults::eachCaseHoraireInItsToiletteursColumn_data()
{
    QTest::addColumn<QStringList>("listNames"); // what the groomer list calls 11, 12 and 13
    QTest::addColumn<QStringList>("slotNames"); // what their slots call them
    QTest::addColumn<bool>("withIds");

    const QStringList plain = {u"Julie"_s, u"Marc"_s, u"Sophie"_s};
    QTest::newRow("two groomers named Julie")
        << QStringList{u"Julie"_s, u"Julie"_s, u"Sophie"_s} << QStringList{u"Julie"_s, u"Julie"_s, u"Sophie"_s} << true;
    QTest::newRow("a groomer renamed since") << QStringList{u"Julie"_s, u"Marc-André"_s, u"Sophie"_s} << plain << true;
    QTest::newRow("markup in a name") << QStringList{u"Julie"_s, u"Marc"_s, u"<b>Sophie</b>"_s}
                                      << QStringList{u"Julie"_s, u"Marc"_s, u"&lt;b&gt;Sophie&lt;/b&gt;"_s} << true;
    // Slots that carry no groomer id go by the first name.
    QTest::newRow("slots without ids") << plain << plain << false;
}

void TestCalendarFaults::eachCaseHoraireInItsToiletteursColumn()
{
    QFETCH(QStringList, listNames);
    QFETCH(QStringList, slotNames);
    QFETCH(bool, withIds);

    MainScreenFixture f(FixtureData::CalendarWeek);
    const QStringList ids = {u"11"_s, u"12"_s, u"13"_s};
    for (ToiletteurInfo &toiletteur : f.service.store().toiletteurs)
        toiletteur.setPrenomToiletteur(listNames.value(ids.indexOf(toiletteur.idToiletteur())));
    for (CaseHoraire &c : f.service.store().cases) {
        c.setPrenomToiletteur(slotNames.value(ids.indexOf(c.idToiletteur())));
        if (!withIds)
            c.setIdToiletteur(QString());
    }
    MainCalendar *main = openOnTous(f);
    QVERIFY(main);
    QCOMPARE(main->session().toiletteursOfferts(false).prenoms(), listNames + QStringList{u"Tous"_s});
    main->calendar().reloadCalendar();
    QVERIFY(f.settle());

    QCOMPARE(columnIds(main, 0), (QStringList{u"J1"_s, u"J2"_s}));
    QCOMPARE(columnIds(main, 1), QStringList{u"M1"_s});
    QCOMPARE(columnIds(main, 2), QStringList{u"S1"_s});
    QCOMPARE(MainScreenFixture::shownIds(f.columnView(1)), QStringList{u"M1"_s});
    QVERIFY(!main->calendar().state().isOffline);
    QCOMPARE(MainScreenFixture::toastText(), QString()); // nothing left out
}

QTEST_MAIN(TestCalendarFaults)
#include "tst_calendarfaults.moc"
