#pragma once

// What the benchmark programs share: the goals and the exit status, the
// process's memory figures, waiting on the event loop, and the longest time
// the UI thread was blocked.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace bench
{

// The goals a benchmark prints, each met or missed. A missed goal makes the
// exit status 1, so a script can use the benchmark as a check; given
// --no-goal, the program only reports (status 0 unless it failed to run).
// Made first in main(), before the application sees the arguments.
class Goals
{
public:
    // Takes --no-goal out of the arguments.
    Goals(int &argc, char **argv)
    {
        int kept = 1;
        for (int i = 1; i < argc; ++i) {
            if (qstrcmp(argv[i], "--no-goal") == 0)
                m_onlyReport = true;
            else
                argv[kept++] = argv[i];
        }
        argv[kept] = nullptr;
        argc = kept;
    }

    // Counts the goal and gives the word its line prints.
    const char *verdict(bool met)
    {
        ++(met ? m_met : m_missed);
        return met ? "met" : "MISSED";
    }

    // Prints how the goals went; the exit status.
    int finish() const
    {
        std::printf("goals: %d met, %d missed%s\n", m_met, m_missed, m_onlyReport ? " (--no-goal: reported only)" : "");
        std::fflush(stdout);
        return m_missed > 0 && !m_onlyReport ? 1 : 0;
    }

private:
    bool m_onlyReport = false;
    int m_met = 0;
    int m_missed = 0;
};

// The middle value (the upper one of an even count); 0 when there is none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A figure of /proc/self/status ("VmRSS:", "VmHWM:"), in KiB; -1 when unknown.
inline qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Lets the next peak reading (VmHWM) start from the present size.
inline void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Runs the event loop until done, false when ms pass first.
inline bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The largest gap between ticks of a 1 ms timer on the UI thread, and the
// UI thread's own CPU time in its largest gap: on a loaded machine a gap also
// holds the time other processes had the core.
class BlockProbe
{
public:
    BlockProbe()
    {
        m_clock.start();
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longestNs = m_longestCpuNs = 0;
        m_lastNs = m_clock.nsecsElapsed();
        m_lastCpuNs = threadCpuNs();
        m_ticker.start();
    }
    void stop()
    {
        tick();
        m_ticker.stop();
    }
    double longestMs() const { return double(m_longestNs) / 1e6; }
    double longestCpuMs() const { return double(m_longestCpuNs) / 1e6; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestNs = std::max(m_longestNs, now - m_lastNs);
        m_lastNs = now;
        const qint64 cpu = threadCpuNs();
        m_longestCpuNs = std::max(m_longestCpuNs, cpu - m_lastCpuNs);
        m_lastCpuNs = cpu;
    }

    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_lastNs = 0, m_longestNs = 0, m_lastCpuNs = 0, m_longestCpuNs = 0;
};

} // namespace bench
