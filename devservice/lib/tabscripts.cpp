// Scripts of the main screen's list tabs: the searches of clients, breeds,
// services, waiting list, schedule templates, expenses and receipts, the
// deletions, the client merge and the order of the services. Searches fold
// accents and case; the deletions answer in the words each tab reads
// ("erreur" for the waiting list and the expenses, "error" for templates).

#include <algorithm>

#include "devservice/lib/devservice.h"
#include "foundation/text/accents.h"
#include "foundation/text/fixedwords.h"

namespace
{

// Answers the list tabs from the store, and applies their deletions, merge and reordering to it. A
// search passes each entry's texts to one matcher, which folds both sides the same way, then sends
// the matches as JSON. A change is checked first and refused with a text before anything is
// written; once applied, the store is saved and the answer is "succes". Lists that are not sorted
// here keep the order of the store, which is why the order of the services has a script of its
// own.
QString tabFolded(const QString &text)
{
    return removeAccent(text).toLower();
}

// True when the search is empty or found in one of the texts.
bool tabMatches(const QString &search, const QStringList &texts)
{
    // The search is trimmed and folded once, and a search of blanks alone counts as empty, so it
    // lists everything.
    const QString wanted = tabFolded(search.trimmed());
    if (wanted.isEmpty())
        return true;
    for (const QString &text : texts) {
        // A plain substring test within one text: a search cannot match across two of them, which
        // is why callers pass joined names as one text.
        if (tabFolded(text).contains(wanted))
            return true;
    }
    return false;
}

// Erases the first match only and says whether there was one. On false the list is unchanged, so
// the deletion scripts can refuse without saving.
template <class R, class Pred> bool removeFirst(QList<R> &list, Pred pred)
{
    const auto found = std::find_if(list.begin(), list.end(), pred);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

QDate dateValue(const DevService::ScriptRequest &r, const char *name)
{
    // Only the first ten characters are parsed, so a time after the day is ignored; a missing or
    // malformed field gives an invalid date, which the caller has to test.
    return QDate::fromString(r.value(QLatin1String(name)).left(10), Qt::ISODate);
}

} // namespace

void registerTabScripts(DevService &service)
{
    DemoStore &store = service.store();
    DevService *svc = &service;

    service.addScript(QStringLiteral("searchClientV1.php"), [&store](const DevService::ScriptRequest &r) {
        const QString search = r.value(QStringLiteral("search"));
        // Inactive clients are listed only when the field is exactly "0"; a missing field keeps to
        // the active ones.
        const bool activeOnly = r.value(QStringLiteral("actif")) != QLatin1String("0");
        // Each client's sort key folded once: a salon of tens of thousands
        // answers in a moment.
        QList<std::pair<QString, const ClientInfo *>> found;
        for (const ClientInfo &c : store.clients) {
            if (activeOnly && c.actif() != QLatin1String("1"))
                continue;
            // The name is given in both orders, so a full name is found whether the first or the
            // last name is typed first.
            if (tabMatches(search, {c.prenomClient() + QLatin1Char(' ') + c.nomClient(),
                                    c.nomClient() + QLatin1Char(' ') + c.prenomClient(), c.telCell(), c.telMaison(),
                                    c.courriel(), c.animaux()}))
                found.append({tabFolded(c.nomClient() + QLatin1Char(' ') + c.prenomClient()), &c});
        }
        // Ordered by last then first name, folded, so accents and capitals do not split the list.
        // Clients with equal keys stay in store order.
        std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QList<ClientInfo> sorted;
        sorted.reserve(found.size());
        for (const auto &entry : std::as_const(found))
            sorted.append(*entry.second);
        return jsonList(sorted);
    });

    service.addScript(QStringLiteral("searchRace.php"), [&store](const DevService::ScriptRequest &r) {
        const QString search = r.value(QStringLiteral("search"));
        QList<RaceInfo> found;
        for (const RaceInfo &race : store.races) {
            // The French name, the English name or the species is enough, so searching a species
            // lists all its breeds.
            if (tabMatches(search, {race.nomRaceFr(), race.nomRaceEn(), race.nomEspece()}))
                found.append(race);
        }
        return jsonList(found);
    });

    // The matches come in the order of store.soins, the one updateSoinsOrdre.php sets.
    service.addScript(QStringLiteral("searchSoinsV1.php"), [&store](const DevService::ScriptRequest &r) {
        const QString search = r.value(QStringLiteral("search"));
        QList<SoinsInfo> found;
        for (const SoinsInfo &soins : store.soins) {
            if (tabMatches(search, {soins.descSoins(), soins.codeSoins(), soins.codeDisplay()}))
                found.append(soins);
        }
        return jsonList(found);
    });

    // The whole new order, each id followed by ";".
    service.addScript(QStringLiteral("updateSoinsOrdre.php"), [&store, svc](const DevService::ScriptRequest &r) {
        QStringList ids = r.value(QStringLiteral("idSoinsOrdre")).split(QLatin1Char(';'));
        // "3;1;2;" splits into "3", "1", "2" and an empty last part, which is dropped below.
        // "3;1;2" has no empty last part and is refused as possibly cut short.
        if (ids.isEmpty() || !ids.last().isEmpty())
            return HttpResponse::text(QStringLiteral("erreur: ordre mal formé"));
        ids.removeLast();
        bool oldOk = false;
        bool newOk = false;
        // Both positions must be whole numbers, but their values are not used: the new order comes
        // from the ids alone.
        r.value(QStringLiteral("oldIdx")).toInt(&oldOk);
        r.value(QStringLiteral("newIdx")).toInt(&newOk);
        if (!oldOk || !newOk)
            return HttpResponse::text(QStringLiteral("erreur: positions invalides"));
        // The new order is built aside, so a refusal halfway leaves the store as it was.
        QList<SoinsInfo> ordered;
        for (const QString &id : ids) {
            const auto found = std::find_if(store.soins.cbegin(), store.soins.cend(),
                                            [&id](const SoinsInfo &s) { return s.idSoins() == id; });
            // Refuses an id the store does not know, or one already placed.
            if (found == store.soins.cend() ||
                std::any_of(ordered.cbegin(), ordered.cend(), [&id](const SoinsInfo &s) { return s.idSoins() == id; }))
                return HttpResponse::text(QStringLiteral("erreur: soin inconnu ou répété ") + id);
            ordered.append(*found);
        }
        // Every id is known and none is repeated, so equal sizes mean that no service was left
        // out. With four services stored, "3;1;2;" gives three and is refused; accepting it would
        // lose the fourth.
        if (ordered.size() != store.soins.size())
            return HttpResponse::text(QStringLiteral("erreur: l'ordre doit contenir tous les soins"));
        store.soins = ordered;
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes"));
    });

    // The deleted client's animals, appointments and waiting-list entries go
    // to the kept one.
    service.addScript(QStringLiteral("mergeClient.php"), [&store, svc](const DevService::ScriptRequest &r) {
        const QString keepId = r.value(QStringLiteral("idClientToKeep"));
        const QString deleteId = r.value(QStringLiteral("idClientToDelete"));
        // Without this test the last step would remove the very client that was to be kept.
        if (keepId == deleteId)
            return HttpResponse::text(QStringLiteral("error: un client ne peut être fusionné avec lui-même"));
        // The writable begin() may detach the list from a shared copy, so it is called before the
        // read-only iterators are taken.
        const auto keep = std::find_if(store.clients.begin(), store.clients.end(),
                                       [&keepId](const ClientInfo &c) { return c.idClient() == keepId; });
        const auto gone = std::find_if(store.clients.cbegin(), store.clients.cend(),
                                       [&deleteId](const ClientInfo &c) { return c.idClient() == deleteId; });
        // Both clients must exist before the first change, as nothing below is undone.
        if (keep == store.clients.end() || gone == store.clients.cend())
            return HttpResponse::text(QStringLiteral("error: client introuvable"));
        const ClientInfo kept = *keep;
        QStringList names;
        // The owner is changed before the second test, so an animal just moved is counted among
        // the kept client's names. The names come in store order, whichever client the animal
        // belonged to.
        for (AnimalInfo &a : store.animaux) {
            if (a.idClient() == deleteId)
                a.setIdClient(keepId);
            if (a.idClient() == keepId)
                names.append(a.nomAnimal());
        }
        // The client's animals are also held as one text, rebuilt here from the full list. This
        // has to come before the removal below, which makes the iterator invalid.
        keep->setAnimaux(names.join(QStringLiteral(", ")));
        // An appointment holds its own copy of the client's names, so they change together with
        // the id; otherwise it would still show the deleted client.
        for (CaseHoraire &c : store.cases) {
            if (c.idClient() == deleteId) {
                c.setIdClient(keepId);
                c.setPrenomClient(kept.prenomClient());
                c.setNomClient(kept.nomClient());
            }
        }
        for (AttenteInfo &a : store.attentes) {
            if (a.idClient() == deleteId) {
                a.setIdClient(keepId);
                a.setPrenomClient(kept.prenomClient());
                a.setNomClient(kept.nomClient());
            }
        }
        // Comes last, once nothing handled above refers to the deleted client any more.
        removeFirst(store.clients, [&deleteId](const ClientInfo &c) { return c.idClient() == deleteId; });
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes"));
    });

    // "1001": every groomer.
    service.addScript(QStringLiteral("searchAttenteV2.php"), [&store](const DevService::ScriptRequest &r) {
        const QString search = r.value(QStringLiteral("search"));
        const QString toiletteur = r.value(QStringLiteral("idToiletteur"));
        QList<AttenteInfo> found;
        for (const AttenteInfo &a : store.attentes) {
            // The groomer filter is an exact match on the id, so an empty field finds only entries
            // without a groomer.
            if (toiletteur != FixedWords::idTous() && a.idToiletteur() != toiletteur)
                continue;
            // Besides names and both phones, the note on availability is searched, so a word
            // written there finds its entry.
            if (tabMatches(search, {a.prenomClient() + QLatin1Char(' ') + a.nomClient(), a.nomClient(), a.nomAnimal(),
                                    a.nomRace(), a.tel(), a.telCell(), a.noteDispo()}))
                found.append(a);
        }
        return jsonList(found);
    });

    service.addScript(QStringLiteral("deleteAttente.php"), [&store, svc](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idAttente"));
        if (!removeFirst(store.attentes, [&id](const AttenteInfo &a) { return a.idAttente() == id; }))
            return HttpResponse::text(QStringLiteral("erreur: entrée introuvable ") + id);
        // Reached only after a removal; an unknown id has already been refused, with the id in the
        // answer.
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes"));
    });

    service.addScript(QStringLiteral("searchModeleHoraire.php"), [&store](const DevService::ScriptRequest &r) {
        const QString search = r.value(QStringLiteral("search"));
        QList<ModeleHoraireInfo> found;
        for (const ModeleHoraireInfo &m : store.modeles) {
            // A template is found by its own name or by either name of its groomer.
            if (tabMatches(search, {m.nomModele(), m.prenomToiletteur(), m.nomToiletteur()}))
                found.append(m);
        }
        return jsonList(found);
    });

    service.addScript(QStringLiteral("deleteModeleHoraire.php"), [&store, svc](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idModeleHoraire"));
        if (!removeFirst(store.modeles, [&id](const ModeleHoraireInfo &m) { return m.idModeleHoraire() == id; }))
            return HttpResponse::text(QStringLiteral("error: modèle introuvable ") + id);
        // Saved only when a template was removed.
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes"));
    });

    // Newest first, both dates included.
    service.addScript(QStringLiteral("searchDepense_V1.php"), [&store](const DevService::ScriptRequest &r) {
        const QDate from = dateValue(r, "dateDebut");
        const QDate to = dateValue(r, "dateFin");
        if (!from.isValid() || !to.isValid())
            return HttpResponse::text(QStringLiteral("error: dates invalides"));
        const QString search = r.value(QStringLiteral("search"));
        QList<DepenseInfo> found;
        for (const DepenseInfo &d : store.depenses) {
            const QDate day = QDate::fromString(d.dateDepense().left(10), Qt::ISODate);
            // If "dateDebut" is after "dateFin", no day passes and the answer is an empty list,
            // not an error.
            if (day < from || day > to)
                continue;
            if (tabMatches(search, {d.descDepense(), d.refNum()}))
                found.append(d);
        }
        // The dates are compared as text, which gives their order in time because they start with
        // the ISO day. Expenses with the same date text keep the store's order.
        std::stable_sort(found.begin(), found.end(),
                         [](const DepenseInfo &a, const DepenseInfo &b) { return a.dateDepense() > b.dateDepense(); });
        return jsonList(found);
    });

    service.addScript(QStringLiteral("deleteDepense.php"), [&store, svc](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idDepense"));
        // As with the other deletions, a refusal changes nothing and skips the save.
        if (!removeFirst(store.depenses, [&id](const DepenseInfo &d) { return d.idDepense() == id; }))
            return HttpResponse::text(QStringLiteral("erreur: dépense introuvable ") + id);
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes"));
    });

    // Appointments with a receipt number, newest first; the search looks at
    // the client, the animal and the receipt number.
    service.addScript(QStringLiteral("getCaseHoraireRecuV1.php"), [&store](const DevService::ScriptRequest &r) {
        const QString search = r.value(QStringLiteral("search"));
        QList<CaseHoraire> found;
        for (const CaseHoraire &c : store.cases) {
            // An appointment without a receipt number is left out even when the search is empty.
            if (c.idRecu().isEmpty())
                continue;
            if (tabMatches(search, {c.prenomClient() + QLatin1Char(' ') + c.nomClient(), c.nomAnimal(), c.idRecu()}))
                found.append(c);
        }
        // Receipts of the same date are ordered by number and not by text, so 10 comes before 9;
        // as text, "9" would rank higher. An id that is not a number counts as 0 and ends up last
        // among the positive ones.
        std::stable_sort(found.begin(), found.end(), [](const CaseHoraire &a, const CaseHoraire &b) {
            return a.dateJour() != b.dateJour() ? a.dateJour() > b.dateJour() : a.idRecu().toInt() > b.idRecu().toInt();
        });
        // Appointments go through caseJson() one by one, where the other lists here use
        // jsonList().
        QList<JsonFields> objects;
        for (const CaseHoraire &c : found)
            objects.append(DemoStore::caseJson(c));
        return jsonObjectsResponse(objects);
    });
}
