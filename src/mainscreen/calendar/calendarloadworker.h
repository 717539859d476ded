#pragma once

// Reading a calendar reply, decoding it and building its entries off the UI
// thread. The load is given a value snapshot of what the entry builder
// reads; the finished entries come back on the UI thread, where the screen
// only swaps them in.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/records/casehoraire.h"
#include "foundation/service/webservice.h"
#include "mainscreen/calendar/calendarentries.h"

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

// Decodes and builds on the calling thread: what the network thread runs.
CalendarLoadResult runCalendarLoad(const CalendarLoadJob &job);

// The number of the newest calendar load, read on the network thread.
using CalendarLoadSerial = std::shared_ptr<std::atomic<quint64>>;

// Posts a calendar load on web's network thread, where its reply is read and
// built with job (whose reply it fills). done gets the result on web's
// thread, unless context is gone by then; it gets nothing when current has
// moved past serial, and such a reply is not decoded at all.
void postCalendarLoad(WebService &web, const QString &script, const Form &form, CalendarLoadJob job, QObject *context,
                      CalendarLoadSerial current, quint64 serial,
                      std::function<void(std::optional<CalendarLoadResult>)> done);
