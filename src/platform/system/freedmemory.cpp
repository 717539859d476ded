#include "platform/system/freedmemory.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <QList>
#include <QThread>

#include <atomic>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{

// What the UI thread let go of since the last hand-over (touched on that thread only).
struct ReleaseBin {
    QList<std::shared_ptr<void>> held;
    bool queued = false;
};

ReleaseBin &releaseBin()
{
    static ReleaseBin bin;
    return bin;
}

} // namespace

void freedmemory_detail::releaseLater(std::shared_ptr<void> held)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    ReleaseBin &bin = releaseBin();
    bin.held.append(std::move(held));
    if (bin.queued)
        return;
    bin.queued = true;
    QMetaObject::invokeMethod(
        app,
        [] {
            ReleaseBin &bin = releaseBin();
            bin.queued = false;
            QThreadPool::globalInstance()->start([held = std::exchange(bin.held, {})]() mutable { held.clear(); });
        },
        Qt::QueuedConnection);
}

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

void mapLargeAllocations()
{
#if defined(__GLIBC__)
    // A fixed threshold also stops the library from moving it.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}
