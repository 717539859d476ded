// The expense editor's model against the stand-in: the taxes, the trip's
// distance, the load, the save and its sixteen fields, the photo slots.

#include "platform/system/systemservices.h"
#include "reports/depenseeditor.h"
#include "reportsfixture.h"
#include "support/fieldtable.h"

using namespace Qt::StringLiterals;

namespace
{

struct EditorFixture : ReportsFixture {
    QStringList toasts;
    std::optional<QString> finished;

    // Opened on 2024-05-15.
    std::unique_ptr<DepenseEditor> ready(const QString &id = u"0"_s)
    {
        // The fixed date stands for today, so a new expense's date does not depend on the day of
        // the run. storage and maps go in as raw pointers and stay owned by the fixture.
        auto editor =
            std::make_unique<DepenseEditor>(*web, key(), DepensePageArgs{.idDepense = id, .params = store().params},
                                            QDate(2024, 5, 15), storage.get(), maps.get());
        // Both signals are connected before start(), so that a toast raised during the load is
        // caught; failedLoadRefusesTheSave counts on it. With the editor as context, the
        // connections end with it.
        QObject::connect(editor.get(), &DepenseEditor::toast, editor.get(),
                         [this](const QString &t) { toasts.append(t); });
        QObject::connect(editor.get(), &DepenseEditor::finished, editor.get(),
                         [this](const QString &r) { finished = r; });
        editor->start();
        DepenseEditor *e = editor.get();
        // QVERIFY contains a bare return, so it cannot be used in a function that returns a value.
        // A load that does not end is only warned about here, and the editor is handed back as it
        // is.
        if (!QTest::qWaitFor([e] { return !e->isLoading(); }))
            qWarning("the load did not end");
        return editor;
    }

    QString addDepense(const QString &image1 = QString(), const QString &image2 = QString())
    {
        // The stored TVQ is 1.99 although 9.975 % of 20 is 1.995, which rounds to 2.00.
        // Recomputing the taxes of this untouched record is therefore a real change, and
        // buttonsMarkTheFormChanged and the two tax rows of depenseFields() depend on it.
        DepenseInfo d;
        d.setIdDepense(store().nextId());
        d.setDescDepense(u"Shampoing"_s);
        d.setDateDepense(u"2024-05-01"_s);
        d.setMontantDepense(u"20"_s);
        d.setMontantTps(u"1"_s);
        d.setMontantTvq(u"1.99"_s);
        d.setMontantTotal(u"22.99"_s);
        d.setAdresseDep(u"1000 Rue Principale, Granby, QC"_s);
        d.setAdresseDest(u"20 Rue Racine, Granby, QC"_s);
        d.setRetourDomicile(u"1"_s);
        d.setKm(u"30.5"_s);
        d.setRefNum(u"F-12"_s);
        d.setImage1(image1);
        d.setImage2(image2);
        // Appended at the end, so tests reach this record as depenses.last() as long as nothing is
        // added after it.
        store().depenses.append(d);
        return d.idDepense();
    }

    void distanceReply(const QByteArray &body)
    {
        // Only the body is replaced; the other members of the fault keep their defaults. It must
        // be set before the distance is asked for.
        Fault reply;
        reply.body = body;
        service.setFault(distanceRoute, reply);
    }
};

using DepenseField = FieldRow<DepenseEditor>;

// Every field of the form, each with a value of its own; the taxes come
// from the tax button, on an amount whose TPS and TVQ differ.
const QList<DepenseField> &depenseFields()
{
    // Each row holds the posted name, the edit and the value expected in the post.
    // eachFieldUnderItsName runs all the edits in this order on one editor: the amount 40 comes
    // before addTaxes(), which gives 2.00 and 3.99, and the typed total 45.99 is the sum of the
    // three, so the tax rows do not upset it. Each edit must also differ from what addDepense()
    // stores, or eachFieldMarksTheDepense would see no change.
    static const QList<DepenseField> rows{
        {u"retourDom"_s, [](DepenseEditor &e) { e.setRetourDomicile(false); }, u"0"_s},
        {u"descDepense"_s, [](DepenseEditor &e) { e.setText(DepenseInfo::Field::descDepense, u"Ciseaux neufs"_s); },
         u"Ciseaux neufs"_s},
        {u"dateDepense"_s, [](DepenseEditor &e) { e.setDateDepense(QDate(2024, 4, 22)); }, u"2024-04-22"_s},
        {u"montantDepense"_s, [](DepenseEditor &e) { e.setText(DepenseInfo::Field::montantDepense, u"40"_s); },
         u"40.00"_s},
        {u"montantTotalDepense"_s, [](DepenseEditor &e) { e.setText(DepenseInfo::Field::montantTotal, u"45.99"_s); },
         u"45.99"_s},
        {u"tpsDepense"_s, [](DepenseEditor &e) { e.addTaxes(); }, u"2.00"_s},
        {u"tvqDepense"_s, [](DepenseEditor &e) { e.addTaxes(); }, u"3.99"_s},
        {u"adresseDep"_s,
         [](DepenseEditor &e) { e.setText(DepenseInfo::Field::adresseDep, u"5 rue Dufferin, Granby"_s); },
         u"5 rue Dufferin, Granby"_s},
        {u"adresseDest"_s,
         [](DepenseEditor &e) { e.setText(DepenseInfo::Field::adresseDest, u"9 rue Court, Granby"_s); },
         u"9 rue Court, Granby"_s},
        {u"refNum"_s, [](DepenseEditor &e) { e.setText(DepenseInfo::Field::refNum, u"F-34"_s); }, u"F-34"_s},
        {u"km"_s, [](DepenseEditor &e) { e.setText(DepenseInfo::Field::km, u"42.5"_s); }, u"42.50"_s},
    };
    return rows;
}

} // namespace

class TestDepenseEditor : public QObject
{
    Q_OBJECT

private slots:
    void taxes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("amounts"); // montant, tps, tvq, total
        // TPS is 5 % and TVQ 9.975 %, both of the amount before tax: 100 gives 5.00 and 9.975,
        // rounded to 9.98, so the total is 114.98.
        QTest::newRow("from the amount 100")
            << u"montant"_s << u"100"_s << QStringList{u"100.00"_s, u"5.00"_s, u"9.98"_s, u"114.98"_s};
        // Backwards, 114.98 / 1.14975 is 100.004, which rounds to 100.00; the taxes are those of
        // that amount.
        QTest::newRow("from the total 114.98")
            << u"total"_s << u"114.98"_s << QStringList{u"100.00"_s, u"5.00"_s, u"9.98"_s, u"114.98"_s};
        // 5 % of a cent is 0.0005 and 9.975 % is about 0.001, so both round to zero and the total
        // equals the amount.
        QTest::newRow("a cent: no tax") << u"montant"_s << u"0.01"_s
                                        << QStringList{u"0.01"_s, u"0.00"_s, u"0.00"_s, u"0.01"_s};
        QTest::newRow("a comma reads as a point")
            << u"montant"_s << u"10,50"_s << QStringList{u"10.50"_s, u"0.53"_s, u"1.05"_s, u"12.08"_s};
        // Taxes on half a cent go up, as on the receipt (13.965 and 0.145).
        QTest::newRow("TVQ on half a cent")
            << u"montant"_s << u"140"_s << QStringList{u"140.00"_s, u"7.00"_s, u"13.97"_s, u"160.97"_s};
        // 2.90 x 0.05 is exactly 0.145. A binary floating-point product can fall just below the
        // half and round down to 0.14, so this row guards the rounding method.
        QTest::newRow("TPS on half a cent")
            << u"montant"_s << u"2.90"_s << QStringList{u"2.90"_s, u"0.15"_s, u"0.29"_s, u"3.34"_s};
        // 10.01 / 1.14975 is 8.706, so the amount becomes 8.71. Its taxes are 0.44 and 0.87, and
        // the total is the sum of the rounded parts, 10.02, not the 10.01 typed.
        QTest::newRow("the total may move a cent")
            << u"total"_s << u"10.01"_s << QStringList{u"8.71"_s, u"0.44"_s, u"0.87"_s, u"10.02"_s};
    }
    void taxes()
    {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        EditorFixture f;
        auto e = f.ready();
        // Each button starts from its own field: addTaxes() goes from the amount to the total,
        // removeTaxes() from the total back to the amount.
        if (button == u"montant"_s) {
            e->setText(DepenseInfo::Field::montantDepense, typed);
            e->addTaxes();
        } else {
            e->setText(DepenseInfo::Field::montantTotal, typed);
            e->removeTaxes();
        }
        // The order must match the "amounts" column: montant, tps, tvq, total. The extra
        // parentheses keep the macro from splitting the list at its commas.
        QTEST((QStringList{e->montant(), e->tps(), e->tvq(), e->total()}), "amounts");
    }

    void clearingATax()
    {
        EditorFixture f;
        auto e = f.ready();
        e->setText(DepenseInfo::Field::montantDepense, u"100"_s);
        e->addTaxes();
        // Clearing one tax takes it off the total and leaves the other: 114.98 - 5.00 = 109.98,
        // then - 9.98 = 100.00.
        e->clearTps();
        QCOMPARE((QStringList{e->tps(), e->tvq(), e->total()}), (QStringList{u"0.00"_s, u"9.98"_s, u"109.98"_s}));
        e->clearTvq();
        QCOMPARE(e->total(), u"100.00"_s);
    }

    // The buttons are edits too: a recomputed expense is saved, not dropped
    // as unchanged; a button that changes nothing leaves the flag alone.
    void buttonsMarkTheFormChanged_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("changed");
        // The stored 1.99 becomes 2.00 and the total 22.99 becomes 23.00, so the button does
        // change the form.
        QTest::newRow("taxes of the stored amount") << u"addTaxes"_s << true;
        QTest::newRow("clear TPS") << u"clearTps"_s << true;
        QTest::newRow("distance recomputed") << u"distance"_s << true;
        QTest::newRow("distance without a destination, already 0") << u"distanceNone"_s << false;
    }
    void buttonsMarkTheFormChanged()
    {
        QFETCH(QString, button);
        EditorFixture f;
        const QString id = f.addDepense();
        if (button == u"distanceNone"_s) {
            // The record is altered before ready(), because the editor reads it during its load.
            // With no destination and 0 km stored, the computed distance is the one already there.
            f.store().depenses.last().setAdresseDest(QString());
            f.store().depenses.last().setKm(u"0"_s);
        }
        auto e = f.ready(id);
        QVERIFY(!e->isChanged());
        if (button == u"addTaxes"_s)
            e->addTaxes();
        else if (button == u"clearTps"_s)
            e->clearTps();
        else
            e->calculateDistanceKm();
        // Only the distance request takes time; for the other buttons this passes at once. Saving
        // before the reply would test the form without its new distance.
        QTRY_VERIFY(!e->isBusy());
        QTEST(e->isChanged(), "changed");
        // The flag decides what the save does: a changed form is posted and ends with "saved", an
        // unchanged one ends with "cancel" and posts nothing.
        e->saveDepense();
        QTRY_VERIFY(f.finished.has_value());
        QFETCH(bool, changed);
        QCOMPARE(*f.finished, changed ? u"saved"_s : u"cancel"_s);
        QCOMPARE(f.count(u"updateDepense_V1.php"_s), changed ? 1 : 0);
    }

    void distance_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("retour");
        QTest::addColumn<QString>("km");
        QTest::addColumn<int>("toasts");
        // Metres become kilometres with two decimals, the half going up: 12345 m is 12.345 km,
        // shown as 12.35.
        QTest::newRow("12 345 m one way") << ReportsFixture::distanceBody(12345) << false << u"12.35"_s << 0;
        // The doubling comes before the rounding: 2 x 12.345 = 24.69, whereas doubling the rounded
        // 12.35 would give 24.70.
        QTest::newRow("12 345 m round trip") << ReportsFixture::distanceBody(12345) << true << u"24.69"_s << 0;
        QTest::newRow("850 m round trip") << ReportsFixture::distanceBody(850) << true << u"1.70"_s << 0;
        // The overall status is OK and only the element says NOT_FOUND, so the reply has to be
        // read down to the element. The one empty address gives one toast, and the distance drops
        // to 0.00.
        QTest::newRow("destination not found")
            << QByteArray(
                   "{\n   \"destination_addresses\" : [ \"\" ],\n   \"origin_addresses\" : [ \"a\" ],\n   "
                   "\"rows\" : [ { \"elements\" : [ { \"status\" : \"NOT_FOUND\" } ] } ],\n   \"status\" : \"OK\"\n}")
            << false << u"0.00"_s << 1;
        QTest::newRow("neither address found: two toasts")
            << QByteArray(
                   "{\n   \"destination_addresses\" : [ \"\" ],\n   \"origin_addresses\" : [ \"\" ],\n   "
                   "\"rows\" : [ { \"elements\" : [ { \"status\" : \"NOT_FOUND\" } ] } ],\n   \"status\" : \"OK\"\n}")
            << false << u"0.00"_s << 2;
        QTest::newRow("invalid request: one toast")
            << QByteArray("{\n   \"destination_addresses\" : [],\n   \"origin_addresses\" : [],\n   \"rows\" : [],\n"
                          "   \"status\" : \"INVALID_REQUEST\"\n}")
            << false << u"0.00"_s << 1;
        // No figure came: what the field held stays.
        QTest::newRow("refused key") << QByteArray(R"({"rows":[],"status":"REQUEST_DENIED"})") << false << u"7.00"_s
                                     << 1;
    }
    void distance()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, retour);
        EditorFixture f;
        auto e = f.ready();
        e->setText(DepenseInfo::Field::adresseDest, u"20 Rue Racine, Granby, QC"_s);
        e->setRetourDomicile(retour);
        // A figure none of the computed results equals, so the check can tell a distance set to
        // 0.00 from one left as it was.
        e->setText(DepenseInfo::Field::km, u"7.00"_s);
        f.distanceReply(body);
        e->calculateDistanceKm();
        // Busy is set within the call itself. The reply can only be handled once the event loop
        // runs, which the next line lets happen.
        QVERIFY(e->isBusy());
        QTRY_VERIFY(!e->isBusy());
        QTEST(e->km(), "km");
        QFETCH(int, toasts);
        QCOMPARE(f.toasts.size(), toasts);
        // The toasts may carry text about the failed request, whose parameters include keys;
        // neither the maps key nor the service key may reach the screen.
        for (const QString &t : f.toasts)
            QVERIFY2(!t.contains(testMapsKey) && !t.contains(f.key()), qPrintable(t));
        // The departure is the settings' initial address, sent with "+" for blanks.
        for (const LoggedRequest &r : f.service.requestLog()) {
            if (r.script == distanceRoute)
                QCOMPARE(r.method, QByteArray("GET"));
        }
        // One request with one pair of addresses, round trip or not: the way back is computed by
        // doubling, not asked for.
        QCOMPARE(f.legsAsked(), (QList<QPair<QString, QString>>{
                                    {f.store().params.adresseInitiale(), u"20 Rue Racine, Granby, QC"_s}}));
    }

    void distanceWithoutDestinationAsksNothing()
    {
        // A new expense starts without a destination. The typed 4 km is replaced by 0.00 at once,
        // without going busy and without a request.
        EditorFixture f;
        auto e = f.ready();
        e->setText(DepenseInfo::Field::km, u"4"_s);
        e->calculateDistanceKm();
        QCOMPARE(e->km(), u"0.00"_s);
        QVERIFY(!e->isBusy());
        QCOMPARE(f.legsAsked().size(), 0);
    }

    void lostDistanceEndsBusy()
    {
        EditorFixture f;
        auto e = f.ready();
        e->setText(DepenseInfo::Field::adresseDest, u"20 Rue Racine, Granby, QC"_s);
        // The connection is cut instead of answered. The editor must still leave its busy state,
        // with a single toast that does not show the key.
        Fault drop;
        drop.drop = true;
        f.service.setFault(distanceRoute, drop);
        e->calculateDistanceKm();
        QTRY_VERIFY(!e->isBusy());
        QCOMPARE(f.toasts.size(), 1);
        QVERIFY(!f.toasts.first().contains(testMapsKey));
    }

    void newDepense()
    {
        EditorFixture f;
        auto e = f.ready();
        // The trailing spaces belong to the expected title, here and in loadFillsTheForm.
        QCOMPARE(e->title(), u"Nouvelle dépense   "_s);
        QCOMPARE(e->dateDepense(), u"2024-05-15"_s);
        QCOMPARE(e->adresseDep(), f.store().params.adresseInitiale());
        QCOMPARE((QStringList{e->montant(), e->tps(), e->total(), e->tvq(), e->km()}), QStringList(5, u"0.00"_s));
        // The category request is waited for, as the end of the load does not prove it was sent.
        // Id 0 means a new expense, so no record is asked for.
        QTRY_COMPARE(f.count(u"getCatDepense.php"_s), 1);
        QCOMPARE(f.count(u"getDepenseById_V1.php"_s), 0);
    }

    // Every field typed, a round trip, the taxes: the sixteen fields in order.
    void saveSendsSixteenFields()
    {
        EditorFixture f;
        auto e = f.ready();
        e->setText(DepenseInfo::Field::refNum, u"F-77"_s);
        e->setText(DepenseInfo::Field::descDepense, u"Ciseaux \"pro\""_s);
        e->setText(DepenseInfo::Field::montantDepense, u"100"_s);
        // The taxes are computed from the amount, so this must come after the amount is typed: 100
        // gives 5.00, 9.98 and 114.98 below.
        e->addTaxes();
        e->setText(DepenseInfo::Field::adresseDest, u"20 Rue Racine, Granby, QC"_s);
        e->setRetourDomicile(true);
        e->setText(DepenseInfo::Field::km, u"12,5"_s);
        e->setDateDepense(QDate(2024, 5, 2));
        e->saveDepense();
        QTRY_COMPARE(f.finished.value_or(QString()), u"saved"_s);
        // The comparison covers names, values and order. Other tests read this post by position (5
        // to 8 for the amounts, 13 for image1), so a field moved here moves those indexes too. The
        // km typed as "12,5" goes out as 12.50.
        QCOMPARE(f.fields(u"updateDepense_V1.php"_s), (Fields{{u"idDepense"_s, u"0"_s},
                                                              {u"retourDom"_s, u"1"_s},
                                                              {u"descDepense"_s, u"Ciseaux \"pro\""_s},
                                                              {u"idCatDepense"_s, u"0"_s},
                                                              {u"dateDepense"_s, u"2024-05-02"_s},
                                                              {u"montantDepense"_s, u"100.00"_s},
                                                              {u"montantTotalDepense"_s, u"114.98"_s},
                                                              {u"tpsDepense"_s, u"5.00"_s},
                                                              {u"tvqDepense"_s, u"9.98"_s},
                                                              {u"adresseDep"_s, f.store().params.adresseInitiale()},
                                                              {u"adresseDest"_s, u"20 Rue Racine, Granby, QC"_s},
                                                              {u"refNum"_s, u"F-77"_s},
                                                              {u"km"_s, u"12.50"_s},
                                                              {u"image1"_s, u""_s},
                                                              {u"image2"_s, u""_s}}));
        QCOMPARE(f.store().depenses.last().montantTotal(), u"114.98"_s);
    }

    void saveCopiesTheOnlyAmount_data()
    {
        QTest::addColumn<QString>("montant");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("sentMontant");
        QTest::addColumn<QString>("sentTotal");
        // A zero counts as not filled in: the only amount given is copied into the other, while
        // two given amounts stay as typed even when they differ.
        QTest::newRow("only the amount") << u"100"_s << u"0"_s << u"100.00"_s << u"100.00"_s;
        QTest::newRow("only the total") << u"0"_s << u"45.5"_s << u"45.50"_s << u"45.50"_s;
        QTest::newRow("both kept") << u"10"_s << u"12"_s << u"10.00"_s << u"12.00"_s;
    }
    void saveCopiesTheOnlyAmount()
    {
        QFETCH(QString, montant);
        QFETCH(QString, total);
        EditorFixture f;
        auto e = f.ready();
        e->setText(DepenseInfo::Field::montantDepense, montant);
        e->setText(DepenseInfo::Field::montantTotal, total);
        e->saveDepense();
        QTRY_VERIFY(f.finished.has_value());
        QCOMPARE(f.count(u"updateDepense_V1.php"_s), 1);
        const Fields sent = f.fields(u"updateDepense_V1.php"_s);
        // Positions in the posted order: 5 is the amount, 6 the total, 7 and 8 the two taxes. The
        // copy adds no tax, so those stay 0.00.
        QTEST(sent.at(5).second, "sentMontant");
        QTEST(sent.at(6).second, "sentTotal");
        QCOMPARE(sent.at(7).second, u"0.00"_s);
        QCOMPARE(sent.at(8).second, u"0.00"_s);
    }

    void loadFillsTheForm()
    {
        EditorFixture f;
        const QString id = f.addDepense();
        auto e = f.ready(id);
        QCOMPARE(e->title(), u"Modif. dépense      "_s);
        // Stored figures are shown with two decimals whatever their stored form: "20" as 20.00,
        // "30.5" as 30.50.
        QCOMPARE((QStringList{e->dateDepense(), e->refNum(), e->descDepense(), e->montant(), e->tps(), e->total(),
                              e->tvq(), e->km()}),
                 (QStringList{u"2024-05-01"_s, u"F-12"_s, u"Shampoing"_s, u"20.00"_s, u"1.00"_s, u"22.99"_s, u"1.99"_s,
                              u"30.50"_s}));
        QVERIFY(e->retourDomicile());
        QVERIFY(!e->isChanged());
        // Untouched: nothing posted.
        e->saveDepense();
        // Read without waiting: an unchanged form finishes inside saveDepense() itself.
        QCOMPARE(f.finished.value_or(QString()), u"cancel"_s);
        QCOMPARE(f.count(u"updateDepense_V1.php"_s), 0);
    }

    void loadFindingNothingCreatesOnSave()
    {
        EditorFixture f;
        // No stored expense has this id. The editor falls back to id 0, so a later save creates a
        // record instead of updating one that does not exist.
        auto e = f.ready(u"9999"_s);
        QCOMPARE(e->idDepense(), u"0"_s);
        e->setText(DepenseInfo::Field::descDepense, u"Nouveau"_s);
        // The form stays empty, and the distance is required.
        e->saveDepense();
        // The refusal is there as soon as saveDepense() returns, before any request.
        QCOMPARE(e->kmError(), u"champ obligatoire"_s);
        QCOMPARE(f.count(u"updateDepense_V1.php"_s), 0);
        // Required means not empty: a typed zero is accepted and the save goes through.
        e->setText(DepenseInfo::Field::km, u"0"_s);
        e->saveDepense();
        QTRY_VERIFY(f.finished.has_value());
        QCOMPARE(f.fields(u"updateDepense_V1.php"_s).first().second, u"0"_s);
    }

    // A load that failed leaves an empty form: saving it would wipe the
    // stored expense, so the save says why instead.
    void failedLoadRefusesTheSave()
    {
        EditorFixture f;
        const QString id = f.addDepense();
        Fault status;
        status.status = 500;
        // Set before ready(), since the load starts there. The first toast comes from this
        // failure, the second from the refused save.
        f.service.setFault(u"getDepenseById_V1.php"_s, status);
        auto e = f.ready(id);
        QCOMPARE(f.toasts.size(), 1);
        e->setText(DepenseInfo::Field::descDepense, u"x"_s);
        e->saveDepense();
        QCOMPARE(f.toasts.size(), 2);
        QCOMPARE(f.count(u"updateDepense_V1.php"_s), 0);
        // The stored description is still the old one, so the typed "x" never reached the record.
        QCOMPARE(f.store().depenses.last().descDepense(), u"Shampoing"_s);
    }

    void saveReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("toast");
        QTest::newRow("doublon") << QByteArray("doublon") << false << u"doublon de dépense"_s;
        QTest::newRow("other reply") << QByteArray("refused") << false << u"Erreur de sauvegarde : refused"_s;
        QTest::newRow("lost connection") << QByteArray() << true << u"Erreur de sauvegarde"_s;
    }
    void saveReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, drop);
        EditorFixture f;
        auto e = f.ready();
        e->setText(DepenseInfo::Field::descDepense, u"x"_s);
        Fault fault;
        fault.drop = drop;
        // A dropped connection has no reply, so the body is set only for the other rows.
        if (!drop)
            fault.body = reply;
        f.service.setFault(u"updateDepense_V1.php"_s, fault);
        e->saveDepense();
        QTRY_COMPARE(f.toasts.size(), 1);
        QFETCH(QString, toast);
        // Only the start is compared, because the message may go on with details of the failure.
        QVERIFY2(f.toasts.first().startsWith(toast), qPrintable(f.toasts.first()));
        QVERIFY(!e->isBusy());
        // After a failed save the form stays open, still marked changed and no longer busy, so the
        // user can save again without retyping.
        QVERIFY(e->isChanged());
        QVERIFY(!f.finished.has_value());
    }

    // A photo missing from the data folder comes from the storage, then
    // opens; its name goes back unchanged and the whole file is uploaded.
    void missingPhotoFetchedThenOpened()
    {
        EditorFixture f;
        // Records the files the editor asks to open, so the test can check path and type.
        RecordingSystemServices system;
        const QByteArray png = pngBytes();
        f.putObject(u"recu-1.png"_s, png);
        const QString id = f.addDepense(u"recu-1.png"_s);
        auto e = f.ready(id);
        QCOMPARE(e->photoPath(1), f.dataFile(u"recu-1.png"_s));
        // Not there yet: a tap opens nothing.
        if (e->photo(1) == DepenseEditor::Photo::Missing) {
            QVERIFY(e->openPhoto(1));
            QVERIFY(system.openedFiles.isEmpty());
        }
        QTRY_COMPARE(e->photo(1), DepenseEditor::Photo::Picture);
        QFile file(e->photoPath(1));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), png);
        QVERIFY(e->openPhoto(1));
        QCOMPARE(system.openedFiles, (QList<QPair<QString, QString>>{{e->photoPath(1), u"image/png"_s}}));
        QCOMPARE(e->photo(2), DepenseEditor::Photo::Empty);
        // Unlike a photo still missing, an empty slot makes openPhoto() return false.
        QVERIFY(!e->openPhoto(2));

        // Emptied so that the object found again below can only come from the upload. The
        // reference number is then edited because an unchanged form would post nothing.
        f.store().storageObjects.clear();
        e->setText(DepenseInfo::Field::refNum, u"F-13"_s);
        e->saveDepense();
        QTRY_VERIFY(f.finished.has_value());
        QCOMPARE(f.count(u"updateDepense_V1.php"_s), 1);
        QCOMPARE(f.fields(u"updateDepense_V1.php"_s).at(13), qMakePair(u"image1"_s, u"recu-1.png"_s));
        // Waited for separately: the finished signal does not prove that the upload has ended.
        QTRY_VERIFY(f.store().storageObjects.contains(f.objectPath(u"recu-1.png"_s)));
        QCOMPARE(f.store().storageObjects.value(f.objectPath(u"recu-1.png"_s)).bytes, png);
    }

    void photoNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("PDF in capitals") << u"facture.PDF"_s << int(DepenseEditor::Photo::Pdf) << true;
        QTest::newRow("jpeg") << u"recu.jpeg"_s << int(DepenseEditor::Photo::Picture) << true;
        // Names from the record that are no plain base name, or no picture
        // or PDF, are neither fetched nor opened; they are sent back as stored.
        QTest::newRow("leaves the folder") << u"../../.bashrc.png"_s << int(DepenseEditor::Photo::Empty) << false;
        QTest::newRow("a program") << u"outil.exe"_s << int(DepenseEditor::Photo::Empty) << false;
    }
    void photoNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, fetched);
        EditorFixture f;
        RecordingSystemServices system;
        // The object is stored under refused names too, so a missing request can only be due to
        // the name. Its type stays image/png even for the PDF, so the expected Pdf state cannot
        // come from that type.
        f.putObject(name,
                    name.endsWith(u"PDF"_s) ? QByteArray("%PDF-1.4\n%\xe2\xe3\n1 0 obj\n<<>>\nendobj\n") : pngBytes());
        const QString id = f.addDepense(u""_s, name);
        auto e = f.ready(id);
        QFETCH(int, state);
        // For the refused names the slot is Empty although photoName() still gives the stored
        // name; that name is what a save sends back.
        QTRY_COMPARE(int(e->photo(2)), state);
        QCOMPARE(e->photoName(2), name);
        QCOMPARE(f.count(u"v0/b/demo-bucket/o/"_s + f.objectPath(name)) > 0, fetched);
        if (!fetched) {
            QVERIFY(!e->openPhoto(2));
            QVERIFY(system.openedFiles.isEmpty());
        }
    }

    // Each field changed alone on a stored expense marks it changed.
    void eachFieldMarksTheDepense_data() { addFieldRows(depenseFields()); }
    void eachFieldMarksTheDepense()
    {
        const DepenseField &row = fieldRow(depenseFields());
        EditorFixture &f = m_fields.get();
        // One stored expense serves all the rows. Each row opens it in a new editor and saves
        // nothing, so every row starts from the same stored values, as the check on the
        // description confirms.
        if (m_fields.record().isEmpty())
            m_fields.record() = f.addDepense();
        auto e = f.ready(m_fields.record());
        QCOMPARE(e->descDepense(), u"Shampoing"_s);
        QVERIFY(!e->isChanged());
        row.change(*e);
        QVERIFY(e->isChanged());
    }

    // Every field given a value of its own: the save posts each under its
    // own name (one save for all the rows).
    void eachFieldUnderItsName_data() { addFieldRows(depenseFields()); }
    void eachFieldUnderItsName()
    {
        const DepenseField &row = fieldRow(depenseFields());
        EditorFixture &f = m_fields.get();
        // The editor lives only inside this lambda, so the posted fields are copied out before it
        // goes. A failed wait returns from the lambda alone and leaves out unfilled.
        const auto &posted = m_fields.postedOnce([&](auto &out) {
            auto e = f.ready(f.addDepense());
            // Run in table order on one form, so the taxes are computed from the 40 typed just
            // before and not from the stored 20.
            for (const DepenseField &each : depenseFields())
                each.change(*e);
            e->saveDepense();
            QTRY_COMPARE(f.finished.value_or(QString()), u"saved"_s);
            out = f.fields(u"updateDepense_V1.php"_s);
        });
        QCOMPARE(postedValue(posted, row.field), row.posted);
    }

    // The distance left empty is refused with its message; nothing is posted.
    void distanceRequired()
    {
        EditorFixture &f = m_fields.get();
        auto e = f.ready(f.addDepense());
        e->setText(DepenseInfo::Field::km, QString());
        e->saveDepense();
        QCOMPARE(e->kmError(), u"champ obligatoire"_s);
        // Only the distance is at fault: the amounts carry no message of their own.
        QVERIFY(e->montantError().isEmpty() && e->totalError().isEmpty());
        QVERIFY(!e->isBusy());
        // Holds only if nothing was saved earlier through this fixture, so it must not be the one
        // eachFieldUnderItsName posted from.
        QCOMPARE(f.count(u"updateDepense_V1.php"_s), 0);
    }

    // Qt Test calls this before each test function and again before each data row, so what the
    // rows of one function share has to outlast it.
    void init() { m_fields.leaveOthers(); }
    // Runs once, after the last test function.
    void cleanupTestCase() { m_fields.release(); }

private:
    // Holds the fixture, the id of the stored expense and the posted fields that rows share.
    // Editors opened on it are locals of the tests, so they are gone before it is released.
    RowsFixture<EditorFixture> m_fields;
};

// Runs with a QCoreApplication only: the editor is a model without widgets, and QImage can make
// the PNG bytes without a display.
QTEST_GUILESS_MAIN(TestDepenseEditor)
#include "tst_depenseeditor.moc"
