#pragma once

// The breed, service and slot-type lists shared by several screens.

#include "foundation/records/raceinfo.h"
#include "foundation/records/soinsinfo.h"
#include "foundation/records/typecaseinfo.h"
#include "foundation/requests/servicecall.h"

namespace RaceRequests
{

// Every breed.
void all(const ServiceAccess &access, QObject *context, RecordsDone<RaceInfo> done);
// The breeds matching search (a species name, or any text of the breeds tab).
ServiceRequest searchRequest(const QString &license, const QString &search);
void search(const ServiceAccess &access, const QString &search, QObject *context, RecordsDone<RaceInfo> done);

} // namespace RaceRequests

namespace SoinsRequests
{

// The services a groomer gives a breed.
void byRaceToiletteur(const ServiceAccess &access, const QString &idRace, const QString &idToiletteur, QObject *context,
                      RecordsDone<SoinsInfo> done);

} // namespace SoinsRequests

namespace TypeCaseRequests
{

// The non-availability types; the template editor reads them whatever the
// status (uncheckedLoad), the slot editor only from a 200.
void all(const ServiceAccess &access, QObject *context, RecordsDone<TypeCaseInfo> done,
         ReplyRule<TypeCaseInfo> rule = &strictLoad<TypeCaseInfo>);

} // namespace TypeCaseRequests
