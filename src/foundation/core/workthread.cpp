#include "foundation/core/workthread.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>
#endif

namespace
{
thread_local bool t_behind = false;
}

void runBehindTheScreen()
{
    if (t_behind)
        return;
    t_behind = true;
#ifdef Q_OS_LINUX
    // On Linux the niceness is a thread's own; the other threads keep theirs.
    const auto thread = id_t(gettid());
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        setpriority(PRIO_PROCESS, thread, qMin(now + 5, 19));
#endif
}
