// Scripts of the client search panel: the client and animal search, the
// services offered for an animal and the next free slots of the groomers
// for a service's time. The free slots are worked out from the stored
// schedule, so a booked proposal is not proposed again.

#include "devservice/lib/devservice.h"

#include "foundation/records/animalclientinfo.h"
#include "foundation/text/accents.h"
#include "foundation/text/fixedwords.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int maxProposals = 12;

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

bool anyMatches(const QString &search, const QStringList &texts)
{
    const QStringList words = foldForSearch(search).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return false;
    const QString haystack = foldForSearch(texts.join(QLatin1Char(' ')));
    return std::all_of(words.cbegin(), words.cend(), [&haystack](const QString &w) { return haystack.contains(w); });
}

AnimalClientInfo joined(const ClientInfo &c, const AnimalInfo &a, const DemoStore &store)
{
    AnimalClientInfo r;
    r.idClient = c.idClient;
    r.prenomClient = c.prenomClient;
    r.nomClient = c.nomClient;
    r.telMaison = c.telMaison;
    r.telCell = c.telCell;
    r.tel = c.telCell.isEmpty() ? c.telMaison : c.telCell;
    r.noteClient = c.note;
    r.courriel = c.courriel;
    r.actif = c.actif;
    r.adresseDep = c.adresseDep;
    r.noteClient2 = c.note2;
    r.noteClient3 = c.note3;
    r.noteClient4 = c.note4;
    r.anniversaireClient = c.anniversaire;
    r.idAnimal = a.idAnimal;
    r.nomAnimal = a.nomAnimal;
    r.idRace = a.idRace;
    r.nomRace = a.nomRace;
    r.idEspece = a.idEspece;
    r.nomEspece = a.nomEspece;
    for (const ToiletteurInfo &t : store.toiletteurs) {
        if (t.idToiletteur == a.toiletteurPref)
            r.toiletteurPref = t.prenomToiletteur;
    }
    r.noteAnimal = a.note;
    r.tempsEstime = a.tempsEstime;
    r.tarifEstime = a.tarifEstime;
    r.anniversaireAnimal = a.anniversaireAnimal;
    return r;
}

// The first gap of at least length hours in one groomer's day, or -1.
double firstGap(const DemoStore &store, const ToiletteurInfo &t, const QDate &day, double open, double close,
                double length)
{
    QList<std::pair<double, double>> busy;
    for (const CaseHoraire &c : store.cases) {
        if (c.idToiletteur != t.idToiletteur || c.dateJour.left(10) != day.toString(Qt::ISODate))
            continue;
        if (c.typeCase == QLatin1String("1") && c.idStatut == QLatin1String("99"))
            continue; // a cancelled appointment leaves its time free
        if (c.typeCase == QLatin1String("-99") || c.typeCase == QLatin1String("-98"))
            continue; // notes and reminders take no time
        bool okFrom = false;
        bool okTo = false;
        const double from = c.hreDebut.toDouble(&okFrom);
        const double to = c.hreFin.toDouble(&okTo);
        if (okFrom && okTo)
            busy.append({from, to});
    }
    std::sort(busy.begin(), busy.end());
    double start = open;
    for (const auto &[from, to] : busy) {
        if (from - start >= length)
            break;
        start = std::max(start, to);
    }
    // Proposals start on the half hour.
    start = std::ceil(start * 2) / 2;
    return start + length <= close ? start : -1;
}

} // namespace

void seedPanelDemo(DemoStore &store, const QDate &today)
{
    // A waiting-list entry that wants an appointment moved, and one without
    // cell phone, e-mail or address.
    for (const CaseHoraire &c : std::as_const(store.cases)) {
        if (c.typeCase != QLatin1String("1") || QDate::fromString(c.dateJour.left(10), Qt::ISODate) <= today)
            continue;
        AttenteInfo w;
        w.idAttente = QStringLiteral("810");
        w.idToiletteur = c.idToiletteur;
        w.prenomToiletteur = c.prenomToiletteur;
        w.idClient = c.idClient;
        w.idAnimal = c.idAnimal;
        w.prenomClient = c.prenomClient;
        w.nomClient = c.nomClient;
        w.nomAnimal = c.nomAnimal;
        w.nomRace = c.nomFr;
        w.tel = c.tel;
        w.telCell = c.telCell;
        w.courriel = c.courriel;
        w.adresse = c.adresseDep;
        w.codeDisplay = c.codeDisplay;
        w.descSoins = c.descSoins;
        w.tempsEstime = QStringLiteral("1");
        w.dateInscription = today.toString(Qt::ISODate) + QStringLiteral(" 09:30:00");
        w.noteDispo = QStringLiteral("Plus tôt si possible");
        w.idCase = c.idCaseHoraire;
        w.dateJourCase = c.dateJour;
        w.hreDebutCase = c.hreDebut;
        store.attentes.append(w);
        break;
    }
    if (store.clients.size() > 12 && store.animaux.size() > 12) {
        const ClientInfo &c = store.clients.at(12);
        const AnimalInfo &a = store.animaux.at(12);
        AttenteInfo w;
        w.idAttente = QStringLiteral("811");
        w.idToiletteur = store.toiletteurs.value(1).idToiletteur;
        w.prenomToiletteur = store.toiletteurs.value(1).prenomToiletteur;
        w.idClient = c.idClient;
        w.idAnimal = a.idAnimal;
        w.prenomClient = c.prenomClient;
        w.nomClient = c.nomClient;
        w.nomAnimal = a.nomAnimal;
        w.nomRace = a.nomRace;
        w.tel = c.telMaison;
        w.codeDisplay = QStringLiteral("GRIF");
        w.tempsEstime = QStringLiteral("0.25");
        w.dateInscription = today.addDays(-10).toString(Qt::ISODate) + QStringLiteral(" 14:00:00");
        w.idCase = QStringLiteral("0");
        store.attentes.append(w);
    }
}

void registerPanelScripts(DevService &service)
{
    DemoStore &store = service.store();

    // One row per client and animal; a client without animals gives none.
    service.addScript(QStringLiteral("searchAnimalClient.php"), [&store](const DevService::ScriptRequest &r) {
        const QString search = r.value(QStringLiteral("search"));
        QList<AnimalClientInfo> found;
        for (const ClientInfo &c : std::as_const(store.clients)) {
            for (const AnimalInfo &a : std::as_const(store.animaux)) {
                if (a.idClient != c.idClient)
                    continue;
                if (anyMatches(search, {c.prenomClient, c.nomClient, a.nomAnimal, c.telCell, c.telMaison}))
                    found.append(joined(c, a, store));
            }
        }
        return jsonList(found);
    });

    // The services of the animal's breed, in the catalogue's order.
    service.addScript(QStringLiteral("getSoinsByAnimal.php"), [&store](const DevService::ScriptRequest &r) {
        const QString idAnimal = r.value(QStringLiteral("idAnimal"));
        QString raceServices;
        for (const AnimalInfo &a : std::as_const(store.animaux)) {
            if (a.idAnimal != idAnimal)
                continue;
            for (const RaceInfo &race : std::as_const(store.races)) {
                if (race.idRace == a.idRace)
                    raceServices = race.soins;
            }
        }
        QList<SoinsInfo> found;
        for (const SoinsInfo &s : std::as_const(store.soins)) {
            if (raceServices.contains(QLatin1Char('[') + s.codeSoins + QLatin1Char(']')))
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
        if (!ok || length <= 0)
            length = 0.5;
        const double open = clockHours(store.params.hreOuverture, 8);
        const double close = clockHours(store.params.hreFermeture, 18);
        QList<CaseHoraire> found;
        for (QDate day = from; day <= to && found.size() < maxProposals; day = day.addDays(1)) {
            if (day.dayOfWeek() == 7)
                continue; // closed on Sundays
            for (const ToiletteurInfo &t : std::as_const(store.toiletteurs)) {
                if (toiletteur != FixedWords::idTous() && t.idToiletteur != toiletteur)
                    continue;
                const double start = firstGap(store, t, day, open, close, length);
                if (start < 0 || found.size() >= maxProposals)
                    continue;
                CaseHoraire d;
                d.typeCase = QStringLiteral("-100");
                d.idCaseHoraire = QStringLiteral("dispo-%1-%2-%3")
                                      .arg(t.idToiletteur, day.toString(Qt::ISODate), QString::number(start));
                d.dateJour = day.toString(Qt::ISODate);
                d.hreDebut = QString::number(start, 'g', 10);
                d.hreFin = QString::number(start + length, 'g', 10);
                d.descFr = QStringLiteral("Disponible");
                d.couleur = QStringLiteral("#b2ebf2");
                d.idToiletteur = t.idToiletteur;
                d.prenomToiletteur = t.prenomToiletteur;
                d.nomToiletteur = t.nomToiletteur;
                found.append(d);
            }
        }
        return jsonList(found);
    });
}
