/*
 * Checks the text helpers for money, phone numbers, accents, search, CSV-style quoting, colours
 * and typed form fields by comparing their results with literals written in the tables below. Most
 * tests are a pair: a data function adds columns and named rows, and the function of the same name
 * fetches one row and makes the comparison. An empty expected text often stands for a refusal, so
 * the tests read it as "must fail" before they look at a value. Three tests instead loop over a
 * whole range, 30001 amounts, the fold table or the characters below 0x3000, and build their
 * expectation from a second call of the helpers. Nothing is shared between tests, so their order
 * does not matter.
 */
#include <QSet>
#include <QStandardItem>
#include <QTest>
#include <cmath>
#include <tuple>

#include "foundation/text/accents.h"
#include "foundation/text/langue.h"
#include "foundation/text/textblock.h"
#include "foundation/text/utils.h"
#include "support/halfcents.h"

using namespace Qt::StringLiterals;

// QtTest runs the private slots as tests and ties a data function to its test by the suffix _data,
// so the two names must change together. Several slots bear the name of the function they test;
// inside the class the slot hides it, which is why the calls are written ::taxLines or
// ::phoneFormat. Without the leading colons the call would name the slot itself and not compile
// with those arguments.
class TestTexts : public QObject
{
    Q_OBJECT

private slots:
    void taxLines_data();
    void taxLines();
    void taxLinesOfHalfCentBills_data();
    void taxLinesOfHalfCentBills();
    void taxesIncludedGiveBackTheAmountBeforeTaxes();
    void taxAmount_data();
    void taxAmount();
    void phoneFormat_data();
    void phoneFormat();
    void validateTel_data();
    void validateTel();
    void clientPhonePair_data();
    void clientPhonePair();
    void removeAccent_data();
    void removeAccent();
    void foldTableIsConsistent();
    void foldedSearch_data();
    void foldedSearch();
    void foldedSearchFoldsEachCharacterAsTheText();
    void textBlock();
    void quoteStr_data();
    void quoteStr();
    void hexColor_data();
    void hexColor();
    void paletteColoursAreOpaque();
    void requiredFieldChecks_data();
    void requiredFieldChecks();
    void typedNumberFields_data();
    void typedNumberFields();
    void menuItemAndLabels();
};

// Rates that are both negative mark a price that already includes its taxes; one negative rate
// alone does not. For an added tax, 57.49 gives 2.8745 and 5.7346, rounded to 2.87 and 5.73, and
// the total is the sum of the rounded lines: 57.49 + 2.87 + 5.73 = 66.09.
void TestTexts::taxLines_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("rate1");
    QTest::addColumn<QString>("rate2");
    QTest::addColumn<bool>("included");
    QTest::addColumn<QString>("lines"); // before taxes|tax 1|tax 2|total, "" for an error
    QTest::newRow("taxes added") << u"57.49"_s << u"0.05"_s << u"0.09975"_s << false << u"57.49|2.87|5.73|66.09"_s;
    QTest::newRow("commas") << u"43,50"_s << u"0,05"_s << u"0,09975"_s << false << u"43.50|2.18|4.34|50.02"_s;
    // The order of rounding shows here: 43.495 becomes 43.50 and 5% of that is 2.175, shown as
    // 2.18. Taking the tax on 43.495 itself would give 2.17475, hence 2.17, and a bill one cent
    // lower.
    QTest::newRow("price brought to the cent first")
        << u"43.495"_s << u"0.05"_s << u"0.09975"_s << false << u"43.50|2.18|4.34|50.02"_s;
    QTest::newRow("one negative rate lowers the total")
        << u"100"_s << u"-0.05"_s << u"0.1"_s << false << u"100.00|-5.00|10.00|105.00"_s;
    QTest::newRow("zero rates") << u"10"_s << u"0"_s << u"0"_s << false << u"10.00|0.00|0.00|10.00"_s;
    // Halves go away from zero on both sides, so a refund mirrors the sale: -2.175 becomes -2.18,
    // and the refund cancels the bill of 43.50 to the cent.
    QTest::newRow("refund") << u"-43.50"_s << u"0.05"_s << u"0.09975"_s << false << u"-43.50|-2.18|-4.34|-50.02"_s;
    // Working back from the total, 57.49 / 1.14975 is about 50.00, whose taxes are 2.50 and
    // 4.9875, shown as 4.99. The three lines make 57.49 again.
    QTest::newRow("included") << u"57.49"_s << u"-0.05"_s << u"-0.09975"_s << true << u"50.00|2.50|4.99|57.49"_s;
    QTest::newRow("included, a half cent in each tax")
        << u"50.02"_s << u"-0.05"_s << u"-0.09975"_s << true << u"43.50|2.18|4.34|50.02"_s;
    // 43.49 with its taxes is 50.00 and 43.50 is 50.02: the lines still add up.
    QTest::newRow("included, a price no amount makes up")
        << u"50.01"_s << u"-0.05"_s << u"-0.09975"_s << true << u"43.50|2.17|4.34|50.01"_s;
    // 16.09 makes 18.49 and 16.10 makes 18.52: the taxes of the nearer one.
    QTest::newRow("included, nearer the amount above")
        << u"18.51"_s << u"-0.05"_s << u"-0.09975"_s << true << u"16.09|0.81|1.61|18.51"_s;
    QTest::newRow("included refund") << u"-57.49"_s << u"-0.05"_s << u"-0.09975"_s << true
                                     << u"-50.00|-2.50|-4.99|-57.49"_s;
    QTest::newRow("included, nothing") << u"0"_s << u"-0.05"_s << u"-0.09975"_s << true << u"0.00|0.00|0.00|0.00"_s;
    // A rate of -0.5 and -0.5 once divided by zero.
    QTest::newRow("included, rates summing to -1")
        << u"50"_s << u"-0.5"_s << u"-0.5"_s << true << u"25.00|12.50|12.50|50.00"_s;
    // These rows leave the expected lines empty. An empty rate is an error and not a zero rate,
    // which is written "0" in the row above that gives 0.00 taxes.
    QTest::newRow("unreadable price") << u"abc"_s << u"0.05"_s << u"0.09975"_s << false << QString();
    QTest::newRow("empty rate") << u"100"_s << QString() << u"0.09975"_s << false << QString();
    QTest::newRow("unreadable second rate") << u"100"_s << u"-0.05"_s << u"x"_s << false << QString();
    QTest::newRow("too large to be money") << u"1e30"_s << u"0.05"_s << u"0.09975"_s << false << QString();
}

// Runs one row through the function and compares the four amounts as one joined text, so a failure
// prints the whole bill and not a single line of it.
void TestTexts::taxLines()
{
    QFETCH(QString, price);
    QFETCH(QString, rate1);
    QFETCH(QString, rate2);
    QFETCH(QString, lines);
    const Result<TaxLines> r = ::taxLines(price, rate1, rate2);
    // An empty expected text means the call has to fail. Comparing both ways also catches a row
    // that should fail but gives lines.
    QCOMPARE(r.ok(), !lines.isEmpty());
    if (!r) {
        // The error has to be a format error. The return is needed because the result holds no
        // lines to read after a failure.
        QCOMPARE(r.error().kind, ServiceError::Kind::Format);
        return;
    }
    // The flag is compared with the column directly: it must be set when both rates are negative,
    // including the row where the taxes are zero, and clear when one rate is.
    QTEST(r->taxesIncluded, "included");
    const QStringList shown = {centsText(r->beforeTaxes), centsText(r->tax1), centsText(r->tax2), centsText(r->total)};
    QCOMPARE(shown.join(u'|'), lines);
    // The first three shown texts are added up again and compared with the fourth. This checks
    // what a reader of the bill would add by hand, apart from the expected text of the row.
    QCOMPARE(sumOfLines(shown.mid(0, 3)), shown.at(3));
}

// The shared helper also declares the columns prix, tps, tvq and total that the test fetches by
// name; renaming one there breaks the fetch here.
void TestTexts::taxLinesOfHalfCentBills_data()
{
    addHalfCentBillRows();
}

// The same bill from the price before taxes and from the price that
// includes them.
void TestTexts::taxLinesOfHalfCentBills()
{
    QFETCH(QString, prix);
    QFETCH(QString, tps);
    QFETCH(QString, tvq);
    QFETCH(QString, total);
    // Checks the row before the code: if the expected lines themselves did not add up, the failure
    // would point to the table and not to the tax calculation.
    QCOMPARE(sumOfLines({prix, tps, tvq}), total);
    const QString expected = QStringList{prix, tps, tvq, total}.join(u'|');
    // The first triple starts from the price before taxes with positive rates, the second from the
    // total with both rates negative. Both must give the same four amounts, so the calculation is
    // tested in each direction against one expectation.
    for (const auto &[price, rate1, rate2] :
         {std::tuple{prix, u"0.05"_s, u"0.09975"_s}, {total, u"-0.05"_s, u"-0.09975"_s}}) {
        const Result<TaxLines> r = ::taxLines(price, rate1, rate2);
        // Stops here with the error's own text, since the next statement reads the lines of the
        // result.
        QVERIFY2(r, qPrintable(r.errorText()));
        QCOMPARE(QStringList({centsText(r->beforeTaxes), centsText(r->tax1), centsText(r->tax2), centsText(r->total)})
                     .join(u'|'),
                 expected);
    }
}

// Every amount up to 300.00 at the demo's rates: its total, as a price that
// includes the taxes, gives back the amount and its taxes; and every such
// price gives lines that add up, with the taxes of an amount a cent at most
// from the one shown (18.50 and 18.51 fall between 16.09 and 16.10, whose
// sums are 18.49 and 18.52).
void TestTexts::taxesIncludedGiveBackTheAmountBeforeTaxes()
{
    const QString tps = u"0.05"_s;
    const QString tvq = u"0.09975"_s;
    // Amounts are counted in whole cents, so the loop has no drift from adding 0.01 and the
    // comparisons are exact. 30000 stands for 300.00, and zero is covered too.
    for (qint64 cents = 0; cents <= 30000; ++cents) {
        const QString amount = centsText(cents);
        const Result<TaxLines> added = ::taxLines(amount, tps, tvq);
        QVERIFY(added);
        // Feeds the total back with a minus sign before each rate, which asks for the reverse
        // calculation. For 43.50 the total is 50.02, and the way back must give 43.50, 2.18 and
        // 4.34.
        const Result<TaxLines> back = ::taxLines(centsText(added->total), u'-' + tps, u'-' + tvq);
        QVERIFY(back);
        // Compared by hand and not with QCOMPARE so the message can name the amount that failed; a
        // bare pair of cents would not tell which of the 30001 turns it came from.
        if (back->beforeTaxes != cents || back->tax1 != added->tax1 || back->tax2 != added->tax2)
            QFAIL(qPrintable(u"%1 gives back %2"_s.arg(amount, centsText(back->beforeTaxes))));

        // The same amount is now used as a price with its taxes inside, which need not be the
        // total of any amount. This part therefore asks less: the lines must add up exactly, and
        // the taxes must belong to a neighbour.
        const Result<TaxLines> included = ::taxLines(amount, u'-' + tps, u'-' + tvq);
        QVERIFY(included);
        QCOMPARE(included->beforeTaxes + included->tax1 + included->tax2, cents);
        QCOMPARE(included->total, cents);
        bool near = false;
        // Tries the shown amount and one cent to either side. For 18.51 the shown amount is 16.09,
        // whose own taxes are 0.80 and 1.60, but 16.10 gives the 0.81 and 1.61 shown, so the third
        // turn finds the match.
        for (qint64 other = included->beforeTaxes - 1; other <= included->beforeTaxes + 1; ++other) {
            const Result<TaxLines> of = ::taxLines(centsText(other), tps, tvq);
            // Both taxes must come from the same neighbour. Accepting one tax from each would let
            // through a pair that no single amount gives.
            near = near || (of->tax1 == included->tax1 && of->tax2 == included->tax2);
        }
        if (!near)
            QFAIL(qPrintable(u"the taxes of %1 are no amount's"_s.arg(amount)));
    }
}

void TestTexts::taxAmount_data()
{
    // The columns amount, rate and tax are declared by the shared helper, so it has to run before
    // the rows below, which rely on their order.
    addHalfCentRows();
    // tax "" stands for an error.
    QTest::newRow("commas") << "43,50"
                            << "0,05"
                            << "2.18";
    QTest::newRow("below the half goes down") << "57.49"
                                              << "0.05"
                                              << "2.87";
    QTest::newRow("negative rate: half away from zero") << "43.50"
                                                        << "-0.05"
                                                        << "-2.18";
    // The amount is a text with more digits than money has, as a number turned into text can leave
    // behind. Its tax is a little over 1.8825 and rounds to 1.88.
    QTest::newRow("binary tail kept from the text") << "37.650000000000006"
                                                    << "0.05"
                                                    << "1.88";
    // Exponents are read as numbers: 1e2 is 100, and 100 x 0.09975 = 9.975, which goes up to 9.98.
    QTest::newRow("exponent") << "1e2"
                              << "0.09975"
                              << "9.98";
    // A nonzero amount far below a cent is not an error; its tax is simply 0.00. The other
    // extreme, 1e30, is refused.
    QTest::newRow("tiny") << "1e-30"
                          << "0.05"
                          << "0.00";
    QTest::newRow("zero rate") << "43.50"
                               << "0"
                               << "0.00";
    QTest::newRow("unreadable amount") << "abc"
                                       << "0.05"
                                       << "";
    QTest::newRow("empty rate") << "43.50"
                                << ""
                                << "";
    QTest::newRow("too large to be money") << "1e30"
                                           << "0.05"
                                           << "";
}

// One tax at a time, returned as text with two decimals. A failed result is checked for its kind
// only, as the wording of the error is left open.
void TestTexts::taxAmount()
{
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, tax);
    const Result<QString> r = ::taxAmount(amount, rate);
    QCOMPARE(r.ok(), !tax.isEmpty());
    if (r)
        QCOMPARE(*r, tax);
    else
        QCOMPARE(r.error().kind, ServiceError::Kind::Format);
}

// What counts is the length: a text of exactly ten characters is cut 3-3-4 whatever the characters
// are, and any other length comes back unchanged. So "514 55 123" is cut into "514", " 55" and "
// 123", and the blanks stay inside the groups.
void TestTexts::phoneFormat_data()
{
    QTest::addColumn<QString>("tel");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ten digits") << "5145551234"
                                << "-"
                                << "514-555-1234";
    QTest::newRow("dot separator") << "5145551234"
                                   << "."
                                   << "514.555.1234";
    QTest::newRow("nine characters") << "514555123"
                                     << "-"
                                     << "514555123";
    QTest::newRow("eleven characters") << "15145551234"
                                       << "-"
                                       << "15145551234";
    QTest::newRow("ten with blanks") << "514 55 123"
                                     << "-"
                                     << "514- 55- 123";
    QTest::newRow("ten letters") << "abcdefghij"
                                 << "-"
                                 << "abc-def-ghij";
    QTest::newRow("empty") << ""
                           << "-"
                           << "";
}

void TestTexts::phoneFormat()
{
    QFETCH(QString, tel);
    QFETCH(QString, separator);
    QFETCH(QString, shown);
    QCOMPARE(::phoneFormat(tel, separator), shown);
}

// Blanks around the number are dropped first, then the checks run in order: empty, length,
// characters. "514-555-1234" has 12 characters and gets the length message although its hyphens
// are no digits either; "514 551234" has ten and gets the message about characters.
void TestTexts::validateTel_data()
{
    QTest::addColumn<QString>("tel");
    QTest::addColumn<QString>("message");
    const QString length = QStringLiteral("doit contenir 10 chiffres.");
    const QString invalid = QStringLiteral("a des caractères invalides");
    QTest::newRow("ten digits") << "5145551234"
                                << "";
    QTest::newRow("blanks around") << "  5145551234 "
                                   << "";
    QTest::newRow("empty") << ""
                           << "est vide";
    QTest::newRow("blanks only") << "   "
                                 << "est vide";
    QTest::newRow("with hyphens") << "514-555-1234" << length;
    QTest::newRow("nine digits") << "514555123" << length;
    // With its sign this text has ten characters, so it passes the length check and shows that the
    // characters are looked at one by one; reading the text as a number would accept it.
    QTest::newRow("sign") << "+514555123" << invalid;
    QTest::newRow("negative number") << "-514555123" << invalid;
    QTest::newRow("letter") << "51455512a4" << invalid;
    QTest::newRow("blank inside") << "514 551234" << invalid;
    QTest::newRow("decimal point") << "514555.123" << invalid;
    // Ten characters that Unicode counts as digits but that are not 0 to 9. A test such as
    // QChar::isDigit would let them through.
    QTest::newRow("full-width digits") << QStringLiteral("５１４５５５１２３４") << invalid;
    QTest::newRow("arabic-indic digits") << QStringLiteral("٥١٤٥٥٥١٢٣٤") << invalid;
}

void TestTexts::validateTel()
{
    QFETCH(QString, tel);
    QFETCH(QString, message);
    QCOMPARE(::validateTel(tel), message);
}

// One number may be missing if the other is given; a blank one counts as missing. When the number
// under test is present, it gets the same two messages as in the single check.
void TestTexts::clientPhonePair_data()
{
    QTest::addColumn<QString>("tel");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("message");
    QTest::newRow("both empty") << ""
                                << " "
                                << "au moins un numéro doit être spécifié";
    QTest::newRow("this one empty") << ""
                                    << "5145551234"
                                    << "";
    QTest::newRow("both valid") << "4505550000"
                                << "5145551234"
                                << "";
    QTest::newRow("this one short") << "514"
                                    << "5145551234"
                                    << "doit contenir 10 chiffres.";
    QTest::newRow("this one invalid") << "514555123x"
                                      << ""
                                      << "a des caractères invalides";
}

void TestTexts::clientPhonePair()
{
    QFETCH(QString, tel);
    QFETCH(QString, other);
    QFETCH(QString, message);
    QCOMPARE(validateTelClient(tel, other), message);
}

// Case is kept and one character may become two, as œ gives oe, so the result can be longer than
// the text. Characters without a row in the table pass through unchanged.
void TestTexts::removeAccent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("french names") << QStringLiteral("Hélène Côté") << "Helene Cote";
    QTest::newRow("oe ligature") << QStringLiteral("Bœuf Œuvre") << "Boeuf OEuvre";
    // These are control characters in Unicode, but Windows-1252 has Œ and œ at these byte values.
    // Text once read byte for byte from that code page still folds.
    QTest::newRow("code page places of oe") << QStringLiteral("\u008C\u009C") << "OEoe";
    QTest::newRow("ae") << QStringLiteral("Æsop æther") << "AEsop aether";
    QTest::newRow("cedilla and tilde") << QStringLiteral("Ça Ñandú") << "Ca Nandu";
    QTest::newRow("y forms") << QStringLiteral("Ýý ÿ") << "Yy y";
    // ß becomes a single s, not ss, so a search for "strasse" would not match "Straße" while
    // "strase" does. The search rows further down rely on the same choice.
    QTest::newRow("sharp s is one letter") << QStringLiteral("Straße ẞ") << "Strase S";
    QTest::newRow("dz digraphs") << QStringLiteral("Ǳǲǳ") << "DZDzdz";
    QTest::newRow("circled and full-width") << QStringLiteral("ⒶＡⓐａ") << "AAaa";
    QTest::newRow("stroke") << QStringLiteral("Øre Łódź") << "Ore Lodz";
    QTest::newRow("not in the table") << QStringLiteral("ÐÞðþ×÷") << QStringLiteral("ÐÞðþ×÷");
    QTest::newRow("symbols kept") << QStringLiteral("25€ «oui» l’ami – fin") << QStringLiteral("25€ «oui» l’ami – fin");
    QTest::newRow("ascii kept") << QStringLiteral("Rex & Co ~\u007F") << QStringLiteral("Rex & Co ~\u007F");
    QTest::newRow("empty") << ""
                           << "";
}

void TestTexts::removeAccent()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(::removeAccent(text), folded);
}

// The table is typed by hand: no character twice, single-letter rows start
// with their own letter, and every listed character folds to its row.
void TestTexts::foldTableIsConsistent()
{
    // Gathers the characters of the rows already read, across the whole table, so a repeat is
    // found in another row as well as in its own.
    QSet<char16_t> seen;
    for (const DiacriticsRow &row : defaultDiacriticsRemovalap) {
        const QString base = QString::fromUtf16(row.base);
        const QString letters = QString::fromUtf16(row.letters);
        QVERIFY2(!letters.isEmpty(), qPrintable(base));
        if (base.size() == 1)
            QCOMPARE(letters.at(0), base.at(0));
        for (const QChar c : letters) {
            QVERIFY2(!seen.contains(c.unicode()), qPrintable(QString::number(c.unicode(), 16)));
            seen.insert(c.unicode());
            // Characters up to 0x7E are left out of this comparison; the rest must give the base
            // of the row they are listed in.
            if (c.unicode() > 0x7E)
                QCOMPARE(::removeAccent(QString(c)), base);
        }
    }
}

// Case and accents are ignored on both sides. An empty needle is found nowhere, unlike
// QString::contains, which finds an empty text in every text.
void TestTexts::foldedSearch_data()
{
    QTest::addColumn<QStringList>("parts"); // the text, in parts
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("found");
    QTest::newRow("accents either way") << QStringList{u"Éric Côté"_s} << u"eric cote"_s << true;
    QTest::newRow("typed with accents") << QStringList{u"eric"_s} << u"ÉRIC"_s << true;
    // The needle ends inside what the ligature folds to: "Bœuf" becomes "boeuf", and "oeu" starts
    // at the second letter. Matching has to work on the folded letters, not on the original
    // characters.
    QTest::newRow("ligature, two letters") << QStringList{u"Bœuf"_s} << u"oeu"_s << true;
    QTest::newRow("sharp s") << QStringList{u"Straße"_s} << u"strase"_s << true;
    QTest::newRow("greek sigma") << QStringList{u"ΟΔΟΣ"_s} << u"οδοσ"_s << true;
    QTest::newRow("typographic apostrophe") << QStringList{u"l’Ami"_s} << u"L’AMI"_s << true;
    QTest::newRow("circled and full-width, past the table") << QStringList{u"ⒶＥ"_s} << u"ae"_s << true;
    QTest::newRow("a letter past the table in the text") << QStringList{u"Rex ⓐ Côté"_s} << u"a cote"_s << true;
    QTest::newRow("outside the plane") << QStringList{u"Filou 🐶 Côté"_s} << u"🐶 cote"_s << true;
    // The match begins in the first part, takes the second whole and ends in the third: "hele[ne][
    // ][co]te". Searching the parts one by one would miss it.
    QTest::newRow("parts joined") << QStringList{u"Hélène"_s, u" "_s, u"Côté"_s} << u"ne co"_s << true;
    QTest::newRow("not there") << QStringList{u"Hélène"_s} << u"hel ene"_s << false;
    QTest::newRow("longer than the text") << QStringList{u"Lu"_s} << u"luc"_s << false;
    QTest::newRow("empty needle") << QStringList{u"Luc"_s} << QString() << false;
    QTest::newRow("empty text") << QStringList{QString()} << u"l"_s << false;
}

void TestTexts::foldedSearch()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, needle);
    QFETCH(bool, found);
    const FoldedSearch search(needle);
    bool result = false;
    // The call with several parts reads exactly the first three, so a new row must give one part
    // or three.
    if (parts.size() == 1)
        result = search.foundIn(parts.first());
    else
        result = search.foundIn({parts.at(0), parts.at(1), parts.at(2)});
    QCOMPARE(result, found);
    // The plain function on the joined text is a second way to the same answer; the two must agree
    // on where the parts meet.
    QCOMPARE(result, foldedContains(parts.join(QString()), needle));
    // The buffer kept from one text to the next changes nothing.
    QCOMPARE(search.foundIn(u"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"_s), foldedContains(u"zzzz"_s, needle));
    // Goes back to the row's text after a longer one of 40 letters with the same search object.
    // Letters left over from the longer text would show up here as a changed answer.
    QCOMPARE(search.foundIn(parts.join(QString())), found);
}

// The search folds a text one character at a time where foldForSearch folds
// it whole: each character, between others, gives what the whole text gives.
void TestTexts::foldedSearchFoldsEachCharacterAsTheText()
{
    for (char32_t c = 0; c < 0x3000; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        // The character stands between a capital and an accented letter, so the test also covers
        // how it folds with neighbours that change themselves.
        const QString text = u"xA"_s + QChar(char16_t(c)) + u"Éz"_s;
        const QString needle = foldForSearch(text);
        // Asked in both directions: the folded needle in the raw text, then the raw text as needle
        // in its folded form. The first tries the folding of the text searched, the second that of
        // the needle.
        QVERIFY2(FoldedSearch(needle).foundIn(text) == foldedContains(text, needle),
                 qPrintable(QString::number(uint(c), 16)));
        QVERIFY2(FoldedSearch(text).foundIn(needle) == foldedContains(needle, text),
                 qPrintable(QString::number(uint(c), 16)));
    }
}

// Texts made in one block outlive it, each its own text, and one changed
// leaves the others as they are.
void TestTexts::textBlock()
{
    QStringList texts;
    {
        // The sizes are the total of characters and the count of texts: 11 + 3 = 14, and three
        // texts because the empty one between the two counts as well.
        TextBlock block(14, 3); // "Hélène Côté" and "Rex"
        block.append(u"Hélène").append(u" ").append(u"Côté");
        block.endText();
        // Ending a text again with nothing appended makes an empty text. It keeps its place in the
        // list, so "Rex" stays at index 2.
        block.endText();
        block.append(u"Rex");
        block.endText();
        texts = block.take();
    }
    QCOMPARE(texts, (QStringList{u"Hélène Côté"_s, QString(), u"Rex"_s}));
    QCOMPARE(texts.at(0).size(), 11);
    QCOMPARE(texts.at(2).constData()[3], QChar(u'\0')); // ended as any QString
    // The copy and the list share one text until the write through changed[0]; that write must
    // give the copy its own characters and leave the "H" in the list.
    QString changed = texts.at(0);
    changed[0] = u'h';
    QCOMPARE(texts.at(0), u"Hélène Côté"_s);
    // Makes the last text longer than the room it had in the block. It has to move to its own
    // memory, and the two before it must read as they did.
    texts[2].append(u"!");
    QCOMPARE(texts, (QStringList{u"Hélène Côté"_s, QString(), u"Rex!"_s}));
    // Drops the texts of the list while the changed copy lives on, which shows that the copy does
    // not depend on them.
    texts.clear();
    QCOMPARE(changed, u"hélène Côté"_s);
    // Unused, it goes with nothing made.
    TextBlock unused(10, 2);
}

// The text is wrapped in double quotes and each quote inside it is doubled: a"b becomes "a""b". An
// empty text still gives a pair of quotes, so the cell is not left out.
void TestTexts::quoteStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");
    QTest::newRow("inner quote doubled") << "a\"b"
                                         << "\"a\"\"b\"";
    QTest::newRow("separator kept") << "x;y"
                                    << "\"x;y\"";
    QTest::newRow("empty") << ""
                           << "\"\"";
}

void TestTexts::quoteStr()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    QCOMPARE(::quoteStr(text), cell);
}

// Values are written as alpha, red, green, blue. Six digits get alpha FF in front; eight are taken
// as they stand. A blank before the hash is refused, since the text is not trimmed.
void TestTexts::hexColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("argb");
    QTest::newRow("lower case with hash") << "#ffffff" << true << 0xFFFFFFFFu;
    QTest::newRow("upper case without hash") << "FFFFFF" << true << 0xFFFFFFFFu;
    QTest::newRow("mixed case") << "#FfFfFf" << true << 0xFFFFFFFFu;
    QTest::newRow("six digits are opaque") << "#e00e0e" << true << 0xFFE00E0Eu;
    QTest::newRow("eight digits carry alpha") << "#80FF0000" << true << 0x80FF0000u;
    // Three digits are read as one number, not as a short form with each digit doubled: abc is
    // 0x00000ABC, with alpha 0, green 0x0A and blue 0xBC.
    QTest::newRow("three digits stay transparent") << "#abc" << true << 0x00000ABCu;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("hash only") << "#" << false << 0u;
    QTest::newRow("letter beyond F") << "#GG0000" << false << 0u;
    QTest::newRow("blank") << " #ffffff" << false << 0u;
}

void TestTexts::hexColor()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(uint, argb);
    const Result<QColor> c = HexColor(text);
    QCOMPARE(c.ok(), ok);
    if (ok)
        QCOMPARE(uint(c->rgba()), argb);
    else
        QCOMPARE(c.error().kind, ServiceError::Kind::Format);
}

void TestTexts::paletteColoursAreOpaque()
{
    const QStringList palette = getArrayColorHex();
    QCOMPARE(palette.size(), 8);
    // Each entry must be readable and have alpha 255, so an entry shortened to three digits would
    // fail here: it can be read but has alpha 0.
    for (const QString &text : palette) {
        const Result<QColor> c = HexColor(text);
        QVERIFY2(c.ok() && c->alpha() == 255, qPrintable(text));
    }
    // The list of payment types starts with an empty entry; code that shows or indexes the list
    // has to count it.
    QCOMPARE(getArrayTypePaiement().first(), QString());
}

// A null text and an empty one are refused alike. Blanks pass here, whereas the check for a
// required number below treats them as a missing value.
void TestTexts::requiredFieldChecks_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("absent") << QString() << false;
    QTest::newRow("empty") << QStringLiteral("") << false;
    QTest::newRow("blanks pass") << QStringLiteral("   ") << true;
    QTest::newRow("text") << QStringLiteral("Rex") << true;
}

// A typed number as its field keeps it once left, and the message of the
// save's check, required or not.
void TestTexts::typedNumberFields_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("required");
    QTest::addColumn<QString>("optional");
    const QString nan = QStringLiteral("doit être un nombre");
    const QString missing = QStringLiteral("champ obligatoire");
    // A comma is read as the decimal point. The money form has two decimals, the whole form rounds
    // the half up, 12.5 to 13, and the decimal form drops nothing but the comma.
    QTest::newRow("number") << "12,5"
                            << "12.50"
                            << "13"
                            << "12.5"
                            << ""
                            << "";
    // 0.09975 would be 0.10 as money and 0 as a whole number, so a rate field must use the decimal
    // form to keep its value.
    QTest::newRow("a rate keeps its digits") << " 0,09975 "
                                             << "0.10"
                                             << "0"
                                             << "0.09975"
                                             << ""
                                             << "";
    // Text that is no number is handed back as typed, so the user still sees it and the check can
    // complain about it. Turning it into 0 would hide the mistake.
    QTest::newRow("letters stay") << "abc"
                                  << "abc"
                                  << "abc"
                                  << "abc" << nan << nan;
    QTest::newRow("digits and letters") << "12$"
                                        << "12$"
                                        << "12$"
                                        << "12$" << nan << nan;
    QTest::newRow("two commas stay") << "1,2,3"
                                     << "1,2,3"
                                     << "1,2,3"
                                     << "1,2,3" << nan << nan;
    // The whole form turns an empty text into "0", while the money and decimal forms leave it
    // empty. Only with those two can the required check still see that nothing was typed.
    QTest::newRow("empty stays for the check") << ""
                                               << ""
                                               << "0"
                                               << "" << missing << "";
    QTest::newRow("blanks") << "  "
                            << "  "
                            << "0"
                            << "  " << missing << "";
    QTest::newRow("infinite") << "inf"
                              << "inf"
                              << "inf"
                              << "inf" << nan << nan;
}

// The two checks get the text as typed, not one of the three formatted forms, so each column
// stands on its own. Optional differs from required in the empty and blank rows alone.
void TestTexts::typedNumberFields()
{
    QFETCH(QString, typed);
    QTEST(typedMoneyFormat(typed), "money");
    QTEST(typedIntFormat(typed), "whole");
    QTEST(typedDecimalFormat(typed), "decimal");
    QTEST(validateChampNombre(typed, true), "required");
    QTEST(validateChampNombre(typed, false), "optional");
}

// Both checks follow the same rule and differ in the message they give; an empty message means the
// value is accepted.
void TestTexts::requiredFieldChecks()
{
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QCOMPARE(validateChampObligatoire(value), valid ? QString() : QStringLiteral("champ obligatoire"));
    QCOMPARE(validateTermValue(value), valid ? QString() : QStringLiteral("Please enter term value"));
}

void TestTexts::menuItemAndLabels()
{
    // The item has not been put in a model, which would otherwise own it, so the test deletes it
    // through the pointer.
    std::unique_ptr<QStandardItem> item(getTextMenuItem(QStringLiteral("Caniche")));
    QCOMPARE(item->text(), QStringLiteral("Caniche"));
    // The text is stored a second time under Qt::UserRole, so the choice can be read from the
    // item's data without its display text.
    QCOMPARE(item->data(Qt::UserRole).toString(), QStringLiteral("Caniche"));
    QCOMPARE(item->sizeHint().height(), 48);
    // Labels whose leading blanks are part of the text.
    QCOMPARE(Langue::lblNouveauClient(), QStringLiteral(" NOUVEAU CLIENT"));
    QCOMPARE(Langue::rdvPrec(), QStringLiteral("     RDV"));
}

// Runs without an application object, so a test that needs an event loop, a widget or a font does
// not belong in this class. The moc file is included below because a class with Q_OBJECT is
// declared in this source file.
QTEST_APPLESS_MAIN(TestTexts)
#include "tst_texts.moc"
