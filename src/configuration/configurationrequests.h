#pragma once

// The lists two configuration screens each load.

#include "foundation/records/modelehoraireinfo.h"
#include "foundation/records/tailleinfo.h"
#include "foundation/requests/servicecall.h"

namespace TailleRequests
{

// The sizes a breed or a service is priced by.
void all(const ServiceAccess &access, QObject *context, RecordsDone<TailleInfo> done);

} // namespace TailleRequests

namespace ModeleHoraireRequests
{

// Every schedule template, read whatever the status.
void all(const ServiceAccess &access, QObject *context, RecordsDone<ModeleHoraireInfo> done);

} // namespace ModeleHoraireRequests
