// Scripts of the client screen: a client's animals (with, on asking, the
// entry that stands for a new animal and for all of them), the insert and
// the update of a client, and the merge of two animals of one client. A
// mobile number another client already has answers "doublon"; other
// refusals answer a text holding "error".

#include "devservice/lib/devservice.h"

namespace
{

// Returns the stored client itself, so updateClientV1.php can fill it in place, or nullptr for an
// unknown id.
ClientInfo *clientFindClient(DemoStore &store, const QString &id)
{
    for (ClientInfo &c : store.clients) {
        if (c.idClient() == id)
            return &c;
    }
    return nullptr;
}

// The pointer leads into store.animaux, and removing an animal may leave it on another record or
// past the end.
AnimalInfo *clientFindAnimal(DemoStore &store, const QString &id)
{
    for (AnimalInfo &a : store.animaux) {
        if (a.idAnimal() == id)
            return &a;
    }
    return nullptr;
}

// Tells whether a client other than idClient has this cell number. Outer spaces are ignored on
// both sides, so " 4505559876" matches "4505559876". An empty number is not taken, which lets
// several clients go without one.
bool phoneTaken(const DemoStore &store, const QString &telCell, const QString &idClient)
{
    const QString tel = telCell.trimmed();
    if (tel.isEmpty())
        return false;
    for (const ClientInfo &c : store.clients) {
        if (c.idClient() != idClient && c.telCell().trimmed() == tel)
            return true;
    }
    return false;
}

// Shared by the insert and the update. It leaves the id, the balance and the list of animals
// alone, so an update does not lose them; the fields it does set are overwritten with the
// request's values.
void fillClient(ClientInfo &c, const DevService::ScriptRequest &r)
{
    c.setActif(r.value(QStringLiteral("actif")));
    c.setPrenomClient(r.value(QStringLiteral("prenom")));
    c.setNomClient(r.value(QStringLiteral("nom")));
    c.setTelMaison(r.value(QStringLiteral("telMaison")));
    c.setTelCell(r.value(QStringLiteral("telCell")));
    c.setCourriel(r.value(QStringLiteral("courriel")));
    c.setAnniversaire(r.value(QStringLiteral("anniversaire")));
    c.setAdresseDep(r.value(QStringLiteral("adresseDep")));
    c.setNote(r.value(QStringLiteral("noteClient")));
    c.setNote2(r.value(QStringLiteral("noteClient2")));
    c.setNote3(r.value(QStringLiteral("noteClient3")));
    c.setNote4(r.value(QStringLiteral("noteClient4")));
    c.setDisableWeb(r.value(QStringLiteral("disableWeb")));
}

// Returns the refusal text, or an empty string when the request may go on. Names made only of
// spaces count as missing.
QString refused(const DevService::ScriptRequest &r)
{
    if (r.value(QStringLiteral("prenom")).trimmed().isEmpty() || r.value(QStringLiteral("nom")).trimmed().isEmpty())
        return QStringLiteral("error: nom et prénom requis");
    return QString();
}

// Changes no animal: it rebuilds the client's text of animal names from the animals now in the
// store. It must run after the list has changed, and does nothing if the client is unknown.
void renameAnimals(DemoStore &store, const QString &idClient)
{
    QStringList names;
    for (const AnimalInfo &a : std::as_const(store.animaux)) {
        if (a.idClient() == idClient)
            names.append(a.nomAnimal());
    }
    if (ClientInfo *c = clientFindClient(store, idClient))
        c->setAnimaux(names.join(QStringLiteral(", ")));
}

} // namespace

// The scripts keep a reference to the store, and those that write also keep the service pointer
// for saveStore(). Each one makes its refusals before its first change.
void registerClientScripts(DevService &service)
{
    DemoStore &store = service.store();
    DevService *svc = &service;

    // The client's animals in the store's order; with addNew "1" the entry
    // for a new animal last, whose id "0" asks the appointment list for all.
    service.addScript(QStringLiteral("getAnimalFromClientV1.php"), [&store](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idClient"));
        QList<AnimalInfo> found;
        // An unknown client gives no animals and no error; the extra entry can still follow.
        for (const AnimalInfo &a : std::as_const(store.animaux)) {
            if (a.idClient() == id)
                found.append(a);
        }
        if (r.value(QStringLiteral("addNew")) == QLatin1String("1")) {
            AnimalInfo fresh;
            // This entry exists only in the answer and is not put in the store. Its id "0" is also
            // what updateAnimal_V4.php reads as a request to create an animal.
            fresh.setIdAnimal(QStringLiteral("0"));
            fresh.setIdClient(id);
            fresh.setNomAnimal(QStringLiteral("Nouvel animal"));
            fresh.setSoinsTempsExtra(QStringLiteral("0"));
            fresh.setTarifExtra(QStringLiteral("0.00"));
            found.append(fresh);
        }
        return jsonList(found);
    });

    service.addScript(QStringLiteral("insertClientV2.php"), [&store, svc](const DevService::ScriptRequest &r) {
        if (const QString why = refused(r); !why.isEmpty())
            return HttpResponse::text(why);
        // There is no client to leave out yet, so the empty id makes the number be compared with
        // those of the clients already stored.
        if (phoneTaken(store, r.value(QStringLiteral("telCell")), QString()))
            return HttpResponse::text(QStringLiteral("doublon"));
        ClientInfo c;
        // The id is drawn only after both checks, so a refused insert uses none up. The record is
        // complete before it is appended.
        c.setIdClient(store.nextId());
        c.setBalance(QStringLiteral("0.00"));
        fillClient(c, r);
        store.clients.append(c);
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes~") + c.idClient());
    });

    service.addScript(QStringLiteral("updateClientV1.php"), [&store, svc](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idClient"));
        ClientInfo *c = clientFindClient(store, id);
        if (!c)
            return HttpResponse::text(QStringLiteral("error: client introuvable"));
        if (const QString why = refused(r); !why.isEmpty())
            return HttpResponse::text(why);
        // The client's own id is passed so that keeping the same number is not seen as a
        // duplicate.
        if (phoneTaken(store, r.value(QStringLiteral("telCell")), id))
            return HttpResponse::text(QStringLiteral("doublon"));
        // This must come before the loop, which copies from the updated record. The pointer stays
        // good, since no client is added or removed here.
        fillClient(*c, r);
        // The calendar's slots carry the client's names, numbers and note.
        for (CaseHoraire &slot : store.cases) {
            // The slots hold copies of these fields, so without this loop the calendar would go on
            // showing the old name and numbers.
            if (slot.idClient() != id)
                continue;
            slot.setPrenomClient(c->prenomClient());
            slot.setNomClient(c->nomClient());
            slot.setTelCell(c->telCell());
            slot.setTelMaison(c->telMaison());
            slot.setCourriel(c->courriel());
            slot.setAdresseDep(c->adresseDep());
            slot.setNoteClient(c->note());
        }
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes"));
    });

    // The animal to delete gives its appointments to the one kept, then goes.
    service.addScript(QStringLiteral("mergeAnimal.php"), [&store, svc](const DevService::ScriptRequest &r) {
        const QString keepId = r.value(QStringLiteral("idAnimalToKeep"));
        const QString deleteId = r.value(QStringLiteral("idAnimalToDelete"));
        // Without this test the steps below would hand the appointments to the same animal and
        // then remove it.
        if (keepId == deleteId)
            return HttpResponse::text(QStringLiteral("error: un animal ne peut être fusionné avec lui-même"));
        const AnimalInfo *keep = clientFindAnimal(store, keepId);
        const AnimalInfo *gone = clientFindAnimal(store, deleteId);
        if (!keep || !gone)
            return HttpResponse::text(QStringLiteral("error: animal introuvable"));
        // Appointments carry their client's id and names as well. As only the animal's fields are
        // changed below, both animals must have the same owner.
        if (keep->idClient() != gone->idClient())
            return HttpResponse::text(QStringLiteral("error: les animaux sont de clients différents"));
        // A copy is needed because the removal below shifts the list's elements, after which keep
        // and gone may no longer point to their animals. The copy is still read after that.
        const AnimalInfo kept = *keep;
        for (CaseHoraire &slot : store.cases) {
            // Both the id and the name are replaced, as the slot stores the two side by side.
            if (slot.idAnimal() == deleteId) {
                slot.setIdAnimal(kept.idAnimal());
                slot.setNomAnimal(kept.nomAnimal());
            }
        }
        // Waiting-list entries refer to animals in the same way, and would otherwise point to an
        // id that no longer exists.
        for (AttenteInfo &a : store.attentes) {
            if (a.idAnimal() == deleteId) {
                a.setIdAnimal(kept.idAnimal());
                a.setNomAnimal(kept.nomAnimal());
            }
        }
        // The animal goes only once the slots and entries have been moved off its id.
        store.animaux.removeIf([&deleteId](const AnimalInfo &a) { return a.idAnimal() == deleteId; });
        // Run after the removal, so the deleted name drops out: with "Rex" and "Rexy", merging
        // Rexy into Rex leaves "Rex".
        renameAnimals(store, kept.idClient());
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes"));
    });
}
