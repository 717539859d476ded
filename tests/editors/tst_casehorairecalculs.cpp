// The editor's proposals and searches as plain rules: price and the second
// amount in both tax modes, duration, the extras' wire text, the hours the
// save sends, and the client and breed filters.

#include <QtTest>

#include "editors/casehorairecalculs.h"
#include "editors/casehoraireeditor.h"
#include "foundation/service/webservice.h"

using namespace Qt::StringLiterals;

namespace
{

// Builds a service from texts, with its time in hours. The last two texts are switches: "0" adds
// the breed's and the animal's extras and "1" leaves them out. The code is TOIL for each service
// built here.
SoinsInfo service(const QString &price, const QString &hours, const QString &fixedPrice, const QString &fixedTime)
{
    SoinsInfo s;
    s.setCodeDisplay(u"TOIL"_s);
    s.setDescSoins(u"Toilettage"_s);
    s.setTarifExtra(price);
    s.setSoinsTempsExtra(hours);
    s.setTarifAbsolu(fixedPrice);
    s.setTempsAbsolu(fixedTime);
    return s;
}

// Like a service, a breed gives its extra time in hours: "0.25" counts for 15 minutes in the
// proposed duration.
RaceInfo breed(const QString &id, const QString &name, const QString &price, const QString &hours)
{
    RaceInfo r;
    r.setIdRace(id);
    r.setNomRaceFr(name);
    r.setTarifExtra(price);
    r.setTempsExtra(hours);
    return r;
}

// Unlike services and breeds, an extra gives its time in minutes, so "20" adds 20 to the duration
// and not 20 hours.
SoinsExtraInfo extra(const QString &amount, const QString &minutes, const QString &code = u"X"_s,
                     const QString &desc = u"Extra"_s)
{
    SoinsExtraInfo e;
    e.setCodeSoinsExtra(code);
    e.setDescSoinsExtra(desc);
    e.setMontantSoinsExtra(amount);
    e.setDureeSoinsExtra(minutes);
    return e;
}

// One offered service chosen, over a breed list whose first breed is not the animal's.
PropositionInputs inputs(const SoinsInfo &s, const RaceInfo &race, const QString &animalPrice,
                         const QString &animalMinutes, const QList<SoinsExtraInfo> &extras)
{
    PropositionInputs in;
    // Both services carry the code TOIL, so their own codes can't tell them apart. The code is
    // found by its place in listCodeSoins: TOIL is second there, so the second service counts.
    // Taking the first service whose own code is TOIL would give a price of 1 in place of 45.
    in.soins = {service(u"1"_s, u"1"_s, u"0"_s, u"0"_s), s};
    in.listCodeSoins = {u"BAIN"_s, s.codeDisplay()};
    in.codeSoins = s.codeDisplay();
    // The wrong breed comes first with large values (99 and 9 hours), so a fall back to the first
    // breed shows at once in the sums.
    in.races = {breed(u"9"_s, u"Autre"_s, u"99"_s, u"9"_s), race};
    in.race = race.nomRaceFr();
    in.tarifExtraAnimal = animalPrice;
    in.tempsExtraAnimal = animalMinutes;
    in.extras = extras;
    return in;
}

// The first name is also the id, so the filter rows can name the clients they expect. First names
// must stay distinct for that to work.
ClientInfo client(const QString &prenom, const QString &nom, const QString &cell, const QString &maison = QString(),
                  const QString &animaux = QString(), const QString &note = QString())
{
    ClientInfo c;
    c.setIdClient(prenom);
    c.setPrenomClient(prenom);
    c.setNomClient(nom);
    c.setTelCell(cell);
    c.setTelMaison(maison);
    c.setAnimaux(animaux);
    c.setNote(note);
    return c;
}

// Keeps the order of the filtered list, so the comparisons also check that clients come back in
// the order they were given.
QStringList ids(const QList<ClientInfo> &clients)
{
    QStringList out;
    for (const ClientInfo &c : clients)
        out.append(c.idClient());
    return out;
}

} // namespace

// Each test with a matching _data method runs once per row, and QFETCH and QTEST find the columns
// by name. A renamed column must be renamed in both methods, or the row fails when it runs.
class TestCaseHoraireCalculs : public QObject
{
    Q_OBJECT

private slots:
    // The columns mix units: service and breed times are hours, animal and extra times are
    // minutes, and the expected duration is whole minutes.
    void priceAndDuration_data()
    {
        QTest::addColumn<QString>("fixedPrice");
        QTest::addColumn<QString>("fixedTime");
        QTest::addColumn<QString>("servicePrice");
        QTest::addColumn<QString>("serviceHours");
        QTest::addColumn<QString>("racePrice");
        QTest::addColumn<QString>("raceHours");
        QTest::addColumn<QString>("animalPrice");
        QTest::addColumn<QString>("animalMinutes");
        QTest::addColumn<QList<SoinsExtraInfo>>("extras");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<QString>("avTaxes");
        QTest::addColumn<QString>("duree");

        const QList<SoinsExtraInfo> ten{extra(u"10.00"_s, u"20"_s)};
        // Price: 45 + 5 + 2.50 + 10 = 62.50. Taxes are rounded one by one: 3.125 gives 3.13 and
        // 6.234 gives 6.23, so 71.86. Time: 90 + 15 + 15 + 20 = 140 minutes.
        QTest::newRow("extras of breed and animal added")
            << u"0"_s << u"0"_s << u"45.00"_s << u"1.5"_s << u"5.00"_s << u"0.25"_s << u"2.50"_s << u"15"_s << ten
            << u"62.50"_s << u"71.86"_s << u"140"_s;
        // The breed's and the animal's parts drop out: 45 + 10 = 55.00 and 90 + 20 = 110. With
        // taxes of 2.75 and 5.49 the second amount is 63.24.
        QTest::newRow("fixed price and time keep only the appointment's extras")
            << u"1"_s << u"1"_s << u"45.00"_s << u"1.5"_s << u"5.00"_s << u"0.25"_s << u"2.50"_s << u"15"_s << ten
            << u"55.00"_s << u"63.24"_s << u"110"_s;
        // The two switches work apart from each other: the price leaves out breed and animal
        // (55.00), while the time still counts them (140).
        QTest::newRow("fixed price, added time") << u"1"_s << u"0"_s << u"45.00"_s << u"1.5"_s << u"5.00"_s << u"0.25"_s
                                                 << u"2.50"_s << u"15"_s << ten << u"55.00"_s << u"63.24"_s << u"140"_s;
        // The parts are 45 + 30 + 10 + 5 + 10 = 100 minutes. Ten minutes has no exact value in
        // hours, so a sum can end just under 100, and cutting off its decimals would propose 99.
        QTest::newRow("99.999 minutes round up")
            << u"0"_s << u"0"_s << u"10"_s << u"0.75"_s << u"0"_s << u"0.5"_s << u"0"_s << u"10"_s
            << QList<SoinsExtraInfo>{extra(u"0"_s, u"5"_s), extra(u"0"_s, u"10"_s)} << u"10.00"_s << u"11.50"_s
            << u"100"_s;
        // "45,00" + "5" + "2,5" gives 52.50, and "1,5" hours gives 90 minutes. The result is
        // written with a point whatever the input used. The taxes are 2.63 and 5.24, hence 60.37.
        QTest::newRow("decimal commas read as points")
            << u"0"_s << u"0"_s << u"45,00"_s << u"1,5"_s << u"5"_s << u"0"_s << u"2,5"_s << u"0"_s
            << QList<SoinsExtraInfo>{} << u"52.50"_s << u"60.37"_s << u"90"_s;
    }

    void priceAndDuration()
    {
        QFETCH(QString, fixedPrice);
        QFETCH(QString, fixedTime);
        QFETCH(QString, servicePrice);
        QFETCH(QString, serviceHours);
        QFETCH(QString, racePrice);
        QFETCH(QString, raceHours);
        QFETCH(QString, animalPrice);
        QFETCH(QString, animalMinutes);
        QFETCH(QList<SoinsExtraInfo>, extras);
        const PropositionInputs in =
            inputs(service(servicePrice, serviceHours, fixedPrice, fixedTime),
                   breed(u"2"_s, u"Caniche"_s, racePrice, raceHours), animalPrice, animalMinutes, extras);
        const auto prix = calculPrix(in);
        // The price must be there before it is dereferenced below; reading an empty optional is
        // undefined behaviour.
        QVERIFY(prix);
        QTEST(*prix, "prix");
        // The taxes start from the proposed price text, so a row checks the two calculations
        // chained. An empty result turns into "none", which shows as a plain mismatch.
        QTEST(calculTaxes(*prix, u"0.05"_s, u"0.09975"_s).value_or(u"none"_s), "avTaxes");
        QTEST(calculDuree(in).value_or(u"none"_s), "duree");
    }

    void taxes_data()
    {
        QTest::addColumn<QString>("prix");
        QTest::addColumn<QString>("tps");
        QTest::addColumn<QString>("tvq");
        QTest::addColumn<QString>("avTaxes");
        // 5.00 and 9.975, each to the cent: 114.98, where 100 x 1.14975
        // rounded once gives 114.97.
        QTest::newRow("the price and its taxes as a receipt shows them")
            << u"100.00"_s << u"0.05"_s << u"0.09975"_s << u"114.98"_s;
        // The first tax is exactly half a cent over 2.17 (2.175) and must go up. Rounded down to
        // 2.17, it would make the total 50.01.
        QTest::newRow("43.50: 2.18 and 4.34") << u"43.50"_s << u"0.05"_s << u"0.09975"_s << u"50.02"_s;
        // Two negative rates turn the calculation round: the price already holds the taxes. 50.00
        // + 2.50 + 4.99 = 57.49, so 50.00 comes out.
        QTest::newRow("both negative: amount before taxes") << u"57.49"_s << u"-0.05"_s << u"-0.09975"_s << u"50.00"_s;
        // A plain division is not enough here: 50.02 / 1.14975 is about 43.505, which rounds to
        // 43.51, and 43.51 with its taxes makes 50.03. The amount must be the one whose rounded
        // taxes lead back to 50.02.
        QTest::newRow("both negative: 43.50 and its taxes make up 50.02")
            << u"50.02"_s << u"-0.05"_s << u"-0.09975"_s << u"43.50"_s;
        // One negative rate does not switch the mode. It is added with its sign: 100 - 5 + 10 =
        // 105.00.
        QTest::newRow("one negative: normal mode, lowered total") << u"100"_s << u"-0.05"_s << u"0.1"_s << u"105.00"_s;
        // Zero is a readable rate and counts as normal mode. The amount stays the same but still
        // gets its two decimals.
        QTest::newRow("zero rates") << u"10"_s << u"0"_s << u"0"_s << u"10.00"_s;
        // An empty rate is not read as zero: there is no result at all, so no amount is proposed
        // with a tax left out.
        QTest::newRow("unreadable rate stops") << u"10"_s << u""_s << u"0.09975"_s << u"none"_s;
        QTest::newRow("unreadable price stops") << u"abc"_s << u"0.05"_s << u"0.09975"_s << u"none"_s;
    }

    void taxes()
    {
        QFETCH(QString, prix);
        QFETCH(QString, tps);
        QFETCH(QString, tvq);
        QTEST(calculTaxes(prix, tps, tvq).value_or(u"none"_s), "avTaxes");
    }

    // Nothing is proposed without an offered service, and a breed nobody has
    // takes the first breed's extras.
    void soinsAndRaceChoice()
    {
        PropositionInputs in = inputs(service(u"45"_s, u"1"_s, u"0"_s, u"0"_s),
                                      breed(u"2"_s, u"Caniche"_s, u"5"_s, u"0.5"_s), u"0"_s, u"0"_s, {});
        // An empty code means that no service is chosen yet, and neither a price nor a duration
        // comes out.
        in.codeSoins = QString();
        QVERIFY(!calculPrix(in));
        QVERIFY(!calculDuree(in));
        // A code that is not in listCodeSoins counts as no choice, even though the inputs still
        // hold services.
        in.codeSoins = u"GONE"_s;
        QVERIFY(!calculPrix(in));

        in.codeSoins = u"TOIL"_s;
        in.race = u"Inconnue"_s;
        QCOMPARE(*calculPrix(in), u"144.00"_s); // 99 of the first breed
        QCOMPARE(*calculDuree(in), u"600"_s);   // 9 h of the first breed + 1 h
        // With no breeds at all there is no first breed to fall back on. The breed's part is then
        // zero and the service still gives 45.00 and 60, where the unknown breed above gave 144.00
        // and 600.
        in.races.clear();
        QCOMPARE(*calculPrix(in), u"45.00"_s);
        QCOMPARE(*calculDuree(in), u"60"_s);

        // Service and breed are made valid again, so the extra's empty amount is the one thing
        // left that can stop the price.
        in.races = {breed(u"2"_s, u"Caniche"_s, u"5"_s, u"0.5"_s)};
        in.race = u"Caniche"_s;
        in.extras = {extra(u""_s, u"0"_s)};
        QVERIFY2(!calculPrix(in), "an unreadable extra amount stops the price");
    }

    // Each extra is sent as code;description;amount;minutes with a "~" after it, the last one
    // included. No extras gives an empty string.
    void extrasString_data()
    {
        QTest::addColumn<QList<SoinsExtraInfo>>("extras");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("wire");
        QTest::newRow("none") << QList<SoinsExtraInfo>{} << QStringList{} << QString();
        QTest::newRow("two in order") << QList<SoinsExtraInfo>{extra(u"12.00"_s, u"15"_s, u"DENTS"_s,
                                                                     u"Brossage des dents"_s),
                                                               extra(u"5.00"_s, u"0"_s, u"+"_s, u"Parfum"_s)}
                                      << QStringList{u"Brossage des dents"_s, u"Parfum"_s}
                                      << u"DENTS;Brossage des dents;12.00;15~+;Parfum;5.00;0~"_s;
        // Extras and tags go by position: the tag at an index belongs to the extra at that index.
        // The tag "éditer" marks the first as not confirmed, so it is skipped and the second alone
        // is sent.
        QTest::newRow("one never confirmed is left out")
            << QList<SoinsExtraInfo>{extra(u"0"_s, u"0"_s, u""_s, u""_s), extra(u"5.00"_s, u"10"_s, u"A"_s, u"B"_s)}
            << QStringList{u"éditer"_s, u"B"_s} << u"A;B;5.00;10~"_s;
        // An empty code does not leave a confirmed extra out. Its field stays empty before the
        // first semicolon, and "0" is sent as it stands, not as "0.00".
        QTest::newRow("confirmed without description")
            << QList<SoinsExtraInfo>{extra(u"0"_s, u"0"_s, u""_s, u"Extra"_s)} << QStringList{u"Extra"_s}
            << u";Extra;0;0~"_s;
    }

    void extrasString()
    {
        QFETCH(QList<SoinsExtraInfo>, extras);
        QFETCH(QStringList, tags);
        QTEST(soinsExtraInfoString(extras, tags), "wire");
    }

    void startAndEndHours_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("duree");
        QTest::addColumn<QString>("startHours");
        QTest::addColumn<QString>("endHours");
        // 20 minutes are 0.3333 of an hour. The end is worked out from that rounded text: 9.3333 +
        // 0.6667 is written with four decimals as 10.0000.
        QTest::newRow("09:20 + 40") << u"2024-05-15 09:20"_s << u"40"_s << u"9.3333"_s << u"10.0000"_s;
        // 1470 minutes are 24.5 hours, and the end is not brought back under 24: 8 + 24.5 = 32.5.
        // Hours past 24 are how a stay over a night is told from a short one.
        QTest::newRow("stay over a night") << u"2024-05-15 08:00"_s << u"1470"_s << u"8.0000"_s << u"32.5000"_s;
        // Where clocks go forward that night, 02:30 does not exist. The end is still 1.5 + 1 =
        // 2.5, because hours are added as numbers and not through a time zone.
        QTest::newRow("daylight-saving night") << u"2024-03-10 01:30"_s << u"60"_s << u"1.5000"_s << u"2.5000"_s;
    }

    void startAndEndHours()
    {
        QFETCH(QString, start);
        QFETCH(QString, duree);
        // The start text made here is also the input for the end, so each row checks the two steps
        // as a pair.
        const QString startHours = startHoursText(dateDebutFromText(start));
        QTEST(startHours, "startHours");
        QTEST(endHoursText(duree, startHours), "endHours");
    }

    // The end-time picker: the duration up to the end, and back.
    void endTime_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("26 hours later") << u"2024-05-15 09:00"_s << u"2024-05-16 11:00"_s << qint64(1560);
        // An end before the start gives a negative count. It is neither set to zero nor taken as
        // the next day.
        QTest::newRow("before the start") << u"2024-05-15 09:00"_s << u"2024-05-15 08:30"_s << qint64(-30);
        // From 22:00 to 04:00 the clock face shows 6 hours, 360 minutes, even where clocks go
        // forward in between and only 300 minutes pass.
        QTest::newRow("over the spring change") << u"2024-03-09 22:00"_s << u"2024-03-10 04:00"_s << qint64(360);
        // A date with no time is read as noon: from 12:00 to 13:00 is 60 minutes.
        QTest::newRow("a date without its time") << u"2024-05-15"_s << u"2024-05-15 13:00"_s << qint64(60);
    }

    void endTime()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(qint64, minutes);
        const QDateTime from = dateDebutFromText(start);
        const QDateTime to = dateDebutFromText(end);
        QCOMPARE(minutesBetween(from, to), minutes);
        // Adding the minutes back must land on the same end, also for negative counts and over the
        // clock change, or the picker and the duration would drift apart.
        QCOMPARE(minutesBetween(from, addMinutesWall(from, minutes)), minutes);
    }

    void storedDuree_data()
    {
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<int>("duree");
        // Stored hours are decimal: 11.25 - 9.5 = 1.75 hours, which is 105 minutes.
        QTest::newRow("09:30 to 11:15") << u"9.5"_s << u"11.25"_s << 105;
        // An end over 24 lies on the next day, so 32.5 - 8 = 24.5 hours gives 1470 minutes.
        QTest::newRow("boarding over a night") << u"8"_s << u"32.5"_s << 1470;
        // 10 - 9.3333 = 0.6667 hours, or 40.002 minutes. The result is rounded, so the four
        // decimals of the stored text don't change the duration.
        QTest::newRow("thirds of an hour") << u"9.3333"_s << u"10"_s << 40;
    }

    void storedDuree()
    {
        QFETCH(QString, debut);
        QFETCH(QString, fin);
        // -1 stands for a slot that can't be read; none of the rows expects it.
        QTEST(dureeOfSlot(debut, fin).value_or(-1), "duree");
    }

    void clientFilter_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("phoneMode");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QStringList>("found");
        // Accents and capitals are dropped from what is typed as well as from what is stored, so
        // "Éric" finds "eric" and "gene" finds "Geneviève".
        QTest::newRow("accent typed, none stored") << u"Éric"_s << false << true << QStringList{u"eric"_s};
        QTest::newRow("none typed, accent stored") << u"gene"_s << false << true << QStringList{u"Geneviève"_s};
        // The query runs over the end of the first name into the last name, so matching each field
        // alone would not find it.
        QTest::newRow("first and last name") << u"marie bou"_s << false << true << QStringList{u"Marie"_s};
        // One client has the word as an animal and the other in the note. The list order is kept,
        // and the animal match gets no priority over it.
        QTest::newRow("animal and note") << u"filou"_s << false << true << QStringList{u"Marie"_s, u"eric"_s};
        QTest::newRow("number in name mode") << u"7770"_s << false << false << QStringList{u"Luc"_s};
        // Spaces alone count as no query and give no clients, not the whole list.
        QTest::newRow("blank") << u"  "_s << false << true << QStringList{};
        QTest::newRow("phone: home or cell") << u"5551"_s << true << true << QStringList{u"Marie"_s, u"Geneviève"_s};
        QTest::newRow("phone: names are not searched") << u"marie"_s << true << true << QStringList{};
        // In phone mode an existing appointment gets no matches for a number that finds two
        // clients on a new one. Name mode keeps finding numbers in both cases, as the row for 7770
        // shows.
        QTest::newRow("phone: existing appointment") << u"5551"_s << true << false << QStringList{};
    }

    void clientFilter()
    {
        // The numbers are chosen to part the cases: 5551 is in one cell number and one home
        // number, 5552 comes close without matching, and 7770 is in a home number alone.
        const QList<ClientInfo> clients{
            client(u"Marie"_s, u"Bouchard"_s, u"4505551000"_s, QString(), u"Filou"_s),
            client(u"eric"_s, u"cote"_s, u"4505552000"_s, QString(), QString(), u"aime Filou"_s),
            client(u"Geneviève"_s, u"Lévesque"_s, u"4509990000"_s, u"4505551999"_s),
            client(u"Luc"_s, u"Fortin"_s, u"4501230000"_s, u"4507770000"_s)};
        QFETCH(QString, query);
        QFETCH(bool, phoneMode);
        QFETCH(bool, isNew);
        QTEST(ids(getFilteredListClientInfo(clients, query, phoneMode, isNew)), "found");
    }

    void raceFilter()
    {
        const QList<RaceInfo> races{breed(u"1"_s, u"Caniche nain"_s, u"0"_s, u"0"_s),
                                    breed(u"2"_s, u"Bichon frisé"_s, u"0"_s, u"0"_s),
                                    breed(u"3"_s, u"Caniche royal"_s, u"0"_s, u"0"_s)};
        // Collects ids rather than names, so the expected lists don't depend on accents in the
        // breed names.
        const auto names = [&races](const QString &query) {
            QStringList out;
            for (const RaceInfo &r : getFilteredListRaceInfo(races, query))
                out.append(r.idRace());
            return out;
        };
        // Capitals make no difference, and each match is kept in list order, not just the first.
        QCOMPARE(names(u"CANICHE"_s), (QStringList{u"1"_s, u"3"_s}));
        // The word matches inside the name, after "Bichon", and without its accent.
        QCOMPARE(names(u"frise"_s), QStringList{u"2"_s});
        // An empty query proposes nothing, just like a query that no breed matches.
        QCOMPARE(names(QString()), QStringList{});
        QCOMPARE(names(u"berger"_s), QStringList{});
    }
};

// QTEST_MAIN supplies main(). The test class is declared in this .cpp, so its moc output has to be
// included below or its Q_OBJECT code would not be linked.
QTEST_MAIN(TestCaseHoraireCalculs)
#include "tst_casehorairecalculs.moc"
