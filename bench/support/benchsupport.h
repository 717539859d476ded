#pragma once

// What the benchmark programs share: the goals and the exit status, the
// process's memory figures, frames measured in wall and UI CPU time and
// printed as their worst and median, waiting by sleeping on the event loop,
// and the longest time the UI thread was blocked.

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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

// Paints to the screen where there is one (an X server), offscreen
// otherwise, unless QT_QPA_PLATFORM says. Called before the application is
// made.
inline void choosePlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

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

// The calling thread's own CPU time: on the UI thread, what the screen's work
// cost, without the time other processes had the core.
inline qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// One frame or block: its wall time and the UI thread's own CPU time in it.
struct Frame {
    double ms = 0;
    double cpuMs = 0;
};

// Orders frames by wall time (for std::max).
inline bool byWallTime(const Frame &a, const Frame &b)
{
    return a.ms < b.ms;
}

// Measures a frame from its start, on the thread that will read it.
class FrameTimer
{
public:
    FrameTimer() { restart(); }
    void restart()
    {
        m_cpuNs = threadCpuNs();
        m_clock.start();
    }
    Frame elapsed() const { return {double(m_clock.nsecsElapsed()) / 1e6, double(threadCpuNs() - m_cpuNs) / 1e6}; }

private:
    QElapsedTimer m_clock;
    qint64 m_cpuNs = 0;
};

template <typename Work> Frame measure(Work &&work)
{
    const FrameTimer timer;
    work();
    return timer.elapsed();
}

// The frames of one figure: the worst by wall time, with its own CPU time,
// is what a goal judges; the median tells whether it was an outlier.
class Frames
{
public:
    void add(Frame frame) { m_frames.push_back(frame); }
    bool empty() const { return m_frames.empty(); }
    std::size_t size() const { return m_frames.size(); }
    Frame worst() const
    {
        Frame worst;
        for (const Frame &f : m_frames)
            worst = std::max(worst, f, byWallTime);
        return worst;
    }
    double median() const
    {
        std::vector<double> ms;
        ms.reserve(m_frames.size());
        for (const Frame &f : m_frames)
            ms.push_back(f.ms);
        return bench::median(std::move(ms));
    }

private:
    std::vector<Frame> m_frames;
};

// "worst X ms (UI CPU Y ms), median Z ms", the one way a figure is printed.
inline QByteArray figure(const Frames &frames)
{
    const Frame w = frames.worst();
    return QByteArray("worst ") + QByteArray::number(w.ms, 'f', 1) + " ms (UI CPU " +
           QByteArray::number(w.cpuMs, 'f', 1) + " ms), median " + QByteArray::number(frames.median(), 'f', 1) + " ms";
}

// "X ms (UI CPU Y ms)", a single frame.
inline QByteArray figure(Frame frame)
{
    return QByteArray::number(frame.ms, 'f', 1) + " ms (UI CPU " + QByteArray::number(frame.cpuMs, 'f', 1) + " ms)";
}

// Sleeps on the event loop until done holds, checked each time the loop has
// handled what was pending and is about to wait (and at least every 50 ms,
// for a state another thread changes); false when ms pass first. The UI
// thread stays idle while it waits, as it would in the program.
inline bool waitFor(const std::function<bool()> &done, int ms)
{
    if (done())
        return true;
    QEventLoop loop;
    bool met = false;
    const auto check = [&] {
        if (!met && done()) {
            met = true;
            loop.quit();
        }
    };
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer wake;
    QObject::connect(&wake, &QTimer::timeout, &loop, check);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, check);
    timeout.start(ms);
    wake.start(50);
    loop.exec();
    return met || done();
}

// Sleeps on the event loop for ms, handling events as they come.
inline void sleepFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The largest gap between ticks of a 1 ms timer on the UI thread, with the
// UI thread's own CPU time in that gap: on a loaded machine a gap also holds
// the time other processes had the core, the CPU time only the screen's work.
// Beside it, the largest CPU time of any gap (the costliest work, which may
// not be the longest gap).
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
        m_longest = {};
        m_longestCpuNs = 0;
        m_lastNs = m_clock.nsecsElapsed();
        m_lastCpuNs = threadCpuNs();
        m_ticker.start();
    }
    void stop()
    {
        tick();
        m_ticker.stop();
    }
    Frame longest() const { return m_longest; }
    double longestMs() const { return m_longest.ms; }
    double longestCpuMs() const { return double(m_longestCpuNs) / 1e6; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        const Frame gap{double(now - m_lastNs) / 1e6, double(cpu - m_lastCpuNs) / 1e6};
        if (gap.ms > m_longest.ms)
            m_longest = gap;
        m_longestCpuNs = std::max(m_longestCpuNs, cpu - m_lastCpuNs);
        m_lastNs = now;
        m_lastCpuNs = cpu;
    }

    QElapsedTimer m_clock;
    QTimer m_ticker;
    Frame m_longest;
    qint64 m_lastNs = 0, m_lastCpuNs = 0, m_longestCpuNs = 0;
};

} // namespace bench
