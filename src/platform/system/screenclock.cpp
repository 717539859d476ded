/*
 * Gives the screens their time and timers from one of two sources. SystemClock passes requests on
 * to QDateTime and QTimer, while ManualClock keeps them as entries due at a count of milliseconds,
 * m_elapsed, and runs their callbacks inside advance(). The ClockTimer that every() returns is the
 * handle of the repetition: the caller has to keep it, since destroying it ends the calls.
 */
#include "platform/system/screenclock.h"

#include <QTimer>
#include <algorithm>

ClockTimer::~ClockTimer() = default;
ScreenClock::~ScreenClock() = default;

namespace
{

class QtClockTimer : public ClockTimer
{
public:
    QtClockTimer(int ms, QObject *context, std::function<void()> fn)
    {
        m_timer.setInterval(ms);
        // The connection needs a receiver, so the timer itself serves where no context is given.
        // Otherwise Qt drops the connection with the context, and fn is no longer called.
        QObject::connect(&m_timer, &QTimer::timeout, context ? context : &m_timer, std::move(fn));
        m_timer.start();
    }
    int intervalMs() const override { return m_timer.interval(); }
    bool isActive() const override { return m_timer.isActive(); }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

class SystemClock : public ScreenClock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void after(int ms, QObject *context, std::function<void()> fn) override
    {
        if (context)
            QTimer::singleShot(ms, context, std::move(fn));
        else
            QTimer::singleShot(ms, std::move(fn));
    }
    std::unique_ptr<ClockTimer> every(int ms, QObject *context, std::function<void()> fn) override
    {
        return std::make_unique<QtClockTimer>(ms, context, std::move(fn));
    }
};

} // namespace

ScreenClock &ScreenClock::system()
{
    static SystemClock clock;
    return clock;
}

// Holds the clock weakly: a timer may outlive the test's clock.
class ManualClock::Timer : public ClockTimer
{
public:
    Timer(std::weak_ptr<ManualClock *> clock, int id, int interval) : m_clock(clock), m_id(id), m_interval(interval) {}
    ~Timer() override { stop(); }
    int intervalMs() const override { return m_interval; }
    bool isActive() const override
    {
        auto clock = m_clock.lock();
        return clock && (*clock)->isPending(m_id);
    }
    void stop() override
    {
        if (auto clock = m_clock.lock())
            (*clock)->cancel(m_id);
    }

private:
    std::weak_ptr<ManualClock *> m_clock;
    int m_id;
    int m_interval;
};

// Timers hold m_self weakly: once the clock is gone their lock() fails, so stop() does nothing and
// isActive() is false.
ManualClock::ManualClock(const QDateTime &start) : m_start(start), m_self(std::make_shared<ManualClock *>(this))
{
}

ManualClock::~ManualClock() = default;

QDateTime ManualClock::now() const
{
    return m_start.addMSecs(m_elapsed);
}

void ManualClock::setNow(const QDateTime &now)
{
    // Timers keep their distance from now.
    m_start = now.addMSecs(-m_elapsed);
}

void ManualClock::after(int ms, QObject *context, std::function<void()> fn)
{
    m_entries.append(Entry{m_nextId++, m_elapsed + ms, 0, context, context != nullptr, std::move(fn)});
}

std::unique_ptr<ClockTimer> ManualClock::every(int ms, QObject *context, std::function<void()> fn)
{
    const int id = m_nextId++;
    // The entry's interval is at least 1, since 0 marks a one-shot; intervalMs() still tells ms as
    // given.
    m_entries.append(Entry{id, m_elapsed + ms, std::max(ms, 1), context, context != nullptr, std::move(fn)});
    return std::make_unique<Timer>(m_self, id, ms);
}

// From 0, every(300) and then advance(700) runs fn at 300 and 600, leaves it due at 900 and ends
// at 700. Entries due together run in the order they were made, as ids rise.
void ManualClock::advance(int ms)
{
    const qint64 target = m_elapsed + ms;
    for (;;) {
        auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
            return a.due < b.due || (a.due == b.due && a.id < b.id);
        });
        if (next == m_entries.end() || next->due > target)
            break;
        m_elapsed = next->due;
        // Copied, and the list brought up to date, before the call: fn may change m_entries, which
        // would leave next dangling, or destroy its own timer.
        Entry entry = *next;
        if (entry.interval > 0)
            next->due += entry.interval;
        else
            m_entries.erase(next);
        // The QPointer is null both for a destroyed context and for none given; hasContext tells
        // them apart.
        if (entry.hasContext && !entry.context) {
            cancel(entry.id);
            continue;
        }
        entry.fn(); // may add or cancel timers
    }
    m_elapsed = target;
}

int ManualClock::pendingCount() const
{
    return int(m_entries.size());
}

void ManualClock::cancel(int id)
{
    m_entries.removeIf([id](const Entry &e) { return e.id == id; });
}

bool ManualClock::isPending(int id) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [id](const Entry &e) { return e.id == id; });
}
