// The exports screen's model against the stand-in: the menus it starts
// with, the dates that follow each other, each extraction writing and
// opening its file, the stored query's posted text and file, and what a
// failed request, an empty result, a second press, a refused write and
// the mileage hook do.

#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "csvreader.h"
#include "foundation/io/files.h"
#include "foundation/service/webservice.h"
#include "platform/system/systemservices.h"
#include "reports/exporteditor.h"
#include "support/groomers.h"
#include "support/servicefixture.h"

using namespace Qt::StringLiterals;

namespace
{

struct EditorFixture : ServiceFixture {
    RecordingSystemServices system;
    ExportSeams seams;

    EditorFixture()
    {
        seams.webService = web.get();
        seams.storageBaseUrl = service.baseUrl();
        seams.storageBucket = u"demo-bucket"_s;
    }

    // A stored query of the account and the rows the service answers it with.
    RequeteInfo addQuery(const QString &id, const QString &title, const QString &sql, const QString &titles,
                         const QString &rows)
    {
        RequeteInfo q;
        q.setIdRequete(id);
        q.setTitreRequete(title);
        q.setRequeteSql(sql);
        q.setColEntetes(titles);
        store().requetes.append(q);
        store().requeteRows.insert(id, rows);
        return q;
    }

    ExportPageArgs start(const QStringList &names = {u"Julie"_s, u"Marc"_s, u"Tous"_s},
                         const QStringList &ids = {u"11"_s, u"12"_s, u"1001"_s})
    {
        // A last "Tous" is the list's own "Tous" entry.
        QList<ToiletteurInfo> records;
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names.at(i) == u"Tous"_s && i + 1 == names.size())
                break;
            ToiletteurInfo t;
            t.setIdToiletteur(ids.value(i));
            t.setPrenomToiletteur(names.at(i));
            records.append(t);
        }
        const bool tous = !names.isEmpty() && names.last() == u"Tous"_s;
        return ExportPageArgs{.toiletteurs = tous ? Toiletteurs(records).withTous() : Toiletteurs(records),
                              .params = store().params};
    }

    // Started, with the stored queries loaded.
    // Opened today.
    std::unique_ptr<ExportEditor> make(const ExportPageArgs &s)
    {
        return std::make_unique<ExportEditor>(key(), s, QDate::currentDate(), seams);
    }

    std::unique_ptr<ExportEditor> ready(const ExportPageArgs &s)
    {
        auto e = make(s);
        e->start();
        ExportEditor *editor = e.get();
        if (!QTest::qWaitFor([editor] { return !editor->isLoadingRequetes(); }))
            qWarning("the stored queries did not load");
        return e;
    }
    std::unique_ptr<ExportEditor> ready() { return ready(start()); }

    // The CSV files anywhere under the Documents folder.
    QStringList csvFiles() const
    {
        QStringList out;
        QDirIterator it(dir.filePath(u"Documents"_s), {u"*.csv"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out.append(it.next());
        return out;
    }
};

// Runs the export and waits until it has ended one way or the other.
bool runExport(ExportEditor &e)
{
    e.extractToFile();
    return QTest::qWaitFor([&e] { return !e.isBusy(); });
}

// The whole period the demo data covers.
void wholeDemo(ExportEditor &e)
{
    e.setDateFin(QDate::currentDate().addDays(60));
    e.setDateDebut(QDate::currentDate().addDays(-120));
}

} // namespace

class TestExportEditor : public QObject
{
    Q_OBJECT
private slots:
    void toiletteurLists_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("shownNames");
        QTest::addColumn<QStringList>("shownIds");
        QTest::newRow("already ending with Tous")
            << QStringList{u"Julie"_s, u"Tous"_s} << QStringList{u"11"_s, u"1001"_s}
            << QStringList{u"Julie"_s, u"Tous"_s} << QStringList{u"11"_s, u"1001"_s};
        QTest::newRow("Tous appended") << QStringList{u"Julie"_s, u"Marc"_s} << QStringList{u"11"_s, u"12"_s}
                                       << QStringList{u"Julie"_s, u"Marc"_s, u"Tous"_s}
                                       << QStringList{u"11"_s, u"12"_s, u"1001"_s};
    }
    void toiletteurLists()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, ids);
        EditorFixture f;
        const auto made = f.make(f.start(names, ids));
        ExportEditor &e = *made;
        QTEST(e.toiletteurs().prenoms(), "shownNames");
        QTEST(idsOf(e.toiletteurs()), "shownIds");
        QCOMPARE(e.toiletteur(), u"Tous"_s);
        QCOMPARE(e.idToiletteur(), u"1001"_s);
        e.onSelectToiletteur(u"Julie"_s);
        QCOMPARE(e.idToiletteur(), u"11"_s);
    }

    // The fixed four first, then the stored queries' titles in reply order;
    // the start is the revenue of today for every groomer.
    void startsWithItsMenus()
    {
        EditorFixture f;
        const auto e = f.ready();
        QStringList expected = Extraction::fixed();
        for (const RequeteInfo &q : f.store().requetes)
            expected.append(q.titreRequete());
        QCOMPARE(e->extractions(), expected);
        QVERIFY(expected.size() > 4);
        QCOMPARE(e->extraction(), u"Revenu-Service"_s);
        QCOMPARE(e->dateDebut(), QDate::currentDate());
        QCOMPARE(e->dateFin(), QDate::currentDate());
        QCOMPARE(e->fields(), ExportFields());
    }

    // A failed load of the stored queries is said; the fixed ones stay.
    void storedQueriesFailing()
    {
        EditorFixture f;
        Fault fault;
        fault.status = 500;
        f.service.setFault(u"getRequete.php"_s, fault);
        auto e = f.make(f.start());
        QSignalSpy toasts(e.get(), &ExportEditor::toast);
        e->start();
        QTRY_VERIFY(!e->isLoadingRequetes());
        QCOMPARE(e->extractions(), Extraction::fixed());
        QCOMPARE(toasts.size(), 1);
    }

    void datesFollowEachOther()
    {
        EditorFixture f;
        const auto made = f.make(f.start());
        ExportEditor &e = *made;
        const QDate today = QDate::currentDate();
        e.setDateDebut(today.addDays(3));
        QCOMPARE(e.dateFin(), today.addDays(3));
        e.setDateFin(today.addDays(-2));
        QCOMPARE(e.dateDebut(), today.addDays(-2));
        e.setDateFin(today);
        QCOMPARE(e.dateDebut(), today.addDays(-2));
    }

    // Each fixed extraction of the demo writes its file, in ISO-8859-1 with
    // CRLF, and hands it to its application as text/csv.
    void writesAndOpens_data()
    {
        QTest::addColumn<QString>("extraction");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("header");
        QTest::newRow("revenue") << u"Revenu-Service"_s << u"Revenu-Service.csv"_s << u"getStatsCaseHoraireV2.php"_s
                                 << u"# Reçu"_s;
        QTest::newRow("clients") << u"Liste clients"_s << u"Liste-clients.csv"_s << u"searchClientExtract.php"_s
                                 << u"NOM"_s;
        QTest::newRow("expenses") << u"Calcul dépenses"_s << u"Calcul-dépenses.csv"_s << u"getStatsDepense.php"_s
                                  << u"No Réf."_s;
        QTest::newRow("stored query") << u"Rappels à envoyer"_s << u"Rappels-à-envoyer.csv"_s << u"getStatsCustom.php"_s
                                      << u"ANIMAL"_s;
    }
    void writesAndOpens()
    {
        QFETCH(QString, extraction);
        QFETCH(QString, file);
        QFETCH(QString, script);
        QFETCH(QString, header);
        EditorFixture f;
        const auto e = f.ready();
        wholeDemo(*e);
        e->onSelectExtraction(extraction);
        QSignalSpy written(e.get(), &ExportEditor::fileWritten);
        QVERIFY(runExport(*e));
        QCOMPARE(written.size(), 1);
        const QString path = f.documentsFile(file);
        QCOMPARE(written.first().first().toString(), path);
        QCOMPARE(f.system.openedFiles, (QList<QPair<QString, QString>>{{path, u"text/csv"_s}}));
        QCOMPARE(f.requests(script).size(), 1);
        QCOMPARE(f.requests(script).first().fields.first().first, u"license"_s);
        // Not among the program's own files in its data folder.
        QCOMPARE(f.csvFiles(), QStringList{path});

        const QByteArray bytes = readFileBytes(path);
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        const QList<QStringList> rows = pythonCsvRows(bytes);
        QVERIFY(rows.size() > 1);
        QCOMPARE(rows.first().first(), header);
    }

    // The revenue of one groomer over the period asks for that groomer; the
    // expenses send only the dates; the client list an empty search.
    void requestFields()
    {
        EditorFixture f;
        const auto e = f.ready();
        wholeDemo(*e);
        e->onSelectToiletteur(u"Marc"_s);
        QVERIFY(runExport(*e));
        const LoggedRequest stats = f.requests(u"getStatsCaseHoraireV2.php"_s).first();
        QCOMPARE(stats.names(), (QStringList{u"license"_s, u"dateDebut"_s, u"dateFin"_s, u"idToiletteur"_s}));
        QCOMPARE(stats.value(u"idToiletteur"_s), u"12"_s);
        QCOMPARE(stats.value(u"dateDebut"_s), QDate::currentDate().addDays(-120).toString(Qt::ISODate));
        e->onSelectExtraction(u"Calcul dépenses"_s);
        QVERIFY(runExport(*e));
        QCOMPARE(f.requests(u"getStatsDepense.php"_s).first().names(),
                 (QStringList{u"license"_s, u"dateDebut"_s, u"dateFin"_s}));
        e->onSelectExtraction(u"Liste clients"_s);
        QVERIFY(runExport(*e));
        const LoggedRequest clients = f.requests(u"searchClientExtract.php"_s).first();
        QCOMPARE(clients.names(), (QStringList{u"license"_s, u"search"_s}));
        QCOMPARE(clients.value(u"search"_s), u""_s);
    }

    // The expense file links a stored image at the storage's address.
    void depenseImageLinks()
    {
        EditorFixture f;
        const auto e = f.ready();
        wholeDemo(*e);
        e->onSelectExtraction(u"Calcul dépenses"_s);
        QVERIFY(runExport(*e));
        const QList<QStringList> rows = pythonCsvRows(readFileBytes(f.documentsFile(u"Calcul-dépenses.csv"_s)));
        QStringList links;
        for (const QStringList &row : rows.mid(1, rows.size() - 2)) {
            if (!row.at(11).isEmpty())
                links.append(row.at(11));
        }
        const QString base = f.service.baseUrl().toString(QUrl::FullyEncoded);
        QVERIFY(!links.isEmpty());
        for (const QString &link : links) {
            QVERIFY2(link.startsWith(base.chopped(base.endsWith(u'/') ? 1 : 0) + u"/v0/b/demo-bucket/o/brevane%2F"_s +
                                     f.store().params.idSalon() + u"%2F"_s),
                     qPrintable(link));
            QVERIFY(link.endsWith(u"?alt=media"_s));
        }
    }

    // "@param2" twice, an apostrophe and a backslash typed: the text posted,
    // and the file under the query's column titles.
    void storedQueryPostsItsText()
    {
        EditorFixture f;
        RequeteInfo q =
            f.addQuery(u"77"_s, u"Ventes d'un client"_s,
                       u"SELECT a FROM t WHERE d >= '@param2' AND e >= '@param2' AND g = @param1 AND n = '@param4'"_s,
                       u"DATE;CLIENT;TOTAL"_s, u"\"2024-05-01\";\"O'Brien\";\"12.00\"\n"_s);
        q.setParam2(u"datedebut"_s);
        q.setParam4(u"Client"_s);
        f.store().requetes.last() = q;
        const auto e = f.ready();
        e->onSelectExtraction(q.titreRequete());
        QCOMPARE(e->fields().paramLabels[0], u"Client"_s);
        QVERIFY(!e->fields().toiletteur);
        e->setDateDebut(QDate(2024, 5, 1));
        e->setParam(0, u"O'Brien \\ x"_s);
        QVERIFY(runExport(*e));

        const QList<LoggedRequest> posted = f.requests(u"getStatsCustom.php"_s);
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().names(), (QStringList{u"license"_s, u"custom"_s}));
        // The hidden groomer field still gives its id.
        QCOMPARE(posted.first().value(u"custom"_s),
                 u"SELECT a FROM t WHERE d >= '2024-05-01' AND e >= '2024-05-01' AND g = 1001 AND "
                 "n = 'O''Brien \\\\ x'"_s);
        const QByteArray bytes = readFileBytes(f.documentsFile(u"Ventes-dun-client.csv"_s));
        QVERIFY2(bytes.startsWith("DATE;CLIENT;TOTAL\r\n"), bytes.constData());
        const QList<QStringList> rows = pythonCsvRows(bytes);
        QCOMPARE(rows, (QList<QStringList>{{u"DATE"_s, u"CLIENT"_s, u"TOTAL"_s},
                                           {u"2024-05-01"_s, u"O'Brien"_s, u"12.00"_s}}));
    }

    // The service's rows are cells like any other export's: a formula it
    // sends, in its titles or its rows, bare or quoted, reaches the file
    // guarded and quoted; quotes and ";" inside a quoted cell stay one cell.
    void storedQueryCellsGuarded()
    {
        EditorFixture f;
        const RequeteInfo q = f.addQuery(u"78"_s, u"Hostile"_s, u"SELECT 1"_s, u"A;=B"_s,
                                         u"=1+2;@SUM(A1:A2)\n+3;-4\n\"-5\";\"a;\"\"b\"\"\"\n\"\tx\";plain\n"_s);
        const auto e = f.ready();
        e->onSelectExtraction(q.titreRequete());
        QSignalSpy written(e.get(), &ExportEditor::fileWritten);
        QVERIFY(runExport(*e));
        QCOMPARE(written.size(), 1);
        const QByteArray bytes = readFileBytes(f.documentsFile(u"Hostile.csv"_s));
        QVERIFY2(bytes.startsWith("A;\"'=B\"\r\n\"'=1+2\";\"'@SUM(A1:A2)\"\r\n\"'+3\";\"'-4\"\r\n"), bytes.constData());
        QCOMPARE(pythonCsvRows(bytes), (QList<QStringList>{{u"A"_s, u"'=B"_s},
                                                           {u"'=1+2"_s, u"'@SUM(A1:A2)"_s},
                                                           {u"'+3"_s, u"'-4"_s},
                                                           {u"'-5"_s, u"a;\"b\""_s},
                                                           {u"'\tx"_s, u"plain"_s}}));
        QCOMPARE(f.system.openedFiles.size(), 1);
    }

    // A period without appointments or expenses still gives its file: the
    // titles and totals of zero, which is the answer the salon asked for.
    void emptyPeriodWritesTotals_data()
    {
        QTest::addColumn<QString>("extraction");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("totals");
        QTest::newRow("revenue") << u"Revenu-Service"_s << u"Revenu-Service.csv"_s
                                 << QByteArray(";;;;;;TOTAL:;\"0.00\";\"0.00\";\"0.00\";\"0.00\";\"0.00\"\r\n"
                                               ";;;;;;ARGENT:;;;;\"0.00\";\"0.00\"\r\n"
                                               ";;;;;;VIREMENT:;;;;\"0.00\";\"0.00\"\r\n"
                                               ";;;;;;DEBIT:;;;;\"0.00\";\"0.00\"\r\n"
                                               ";;;;;;CREDIT:;;;;\"0.00\";\"0.00\"");
        QTest::newRow("expenses") << u"Calcul dépenses"_s << u"Calcul-dépenses.csv"_s
                                  << QByteArray(";;;;;TOTAL:;\"0.00\";\"0.00\";\"0.00\";\"0.00\";\"0.00\"");
    }
    void emptyPeriodWritesTotals()
    {
        QFETCH(QString, extraction);
        QFETCH(QString, file);
        QFETCH(QByteArray, totals);
        EditorFixture f;
        const auto e = f.ready();
        e->setDateFin(QDate(2001, 1, 2));
        e->setDateDebut(QDate(2001, 1, 1));
        e->onSelectExtraction(extraction);
        QSignalSpy toasts(e.get(), &ExportEditor::toast);
        QSignalSpy written(e.get(), &ExportEditor::fileWritten);
        QVERIFY(runExport(*e));
        QCOMPARE(written.size(), 1);
        QCOMPARE(toasts.size(), 0);
        QCOMPARE(f.system.openedFiles, (QList<QPair<QString, QString>>{{f.documentsFile(file), u"text/csv"_s}}));
        const QByteArray bytes = readFileBytes(f.documentsFile(file));
        const qsizetype headerEnd = bytes.indexOf("\r\n");
        QVERIFY(headerEnd > 0);
        QCOMPARE(bytes.mid(headerEnd + 2), totals);
    }

    // A refused value posts nothing and says why.
    void storedQueryRefusesControlCharacters()
    {
        EditorFixture f;
        const auto e = f.ready();
        e->onSelectExtraction(u"Clients d'une ville"_s);
        e->setParam(0, u"Granby\u0007"_s);
        QSignalSpy toasts(e.get(), &ExportEditor::toast);
        e->extractToFile();
        QCOMPARE(toasts.size(), 1);
        QVERIFY(toasts.first().first().toString().contains(u"Ville"_s));
        QVERIFY(!e->isBusy());
        QVERIFY(f.requests(u"getStatsCustom.php"_s).isEmpty());
    }

    // A failed request or an empty result ends the export with a message,
    // writes and opens nothing, and leaves the form as it was.
    void noFile_data()
    {
        QTest::addColumn<QString>("extraction");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("status"); // 0: the connection drops; -1: the period is empty
        QTest::newRow("revenue, dropped") << u"Revenu-Service"_s << u"getStatsCaseHoraireV2.php"_s << 0;
        QTest::newRow("revenue, status 500") << u"Revenu-Service"_s << u"getStatsCaseHoraireV2.php"_s << 500;
        QTest::newRow("clients, dropped") << u"Liste clients"_s << u"searchClientExtract.php"_s << 0;
        QTest::newRow("expenses, status 404") << u"Calcul dépenses"_s << u"getStatsDepense.php"_s << 404;
        QTest::newRow("clients, none") << u"Liste clients"_s << u"searchClientExtract.php"_s << -1;
        QTest::newRow("stored query, dropped") << u"Rappels à envoyer"_s << u"getStatsCustom.php"_s << 0;
        QTest::newRow("stored query, error page") << u"Rappels à envoyer"_s << u"getStatsCustom.php"_s << 500;
        QTest::newRow("stored query, no rows") << u"Rappels à envoyer"_s << u"getStatsCustom.php"_s << -1;
    }
    void noFile()
    {
        QFETCH(QString, extraction);
        QFETCH(QString, script);
        QFETCH(int, status);
        EditorFixture f;
        const auto e = f.ready();
        e->onSelectExtraction(extraction);
        if (status == -1) {
            f.store().clients.clear();
            f.store().requeteRows.insert(u"3"_s, u"\n"_s);
        } else {
            wholeDemo(*e);
            Fault fault;
            if (status == 0)
                fault.drop = true;
            else
                fault.status = status;
            f.service.setFault(script, fault);
        }
        e->setParam(0, u"gardé"_s);
        QSignalSpy toasts(e.get(), &ExportEditor::toast);
        QSignalSpy written(e.get(), &ExportEditor::fileWritten);
        QVERIFY(runExport(*e));
        QCOMPARE(f.requests(script).size(), 1);
        QCOMPARE(toasts.size(), 1);
        if (status == -1)
            QCOMPARE(toasts.first().first().toString(), u"Aucune donnée à exporter"_s);
        QCOMPARE(written.size(), 0);
        QVERIFY(f.system.openedFiles.isEmpty());
        QCOMPARE(f.csvFiles(), QStringList());
        QCOMPARE(e->extraction(), extraction);
        QCOMPARE(e->param(0), u"gardé"_s);
    }

    // While an export runs, the buttons do nothing: one post.
    void secondPressIgnored()
    {
        EditorFixture f;
        const auto e = f.ready();
        wholeDemo(*e);
        Fault slow;
        slow.delayMs = 300;
        f.service.setFault(u"getStatsCaseHoraireV2.php"_s, slow);
        e->extractToFile();
        QVERIFY(e->isBusy());
        e->extractToFile();
        e->onSelectExtraction(u"Liste clients"_s);
        e->extractToFile();
        QTRY_VERIFY(!e->isBusy());
        QCOMPARE(f.requests(u"getStatsCaseHoraireV2.php"_s).size(), 1);
        QVERIFY(f.requests(u"searchClientExtract.php"_s).isEmpty());
        QCOMPARE(f.system.openedFiles.size(), 1);
    }

    // A file that cannot be written is said, and not opened.
    void writeFailureAlerted()
    {
        EditorFixture f;
        // The Documents folder's place is taken by a file.
        QFile blocker(f.dir.filePath(u"Documents"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const auto e = f.ready();
        e->onSelectExtraction(u"Liste clients"_s);
        QSignalSpy failed(e.get(), &ExportEditor::writeFailed);
        QVERIFY(runExport(*e));
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(failed.first().first().toString().contains(u"Liste-clients.csv"_s));
        QVERIFY(f.system.openedFiles.isEmpty());
    }

    // Without an initial address the mileage asks nothing and says so; with
    // one it runs the hook and writes what the hook built.
    void mileage()
    {
        EditorFixture f;
        std::optional<MileageJob> job;
        f.seams.mileageExport = [&job](const MileageJob &j, std::function<void(const MileageOutcome &)> done) {
            job = j;
            QMetaObject::invokeMethod(
                j.context,
                [done] {
                    done(MileageOutcome{u"TOILETTEUR;KM\n\"Julie\";\"1.0\""_s, {}, {}});
                },
                Qt::QueuedConnection);
        };
        ExportPageArgs noAddress = f.start();
        noAddress.params.setAdresseInitiale(QString());
        auto e = f.ready(noAddress);
        e->onSelectExtraction(u"Calcul Kilométrage"_s);
        QSignalSpy address(e.get(), &ExportEditor::addressError);
        e->extractToFile();
        QCOMPARE(address.size(), 1);
        QCOMPARE(address.first().first().toString(), u"\nVotre adresse initiale dans les paramètres"_s);
        QVERIFY(!job);
        QVERIFY(!e->isBusy());

        e = f.ready();
        e->onSelectExtraction(u"Calcul Kilométrage"_s);
        e->onSelectToiletteur(u"Julie"_s);
        QVERIFY(runExport(*e));
        QVERIFY(job);
        QCOMPARE(job->idToiletteur, u"11"_s);
        QCOMPARE(job->params.adresseInitiale(), f.store().params.adresseInitiale());
        QCOMPARE(readFileBytes(f.documentsFile(u"Calcul-Kilométrage.csv"_s)),
                 QByteArray("TOILETTEUR;KM\r\n\"Julie\";\"1.0\""));
    }
};

QTEST_GUILESS_MAIN(TestExportEditor)
#include "tst_exporteditor.moc"
