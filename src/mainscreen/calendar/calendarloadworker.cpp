#include "mainscreen/calendar/calendarloadworker.h"

#include "foundation/service/replycheck.h"
#include "mainscreen/calendar/calendardatasource.h"

#include <QMetaObject>

CalendarLoadResult runCalendarLoad(const CalendarLoadJob &job)
{
    CalendarLoadResult out;
    out.lastIdCaseHoraire = job.lastIdCaseHoraire;
    auto records = strictLoadSkippingRows<CaseHoraire>(job.reply);
    if (!records) {
        out.replyFailure = records.error();
        return out;
    }
    out.unreadable = records->skipped;
    QList<CaseHoraire> rows = std::move(records).value().rows;

    // Each slot is shared once by every entry made from it.
    SlotList slotList;
    slotList.reserve(rows.size() + job.extra.size());
    for (CaseHoraire &slot : rows)
        slotList.append(std::make_shared<CaseHoraire>(std::move(slot)));
    rows.clear();
    for (const CaseHoraire &slot : job.extra)
        slotList.append(std::make_shared<CaseHoraire>(slot));

    Result<CalendarEntries> built = buildCalendarEntries(slotList, job.settings, &out.lastIdCaseHoraire);
    if (!built) {
        out.buildFailure = built.error();
        return out;
    }
    out.entries = std::move(built).value();
    if (job.addTo) {
        EntryList single = job.addTo->single;
        QList<EntryList> columns = job.addTo->columns;
        CalendarEntries added = out.entries;
        publishCalendarEntries(std::move(added), false, &single, &columns);
        out.joined = CalendarEntries{std::move(single), std::move(columns), out.entries.skipped};
    }
    // The views would index the lists on the UI thread otherwise.
    const CalendarEntries &shown = out.joined ? *out.joined : out.entries;
    out.indexes.single = calendarDayIndex(shown.single);
    for (const EntryList &column : shown.columns)
        out.indexes.columns.append(calendarDayIndex(column));
    return out;
}

CalendarLoadWorker::CalendarLoadWorker(QObject *parent) : QObject(parent)
{
    // One job at a time, in order.
    m_pool.setMaxThreadCount(1);
    m_pool.setObjectName(QStringLiteral("calendarLoad"));
}

CalendarLoadWorker::~CalendarLoadWorker()
{
    m_cancelled->store(true);
    m_pool.clear();
    m_pool.waitForDone();
}

void CalendarLoadWorker::start(CalendarLoadJob job, Done done)
{
    auto cancelled = m_cancelled;
    // The pool waits for its job in the destructor, so this object is alive
    // while the job posts its result; a result posted to it is dropped with it.
    m_pool.start([this, cancelled, job = std::move(job), done = std::move(done)]() mutable {
        if (cancelled->load())
            return;
        auto result = std::make_shared<CalendarLoadResult>(runCalendarLoad(job));
        job = {}; // the reply's bytes go before the result is swapped in
        if (cancelled->load())
            return;
        QMetaObject::invokeMethod(
            this,
            [cancelled, result, done = std::move(done)] {
                if (!cancelled->load() && done)
                    done(std::move(*result));
            },
            Qt::QueuedConnection);
    });
}
