#include "platform/system/freedmemory.h"

#include <QCoreApplication>
#include <QList>
#include <QThread>
#include <QThreadPool>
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
    bool giveBack = false; // once held is freed, the allocator's free pages go back
};

ReleaseBin &releaseBin()
{
    static ReleaseBin bin;
    return bin;
}

// On the UI thread: the bin goes to the thread pool, in one job, once the
// event is over.
void handOverLater(QCoreApplication *app)
{
    ReleaseBin &bin = releaseBin();
    if (bin.queued)
        return;
    bin.queued = true;
    QMetaObject::invokeMethod(
        app,
        [] {
            ReleaseBin &bin = releaseBin();
            bin.queued = false;
            QThreadPool::globalInstance()->start(
                [held = std::exchange(bin.held, {}), giveBack = std::exchange(bin.giveBack, false)]() mutable {
                    held.clear();
#if defined(__GLIBC__)
                    if (giveBack)
                        malloc_trim(0);
#endif
                });
        },
        Qt::QueuedConnection);
}

bool onAppThread(QCoreApplication *app)
{
    return app && QThread::currentThread() == app->thread();
}

} // namespace

void freedmemory_detail::releaseLater(std::shared_ptr<void> held)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!onAppThread(app))
        return;
    releaseBin().held.append(std::move(held));
    handOverLater(app);
}

void giveBackFreedMemory()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (!onAppThread(app)) {
        QMetaObject::invokeMethod(
            app, [] { giveBackFreedMemory(); }, Qt::QueuedConnection);
        return;
    }
    // In the job that frees what was let go meanwhile, after it: the pages
    // it frees go back too.
    releaseBin().giveBack = true;
    handOverLater(app);
}

void mapLargeAllocations()
{
#if defined(__GLIBC__)
    // A fixed threshold also stops the library from moving it.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}
