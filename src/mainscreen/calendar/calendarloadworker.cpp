#include "mainscreen/calendar/calendarloadworker.h"

#include "foundation/service/replycheck.h"
#include "mainscreen/calendar/calendardatasource.h"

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
        // The new entries move into the joined lists: the UI thread would
        // otherwise free a second copy of them with the result.
        EntryList single = job.addTo->single;
        QList<EntryList> columns = job.addTo->columns;
        const int skipped = out.entries.skipped;
        publishCalendarEntries(std::exchange(out.entries, CalendarEntries()), false, &single, &columns);
        out.entries.skipped = skipped;
        out.joined = CalendarEntries{std::move(single), std::move(columns), skipped};
    }
    // The views would index the lists on the UI thread otherwise.
    const CalendarEntries &shown = out.joined ? *out.joined : out.entries;
    out.indexes.single = calendarDayIndex(shown.single);
    for (const EntryList &column : shown.columns)
        out.indexes.columns.append(calendarDayIndex(column));
    if (job.addTo) {
        // What each joined list adds to the one shown, for the views to
        // redraw only the days it touches.
        auto addition = [](const EntryList &base, const std::shared_ptr<const ScheduleDayIndex> &index) {
            return CalendarAddition{base, index->daysFrom(int(base.size()))};
        };
        out.indexes.singleAdded = addition(job.addTo->single, out.indexes.single);
        for (qsizetype i = 0; i < out.indexes.columns.size(); ++i)
            out.indexes.columnsAdded.append(addition(job.addTo->columns.value(i), out.indexes.columns.at(i)));
    }
    return out;
}

void postCalendarLoad(WebService &web, const QString &script, const Form &form, CalendarLoadJob job, QObject *context,
                      CalendarLoadSerial current, quint64 serial,
                      std::function<void(std::optional<CalendarLoadResult>)> done)
{
    web.postOffThread(script, form, context,
                      [job = std::move(job), current = std::move(current), serial,
                       done = std::move(done)](ServiceReply &&reply) mutable -> WebService::Continuation {
                          auto result = std::make_shared<std::optional<CalendarLoadResult>>();
                          if (current->load() == serial) {
                              job.reply = std::move(reply);
                              *result = runCalendarLoad(job);
                          }
                          job = {}; // the reply's bytes go before the result is swapped in
                          return [result, done = std::move(done)] { done(std::move(*result)); };
                      });
}
