// The waiting-list entry model: the client searches and the save's reply as
// tables, then against the stand-in the loads, the client and animal
// choices, the breed the services wait for, the save's fields and its refusals.

#include <QSignalSpy>

#include "attentefixture.h"
#include "support/fieldtable.h"

using namespace Qt::StringLiterals;

namespace
{

// Sets just the fields the client searches are tried on, plus the id by which a result is
// recognised.
ClientInfo client(const QString &id, const QString &prenom, const QString &nom, const QString &maison,
                  const QString &cell, const QString &animaux = QString(), const QString &note = QString())
{
    ClientInfo c;
    c.setIdClient(id);
    c.setPrenomClient(prenom);
    c.setNomClient(nom);
    c.setTelMaison(maison);
    c.setTelCell(cell);
    c.setAnimaux(animaux);
    c.setNote(note);
    return c;
}

// Keeps the order of the list, so a comparison of ids also checks the order in which clients are
// found.
QStringList ids(const QList<ClientInfo> &clients)
{
    QStringList out;
    for (const ClientInfo &c : clients)
        out.append(c.idClient());
    return out;
}

// The order is part of what is tested: unchangedEntrySavedAgain compares the whole list with the
// posted names, so a field that is added, dropped or moved fails there. Its expected values follow
// the same order.
const QStringList saveFieldNames{u"idAttente"_s,    u"idAnimal"_s,        u"idRace"_s,     u"nomAnimal"_s,
                                 u"noteAnimal"_s,   u"soinsTempsExtra"_s, u"tarifExtra"_s, u"idClient"_s,
                                 u"prenomClient"_s, u"nomClient"_s,       u"telMaison"_s,  u"telCell"_s,
                                 u"noteClient"_s,   u"courriel"_s,        u"adresseDep"_s, u"idToiletteur"_s,
                                 u"noteDispo"_s,    u"idSoins"_s,         u"idCase"_s};

QStringList names(const Fields &fields)
{
    QStringList out;
    for (const auto &f : fields)
        out.append(f.first);
    return out;
}

using AttenteField = FieldRow<AttenteEditor>;

// A row that types a text into one field. The last argument is needed only where the save sends
// something other than the typed text, as with 45 minutes, which go out as 0.75 hours.
AttenteField typed(const QString &field, AttenteChamp champ, const QString &value, const QString &posted = QString())
{
    return {field, [champ, value](AttenteEditor &e) { e.setText(champ, value); }, posted.isNull() ? value : posted};
}

// Every field of the form, each with a value of its own, on the stored
// entry 801 (a Shih Tzu, "TOIL"); the service is chosen once the new
// breed's services are in.
const QList<AttenteField> &entryFields()
{
    // Static, so that the reference returned stays valid and the rows are built once. The order
    // counts: eachFieldUnderItsName applies all rows to one editor from top to bottom, so the
    // breed has to come before the service.
    static const QList<AttenteField> rows{
        typed(u"nomAnimal"_s, AttenteChamp::NomAnimal, u"Bijou"_s),
        {u"idRace"_s,
         [](AttenteEditor &e) {
             // chooseRace takes a record, so the breed is looked up by name among those loaded. If
             // the name were absent nothing would be chosen, and the row would fail on isChanged
             // or on the posted id.
             for (const RaceInfo &r : e.listRaceInfo()) {
                 if (r.nomRaceFr() == u"Golden Retriever"_s)
                     e.chooseRace(r);
             }
             AttenteFixture::settle(e);
         },
         u"3"_s},
        typed(u"noteAnimal"_s, AttenteChamp::NoteAnimal, u"note animal"_s),
        typed(u"soinsTempsExtra"_s, AttenteChamp::TempsExtra, u"45"_s, u"0.75"_s),
        typed(u"tarifExtra"_s, AttenteChamp::TarifExtra, u"6.75"_s),
        typed(u"prenomClient"_s, AttenteChamp::Prenom, u"Aline"_s),
        typed(u"nomClient"_s, AttenteChamp::Nom, u"Bérubé"_s),
        typed(u"telMaison"_s, AttenteChamp::TelMaison, u"4505550122"_s),
        typed(u"telCell"_s, AttenteChamp::TelCell, u"5145550111"_s),
        typed(u"noteClient"_s, AttenteChamp::NoteClient, u"note client"_s),
        typed(u"courriel"_s, AttenteChamp::Courriel, u"aline@exemple.test"_s),
        typed(u"adresseDep"_s, AttenteChamp::Adresse, u"3 rue Cormier, Granby"_s),
        typed(u"noteDispo"_s, AttenteChamp::NoteDispo, u"le jeudi"_s),
        {u"idSoins"_s, [](AttenteEditor &e) { e.onSelectSoins(u"BAIN"_s); }, u"1"_s},
    };
    return rows;
}

} // namespace

class TestAttenteEditor : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the typed text, the kind of search, whether the entry is new, and the ids
    // expected from the three clients in suggestions(). A name search needs two characters and a
    // phone search four.
    void suggestions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byPhone");
        QTest::addColumn<bool>("newEntry");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("name: one character") << u"h"_s << false << true << QStringList{};
        QTest::newRow("name: two characters") << u"ga"_s << false << true << QStringList{u"1"_s};
        // Accents and capitals are ignored on both sides: this row has the accent in the stored
        // name, the next one has it in the typed text.
        QTest::newRow("name: no accent typed, one stored") << u"helene"_s << false << true << QStringList{u"1"_s};
        QTest::newRow("name: accent and capitals typed, none stored")
            << u"CÔTE"_s << false << true << QStringList{u"2"_s};
        // The text runs across two fields, the first name and the last name, so neither field
        // alone contains it.
        QTest::newRow("name: first and last name") << u"eric cote"_s << false << true << QStringList{u"2"_s};
        QTest::newRow("name: an animal") << u"filou"_s << false << true << QStringList{u"2"_s};
        QTest::newRow("name: the note") << u"le bain"_s << false << true << QStringList{u"2"_s};
        // Client 2 has 1234 at the end of the home number, client 3 at the end of the cell number.
        QTest::newRow("name: either number, in list order")
            << u"1234"_s << false << true << QStringList{u"2"_s, u"3"_s};
        QTest::newRow("name: blanks") << u"   "_s << false << true << QStringList{};
        // 555 occurs in the numbers of clients 1 and 3, so only the minimum length keeps them out.
        QTest::newRow("phone: three digits") << u"555"_s << true << true << QStringList{};
        QTest::newRow("phone: four digits, home or cell") << u"1234"_s << true << true << QStringList{u"2"_s, u"3"_s};
        QTest::newRow("phone: the cell only") << u"59876"_s << true << true << QStringList{u"1"_s};
        QTest::newRow("phone: names are not searched") << u"gauthier"_s << true << true << QStringList{};
        // Four blanks are long enough by count, yet they must not match everyone.
        QTest::newRow("phone: blanks") << u"    "_s << true << true << QStringList{};
        // The same text finds two clients in a new entry; on an existing entry the phone search
        // offers nobody.
        QTest::newRow("phone: an existing entry") << u"1234"_s << true << false << QStringList{};
    }

    void suggestions()
    {
        // The values are spread so that each row of the table can hit only the clients it names:
        // one accented first name, one note, and home and cell numbers filled in turn.
        const QList<ClientInfo> clients{
            client(u"1"_s, u"Hélène"_s, u"Gauthier"_s, QString(), u"4505559876"_s, u"Pompon"_s),
            client(u"2"_s, u"Éric"_s, u"Cote"_s, u"4507771234"_s, QString(), u"Filou"_s, u"aime le bain"_s),
            client(u"3"_s, u"Luc"_s, u"Fortin"_s, QString(), u"4505551234"_s)};
        QFETCH(QString, text);
        QFETCH(bool, byPhone);
        QFETCH(bool, newEntry);
        QTEST(ids(attenteClientSuggestions(clients, text, byPhone, newEntry)), "found");
    }

    // The reply is plain text searched for known words, in this order: "succes", "doublon client",
    // "doublon attente". Two rows hold two of them at once to pin down that order.
    void saveReply_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("toast");
        QTest::newRow("saved with the id") << u"succes~812"_s << true << QString();
        QTest::newRow("saved wins over a duplicate") << u"succes doublon client"_s << true << QString();
        QTest::newRow("known number") << u"doublon client"_s << false << u"doublon de téléphone"_s;
        QTest::newRow("already waiting") << u"doublon attente"_s << false << u"Client déjà sur la liste d'attente"_s;
        QTest::newRow("the number is tested first")
            << u"doublon attente, doublon client"_s << false << u"doublon de téléphone"_s;
        // An unknown reply is shown in full after the fixed text, while an empty one, in the last
        // row, gives the fixed text without a colon.
        QTest::newRow("anything else, whole")
            << u"erreur: champ manquant"_s << false << u"Erreur de sauvegarde : erreur: champ manquant"_s;
        QTest::newRow("case counts") << u"Succes"_s << false << u"Erreur de sauvegarde : Succes"_s;
        QTest::newRow("empty") << QString() << false << u"Erreur de sauvegarde"_s;
    }

    // The toast is compared for the successful replies as well, where it has to be empty.
    void saveReply()
    {
        QFETCH(QString, reply);
        const SaveOutcome outcome = attenteSaveOutcome(reply);
        QTEST(outcome.saved, "saved");
        QTEST(outcome.toast, "toast");
    }

    // An entry of another groomer: its name in the title, its id sent, while
    // the services are asked for the groomer handed in; nothing changed, the
    // save posts the stored entry again, field by field.
    void unchangedEntrySavedAgain()
    {
        AttenteFixture f;
        // Kept as copies, because entry() and client() return references into the store that the
        // save works on.
        const AttenteInfo stored = f.entry(u"801"_s);
        const ClientInfo c = f.client(stored.idClient());
        auto e = f.ready(f.start(u"801"_s));
        // Entry 801 belongs to Marc, id 12, while the page is opened with Julie, id 11. The
        // services are therefore asked with 11, and the save further down must still send 12.
        QCOMPARE(e->nomToiletteur(), u"Marc"_s);
        QVERIFY(!e->isChanged());
        QVERIFY(!e->isBusy());
        QCOMPARE(e->text(AttenteChamp::NomAnimal), stored.nomAnimal());
        QCOMPARE(e->text(AttenteChamp::Soins), stored.codeDisplay());
        QCOMPARE(f.value(u"getSoinsByRaceToiletteur.php"_s, u"idToiletteur"_s), u"11"_s);

        // The spy is set up before the save, so that the signal cannot be missed.
        QSignalSpy finished(e.get(), &AttenteEditor::finished);
        e->saveFiche();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toString(), u"saved"_s);
        const Fields sent = f.fields(u"updateAttenteV1.php"_s);
        QCOMPARE(names(sent), saveFieldNames);
        // One value for each name in saveFieldNames, in the same order. The empty texts are fields
        // that are empty in this entry, and they must be posted all the same.
        const QStringList values{u"801"_s,
                                 stored.idAnimal(),
                                 u"2"_s, // Shih Tzu
                                 stored.nomAnimal(),
                                 QString(),
                                 u"0.0"_s,
                                 u"0.00"_s,
                                 stored.idClient(),
                                 c.prenomClient(),
                                 c.nomClient(),
                                 QString(),
                                 c.telCell(),
                                 QString(),
                                 c.courriel(),
                                 c.adresseDep(),
                                 u"12"_s,
                                 u"Disponible en semaine"_s,
                                 u"2"_s, // TOIL
                                 u"0"_s};
        // The names were compared first, and a failed comparison leaves the test, so sent has an
        // element for each index used here.
        for (qsizetype i = 0; i < values.size(); ++i)
            QCOMPARE(sent.at(i).second, values.at(i));
    }

    // The breed list comes late: the services are asked once it is there,
    // for the animal's breed, and the entry keeps its service.
    void servicesWaitForTheRaces()
    {
        AttenteFixture f;
        // With the breeds held back by 400 ms, the entry can arrive before them, which is the
        // order this test is about.
        Fault slow;
        slow.delayMs = 400;
        f.service.setFault(u"getRace.php"_s, slow);
        auto e = f.ready(f.start(u"800"_s));
        // The count shows that no earlier request went out while the breeds were still missing,
        // and the next check that the one request did not carry -1 as its breed.
        QCOMPARE(f.count(u"getSoinsByRaceToiletteur.php"_s), 1);
        QVERIFY(f.value(u"getSoinsByRaceToiletteur.php"_s, u"idRace"_s) != u"-1"_s);
        QCOMPARE(e->text(AttenteChamp::Soins), f.entry(u"800"_s).codeDisplay());
        QVERIFY(!e->isChanged());
    }

    // "hel" finds the demo client; choosing her fills the band, her first
    // animal with its extras and breed, and its services.
    void demoClientChosen()
    {
        AttenteFixture f;
        auto e = f.ready(f.start());
        // Typed without the accent, as in the table above, but now through the editor and its
        // loaded client list.
        const QList<ClientInfo> found = e->suggestClients(u"hel"_s);
        QCOMPARE(ids(found), QStringList{u"140"_s});
        e->fillClientFieldsByClientInfo(found.first());
        // Filling the client starts further loads, so the animal and service checks below would
        // come too early without this wait.
        AttenteFixture::settle(*e);
        QCOMPARE(e->bandeauClient(), u" CLIENT TROUVÉ"_s);
        QCOMPARE(e->couleurClient(), QColor(0xFF39C9BB));
        QCOMPARE(e->idClient(), u"140"_s);
        QCOMPARE(e->text(AttenteChamp::Prenom), u"Hélène"_s);
        QCOMPARE(e->text(AttenteChamp::TelCell), u"4505559876"_s);
        // The client's animals come first and the entry for a new animal last. newAnimalRecord
        // relies on that last place, sameNameSendsTheChosenOne on the order before it.
        QCOMPARE(e->animalNames(), (QStringList{u"Pompon"_s, u"Cannelle"_s, u"Nouvel animal"_s}));
        QCOMPARE(e->text(AttenteChamp::NomAnimal), u"Pompon"_s);
        // The name of a stored animal is locked; only the new-animal entry makes it editable.
        QVERIFY(e->isNomAnimalReadOnly());
        QCOMPARE(e->text(AttenteChamp::TarifExtra), u"7.50"_s);
        QCOMPARE(e->text(AttenteChamp::TempsExtra), u"15"_s);
        QCOMPARE(e->text(AttenteChamp::NoteAnimal), u"Craint le séchoir"_s);
        QCOMPARE(e->heldRace(), u"Shih Tzu"_s);
        QCOMPARE(e->codesSoins(), (QStringList{u"BAIN"_s, u"TOIL"_s, u"GRIF"_s}));
        QVERIFY(!e->isBusy());
    }

    // What "min. sup" sends as decimal hours.
    void minutesSentAsHours_data()
    {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("hours");
        // The minutes are divided by 60 and at least one decimal is kept: 30 gives 0.5, and 0
        // gives 0.0 rather than 0.
        QTest::newRow("30") << u"30"_s << u"0.5"_s;
        QTest::newRow("15") << u"15"_s << u"0.25"_s;
        QTest::newRow("0") << u"0"_s << u"0.0"_s;
        QTest::newRow("90") << u"90"_s << u"1.5"_s;
        // The minutes are rounded before the division: 44.6 becomes 45, and 45 / 60 is 0.75.
        // Unrounded it would be about 0.743.
        QTest::newRow("a fraction typed, left unfocused") << u"44.6"_s << u"0.75"_s;
    }

    void minutesSentAsHours()
    {
        AttenteFixture f;
        auto e = f.ready(f.start());
        // A known client and a service complete the form, so that the save is not refused for a
        // reason other than the minutes.
        e->fillClientFieldsByClientInfo(f.client(u"140"_s));
        AttenteFixture::settle(*e);
        e->onSelectSoins(u"BAIN"_s);
        QFETCH(QString, minutes);
        e->setText(AttenteChamp::TempsExtra, minutes);
        // Counted before the save, to show that it adds exactly one entry; last() below is then
        // the new one.
        const qsizetype before = f.store().attentes.size();
        QSignalSpy finished(e.get(), &AttenteEditor::finished);
        e->saveFiche();
        QTRY_COMPARE(finished.size(), 1);
        QTEST(f.value(u"updateAttenteV1.php"_s, u"soinsTempsExtra"_s), "hours");
        QCOMPARE(f.store().attentes.size(), before + 1);
        QCOMPARE(f.store().attentes.last().idClient(), u"140"_s);
        // A new entry goes to the groomer the page was opened with, which start() sets to 11.
        QCOMPARE(f.store().attentes.last().idToiletteur(), u"11"_s);
    }

    // A refused form posts nothing: "save error", and the message under the field.
    void refusedBeforePosting_data()
    {
        // The field travels through the table as an int, a type QTest handles without
        // registration, and is cast back in the test.
        QTest::addColumn<int>("champ");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown service") << int(AttenteChamp::Soins) << u"XYZ"_s << u"Soins inexistant"_s;
        QTest::newRow("no service") << int(AttenteChamp::Soins) << QString() << u"champ obligatoire"_s;
        QTest::newRow("minutes not a number") << int(AttenteChamp::TempsExtra) << u"abc"_s << u"doit être un nombre"_s;
        // Leaving the field formats it: letters stay for the check to see.
        QTest::newRow("price in letters, field left")
            << int(AttenteChamp::TarifExtra) << u"douze"_s << u"doit être un nombre"_s;
        QTest::newRow("minutes in letters, field left")
            << int(AttenteChamp::TempsExtra) << u"vingt"_s << u"doit être un nombre"_s;
        QTest::newRow("no price") << int(AttenteChamp::TarifExtra) << QString() << u"champ obligatoire"_s;
        // Twelve digits, two more than the ten a number must have.
        QTest::newRow("a long number") << int(AttenteChamp::TelCell) << u"450555987600"_s
                                       << u"doit contenir 10 chiffres."_s;
        // Exactly ten characters, so the length is right and only the letter can be the reason for
        // the refusal.
        QTest::newRow("a letter in the number")
            << int(AttenteChamp::TelCell) << u"450555987a"_s << u"a des caractères invalides"_s;
        QTest::newRow("no first name") << int(AttenteChamp::Prenom) << QString() << u"champ obligatoire"_s;
        QTest::newRow("no animal name") << int(AttenteChamp::NomAnimal) << QString() << u"champ obligatoire"_s;
        QTest::newRow("no last name") << int(AttenteChamp::Nom) << QString() << u"champ obligatoire"_s;
        QTest::newRow("no minutes") << int(AttenteChamp::TempsExtra) << QString() << u"champ obligatoire"_s;
    }

    void refusedBeforePosting()
    {
        AttenteFixture f;
        auto e = f.ready(f.start());
        // The form is first made valid, so the one text set from the row is what gets it refused.
        e->fillClientFieldsByClientInfo(f.client(u"140"_s));
        AttenteFixture::settle(*e);
        e->onSelectSoins(u"BAIN"_s);
        QFETCH(int, champ);
        QFETCH(QString, text);
        e->setText(AttenteChamp(champ), text);
        // The end of the row's name decides whether the focus handler runs too, so renaming such a
        // row changes what it tests.
        if (QString::fromLatin1(QTest::currentDataTag()).endsWith(u"field left"_s)) {
            if (AttenteChamp(champ) == AttenteChamp::TarifExtra)
                e->onTarifExtraFocusChanged();
            else
                e->onTempsExtraFocusChanged();
            // The formatting on leaving a field must not turn letters into a number such as 0, or
            // the check in the save would find nothing wrong.
            QCOMPARE(e->text(AttenteChamp(champ)), text);
        }
        // Created after the loads, so the only toast counted is the one from the refused save.
        QSignalSpy toasts(e.get(), &AttenteEditor::toast);
        e->saveFiche();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), u"Certains champs sont invalides"_s);
        QTEST(e->error(AttenteChamp(champ)), "message");
        // Gives the event loop a turn, so that a request sent by mistake has a chance to show up
        // before the count is read.
        QTest::qWait(0);
        QCOMPARE(f.count(u"updateAttenteV1.php"_s), 0);
    }

    // Both numbers empty: both fields say so; the client is a new one.
    void newClientNeedsANumber()
    {
        AttenteFixture f;
        auto e = f.ready(f.start());
        // Saves the form as it was opened, with no client, breed or number.
        e->saveFiche();
        QCOMPARE(e->error(AttenteChamp::TelMaison), u"au moins un numéro doit être spécifié"_s);
        QCOMPARE(e->error(AttenteChamp::TelCell), u"au moins un numéro doit être spécifié"_s);
        QCOMPARE(e->error(AttenteChamp::Race), u"Race inexistante"_s);
        // One of the two numbers is enough, and the next save clears the message from both fields.
        // The other fields are still empty, so only the phone messages are checked.
        e->setText(AttenteChamp::TelMaison, u"4505550000"_s);
        e->saveFiche();
        QCOMPARE(e->error(AttenteChamp::TelMaison), QString());
        QCOMPARE(e->error(AttenteChamp::TelCell), QString());
    }

    // Two animals of one name: the one chosen is sent.
    void sameNameSendsTheChosenOne()
    {
        AttenteFixture f;
        // A copy of the last animal in the store, which stays there unchanged. The twin keeps its
        // client but gets its own id and price, by which it can be told from the first Pompon.
        AnimalInfo twin = f.store().animaux.last(); // Cannelle
        twin.setIdAnimal(u"599"_s);
        twin.setNomAnimal(u"Pompon"_s);
        twin.setTarifExtra(u"3"_s);
        f.store().animaux.append(twin);
        auto e = f.ready(f.start());
        e->fillClientFieldsByClientInfo(f.client(u"140"_s));
        AttenteFixture::settle(*e);
        // The list now reads Pompon, Cannelle, Pompon, then the new animal, so index 2 is the
        // twin. The name alone would lead to index 0.
        e->onSelectAnimal(2);
        AttenteFixture::settle(*e);
        // The price already shows which record is held, before the save confirms it by the id.
        QCOMPARE(e->text(AttenteChamp::TarifExtra), u"3.00"_s);
        e->onSelectSoins(u"BAIN"_s);
        QSignalSpy finished(e.get(), &AttenteEditor::finished);
        e->saveFiche();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(f.value(u"updateAttenteV1.php"_s, u"idAnimal"_s), u"599"_s);
    }

    // The new-animal record: an empty, editable name that the save creates.
    void newAnimalRecord()
    {
        AttenteFixture f;
        auto e = f.ready(f.start());
        e->fillClientFieldsByClientInfo(f.client(u"140"_s));
        AttenteFixture::settle(*e);
        QSignalSpy focus(e.get(), &AttenteEditor::focusNomAnimal);
        // The new-animal entry is the last in the list, whatever the number of stored animals.
        e->onSelectAnimal(int(e->animalNames().size()) - 1);
        // Choosing it asks the screen once to put the focus on the empty name field.
        QCOMPARE(focus.size(), 1);
        QCOMPARE(e->text(AttenteChamp::NomAnimal), QString());
        QVERIFY(!e->isNomAnimalReadOnly());
        QCOMPARE(e->heldRace(), QString());
        e->setText(AttenteChamp::NomAnimal, u"Rex"_s);
        // A part of the name in small letters is enough: submitRace accepts it and holds the full
        // breed name.
        QVERIFY(e->submitRace(u"golden"_s));
        QCOMPARE(e->heldRace(), u"Golden Retriever"_s);
        // The service can only be chosen from the list for the new breed, which has to be loaded
        // first.
        AttenteFixture::settle(*e);
        e->onSelectSoins(u"TOIL"_s);
        QSignalSpy finished(e.get(), &AttenteEditor::finished);
        e->saveFiche();
        QTRY_COMPARE(finished.size(), 1);
        // An animal id of 0 goes with a new animal, while the breed and the name typed above are
        // sent with it.
        QCOMPARE(f.value(u"updateAttenteV1.php"_s, u"idAnimal"_s), u"0"_s);
        QCOMPARE(f.value(u"updateAttenteV1.php"_s, u"idRace"_s), u"3"_s);
        QCOMPARE(f.store().attentes.last().nomAnimal(), u"Rex"_s);
    }

    // Clearing the client empties the animal and the held breed, keeps the
    // service and the note; the old breed text no longer passes.
    void clearingTheClient()
    {
        AttenteFixture f;
        auto e = f.ready(f.start());
        // The form is filled first, so that each emptied field had something to lose.
        e->fillClientFieldsByClientInfo(f.client(u"140"_s));
        AttenteFixture::settle(*e);
        e->onSelectSoins(u"BAIN"_s);
        e->setText(AttenteChamp::NoteDispo, u"le matin"_s);
        e->clearClientFields();
        QCOMPARE(e->bandeauClient(), u" NOUVEAU CLIENT"_s);
        QCOMPARE(e->couleurClient(), QColor(0xFF800080));
        QCOMPARE(e->idClient(), u"0"_s);
        QVERIFY(e->isNouveauClient());
        QCOMPARE(e->text(AttenteChamp::Prenom), QString());
        QCOMPARE(e->animalNames(), QStringList{});
        // The extras go back to their formatted zero values rather than to empty texts.
        QCOMPARE(e->text(AttenteChamp::TarifExtra), u"0.00"_s);
        QCOMPARE(e->text(AttenteChamp::TempsExtra), u"0"_s);
        // The text of the breed field and the held breed are separate: the text stays, the held
        // breed is gone. The save goes by the held one, which is why it refuses a name that still
        // looks right.
        QCOMPARE(e->text(AttenteChamp::Race), u"Shih Tzu"_s);
        QCOMPARE(e->text(AttenteChamp::Soins), u"BAIN"_s);
        QCOMPARE(e->text(AttenteChamp::NoteDispo), u"le matin"_s);
        e->saveFiche();
        QCOMPARE(e->error(AttenteChamp::Race), u"Race inexistante"_s);
    }

    // An entry made from a slot: its client, animal and service fill the
    // form; a client missing from the list fills nothing; a slot the web
    // service no longer has leaves a plain new entry.
    void fromCaseHoraire_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("its client is listed") << u"listed"_s;
        QTest::newRow("its client is not listed") << u"unlisted"_s;
        QTest::newRow("the slot is gone") << u"gone"_s;
    }

    // One body serves the three rows. It picks a fitting slot from the store, spoils its client or
    // asks for another id where the row says so, then opens a new entry from it.
    void fromCaseHoraire()
    {
        AttenteFixture f;
        QFETCH(QString, which);
        CaseHoraire *slot = nullptr;
        for (CaseHoraire &c : f.store().cases) {
            if (c.typeCase() == u"1"_s && !c.idClient().isEmpty() && c.codeDisplay() == u"BAIN"_s) {
                slot = &c;
                break;
            }
        }
        // Stops the test here if the store has no such slot, before the pointer is used.
        QVERIFY(slot);
        if (which == u"unlisted"_s)
            slot->setIdClient(u"999"_s);
        // Copied after the change, so the expected values include the replaced client id.
        const CaseHoraire ch = *slot;
        auto e = f.ready(f.start(u"0"_s, which == u"gone"_s ? u"77777"_s : ch.idCaseHoraire()));
        QVERIFY(!e->isBusy());
        if (which == u"listed"_s) {
            QCOMPARE(e->idClient(), ch.idClient());
            QCOMPARE(e->text(AttenteChamp::NomAnimal), ch.nomAnimal());
            QCOMPARE(e->text(AttenteChamp::Soins), ch.codeDisplay());
            // What came from the slot has not been saved as an entry yet, so the form counts as
            // changed from the start.
            QVERIFY(e->isChanged());
        } else {
            QCOMPARE(e->idClient(), u"0"_s);
            QCOMPARE(e->bandeauClient(), u" INFO CLIENT"_s);
            QCOMPARE(e->text(AttenteChamp::Prenom), QString());
        }
        // A slot that is gone gives up its id, so the entry is not tied to it. With an unlisted
        // client the slot still exists and its id is kept.
        QCOMPARE(e->idCaseHoraire(), which == u"gone"_s ? u"0"_s : ch.idCaseHoraire());
    }

    // A failed client list ends the overlay and says so; the opener's
    // clients stay searchable.
    void clientListFails()
    {
        AttenteFixture f;
        Fault down;
        down.status = 500;
        f.service.setFault(u"searchClientV2.php"_s, down);
        AttentePageArgs s = f.start();
        // This client comes with the page's arguments and not from the failing request, so it can
        // still be found.
        s.listClientInfo = {client(u"7"_s, u"Hélène"_s, u"Roy"_s, QString(), u"4505550007"_s)};
        // Opened without waiting, because ready() would let the loads end before the spy exists
        // and the toast would go uncounted.
        auto e = f.open(s);
        QSignalSpy toasts(e.get(), &AttenteEditor::toast);
        AttenteFixture::settle(*e);
        QVERIFY(!e->isBusy());
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), u"Le service a répondu avec le statut 500."_s);
        QCOMPARE(ids(e->suggestClients(u"hel"_s)), QStringList{u"7"_s});
    }

    // An entry that could not be read is never saved over with an empty form.
    void unreadEntryIsNotSavedOver()
    {
        // Not the same as an entry that is gone, as in goneEntryOpensNew: here the request fails,
        // so the entry may well exist and must not be treated as new.
        AttenteFixture f;
        Fault down;
        down.status = 500;
        f.service.setFault(u"getAttenteByIdV1.php"_s, down);
        auto e = f.ready(f.start(u"800"_s));
        QVERIFY(!e->isBusy());
        QVERIFY(!e->isNewEntry());
        // Set up after the loads, so the single toast is the save's refusal and not the message
        // about the failed load.
        QSignalSpy toasts(e.get(), &AttenteEditor::toast);
        e->saveFiche();
        QCOMPARE(toasts.size(), 1);
        QTest::qWait(0);
        QCOMPARE(f.count(u"updateAttenteV1.php"_s), 0);
    }

    // A save lost on the way ends the overlay, says so and keeps the form;
    // nothing is posted again until the user saves again.
    void saveLostOnTheWay()
    {
        AttenteFixture f;
        Fault drop;
        drop.drop = true;
        f.service.setFault(u"updateAttenteV1.php"_s, drop);
        auto e = f.ready(f.start(u"801"_s));
        QSignalSpy toasts(e.get(), &AttenteEditor::toast);
        QSignalSpy finished(e.get(), &AttenteEditor::finished);
        e->saveFiche();
        QVERIFY(e->isBusy());
        e->saveFiche(); // a second press while the first is on its way
        // Waits for the end of the save itself, since finished is not emitted when the save is
        // lost.
        QTRY_VERIFY(!e->isSaving());
        QVERIFY(!e->isBusy());
        QCOMPARE(toasts.size(), 1);
        QVERIFY(!toasts.first().first().toString().isEmpty());
        QCOMPARE(finished.size(), 0);
        QCOMPARE(e->text(AttenteChamp::NoteDispo), u"Disponible en semaine"_s);
        // One request in spite of two presses: the second call did nothing while the first was
        // under way.
        QCOMPARE(f.count(u"updateAttenteV1.php"_s), 1);
        // With the fault removed, the same form saves normally, which shows that the failure left
        // nothing blocked.
        f.service.clearFaults();
        e->saveFiche();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(f.count(u"updateAttenteV1.php"_s), 2);
    }

    // An entry the web service no longer has opens as a new one.
    void goneEntryOpensNew()
    {
        AttenteFixture f;
        // No entry of the store has this id, so the load succeeds without finding one.
        auto e = f.ready(f.start(u"9999"_s));
        QVERIFY(e->isNewEntry());
        QVERIFY(!e->isBusy());
        QCOMPARE(e->bandeauClient(), u" INFO CLIENT"_s);
    }

    // Each field changed alone on the stored entry marks it changed.
    void eachFieldMarksTheEntry_data() { addFieldRows(entryFields()); }
    void eachFieldMarksTheEntry()
    {
        const AttenteField &row = fieldRow(entryFields());
        AttenteFixture &f = m_fields.get();
        // A fresh editor for each row on the shared fixture, so no earlier row's change can be the
        // one that marks the entry.
        auto e = f.ready(f.start(u"801"_s));
        QVERIFY(!e->isChanged());
        row.change(*e);
        QVERIFY(e->isChanged());
    }

    // Every field given a value of its own: the save posts each under its
    // own name (one save for all the rows).
    void eachFieldUnderItsName_data() { addFieldRows(entryFields()); }
    void eachFieldUnderItsName()
    {
        const AttenteField &row = fieldRow(entryFields());
        AttenteFixture &f = m_fields.get();
        // Makes the changes of all rows on one editor, saves once and hands the posted fields out
        // through the parameter. A failed check in here leaves only the lambda, so out stays
        // unfilled and the comparison below has no posted value to match.
        const auto &posted = m_fields.postedOnce([&](auto &out) {
            auto e = f.ready(f.start(u"801"_s));
            for (const AttenteField &each : entryFields())
                each.change(*e);
            QSignalSpy finished(e.get(), &AttenteEditor::finished);
            e->saveFiche();
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().toString(), u"saved"_s);
            out = f.fields(u"updateAttenteV1.php"_s);
        });
        QCOMPARE(postedValue(posted, row.field), row.posted);
    }

    // QTest calls init before each row and cleanupTestCase once after the last test, which is
    // where the shared fixture is given up.
    void init() { m_fields.leaveOthers(); }
    void cleanupTestCase() { m_fields.release(); }

private:
    // Shared by the two tests that go field by field, so that their many rows do not each need a
    // new service and store.
    RowsFixture<AttenteFixture> m_fields;
};

QTEST_MAIN(TestAttenteEditor)
#include "tst_attenteeditor.moc"
