#pragma once

// Decoding a calendar reply and building its entries off the UI thread. The
// worker is given the reply and a value snapshot of what the entry builder
// reads; the finished entries come back on the UI thread, where the screen
// only swaps them in. Jobs run one at a time in the order given, so the
// phases of a load come back in the order they were asked for.

#include "foundation/records/casehoraire.h"
#include "foundation/service/webservice.h"
#include "mainscreen/calendar/calendarentries.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The entries shown when a load was asked for.
struct ShownEntries {
    EntryList single;
    QList<EntryList> columns;
};

struct CalendarLoadJob {
    ServiceReply reply;
    QList<CaseHoraire> extra; // slots shown after the reply's own (the availabilities)
    EntryBuilderSettings settings;
    QString lastIdCaseHoraire; // the slot handled last before this load
    // A load that adds to what is shown: the shown entries are joined with
    // the new ones here, so the UI thread copies none of them.
    std::optional<ShownEntries> addTo;
};

struct CalendarLoadResult {
    // The reply could not be read as a whole (transport, status, not JSON):
    // nothing was built.
    std::optional<ServiceError> replyFailure;
    // The entries could not be built as a whole; lastIdCaseHoraire names the
    // slot that failed.
    std::optional<ServiceError> buildFailure;
    CalendarEntries entries;
    // The job's addTo followed by the new entries (when it had one).
    std::optional<CalendarEntries> joined;
    // The indexes of joined, or else of entries.
    CalendarDayIndexes indexes;
    int unreadable = 0; // rows of the reply left out
    QString lastIdCaseHoraire;
};

// Decodes and builds on the calling thread: what the worker runs.
CalendarLoadResult runCalendarLoad(const CalendarLoadJob &job);

class CalendarLoadWorker : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(CalendarLoadResult)>;

    explicit CalendarLoadWorker(QObject *parent = nullptr);
    // Drops the jobs not started and waits for the running one; no result
    // is delivered after this.
    ~CalendarLoadWorker() override;

    // done runs on this object's thread, unless the worker is gone by then.
    void start(CalendarLoadJob job, Done done);

private:
    QThreadPool m_pool;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
};
