// The animal screen's model against the stand-in: the quality rule, the
// totals and the breed choice as tables; the loads, the save and its
// replies, the reminder fields passed through, and the photo slots with
// their compression, naming, upload and deletion.

#include <QRegularExpression>
#include <QSignalSpy>

#include "animalfixture.h"
#include "clients/photocompressor.h"
#include "support/fieldtable.h"

using namespace Qt::StringLiterals;

namespace
{

// The breed's extra time is in hours, unlike the animal's own, which is typed in minutes: "0.5"
// here adds 30 minutes to a total. Both amounts stay text, so a row can also pass "n/a" or an
// empty string.
RaceInfo race(const QString &id, const QString &name, const QString &tarif = u"0"_s, const QString &temps = u"0"_s)
{
    RaceInfo r;
    r.setIdRace(id);
    r.setNomRaceFr(name);
    r.setTarifExtra(tarif);
    r.setTempsExtra(temps);
    return r;
}

// A new animal named and given the store's first breed.
void fillNew(AnimalEditor &e, const QString &name = u"Rex"_s)
{
    e.setText(AnimalInfo::Field::nomAnimal, name);
    // Takes the breed from the editor's own list, so the breeds must have loaded before this is
    // called. QList::first() must not be called on an empty list.
    e.chooseRace(e.listRaceInfo().first());
}

// The extension is a piece of regular expression, not plain text, so callers pass the dot escaped,
// as in "\\.jpg". Only the file name is tested; the folder in the path is ignored.
bool isUuidName(const QString &path, const QString &extension)
{
    static const QRegularExpression uuid(u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"_s);
    const QString name = QFileInfo(path).fileName();
    // The shared pattern is anchored at its start only. Adding the extension and the end anchor
    // here makes the whole name count, so "<uuid>-copy.jpg" or "<uuid>.jpg.tmp" is refused.
    return QRegularExpression(uuid.pattern() + extension + u"$"_s).match(name).hasMatch();
}

using AnimalField = FieldRow<AnimalEditor>;

// Matches the name exactly, accents and case included. When no breed has it, the result is a
// default RaceInfo and not a failure, so a wrong name shows up only later, in the check of the
// posted breed.
RaceInfo raceNamed(const AnimalEditor &e, const QString &name)
{
    for (const RaceInfo &r : e.listRaceInfo()) {
        if (r.nomRaceFr() == name)
            return r;
    }
    return RaceInfo{};
}

// Every field of the form, each with a value of its own, on a "Caniche".
const QList<AnimalField> &animalFields()
{
    // Each row holds the posted field name, the change made on the form and the text expected in
    // the request. The two can differ: setInactif(true) posts actif "0", and 45 typed minutes post
    // as 45 / 60 = "0.75" hours. A value must also differ from what the stored animal holds, or
    // the row that changes it alone would find the form unchanged.
    static const QList<AnimalField> rows{
        {u"actif"_s, [](AnimalEditor &e) { e.setInactif(true); }, u"0"_s},
        {u"nomAnimal"_s, [](AnimalEditor &e) { e.setText(AnimalInfo::Field::nomAnimal, u"Bijou"_s); }, u"Bijou"_s},
        {u"idRace"_s, [](AnimalEditor &e) { e.chooseRace(raceNamed(e, u"Golden Retriever"_s)); }, u"3"_s},
        {u"tarifExtra"_s, [](AnimalEditor &e) { e.setText(AnimalInfo::Field::tarifExtra, u"6.75"_s); }, u"6.75"_s},
        {u"soinsTempsExtra"_s, [](AnimalEditor &e) { e.setText(AnimalInfo::Field::soinsTempsExtra, u"45"_s); },
         u"0.75"_s},
        {u"noteAnimal"_s, [](AnimalEditor &e) { e.setText(AnimalInfo::Field::note, u"note animal"_s); },
         u"note animal"_s},
        {u"anniversaireAnimal"_s, [](AnimalEditor &e) { e.setAnniversaire(QDate(2019, 6, 2)); }, u"2019-06-02"_s},
        {u"toiletteurPref"_s, [](AnimalEditor &e) { e.onSelectToiletteur(u"Julie"_s); }, u"Julie"_s},
    };
    return rows;
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data supplies the rows
// for the one of the same name. Most tests build their own AnimalFixture, so requests and stored
// animals start afresh; the field tests near the end share one through m_fields. Saves and photo
// work end in the event loop, so a signal spy is created before the call it watches and the QTRY_
// macros do the waiting.
class TestAnimalEditor : public QObject
{
    Q_OBJECT

private slots:
    void qualityRule_data()
    {
        // The type of the column must be the very type streamed into it, hence the qint64() around
        // each size. A plain int literal would make Qt Test stop on a type mismatch.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("quality");
        QTest::newRow("empty file") << qint64(0) << 100;
        QTest::newRow("300 bytes") << qint64(300) << 100;
        QTest::newRow("499 bytes, k 0") << qint64(499) << 100;
        QTest::newRow("500 bytes, k 1") << qint64(500) << 100;
        QTest::newRow("500 kB") << qint64(500'000) << 100;
        // The rows agree with 40 + round(30000 / k), at most 100, where k is the size in thousands
        // of bytes, rounded. For 501 kB, 30000 / 501 = 59.88 gives 60 and so 100; for 600 kB, 50
        // gives 90; for 3 MB, 10 gives 50.
        QTest::newRow("501 kB: 59.88 rounds to 60") << qint64(501'000) << 100;
        QTest::newRow("600 kB") << qint64(600'000) << 90;
        QTest::newRow("1 MB") << qint64(1'000'000) << 70;
        QTest::newRow("3 MB") << qint64(3'000'000) << 50;
        QTest::newRow("10 MB") << qint64(10'000'000) << 43;
        QTest::newRow("k rounds half away: 2500 bytes") << qint64(2'500) << 100;
        // At this size 30000 / 80000 = 0.375 rounds to 0, which leaves 40, the lowest quality in
        // the table. The empty file at the other end has k 0 and must give 100 without a division
        // by it.
        QTest::newRow("80 MB: the ratio rounds to 0") << qint64(80'000'000) << 40;
    }
    void qualityRule()
    {
        QFETCH(qint64, size);
        QFETCH(int, quality);
        QCOMPARE(photoQuality(size), quality);
    }

    void totals_data()
    {
        QTest::addColumn<QString>("tarifExtra");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("raceTarif");
        QTest::addColumn<QString>("raceTemps");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<QString>("duree");
        // The price is the sum of both amounts, 5 + 10 = 15.00 with two decimals. The duration is
        // the animal's minutes plus the breed's hours times 60: 15 + 0.5 * 60 = 45, written as a
        // whole number.
        QTest::newRow("breed 0.5 h and 10, animal 15 min and 5")
            << u"5"_s << u"15"_s << u"10"_s << u"0.5"_s << u"15.00"_s << u"45"_s;
        QTest::newRow("comma in the price") << u"12,5"_s << u"0"_s << u"0"_s << u"0"_s << u"12.50"_s << u"0"_s;
        QTest::newRow("20 minutes stay whole") << u"0.00"_s << u"20"_s << u"0"_s << u"0"_s << u"0.00"_s << u"20"_s;
        // A part that is not a number counts as 0 and leaves the other part standing: the price is
        // 0 + 10 and the duration 0 + 1 * 60. The next row shows the same for the breed's side.
        QTest::newRow("typed non-numbers count 0") << u"abc"_s << u"x"_s << u"10"_s << u"1"_s << u"10.00"_s << u"60"_s;
        QTest::newRow("breed without numbers") << u"5"_s << u"30"_s << u""_s << u"n/a"_s << u"5.00"_s << u"30"_s;
        QTest::newRow("quarter hour breed") << u"7.25"_s << u"90"_s << u"2.75"_s << u"0.25"_s << u"10.00"_s << u"105"_s;
    }
    void totals()
    {
        QFETCH(QString, tarifExtra);
        QFETCH(QString, minutes);
        QFETCH(QString, raceTarif);
        QFETCH(QString, raceTemps);
        const RaceInfo r = race(u"1"_s, u"Caniche"_s, raceTarif, raceTemps);
        // QTEST compares with the named column of the current row, so "prix" and "duree" need no
        // QFETCH of their own.
        QTEST(totalPrixText(tarifExtra, r), "prix");
        QTEST(totalDureeText(minutes, r), "duree");
    }

    void raceChoice_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chosen"); // "" for none
        // The search goes from strict to loose: the exact name, then the whole name with case and
        // accents folded, then a folded part of a name. List order decides only within a step, so
        // a loose match early in the list cannot win over a strict one further down.
        QTest::newRow("exact name beats an earlier one holding it") << u"Terrier"_s << u"Terrier"_s;
        QTest::newRow("case and accents folded, still whole") << u"terrier"_s << u"Terrier"_s;
        QTest::newRow("folded whole name") << u"bichon frise"_s << u"Bichon frisé"_s;
        QTest::newRow("part of a name: the first holding it") << u"Terr"_s << u"Airedale Terrier"_s;
        QTest::newRow("part, folded") << u"FRIS"_s << u"Bichon frisé"_s;
        // An empty text is part of every name, so the last step takes the first breed of the list.
        // The save itself does not accept a form with no breed on those grounds, as
        // requiredFields() shows.
        QTest::newRow("empty text: the first breed") << u""_s << u"Airedale Terrier"_s;
        QTest::newRow("no breed") << u"Chihuahua"_s << u""_s;
    }
    void raceChoice()
    {
        QFETCH(QString, text);
        QFETCH(QString, chosen);
        // "Airedale Terrier" stands before "Terrier" on purpose: a plain search for the first name
        // holding "Terrier" would stop at breed 7 and fail the first two rows.
        const QList<RaceInfo> races{race(u"7"_s, u"Airedale Terrier"_s), race(u"8"_s, u"Terrier"_s),
                                    race(u"9"_s, u"Bichon frisé"_s)};
        const std::optional<RaceInfo> found = raceForText(races, text);
        // No match becomes a null QString, which compares equal to the empty text the table uses
        // for none.
        QCOMPARE(found ? found->nomRaceFr() : QString(), chosen);
    }

    // Typing "Terrier" and saving sends the breed of that exact name, and
    // Enter on it picks it too; a part of a name saves the first breed.
    void raceChoiceAtSave_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("idRace");
        QTest::newRow("exact") << u"Terrier"_s << u"8"_s;
        QTest::newRow("part") << u"terr"_s << u"7"_s;
    }
    void raceChoiceAtSave()
    {
        QFETCH(QString, typed);
        AnimalFixture f;
        f.store().races.prepend(race(u"8"_s, u"Terrier"_s, u"3"_s, u"0.25"_s));
        // Prepended last, so this breed ends up first in the list, ahead of "Terrier". That order
        // is what makes "terr" resolve to 7 while the exact "Terrier" still has to reach 8.
        f.store().races.prepend(race(u"7"_s, u"Airedale Terrier"_s, u"20"_s, u"1"_s));
        auto e = f.ready();
        e->setText(AnimalInfo::Field::nomAnimal, u"Rex"_s);
        // Only the text is set here and no breed is chosen, so the breed that gets posted is the
        // one the save works out from the text.
        e->setRaceText(typed);
        QSignalSpy finished(e.get(), &AnimalEditor::finished);
        e->saveAnimal();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toString(), u"saved"_s);
        QTEST(f.fields(u"updateAnimal_V4.php"_s).at(4).second, "idRace");

        // A second editor starts without a breed, so the Enter path is checked apart from the
        // save. After submitRace() the field shows the full name of the breed found, not the part
        // that was typed.
        auto again = f.ready();
        QVERIFY(again->submitRace(typed));
        QCOMPARE(again->race(), typed == u"Terrier"_s ? u"Terrier"_s : u"Airedale Terrier"_s);
    }

    void newAnimalPostsEighteenFields()
    {
        AnimalFixture f;
        auto e = f.ready();
        QCOMPARE(e->title(), u"Nouvel animal"_s + QString(14, u' '));
        QCOMPARE(e->tarifExtra(), u"0.00"_s);
        QCOMPARE(e->tempsExtra(), u"0"_s);
        QSignalSpy finished(e.get(), &AnimalEditor::finished);
        fillNew(*e);
        e->saveAnimal();
        // The save returns before its reply has come, so the editor is busy here and free again
        // once finished has been emitted.
        QVERIFY(e->isBusy());
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toString(), u"saved"_s);
        QVERIFY(!e->isBusy());
        const QString client = f.store().clients.first().idClient();
        // The order matters as well as the values, since the two lists are compared entry by
        // entry. Other tests read the same request by position: 4 is the breed, 5 and 6 the price
        // and time, 8 to 10 the reminder, 14 the groomer and 15 the first photo.
        const Fields expected{{u"idAnimal"_s, u"0"_s},
                              {u"actif"_s, u"1"_s},
                              {u"idClient"_s, client},
                              {u"nomAnimal"_s, u"Rex"_s},
                              {u"idRace"_s, f.store().races.first().idRace()},
                              {u"tarifExtra"_s, u"0.00"_s},
                              {u"soinsTempsExtra"_s, u"0.0"_s},
                              {u"noteAnimal"_s, u""_s},
                              {u"rappelAutorise"_s, u"0"_s},
                              {u"rappelAEnvoyer"_s, u"0"_s},
                              {u"dateRappel"_s, u"2024-05-15"_s},
                              {u"codeDegriffe"_s, u""_s},
                              {u"codeDifficulte"_s, u""_s},
                              {u"anniversaireAnimal"_s, u""_s},
                              {u"toiletteurPref"_s, u""_s},
                              {u"image1"_s, u""_s},
                              {u"image2"_s, u""_s}};
        QCOMPARE(f.fields(u"updateAnimal_V4.php"_s), expected);
        // The raw request holds one field more than the seventeen that fields() gives back. This
        // reads the last entry of the log, so the save has to be the latest request made.
        QCOMPARE(f.service.requestLog().last().fields.size(), 18);
        QCOMPARE(f.store().animaux.last().nomAnimal(), u"Rex"_s);
    }

    // The amounts are normalised before they are sent, whether or not their
    // fields lost the focus; 20 minutes go as a third of an hour.
    void amountsNormalisedAtSave()
    {
        AnimalFixture f;
        auto e = f.ready();
        fillNew(*e);
        e->setText(AnimalInfo::Field::tarifExtra, u"12,5"_s);
        // The minutes are rounded before they become hours: 19.6 gives 20, and 20 / 60 is posted
        // as 0.3333333333333333. Dividing the typed value directly would have given about 0.3267.
        e->setText(AnimalInfo::Field::soinsTempsExtra, u"19.6"_s);
        QSignalSpy finished(e.get(), &AnimalEditor::finished);
        e->saveAnimal();
        QTRY_COMPARE(finished.count(), 1);
        const Fields sent = f.fields(u"updateAnimal_V4.php"_s);
        QCOMPARE(sent.at(5).second, u"12.50"_s);
        QCOMPARE(sent.at(6).second, u"0.3333333333333333"_s);
    }

    void saveReplies_data()
    {
        QTest::addColumn<QByteArray>("body"); // "" : the stand-in's own answer
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result"); // "" : stays open
        QTest::addColumn<QString>("toast");
        QTest::newRow("succes") << QByteArray() << false << u"Rex"_s << u"saved"_s << u""_s;
        QTest::newRow("doublon: the client has a Filou")
            << QByteArray() << false << u"Filou"_s << u""_s << u"doublon: un animal de ce client porte déjà ce nom"_s;
        QTest::newRow("other reply shown whole, no blank") << QByteArray("error: base fermée") << false << u"Rex"_s
                                                           << u""_s << u"Erreur de sauvegarde : error: base fermée"_s;
        // The word "succes" anywhere in the reply counts as a success, so text before or after it
        // does not keep the form open.
        QTest::newRow("succes inside a longer text")
            << QByteArray("ok succes~77") << false << u"Rex"_s << u"saved"_s << u""_s;
        QTest::newRow("dropped connection") << QByteArray() << true << u"Rex"_s << u""_s << u"Erreur de sauvegarde"_s;
    }
    void saveReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, name);
        QFETCH(QString, result);
        QFETCH(QString, toast);
        AnimalFixture f;
        auto e = f.ready();
        fillNew(*e, name);
        e->setText(AnimalInfo::Field::note, u"gentil"_s);
        Fault fault;
        if (!body.isEmpty())
            fault.body = body;
        fault.drop = drop;
        f.service.setFault(u"updateAnimal_V4.php"_s, fault);
        QSignalSpy finished(e.get(), &AnimalEditor::finished);
        QSignalSpy toasts(e.get(), &AnimalEditor::toast);
        e->saveAnimal();
        e->saveAnimal(); // a second press while it runs posts nothing
        QTRY_VERIFY(!e->isBusy());
        QCOMPARE(f.count(u"updateAnimal_V4.php"_s), 1);
        if (!result.isEmpty()) {
            QTRY_COMPARE(finished.count(), 1);
            QCOMPARE(finished.first().first().toString(), result);
            return;
        }
        QTRY_COMPARE(toasts.count(), 1);
        QVERIFY(finished.isEmpty());
        // After a dropped connection the message may carry more text than the table gives, so only
        // its start is compared. The other refusals are then compared whole.
        QVERIFY2(toasts.first().first().toString().startsWith(toast), qPrintable(toasts.first().first().toString()));
        if (!drop)
            QCOMPARE(toasts.first().first().toString(), toast);
        // The form is kept and the user can save again.
        QCOMPARE(e->nomAnimal(), name);
        QCOMPARE(e->note(), u"gentil"_s);
        f.service.clearFaults();
        e->saveAnimal();
        // Only the number of requests is checked. With the faults cleared the Filou row is still
        // refused as a duplicate, but its second request must go out like the others.
        QTRY_COMPARE(f.count(u"updateAnimal_V4.php"_s), 2);
    }

    // An existing animal fills the form, its totals from the record's
    // estimates; the reminder fields come back unchanged with the save.
    void existingAnimal()
    {
        AnimalFixture f;
        const QString id = f.addAnimal(u"Nougat"_s);
        f.store().animaux.last().setAnniversaireAnimal(u"2019-03-02"_s);
        f.store().animaux.last().setToiletteurPref(u"Marc"_s);
        f.store().animaux.last().setNote(u"<b>mord</b>"_s);
        auto e = f.ready(id);
        QCOMPARE(e->title(), u"Modif. animal"_s + QString(15, u' '));
        QCOMPARE(e->nomAnimal(), u"Nougat"_s);
        QCOMPARE(e->race(), f.store().races.first().nomRaceFr());
        QCOMPARE(e->tarifExtra(), u"5.00"_s);
        QCOMPARE(e->tempsExtra(), u"15"_s);
        // The stand-in gives the breed's 10 and 0.5 h as the estimates.
        QCOMPARE(e->totalPrix(), u"15.00"_s);
        QCOMPARE(e->totalDuree(), u"45"_s);
        QCOMPARE(e->anniversaire(), u"2019-03-02"_s);
        QCOMPARE(e->dateRappel(), u"2024-09-01"_s);
        QVERIFY(!e->isChanged());

        QSignalSpy finished(e.get(), &AnimalEditor::finished);
        // Saving an unchanged form ends at once with "cancel" and posts nothing, so no wait is
        // needed here. A test that wants a request from a stored animal must therefore change
        // something first, as the note is changed below.
        e->saveAnimal();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toString(), u"cancel"_s);
        QCOMPARE(f.count(u"updateAnimal_V4.php"_s), 0);

        e->setText(AnimalInfo::Field::note, u"calme"_s);
        e->saveAnimal();
        QTRY_COMPARE(finished.count(), 2);
        const Fields sent = f.fields(u"updateAnimal_V4.php"_s);
        QCOMPARE(sent.at(0).second, id);
        // The three reminder values are the stored animal's own. A new animal posts "0", "0" and
        // the day of the fixture instead, so a save that fell back to those defaults would fail
        // here.
        QCOMPARE(sent.at(8), qMakePair(u"rappelAutorise"_s, u"1"_s));
        QCOMPARE(sent.at(9), qMakePair(u"rappelAEnvoyer"_s, u"0"_s));
        QCOMPARE(sent.at(10), qMakePair(u"dateRappel"_s, u"2024-09-01"_s));
        QCOMPARE(sent.at(14), qMakePair(u"toiletteurPref"_s, u"Marc"_s));
    }

    void loadedNonNumbersReadAsZero()
    {
        AnimalFixture f;
        const QString id = f.addAnimal(u"Nougat"_s);
        f.store().animaux.last().setTarifExtra(u"n/d"_s);
        f.store().animaux.last().setSoinsTempsExtra(QString());
        Fault fault;
        // The reply is written by hand, as one object in an array, to put text where numbers
        // belong. The price is then 0 + 0, both texts being unreadable, and the duration 0 + 0.5 *
        // 60 = 30.
        fault.body = "[{\"idAnimal\":\"" + id.toLatin1() +
                     "\",\"nomAnimal\":\"Nougat\",\"tarifExtra\":\"n/d\",\"tarifEstime\":\"abc\","
                     "\"tempsEstime\":\"0.5\",\"soinsTempsExtra\":\"\"}]";
        f.service.setFault(u"getAnimalById_V2.php"_s, fault);
        auto e = f.ready(id);
        QCOMPARE(e->tarifExtra(), u"0.00"_s);
        QCOMPARE(e->tempsExtra(), u"0"_s);
        QCOMPARE(e->totalPrix(), u"0.00"_s);
        QCOMPARE(e->totalDuree(), u"30"_s);
    }

    void goneAnimalSavesAsNew()
    {
        AnimalFixture f;
        auto e = f.ready(u"987654"_s);
        // An id the service answers with no record for falls back to "0", the id of a new animal,
        // so the save adds one. A load that fails must keep its id instead, as failedLoads()
        // checks.
        QCOMPARE(e->idAnimal(), u"0"_s);
        QSignalSpy finished(e.get(), &AnimalEditor::finished);
        fillNew(*e);
        // Nothing was filled: the price is asked for as on an empty form.
        e->saveAnimal();
        QCOMPARE(e->tarifError(), u"champ obligatoire"_s);
        // A typed zero is a valid price; only an empty field is refused.
        e->setText(AnimalInfo::Field::tarifExtra, u"0"_s);
        e->saveAnimal();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(f.fields(u"updateAnimal_V4.php"_s).first(), qMakePair(u"idAnimal"_s, u"0"_s));
    }

    // A failed load is said, never taken for an empty list or a new
    // animal, and no save goes over the animal it could not read.
    void failedLoads_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("drop");
        QTest::newRow("animal 500") << u"getAnimalById_V2.php"_s << 500 << false;
        QTest::newRow("animal dropped") << u"getAnimalById_V2.php"_s << 0 << true;
        QTest::newRow("breeds 404") << u"getRace.php"_s << 404 << false;
    }
    void failedLoads()
    {
        QFETCH(QString, script);
        QFETCH(int, status);
        QFETCH(bool, drop);
        AnimalFixture f;
        const QString id = f.addAnimal(u"Nougat"_s);
        Fault fault;
        // A status of 0 in the table means none is set, which leaves the fault's default for the
        // row that drops the connection.
        if (status)
            fault.status = status;
        fault.drop = drop;
        f.service.setFault(script, fault);
        // Opened without ready(), because the test waits for the loads itself and wants the toast
        // spy in place before the failure is announced.
        auto e = f.open(f.start(id));
        QSignalSpy toasts(e.get(), &AnimalEditor::toast);
        QTRY_VERIFY(!e->isLoading());
        QTRY_COMPARE(toasts.count(), 1);
        QVERIFY(!e->isBusy());
        QCOMPARE(e->idAnimal(), id);
        if (script == u"getAnimalById_V2.php"_s) {
            e->setText(AnimalInfo::Field::nomAnimal, u"Autre"_s);
            e->saveAnimal();
            // The save is refused on the spot with a second toast. The name was changed first
            // because an unchanged form would end as "cancel" and prove nothing about the refusal.
            QCOMPARE(toasts.count(), 2);
            QCOMPARE(f.count(u"updateAnimal_V4.php"_s), 0);
        } else {
            QCOMPARE(e->nomAnimal(), u"Nougat"_s);
            e->setText(AnimalInfo::Field::nomAnimal, u"Autre"_s);
            e->saveAnimal();
            // The animal itself was read, so its name is shown, but with no breeds loaded its
            // breed cannot be found in the list and the save stops there.
            QCOMPARE(e->raceError(), u"Race inexistante"_s);
        }
    }

    void requiredFields()
    {
        AnimalFixture f;
        auto e = f.ready();
        // A new animal starts with the price "0.00", so it has to be emptied to be missing. The
        // name and the breed were never given, and one save reports all three errors together.
        e->setText(AnimalInfo::Field::tarifExtra, QString());
        e->saveAnimal();
        QCOMPARE(e->nomError(), u"champ obligatoire"_s);
        QCOMPARE(e->tarifError(), u"champ obligatoire"_s);
        QCOMPARE(e->raceError(), u"Race inexistante"_s);
        QCOMPARE(f.count(u"updateAnimal_V4.php"_s), 0);
    }

    void toiletteurMenu_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("menu");
        QTest::newRow("Tous left out") << QStringList{u"Julie"_s, u"Marc"_s, u"Tous"_s}
                                       << QStringList{u"Julie"_s, u"Marc"_s};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }
    void toiletteurMenu()
    {
        QFETCH(QStringList, given);
        AnimalFixture f;
        // The page arguments are changed before open(), since the menu is built from the groomers
        // the page hands over. "Tous" is dropped from that list and the order of the others kept.
        AnimalPageArgs s = f.start();
        s.toiletteurs = groomersNamed(given);
        auto e = f.open(s);
        QTEST(e->toiletteurs().prenoms(), "menu");
    }

    void birthdayClearSkipsOnePicker()
    {
        AnimalFixture f;
        auto e = f.ready();
        e->setAnniversaire(QDate(2020, 2, 29));
        QCOMPARE(e->anniversairePickerDate(), QDate(2020, 2, 29));
        QVERIFY(e->tapAnniversaire());
        e->clearAnniversaire();
        QCOMPARE(e->anniversaire(), QString());
        // The first tap after a clear answers false, so no picker opens for it, and the next one
        // works again. With no birthday left the picker starts on the fixture's day, 2024-05-15,
        // rather than on the date that was cleared.
        QVERIFY(!e->tapAnniversaire());
        QVERIFY(e->tapAnniversaire());
        QCOMPARE(e->anniversairePickerDate(), QDate(2024, 5, 15));
    }

    // --- Photos ---

    // A picked JPEG becomes <uuid>.jpg in the data folder; the picked file
    // stays as it was; the save sends the name and uploads the file.
    void pickedJpegIsNamedAndUploaded()
    {
        AnimalFixture f;
        const QString picked = f.picture(u"chien.JPEG"_s, QSize(640, 480), "JPEG");
        // The bytes are read before the photo is picked, so that the later comparison would show
        // any change made to the user's own file.
        const QByteArray original = [&] {
            QFile file(picked);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        auto e = f.ready();
        fillNew(*e);
        e->pickPhoto(1, picked);
        // Compression runs after pickPhoto() has returned: the slot is Loading first and Stored
        // once the copy has its name. The form counts as changed from the moment of the pick.
        QCOMPARE(e->photo(1), AnimalEditor::Photo::Loading);
        QVERIFY(e->isChanged());
        QTRY_COMPARE(e->photo(1), AnimalEditor::Photo::Stored);
        const QString path = e->photoPath(1);
        QVERIFY2(isUuidName(path, u"\\.jpg"_s), qPrintable(path));
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(f.dataFolder()).absoluteFilePath());
        QVERIFY(!QImage(path).isNull());
        QFile file(picked);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), original);
        // Nothing but the named copy is left in the data folder.
        QCOMPARE(QDir(f.dataFolder()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});

        QSignalSpy finished(e.get(), &AnimalEditor::finished);
        e->saveAnimal();
        QTRY_COMPARE(finished.count(), 1);
        const QString name = QFileInfo(path).fileName();
        QCOMPARE(f.fields(u"updateAnimal_V4.php"_s).at(15), qMakePair(u"image1"_s, name));
        // The upload may still be running when finished is emitted, hence the wait. The request
        // above carries the bare file name, which is also the name the stored object is looked up
        // by.
        QTRY_VERIFY(f.hasObject(name));
    }

    void pngStaysPng()
    {
        AnimalFixture f;
        auto e = f.ready();
        e->pickPhoto(2, f.picture(u"chat.png"_s, QSize(3000, 1000), "PNG"));
        QTRY_COMPARE(e->photo(2), AnimalEditor::Photo::Stored);
        QVERIFY2(isUuidName(e->photoPath(2), u"\\.png"_s), qPrintable(e->photoPath(2)));
        const QImage copy(e->photoPath(2));
        // The longer side is brought down to photoMaxSide and the proportions are kept: 3000 x
        // 1000 is three to one, so a height of 640 goes with a width of 1920.
        QCOMPARE(copy.size(), QSize(photoMaxSide, 640));
    }

    void unreadablePictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("GIF") << u"anim.gif"_s << QByteArray("GIF");
        QTest::newRow("BMP") << u"vieux.bmp"_s << QByteArray("BMP");
        QTest::newRow("not a picture, named .jpg") << u"faux.jpg"_s << QByteArray();
    }
    void unreadablePictures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        AnimalFixture f;
        QString picked = f.dir.filePath(name);
        // Qt reads GIF but has no writer for it, so that save fails and the file gets plain text
        // instead. The empty format is tested first because Qt would otherwise go by the .jpg
        // suffix and write a real JPEG.
        if (format.isEmpty() || !QImage(8, 8, QImage::Format_RGB32).save(picked, format.constData())) {
            QFile file(picked);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not an image at all");
        }
        auto e = f.ready();
        QSignalSpy toasts(e.get(), &AnimalEditor::toast);
        e->pickPhoto(1, picked);
        QTRY_COMPARE(toasts.count(), 1);
        QCOMPARE(toasts.first().first().toString(), u"fichier invalide"_s);
        QCOMPARE(e->photo(1), AnimalEditor::Photo::Empty);
        QCOMPARE(e->photoPath(1), QString());
        // The slot is empty again after the refusal, yet the form still counts as changed. The
        // picked file must survive and the data folder must hold no half-made copy.
        QVERIFY(e->isChanged());
        QVERIFY(QFileInfo::exists(picked));
        QCOMPARE(QDir(f.dataFolder()).entryList(QDir::Files), QStringList());
    }

    // A save pressed while a photo is compressed waits for its name.
    void saveWaitsForCompression()
    {
        AnimalFixture f;
        auto e = f.ready();
        fillNew(*e);
        QSignalSpy finished(e.get(), &AnimalEditor::finished);
        e->pickPhoto(1, f.picture(u"grand.jpg"_s, QSize(2400, 1800), "JPEG"));
        // Pressed right after the pick, while the photo has no name yet. The editor is busy at
        // once, and the request goes out only when the name can be sent with it.
        e->saveAnimal();
        QVERIFY(e->isBusy());
        QTRY_COMPARE(finished.count(), 1);
        const QString sent = f.fields(u"updateAnimal_V4.php"_s).at(15).second;
        QVERIFY2(isUuidName(sent, u"\\.jpg"_s), qPrintable(sent));
    }

    void saveWaitingForAFailedCompressionStops()
    {
        AnimalFixture f;
        auto e = f.ready();
        fillNew(*e);
        QSignalSpy toasts(e.get(), &AnimalEditor::toast);
        e->pickPhoto(1, f.picture(u"anim.gif"_s, QSize(8, 8), "GIF"));
        e->saveAnimal();
        // The name and the breed are filled in, so the photo alone can stop this save. The waiting
        // save is given up with the single toast of the failed photo, and the user has to press
        // again.
        QTRY_VERIFY(!e->isBusy());
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(f.count(u"updateAnimal_V4.php"_s), 0);
    }

    // Remove, pick again, save: the old object goes only once the save
    // was accepted; a refused save leaves it.
    void replacedPhotoDeletedOnlyAfterSuccess()
    {
        AnimalFixture f;
        const QString id = f.addAnimal(u"Nougat"_s, u"ancien.jpg"_s, u"garde.png"_s);
        f.putObject(u"ancien.jpg"_s);
        f.putObject(u"garde.png"_s);
        QDir().mkpath(f.dataFolder());
        // Both pictures need a copy in the data folder, since that is where the editor looks for
        // them and what it uploads from.
        for (const QString &name : {u"ancien.jpg"_s, u"garde.png"_s})
            QImage(4, 4, QImage::Format_RGB32).save(f.dataFolder() + u"/"_s + name);
        auto e = f.ready(id);
        QCOMPARE(e->photoPath(1), f.dataFolder() + u"/ancien.jpg"_s);
        e->removePhoto(1);
        // Removing a photo deletes the local copy at once, while the stored object stays until a
        // save is accepted. The two must not be tied together, or a refused save would leave the
        // animal's record naming an object that is gone.
        QVERIFY(!QFileInfo::exists(f.dataFolder() + u"/ancien.jpg"_s));
        e->pickPhoto(1, f.picture(u"nouveau.jpg"_s, QSize(100, 100), "JPEG"));
        QTRY_COMPARE(e->photo(1), AnimalEditor::Photo::Stored);
        const QString fresh = QFileInfo(e->photoPath(1)).fileName();

        Fault doublon;
        doublon.body = QByteArray("doublon");
        f.service.setFault(u"updateAnimal_V4.php"_s, doublon);
        QSignalSpy toasts(e.get(), &AnimalEditor::toast);
        e->saveAnimal();
        QTRY_COMPARE(toasts.count(), 1);
        // Both photos present were uploaded; nothing was deleted.
        QTRY_VERIFY(f.hasObject(fresh));
        // The two uploads are the new photo and garde.png, which was never touched. They go out
        // even though the save is refused, so only the deletion depends on the reply.
        QTRY_COMPARE(f.storageRequests("POST"), 2);
        QVERIFY(f.hasObject(u"ancien.jpg"_s));
        QCOMPARE(f.storageRequests("DELETE"), 0);

        f.service.clearFaults();
        QSignalSpy finished(e.get(), &AnimalEditor::finished);
        e->saveAnimal();
        QTRY_COMPARE(finished.count(), 1);
        QTRY_VERIFY(!f.hasObject(u"ancien.jpg"_s));
        // Exactly one deletion: the replaced photo. The untouched garde.png and the new photo stay
        // stored.
        QCOMPARE(f.storageRequests("DELETE"), 1);
        QVERIFY(f.hasObject(u"garde.png"_s));
        QVERIFY(f.hasObject(fresh));
    }

    // A stored photo missing from the data folder is fetched again; names
    // that are no plain picture name are no photo: no fetch, no delete.
    void storedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("photo");
        QTest::newRow("missing local file") << u"filou-1.png"_s << true;
        QTest::newRow("leaves the folder") << u"../secret.jpg"_s << false;
        QTest::newRow("absolute path") << u"/etc/passwd.png"_s << false;
        QTest::newRow("no picture") << u"notes.txt"_s << false;
    }
    void storedNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, photo);
        AnimalFixture f;
        const QString id = f.addAnimal(u"Nougat"_s, name);
        // The object is stored even for the names that must be refused, so the counts of zero
        // below come from the check of the name and not from a missing object.
        f.store().storageObjects.insert(u"brevane/"_s + f.store().params.idSalon() + u"/"_s + name,
                                        DemoStore::StoredObject{QByteArray("bytes"), "image/png"});
        auto e = f.ready(id);
        if (!photo) {
            QCOMPARE(e->photo(1), AnimalEditor::Photo::Empty);
            QCOMPARE(e->photoPath(1), QString());
            // The change makes the save post instead of ending as "cancel". A name that was
            // refused must not be deleted from storage by that save either.
            e->setText(AnimalInfo::Field::note, u"x"_s);
            QSignalSpy finished(e.get(), &AnimalEditor::finished);
            e->saveAnimal();
            QTRY_COMPARE(finished.count(), 1);
            QCOMPARE(f.storageRequests("GET"), 0);
            QCOMPARE(f.storageRequests("DELETE"), 0);
            return;
        }
        QCOMPARE(e->photo(1), AnimalEditor::Photo::Stored);
        // The slot is Stored and has its path before the file is there; the fetch fills it in
        // afterwards. Code that uses the path has to allow for a file that does not exist yet.
        QCOMPARE(e->photoPath(1), f.dataFolder() + u"/"_s + name);
        QTRY_VERIFY(QFileInfo::exists(e->photoPath(1)));
        QCOMPARE(f.storageRequests("GET"), 1);
    }

    // Each field changed alone on a stored animal marks it changed.
    void eachFieldMarksTheAnimal_data() { addFieldRows(animalFields()); }
    void eachFieldMarksTheAnimal()
    {
        const AnimalField &row = fieldRow(animalFields());
        AnimalFixture &f = m_fields.get();
        // The fixture and its animal are shared by the rows and made by the first one. Nothing is
        // saved here, so the stored animal stays as it was and each row opens a fresh, unchanged
        // editor on it.
        if (m_fields.record().isEmpty())
            m_fields.record() = f.addAnimal(u"Rex"_s);
        auto e = f.ready(m_fields.record());
        QCOMPARE(e->nomAnimal(), u"Rex"_s);
        QVERIFY(!e->isChanged());
        row.change(*e);
        QVERIFY(e->isChanged());
    }

    // Every field given a value of its own: the save posts each under its
    // own name (one save for all the rows).
    void eachFieldUnderItsName_data() { addFieldRows(animalFields()); }
    void eachFieldUnderItsName()
    {
        const AnimalField &row = fieldRow(animalFields());
        AnimalFixture &f = m_fields.get();
        // The block runs for the first row only, and its request is kept for the rest. The QTRY_
        // and QCOMPARE macros return from the block when they fail, so out is filled last and
        // stays empty after a failure.
        const auto &posted = m_fields.postedOnce([&](auto &out) {
            auto e = f.ready(f.addAnimal(u"Rex"_s));
            for (const AnimalField &each : animalFields())
                each.change(*e);
            QSignalSpy finished(e.get(), &AnimalEditor::finished);
            e->saveAnimal();
            QTRY_COMPARE(finished.count(), 1);
            QCOMPARE(finished.first().first().toString(), u"saved"_s);
            out = f.fields(u"updateAnimal_V4.php"_s);
        });
        QCOMPARE(postedValue(posted, row.field), row.posted);
    }

    // The name and the animal's price left empty are refused with their
    // message, and only them; nothing is posted.
    void requiredFieldLeftEmpty_data()
    {
        QTest::addColumn<bool>("nom");
        QTest::newRow("nomAnimal") << true;
        QTest::newRow("tarifExtra") << false;
    }
    void requiredFieldLeftEmpty()
    {
        QFETCH(bool, nom);
        AnimalFixture &f = m_fields.get();
        if (m_fields.record().isEmpty())
            m_fields.record() = f.addAnimal(u"Rex"_s);
        auto e = f.ready(m_fields.record());
        if (nom)
            e->setText(AnimalInfo::Field::nomAnimal, QString());
        else
            e->setText(AnimalInfo::Field::tarifExtra, QString());
        // Emptying a field is itself a change, so this save goes on to the checks rather than
        // ending as "cancel".
        e->saveAnimal();
        QCOMPARE(e->nomError(), nom ? u"champ obligatoire"_s : QString());
        QCOMPARE(e->tarifError(), nom ? QString() : u"champ obligatoire"_s);
        QVERIFY(e->tempsError().isEmpty() && e->raceError().isEmpty());
        QVERIFY(!e->isBusy());
        // The count covers the whole life of the fixture, so zero holds only while no earlier row
        // has posted through the shared one.
        QCOMPARE(f.count(u"updateAnimal_V4.php"_s), 0);
    }

    // Qt Test calls init() before every row of every test function, so the shared fixture is
    // looked at each time and not once per function.
    void init() { m_fields.leaveOthers(); }
    // Runs once after the last test function, which lets the shared fixture go before the test
    // object itself is destroyed.
    void cleanupTestCase() { m_fields.release(); }

private:
    // Holds what the rows of one test function share: the fixture, the id of the animal they open
    // and the request posted once for all of them.
    RowsFixture<AnimalFixture> m_fields;
};

QTEST_MAIN(TestAnimalEditor)
#include "tst_animaleditor.moc"
