// Scripts of the client search panel: the client and animal search, the
// services offered for an animal and the next free slots of the groomers
// for a service's time. The free slots are worked out from the stored
// schedule, so a booked proposal is not proposed again.

#include <algorithm>
#include <cmath>

#include "devservice/lib/devservice.h"
#include "foundation/records/animalclientinfo.h"
#include "foundation/text/accents.h"
#include "foundation/text/fixedwords.h"

namespace
{

// Answers the search panel by reading the demo store: rows joining a client with an animal, the
// services of a breed, and free times computed on each call. For the free times, the handler walks
// days and groomers, and firstGap derives one start from the slots stored for that pair, so
// nothing about a proposal is kept between calls. The registered scripts change nothing in the
// store; only seedPanelDemo does, and it needs the slots, clients, animals and groomers to be
// loaded first, as it copies from them.
constexpr int maxProposals = 12;

// Turns a clock time into decimal hours, the unit of the slots: "8:30" gives 8.5 and "17:45" gives
// 17.75. A lone hour counts as a full hour and a part after the minutes is ignored. An unreadable
// hour or minute gives the fallback for the whole value.
double clockHours(const QString &text, double fallback)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts.value(0).toInt(&hourOk);
    const int minute = parts.size() > 1 ? parts.at(1).toInt(&minuteOk) : 0;
    if (!hourOk || (parts.size() > 1 && !minuteOk))
        return fallback;
    return hour + minute / 60.0;
}

// Each word of the search must occur somewhere in the joined texts, though not all in the same
// one: a first name and an animal's name together find the row. Words match as fragments, and both
// sides go through the same folding.
bool anyMatches(const QString &search, const QStringList &texts)
{
    const QStringList words = foldForSearch(search).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Without this test a blank search would match everything, since all_of is true for an empty
    // list.
    if (words.isEmpty())
        return false;
    const QString haystack = foldForSearch(texts.join(QLatin1Char(' ')));
    return std::all_of(words.cbegin(), words.cend(), [&haystack](const QString &w) { return haystack.contains(w); });
}

// Flattens a client and one of its animals into a row. The caller must pair them, as the owner is
// not checked here.
AnimalClientInfo joined(const ClientInfo &c, const AnimalInfo &a, const DemoStore &store)
{
    AnimalClientInfo r;
    r.setIdClient(c.idClient());
    r.setPrenomClient(c.prenomClient());
    r.setNomClient(c.nomClient());
    r.setTelMaison(c.telMaison());
    r.setTelCell(c.telCell());
    // The general number is the cell phone, or the home phone when there is no cell number.
    r.setTel(c.telCell().isEmpty() ? c.telMaison() : c.telCell());
    r.setNoteClient(c.note());
    r.setCourriel(c.courriel());
    r.setActif(c.actif());
    r.setAdresseDep(c.adresseDep());
    r.setNoteClient2(c.note2());
    r.setNoteClient3(c.note3());
    r.setNoteClient4(c.note4());
    r.setAnniversaireClient(c.anniversaire());
    r.setIdAnimal(a.idAnimal());
    r.setNomAnimal(a.nomAnimal());
    r.setIdRace(a.idRace());
    r.setNomRace(a.nomRace());
    r.setIdEspece(a.idEspece());
    r.setNomEspece(a.nomEspece());
    // The animal stores the id of its preferred groomer, while the row carries the first name. An
    // id not found in store.toiletteurs leaves that field unset.
    for (const ToiletteurInfo &t : store.toiletteurs) {
        if (t.idToiletteur() == a.toiletteurPref())
            r.setToiletteurPref(t.prenomToiletteur());
    }
    r.setNoteAnimal(a.note());
    r.setTempsEstime(a.tempsEstime());
    r.setTarifEstime(a.tarifEstime());
    r.setAnniversaireAnimal(a.anniversaireAnimal());
    return r;
}

// The first gap of at least length hours in one groomer's day, or -1.
double firstGap(const DemoStore &store, const ToiletteurInfo &t, const QDate &day, double open, double close,
                double length)
{
    // Collects the times taken that day. Slots of other types count as well, so a closed slot from
    // 0 to 10 moves the first start to 10 even when the salon opens at 8.
    QList<std::pair<double, double>> busy;
    for (const CaseHoraire &c : store.cases) {
        if (c.idToiletteur() != t.idToiletteur() || c.dateJour().left(10) != day.toString(Qt::ISODate))
            continue;
        if (c.typeCase() == QLatin1String("1") && c.idStatut() == QLatin1String("99"))
            continue; // a cancelled appointment leaves its time free
        if (c.typeCase() == QLatin1String("-99") || c.typeCase() == QLatin1String("-98"))
            continue; // notes and reminders take no time
        bool okFrom = false;
        bool okTo = false;
        const double from = c.hreDebut().toDouble(&okFrom);
        const double to = c.hreFin().toDouble(&okTo);
        // A slot whose start or end is not a number is left out and blocks nothing.
        if (okFrom && okTo)
            busy.append({from, to});
    }
    // The sweep below needs the slots by start time; pairs compare by their first member, then by
    // the second.
    std::sort(busy.begin(), busy.end());
    double start = open;
    // start is the earliest time not yet ruled out. Opening at 8 with slots 8 to 9 and 11 to 12
    // and a length of 1, the first slot moves start to 9, then 11 - 9 = 2 is enough and the loop
    // stops.
    for (const auto &[from, to] : busy) {
        if (from - start >= length)
            break;
        // The maximum matters when slots overlap: after 9 to 12, a slot from 10 to 11 must not
        // pull start back to 11.
        start = std::max(start, to);
    }
    // Proposals start on the half hour.
    start = std::ceil(start * 2) / 2;
    // The loop only looks at gaps before a slot, so the time after the last one is tested here.
    // Closing at 18 with a length of 1, a start at 17 fits and 17.5 gives -1.
    return start + length <= close ? start : -1;
}

} // namespace

// Appends to store.attentes without looking for earlier entries. Its dates are counted from today,
// so the demo data does not age.
void seedPanelDemo(DemoStore &store, const QDate &today)
{
    // A waiting-list entry that wants an appointment moved, and one without
    // cell phone, e-mail or address.
    for (const CaseHoraire &c : std::as_const(store.cases)) {
        // Takes the first match in stored order, which need not be the nearest date; the break at
        // the end of the body limits it to one entry.
        if (c.typeCase() != QLatin1String("1") || QDate::fromString(c.dateJour().left(10), Qt::ISODate) <= today)
            continue;
        AttenteInfo w;
        w.setIdAttente(QStringLiteral("810"));
        w.setIdToiletteur(c.idToiletteur());
        w.setPrenomToiletteur(c.prenomToiletteur());
        w.setIdClient(c.idClient());
        w.setIdAnimal(c.idAnimal());
        w.setPrenomClient(c.prenomClient());
        w.setNomClient(c.nomClient());
        w.setNomAnimal(c.nomAnimal());
        w.setNomRace(c.nomFr());
        w.setTel(c.tel());
        w.setTelCell(c.telCell());
        w.setCourriel(c.courriel());
        w.setAdresse(c.adresseDep());
        w.setCodeDisplay(c.codeDisplay());
        w.setDescSoins(c.descSoins());
        w.setTempsEstime(QStringLiteral("1"));
        w.setDateInscription(today.toString(Qt::ISODate) + QStringLiteral(" 09:30:00"));
        w.setNoteDispo(QStringLiteral("Plus tôt si possible"));
        // Links the entry to the appointment to move and copies its day and start. The second
        // entry has "0" here, as it has no such appointment.
        w.setIdCase(c.idCaseHoraire());
        w.setDateJourCase(c.dateJour());
        w.setHreDebutCase(c.hreDebut());
        store.attentes.append(w);
        break;
    }
    // at() requires an existing index, so both lists need at least 13 elements; with a smaller
    // store this entry is skipped.
    if (store.clients.size() > 12 && store.animaux.size() > 12) {
        const ClientInfo &c = store.clients.at(12);
        const AnimalInfo &a = store.animaux.at(12);
        AttenteInfo w;
        w.setIdAttente(QStringLiteral("811"));
        // value(1) gives a default groomer when fewer than two exist, where at(1) would fail.
        w.setIdToiletteur(store.toiletteurs.value(1).idToiletteur());
        w.setPrenomToiletteur(store.toiletteurs.value(1).prenomToiletteur());
        w.setIdClient(c.idClient());
        w.setIdAnimal(a.idAnimal());
        w.setPrenomClient(c.prenomClient());
        w.setNomClient(c.nomClient());
        w.setNomAnimal(a.nomAnimal());
        w.setNomRace(a.nomRace());
        w.setTel(c.telMaison());
        w.setCodeDisplay(QStringLiteral("GRIF"));
        w.setTempsEstime(QStringLiteral("0.25"));
        w.setDateInscription(today.addDays(-10).toString(Qt::ISODate) + QStringLiteral(" 14:00:00"));
        w.setIdCase(QStringLiteral("0"));
        store.attentes.append(w);
    }
}

void registerPanelScripts(DevService &service)
{
    // The lambdas keep a reference to the service's store, so the service must outlive them.
    DemoStore &store = service.store();

    // One row per client and animal; a client without animals gives none.
    service.addScript(QStringLiteral("searchAnimalClient.php"), [&store](const DevService::ScriptRequest &r) {
        const QString search = r.value(QStringLiteral("search"));
        QList<AnimalClientInfo> found;
        for (const ClientInfo &c : std::as_const(store.clients)) {
            for (const AnimalInfo &a : std::as_const(store.animaux)) {
                if (a.idClient() != c.idClient())
                    continue;
                // The client's names and phone numbers are tested with each animal, so a search on
                // the client alone returns a row for every animal of that client.
                if (anyMatches(search, {c.prenomClient(), c.nomClient(), a.nomAnimal(), c.telCell(), c.telMaison()}))
                    found.append(joined(c, a, store));
            }
        }
        return jsonList(found);
    });

    // The services of the animal's breed, in the catalogue's order.
    service.addScript(QStringLiteral("getSoinsByAnimal.php"), [&store](const DevService::ScriptRequest &r) {
        const QString idAnimal = r.value(QStringLiteral("idAnimal"));
        // Stays empty for an unknown animal or breed, and the answer is then an empty list.
        QString raceServices;
        for (const AnimalInfo &a : std::as_const(store.animaux)) {
            if (a.idAnimal() != idAnimal)
                continue;
            for (const RaceInfo &race : std::as_const(store.races)) {
                if (race.idRace() == a.idRace())
                    raceServices = race.soins();
            }
        }
        QList<SoinsInfo> found;
        for (const SoinsInfo &s : std::as_const(store.soins)) {
            // The brackets make the comparison exact: code "BA" is found in "[BA][CO]" but not in
            // "[BAIN]".
            if (raceServices.contains(QLatin1Char('[') + s.codeSoins() + QLatin1Char(']')))
                found.append(s);
        }
        return jsonList(found);
    });

    // The first free slot of each groomer's open days, in date order.
    service.addScript(QStringLiteral("getDispoV4.php"), [&store](const DevService::ScriptRequest &r) {
        const QString toiletteur = r.value(QStringLiteral("idToiletteur"));
        QDate from = QDate::fromString(r.value(QStringLiteral("dateDeb")), Qt::ISODate);
        const QDate to = QDate::fromString(r.value(QStringLiteral("dateFin")), Qt::ISODate);
        if (!from.isValid() || !to.isValid() || to < from)
            return HttpResponse::text(QStringLiteral("erreur: dates invalides"), 400);
        // Nothing is proposed in the past.
        const QDate today = QDate::currentDate();
        if (today > from && today <= to)
            from = today;
        bool ok = false;
        double length = r.value(QStringLiteral("tempsEstime")).toDouble(&ok);
        // A missing, unreadable, zero or negative time becomes half an hour, so firstGap gets a
        // positive length.
        if (!ok || length <= 0)
            length = 0.5;
        // Opening at 8 and closing at 18 stand in for settings that cannot be read.
        const double open = clockHours(store.params.hreOuverture(), 8);
        const double close = clockHours(store.params.hreFermeture(), 18);
        QList<CaseHoraire> found;
        // The limit is tested here to stop the walk over days, and again inside because one day
        // can add several groomers: with 11 found and three free groomers, only the first is
        // added.
        for (QDate day = from; day <= to && found.size() < maxProposals; day = day.addDays(1)) {
            if (day.dayOfWeek() == 7)
                continue; // closed on Sundays
            for (const ToiletteurInfo &t : std::as_const(store.toiletteurs)) {
                if (toiletteur != FixedWords::idTous() && t.idToiletteur() != toiletteur)
                    continue;
                const double start = firstGap(store, t, day, open, close, length);
                // A negative start is firstGap's sign that the length does not fit that day.
                if (start < 0 || found.size() >= maxProposals)
                    continue;
                CaseHoraire d;
                d.setTypeCase(QStringLiteral("-100"));
                // The id is built from groomer, day and start, as in "dispo-3-2024-05-06-9.5". It
                // is unique within the answer because a groomer gets at most one proposal a day,
                // and it takes no number from the store.
                d.setIdCaseHoraire(QStringLiteral("dispo-%1-%2-%3")
                                       .arg(t.idToiletteur(), day.toString(Qt::ISODate), QString::number(start)));
                d.setDateJour(day.toString(Qt::ISODate));
                d.setHreDebut(QString::number(start, 'g', 10));
                // The end follows from the requested length: 9.5 with a length of 0.75 gives
                // "10.25".
                d.setHreFin(QString::number(start + length, 'g', 10));
                d.setDescFr(QStringLiteral("Disponible"));
                d.setCouleur(QStringLiteral("#b2ebf2"));
                d.setIdToiletteur(t.idToiletteur());
                d.setPrenomToiletteur(t.prenomToiletteur());
                d.setNomToiletteur(t.nomToiletteur());
                found.append(d);
            }
        }
        return jsonList(found);
    });
}
