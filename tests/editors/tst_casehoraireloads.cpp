// The editor's starting situations against the stand-in: which scripts each
// posts, in which order, with which fields, and the form it ends with; then
// the handlers that post (animal, breed, client search), the photos and the
// failed loads.

#include <QFileInfo>
#include <QSignalSpy>

#include "editorfixture.h"
#include "foundation/text/utils.h"

using namespace Qt::StringLiterals;

class TestCaseHoraireLoads : public QObject
{
    Q_OBJECT

private slots:
    // With no client, waiting-list entry or appointment given, the form shows its defaults and
    // just two lists are requested. The groomer list comes out without its "Tous" entry, and the
    // name shown is that of id 12.
    void newCaseHoraire()
    {
        EditorFixture f;
        auto e = f.open(f.start());
        QVERIFY(!e->isLoading()); // the client list loads without the overlay
        QCOMPARE(e->toiletteurs().prenoms(), (QStringList{u"Julie"_s, u"Marc"_s, u"Sophie"_s}));
        QCOMPARE(idsOf(e->toiletteurs()), (QStringList{u"11"_s, u"12"_s, u"13"_s}));
        QCOMPARE(e->nomToiletteur(), u"Marc"_s);
        QCOMPARE(e->text(Champ::dateDebut), u"2024-05-15 10:30"_s);
        QCOMPARE(e->text(Champ::tip), u"0.00"_s);
        QCOMPARE(e->text(Champ::bandeauClient), u" INFO CLIENT"_s);
        QCOMPARE(e->text(Champ::telCell), QString());
        // Both lists are awaited before the log is read, so both posts are certain to be in it.
        // The comparison is with the whole log, so an additional request made by then would fail
        // the test.
        QTRY_COMPARE(e->listClientInfo().size(), f.store().clients.size());
        QTRY_COMPARE(e->listRaceInfo().size(), f.store().races.size());
        // Posted together; they may reach the service in either order.
        QCOMPARE(sorted(f.scripts()), (QStringList{u"getRace.php"_s, u"searchClientV2.php"_s}));
        // The search text is posted even when empty, and the reply to it fills the complete client
        // list.
        QCOMPARE(f.firstFields(u"searchClientV2.php"_s), (Fields{{u"search"_s, u""_s}}));
        QCOMPARE(f.firstFields(u"getRace.php"_s), Fields{});
        QVERIFY(!e->isChanged());
        // Filling in the defaults must not count as an edit, or a form nobody touched would report
        // changes.
        QVERIFY(e->nouveauClient());
    }

    // A list without "Tous" (the boarding groomers) stays whole.
    void listWithoutTous()
    {
        EditorFixture f;
        CaseHorairePageArgs s = f.start();
        // Replaces the fixture's groomers with a list that has no "Tous". Both ids must survive,
        // which shows that the entry is removed by what it is and not by its position.
        s.toiletteurs = groomers({{u"21"_s, u"Chenil A"_s}, {u"22"_s, u"Chenil B"_s}});
        s.idToiletteur = u"22"_s;
        auto e = f.open(s);
        QCOMPARE(idsOf(e->toiletteurs()), (QStringList{u"21"_s, u"22"_s}));
        QCOMPARE(e->nomToiletteur(), u"Chenil B"_s);
    }

    // A client, an animal and a service given at the start run the whole chain: client by id,
    // client list, animals, then services. The service code is filled last, so waiting for it
    // means that the earlier replies have been applied.
    void preselectedClient()
    {
        EditorFixture f;
        CaseHorairePageArgs s = f.start();
        s.idClient = u"100"_s;
        s.nomAnimal = u"Filou"_s;
        s.codeSoins = u"BAIN"_s;
        auto e = f.open(s);
        QTRY_COMPARE(e->text(Champ::codeSoins), u"BAIN"_s);
        QTRY_VERIFY(!e->isLoading());
        const QStringList log = f.scripts();
        QVERIFY(postedBefore(log, u"getClientById.php"_s, u"searchClientV2.php"_s));
        QVERIFY(postedBefore(log, u"searchClientV2.php"_s, u"getAnimalFromClientV2.php"_s));
        QVERIFY(postedBefore(log, u"getAnimalFromClientV2.php"_s, u"getSoinsByRaceToiletteur.php"_s));
        // The services request needs a breed id, and that is looked up in the breed list, so both
        // the animals and the breeds must have been asked for first.
        QVERIFY(postedBefore(log, u"getRace.php"_s, u"getSoinsByRaceToiletteur.php"_s));
        QCOMPARE(f.firstFields(u"getClientById.php"_s), (Fields{{u"idClient"_s, u"100"_s}}));
        QCOMPARE(f.firstFields(u"getAnimalFromClientV2.php"_s),
                 (Fields{{u"idClient"_s, u"100"_s}, {u"addNew"_s, u"1"_s}}));
        QCOMPARE(f.firstFields(u"getSoinsByRaceToiletteur.php"_s),
                 (Fields{{u"idRace"_s, u"1"_s}, {u"idToiletteur"_s, u"12"_s}}));
        // Breeds and animals are loaded by separate requests, yet the services must be asked for
        // once, not once per arriving list.
        QCOMPARE(f.count(u"getSoinsByRaceToiletteur.php"_s), 1);

        QCOMPARE(e->idClient(), u"100"_s);
        QCOMPARE(e->text(Champ::bandeauClient), u" CLIENT TROUVÉ"_s);
        QCOMPARE(e->couleurIconeClient(), QColor(0xFF39C9BB));
        QCOMPARE(e->text(Champ::prenomClient), u"Marie"_s);
        QCOMPARE(e->text(Champ::telCell), f.store().clients.first().telCell());
        QCOMPARE(e->text(Champ::nomAnimal), u"Filou"_s);
        QCOMPARE(e->text(Champ::race), u"Caniche"_s);
        QCOMPARE(e->text(Champ::tarifExtra), u"5.00"_s);
        // Bath 45 + poodle 10 + the animal's 5; 1 h + 0.5 h.
        QCOMPARE(e->text(Champ::prixFinal), u"60.00"_s);
        // The expected total comes from the application's own tax function with rates of 5 % and
        // 9.975 %, so this checks that the editor passes the right price and rates, not the
        // arithmetic itself.
        QCOMPARE(e->text(Champ::prixAvTx), calculTaxes(u"60.00"_s, u"0.05"_s, u"0.09975"_s).value());
        // 60 minutes for the bath plus 30 for the breed.
        QCOMPARE(e->text(Champ::duree), u"90"_s);
        QVERIFY(e->isChanged()); // the service chosen after the loads
        // The animal filter keeps "Tous" as its last entry, while the preselected animal is the
        // one chosen in it.
        QCOMPARE(e->listNomAnimalFiltre().last(), u"Tous"_s);
        QCOMPARE(e->nomAnimalFiltre(), u"Filou"_s);
        QCOMPARE(e->idAnimalFiltre(), u"500"_s);
    }

    // A preselected client the web service does not know: no client is filled.
    void unknownPreselectedClient()
    {
        EditorFixture f;
        CaseHorairePageArgs s = f.start();
        s.idClient = u"424242"_s;
        s.nomAnimal = u"Rex"_s;
        s.codeSoins = u"BAIN"_s;
        auto e = f.open(s);
        // Wait for the search to be posted and its list applied before checking that something did
        // not happen: an animals request would follow the client, so looking earlier would prove
        // nothing.
        QTRY_VERIFY(f.scripts().contains(u"searchClientV2.php"_s));
        QTRY_COMPARE(e->listClientInfo().size(), f.store().clients.size());
        QVERIFY(!e->isLoading());
        QVERIFY(e->nouveauClient());
        QVERIFY(!f.scripts().contains(u"getAnimalFromClientV2.php"_s));
    }

    // A waiting-list entry supplies the client, the animal and the service, so the chain begins
    // with getAttenteByIdV1.php instead of the client lookup. The start date still comes from the
    // slot that was opened.
    void fromAttente()
    {
        EditorFixture f;
        CaseHorairePageArgs s = f.start();
        s.idAttente = u"800"_s;
        // Copied out of the store before the editor opens, so that the expected values are fixed
        // in advance.
        const AttenteInfo entry = f.store().attentes.first();
        auto e = f.open(s);
        QTRY_COMPARE(e->text(Champ::codeSoins), entry.codeDisplay());
        QTRY_VERIFY(!e->isLoading());
        const QStringList log = f.scripts();
        QCOMPARE(f.firstFields(u"getAttenteByIdV1.php"_s), (Fields{{u"idAttente"_s, u"800"_s}}));
        QVERIFY(postedBefore(log, u"getAttenteByIdV1.php"_s, u"searchClientV2.php"_s));
        QVERIFY(postedBefore(log, u"searchClientV2.php"_s, u"getAnimalFromClientV2.php"_s));
        QVERIFY(postedBefore(log, u"getAnimalFromClientV2.php"_s, u"getSoinsByRaceToiletteur.php"_s));
        QCOMPARE(f.firstFields(u"getAnimalFromClientV2.php"_s),
                 (Fields{{u"idClient"_s, entry.idClient()}, {u"addNew"_s, u"1"_s}}));
        QCOMPARE(e->idClient(), entry.idClient());
        QCOMPARE(e->text(Champ::nomAnimal), entry.nomAnimal());
        QCOMPARE(e->attenteInfo()->idAttente(), u"800"_s);
        // Grooming 75 + poodle 10; 2 h + 0.5 h.
        QCOMPARE(e->text(Champ::prixFinal), u"85.00"_s);
        QCOMPARE(e->text(Champ::duree), u"150"_s);
        QCOMPARE(e->text(Champ::dateDebut), u"2024-05-15 10:30"_s);
    }

    // Both rows load the same stored appointment. Without a waiting-list entry the stored start,
    // 9.5 on 2024-06-03, is shown as 09:30; with entry 801 the start of the opened slot, 10:30 on
    // 2024-05-15, takes its place.
    void existingCaseHoraire_data()
    {
        QTest::addColumn<QString>("idAttente");
        QTest::addColumn<QString>("dateDebut");
        QTest::newRow("opened from the calendar") << u"0"_s << u"2024-06-03 09:30"_s;
        QTest::newRow("moved from a waiting-list entry") << u"801"_s << u"2024-05-15 10:30"_s;
    }

    void existingCaseHoraire()
    {
        QFETCH(QString, idAttente);
        EditorFixture f;
        CaseHoraire *found = f.caseWithExtras();
        QVERIFY(found);
        // A reference, not a copy: the setters below change the stored appointment itself, and the
        // service then returns those values. They must run before the editor is opened.
        CaseHoraire &slot = *found;
        slot.setDateJour(u"2024-06-03"_s);
        slot.setHreDebut(u"9.5"_s);
        // Hours are decimal: 11.25 - 9.5 = 1.75 h, the 105 minutes expected below. The length is
        // the same in both rows, even when the start moves.
        slot.setHreFin(u"11.25"_s);
        // An empty border colour must come back as white with the generic label "Bordure".
        slot.setBorderColor(QString());
        slot.setPrixFinal(u"63"_s);
        slot.setTip(u"2"_s);
        CaseHorairePageArgs s = f.start(slot.idCaseHoraire());
        s.idAttente = idAttente;
        auto e = f.open(s);
        QVERIFY(e->isLoading());
        // Seeing a request in the log only shows that it was posted. The next two waits are for
        // the services and the extras to be applied, after which the busy state must already be
        // over.
        QTRY_VERIFY(f.scripts().contains(u"getSoinsByRaceToiletteur.php"_s));
        QTRY_COMPARE(e->listSoinsInfo().isEmpty(), false);
        QTRY_VERIFY(!e->listTagSoinsExtra().isEmpty());
        QVERIFY(!e->isLoading());

        const QStringList log = f.scripts();
        // The waiting-list script is expected exactly when the row gives an id other than "0".
        QCOMPARE(log.contains(u"getAttenteByIdV1.php"_s), idAttente != u"0"_s);
        QVERIFY(postedBefore(log, u"getCaseHoraireByIdV3.php"_s, u"getAnimalFromClientV2.php"_s));
        QVERIFY(postedBefore(log, u"getCaseHoraireByIdV3.php"_s, u"getSoinsExtra.php"_s));
        QVERIFY(postedBefore(log, u"getAnimalFromClientV2.php"_s, u"getSoinsByRaceToiletteur.php"_s));
        // The client is already known from the appointment, so the full client list is not
        // requested.
        QVERIFY(!log.contains(u"searchClientV2.php"_s));
        QCOMPARE(f.firstFields(u"getCaseHoraireByIdV3.php"_s), (Fields{{u"idCaseHoraire"_s, slot.idCaseHoraire()}}));
        QCOMPARE(f.firstFields(u"getSoinsExtra.php"_s), (Fields{{u"idCaseHoraire"_s, slot.idCaseHoraire()}}));

        QFETCH(QString, dateDebut);
        QCOMPARE(e->text(Champ::dateDebut), dateDebut);
        QCOMPARE(e->text(Champ::duree), u"105"_s);
        QCOMPARE(e->text(Champ::prixFinal), u"63.00"_s); // the stored price, not a proposal
        QCOMPARE(e->text(Champ::tip), u"2.00"_s);
        QCOMPARE(e->text(Champ::codeSoins), slot.codeDisplay());
        QCOMPARE(e->text(Champ::nomAnimal), slot.nomAnimal());
        QCOMPARE(e->nomToiletteur(), slot.prenomToiletteur());
        QCOMPARE(e->borderColor(), u"#ffffff"_s);
        QCOMPARE(e->borderColorName(), u"Bordure"_s);
        // Formatting loaded values, such as "63" to "63.00", must not mark the form as changed.
        QVERIFY(!e->isChanged());
        QVERIFY(!e->isNew());
        QStringList descs;
        // Collects the descriptions of this appointment's extras in store order, which is also the
        // order the chips must have.
        for (const SoinsExtraInfo &x : f.store().soinsExtras) {
            if (x.idCaseHoraire() == slot.idCaseHoraire())
                descs.append(x.descSoinsExtra());
        }
        QCOMPARE(e->listTagSoinsExtra(), descs);
        QVERIFY(e->suggestPhones(slot.telCell()).isEmpty()); // no phone search on an existing appointment
    }

    // However late the breeds arrive, the services are asked for the
    // animal's breed and the stored service stays.
    void lateRaces()
    {
        EditorFixture f;
        // A copy is enough here, since the stored appointment is only read for the expected
        // values.
        const CaseHoraire slot = *f.caseWithExtras();
        Fault late;
        // Holds the breed list back for 400 ms, long enough for the animals to normally arrive
        // first. The services request must then wait for the breeds, because without them the
        // breed name has no id to post.
        late.delayMs = 400;
        f.service.setFault(u"getRace.php"_s, late);
        auto e = f.open(f.start(slot.idCaseHoraire()));
        QTRY_VERIFY(f.scripts().contains(u"getSoinsByRaceToiletteur.php"_s));
        QTRY_VERIFY(!e->listSoinsInfo().isEmpty());
        const QString idRace = getIdRaceInList(f.store().races, slot.nomFr());
        // The breed id is the first field posted to this script, so first().second is its value.
        QCOMPARE(f.firstFields(u"getSoinsByRaceToiletteur.php"_s).first().second, idRace);
        QCOMPARE(e->text(Champ::codeSoins), slot.codeDisplay());
    }

    // When the service has no appointment for the id, the editor falls back to a new one: empty
    // fields, id "0" and a client list. The fallback is decided by the reply, hence the wait on
    // isNew().
    void unknownCaseHoraire()
    {
        EditorFixture f;
        auto e = f.open(f.start(u"999999"_s));
        QTRY_VERIFY(e->isNew());
        QTRY_VERIFY(!e->isLoading());
        QTRY_VERIFY(!e->listRaceInfo().isEmpty());
        // A new appointment searches the clients: their list is asked for.
        QTRY_VERIFY(e->clientsLoad().isLoaded());
        QCOMPARE(e->listClientInfo().size(), f.store().clients.size());
        // The full set of scripts is compared, so no animals, services or extras may be requested
        // for an appointment that was not found.
        QCOMPARE(sorted(f.scripts()),
                 (QStringList{u"getCaseHoraireByIdV3.php"_s, u"getRace.php"_s, u"searchClientV2.php"_s}));
        // Fields from the different parts of the form (client, animal, service, price) must all be
        // empty, not just those the appointment fills directly.
        for (Champ c : {Champ::telCell, Champ::nomClient, Champ::nomAnimal, Champ::codeSoins, Champ::prixFinal})
            QCOMPARE(e->text(c), QString());
        QCOMPARE(e->idCaseHoraire(), u"0"_s);
    }

    // A failed load ends the busy state, says why, and keeps what was typed.
    void failedLoad_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("idCaseHoraire");
        QTest::addColumn<bool>("drop");
        QTest::newRow("client list, status 500") << u"searchClientV2.php"_s << u"0"_s << false;
        // "existing" is a marker and not an id: the store belongs to the fixture, which only the
        // test body creates, so the real id is looked up there.
        QTest::newRow("appointment, connection dropped") << u"getCaseHoraireByIdV3.php"_s << u"existing"_s << true;
        QTest::newRow("animals, status 500") << u"getAnimalFromClientV2.php"_s << u"existing"_s << false;
    }

    void failedLoad()
    {
        QFETCH(QString, script);
        QFETCH(QString, idCaseHoraire);
        QFETCH(bool, drop);
        EditorFixture f;
        Fault fault;
        // The reply is held for 150 ms so that the note can be typed while the request is still
        // pending. Without the delay the failure could come before there was anything to keep.
        fault.delayMs = 150;
        if (drop)
            fault.drop = true;
        else
            fault.status = 500;
        f.service.setFault(script, fault);
        const QString id = idCaseHoraire == u"existing"_s ? f.caseWithExtras()->idCaseHoraire() : idCaseHoraire;
        auto e = f.open(f.start(id));
        QSignalSpy failed(e.get(), &CaseHoraireEditor::toast);
        // Typed once the loads before the failing one have been applied.
        QTRY_VERIFY(f.scripts().contains(script));
        e->edit(Champ::noteRdv, u"tapé à la main"_s);
        // One failure must give exactly one message, and its text must not be empty.
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(!failed.first().first().toString().isEmpty());
        QVERIFY(!e->isLoading());
        QCOMPARE(e->text(Champ::noteRdv), u"tapé à la main"_s);
        // The editor posts once; a dropped connection may be resent by the HTTP stack itself.
        if (!drop)
            QCOMPARE(f.count(script), 1);
    }

    // Covers the suggestions, which need two characters for a name and four digits for a phone,
    // then the submitted searches, which fill the client and load the animals.
    void clientSearch()
    {
        EditorFixture f;
        auto e = f.open(f.start());
        QTRY_COMPARE(e->listClientInfo().size(), f.store().clients.size());
        QVERIFY(e->suggestClients(u"É"_s).isEmpty()); // one character proposes nothing
        QVERIFY(!e->suggestClients(u"Ér"_s).isEmpty());
        // Typed without accent or capital, "eric" must still find "Éric", and nobody else.
        const QList<ClientInfo> eric = e->suggestClients(u"eric"_s);
        QCOMPARE(eric.size(), 1);
        QCOMPARE(eric.first().prenomClient(), u"Éric"_s);
        QVERIFY(e->suggestPhones(u"450"_s).isEmpty()); // three digits propose nothing
        // All the clients in the store have a phone number matching 4505, so the complete list is
        // expected.
        QCOMPARE(e->suggestPhones(u"4505"_s).size(), f.store().clients.size());

        // A search without a match returns false and must leave the form alone: the typed first
        // name stays and no animals are requested.
        e->edit(Champ::prenomClient, u"tapé"_s);
        QVERIFY(!e->submitClientSearch(u"zzzz"_s));
        QCOMPARE(e->text(Champ::prenomClient), u"tapé"_s);
        QVERIFY(f.count(u"getAnimalFromClientV2.php"_s) == 0);

        // A match returns true, takes the client's id and empties the search box. Its animals
        // request is the first in the log, which the zero count above guarantees, so firstFields()
        // reads the right one.
        QVERIFY(e->submitClientSearch(u"eric"_s));
        QCOMPARE(e->idClient(), eric.first().idClient());
        QCOMPARE(e->text(Champ::rechercheClient), QString());
        QTRY_VERIFY(!e->listNomAnimal().isEmpty());
        QCOMPARE(f.firstFields(u"getAnimalFromClientV2.php"_s).first().second, eric.first().idClient());

        // Clearing the client also drops its id and its animals. The banner and the icon colour
        // change with it, from the found-client look to the new-client one.
        e->clearClientFields();
        QCOMPARE(e->text(Champ::bandeauClient), u" NOUVEAU CLIENT"_s);
        QCOMPARE(e->idClient(), u"0"_s);
        QVERIFY(e->nouveauClient());
        QCOMPARE(e->couleurIconeClient(), QColor(0xFF800080));
        QVERIFY(e->listNomAnimal().isEmpty());

        const ClientInfo &third = f.store().clients.at(3);
        // A complete phone number submitted from the phone field picks its client just as a name
        // search does.
        QVERIFY(e->submitPhone(Champ::telCell, third.telCell()));
        QCOMPARE(e->idClient(), third.idClient());
    }

    // A client with only the new-animal entry: it is chosen, the name is free
    // to type, and no photo is shown.
    void newAnimal()
    {
        EditorFixture f;
        // A copy of an existing client under an id that has no animals, so the service returns
        // only the entry added for a new animal. It is put in the store before opening so that the
        // service knows it too.
        ClientInfo lone = f.store().clients.first();
        lone.setIdClient(u"777"_s);
        f.store().clients.append(lone);
        auto e = f.open(f.start());
        QTRY_VERIFY(!e->listRaceInfo().isEmpty());
        // The spy must exist before the client is filled in, or the signal asking for focus on the
        // name field could be missed.
        QSignalSpy focus(e.get(), &CaseHoraireEditor::focusNomAnimal);
        e->fillClientFieldsByClientInfo(lone);
        QTRY_COMPARE(e->listNomAnimal().size(), 1);
        QVERIFY(!e->animalExistant());
        QCOMPARE(e->text(Champ::nomAnimal), QString());
        QCOMPARE(e->text(Champ::race), QString());
        QCOMPARE(e->imagePath1(), QString());
        QCOMPARE(e->nomAnimalFiltre(), u"Tous"_s);
        // The new-animal record stands for all the animals.
        QCOMPARE(e->idAnimalFiltre(), u"0"_s);
        QCOMPARE(focus.size(), 1);
        // Choosing the placeholder animal on the user's behalf is not an edit, so the form stays
        // unchanged.
        QVERIFY(!e->isChanged());
        QVERIFY(!e->isLoading());
        // Services for a breed nobody has.
        QTRY_VERIFY(f.scripts().contains(u"getSoinsByRaceToiletteur.php"_s));
        QCOMPARE(f.firstFields(u"getSoinsByRaceToiletteur.php"_s).first().second, u"-1"_s);
    }

    // Two animals of one name: the values of the first one are taken.
    void animalsOfOneName()
    {
        EditorFixture f;
        // The twin shares the name "Filou" but has its own id, note and breed, and is appended
        // after the original. Reading "Shih Tzu" or "le second" would show that the later record
        // had been used.
        AnimalInfo twin = f.store().animaux.first();
        twin.setIdAnimal(u"999"_s);
        twin.setNote(u"le second"_s);
        twin.setNomRace(u"Shih Tzu"_s);
        f.store().animaux.append(twin);
        CaseHorairePageArgs s = f.start();
        s.idClient = u"100"_s;
        s.nomAnimal = u"Filou"_s;
        s.codeSoins = u"BAIN"_s;
        auto e = f.open(s);
        QTRY_COMPARE(e->text(Champ::codeSoins), u"BAIN"_s);
        QCOMPARE(e->text(Champ::race), u"Caniche"_s);
        QCOMPARE(e->text(Champ::noteAnimal), f.store().animaux.first().note());
    }

    void race()
    {
        EditorFixture f;
        CaseHorairePageArgs s = f.start();
        s.idClient = u"100"_s;
        s.nomAnimal = u"Filou"_s;
        s.codeSoins = u"BAIN"_s;
        auto e = f.open(s);
        QTRY_COMPARE(e->text(Champ::codeSoins), u"BAIN"_s);

        // validateRace() returns an empty string when the text is accepted and the message to show
        // otherwise. Part of a name is enough, whatever its case.
        QCOMPARE(e->validateRace(u"cani"_s), QString());
        e->edit(Champ::race, u"shih"_s);
        QCOMPARE(e->validateRace(u"shih"_s), QString());
        QCOMPARE(e->text(Champ::race), u"Shih Tzu"_s); // a partial name becomes the full one
        // Empty text is refused by the validation, yet submitRace() below accepts it: the two
        // follow different rules for an empty breed.
        QCOMPARE(e->validateRace(QString()), u"Race inexistante"_s);
        e->edit(Champ::race, u"berger"_s);
        QCOMPARE(e->validateRace(u"berger"_s), u"Race inexistante"_s);

        QVERIFY(!e->submitRace(u"berger"_s));
        QVERIFY(e->submitRace(QString()));
        // Taken just before the submission, so that the growth by one belongs to "golden".
        // lastValue() then reads the id posted by that latest request.
        const int loads = f.count(u"getSoinsByRaceToiletteur.php"_s);
        QVERIFY(e->submitRace(u"golden"_s));
        QCOMPARE(e->text(Champ::race), u"Golden Retriever"_s);
        QTRY_COMPARE(f.count(u"getSoinsByRaceToiletteur.php"_s), loads + 1);
        QCOMPARE(f.lastValue(u"getSoinsByRaceToiletteur.php"_s, u"idRace"_s), u"3"_s);

        // Chosen with no animal name: the service fields are emptied.
        e->edit(Champ::nomAnimal, QString());
        e->chooseRace(f.store().races.at(1));
        QCOMPARE(e->text(Champ::codeSoins), QString());
        QCOMPARE(e->text(Champ::duree), u"0"_s);
        QCOMPARE(e->text(Champ::prixFinal), u"0.00"_s);
        QCOMPARE(e->text(Champ::prixAvTx), u"0.00"_s);
    }

    // The groomer of the app bar changes the slot's groomer only.
    void toiletteurChoice()
    {
        EditorFixture f;
        CaseHorairePageArgs s = f.start();
        s.idClient = u"100"_s;
        s.nomAnimal = u"Filou"_s;
        s.codeSoins = u"BAIN"_s;
        auto e = f.open(s);
        QTRY_COMPARE(e->text(Champ::codeSoins), u"BAIN"_s);
        // Preselecting a service has already marked the form as changed, so the flag is reset
        // first. Otherwise the check below could not tell whether choosing a groomer had set it.
        e->setChanged(false);
        // The log is kept to compare afterwards: changing the groomer must not reload the
        // services, and the chosen one stays.
        const QStringList scripts = f.scripts();
        e->onSelectToiletteuse(u"13"_s);
        QCOMPARE(e->idToiletteur(), u"13"_s);
        QCOMPARE(e->nomToiletteur(), u"Sophie"_s);
        QVERIFY(!e->isChanged());
        QCOMPARE(e->text(Champ::codeSoins), u"BAIN"_s);
        QCOMPARE(f.scripts(), scripts);
    }

    // Follows extras from an unconfirmed chip to removal, checking the text that is sent and the
    // totals. The base is 60.00 and 90 minutes, and confirmed extras are added to it.
    void extras()
    {
        EditorFixture f;
        CaseHorairePageArgs s = f.start();
        s.idClient = u"100"_s;
        s.nomAnimal = u"Filou"_s;
        s.codeSoins = u"BAIN"_s;
        auto e = f.open(s);
        QTRY_COMPARE(e->text(Champ::prixFinal), u"60.00"_s);

        // Never confirmed: a placeholder chip, nothing counted or sent.
        const int first = e->addSoinsExtra();
        QVERIFY(e->isChanged());
        QCOMPARE(e->listTagSoinsExtra(), QStringList{u"éditer"_s});
        QCOMPARE(e->getSoinsExtraInfoString(), QString());
        e->calculPrix();
        QCOMPARE(e->text(Champ::prixFinal), u"60.00"_s);

        // Separators typed in a field never reach the wire text; empty numbers read as zero.
        e->confirmSoinsExtra(first, u"A;B"_s, u"dents~brossage; vite"_s, QString(), u" "_s);
        // An extra is written as code;description;amount;minutes and ended by "~". A typed ";"
        // therefore becomes "," and a typed "~" becomes "-", or the text would split in the wrong
        // places.
        QCOMPARE(e->getSoinsExtraInfoString(), u"A,B;dents-brossage, vite;0.00;0~"_s);
        const int second = e->addSoinsExtra();
        // A service of the breed fills the dialog: 75 and 2 h.
        const auto fromService = e->soinsExtraFields(u"Toilettage complet"_s, u"1"_s, u"2"_s);
        QCOMPARE(fromService.code, u"TOIL"_s);
        QCOMPARE(fromService.amount, u"75.00"_s);
        QCOMPARE(fromService.minutes, u"120"_s);
        e->confirmSoinsExtra(second, fromService.code, u"Toilettage complet"_s, fromService.amount,
                             fromService.minutes);
        // 60 + 0 + 75 = 135.00, and 90 + 0 + 120 = 210 minutes.
        QCOMPARE(e->text(Champ::prixFinal), u"135.00"_s);
        QCOMPARE(e->text(Champ::duree), u"210"_s);
        // With no code or description the label becomes "Extra", and a decimal comma is read as a
        // point: 135 + 2.50 = 137.50 and 210 + 5 = 215 minutes.
        e->confirmSoinsExtra(e->addSoinsExtra(), QString(), QString(), u"2,50"_s, u"5"_s);
        QCOMPARE(e->listTagSoinsExtra().last(), u"Extra"_s);
        QVERIFY2(e->getSoinsExtraInfoString().endsWith(u";Extra;2.50;5~"_s), qPrintable(e->getSoinsExtraInfoString()));
        QCOMPARE(e->text(Champ::prixFinal), u"137.50"_s);
        QCOMPARE(e->text(Champ::duree), u"215"_s);

        // Removal recomputes the totals at once: 137.50 - 75 = 62.50 and 215 - 120 = 95 minutes.
        // The other two extras keep their order.
        e->removeSoinsExtra(second);
        QCOMPARE(e->listTagSoinsExtra(), (QStringList{u"dents-brossage, vite"_s, u"Extra"_s}));
        QCOMPARE(e->text(Champ::prixFinal), u"62.50"_s);
        QCOMPARE(e->text(Champ::duree), u"95"_s);

        // With no service of that name, the code falls back to "+" and the amount and minutes come
        // back as they were passed.
        const auto free = e->soinsExtraFields(u"rien de tel"_s, u"3.00"_s, u"7"_s);
        QCOMPARE(free.code, u"+"_s);
        QCOMPARE(free.amount, u"3.00"_s);
        QCOMPARE(free.minutes, u"7"_s);
    }

    // Focus losses normalise what was typed and recompute.
    void fieldsNormalised()
    {
        EditorFixture f;
        CaseHorairePageArgs s = f.start();
        s.idClient = u"100"_s;
        s.nomAnimal = u"Filou"_s;
        s.codeSoins = u"BAIN"_s;
        auto e = f.open(s);
        QTRY_COMPARE(e->text(Champ::prixFinal), u"60.00"_s);
        // edit() only sets the text as typing would; the focus handler called after it does the
        // formatting and the recalculation, so both calls are needed.
        e->edit(Champ::prixFinal, u"100"_s);
        e->onPrixFocusLost();
        QCOMPARE(e->text(Champ::prixFinal), u"100.00"_s);
        // 100 x (1 + 0.05 + 0.09975) = 114.975, rounded to 114.98.
        QCOMPARE(e->text(Champ::prixAvTx), u"114.98"_s);
        e->edit(Champ::tip, u"5"_s);
        e->onTipFocusChanged();
        QCOMPARE(e->text(Champ::tip), u"5.00"_s);
        // Letters stay as typed, for the save's check to refuse.
        e->edit(Champ::tip, u"abc"_s);
        e->onTipFocusChanged();
        QCOMPARE(e->text(Champ::tip), u"abc"_s);
        e->edit(Champ::duree, u"90.4"_s);
        e->onDureeFocusLost();
        QCOMPARE(e->text(Champ::duree), u"90"_s);
        // Extra time is added to the service's own length: 90 + 30 = 120 minutes.
        e->edit(Champ::tempsExtra, u"30"_s);
        e->onTempsExtraFocusLost();
        QCOMPARE(e->text(Champ::duree), u"120"_s);
        // The typed surcharge replaces the animal's 5: 45 + 10 + 7.50 = 62.50.
        e->edit(Champ::tarifExtra, u"7,5"_s);
        e->onTarifExtraFocusLost();
        QCOMPARE(e->text(Champ::tarifExtra), u"7.50"_s);
        QCOMPARE(e->text(Champ::prixFinal), u"62.50"_s); // the typed price is replaced by the proposal

        // End time: 26 hours after the start.
        QCOMPARE(e->dateFin(), QDateTime(QDate(2024, 5, 15), QTime(12, 30), Qt::UTC));
        e->setDateFin(QDateTime(QDate(2024, 5, 16), QTime(12, 30)));
        // From 10:30 to 12:30 the next day is 26 x 60 = 1560 minutes, so an end on a later day
        // must not be wrapped to 24 hours.
        QCOMPARE(e->text(Champ::duree), u"1560"_s);
        e->setDateFin(e->dateFin()); // dismissed: as it was
        QCOMPARE(e->text(Champ::duree), u"1560"_s);
    }

    // The first photo is downloaded once to the local folder and then reused, while the second
    // image name gives neither a path nor a request.
    void photos()
    {
        EditorFixture f;
        CaseHorairePageArgs s = f.start();
        s.idClient = u"100"_s;
        s.nomAnimal = u"Filou"_s;
        s.codeSoins = u"BAIN"_s;
        // Set before opening, so that the animals reply carries this name.
        f.store().animaux.first().setImage2(u"../../etc/passwd"_s);
        auto e = f.open(s);
        const QString path = utilLocalPath() + u"/filou-1.png"_s;
        QTRY_COMPARE(e->imagePath1(), path);
        QVERIFY(QFileInfo(path).size() > 0);
        QCOMPARE(e->imagePath2(), QString());
        QCOMPARE(f.storageRequests("GET"), 1); // the unsafe name asked nothing
        // Chosen again: the local file serves. The services load it starts is
        // posted after any photo request would be.
        QTRY_COMPARE(e->text(Champ::codeSoins), u"BAIN"_s); // the starting chain is over
        // The services count is the marker for the second choice: once it has grown by one, a new
        // photo request would already be in the log, and the GET count must still be 1.
        const int loads = f.count(u"getSoinsByRaceToiletteur.php"_s);
        e->onSelectAnimal(u"Filou"_s);
        QCOMPARE(e->imagePath1(), path);
        QTRY_COMPARE(f.count(u"getSoinsByRaceToiletteur.php"_s), loads + 1);
        QCOMPARE(f.storageRequests("GET"), 1);
    }

    // A photo that arrives once another animal is chosen is not shown.
    void latePhoto()
    {
        EditorFixture f;
        CaseHorairePageArgs s = f.start();
        s.idClient = u"100"_s;
        s.nomAnimal = u"Filou"_s;
        // Declared empty before the connection so that the lambda can refer to it. Requests logged
        // while open() is still running find it null and are skipped.
        std::unique_ptr<CaseHoraireEditor> e;
        // Another choice while the request is at the service, before any reply.
        connect(&f.service, &DevService::requestLogged, this, [&e](const LoggedRequest &r) {
            // Storage requests are recognised by their path prefix. Clearing the animal at that
            // moment means the reply arrives for an animal that is no longer chosen.
            if (r.script.startsWith(u"v0/b/"_s) && e)
                e->clearAnimalFields();
        });
        e = f.open(s);
        QTRY_COMPARE(f.storageRequests("GET"), 1);
        // The download still completes and its file is saved. Waiting for the file shows that the
        // reply was handled, so the empty path below is not just a photo yet to arrive.
        QTRY_VERIFY(QFileInfo::exists(utilLocalPath() + u"/filou-1.png"_s));
        QCOMPARE(e->imagePath1(), QString());
    }
};

// Generates a main() that runs the private slots as tests, calling a slot ending in _data first to
// supply the rows of its namesake. The .moc include is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(TestCaseHoraireLoads)
#include "tst_casehoraireloads.moc"
