/*
 * Posts a form holding only the account key and passes the records to done.
 */
#include "foundation/requests/paramrequests.h"

namespace ParamRequests
{

void get(const ServiceAccess &access, QObject *context, RecordsDone<ParamAppInfo> done)
{
    postRecords<ParamAppInfo>(access, {QStringLiteral("getParam_V10.php"), access.form()}, context, std::move(done));
}

} // namespace ParamRequests
