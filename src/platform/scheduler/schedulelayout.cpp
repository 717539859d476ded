/*
 * Turns the times of entries into pieces that can be placed, without knowing any pixels.
 * ScheduleDayIndex first lists entry numbers by day; scheduleDaySegments then cuts a day's entries
 * to the hours shown, and scheduleSideBySide gives the pieces their columns. All-day entries go
 * from the index through scheduleAllDayLanes instead. Entries are known by their position in the
 * source, so an index no longer fits once positions or times change and has to be rebuilt first.
 */
#include "platform/scheduler/schedulelayout.h"

#include <QSet>
#include <algorithm>
#include <cmath>

#include "platform/scheduler/scheduledatasource.h"

namespace
{

// Long stays are listed on at most this many days, so a wrong year in one
// entry cannot make the index walk for ever.
constexpr qint64 maxSpanDays = 400;

// Lets timed() and allDay() return a reference for a day without entries, with nothing added to
// the tables.
const QVector<int> &emptyList()
{
    static const QVector<int> empty;
    return empty;
}

} // namespace

// The result may be negative or exceed a day: seen from Monday, Tuesday 01:30 is 1530 and Sunday
// 23:00 is -60.
double scheduleMinutesFrom(QDate day, const QDateTime &moment)
{
    const qint64 days = day.daysTo(moment.date());
    return double(days) * 1440.0 + moment.time().msecsSinceStartOfDay() / 60000.0;
}

void ScheduleDayIndex::clear()
{
    m_timed.clear();
    m_allDay.clear();
    m_count = 0;
}

QSet<qint64> ScheduleDayIndex::daysFrom(int first) const
{
    // Each day lists its entries in ascending order: the last is the one to look at.
    QSet<qint64> days;
    // A day found in both tables is returned once. With first at 10, a day listing 2, 7 and 12
    // counts because of the 12.
    for (const auto *lists : {&m_timed, &m_allDay}) {
        for (auto it = lists->cbegin(); it != lists->cend(); ++it) {
            if (!it->isEmpty() && it->last() >= first)
                days.insert(it.key());
        }
    }
    return days;
}

void ScheduleDayIndex::rebuild(const ScheduleDataSource *source, double minimumMinutes)
{
    // Without a source the index is empty but still records the minimum length it was asked for.
    if (!source) {
        clear();
        m_minimumMinutes = minimumMinutes;
        return;
    }
    rebuild(
        source->count(),
        [source](int i) {
            return Item{source->startTime(i), source->endTime(i), source->isAllDay(i)};
        },
        minimumMinutes);
}

// Asks for the entries in ascending order and appends them as they come, which keeps each day's
// list sorted; daysFrom() relies on that when it looks at the last one alone.
void ScheduleDayIndex::rebuild(int count, const std::function<Item(int)> &item, double minimumMinutes)
{
    clear();
    m_count = count;
    m_minimumMinutes = minimumMinutes;
    for (int i = 0; i < count; ++i) {
        const Item entry = item(i);
        const QDateTime &start = entry.start;
        // Such an entry is on no day, yet it is still part of count().
        if (!start.isValid())
            continue;
        if (entry.allDay) {
            const auto [first, last] = scheduleAllDayDays(start, entry.end);
            const qint64 span = std::min(first.daysTo(last), maxSpanDays);
            // The last day is included: an entry of one day has a span of 0 and is listed once.
            for (qint64 d = 0; d <= span; ++d)
                m_allDay[first.toJulianDay() + d].append(i);
            continue;
        }
        const QDate first = start.date();
        const double startMinute = scheduleMinutesFrom(first, start);
        double endMinute = scheduleMinutesFrom(first, entry.end);
        // The same minimum as in scheduleDaySegments, so an entry stretched past midnight is also
        // listed on the day its tail reaches: 23:50 with a minimum of 30 ends at 1460.
        if (!(endMinute >= startMinute + minimumMinutes))
            endMinute = startMinute + minimumMinutes;
        // An end at midnight does not touch the next day: 1440 gives ceil(1) - 1 = 0, while 1441
        // gives 1. The lower bound of 0 covers an end at minute 0.
        const qint64 lastOffset = std::max<qint64>(0, qint64(std::ceil(endMinute / 1440.0)) - 1);
        const qint64 span = std::min(lastOffset, maxSpanDays);
        for (qint64 d = 0; d <= span; ++d)
            m_timed[first.toJulianDay() + d].append(i);
    }
}

const QVector<int> &ScheduleDayIndex::timed(QDate day) const
{
    const auto it = m_timed.constFind(day.toJulianDay());
    return it == m_timed.cend() ? emptyList() : *it;
}

const QVector<int> &ScheduleDayIndex::allDay(QDate day) const
{
    const auto it = m_allDay.constFind(day.toJulianDay());
    return it == m_allDay.cend() ? emptyList() : *it;
}

QVector<ScheduleSegment> scheduleDaySegments(const ScheduleDataSource &source, const QVector<int> &entries, QDate day,
                                             double firstMinute, double lastMinute, double minimumMinutes)
{
    QVector<ScheduleSegment> segments;
    segments.reserve(entries.size());
    for (int i : entries) {
        const double start = scheduleMinutesFrom(day, source.startTime(i));
        double end = scheduleMinutesFrom(day, source.endTime(i));
        // Also catches an invalid end (NaN compares false).
        if (!(end >= start + minimumMinutes))
            end = start + minimumMinutes;
        // Cut to this day first: an entry from 23:00 the day before until 02:00 runs from -60 to
        // 120 and leaves 0 to 120 here.
        double from = std::max(start, 0.0);
        double to = std::min(end, 1440.0);
        // Tested before the hours are applied, so a piece wholly outside them is dropped and not
        // widened into view by the minimum below.
        if (to <= firstMinute || from >= lastMinute || to <= from)
            continue;
        from = std::max(from, firstMinute);
        to = std::min(to, lastMinute);
        // Clipping to the hours shown must not leave a sliver: keep the minimum
        // length inside the hours (only for the piece that holds the start, the
        // tail of an entry from the day before is drawn as it is).
        if (start >= 0 && to - from < minimumMinutes) {
            // The piece grows downwards first and then upwards if the end of the hours stops it.
            // With hours to 1080 and a minimum of 30, an entry from 1070 to 1130 is cut to 10
            // minutes and becomes 1050 to 1080. If the hours are shorter than the minimum, it
            // fills them.
            to = std::min(lastMinute, from + minimumMinutes);
            from = std::max(firstMinute, to - minimumMinutes);
        }
        // Row 0 and a single column are starting values; scheduleSideBySide sets the columns, and
        // rows must be set before it runs.
        segments.append({i, from, to, 0, 0, 1});
    }
    return segments;
}

void scheduleSideBySide(QVector<ScheduleSegment> &segments)
{
    // The pass below needs rising starts within a row. Of two with the same start the longer comes
    // first and so takes the earlier column, and the entry number makes the order the same every
    // time.
    std::sort(segments.begin(), segments.end(), [](const ScheduleSegment &a, const ScheduleSegment &b) {
        if (a.row != b.row)
            return a.row < b.row;
        if (a.start != b.start)
            return a.start < b.start;
        if (a.end != b.end)
            return a.end > b.end;
        return a.entry < b.entry;
    });
    QVector<double> columnEnds;
    qsizetype groupBegin = 0;
    double groupEnd = -1;
    // How many columns a group needs is known once its last segment is placed, so the number is
    // written back over the whole group.
    auto closeGroup = [&](qsizetype groupEndIndex) {
        const int columns = int(std::max<qsizetype>(1, columnEnds.size()));
        for (qsizetype k = groupBegin; k < groupEndIndex; ++k)
            segments[k].columns = columns;
        columnEnds.clear();
    };
    for (qsizetype k = 0; k < segments.size(); ++k) {
        ScheduleSegment &s = segments[k];
        // A segment that starts just as the group ends opens a new one. For 540 to 600, 570 to 660
        // and 600 to 630, the third still belongs to the group, which lasts until 660; one
        // starting at 660 does not.
        const bool newGroup = k == 0 || s.row != segments[k - 1].row || s.start >= groupEnd;
        if (newGroup) {
            // Closes the previous group while groupBegin still points at it; for the first segment
            // the range is empty.
            closeGroup(k);
            groupBegin = k;
            groupEnd = s.end;
        }
        groupEnd = std::max(groupEnd, s.end);
        int column = 0;
        // Takes the first column that is free by the start. In the example above the third segment
        // goes back to column 0, which ended at 600, so the three share two columns.
        while (column < columnEnds.size() && columnEnds[column] > s.start)
            ++column;
        if (column == columnEnds.size())
            columnEnds.append(s.end);
        else
            columnEnds[column] = s.end;
        s.column = column;
    }
    // The last group has no successor to close it. An empty list passes through unchanged.
    closeGroup(segments.size());
}

QPair<QDate, QDate> scheduleAllDayDays(const ScheduleDataSource &source, int entry)
{
    return scheduleAllDayDays(source.startTime(entry), source.endTime(entry));
}

// Both days are inclusive: Monday to Wednesday 00:00 gives Monday and Tuesday. An invalid end, or
// one before the start, gives the first day alone.
QPair<QDate, QDate> scheduleAllDayDays(const QDateTime &start, const QDateTime &end)
{
    const QDate first = start.date();
    QDate last = end.isValid() ? end.date() : first;
    // An end at midnight closes the day before.
    if (last > first && end.time() == QTime(0, 0))
        last = last.addDays(-1);
    if (last < first)
        last = first;
    return {first, last};
}

QVector<ScheduleAllDaySpan> scheduleAllDayLanes(const ScheduleDataSource &source, const ScheduleDayIndex &index,
                                                const QList<QDate> &days, int *laneCount)
{
    QVector<ScheduleAllDaySpan> spans;
    QSet<int> seen;
    for (int column = 0; column < days.size(); ++column) {
        for (int entry : index.allDay(days[column])) {
            // A long entry is listed on each of its days; the first visible one makes the span and
            // the others are passed over.
            if (seen.contains(entry))
                continue;
            seen.insert(entry);
            const auto [first, last] = scheduleAllDayDays(source, entry);
            int lastColumn = column;
            // Compares dates and not column counts, so days left out of the view are skipped: from
            // Thursday to Sunday over Monday to Friday covers columns 3 and 4. The days must be in
            // ascending order.
            while (lastColumn + 1 < days.size() && days[lastColumn + 1] <= last)
                ++lastColumn;
            spans.append({entry, column, lastColumn, 0});
        }
    }
    // Sorted by first column so that a lane can be reused as soon as it is free, the widest first;
    // equal spans keep the order in which they were found.
    std::stable_sort(spans.begin(), spans.end(), [](const ScheduleAllDaySpan &a, const ScheduleAllDaySpan &b) {
        if (a.firstColumn != b.firstColumn)
            return a.firstColumn < b.firstColumn;
        return a.lastColumn > b.lastColumn;
    });
    QVector<int> laneEnds;
    for (ScheduleAllDaySpan &span : spans) {
        int lane = 0;
        // Last columns are inclusive, so a lane ending in the column where a span starts is still
        // taken. Spans 0 to 2, 2 to 3 and 3 to 4 get lanes 0, 1 and 0, a count of 2.
        while (lane < laneEnds.size() && laneEnds[lane] >= span.firstColumn)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds.append(span.lastColumn);
        else
            laneEnds[lane] = span.lastColumn;
        span.lane = lane;
    }
    // Callers may pass null when they do not need the count; with no spans it is 0.
    if (laneCount)
        *laneCount = int(laneEnds.size());
    return spans;
}
