// Scripts of the appointment save: which groomers are free over a span, and
// the save itself, which creates or updates the appointment (with a new
// client or animal when the form names none) and keeps it in the store, so
// the calendar loads show it.

#include <QDateTime>
#include <cmath>
#include <optional>

#include "devservice/lib/devservice.h"

namespace
{

// Minutes from the start of day 0 of the store's calendar: a slot of date d
// and decimal hours h starts at days(d) * 1440 + h * 60.
std::optional<qint64> minutesAt(const QString &date, const QString &hours)
{
    // Only the first ten characters are read, so a date followed by a time of day is accepted as
    // well.
    const QDate day = QDate::fromString(date.left(10), Qt::ISODate);
    bool ok = false;
    const double h = hours.toDouble(&ok);
    if (!day.isValid() || !ok || !std::isfinite(h))
        return std::nullopt;
    // Rounding goes to the nearest minute: "9.5" gives 570 minutes after midnight, and "9.33"
    // gives 559.8, hence 560. As days are counted too, hour 25 falls on 60 minutes into the next
    // day.
    return day.toJulianDay() * 1440 + qint64(std::llround(h * 60));
}

// Opening, closing, reminders, notes of the day and proposed availabilities
// take no time of a groomer; appointments and non-availability slots do.
bool blocks(const CaseHoraire &c)
{
    static const QStringList free{QStringLiteral("-1"),  QStringLiteral("-2"),   QStringLiteral("-98"),
                                  QStringLiteral("-99"), QStringLiteral("-100"), QStringLiteral("0")};
    // A slot whose status is "99" takes no time either, whatever its type.
    return !free.contains(c.typeCase()) && c.idStatut() != QLatin1String("99");
}

// Looks for a blocking slot of this groomer that overlaps the span. The slot named by except is
// left out, so an appointment being moved does not collide with itself.
bool isFree(const DemoStore &store, const QString &idToiletteur, qint64 from, qint64 to, const QString &except)
{
    for (const CaseHoraire &c : store.cases) {
        if (c.idToiletteur() != idToiletteur || c.idCaseHoraire() == except || !blocks(c))
            continue;
        const auto start = minutesAt(c.dateJour(), c.hreDebut());
        const auto end = minutesAt(c.dateJour(), c.hreFin());
        // The comparisons are strict, so spans that only touch do not overlap. A slot from 9 to 10
        // is 540 to 600; asking for 10 to 11 tests 600 < 600, which fails, and the groomer is
        // free. A slot whose date or hours can't be read is passed over.
        if (start && end && *start < to && from < *end)
            return false;
    }
    return true;
}

// The groomers of the same kind as the asked one: boarding rows for a
// boarding groomer, the salon's groomers otherwise.
QList<ToiletteurInfo> sameKind(const DemoStore &store, const QString &idToiletteur)
{
    // One match is enough to choose the whole boarding list. The asked groomer is part of the
    // result; the caller tests each one with isFree.
    for (const ToiletteurInfo &t : store.toiletteursPension) {
        if (t.idToiletteur() == idToiletteur)
            return store.toiletteursPension;
    }
    return store.toiletteurs;
}

// The pointer leads into the list itself, so the save can edit the record in place. It must be
// taken again, or no longer used, after an append to the same list.
template <class R, class Pred> R *findWhere(QList<R> &list, Pred pred)
{
    for (R &record : list) {
        if (pred(record))
            return &record;
    }
    return nullptr;
}

// Reads the form's extras: items separated by "~", each with four fields separated by ";". An item
// with another number of fields is dropped, so "a;b;c;d~x;y" gives one extra. An empty field still
// counts, so "a;;c;d" is kept.
QList<SoinsExtraInfo> extrasOf(DemoStore &store, const QString &idCaseHoraire, const QString &text)
{
    QList<SoinsExtraInfo> extras;
    for (const QString &item : text.split(QLatin1Char('~'), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(';'));
        if (parts.size() != 4)
            continue;
        // The first two fields change places: "a;b;c;d" is stored as a new id, the appointment's
        // id, then b, a, c, d. Each item kept uses up one id of the store.
        extras.append({store.nextId(), idCaseHoraire, parts.at(1), parts.at(0), parts.at(2), parts.at(3)});
    }
    return extras;
}

} // namespace

// The first script only reads the store. The second changes it step by step, client, then animal,
// then appointment, then extras, since each later record takes ids or fields from the earlier
// ones.
void registerCaseHoraireSaveScripts(DevService &service)
{
    DemoStore &store = service.store();
    DevService *svc = &service;

    // "isRdv" when the asked groomer is free over the span, else the free
    // groomers of the same kind separated by " ", "" when none is.
    service.addScript(QStringLiteral("getToiletteursLibresPension.php"), [&store](const DevService::ScriptRequest &r) {
        const QString date = r.value(QStringLiteral("dateJour"));
        const auto from = minutesAt(date, r.value(QStringLiteral("heureArrivee")));
        const auto to = minutesAt(date, r.value(QStringLiteral("heureDepart")));
        // Equal hours pass this test. Such an empty span is still not free when it lies strictly
        // inside a blocking slot.
        if (!from || !to || *to < *from)
            return HttpResponse::text(QStringLiteral("erreur: heures invalides"));
        const QString asked = r.value(QStringLiteral("idToiletteur"));
        const QString except = r.value(QStringLiteral("idCaseHoraire"));
        // The asked groomer comes first, and the others are looked at only when this one is taken.
        if (isFree(store, asked, *from, *to, except))
            return HttpResponse::text(QStringLiteral("isRdv"));
        QStringList free;
        for (const ToiletteurInfo &t : sameKind(store, asked)) {
            if (isFree(store, t.idToiletteur(), *from, *to, except))
                free.append(t.idToiletteur());
        }
        // The list ends with a newline, so the body is a lone newline when nobody is free.
        return HttpResponse::text(free.join(QLatin1Char(' ')) + QLatin1Char('\n'));
    });

    // "succes~idAttente~idCaseHoraire~idClient~idAnimal": idAttente is a
    // waiting-list entry of the client ("0" when none). A new client whose
    // cell number another client has is a duplicate.
    service.addScript(QStringLiteral("updateFicheRDV_V9.php"), [&store, svc](const DevService::ScriptRequest &r) {
        const auto v = [&r](const char *name) { return r.value(QLatin1String(name)); };
        // Both hours and the date must be readable before anything changes. This is also why the
        // date can be parsed again further down without a test.
        if (!minutesAt(v("dateJour"), v("hreDebut")) || !minutesAt(v("dateJour"), v("hreFin")))
            return HttpResponse::text(QStringLiteral("erreur: date ou heures invalides"));
        const ToiletteurInfo *toiletteur = nullptr;
        // Both kinds of groomers can hold an appointment. The loops do not stop at a match, so for
        // an id present in both lists the boarding record would be used.
        for (const QList<ToiletteurInfo> *list : {&store.toiletteurs, &store.toiletteursPension}) {
            for (const ToiletteurInfo &t : *list) {
                if (t.idToiletteur() == v("idToiletteur"))
                    toiletteur = &t;
            }
        }
        if (!toiletteur)
            return HttpResponse::text(QStringLiteral("erreur: toiletteur inconnu"));
        QString idCase = v("idCaseHoraire");
        CaseHoraire *slot = nullptr;
        // Any id but "0" must name a stored slot. The pointer stays good because store.cases is
        // appended to only when slot is null.
        if (idCase != QLatin1String("0")) {
            slot = findWhere(store.cases, [&idCase](const CaseHoraire &c) { return c.idCaseHoraire() == idCase; });
            if (!slot)
                return HttpResponse::text(QStringLiteral("erreur: rendez-vous introuvable"));
        }

        // The client: updated, or created for "0".
        QString idClient = v("idClient");
        ClientInfo *client = nullptr;
        if (idClient == QLatin1String("0")) {
            const QString cell = v("telCell");
            // An empty cell number is not compared, so several clients without one can be created.
            if (!cell.isEmpty() &&
                findWhere(store.clients, [&cell](const ClientInfo &c) { return c.telCell() == cell; }))
                return HttpResponse::text(QStringLiteral("doublon"));
            ClientInfo fresh;
            // The assignment inside the call also replaces "0" in idClient, which the animal, the
            // slot and the answer use below.
            fresh.setIdClient(idClient = store.nextId());
            fresh.setActif(QStringLiteral("1"));
            fresh.setBalance(QStringLiteral("0.00"));
            store.clients.append(fresh);
            client = &store.clients.last();
        } else {
            client = findWhere(store.clients, [&idClient](const ClientInfo &c) { return c.idClient() == idClient; });
            if (!client)
                return HttpResponse::text(QStringLiteral("erreur: client introuvable"));
        }
        client->setPrenomClient(v("prenomClient"));
        client->setNomClient(v("nomClient"));
        client->setTelMaison(v("telMaison"));
        client->setTelCell(v("telCell"));
        client->setNote(v("noteClient"));
        client->setNote2(v("noteClient2"));
        client->setNote3(v("noteClient3"));
        client->setNote4(v("noteClient4"));
        client->setCourriel(v("courriel"));
        client->setAdresseDep(v("adresseDep"));
        // The slot is filled from this copy, taken once the form's values are in. It does not
        // depend on the client pointer, which is set again when an animal is created.
        const ClientInfo clientNow = *client;

        // The animal: updated, or created for "0".
        const RaceInfo *race = nullptr;
        // An unknown breed is no error: race stays null and the animal's breed fields are left
        // alone.
        for (const RaceInfo &b : store.races) {
            if (b.idRace() == v("idRace"))
                race = &b;
        }
        QString idAnimal = v("idAnimal");
        AnimalInfo *animal = nullptr;
        if (idAnimal == QLatin1String("0")) {
            AnimalInfo fresh;
            fresh.setIdAnimal(idAnimal = store.nextId());
            // The new animal is tied to idClient, which by now is a real id even if the form sent
            // "0".
            fresh.setIdClient(idClient);
            fresh.setActif(QStringLiteral("1"));
            store.animaux.append(fresh);
            animal = &store.animaux.last();
            // The search can't fail here, since the client was either found or appended above;
            // that is why the result is used without a null test.
            client = findWhere(store.clients, [&idClient](const ClientInfo &c) { return c.idClient() == idClient; });
            // The separator is added only when there is already a name: an empty list becomes
            // "Rex", and the next animal makes it "Rex, Milo".
            client->setAnimaux(client->animaux().isEmpty() ? v("nomAnimal")
                                                           : client->animaux() + QStringLiteral(", ") + v("nomAnimal"));
        } else {
            animal = findWhere(store.animaux, [&idAnimal](const AnimalInfo &a) { return a.idAnimal() == idAnimal; });
            if (!animal)
                return HttpResponse::text(QStringLiteral("erreur: animal introuvable"));
        }
        animal->setNomAnimal(v("nomAnimal"));
        animal->setNote(v("noteAnimal"));
        animal->setSoinsTempsExtra(v("soinsTempsExtra"));
        animal->setTarifExtra(v("tarifExtra"));
        animal->setToiletteurPref(v("toiletteurPref"));
        animal->setImage1(v("image1"));
        animal->setImage2(v("image2"));
        if (race) {
            animal->setIdRace(race->idRace());
            animal->setNomRace(race->nomRaceFr());
            animal->setIdEspece(race->idEspece());
            animal->setNomEspece(race->nomEspece());
        }
        // As with the client, the slot below copies from this snapshot, which holds the updated
        // animal.
        const AnimalInfo animalNow = *animal;

        if (!slot) {
            CaseHoraire fresh;
            fresh.setIdCaseHoraire(idCase = store.nextId());
            // Type "1" with status "1" makes blocks() true, so the new appointment counts as taken
            // time in later availability checks.
            fresh.setTypeCase(QStringLiteral("1"));
            fresh.setIdStatut(QStringLiteral("1"));
            // The slot takes the colour of its starting status; if no status matches, none is set.
            for (const StatutInfo &s : store.statuts) {
                if (s.idStatut() == fresh.idStatut())
                    fresh.setCouleur(s.couleur());
            }
            store.cases.append(fresh);
            // The pointer is taken after the append, which may have moved the list's elements.
            slot = &store.cases.last();
        }
        const QDate day = QDate::fromString(v("dateJour").left(10), Qt::ISODate);
        // The date is written back in ISO form, without a time, and also split into parts. The
        // parts have no leading zero: month 05 is stored as "5".
        slot->setDateJour(day.toString(Qt::ISODate));
        slot->setDateJourYear(QString::number(day.year()));
        slot->setDateJourMonth(QString::number(day.month()));
        slot->setDateJourDay(QString::number(day.day()));
        slot->setHreDebut(v("hreDebut"));
        slot->setHreFin(v("hreFin"));
        slot->setIdToiletteur(toiletteur->idToiletteur());
        slot->setPrenomToiletteur(toiletteur->prenomToiletteur());
        slot->setNomToiletteur(toiletteur->nomToiletteur());
        slot->setCodeToiletteur(toiletteur->codeToiletteur());
        slot->setIdClient(idClient);
        // The slot holds copies of the client's and animal's fields, not links to them. A later
        // change to either record must be written to the slot as well to be seen there.
        slot->setPrenomClient(clientNow.prenomClient());
        slot->setNomClient(clientNow.nomClient());
        // The general number is the cell number, or the home number when the cell is empty.
        slot->setTel(clientNow.telCell().isEmpty() ? clientNow.telMaison() : clientNow.telCell());
        slot->setTelCell(clientNow.telCell());
        slot->setTelMaison(clientNow.telMaison());
        slot->setCourriel(clientNow.courriel());
        slot->setAdresseDep(clientNow.adresseDep());
        slot->setNoteClient(clientNow.note());
        slot->setNoteClient2(clientNow.note2());
        slot->setNoteClient3(clientNow.note3());
        slot->setNoteClient4(clientNow.note4());
        slot->setIdAnimal(idAnimal);
        slot->setNomAnimal(animalNow.nomAnimal());
        slot->setNomFr(animalNow.nomRace());
        slot->setIdEspece(animalNow.idEspece());
        slot->setNoteAnimal(animalNow.note());
        slot->setTarifExtra(animalNow.tarifExtra());
        slot->setSoinsTempsExtra(animalNow.soinsTempsExtra());
        slot->setImage1(animalNow.image1());
        slot->setImage2(animalNow.image2());
        slot->setIdSoins(v("idSoins"));
        // The code, display code and description follow from the service's id and are not read
        // from the form.
        for (const SoinsInfo &s : store.soins) {
            if (s.idSoins() == slot->idSoins()) {
                slot->setCodeSoins(s.codeSoins());
                slot->setCodeDisplay(s.codeDisplay());
                slot->setDescSoins(s.descSoins());
            }
        }
        slot->setNoteRDV(v("noteRDV"));
        slot->setPrixFinal(v("prixFinal"));
        slot->setPrixAvTx(v("prixAvTx"));
        slot->setTauxTPS(v("tauxTPS"));
        slot->setTauxTVQ(v("tauxTVQ"));
        slot->setProprioPresent(v("proprioPresent"));
        slot->setBorderColor(v("borderColor"));
        slot->setTypePaiement(v("typePaiement"));
        slot->setTip(v("tip"));

        // The extras are replaced by those of the form.
        store.soinsExtras.removeIf([&idCase](const SoinsExtraInfo &e) { return e.idCaseHoraire() == idCase; });
        // This must come after the removal above: the new extras carry the same idCase and would
        // be deleted with the old ones. Because the set is rebuilt, the extras get new ids at each
        // save.
        const QList<SoinsExtraInfo> extras = extrasOf(store, idCase, v("listSoinsExtra"));
        store.soinsExtras.append(extras);
        // The same extras go to the store's list and to the slot, so both describe one set.
        DemoStore::setExtras(*slot, extras);

        QString idAttente = QStringLiteral("0");
        // The first entry in the list's order is reported, and the search stops there.
        for (const AttenteInfo &a : store.attentes) {
            if (a.idClient() == idClient) {
                idAttente = a.idAttente();
                break;
            }
        }
        svc->saveStore();
        // The four values are filled in by a single call, so a "%" sequence inside one id is not
        // taken for a placeholder. A client without a waiting entry gives, for example,
        // "succes~0~812~140~540".
        return HttpResponse::text(QStringLiteral("succes~%1~%2~%3~%4").arg(idAttente, idCase, idClient, idAnimal));
    });
}
