#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVector>
#include <functional>

class ScheduleDataSource;

// Minutes from 00:00 of `day` to `moment`, by the wall clock (a daylight-saving
// change does not shift the times of the day).
double scheduleMinutesFrom(QDate day, const QDateTime &moment);

// The entries of each day, so that only the visible days are ever laid out.
// A timed entry is listed on every day it touches; an all-day entry on every
// day it covers.
class ScheduleDayIndex
{
public:
    // What the index reads of one entry.
    struct Item {
        QDateTime start;
        QDateTime end;
        bool allDay = false;
    };

    void rebuild(const ScheduleDataSource *source, double minimumMinutes);
    // The same over `count` entries read by `item`: needs no data source, so
    // it can run on another thread.
    void rebuild(int count, const std::function<Item(int)> &item, double minimumMinutes);
    void clear();
    // What the index was built for.
    int count() const { return m_count; }
    double minimumMinutes() const { return m_minimumMinutes; }
    const QVector<int> &timed(QDate day) const;
    const QVector<int> &allDay(QDate day) const;
    // The days (Julian day numbers) on which an entry from `first` on is listed.
    QSet<qint64> daysFrom(int first) const;

private:
    QHash<qint64, QVector<int>> m_timed;
    QHash<qint64, QVector<int>> m_allDay;
    int m_count = 0;
    double m_minimumMinutes = 0;
};

// One drawn piece of an entry on one day, in minutes from that day's 00:00.
struct ScheduleSegment {
    int entry = 0;
    double start = 0;
    double end = 0;
    int row = 0;     // timeline row; 0 elsewhere
    int column = 0;  // side-by-side column (lane on the timeline)
    int columns = 1; // columns of its group of overlapping entries
};

// The pieces of `entries` on `day`, clipped to [firstMinute, lastMinute). An
// entry shorter than `minimumMinutes`, or one that ends before it starts, is
// drawn from its start with the minimum length.
QVector<ScheduleSegment> scheduleDaySegments(const ScheduleDataSource &source, const QVector<int> &entries, QDate day,
                                             double firstMinute, double lastMinute, double minimumMinutes);

// Gives overlapping segments of the same row side-by-side columns; each group
// of overlapping segments shares its width equally.
void scheduleSideBySide(QVector<ScheduleSegment> &segments);

// An all-day entry across the visible day columns, on one lane of the strip.
struct ScheduleAllDaySpan {
    int entry = 0;
    int firstColumn = 0;
    int lastColumn = 0;
    int lane = 0;
};

// First and last day an all-day entry covers.
QPair<QDate, QDate> scheduleAllDayDays(const ScheduleDataSource &source, int entry);
QPair<QDate, QDate> scheduleAllDayDays(const QDateTime &start, const QDateTime &end);

// Spans of the all-day entries over `days` (the visible columns, in order) and
// the lane count.
QVector<ScheduleAllDaySpan> scheduleAllDayLanes(const ScheduleDataSource &source, const ScheduleDayIndex &index,
                                                const QList<QDate> &days, int *laneCount);
