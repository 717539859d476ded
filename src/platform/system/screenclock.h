#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

// A repeating timer made by a ScreenClock; it stops when destroyed.
class ClockTimer
{
public:
    virtual ~ClockTimer();
    virtual int intervalMs() const = 0;
    virtual bool isActive() const = 0;
    virtual void stop() = 0;
};

// The time and the timers of the screens: the wall clock and the event loop's
// timers in the program, a clock moved by hand in tests (the main screen's
// refresh runs every five minutes).
class ScreenClock
{
public:
    virtual ~ScreenClock();

    virtual QDateTime now() const = 0;
    // Runs fn once after ms, unless context is gone by then.
    virtual void after(int ms, QObject *context, std::function<void()> fn) = 0;
    // Runs fn every ms, first after ms, until the timer is destroyed or
    // stopped, or context is gone.
    virtual std::unique_ptr<ClockTimer> every(int ms, QObject *context, std::function<void()> fn) = 0;

    // The wall clock and QTimer.
    static ScreenClock &system();
    // The clock given, or the wall clock where none is (a seam left null).
    static ScreenClock &orSystem(ScreenClock *clock) { return clock ? *clock : system(); }
};

// A clock that stands still until advance() moves it; the timers due on the
// way run in time order.
class ManualClock : public ScreenClock
{
public:
    explicit ManualClock(const QDateTime &start = QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
    ~ManualClock() override;

    QDateTime now() const override;
    void after(int ms, QObject *context, std::function<void()> fn) override;
    std::unique_ptr<ClockTimer> every(int ms, QObject *context, std::function<void()> fn) override;

    void setNow(const QDateTime &now);
    void advance(int ms);
    // Timers still waiting (one-shot and repeating), for tests.
    int pendingCount() const;

private:
    struct Entry {
        int id;
        qint64 due;
        int interval; // 0: once
        QPointer<QObject> context;
        bool hasContext;
        std::function<void()> fn;
    };
    class Timer;
    void cancel(int id);
    bool isPending(int id) const;

    QDateTime m_start;
    qint64 m_elapsed = 0;
    int m_nextId = 1;
    QList<Entry> m_entries;
    std::shared_ptr<ManualClock *> m_self;
};
