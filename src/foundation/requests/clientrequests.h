#pragma once

// The client requests shared by several screens.

#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/requests/servicecall.h"

namespace ClientRequests
{

// Every client of the account, read and decoded off the UI thread.
void all(const ServiceAccess &access, QObject *context, RecordsDone<ClientInfo> done);

// The client of one id: none or one record.
void byId(const ServiceAccess &access, const QString &idClient, QObject *context, RecordsDone<ClientInfo> done);

// The order the appointment list's two ids are sent in: the client screen
// sends the animal first, as the calendar's client panel does.
enum class IdOrder { ClientFirst, AnimalFirst };

// A client's appointments, of one animal or ("0") of all.
ServiceRequest caseHorairesRequest(const QString &license, const QString &idClient, const QString &idAnimal,
                                   IdOrder order);
void caseHoraires(const ServiceAccess &access, const QString &idClient, const QString &idAnimal, IdOrder order,
                  QObject *context, RecordsDone<CaseHoraire> done);

} // namespace ClientRequests
