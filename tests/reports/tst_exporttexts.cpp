// The exports screen's rules without requests: the fields each extraction
// shows, the file names, the revenue, client and expense files as golden
// bytes read back by Python's csv module, and the filling of a stored
// query's placeholders.

#include <QtTest>

#include "csvreader.h"
#include "foundation/io/files.h"
#include "foundation/io/revenuecsv.h"
#include "reports/exporttexts.h"
#include "support/golden.h"
#include "support/halfcents.h"

using namespace Qt::StringLiterals;

namespace
{

// Fills param1 to param6 from the list by position; missing entries stay unset and extra ones are
// ignored. The first three hold the words that switch on the groomer, start date and end date
// fields, the last three the labels of the free parameters.
RequeteInfo query(const QString &title, const QStringList &params)
{
    RequeteInfo q;
    q.setIdRequete(u"7"_s);
    q.setTitreRequete(title);
    using F = RequeteInfo::Field;
    const F fields[] = {F::param1, F::param2, F::param3, F::param4, F::param5, F::param6};
    for (int i = 0; i < params.size() && i < 6; ++i)
        q.setText(fields[i], params.at(i));
    return q;
}

// Covers capitals, unknown words, a title clashing with a fixed extraction and a title used twice.
// The order matters: the first "Mixte" must stay ahead of the empty one.
QList<RequeteInfo> queries()
{
    return {
        query(u"Mixte"_s, {u"TOILETTEUR"_s, u"datedebut"_s, u""_s, u"Ville"_s, u""_s, u""_s}),
        query(u"Tout"_s, {u"Toiletteur"_s, u"DateDebut"_s, u"DateFin"_s, u"Ville"_s, u"Code"_s, u"Montant min."_s}),
        query(u"Rien"_s, {u"groomer"_s, u"date"_s, u"fin"_s, u""_s, u""_s, u""_s}),
        // Shadowed by the fixed extraction of the same name.
        query(u"Liste clients"_s, {u"toiletteur"_s, u"datedebut"_s, u"datefin"_s, u"X"_s, u""_s, u""_s}),
        // The first of a title is the one used.
        query(u"Mixte"_s, {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}),
    };
}

// The amounts and rates are text because that is how the appointment stores them, which lets a row
// hold "n/a", "2,5" or nothing. A rate with a minus sign means that the tax is already included in
// prixFinal.
struct Paid {
    QString idRecu, prenomT, nomT, prenomC, nomC, animal, service, type, prixFinal, prixAvTx, tps, tvq, tip;
};

// Every payment falls on the same day, and its id is "9" before the receipt number, as in 94001,
// so distinct receipts give distinct appointments.
CaseHoraire paid(const Paid &p)
{
    CaseHoraire c;
    c.setIdCaseHoraire(u"9"_s + p.idRecu);
    c.setTypeCase(u"1"_s);
    c.setDateJour(u"2024-05-15"_s);
    c.setIdRecu(p.idRecu);
    c.setPrenomToiletteur(p.prenomT);
    c.setNomToiletteur(p.nomT);
    c.setPrenomClient(p.prenomC);
    c.setNomClient(p.nomC);
    c.setNomAnimal(p.animal);
    c.setDescSoins(p.service);
    c.setTypePaiement(p.type);
    c.setPrixFinal(p.prixFinal);
    c.setPrixAvTx(p.prixAvTx);
    c.setTauxTPS(p.tps);
    c.setTauxTVQ(p.tvq);
    c.setTip(p.tip);
    return c;
}

// Each payment type and none, taxes added and included, an apostrophe, an
// accent, a "’", a text a spreadsheet would run, and amounts that do not read.
QList<CaseHoraire> revenueFixture()
{
    return {
        paid({u"4001"_s, u"Éloïse"_s, u"Côté"_s, u"Marie"_s, u"D'Amour"_s, u"Filou"_s, u"Bain & coupe"_s, u"débit"_s,
              u"100"_s, u"114.98"_s, u"0.05"_s, u"0.09975"_s, u"5"_s}),
        paid({u"4002"_s, u"Marc"_s, u"Gagnon"_s, u"=HYPERLINK(\"x\")"_s, u"Roy"_s, u"Pompon"_s, u"Coupe d’été"_s,
              u"argent"_s, u"114.98"_s, u"100.00"_s, u"-0.05"_s, u"-0.09975"_s, u""_s}),
        paid({u"4003"_s, u"Julie"_s, u"Tremblay"_s, u"Léa"_s, u"Dubé"_s, u"Mini"_s, u"Griffes"_s, u"crédit"_s, u"20"_s,
              u"22.99"_s, u"0.05"_s, u"0.09975"_s, u"2,5"_s}),
        paid({u"4004"_s, u"Julie"_s, u"Tremblay"_s, u"Paul"_s, u"Roy"_s, u"Tobi"_s, u"Bain"_s, u"virement"_s, u"10"_s,
              u"11.50"_s, u"0.05"_s, u"0.09975"_s, u"0"_s}),
        paid({u"4005"_s, u"Julie"_s, u"Tremblay"_s, u"Anne"_s, u"Roy"_s, u"Mini"_s, u"Bain"_s, u""_s, u"n/a"_s,
              u"5.75"_s, u"abc"_s, u"0.09975"_s, u"1"_s}),
    };
}

// The list follows the column order of the client file, so a fixture row can be compared with the
// row read back. A shorter list leaves the remaining fields unset.
ClientInfo client(const QStringList &f)
{
    ClientInfo c;
    using F = ClientInfo::Field;
    const F fields[] = {F::nomClient,  F::prenomClient, F::actif, F::animaux, F::telMaison, F::telCell, F::courriel,
                        F::adresseDep, F::anniversaire, F::note,  F::note2,   F::note3,     F::note4};
    for (int i = 0; i < f.size() && i < 13; ++i)
        c.setText(fields[i], f.at(i));
    return c;
}

QList<ClientInfo> clientFixture()
{
    return {
        client({u"D'Amour"_s, u"Marie"_s, u"1"_s, u"Filou, Mimi"_s, u"4505551234"_s, u"450555123"_s,
                u"marie@exemple.test"_s, u"12 rue des Érables, Granby"_s, u"1990-04-01"_s, u"=1+1"_s,
                u"Allergique au “poulet”"_s, u"Ligne 1\nLigne 2"_s, u"L’entrée arrière"_s}),
        client({u"Côté"_s, u"Éloïse"_s, u"0"_s, u""_s, u""_s, u"5145550000"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s,
                u"Dit \"Lou\""_s}),
    };
}

// Same order as the columns of the expense file, with TVQ before TPS. bareReference passes just
// the first two values and leaves the others empty.
DepenseInfo depense(const QStringList &f)
{
    DepenseInfo d;
    using F = DepenseInfo::Field;
    const F fields[] = {F::refNum,         F::dateDepense, F::descDepense,    F::adresseDep, F::adresseDest,
                        F::retourDomicile, F::km,          F::montantDepense, F::montantTvq, F::montantTps,
                        F::montantTotal,   F::image1,      F::image2};
    for (int i = 0; i < f.size() && i < 13; ++i)
        d.setText(fields[i], f.at(i));
    return d;
}

QList<DepenseInfo> depenseFixture()
{
    return {
        depense({u"F-1001"_s, u"2024-05-01"_s, u"Shampoing d'été"_s, u"1200 rue Principale, Granby"_s,
                 u"Fournisseur Côté"_s, u"1"_s, u"24"_s, u"75.00"_s, u"7.48"_s, u"3.75"_s, u"86.23"_s,
                 u"facture 1.jpg"_s, u"recu.png"_s}),
        depense({u"A;B \"2\""_s, u"2024-05-02"_s, u"=cmd’"_s, u""_s, u""_s, u"0"_s, u"12,5"_s, u"10"_s, u"1"_s, u""_s,
                 u"n/a"_s, u""_s, u""_s}),
        depense({u"=2+2"_s, u"2024-05-03"_s, u"Lames"_s, u""_s, u""_s, u""_s, u"x"_s, u"130"_s, u"12.97"_s, u"6.50"_s,
                 u"149.47"_s, u""_s, u""_s}),
        depense({u""_s, u"2024-05-04"_s, u"Sans référence"_s, u""_s, u""_s, u""_s, u"0"_s, u"1"_s, u"0"_s, u"0"_s,
                 u"1"_s, u""_s, u""_s}),
    };
}

// Fixes every part of the link except the image name, so the expected addresses are constant. The
// tests pass this function itself to depenseCsv, which calls it for the names it writes.
QString imageLink(const QString &name)
{
    return depenseImageLink(QUrl(u"https://stockage.exemple.test"_s), u"brevane-test"_s, u"42"_s, name);
}

QByteArray golden(const QString &name)
{
    return readFileBytes(goldenPath(name));
}

// Set BREVANE_WRITE_GOLDEN=1 to write the golden files anew after a
// deliberate change of a format (then read the diff).
void compareGolden(const QByteArray &bytes, const QString &name)
{
    // The file is closed when this block ends, before golden() reads it back. In this mode the
    // comparison below therefore only proves that the bytes reached the disk.
    if (qEnvironmentVariableIntValue("BREVANE_WRITE_GOLDEN") == 1) {
        QFile f(goldenPath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QCOMPARE(bytes, golden(name));
}

} // namespace

class TestExportTexts : public QObject
{
    Q_OBJECT
private slots:
    // The label column holds the three free parameters; an empty text means that the field is not
    // shown.
    void fieldsShown_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("toiletteur");
        QTest::addColumn<bool>("dateDebut");
        QTest::addColumn<bool>("dateFin");
        QTest::addColumn<QStringList>("labels");
        const QStringList none{u""_s, u""_s, u""_s};
        QTest::newRow("revenue") << u"Revenu-Service"_s << true << true << true << none;
        QTest::newRow("mileage") << u"Calcul Kilométrage"_s << true << true << true << none;
        QTest::newRow("expenses: no groomer") << u"Calcul dépenses"_s << false << true << true << none;
        QTest::newRow("clients: nothing") << u"Liste clients"_s << false << false << false << none;
        // Upper or lower case makes no difference to the words. The empty third parameter leaves
        // the end date out, and "Ville" in the fourth becomes the first label.
        QTest::newRow("query: capitals, one date, one parameter")
            << u"Mixte"_s << true << true << false << QStringList{u"Ville"_s, u""_s, u""_s};
        QTest::newRow("query: every field")
            << u"Tout"_s << true << true << true << QStringList{u"Ville"_s, u"Code"_s, u"Montant min."_s};
        // The field words must match exactly apart from case: "date" is not taken for "datedebut",
        // nor "fin" for "datefin".
        QTest::newRow("query: other words show nothing") << u"Rien"_s << false << false << false << none;
    }
    void fieldsShown()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, labels);
        const ExportFields f = exportFieldsFor(entry, queries());
        // QTEST compares with the named column of the current row, so these three columns need no
        // QFETCH.
        QTEST(f.toiletteur, "toiletteur");
        QTEST(f.dateDebut, "dateDebut");
        QTEST(f.dateFin, "dateFin");
        QCOMPARE((QStringList{f.paramLabels[0], f.paramLabels[1], f.paramLabels[2]}), labels);
    }

    // A stored query named like a fixed extraction never runs.
    void fixedNamesWin()
    {
        QVERIFY(!storedQueryFor(u"Liste clients"_s, queries()));
        // Two queries carry this title and the second has an empty param1, so the value shows
        // which one was found.
        QCOMPARE(storedQueryFor(u"Mixte"_s, queries())->param1(), u"TOILETTEUR"_s);
        QVERIFY(!storedQueryFor(u"Inconnue"_s, queries()));
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        QTest::newRow("revenue") << u"Revenu-Service"_s << u"Revenu-Service.csv"_s;
        QTest::newRow("blank and accent") << u"Calcul Kilométrage"_s << u"Calcul-Kilométrage.csv"_s;
        QTest::newRow("apostrophe goes") << u"Clients d'une ville"_s << u"Clients-dune-ville.csv"_s;
        // Dots and slashes both go, so the title can't lead out of the export folder.
        QTest::newRow("path climbing") << u"../../etc/passwd"_s << u"etcpasswd.csv"_s;
        QTest::newRow("drive and backslash") << u"C:\\Windows\\ventes"_s << u"CWindowsventes.csv"_s;
        // The blank becomes a dash while the reserved characters vanish without one, so "Totaux
        // <2024>" gives "Totaux-2024".
        QTest::newRow("reserved characters") << u"Totaux <2024>|?*\""_s << u"Totaux-2024.csv"_s;
        QTest::newRow("control characters") << u"a\u0001b\tc\nd"_s << u"abcd.csv"_s;
        QTest::newRow("leading dots") << u".cache"_s << u"cache.csv"_s;
        // A title made up of removed characters alone would leave a bare ".csv", so a fixed name
        // takes its place.
        QTest::newRow("nothing left") << u"'/..'"_s << u"export.csv"_s;
    }
    void fileName()
    {
        QFETCH(QString, title);
        const QString name = exportFileName(title);
        QTEST(name, "file");
        // Checked on each row on top of the expected text, so a new row can't settle on a name
        // that is not a plain file name.
        QVERIFY(isPlainBaseName(name));
    }

    void revenueTaxOnHalfCent_data() { addHalfCentRows(); }
    // Both taxes at the row's rate, taxes added and then included.
    void revenueTaxOnHalfCent()
    {
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(QString, tax);
        const CaseHoraire added = paid({u"4001"_s, u"Julie"_s, u"Tremblay"_s, u"Léa"_s, u"Dubé"_s, u"Mini"_s, u"Bain"_s,
                                        u"argent"_s, amount, u"999.99"_s, rate, rate, u"0"_s});
        // With taxes included the stored price must already hold both taxes, so it is amount + tax
        // + tax. Taking them out again has to give the same tax as adding them did on the first
        // line.
        const CaseHoraire included =
            paid({u"4002"_s, u"Julie"_s, u"Tremblay"_s, u"Léa"_s, u"Dubé"_s, u"Mini"_s, u"Bain"_s, u"argent"_s,
                  sumOfLines({amount, tax, tax}), u"999.99"_s, u'-' + rate, u'-' + rate, u"0"_s});
        const Result<QString> text = revenueCsv({added, included}, RevenueCsvStyle{UnreadableAmount::CountsZero, true});
        QVERIFY2(text, qPrintable(text.errorText()));
        const QList<QStringList> rows = pythonCsvRows(csvBytes(*text));
        // Cells 8 and 9 are TVQ and TPS. Both use the same rate here, so they must come out equal.
        QCOMPARE(rows.at(1).mid(8, 2), (QStringList{tax, tax}));
        QCOMPARE(rows.at(2).mid(8, 2), (QStringList{tax, tax}));
    }

    void revenueAddsUp_data() { addHalfCentBillRows(); }
    // The same bill with taxes added and included, each beside a stored
    // second amount that is not its total: every line and the totals row
    // read PRIX + TVQ + TPS = MONTANT, and the payment rows take the totals.
    void revenueAddsUp()
    {
        QFETCH(QString, prix);
        QFETCH(QString, tps);
        QFETCH(QString, tvq);
        QFETCH(QString, total);
        // The 999.99 is the stored second amount. It matches no real total, so it would stand out
        // if the file copied it instead of adding up the line.
        const CaseHoraire added = paid({u"4001"_s, u"Julie"_s, u"Tremblay"_s, u"Léa"_s, u"Dubé"_s, u"Mini"_s, u"Bain"_s,
                                        u"argent"_s, prix, u"999.99"_s, u"0.05"_s, u"0.09975"_s, u"0"_s});
        const CaseHoraire included =
            paid({u"4002"_s, u"Julie"_s, u"Tremblay"_s, u"Léa"_s, u"Dubé"_s, u"Mini"_s, u"Bain"_s, u"argent"_s, total,
                  u"999.99"_s, u"-0.05"_s, u"-0.09975"_s, u"0"_s});
        const Result<QString> text = revenueCsv({added, included}, RevenueCsvStyle{UnreadableAmount::CountsZero, true});
        QVERIFY2(text, qPrintable(text.errorText()));
        const QList<QStringList> rows = pythonCsvRows(csvBytes(*text));
        QCOMPARE(rows.at(1).mid(7, 4), (QStringList{prix, tvq, tps, total}));
        QCOMPARE(rows.at(2).mid(7, 4), rows.at(1).mid(7, 4));
        // Row 3 is the totals row, after the titles and the two bills. It sums the rounded lines:
        // each column must be exactly twice the cell above.
        const QStringList sums = rows.at(3).mid(7, 4);
        QCOMPARE(sums, (QStringList{sumOfLines({prix, prix}), sumOfLines({tvq, tvq}), sumOfLines({tps, tps}),
                                    sumOfLines({total, total})}));
        QCOMPARE(sumOfLines(sums.mid(0, 3)), sums.at(3));
        // Row 4 is the cash row. Both bills were paid in cash, so it must equal the grand total.
        QCOMPARE(rows.at(4).at(10), sums.at(3));
    }

    // The revenue file's bytes; both tax rules give the same line, amounts
    // that do not read count 0, sums are quoted, nothing after the last one.
    void revenueGolden()
    {
        const Result<QString> text = revenueCsv(revenueFixture(), RevenueCsvStyle{UnreadableAmount::CountsZero, true});
        QVERIFY(text);
        const QByteArray bytes = csvBytes(*text);
        compareGolden(bytes, u"Revenu-Service.csv"_s);
        QVERIFY(!bytes.endsWith('\n'));

        const QList<QStringList> rows = pythonCsvRows(bytes);
        // One title row, five payments, the totals row and four rows by payment type.
        QCOMPARE(rows.size(), 11);
        // The summary rows are padded with empty cells to the same 12 columns, so a spreadsheet
        // keeps the amounts under their titles.
        for (const QStringList &row : rows)
            QCOMPARE(row.size(), 12);
        QCOMPARE(rows.at(0).at(0), u"# Reçu"_s);
        // 100 x 0.09975 = 9.975 gives 9.98 and 100 x 0.05 gives 5.00, so the line adds up to
        // 114.98.
        QCOMPARE(rows.at(1), (QStringList{u"4001"_s, u"Éloïse Côté"_s, u"2024-05-15"_s, u"Marie D'Amour"_s, u"Filou"_s,
                                          u"Bain & coupe"_s, u"débit"_s, u"100.00"_s, u"9.98"_s, u"5.00"_s, u"114.98"_s,
                                          u"5.00"_s}));
        // The guard is an apostrophe before the whole cell, put there after first and last name
        // are joined. The typographic apostrophe in the service becomes a plain one.
        QCOMPARE(rows.at(2).mid(3, 4),
                 (QStringList{u"'=HYPERLINK(\"x\") Roy"_s, u"Pompon"_s, u"Coupe d'été"_s, u"argent"_s}));
        // Taxes included: 114.98 / 1.14975 is about 100.004, so the price is 100.00 and the taxes
        // match the line above. The blank tip is written as 0.00.
        QCOMPARE(rows.at(2).mid(7), rows.at(1).mid(7, 4) << u"0.00"_s);
        // The stored 22.99 is 20 x 1.14975 rounded once; the line adds its own taxes.
        QCOMPARE(rows.at(3).mid(7), (QStringList{u"20.00"_s, u"2.00"_s, u"1.00"_s, u"23.00"_s, u"2.50"_s}));
        // A price that counts 0 has a total of 0, whatever was stored beside it.
        QCOMPARE(rows.at(5).mid(7), (QStringList{u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"1.00"_s}));
        // Prices 100 + 100 + 20 + 10 + 0 = 230.00, TVQ 9.98 + 9.98 + 2.00 + 1.00 + 0 = 22.96, TPS
        // 5 + 5 + 1 + 0.50 + 0 = 11.50. Together they make the 264.46 in the amount column.
        QCOMPARE(rows.at(6).mid(6),
                 (QStringList{u"TOTAL:"_s, u"230.00"_s, u"22.96"_s, u"11.50"_s, u"264.46"_s, u"8.50"_s}));
        QCOMPARE(rows.at(7).mid(6), (QStringList{u"ARGENT:"_s, u""_s, u""_s, u""_s, u"114.98"_s, u"0.00"_s}));
        // "virement" is none of the three named types, so its 11.50 lands in a row of its own. The
        // four rows add up to 114.98 + 11.50 + 114.98 + 23.00 = 264.46, the grand total.
        QCOMPARE(rows.at(8).mid(10), (QStringList{u"11.50"_s, u"0.00"_s}));
        QCOMPARE(rows.at(9).mid(6), (QStringList{u"DEBIT:"_s, u""_s, u""_s, u""_s, u"114.98"_s, u"5.00"_s}));
        // The tips by type come to 7.50 and not 8.50: the payment without a type has a tip of
        // 1.00, which only the totals row counts.
        QCOMPARE(rows.at(10).mid(6), (QStringList{u"CREDIT:"_s, u""_s, u""_s, u""_s, u"23.00"_s, u"2.50"_s}));
    }

    void clientsGolden()
    {
        const QByteArray bytes = csvBytes(clientListCsv(clientFixture()));
        compareGolden(bytes, u"Liste-clients.csv"_s);
        QVERIFY(bytes.endsWith(";\r\n"));

        const QList<QStringList> rows = pythonCsvRows(bytes);
        // The title row and two clients. The line break inside a note must stay within its quoted
        // cell, or the reader would find a fourth row.
        QCOMPARE(rows.size(), 3);
        // Every line ends with ";": one empty field more than the titles.
        for (const QStringList &row : rows) {
            QCOMPARE(row.size(), 14);
            QCOMPARE(row.last(), u""_s);
        }
        QCOMPARE(rows.at(0).at(1), u"PRÉNOM"_s);
        QCOMPARE(rows.at(0).at(2), u"actif"_s);
        // Ten digits are grouped as 450-555-1234, while the nine-digit number is left as stored.
        // The curly quotes become straight ones, and the line break inside the note is written as
        // CRLF like those between the lines.
        QCOMPARE(rows.at(1).mid(0, 13),
                 (QStringList{u"D'Amour"_s, u"Marie"_s, u"1"_s, u"Filou, Mimi"_s, u"450-555-1234"_s, u"450555123"_s,
                              u"marie@exemple.test"_s, u"12 rue des Érables, Granby"_s, u"1990-04-01"_s, u"'=1+1"_s,
                              u"Allergique au \"poulet\""_s, u"Ligne 1\r\nLigne 2"_s, u"L'entrée arrière"_s}));
        QCOMPARE(rows.at(2).at(5), u"514-555-0000"_s);
        QCOMPARE(rows.at(2).at(12), u"Dit \"Lou\""_s);
    }

    void depensesGolden()
    {
        const QByteArray bytes = csvBytes(depenseCsv(depenseFixture(), imageLink));
        compareGolden(bytes, u"Calcul-depenses.csv"_s);
        // The file stops right after the grand total, with no line break and no empty image cells.
        QVERIFY(bytes.endsWith("\"236.70\""));
        // The plain reference stands bare.
        QVERIFY(bytes.contains("\r\nF-1001;\"2024-05-01\";"));

        const QList<QStringList> rows = pythonCsvRows(bytes);
        QCOMPARE(rows.size(), 6);
        // The totals row is left out here because it has 11 cells, ending at the amount, where the
        // others have 13.
        for (const QStringList &row : rows.mid(0, 5))
            QCOMPARE(row.size(), 13);
        QCOMPARE(rows.at(0).at(2), u"Description de la dépense"_s);
        // The image name is percent-encoded inside the link: a blank becomes %20 and the slashes
        // of the folder %2F. The stored "1" is written as "Oui".
        QCOMPARE(rows.at(1),
                 (QStringList{u"F-1001"_s, u"2024-05-01"_s, u"Shampoing d'été"_s, u"1200 rue Principale, Granby"_s,
                              u"Fournisseur Côté"_s, u"Oui"_s, u"24"_s, u"75.00"_s, u"7.48"_s, u"3.75"_s, u"86.23"_s,
                              u"https://stockage.exemple.test/v0/b/brevane-test/o/"
                              "brevane%2F42%2Ffacture%201.jpg?alt=media"_s,
                              u"https://stockage.exemple.test/v0/b/brevane-test/o/"
                              "brevane%2F42%2Frecu.png?alt=media"_s}));
        // A reference holding ";" and quotes, or one a spreadsheet would run,
        // is quoted; amounts that do not read are 0.00; "KM" as stored.
        QCOMPARE(rows.at(2), (QStringList{u"A;B \"2\""_s, u"2024-05-02"_s, u"'=cmd'"_s, u""_s, u""_s, u"Non"_s,
                                          u"12,5"_s, u"10.00"_s, u"1.00"_s, u"0.00"_s, u"0.00"_s, u""_s, u""_s}));
        // An empty round-trip flag reads "Non", just like "0". The distance "x" is kept in its row
        // but counts 0 in the total.
        QCOMPARE(rows.at(3).mid(0, 7),
                 (QStringList{u"'=2+2"_s, u"2024-05-03"_s, u"Lames"_s, u""_s, u""_s, u"Non"_s, u"x"_s}));
        QCOMPARE(rows.at(4).at(0), u""_s);
        // Distances: 24 + 12.5 + 0 + 0 = 36.50, with the comma read as a decimal sign. The last
        // sum adds the stored totals, 86.23 + 0 + 149.47 + 1 = 236.70. It is 11.00 below the sum
        // of prices and taxes because the second expense's total does not read.
        QCOMPARE(rows.at(5), (QStringList{u""_s, u""_s, u""_s, u""_s, u""_s, u"TOTAL:"_s, u"36.50"_s, u"216.00"_s,
                                          u"21.45"_s, u"10.25"_s, u"236.70"_s}));
    }

    void emptyDepenses()
    {
        // The titles and a row of zeros are written even without expenses. The text uses a bare
        // "\n" here; the CRLF seen in the other tests comes from csvBytes.
        QCOMPARE(depenseCsv({}, imageLink),
                 u"No Réf.;DATE;Description de la dépense;Départ;Destination;Aller-retour;KM;PRIX;TVQ;TPS;MONTANT;"
                 "Url Image 1;Url Image 2\n;;;;;TOTAL:;\"0.00\";\"0.00\";\"0.00\";\"0.00\";\"0.00\""_s);
    }

    // The reference stands bare unless a spreadsheet would split, break or
    // run it; judged once brought to Latin-1, where a dash has become "-".
    void bareReference_data()
    {
        QTest::addColumn<QString>("refNum");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << u"F-1001"_s << u"F-1001"_s;
        // The dash becomes "-" in Latin-1, which can start a formula, so the cell is both guarded
        // and quoted. Judged before the conversion, it would have stood bare.
        QTest::newRow("en dash") << u"–tiret"_s << u"\"'-tiret\""_s;
        QTest::newRow("em dash") << u"—2"_s << u"\"'-2\""_s;
        // The curly quotes turn into straight ones, which then have to be doubled inside a quoted
        // cell.
        QTest::newRow("typographic quotes") << u"“A”"_s << u"\"\"\"A\"\"\""_s;
        QTest::newRow("formula") << u"@SUM(A1)"_s << u"\"'@SUM(A1)\""_s;
        QTest::newRow("separator") << u"A;B"_s << u"\"A;B\""_s;
        // A leading carriage return is guarded like a formula sign and also quoted.
        QTest::newRow("carriage return first") << u"\rx"_s << u"\"'\rx\""_s;
        QTest::newRow("empty") << u""_s << u""_s;
    }
    void bareReference()
    {
        QFETCH(QString, refNum);
        QFETCH(QString, field);
        const QString line = depenseCsv({depense({refNum, u"2024-05-01"_s})}, imageLink).section(u'\n', 1, 1);
        // The date is part of the expected start, so the text fails if anything follows the
        // reference before its separator.
        QVERIFY2(line.startsWith(field + u";\"2024-05-01\";"_s), qPrintable(line));
    }

    // The stored query's titles and rows read as cells and written again:
    // titles bare where they can be, row cells quoted, every one guarded.
    void storedQueryFile_data()
    {
        QTest::addColumn<QString>("titles");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("file");
        const QString t = u"DATE;CLIENT"_s;
        QTest::newRow("the service's quoted rows")
            << t << u"\"2024-05-15\";\"Zoé Roy\"\n"_s << u"DATE;CLIENT\n\"2024-05-15\";\"Zoé Roy\"\n"_s;
        QTest::newRow("bare cells") << t << u"a;12.5\n"_s << u"DATE;CLIENT\n\"a\";\"12.5\"\n"_s;
        // A minus is guarded as well, so even the plain number -4 gets an apostrophe. The rows
        // came without a final line break, and none is added.
        QTest::newRow("formulas") << t << u"=1+2;@SUM(A1:A2)\n+3;-4"_s
                                  << u"DATE;CLIENT\n\"'=1+2\";\"'@SUM(A1:A2)\"\n\"'+3\";\"'-4\""_s;
        // The guard looks at the content of a cell, so quotes around the formula do not hide it. A
        // leading tab is guarded too.
        QTest::newRow("quoted formula, tab, en dash")
            << t << u"\"=x\";\"\ty\";–5\n"_s << u"DATE;CLIENT\n\"'=x\";\"'\ty\";\"'-5\"\n"_s;
        // The line break and separator between quotes belong to the cell; splitting the text on
        // "\n" or ";" first would cut it into pieces.
        QTest::newRow("quote, separator and line break in a cell")
            << t << u"\"a;\"\"b\"\"\nc\";d\n"_s << u"DATE;CLIENT\n\"a;\"\"b\"\"\nc\";\"d\"\n"_s;
        // A separator at the end of a line makes one more empty cell, so ";x;" has three. An empty
        // line stays empty and does not become a line with one empty cell.
        QTest::newRow("CRLF lines, empty cells and lines")
            << t << u";x;\r\n\r\nb\r\n"_s << u"DATE;CLIENT\n\"\";\"x\";\"\"\n\n\"b\"\n"_s;
        QTest::newRow("no rows") << t << u""_s << u"DATE;CLIENT\n"_s;
        // Titles are quoted only where needed: the first because it is guarded, the second because
        // it contains quotes. The number of cells in a row need not match the titles.
        QTest::newRow("a title that would run") << u"=A;B \"x\""_s << u"1\n"_s << u"\"'=A\";\"B \"\"x\"\"\"\n\"1\"\n"_s;
    }
    void storedQueryFile()
    {
        QFETCH(QString, titles);
        QFETCH(QString, rows);
        RequeteInfo q = query(u"Q"_s, {});
        q.setColEntetes(titles);
        QTEST(storedQueryCsv(q, rows), "file");
    }

    void storedQuery_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("libre1");
        QTest::addColumn<QString>("libre2");
        QTest::addColumn<QString>("idToiletteur");
        QTest::addColumn<QString>("dateDebut");
        QTest::addColumn<QString>("expected"); // "!" and the message when refused
        // Each occurrence of a placeholder is replaced, not just the first. The end date
        // 2024-05-31 comes from the test body.
        QTest::newRow("a date twice, every kind")
            << u"SELECT * FROM t WHERE d >= '@param2' AND d2 >= '@param2' AND d <= '@param3' AND g = @param1"_s << u""_s
            << u""_s << u"12"_s << u"2024-05-01"_s
            << u"SELECT * FROM t WHERE d >= '2024-05-01' AND d2 >= '2024-05-01' AND d <= '2024-05-31' AND g = 12"_s;
        // The typed value is O'Brien \' x. Its backslash becomes two and each apostrophe becomes
        // two, so neither can end the quoted text in the query.
        QTest::newRow("apostrophe and backslash doubled")
            << u"WHERE nom = '@param4'"_s << u"O'Brien \\' x"_s << u""_s << u"1001"_s << u"2024-05-01"_s
            << u"WHERE nom = 'O''Brien \\\\'' x'"_s;
        // The first value contains "@param5" and the second "@param1", and both must come out as
        // typed. Replacing one placeholder after another over the whole text would fill them in
        // again.
        QTest::newRow("a value is never read for placeholders")
            << u"'@param4' '@param5'"_s << u"@param5"_s << u"@param1"_s << u"12"_s << u"2024-05-01"_s
            << u"'@param5' '@param1'"_s;
        // The percent signs belong to the stored query and stay around the inserted value.
        QTest::newRow("plain value as typed")
            << u"'%@param4%'"_s << u"Granby"_s << u""_s << u"12"_s << u"2024-05-01"_s << u"'%Granby%'"_s;
        // In this query @param1 stands without quotes, so doubling apostrophes would not help.
        // Anything but digits is refused.
        QTest::newRow("a groomer id that is not digits")
            << u"g = @param1"_s << u""_s << u""_s << u"1 OR 1=1"_s << u"2024-05-01"_s << u"!Toiletteur invalide"_s;
        QTest::newRow("a date that is not one")
            << u"'@param2'"_s << u""_s << u""_s << u"12"_s << u"2024-05-01' OR '1'='1"_s << u"!Date invalide"_s;
        // The shape is right but February 2024 has 29 days, so the date is checked against the
        // calendar as well.
        QTest::newRow("no such day") << u"'@param2'"_s << u""_s << u""_s << u"12"_s << u"2024-02-30"_s
                                     << u"!Date invalide"_s;
        // The message names the field by its label, "Ville" for the first free value, because that
        // is what the user sees on the screen.
        QTest::newRow("a control character")
            << u"'@param4'"_s << u"a\u0000b"_s << u""_s << u"12"_s << u"2024-05-01"_s << u"!« Ville »"_s;
        QTest::newRow("a line break") << u"'@param5'"_s << u""_s << u"a\nb"_s << u"12"_s << u"2024-05-01"_s
                                      << u"!« Code »"_s;
        // Three of these values would be refused in a query that used them. They are checked only
        // where their placeholder occurs.
        QTest::newRow("unused values are not looked at")
            << u"SELECT 1"_s << u"a\u0001"_s << u""_s << u"x"_s << u"bad"_s << u"SELECT 1"_s;
    }
    void storedQuery()
    {
        QFETCH(QString, sql);
        QFETCH(QString, libre1);
        QFETCH(QString, libre2);
        QFETCH(QString, idToiletteur);
        QFETCH(QString, dateDebut);
        QFETCH(QString, expected);
        // The order is groomer, start, end, the three free values and their three labels. The free
        // values answer to @param4 and @param5, so the first label goes with @param4.
        const QueryValues values{
            idToiletteur, dateDebut, u"2024-05-31"_s, {libre1, libre2, u""_s}, {u"Ville"_s, u"Code"_s, u""_s}};
        const Result<QString> filled = fillStoredQuery(sql, values);
        if (expected.startsWith(u'!')) {
            // A refusal gives no text at all, so a half-filled query can't be run by mistake.
            QVERIFY(!filled);
            QVERIFY2(filled.errorText().contains(expected.mid(1)), qPrintable(filled.errorText()));
        } else {
            QVERIFY2(filled, qPrintable(filled.errorText()));
            QCOMPARE(*filled, expected);
        }
    }
};

// Nothing here needs a window, so a QCoreApplication is enough and the tests run without a
// display.
QTEST_GUILESS_MAIN(TestExportTexts)
#include "tst_exporttexts.moc"
