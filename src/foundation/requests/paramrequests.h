#pragma once

// The salon's settings record, read by the main screen and its editor.

#include "foundation/records/paramappinfo.h"
#include "foundation/requests/servicecall.h"

namespace ParamRequests
{

// None or one record.
void get(const ServiceAccess &access, QObject *context, RecordsDone<ParamAppInfo> done);

} // namespace ParamRequests
