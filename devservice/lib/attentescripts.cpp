// Scripts of the waiting-list entry screen: the appointment an entry is made
// from, and the save that creates or changes an entry (with a new client or
// animal when the ids are "0"). A new client whose number is a known
// client's answers "doublon client"; a client already on the list, "doublon
// attente". A client's animals come from the client screen's scripts.

#include "devservice/lib/devservice.h"
#include "foundation/text/fixedwords.h"

#include <QDateTime>

namespace
{

template <class R, class Pred> R *attenteFindWhere(QList<R> &list, Pred pred)
{
    for (R &record : list) {
        if (pred(record))
            return &record;
    }
    return nullptr;
}

} // namespace

void seedAttenteDemo(DemoStore &store)
{
    // A client that the name search finds with "hel", with two animals.
    ClientInfo c;
    c.idClient = QStringLiteral("140");
    c.prenomClient = QStringLiteral("Hélène");
    c.nomClient = QStringLiteral("Gauthier");
    c.telCell = QStringLiteral("4505559876");
    c.courriel = QStringLiteral("helene.gauthier@exemple.test");
    c.actif = QStringLiteral("1");
    c.adresseDep = QStringLiteral("25 rue Principale, Granby, QC");
    c.animaux = QStringLiteral("Pompon Cannelle");
    c.disableWeb = QStringLiteral("0");
    c.balance = QStringLiteral("0.00");
    store.clients.append(c);
    const std::pair<const char *, int> pets[] = {{"Pompon", 1}, {"Cannelle", 3}};
    int n = 0;
    for (const auto &[name, race] : pets) {
        const RaceInfo &breed = store.races.at(race);
        AnimalInfo a;
        a.idAnimal = QString::number(540 + n++);
        a.idClient = c.idClient;
        a.nomAnimal = QString::fromUtf8(name);
        a.idRace = breed.idRace;
        a.nomRace = breed.nomRaceFr;
        a.idEspece = breed.idEspece;
        a.nomEspece = breed.nomEspece;
        a.soinsTempsExtra = n == 1 ? QStringLiteral("0.25") : QStringLiteral("0");
        a.tarifExtra = n == 1 ? QStringLiteral("7.5") : QStringLiteral("0");
        a.note = n == 1 ? QStringLiteral("Craint le séchoir") : QString();
        a.rappelAutorise = QStringLiteral("1");
        a.rappelAEnvoyer = QStringLiteral("0");
        a.actif = QStringLiteral("1");
        a.tempsEstime = breed.tempsExtra;
        a.tarifEstime = breed.tarifExtra;
        store.animaux.append(a);
    }
}

void registerAttenteScripts(DevService &service)
{
    DemoStore &store = service.store();
    DevService *svc = &service;

    service.addScript(QStringLiteral("getCaseHoraireByIdV1.php"), [&store](const DevService::ScriptRequest &r) {
        QList<CaseHoraire> found;
        if (const CaseHoraire *c = findCase(store, r.value(QStringLiteral("idCaseHoraire"))))
            found.append(*c);
        return jsonList(found);
    });

    service.addScript(QStringLiteral("updateAttenteV1.php"), [&store, svc](const DevService::ScriptRequest &r) {
        const auto v = [&r](const char *name) { return r.value(QString::fromLatin1(name)); };
        const QString idAttente = v("idAttente");
        QString idClient = v("idClient");
        const QString telMaison = v("telMaison");
        const QString telCell = v("telCell");

        AttenteInfo *entry = nullptr;
        if (idAttente != QLatin1String("0")) {
            entry = attenteFindWhere(store.attentes,
                                     [&idAttente](const AttenteInfo &a) { return a.idAttente == idAttente; });
            if (!entry)
                return HttpResponse::text(QStringLiteral("error: entrée inconnue"));
        }
        const SoinsInfo *soins = attenteFindWhere(
            store.soins, [&r](const SoinsInfo &s) { return s.idSoins == r.value(QStringLiteral("idSoins")); });
        if (!soins)
            return HttpResponse::text(QStringLiteral("error: soins inconnu"));
        const QString idToiletteur = v("idToiletteur");
        const ToiletteurInfo *toiletteur = attenteFindWhere(
            store.toiletteurs, [&idToiletteur](const ToiletteurInfo &t) { return t.idToiletteur == idToiletteur; });
        if (!toiletteur && idToiletteur != FixedWords::idTous())
            return HttpResponse::text(QStringLiteral("error: toiletteur inconnu"));

        ClientInfo *client = nullptr;
        if (idClient == QLatin1String("0")) {
            const auto known = [&](const ClientInfo &c) {
                for (const QString &tel : {telMaison, telCell}) {
                    if (!tel.isEmpty() && (c.telMaison == tel || c.telCell == tel))
                        return true;
                }
                return false;
            };
            if (attenteFindWhere(store.clients, known))
                return HttpResponse::text(QStringLiteral("doublon client"));
        } else {
            client =
                attenteFindWhere(store.clients, [&idClient](const ClientInfo &c) { return c.idClient == idClient; });
            if (!client)
                return HttpResponse::text(QStringLiteral("error: client inconnu"));
            if (!entry &&
                attenteFindWhere(store.attentes, [&idClient](const AttenteInfo &a) { return a.idClient == idClient; }))
                return HttpResponse::text(QStringLiteral("doublon attente"));
        }
        if (!client) {
            ClientInfo fresh;
            fresh.idClient = store.nextId();
            fresh.actif = QStringLiteral("1");
            fresh.disableWeb = QStringLiteral("0");
            fresh.balance = QStringLiteral("0.00");
            store.clients.append(fresh);
            client = &store.clients.last();
            idClient = fresh.idClient;
        }
        client->prenomClient = v("prenomClient");
        client->nomClient = v("nomClient");
        client->telMaison = telMaison;
        client->telCell = telCell;
        client->courriel = v("courriel");
        client->adresseDep = v("adresseDep");
        client->note = v("noteClient");

        const QString idRace = v("idRace");
        const RaceInfo *race =
            attenteFindWhere(store.races, [&idRace](const RaceInfo &b) { return b.idRace == idRace; });
        QString idAnimal = v("idAnimal");
        AnimalInfo *animal = attenteFindWhere(
            store.animaux, [&](const AnimalInfo &a) { return a.idAnimal == idAnimal && a.idClient == idClient; });
        if (!animal) {
            AnimalInfo fresh;
            fresh.idAnimal = store.nextId();
            fresh.idClient = idClient;
            fresh.actif = QStringLiteral("1");
            fresh.rappelAutorise = QStringLiteral("1");
            fresh.rappelAEnvoyer = QStringLiteral("0");
            store.animaux.append(fresh);
            animal = &store.animaux.last();
            idAnimal = fresh.idAnimal;
            client->animaux = (client->animaux + QLatin1Char(' ') + v("nomAnimal")).trimmed();
        }
        animal->nomAnimal = v("nomAnimal");
        animal->note = v("noteAnimal");
        animal->soinsTempsExtra = v("soinsTempsExtra");
        animal->tarifExtra = v("tarifExtra");
        if (race) {
            animal->idRace = race->idRace;
            animal->nomRace = race->nomRaceFr;
            animal->idEspece = race->idEspece;
            animal->nomEspece = race->nomEspece;
            animal->tempsEstime = race->tempsExtra;
            animal->tarifEstime = race->tarifExtra;
        }

        AttenteInfo a = entry ? *entry : AttenteInfo();
        if (!entry) {
            a.idAttente = store.nextId();
            a.dateInscription = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            a.statut = QStringLiteral("1");
        }
        a.idToiletteur = idToiletteur;
        a.prenomToiletteur = toiletteur ? toiletteur->prenomToiletteur : FixedWords::tous();
        a.idAnimal = idAnimal;
        a.idClient = idClient;
        a.idSoins = soins->idSoins;
        a.codeSoins = soins->codeSoins;
        a.codeDisplay = soins->codeDisplay;
        a.descSoins = soins->descSoins;
        a.noteDispo = v("noteDispo");
        a.nomRace = animal->nomRace;
        a.nomAnimal = animal->nomAnimal;
        a.prenomClient = client->prenomClient;
        a.nomClient = client->nomClient;
        a.telMaison = client->telMaison;
        a.telCell = client->telCell;
        a.tel = client->telCell.isEmpty() ? client->telMaison : client->telCell;
        a.courriel = client->courriel;
        a.adresse = client->adresseDep;
        a.noteClient1 = client->note;
        a.tarifEstime = animal->tarifEstime;
        a.tempsEstime = animal->tempsEstime;
        a.idCase = v("idCase");
        if (const CaseHoraire *c = findCase(store, a.idCase)) {
            a.dateJourCase = c->dateJour;
            a.hreDebutCase = c->hreDebut;
        }
        if (entry)
            *entry = a;
        else
            store.attentes.append(a);
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes~") + a.idAttente);
    });
}
