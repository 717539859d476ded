// Scripts of the waiting-list entry screen: the appointment an entry is made
// from, and the save that creates or changes an entry (with a new client or
// animal when the ids are "0"). A new client whose number is a known
// client's answers "doublon client"; a client already on the list, "doublon
// attente". A client's animals come from the client screen's scripts.

#include <QDateTime>

#include "devservice/lib/devservice.h"
#include "foundation/text/fixedwords.h"

namespace
{

// Gives the first record the predicate accepts, as a pointer into the list, or nullptr. Writing
// through it changes the store, and an append to the same list may make it stale.
template <class R, class Pred> R *attenteFindWhere(QList<R> &list, Pred pred)
{
    for (R &record : list) {
        if (pred(record))
            return &record;
    }
    return nullptr;
}

} // namespace

// The breeds must be in the store before this runs, since the animals copy their breed fields from
// store.races. The ids are fixed and nothing checks for an earlier run, so a second call would add
// the same records again.
void seedAttenteDemo(DemoStore &store)
{
    // A client that the name search finds with "hel", with two animals.
    ClientInfo c;
    c.setIdClient(QStringLiteral("140"));
    c.setPrenomClient(QStringLiteral("Hélène"));
    c.setNomClient(QStringLiteral("Gauthier"));
    c.setTelCell(QStringLiteral("4505559876"));
    c.setCourriel(QStringLiteral("helene.gauthier@exemple.test"));
    c.setActif(QStringLiteral("1"));
    c.setAdresseDep(QStringLiteral("25 rue Principale, Granby, QC"));
    c.setAnimaux(QStringLiteral("Pompon Cannelle"));
    c.setDisableWeb(QStringLiteral("0"));
    c.setBalance(QStringLiteral("0.00"));
    store.clients.append(c);
    // The numbers are positions in store.races, not breed ids, so that list needs at least four
    // entries for position 3 to exist.
    const std::pair<const char *, int> pets[] = {{"Pompon", 1}, {"Cannelle", 3}};
    int n = 0;
    for (const auto &[name, race] : pets) {
        const RaceInfo &breed = store.races.at(race);
        AnimalInfo a;
        // The counter goes up inside this line, so the tests on n below see 1 for the first
        // animal. Pompon gets id 540 with "0.25", "7.5" and a note; Cannelle gets 541 with n at 2,
        // hence "0", "0" and an empty note.
        a.setIdAnimal(QString::number(540 + n++));
        a.setIdClient(c.idClient());
        a.setNomAnimal(QString::fromUtf8(name));
        a.setIdRace(breed.idRace());
        a.setNomRace(breed.nomRaceFr());
        a.setIdEspece(breed.idEspece());
        a.setNomEspece(breed.nomEspece());
        a.setSoinsTempsExtra(n == 1 ? QStringLiteral("0.25") : QStringLiteral("0"));
        a.setTarifExtra(n == 1 ? QStringLiteral("7.5") : QStringLiteral("0"));
        a.setNote(n == 1 ? QStringLiteral("Craint le séchoir") : QString());
        a.setRappelAutorise(QStringLiteral("1"));
        a.setRappelAEnvoyer(QStringLiteral("0"));
        a.setActif(QStringLiteral("1"));
        a.setTempsEstime(breed.tempsExtra());
        a.setTarifEstime(breed.tarifExtra());
        store.animaux.append(a);
    }
}

// Both scripts work directly on the service's store. The save does its checks first and refuses
// nothing once it has begun to change records.
void registerAttenteScripts(DevService &service)
{
    DemoStore &store = service.store();
    DevService *svc = &service;

    service.addScript(QStringLiteral("getCaseHoraireByIdV1.php"), [&store](const DevService::ScriptRequest &r) {
        QList<CaseHoraire> found;
        // An unknown id gives an empty list, not an error text.
        if (const CaseHoraire *c = findCase(store, r.value(QStringLiteral("idCaseHoraire"))))
            found.append(*c);
        return jsonList(found);
    });

    service.addScript(QStringLiteral("updateAttenteV1.php"), [&store, svc](const DevService::ScriptRequest &r) {
        // Shorthand for reading a request field by name. It holds the request by reference, so it
        // is only usable during this call.
        const auto v = [&r](const char *name) { return r.value(QString::fromLatin1(name)); };
        const QString idAttente = v("idAttente");
        QString idClient = v("idClient");
        const QString telMaison = v("telMaison");
        const QString telCell = v("telCell");

        // A null entry means "create" in the rest of the script. The pointer stays good to the
        // end, because store.attentes is only appended to when entry is null.
        AttenteInfo *entry = nullptr;
        if (idAttente != QLatin1String("0")) {
            entry = attenteFindWhere(store.attentes,
                                     [&idAttente](const AttenteInfo &a) { return a.idAttente() == idAttente; });
            if (!entry)
                return HttpResponse::text(QStringLiteral("error: entrée inconnue"));
        }
        // The service must exist, as its code and description are copied into the entry further
        // down.
        const SoinsInfo *soins = attenteFindWhere(
            store.soins, [&r](const SoinsInfo &s) { return s.idSoins() == r.value(QStringLiteral("idSoins")); });
        if (!soins)
            return HttpResponse::text(QStringLiteral("error: soins inconnu"));
        const QString idToiletteur = v("idToiletteur");
        const ToiletteurInfo *toiletteur = attenteFindWhere(
            store.toiletteurs, [&idToiletteur](const ToiletteurInfo &t) { return t.idToiletteur() == idToiletteur; });
        // An id that matches no groomer is accepted only when it is the fixed id for all groomers.
        // In that case toiletteur stays null, and the fixed word takes the place of the first name
        // below.
        if (!toiletteur && idToiletteur != FixedWords::idTous())
            return HttpResponse::text(QStringLiteral("error: toiletteur inconnu"));

        ClientInfo *client = nullptr;
        if (idClient == QLatin1String("0")) {
            // Each number given is compared with both numbers of each client, so a cell number
            // typed as a home number is still recognised. Empty numbers are skipped; otherwise two
            // clients without a home phone would count as the same one.
            const auto known = [&](const ClientInfo &c) {
                for (const QString &tel : {telMaison, telCell}) {
                    if (!tel.isEmpty() && (c.telMaison() == tel || c.telCell() == tel))
                        return true;
                }
                return false;
            };
            if (attenteFindWhere(store.clients, known))
                return HttpResponse::text(QStringLiteral("doublon client"));
        } else {
            client =
                attenteFindWhere(store.clients, [&idClient](const ClientInfo &c) { return c.idClient() == idClient; });
            if (!client)
                return HttpResponse::text(QStringLiteral("error: client inconnu"));
            // The check applies to a new entry only. When an entry is being changed, the client is
            // expected to be on the list already, through that very entry.
            if (!entry && attenteFindWhere(store.attentes,
                                           [&idClient](const AttenteInfo &a) { return a.idClient() == idClient; }))
                return HttpResponse::text(QStringLiteral("doublon attente"));
        }
        // The client is null here only for id "0", since an unknown id was refused above.
        if (!client) {
            ClientInfo fresh;
            fresh.setIdClient(store.nextId());
            fresh.setActif(QStringLiteral("1"));
            fresh.setDisableWeb(QStringLiteral("0"));
            fresh.setBalance(QStringLiteral("0.00"));
            store.clients.append(fresh);
            client = &store.clients.last();
            // The new id replaces "0" in the local variable, because the animal search, a new
            // animal and the entry all use idClient from here on.
            idClient = fresh.idClient();
        }
        // These fields are overwritten for an existing client too, so the form's values win over
        // the stored ones.
        client->setPrenomClient(v("prenomClient"));
        client->setNomClient(v("nomClient"));
        client->setTelMaison(telMaison);
        client->setTelCell(telCell);
        client->setCourriel(v("courriel"));
        client->setAdresseDep(v("adresseDep"));
        client->setNote(v("noteClient"));

        const QString idRace = v("idRace");
        const RaceInfo *race =
            attenteFindWhere(store.races, [&idRace](const RaceInfo &b) { return b.idRace() == idRace; });
        QString idAnimal = v("idAnimal");
        // Both the animal's id and its owner must match. Id "0", an unknown id or an animal of
        // another client therefore leads to a new animal, as does a client created just above.
        AnimalInfo *animal = attenteFindWhere(
            store.animaux, [&](const AnimalInfo &a) { return a.idAnimal() == idAnimal && a.idClient() == idClient; });
        if (!animal) {
            AnimalInfo fresh;
            fresh.setIdAnimal(store.nextId());
            fresh.setIdClient(idClient);
            fresh.setActif(QStringLiteral("1"));
            fresh.setRappelAutorise(QStringLiteral("1"));
            fresh.setRappelAEnvoyer(QStringLiteral("0"));
            store.animaux.append(fresh);
            animal = &store.animaux.last();
            idAnimal = fresh.idAnimal();
            // The name is added to the client's list only when the animal is created. "Pompon
            // Cannelle" becomes "Pompon Cannelle Rex"; for an empty list the trim removes the
            // leading space and leaves "Rex".
            client->setAnimaux((client->animaux() + QLatin1Char(' ') + v("nomAnimal")).trimmed());
        }
        animal->setNomAnimal(v("nomAnimal"));
        animal->setNote(v("noteAnimal"));
        animal->setSoinsTempsExtra(v("soinsTempsExtra"));
        animal->setTarifExtra(v("tarifExtra"));
        // With an unknown breed the animal keeps the breed, species and estimates it had; a new
        // one stays without them.
        if (race) {
            animal->setIdRace(race->idRace());
            animal->setNomRace(race->nomRaceFr());
            animal->setIdEspece(race->idEspece());
            animal->setNomEspece(race->nomEspece());
            animal->setTempsEstime(race->tempsExtra());
            animal->setTarifEstime(race->tarifExtra());
        }

        // Starting from a copy of the stored entry keeps what is not set below, such as its id,
        // its registration time and its status. Those three are given only to a new entry.
        AttenteInfo a = entry ? *entry : AttenteInfo();
        if (!entry) {
            a.setIdAttente(store.nextId());
            a.setDateInscription(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            a.setStatut(QStringLiteral("1"));
        }
        a.setIdToiletteur(idToiletteur);
        // The null groomer stands for the fixed id accepted above, hence the test before reading
        // the first name.
        a.setPrenomToiletteur(toiletteur ? toiletteur->prenomToiletteur() : FixedWords::tous());
        a.setIdAnimal(idAnimal);
        a.setIdClient(idClient);
        a.setIdSoins(soins->idSoins());
        a.setCodeSoins(soins->codeSoins());
        a.setCodeDisplay(soins->codeDisplay());
        a.setDescSoins(soins->descSoins());
        a.setNoteDispo(v("noteDispo"));
        // The entry carries its own copies of the animal's and client's fields. They are read from
        // the records just updated, so they hold this save's values.
        a.setNomRace(animal->nomRace());
        a.setNomAnimal(animal->nomAnimal());
        a.setPrenomClient(client->prenomClient());
        a.setNomClient(client->nomClient());
        a.setTelMaison(client->telMaison());
        a.setTelCell(client->telCell());
        // The cell number comes first, and the home number serves only when the cell is empty.
        a.setTel(client->telCell().isEmpty() ? client->telMaison() : client->telCell());
        a.setCourriel(client->courriel());
        a.setAdresse(client->adresseDep());
        a.setNoteClient1(client->note());
        a.setTarifEstime(animal->tarifEstime());
        a.setTempsEstime(animal->tempsEstime());
        a.setIdCase(v("idCase"));
        // The date and start hour come from the appointment the entry was made from, and are set
        // only if it is found in the store.
        if (const CaseHoraire *c = findCase(store, a.idCase())) {
            a.setDateJourCase(c->dateJour());
            a.setHreDebutCase(c->hreDebut());
        }
        // An existing entry is replaced in place and keeps its position in the list; a new one
        // goes last.
        if (entry)
            *entry = a;
        else
            store.attentes.append(a);
        // The save comes after the client, the animal and the entry are all in the store, so one
        // call covers the three.
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes~") + a.idAttente());
    });
}
