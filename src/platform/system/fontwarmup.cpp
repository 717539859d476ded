/*
 * Loads fontconfig, then Qt's families, on one worker thread that pauses in between until m_next
 * is decided under m_mutex. The first decision stands, so wait() after readFontDatabase() lets the
 * reading finish.
 */
#include "platform/system/fontwarmup.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

// m_thread is declared last, so the mutex, condition and m_next exist before run() can touch them.
FontWarmUp::FontWarmUp() : m_thread([this] { run(); })
{
}

FontWarmUp::~FontWarmUp()
{
    wait();
}

void FontWarmUp::readFontDatabase()
{
    const std::lock_guard lock(m_mutex);
    if (m_next == Next::Undecided)
        m_next = QGuiApplication::instance() ? Next::ReadDatabase : Next::Stop;
    m_decided.notify_one();
}

void FontWarmUp::wait()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_next == Next::Undecided)
            m_next = Next::Stop;
        m_decided.notify_one();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void FontWarmUp::run()
{
    // Fontconfig loads its configuration once per process, safely from any
    // thread; Qt's own first call then finds it done.
    FcInit();
    std::unique_lock lock(m_mutex);
    // The predicate also catches a decision made before the thread got here, whose notification
    // nobody heard.
    m_decided.wait(lock, [this] { return m_next != Next::Undecided; });
    if (m_next != Next::ReadDatabase)
        return;
    lock.unlock();
    QFontDatabase::families();
}
