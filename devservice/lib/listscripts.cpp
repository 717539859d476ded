// Scripts of the appointment lists: a client's appointments (for one animal
// or all of them, "0"), the same for the list mail, the deletion of a slot
// and the appointments the day total counts.

#include <algorithm>

#include "devservice/lib/devservice.h"

namespace
{

QList<CaseHoraire> clientCases(const DemoStore &store, const QString &idClient, const QString &idAnimal)
{
    QList<CaseHoraire> out;
    const bool all = idAnimal == QLatin1String("0");
    for (const CaseHoraire &c : store.cases) {
        if (c.typeCase() == QLatin1String("1") && c.idClient() == idClient && (all || c.idAnimal() == idAnimal))
            out.append(c);
    }
    return out;
}

} // namespace

void registerListScripts(DevService &service)
{
    DemoStore &store = service.store();
    DevService *svc = &service;

    // The newest first, as the client's history reads.
    service.addScript(QStringLiteral("getCaseHoraireByClientV4.php"), [&store](const DevService::ScriptRequest &r) {
        QList<CaseHoraire> found =
            clientCases(store, r.value(QStringLiteral("idClient")), r.value(QStringLiteral("idAnimal")));
        std::stable_sort(found.begin(), found.end(), [](const CaseHoraire &a, const CaseHoraire &b) {
            return a.dateJour() + a.hreDebut().rightJustified(8, QLatin1Char('0')) >
                   b.dateJour() + b.hreDebut().rightJustified(8, QLatin1Char('0'));
        });
        return casesResponse(found);
    });

    // In date order: the mail lists the coming ones.
    service.addScript(QStringLiteral("getCaseHoraireByClientVEmail.php"), [&store](const DevService::ScriptRequest &r) {
        QList<CaseHoraire> found = clientCases(store, r.value(QStringLiteral("idClient")), QStringLiteral("0"));
        std::stable_sort(found.begin(), found.end(),
                         [](const CaseHoraire &a, const CaseHoraire &b) { return a.dateJour() < b.dateJour(); });
        return casesResponse(found);
    });

    service.addScript(QStringLiteral("deleteCaseHoraire.php"), [&store, svc](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idCaseHoraire"));
        const auto before = store.cases.size();
        store.cases.removeIf([&id](const CaseHoraire &c) { return c.idCaseHoraire() == id; });
        if (store.cases.size() == before)
            return HttpResponse::text(QStringLiteral("error: RDV introuvable"));
        store.soinsExtras.removeIf([&id](const SoinsExtraInfo &e) { return e.idCaseHoraire() == id; });
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes"));
    });

    // The appointments that count: not cancelled, of the groomer ("1001" all).
    service.addScript(QStringLiteral("getStatsCaseHoraireV2.php"), [&store](const DevService::ScriptRequest &r) {
        const QDate from = QDate::fromString(r.value(QStringLiteral("dateDebut")), Qt::ISODate);
        const QDate to = QDate::fromString(r.value(QStringLiteral("dateFin")), Qt::ISODate);
        if (!from.isValid() || !to.isValid())
            return HttpResponse::text(QStringLiteral("error: dates invalides"), 400);
        QList<CaseHoraire> found;
        for (const CaseHoraire &c : store.casesBetween(r.value(QStringLiteral("idToiletteur")), from, to)) {
            if (c.typeCase() == QLatin1String("1") && c.idStatut() != QLatin1String("99"))
                found.append(c);
        }
        return casesResponse(found);
    });
}
