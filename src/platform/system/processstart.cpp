#include "platform/system/processstart.h"

#include <QtGlobal>

#include "platform/system/freedmemory.h"

void prepareProcess()
{
    mapLargeAllocations();
#ifdef Q_OS_LINUX
    // Without TZ the C library looks at /etc/localtime again for every local
    // date-time, which makes building a calendar several times slower.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif
}
