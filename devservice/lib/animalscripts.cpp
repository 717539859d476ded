// Scripts of the animal screen: one animal by id, with its breed's
// estimates, and the save that creates (id "0") or changes an animal. A
// second animal of the same name for one client answers "doublon"; other
// refusals answer a text holding "error".

#include "devservice/lib/devservice.h"

namespace
{

// The result points into store.animaux itself, so a caller can change the stored record through
// it. It stays usable until the list grows or shrinks; an unknown id gives nullptr.
AnimalInfo *findAnimal(DemoStore &store, const QString &id)
{
    for (AnimalInfo &a : store.animaux) {
        if (a.idAnimal() == id)
            return &a;
    }
    return nullptr;
}

// This lookup takes a const store and hands back a read-only record, because both scripts only
// copy fields out of a breed.
const RaceInfo *findRace(const DemoStore &store, const QString &id)
{
    for (const RaceInfo &r : store.races) {
        if (r.idRace() == id)
            return &r;
    }
    return nullptr;
}

ClientInfo *findClient(DemoStore &store, const QString &id)
{
    for (ClientInfo &c : store.clients) {
        if (c.idClient() == id)
            return &c;
    }
    return nullptr;
}

} // namespace

// The scripts hold a reference to the store and a pointer to the service, not copies, so both
// objects must outlive the registered lambdas.
void registerAnimalScripts(DevService &service)
{
    DemoStore &store = service.store();
    DevService *svc = &service;

    service.addScript(QStringLiteral("getAnimalById_V2.php"), [&store](const DevService::ScriptRequest &r) {
        QList<AnimalInfo> found;
        // An unknown id is no error here: the answer is then an empty list.
        if (const AnimalInfo *a = findAnimal(store, r.value(QStringLiteral("idAnimal")))) {
            // The estimates go on a copy, so reading an animal leaves the stored record as it was.
            // If the breed is not found, the copy keeps the estimates the animal already held.
            AnimalInfo shown = *a;
            if (const RaceInfo *race = findRace(store, a->idRace())) {
                shown.setTempsEstime(race->tempsExtra());
                shown.setTarifEstime(race->tarifExtra());
            }
            found.append(shown);
        }
        return jsonList(found);
    });

    service.addScript(QStringLiteral("updateAnimal_V4.php"), [&store, svc](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idAnimal"));
        const QString nom = r.value(QStringLiteral("nomAnimal")).trimmed();
        ClientInfo *client = findClient(store, r.value(QStringLiteral("idClient")));
        const RaceInfo *race = findRace(store, r.value(QStringLiteral("idRace")));
        if (!client)
            return HttpResponse::text(QStringLiteral("error: client inconnu"));
        if (!race)
            return HttpResponse::text(QStringLiteral("error: race inconnue"));
        if (nom.isEmpty())
            return HttpResponse::text(QStringLiteral("error: nom vide"));
        // An empty id counts as a creation, just like "0"; another id must name a stored animal.
        const bool fresh = id.isEmpty() || id == QLatin1String("0");
        AnimalInfo *animal = fresh ? nullptr : findAnimal(store, id);
        if (!fresh && !animal)
            return HttpResponse::text(QStringLiteral("error: animal introuvable"));
        // The animal's own id is skipped, so changing "Rex" to "rex" on the same record passes,
        // while a second animal "REX" of that client is refused. This runs before the creation
        // below, so a refused save adds nothing to the store.
        for (const AnimalInfo &a : std::as_const(store.animaux)) {
            if (a.idClient() == client->idClient() && a.idAnimal() != id &&
                a.nomAnimal().compare(nom, Qt::CaseInsensitive) == 0)
                return HttpResponse::text(QStringLiteral("doublon"));
        }
        if (fresh) {
            AnimalInfo made;
            made.setIdAnimal(store.nextId());
            store.animaux.append(made);
            // The address is taken after the append, since growing the list may move its elements.
            // From here a new and an existing animal go through the same setters.
            animal = &store.animaux.last();
        }
        animal->setIdClient(client->idClient());
        animal->setNomAnimal(nom);
        animal->setIdRace(race->idRace());
        // The breed and species names are copied into the animal from the breed record, not from
        // the request, so they agree with idRace. The estimates are not written here;
        // getAnimalById_V2.php fills them in on reading.
        animal->setNomRace(race->nomRaceFr());
        animal->setIdEspece(race->idEspece());
        animal->setNomEspece(race->nomEspece());
        animal->setActif(r.value(QStringLiteral("actif")));
        animal->setTarifExtra(r.value(QStringLiteral("tarifExtra")));
        animal->setSoinsTempsExtra(r.value(QStringLiteral("soinsTempsExtra")));
        animal->setNote(r.value(QStringLiteral("noteAnimal")));
        animal->setRappelAutorise(r.value(QStringLiteral("rappelAutorise")));
        animal->setRappelAEnvoyer(r.value(QStringLiteral("rappelAEnvoyer")));
        animal->setDateRappel(r.value(QStringLiteral("dateRappel")));
        animal->setCodeDegriffe(r.value(QStringLiteral("codeDegriffe")));
        animal->setCodeDifficulte(r.value(QStringLiteral("codeDifficulte")));
        animal->setAnniversaireAnimal(r.value(QStringLiteral("anniversaireAnimal")));
        animal->setToiletteurPref(r.value(QStringLiteral("toiletteurPref")));
        animal->setImage1(r.value(QStringLiteral("image1")));
        animal->setImage2(r.value(QStringLiteral("image2")));
        const QString savedId = animal->idAnimal();
        // The client's list of animal names follows.
        QStringList names;
        // The names are collected after the setters have run, so the list already holds a new or
        // changed name. With "Rex" and "Milo" stored in that order it becomes "Rex, Milo".
        for (const AnimalInfo &a : std::as_const(store.animaux)) {
            if (a.idClient() == client->idClient())
                names.append(a.nomAnimal());
        }
        client->setAnimaux(names.join(QStringLiteral(", ")));
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes~") + savedId);
    });
}
