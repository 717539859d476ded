#pragma once

// A client's animals, read by the client and waiting-list screens.

#include "foundation/records/animalinfo.h"
#include "foundation/requests/servicecall.h"

namespace AnimalRequests
{

// addNew asks for the extra last row the animal choosers keep for an entry
// of their own.
void ofClient(const ServiceAccess &access, const QString &idClient, bool addNew, QObject *context,
              RecordsDone<AnimalInfo> done);

} // namespace AnimalRequests
