// The texts of the appointment actions, screen variant by screen variant:
// messages, date texts, receipt amounts and taxes, the appointment HTML and
// the mail subjects. Run in a zone with daylight saving.

#include <QTest>

#include "editors/actions/actiontexts.h"
#include "foundation/text/utils_numbers.h"
#include "support/halfcents.h"

using namespace Qt::StringLiterals;

namespace
{

// Checks the text builders against one fixed salon and one fixed appointment, with no service
// behind them. The settings hold templates with placeholder words, the record holds the values
// that replace them, and a variant of the record stands for a stay. Table rows name a builder, a
// screen and the full expected text, so a difference between screens shows as a difference between
// rows. The receipt and appointment page tests put in small templates of their own, with the words
// split by "|", so each value can be read alone.
ParamAppInfo settings()
{
    ParamAppInfo p;
    p.setNomSalon(u"Salon Poil"_s);
    p.setTelSalon(u"4505551234"_s);
    p.setMsgConfirmation(u"vNomSalon; RDV pour vNomAnimal: vRDV vNomAnimal"_s);
    p.setMsgTermine(u"vNomAnimal est prêt, vPrenomClient vNomClient! vNomSalon"_s);
    p.setMsgRappel(u"vPrenomClient vNomClient: vNomAnimal (vSoins) chez vNomSalon"_s);
    p.setMsg1(u"M1 vNomAnimal vRDV vNomSalon"_s);
    p.setMsg2(u"M2 vRDV"_s);
    p.setNoTPS(u"111 RT"_s);
    p.setNoTVQ(u"222 TQ"_s);
    return p;
}

// 2024-03-10 is the day the clocks go forward in Toronto.
CaseHoraire caseHoraire()
{
    CaseHoraire c;
    c.setIdCaseHoraire(u"1234"_s);
    c.setIdRecu(u"R-77"_s);
    c.setTelCell(u"4505550000"_s);
    c.setNomAnimal(u"Filou"_s);
    c.setPrenomClient(u"Marie"_s);
    // The apostrophe stays as it is in messages but must become &#39; in HTML, which the
    // placeholders test relies on.
    c.setNomClient(u"O'Brien"_s);
    c.setDescSoins(u"Toilettage"_s);
    c.setDateJour(u"2024-03-10"_s);
    // Hours are decimal numbers: 9.5 is 09:30.
    c.setHreDebut(u"9.5"_s);
    c.setHreFin(u"11"_s);
    c.setNomToiletteur(u"Tremblay"_s);
    c.setPrenomToiletteur(u"Julie"_s);
    // At the two rates below, 50 gives 2.50 and 4.9875, printed as 4.99, which makes the 57.49
    // stored as the second amount.
    c.setPrixFinal(u"50"_s);
    c.setPrixAvTx(u"57.49"_s);
    c.setTauxTPS(u"0.05"_s);
    c.setTauxTVQ(u"0.09975"_s);
    return c;
}

// The name "pension" in place of a toiletteur's is all that makes a stay. Date, hours and prices
// stay the same, so a different result can only come from that name.
CaseHoraire stay()
{
    CaseHoraire c = caseHoraire();
    c.setNomToiletteur(u"pension"_s);
    return c;
}

// The amount is passed as text, so rows can hold a decimal comma or something that is not a
// number.
SoinsExtraInfo extra(const QString &desc, const QString &amount)
{
    SoinsExtraInfo e;
    e.setDescSoinsExtra(desc);
    e.setMontantSoinsExtra(amount);
    return e;
}

} // namespace

// Table columns store their cells by meta type, and this declares the enum as one.
Q_DECLARE_METATYPE(ActionScreen)

class TestActionTexts : public QObject
{
    Q_OBJECT
private slots:
    void smsRequests_data();
    void smsRequests();
    void clipboardTexts_data();
    void clipboardTexts();
    void dateTexts_data();
    void dateTexts();
    void receiptAmounts_data();
    void receiptAmounts();
    void receiptNeedsReadableRates();
    void receiptTaxOnHalfCent_data();
    void receiptTaxOnHalfCent();
    void receiptAddsUp_data();
    void receiptAddsUp();
    void rdvHtml_data();
    void rdvHtml();
    void placeholders();
    void subjectsAndButtons();
    void mailAddresses_data();
    void mailAddresses();
};

void TestActionTexts::smsRequests_data()
{
    QTest::addColumn<QString>("builder");
    QTest::addColumn<ActionScreen>("screen");
    QTest::addColumn<bool>("pension");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("idCaseHoraire");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");

    // The expected script depends on the screen: confirmations from the main screen go to the _v1
    // script and all the other rows to the older one.
    const QString v1 = u"insertSendSms_v1.php"_s;
    const QString v0 = u"insertSendSms.php"_s;
    // vRDV is replaced by a date that ends with a line break, and the space that follows the word
    // in the template stays, hence the "\n " before the last name.
    QTest::newRow("confirmation, editor") << "confirmation" << ActionScreen::Editor << false << v0 << "1234"
                                          << "1"
                                          << "Salon Poil; RDV pour Filou: Le dimanche 10 mars\n09:30\n Filou";
    QTest::newRow("confirmation, client screen")
        << "confirmation" << ActionScreen::ClientScreen << false << v0 << "1234"
        << "1"
        << "Salon Poil; RDV pour Filou: Le dimanche 10 mars\n09:30\n Filou";
    // Unlike the other two screens, the main screen writes the date without "Le " in front.
    QTest::newRow("confirmation, main screen") << "confirmation" << ActionScreen::MainScreen << false << v1 << "1234"
                                               << "1"
                                               << "Salon Poil; RDV pour Filou: dimanche 10 mars\n09:30\n Filou";
    // For a stay, the main screen takes out "pour vNomAnimal" and the later vNomAnimal but leaves
    // vRDV in the message as it stands.
    QTest::newRow("confirmation, main screen, stay")
        << "confirmation" << ActionScreen::MainScreen << true << v1 << "1234"
        << "1"
        << "Salon Poil; RDV : vRDV ";
    // The editor makes no difference for a stay: the message equals that of an ordinary
    // appointment.
    QTest::newRow("confirmation, editor, stay") << "confirmation" << ActionScreen::Editor << true << v0 << "1234"
                                                << "1"
                                                << "Salon Poil; RDV pour Filou: Le dimanche 10 mars\n09:30\n Filou";
    // "vos animaux" takes the place of each animal name. The id 555 and the telephone come from
    // the arguments, not from the record.
    QTest::newRow("group confirmation") << "groupConfirmation" << ActionScreen::MainScreen << false << v0 << "555"
                                        << "1"
                                        << "Salon Poil; RDV pour vos animaux: dimanche 10 mars\n09:30\n vos animaux";
    // This builder fills the animal and salon words only; the client's two words stay in the
    // message.
    QTest::newRow("care finished") << "soinsTermines" << ActionScreen::Editor << false << v0 << "1234"
                                   << "7"
                                   << "Filou est prêt, vPrenomClient vNomClient! vNomSalon";
    QTest::newRow("group care finished") << "groupSoinsTermines" << ActionScreen::MainScreen << false << v0 << "555"
                                         << "7"
                                         << "vos animaux est prêt, vPrenomClient vNomClient! vNomSalon";
    // A reminder is sent with id 0, not with the appointment's own id, and it does fill the
    // client's names and the care.
    QTest::newRow("reminder") << "rappel" << ActionScreen::MainScreen << false << v0 << "0"
                              << "6"
                              << "Marie O'Brien: Filou (Toilettage) chez Salon Poil";
}

void TestActionTexts::smsRequests()
{
    QFETCH(QString, builder);
    QFETCH(ActionScreen, screen);
    QFETCH(bool, pension);
    const CaseHoraire record = pension ? stay() : caseHoraire();
    const QString groupTel = u"4505559999"_s;
    // Begins as an error and is replaced by whichever branch runs. The last branch takes any name
    // not listed above it, so a misspelt builder in the table is run as a reminder.
    Result<SmsRequest> request = ServiceError{};
    if (builder == u"confirmation"_s)
        request = confirmationRequest(screen, settings(), record);
    else if (builder == u"groupConfirmation"_s)
        request = confirmationGroupRequest(settings(), record, u"555"_s, groupTel);
    else if (builder == u"soinsTermines"_s)
        request = soinsTerminesRequest(settings(), record);
    else if (builder == u"groupSoinsTermines"_s)
        request = soinsTerminesGroupRequest(settings(), u"555"_s, groupTel);
    else
        request = rappelRequest(settings(), record);
    QVERIFY2(request.ok(), qPrintable(request.errorText()));

    QFETCH(QString, idCaseHoraire);
    QFETCH(QString, type);
    QFETCH(QString, message);
    // Group builders are recognised by the start of their name. Their number ends in 9999 and the
    // record's in 0000, so a request that used the wrong one would show.
    const QString tel = builder.startsWith(u"group"_s) ? groupTel : record.telCell();
    // Lists of pairs compare in order, so the order of the fields is checked along with their
    // values. messageId is empty and sentStatus is 1 for every row.
    const QList<QPair<QString, QString>> fields = {
        {u"idCaseHoraire"_s, idCaseHoraire}, {u"telCell"_s, tel}, {u"message"_s, message},
        {u"messageId"_s, QString()},         {u"type"_s, type},   {u"sentStatus"_s, u"1"_s}};
    QTEST(request->script, "script");
    QCOMPARE(request->fields(), fields);
}

void TestActionTexts::clipboardTexts_data()
{
    QTest::addColumn<QString>("builder");
    QTest::addColumn<ActionScreen>("screen");
    QTest::addColumn<bool>("pension");
    QTest::addColumn<QString>("text");

    // Only the ";" itself is replaced; the space after it stays and begins the next line.
    QTest::newRow("confirmation cell: ';' becomes a line break")
        << "cell" << ActionScreen::Editor << false << "Salon Poil\n RDV pour Filou: dimanche 10 mars\n09:30\n Filou";
    // The date text handed to the builder is used as given, and unlike the main screen's message
    // for a stay, the animal is still named.
    QTest::newRow("confirmation cell, stay: the web service's text")
        << "cell" << ActionScreen::ClientScreen << true << "Salon Poil\n RDV pour Filou: du 10 au 12 mars Filou";
    // The same template as in the next row: the main screen fills vPrenomClient and vNomClient,
    // the editor leaves them.
    QTest::newRow("phone care finished, main screen names the client")
        << "phoneSoins" << ActionScreen::MainScreen << false << "Filou est prêt, Marie O'Brien! Salon Poil";
    QTest::newRow("phone care finished, editor")
        << "phoneSoins" << ActionScreen::Editor << false << "Filou est prêt, vPrenomClient vNomClient! Salon Poil";
    // These messages use the one-line date, with a comma after the weekday and no line breaks.
    QTest::newRow("message 1") << "msg1" << ActionScreen::MainScreen << false
                               << "M1 Filou dimanche, 10 mars 09:30 Salon Poil";
    QTest::newRow("message 2") << "msg2" << ActionScreen::ClientScreen << false << "M2 dimanche, 10 mars 09:30";
    QTest::newRow("by hand: confirmation keeps vNomSalon")
        << "handConfirmation" << ActionScreen::MainScreen << false
        << "vNomSalon; RDV pour Filou: dimanche, 10 mars 09:30 Filou";
    QTest::newRow("by hand: care finished")
        << "handSoins" << ActionScreen::MainScreen << false << "Filou est prêt, vPrenomClient vNomClient! vNomSalon";
    QTest::newRow("reminder by hand") << "rappel" << ActionScreen::MainScreen << false
                                      << "Marie O'Brien: Filou (Toilettage) chez Salon Poil";
}

void TestActionTexts::clipboardTexts()
{
    QFETCH(QString, builder);
    QFETCH(ActionScreen, screen);
    QFETCH(bool, pension);
    const CaseHoraire record = pension ? stay() : caseHoraire();
    const ParamAppInfo p = settings();
    Result<QString> text = ServiceError{};
    // Every "cell" row gets the stay's text, so the row for an ordinary appointment also shows
    // that it is ignored there. The screen matters only to phoneSoins.
    if (builder == u"cell"_s)
        text = confirmationCellText(p, record, u"du 10 au 12 mars"_s);
    else if (builder == u"phoneSoins"_s)
        text = phoneSoinsTermineText(screen, p, record);
    else if (builder == u"msg1"_s)
        text = phoneMessageText(p.msg1(), p, record);
    else if (builder == u"msg2"_s)
        text = phoneMessageText(p.msg2(), p, record);
    else if (builder == u"handConfirmation"_s)
        text = handConfirmationText(p, record);
    else if (builder == u"handSoins"_s)
        text = handSoinsTerminesText(p, record.nomAnimal());
    else
        text = rappelText(p, record);
    QVERIFY2(text.ok(), qPrintable(text.errorText()));
    QTEST(*text, "text");
}

void TestActionTexts::dateTexts_data()
{
    QTest::addColumn<QString>("dateJour");
    QTest::addColumn<QString>("hreDebut");
    QTest::addColumn<QString>("twoLines"); // "" when it cannot be built
    QTest::addColumn<QString>("oneLine");

    QTest::newRow("half hour") << "2024-06-03"
                               << "9.5"
                               << "lundi 3 juin\n09:30\n"
                               << "lundi, 3 juin 09:30";
    // 0.99 of an hour is 59.4 minutes, which gives 59; the hour must not tip over to 10:00.
    QTest::newRow("nearest minute") << "2024-06-03"
                                    << "9.99"
                                    << "lundi 3 juin\n09:59\n"
                                    << "lundi, 3 juin 09:59";
    // 02:30 does not exist in Toronto on that day, yet the text must show the hour as stored and
    // not one moved to 03:30.
    QTest::newRow("hour skipped by the clock change") << "2024-03-10"
                                                      << "2.5"
                                                      << "dimanche 10 mars\n02:30\n"
                                                      << "dimanche, 10 mars 02:30";
    // 01:15 happens twice on that day; the text is the same for both and must not shift by an
    // hour.
    QTest::newRow("hour repeated by the clock change") << "2024-11-03"
                                                       << "1.25"
                                                       << "dimanche 3 novembre\n01:15\n"
                                                       << "dimanche, 3 novembre 01:15";
    // Only the date part is read: the midnight after it must not replace the hour, which comes
    // from hreDebut.
    QTest::newRow("date with a time after it") << "2024-12-24 00:00:00"
                                               << "14"
                                               << "mardi 24 décembre\n14:00\n"
                                               << "mardi, 24 décembre 14:00";
    // Day first with slashes is refused, not guessed at, so both forms of the date must fail.
    QTest::newRow("unreadable date") << "24/12/2024"
                                     << "14"
                                     << ""
                                     << "";
}

void TestActionTexts::dateTexts()
{
    CaseHoraire record = caseHoraire();
    QFETCH(QString, dateJour);
    QFETCH(QString, hreDebut);
    QFETCH(QString, twoLines);
    QFETCH(QString, oneLine);
    record.setDateJour(dateJour);
    record.setHreDebut(hreDebut);
    const Result<QString> two = twoLineDate(record);
    const Result<QString> one = oneLineDate(record);
    // An empty expected text stands for a failure. Success is compared first, so the texts below
    // are only read when there is one.
    QCOMPARE(two.ok(), !twoLines.isEmpty());
    QCOMPARE(one.ok(), !oneLine.isEmpty());
    if (two)
        QCOMPARE(*two, twoLines);
    if (one)
        QCOMPARE(*one, oneLine);
    // No message goes out without its date.
    QCOMPARE(confirmationRequest(ActionScreen::Editor, settings(), record).ok(), two.ok());
}

void TestActionTexts::receiptAmounts_data()
{
    QTest::addColumn<ActionScreen>("screen");
    QTest::addColumn<QString>("tauxTPS");
    QTest::addColumn<QString>("tauxTVQ");
    QTest::addColumn<QString>("noTPS");
    QTest::addColumn<QList<SoinsExtraInfo>>("extras");
    QTest::addColumn<QString>("expected");

    // Copies the markup of one extra's row exactly, with %1 for the description and %2 for the
    // amount; a change to the builder's markup has to be made here too.
    const QString row =
        u"\n<tr><td width='80%' class='purchase_item'><span class='f-fallback'>%1</span></td>"
        "<td class='align-right' width='20%' class='purchase_item'><span class='f-fallback'>%2</span></td></tr>"_s;
    // Values follow the template set in receiptAmounts: total less extras, grand total, sub-total,
    // the two tax labels, the two taxes, the extras. The rate is shown as a percentage without
    // padding, 0.09975 as 9.975%.
    QTest::newRow("no extras") << ActionScreen::Editor << "0.05"
                               << "0.09975"
                               << "111 RT" << QList<SoinsExtraInfo>()
                               << "50.00|57.49|50.00|TPS: 111 RT (5%)|TVQ: 222 TQ (9.975%)|2.50|4.99|";
    // "12,345" is read with its decimal comma and rounded to 12.35, so the first value is 50 -
    // 12.35 = 37.65; taking away the unrounded 12.345 would give 37.66. An unreadable amount
    // counts as zero but keeps its row.
    QTest::newRow("extras rounded before the sum")
        << ActionScreen::Editor << "0.05"
        << "0.09975"
        << "111 RT"
        << QList<SoinsExtraInfo>{extra(u"Griffes"_s, u"12,345"_s), extra(u"Boucle"_s, u"0"_s),
                                 extra(u"Erreur"_s, u"abc"_s)}
        << u"37.65|57.49|50.00|TPS: 111 RT (5%)|TVQ: 222 TQ (9.975%)|2.50|4.99|"_s + row.arg(u"Griffes"_s, u"12.35"_s) +
               row.arg(u"Boucle"_s, u"0.00"_s) + row.arg(u"Erreur"_s, u"0.00"_s);
    // 0.004 rounds to zero and so prints as "-" on this screen, where the editor prints 0.00. Only
    // the 5.00 is deducted, and the description is escaped for HTML.
    QTest::newRow("main screen writes a free extra as -")
        << ActionScreen::MainScreen << "0.05"
        << "0.09975"
        << "111 RT" << QList<SoinsExtraInfo>{extra(u"Boucle"_s, u"0.004"_s), extra(u"Nœud <rose>"_s, u"5"_s)}
        << u"45.00|57.49|50.00|TPS: 111 RT (5%)|TVQ: 222 TQ (9.975%)|2.50|4.99|"_s + row.arg(u"Boucle"_s, u"-"_s) +
               row.arg(u"Nœud &lt;rose&gt;"_s, u"5.00"_s);
    // A minus sign on the rates means that the price includes the taxes. 50 / 1.14975 gives 43.49,
    // whose taxes are 2.17 and 4.34, and the three add up to 50.00 again. The stored 57.49 plays
    // no part.
    QTest::newRow("prices with taxes: sub-total before taxes, rates without sign")
        << ActionScreen::ClientScreen << "-0.05"
        << "-0.09975"
        << "111 RT" << QList<SoinsExtraInfo>() << "43.49|50.00|43.49|TPS: 111 RT (5%)|TVQ: 222 TQ (9.975%)|2.17|4.34|";
    // With no number, both the label and the amount of that tax are blank, while the grand total
    // stays at 57.49.
    QTest::newRow("no TPS number: no TPS lines")
        << ActionScreen::Editor << "0.05"
        << "0.09975"
        << "" << QList<SoinsExtraInfo>() << "50.00|57.49|50.00||TVQ: 222 TQ (9.975%)||4.99|";
}

void TestActionTexts::receiptAmounts()
{
    QFETCH(ActionScreen, screen);
    QFETCH(QList<SoinsExtraInfo>, extras);
    ParamAppInfo p = settings();
    QFETCH(QString, noTPS);
    p.setNoTPS(noTPS);
    // The order of the words here fixes the order of the values in the expected column.
    p.setHtmlRecu(u"vMontantTotal|vGrandTotal|vSousTotal|vNoTps|vNoTvq|vMontantTps|vMontantTvq|vExtra"_s);
    CaseHoraire record = caseHoraire();
    QFETCH(QString, tauxTPS);
    QFETCH(QString, tauxTVQ);
    record.setTauxTPS(tauxTPS);
    record.setTauxTVQ(tauxTVQ);
    // The rows are built first because their rounded total is what the receipt takes off the
    // price.
    const RecuExtras rows = receiptExtraRows(screen, extras);
    const Result<QString> html = getHtmlRecu(screen, p, record, rows.rows, rows.total);
    QVERIFY2(html.ok(), qPrintable(html.errorText()));
    QTEST(*html, "expected");
}

void TestActionTexts::receiptNeedsReadableRates()
{
    CaseHoraire record = caseHoraire();
    // An empty rate cannot be read, so the receipt must fail on either screen and not be printed
    // with a tax of zero.
    record.setTauxTVQ(QString());
    QVERIFY(!getHtmlRecu(ActionScreen::Editor, settings(), record, QString(), 0).ok());
    QVERIFY(!getHtmlRecu(ActionScreen::MainScreen, settings(), record, QString(), 0).ok());
}

void TestActionTexts::receiptTaxOnHalfCent_data()
{
    // The rows come from a shared helper and must supply the columns amount, rate and tax that the
    // test fetches.
    addHalfCentRows();
}

// Both taxes at the row's rate, prices with taxes added and then included:
// the same cent either way, whatever the stored second amount.
void TestActionTexts::receiptTaxOnHalfCent()
{
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, tax);
    ParamAppInfo p = settings();
    p.setHtmlRecu(u"vSousTotal|vMontantTps|vMontantTvq"_s);
    CaseHoraire record = caseHoraire();
    record.setPrixFinal(amount);
    // An amount that fits no row, so a receipt that took its figures from it would not match.
    record.setPrixAvTx(u"999.99"_s);
    record.setTauxTPS(rate);
    record.setTauxTVQ(rate);
    // Both taxes have the same rate, so the same amount is expected twice.
    const QString expected = getMoneyFormat(amount) + u'|' + tax + u'|' + tax;
    const Result<QString> added = getHtmlRecu(ActionScreen::Editor, p, record, QString(), 0);
    QVERIFY2(added, qPrintable(added.errorText()));
    QCOMPARE(*added, expected);

    // The way back: the price becomes the amount plus both taxes, and the minus sign on the rates
    // says that they are included. With 10.00 at 0.05 the price would be 11.00, and the receipt
    // must find 10.00, 0.50 and 0.50 again.
    record.setPrixFinal(sumOfLines({amount, tax, tax}));
    record.setTauxTPS(u'-' + rate);
    record.setTauxTVQ(u'-' + rate);
    const Result<QString> included = getHtmlRecu(ActionScreen::MainScreen, p, record, QString(), 0);
    QVERIFY2(included, qPrintable(included.errorText()));
    QCOMPARE(*included, expected);
}

void TestActionTexts::receiptAddsUp_data()
{
    // These shared rows supply prix, tps, tvq and total, all as printed texts, since the test
    // compares them without formatting them.
    addHalfCentBillRows();
}

// The grand total is the sub-total and the two taxes as printed, for prices
// that add the taxes and for prices that include them; the stored second
// amount (rounded once, or stale) is not what the receipt adds.
void TestActionTexts::receiptAddsUp()
{
    QFETCH(QString, prix);
    QFETCH(QString, tps);
    QFETCH(QString, tvq);
    QFETCH(QString, total);
    ParamAppInfo p = settings();
    p.setHtmlRecu(u"vSousTotal|vMontantTps|vMontantTvq|vGrandTotal|vMontantTotal"_s);
    // Gives the same bill as two records, one whose price adds the taxes and one whose price
    // includes them; both must print the same five values.
    const auto [added, included] = billBothWays(caseHoraire(), prix, total);
    for (const CaseHoraire &record : {added, included}) {
        for (ActionScreen screen : {ActionScreen::MainScreen, ActionScreen::Editor}) {
            const Result<QString> html = getHtmlRecu(screen, p, record, QString(), 0);
            QVERIFY2(html, qPrintable(html.errorText()));
            const QStringList lines = html->split(u'|');
            // The last value is the total less extras, which equals the sub-total here because no
            // extras are passed.
            QCOMPARE(lines, (QStringList{prix, tps, tvq, total, prix}));
            // Adds the printed texts and not the exact values, as a customer would with the paper
            // in hand. It also checks that the table's own row adds up.
            QCOMPARE(sumOfLines(lines.mid(0, 3)), lines.at(3));
        }
    }
}

void TestActionTexts::rdvHtml_data()
{
    QTest::addColumn<ActionScreen>("screen");
    QTest::addColumn<bool>("pension");
    QTest::addColumn<QString>("telSalon");
    QTest::addColumn<QString>("expected");

    // Ten digits are grouped as 450-555-1234, vLieu is filled with nothing, and the toiletteur
    // appears by first name only. The date ends here without the line break it has in messages.
    QTest::newRow("editor: no year") << ActionScreen::Editor << false << "4505551234"
                                     << "dimanche 10 mars\n09:30|450-555-1234|[]|Julie";
    QTest::newRow("main screen: with the year") << ActionScreen::MainScreen << false << "4505551234"
                                                << "dimanche 10 mars 2024\n09:30|450-555-1234|[]|Julie";
    // A telephone number that is not ten digits is left as written. The text for a stay goes in
    // with its tags unescaped.
    QTest::newRow("stay: the web service's HTML") << ActionScreen::ClientScreen << true << "555-1234"
                                                  << "Du <b>dimanche</b><br>au lundi|555-1234|[]|Julie";
}

void TestActionTexts::rdvHtml()
{
    QFETCH(ActionScreen, screen);
    QFETCH(bool, pension);
    QFETCH(QString, telSalon);
    ParamAppInfo p = settings();
    p.setTelSalon(telSalon);
    p.setHtmlRDV(u"vRDV|vTelSalon|[vLieu]|vToiletteur"_s);
    // The stay's HTML is passed for every row, so the ordinary rows also show that it is not used
    // for them.
    const Result<QString> html =
        getHtmlRDV(screen, p, pension ? stay() : caseHoraire(), QString(), u"Du <b>dimanche</b><br>au lundi"_s);
    QVERIFY2(html.ok(), qPrintable(html.errorText()));
    QTEST(*html, "expected");
}

// The pairs are applied one after the other on the whole text. "vA vB vA" first becomes "vB vB vB"
// and then "x x x"; with the pairs swapped it would end as "vB x vB", so the order of a list of
// pairs matters.
void TestActionTexts::placeholders()
{
    // Every occurrence, in order: a value that holds a later word is replaced too.
    QCOMPARE(replacePlaceholders(u"vA vB vA"_s, {{u"vA"_s, u"vB"_s}, {u"vB"_s, u"x"_s}}), u"x x x"_s);
    // A text without any of the words comes back unchanged.
    QCOMPARE(replacePlaceholders(u"sans mot"_s, {{u"vA"_s, u"1"_s}}), u"sans mot"_s);

    // Record values are HTML text; the salon's own HTML goes in as written.
    ParamAppInfo p = settings();
    // This value is the salon's own HTML and must keep its tags, unlike the client's name and the
    // note below.
    p.setRdvCondition(u"<b>24 h</b>"_s);
    p.setHtmlRDV(u"vPrenomClient vNomClient|vNoteRdv|vCondition|vExtra"_s);
    CaseHoraire record = caseHoraire();
    record.setPrenomClient(u"<Zoé> & \"Léa\""_s);
    // The line break must become <br> while the note's own "<2>" is escaped, so escaping has to
    // come before the line breaks are turned into tags.
    record.setNoteRDV(u"ligne 1\nligne <2>"_s);
    // Rows of extras for an appointment have one full-width cell and no amount, so the 1 given
    // here must not appear.
    const Result<QString> html =
        getHtmlRDV(ActionScreen::Editor, p, record, rdvExtraRows({extra(u"A&B"_s, u"1"_s)}), QString());
    QVERIFY(html.ok());
    QCOMPARE(*html, u"&lt;Zoé&gt; &amp; &quot;Léa&quot; O&#39;Brien|ligne 1<br>ligne &lt;2&gt;|<b>24 h</b>|\n"
                    "<tr><td width='100%' class='purchase_item'><span class='f-fallback'>A&amp;B</span></td></tr>"_s);
}

void TestActionTexts::subjectsAndButtons()
{
    QCOMPARE(receiptMailSubject(settings(), caseHoraire()), u"Reçu no R-77 - Salon Poil"_s);
    // This subject contains the date and so can fail, while the receipt's subject needs no date
    // and is a plain text.
    const Result<QString> subject = rdvMailSubject(settings(), caseHoraire());
    QVERIFY(subject.ok());
    // A third way to write the date: on one line, but without the comma used in phone messages.
    QCOMPARE(*subject, u"Salon Poil - RDV dimanche 10 mars 09:30"_s);
    // With no address the button says so, instead of ending after "envoyer à ".
    QCOMPARE(sendButtonText(QString()), u"envoyer à Courriel non défini"_s);
    QCOMPARE(sendButtonText(u"a@b.ca"_s), u"envoyer à a@b.ca"_s);
}

void TestActionTexts::mailAddresses_data()
{
    // Only one bare address is accepted: no lists, no display name, and a domain with a dot in it.
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "marie.obrien@exemple.ca" << true;
    QTest::newRow("plus and hyphen") << "m+rdv@poil-luisant.qc.ca" << true;
    QTest::newRow("two addresses") << "a@b.ca, c@d.ca" << false;
    QTest::newRow("semicolon list") << "a@b.ca;c@d.ca" << false;
    // A line break would end the header line and let the rest be read as another header, so it
    // must be refused even though the first line alone is a good address.
    QTest::newRow("header injection") << "a@b.ca\r\nBcc: x@y.ca" << false;
    QTest::newRow("display form") << "Marie <a@b.ca>" << false;
    QTest::newRow("no domain dot") << "a@localhost" << false;
    QTest::newRow("no local part") << "@b.ca" << false;
    QTest::newRow("two at signs") << "a@b@c.ca" << false;
}

void TestActionTexts::mailAddresses()
{
    QFETCH(QString, address);
    QTEST(isMailAddress(address), "valid");
}

// Nothing here waits for events or a network, so the tests run without an application object.
QTEST_APPLESS_MAIN(TestActionTexts)
#include "tst_actiontexts.moc"
