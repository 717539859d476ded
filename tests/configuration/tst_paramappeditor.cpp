// The settings screen's model against the stand-in: every row posted in the
// save's order (the hidden ones with their loaded values), the unchanged
// save, the transformed policy text, the tax rates, the row limits, the
// record that did not arrive, and the replies.

#include <QSignalSpy>

#include "cataloguefixture.h"
#include "configuration/paramappeditor.h"
#include "support/fieldtable.h"

using namespace Qt::StringLiterals;

namespace
{

std::unique_ptr<ParamAppEditor> ready(CatalogueFixture &f)
{
    auto editor = std::make_unique<ParamAppEditor>(*f.web, f.key());
    editor->start();
    ParamAppEditor *e = editor.get();
    if (!QTest::qWaitFor([e] { return !e->isLoading(); }))
        qWarning("the load did not end");
    return editor;
}

QString saveAndWait(ParamAppEditor &e)
{
    QSignalSpy finished(&e, &ParamAppEditor::finished);
    e.saveFiche();
    if (finished.isEmpty() && !finished.wait(3000))
        return u"<open>"_s;
    return finished.first().first().toString();
}

int rowOf(const char *formName)
{
    return paramRowOf(QLatin1String(formName));
}

using ParamField = FieldRow<ParamAppEditor>;

// Every row the page shows, each with a value of its own: the times from
// the picker, numbers where the row wants one, a text naming the row
// elsewhere. "clickCancel" is stored as "0" for these rows, so it and
// "afficherAdresse" are posted as "1" and "0".
const QList<ParamField> &paramFields()
{
    static const QList<ParamField> rows = [] {
        const QHash<QString, QString> own{
            {u"heureRappel"_s, u"17:45"_s}, {u"heureOuverture"_s, u"07:15"_s}, {u"heureFermeture"_s, u"19:20"_s},
            {u"afficherAdresse"_s, u"0"_s}, {u"clickCancel"_s, u"1"_s},        {u"tauxTPS"_s, u"0.051"_s},
            {u"tauxTVQ"_s, u"0.0998"_s},    {u"telSalon"_s, u"8195550143"_s},
        };
        QList<ParamField> out;
        for (int at = 0; at < paramRows().size(); ++at) {
            const ParamRow &row = paramRows().at(at);
            if (row.hidden)
                continue;
            const QString value = own.value(row.formName, row.formName + u" neuf"_s);
            const bool time = row.kind == ParamRow::Kind::Time;
            out.append({row.formName,
                        [at, value, time](ParamAppEditor &e) {
                            if (time) {
                                e.tapTimeRow(at);
                                e.pickTime(at, value);
                            } else {
                                e.setText(at, value);
                            }
                        },
                        value});
        }
        return out;
    }();
    return rows;
}

} // namespace

class TestParamAppEditor : public QObject
{
    Q_OBJECT

private slots:
    // The save posts every row in its order, each under its form name,
    // the two hidden ones with what the load brought; the stand-in keeps
    // the record, so the next load gives the edit back.
    void savePostsEveryRowInOrder()
    {
        CatalogueFixture f;
        ParamAppInfo &p = f.store().params;
        p.setUrlLogo(u"https://logo.test/l.png"_s);
        p.setGoogleBusiness(u"g-biz"_s);
        p.setFacebookId(u"305718294617350"_s);
        p.setUrlRdv(u"https://rdv.test"_s);
        p.setNoteRedir(u"Politique"_s);
        p.setHeureRappel(u"18:00"_s);
        auto e = ready(f);
        QVERIFY(e->isLoaded());
        e->setText(rowOf("heureOuverture"), u"07:30"_s);
        QCOMPARE(saveAndWait(*e), u"saved"_s);
        const Fields expected{
            {u"afficherAdresse"_s, u"1"_s},
            {u"heureRappel"_s, u"18:00"_s},
            {u"heureOuverture"_s, u"07:30"_s},
            {u"heureFermeture"_s, u"18:00"_s},
            {u"msgConfirmation"_s, p.msgConfirmation()},
            {u"msgRappel"_s, p.msgRappel()},
            {u"msgTermine"_s, p.msgTermine()},
            {u"noTPS"_s, u"123456789 RT0001"_s},
            {u"noTVQ"_s, u"1234567890 TQ0001"_s},
            {u"tauxTPS"_s, u"0.05"_s},
            {u"tauxTVQ"_s, u"0.09975"_s},
            {u"nomSalon"_s, u"Salon Poil Luisant"_s},
            {u"urlRdv"_s, u"https://rdv.test"_s},
            {u"urlLogo"_s, u"https://logo.test/l.png"_s},
            {u"adresseInitiale"_s, u"1200 rue Principale, Granby, QC"_s},
            {u"password"_s, u"admin123"_s},
            {u"labelNote1"_s, u"Note client"_s},
            {u"labelNote2"_s, u"Allergies"_s},
            {u"labelNote3"_s, u"Vétérinaire"_s},
            {u"labelNote4"_s, u"Divers"_s},
            {u"borderBlack"_s, u"Mordeur"_s},
            {u"borderRed"_s, u"Urgent"_s},
            {u"borderYellow"_s, u"Nouveau client"_s},
            {u"borderOrange"_s, u"Courriel envoyé"_s},
            {u"borderTurquoise"_s, u"Chat"_s},
            {u"borderGreen"_s, u"Payé"_s},
            {u"borderBlue"_s, u"Pension"_s},
            {u"msg1"_s, p.msg1()},
            {u"msg2"_s, p.msg2()},
            {u"msgCondition"_s, u"Toute annulation doit être faite 24 h à l'avance."_s},
            {u"telSalon"_s, u"4505551234"_s},
            {u"googleBusiness"_s, u"g-biz"_s},
            {u"facebookId"_s, u"305718294617350"_s},
            {u"clickCancel"_s, u"1"_s},
            {u"noteRedir"_s, u"Politique"_s},
        };
        QCOMPARE(f.fields(u"updateParam_V8.php"_s), expected);
        QCOMPARE(f.store().params.hreOuverture(), u"07:30"_s);
        QCOMPARE(f.store().params.idSalon(), u"demo-salon"_s); // not on the screen, left alone
    }

    void unchangedSaveCancels()
    {
        CatalogueFixture f;
        auto e = ready(f);
        QCOMPARE(saveAndWait(*e), u"cancel"_s);
        QCOMPARE(f.count(u"updateParam_V8.php"_s), 0);
    }

    // A tap on an hour row counts as a change even when the picker is cancelled.
    void hourTapCountsAsChange()
    {
        CatalogueFixture f;
        auto e = ready(f);
        e->tapTimeRow(rowOf("heureFermeture"));
        QVERIFY(e->isChanged());
        e->pickTime(rowOf("heureFermeture"), u"19:00"_s);
        QCOMPARE(saveAndWait(*e), u"saved"_s);
        QCOMPARE(f.value(u"updateParam_V8.php"_s, u"heureFermeture"_s), u"19:00"_s);
    }

    // The policy text's codes become a line break and an apostrophe, and go
    // back as such.
    void policyText()
    {
        CatalogueFixture f;
        f.store().params.setNoteRedir(u"Arrivez 5 min d&apos;avance.<br>Merci<br>"_s);
        auto e = ready(f);
        QCOMPARE(e->text(rowOf("noteRedir")), u"Arrivez 5 min d'avance.\nMerci\n"_s);
        e->setText(rowOf("nomSalon"), u"Salon"_s);
        QCOMPARE(saveAndWait(*e), u"saved"_s);
        QCOMPARE(f.value(u"updateParam_V8.php"_s, u"noteRedir"_s), u"Arrivez 5 min d'avance.\nMerci\n"_s);
    }

    // Rates that read as numbers go with their sign and digits, a comma
    // as "." (the records' number convention); others stop the save with
    // the row's message.
    void taxRates_data()
    {
        QTest::addColumn<QString>("tps");
        QTest::addColumn<QString>("tvq");
        QTest::addColumn<QString>("tpsPosted"); // "" when nothing is posted
        QTest::addColumn<QString>("tvqPosted");
        QTest::newRow("negative rates") << u"-0.05"_s << u"-0.09975"_s << u"-0.05"_s << u"-0.09975"_s;
        QTest::newRow("decimal comma") << u"0,06"_s << u"0.1"_s << u"0.06"_s << u"0.1"_s;
        QTest::newRow("both with commas") << u"-0,05"_s << u"-0,09975"_s << u"-0.05"_s << u"-0.09975"_s;
        QTest::newRow("blanks around") << u" 0.05 "_s << u"0.09975"_s << u"0.05"_s << u"0.09975"_s;
        QTest::newRow("empty TPS") << QString() << u"0.09975"_s << QString() << QString();
        QTest::newRow("TPS not a number") << u"cinq"_s << u"0.09975"_s << QString() << QString();
        QTest::newRow("TVQ not a number") << u"0.05"_s << u"0.09975%"_s << QString() << QString();
        QTest::newRow("TVQ with two commas") << u"0.05"_s << u"0,09,975"_s << QString() << QString();
    }
    void taxRates()
    {
        QFETCH(QString, tps);
        QFETCH(QString, tvq);
        QFETCH(QString, tpsPosted);
        CatalogueFixture f;
        auto e = ready(f);
        e->setText(rowOf("tauxTPS"), tps);
        e->setText(rowOf("tauxTVQ"), tvq);
        QSignalSpy finished(e.get(), &ParamAppEditor::finished);
        QSignalSpy toasts(e.get(), &ParamAppEditor::toast);
        e->saveFiche();
        if (tpsPosted.isEmpty()) {
            QCOMPARE(f.count(u"updateParam_V8.php"_s), 0);
            QVERIFY(!e->error(tps == u"0.05"_s ? rowOf("tauxTVQ") : rowOf("tauxTPS")).isEmpty());
            QVERIFY(!e->isBusy());
            return;
        }
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toString(), u"saved"_s);
        QCOMPARE(toasts.count(), 0);
        QCOMPARE(f.value(u"updateParam_V8.php"_s, u"tauxTPS"_s), tpsPosted);
        QTEST(f.value(u"updateParam_V8.php"_s, u"tauxTVQ"_s), "tvqPosted");
        // What the service keeps is what the next appointment copies.
        QCOMPARE(f.store().params.tauxTPS(), tpsPosted);
        QVERIFY(e->error(rowOf("tauxTPS")).isEmpty());
    }

    // Each SMS row keeps at most its limit; other rows take any length.
    void rowLimits_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("limit");
        QTest::newRow("confirmation") << u"msgConfirmation"_s << 92;
        QTest::newRow("reminder, hidden") << u"msgRappel"_s << 160;
        QTest::newRow("care finished") << u"msgTermine"_s << 160;
        QTest::newRow("custom 1") << u"msg1"_s << 500;
        QTest::newRow("custom 2") << u"msg2"_s << 500;
        QTest::newRow("condition, hidden") << u"msgCondition"_s << 500;
        QTest::newRow("policy") << u"noteRedir"_s << 0;
    }
    void rowLimits()
    {
        QFETCH(QString, row);
        QFETCH(int, limit);
        CatalogueFixture f;
        auto e = ready(f);
        const int at = paramRowOf(row);
        e->setText(at, QString(600, u'a'));
        QCOMPARE(e->text(at).size(), limit > 0 ? limit : 600);
        if (limit > 0) {
            e->setText(at, QString(limit, u'b'));
            QCOMPARE(e->text(at).size(), limit);
        }
    }

    // Until the record has arrived nothing is sent: the rows would replace
    // every setting with an empty text.
    void recordNotArrived_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("status 500") << 500 << QByteArray("error");
        QTest::newRow("empty list") << 200 << QByteArray("[]");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>");
    }
    void recordNotArrived()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        CatalogueFixture f;
        Fault broken;
        broken.status = status;
        broken.body = body;
        f.service.setFault(u"getParam_V10.php"_s, broken);
        auto e = std::make_unique<ParamAppEditor>(*f.web, f.key());
        QSignalSpy loadToasts(e.get(), &ParamAppEditor::toast);
        e->start();
        QTRY_VERIFY(!e->isLoading());
        QCOMPARE(loadToasts.count(), 1); // the failed load is said
        QVERIFY(!e->isLoaded());
        e->setText(rowOf("nomSalon"), u"Salon"_s);
        QSignalSpy finished(e.get(), &ParamAppEditor::finished);
        e->saveFiche();
        QCOMPARE(loadToasts.count(), 2);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(f.count(u"updateParam_V8.php"_s), 0);
    }

    // A reply without "succes" follows the words directly; a dropped
    // connection ends the busy state and says why.
    void refusedSaves_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::newRow("refused") << false;
        QTest::newRow("dropped") << true;
    }
    void refusedSaves()
    {
        QFETCH(bool, drop);
        CatalogueFixture f;
        auto e = ready(f);
        e->setText(rowOf("nomSalon"), u"Salon"_s);
        Fault fault;
        fault.drop = drop;
        fault.body = "error: refusé";
        f.service.setFault(u"updateParam_V8.php"_s, fault);
        QSignalSpy toasts(e.get(), &ParamAppEditor::toast);
        e->saveFiche();
        QVERIFY(e->isBusy());
        QTRY_COMPARE(toasts.count(), 1);
        QVERIFY(!e->isBusy());
        const QString text = toasts.first().first().toString();
        if (drop)
            QVERIFY(text.startsWith(u"Erreur de sauvegarde"_s) && text.size() > 20);
        else
            QCOMPARE(text, u"Erreur de sauvegarde : error: refusé"_s);
        QCOMPARE(e->text(rowOf("nomSalon")), u"Salon"_s);
    }

    // Each row the page shows, changed alone, marks the settings changed.
    void eachRowMarksTheSettings_data() { addFieldRows(paramFields()); }
    void eachRowMarksTheSettings()
    {
        const ParamField &row = fieldRow(paramFields());
        auto e = ready(m_fields.get());
        QVERIFY(e->isLoaded());
        QVERIFY(!e->isChanged());
        row.change(*e);
        QVERIFY(e->isChanged());
    }

    // Every row given a value of its own: the save posts each under its
    // own name (one save for all the rows).
    void eachRowUnderItsName_data() { addFieldRows(paramFields()); }
    void eachRowUnderItsName()
    {
        const ParamField &row = fieldRow(paramFields());
        CatalogueFixture &f = m_fields.get();
        const auto &posted = m_fields.postedOnce([&](auto &out) {
            f.store().params.setClickCancel(u"0"_s);
            auto e = ready(f);
            for (const ParamField &each : paramFields())
                each.change(*e);
            QCOMPARE(saveAndWait(*e), u"saved"_s);
            out = f.fields(u"updateParam_V8.php"_s);
        });
        QCOMPARE(postedValue(posted, row.field), row.posted);
    }

    void init() { m_fields.leaveOthers(); }
    void cleanupTestCase() { m_fields.release(); }

private:
    RowsFixture<CatalogueFixture> m_fields;
};

QTEST_GUILESS_MAIN(TestParamAppEditor)

#include "tst_paramappeditor.moc"
