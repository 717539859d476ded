#include "platform/system/freedmemory.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void giveBackFreedMemory()
{
#if defined(__GLIBC__)
    static std::atomic<bool> asked = false;
    if (!QCoreApplication::instance() || asked.exchange(true))
        return;
    // After the event that let the list go: what it holds is freed by then.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        QThreadPool::globalInstance()->start([] {
            asked = false;
            malloc_trim(0);
        });
    });
#endif
}
