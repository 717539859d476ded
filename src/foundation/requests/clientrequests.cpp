/*
 * Posts the client queries and hands their records to done. The whole client list takes the
 * off-thread path because of its size, while a single client and a client's appointments go
 * through postRecords. caseHoraires posts what caseHorairesRequest builds, so both give the same
 * form for the same arguments.
 */
#include "foundation/requests/clientrequests.h"

namespace ClientRequests
{

void all(const ServiceAccess &access, QObject *context, RecordsDone<ClientInfo> done)
{
    // The search field is sent empty rather than left out; this is the request for the unfiltered
    // list.
    postRecordsOffThread<ClientInfo>(
        access, {QStringLiteral("searchClientV2.php"), access.form({{QStringLiteral("search"), QString()}})}, context,
        std::move(done));
}

void byId(const ServiceAccess &access, const QString &idClient, QObject *context, RecordsDone<ClientInfo> done)
{
    postRecords<ClientInfo>(
        access, {QStringLiteral("getClientById.php"), access.form({{QStringLiteral("idClient"), idClient}})}, context,
        std::move(done));
}

ServiceRequest caseHorairesRequest(const QString &license, const QString &idClient, const QString &idAnimal,
                                   IdOrder order)
{
    const QPair<QString, QString> client{QStringLiteral("idClient"), idClient};
    const QPair<QString, QString> animal{QStringLiteral("idAnimal"), idAnimal};
    // Both branches carry the same values and differ only in order: license, idAnimal, idClient or
    // license, idClient, idAnimal.
    return {QStringLiteral("getCaseHoraireByClientV4.php"), order == IdOrder::AnimalFirst
                                                                ? Session::formFor(license, {animal, client})
                                                                : Session::formFor(license, {client, animal})};
}

void caseHoraires(const ServiceAccess &access, const QString &idClient, const QString &idAnimal, IdOrder order,
                  QObject *context, RecordsDone<CaseHoraire> done)
{
    postRecords<CaseHoraire>(access, caseHorairesRequest(access.license, idClient, idAnimal, order), context,
                             std::move(done));
}

} // namespace ClientRequests
