/*
 * Posts a client's id to the service and hands the rows read from the reply to the caller's
 * callback, with addNew sent as "1" or "0".
 */
#include "clients/animalrequests.h"

namespace AnimalRequests
{

void ofClient(const ServiceAccess &access, const QString &idClient, bool addNew, QObject *context,
              RecordsDone<AnimalInfo> done)
{
    postRecords<AnimalInfo>(
        access,
        {QStringLiteral("getAnimalFromClientV1.php"),
         access.form({{QStringLiteral("idClient"), idClient},
                      {QStringLiteral("addNew"), addNew ? QStringLiteral("1") : QStringLiteral("0")}})},
        context, std::move(done));
}

} // namespace AnimalRequests
