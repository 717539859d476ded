#pragma once

// What the main screen's calendars and the boarding timeline draw: a data
// source over calendar entries, and the details of a tap or long press with
// the entries themselves rather than their indexes.

#include <QList>
#include <memory>

#include "foundation/records/casehoraire.h"
#include "platform/scheduler/scheduledatasource.h"
#include "platform/scheduler/scheduleview.h"

// The shortest length the calendars draw an entry with, in minutes: their day
// indexes are built for it.
constexpr int kCalendarMinimumMinutes = 15;

// Drops a list of entries on a pool thread, with whatever else the same event
// let go of: the last copy of a year of entries takes a while to free, and
// the UI thread only lets go of it. The entries share nothing that is not
// safe to release from another thread.
void releaseEntriesLater(QList<CalendarCaseHoraire> &&entries);
void releaseEntriesLater(QList<QList<CalendarCaseHoraire>> &&columns);

// The day index of entries as the calendars draw them; runs on any thread.
std::shared_ptr<const ScheduleDayIndex> calendarDayIndex(const QList<CalendarCaseHoraire> &entries);

// Entries and timeline rows held as implicitly shared lists: handing the
// state's list over copies nothing, and a later change of the state's list
// leaves this one as it was until setEntries() is called again.
class CalendarCaseHoraireDataSource : public ScheduleDataSource
{
    Q_OBJECT
public:
    explicit CalendarCaseHoraireDataSource(QList<CalendarCaseHoraire> entries = {},
                                           QList<ScheduleResource> resources = {}, QObject *parent = nullptr);

    // index: the entries by day, built with them, or none.
    void setEntries(const QList<CalendarCaseHoraire> &entries, std::shared_ptr<const ScheduleDayIndex> index = nullptr);
    // The same, where entries starts with those set now and adds entries
    // listed only on days (Julian day numbers): the views lay out and redraw
    // only those days.
    void appendEntries(const QList<CalendarCaseHoraire> &entries, std::shared_ptr<const ScheduleDayIndex> index,
                       const QSet<qint64> &days);
    void setResources(const QList<ScheduleResource> &resources);
    const QList<CalendarCaseHoraire> &entries() const { return m_entries; }
    const CalendarCaseHoraire &entry(int index) const { return m_entries.at(index); }

    int count() const override { return int(m_entries.size()); }
    QDateTime startTime(int index) const override { return m_entries.at(index).from; }
    QDateTime endTime(int index) const override { return m_entries.at(index).fin; }
    QString subject(int index) const override { return m_entries.at(index).texte; }
    bool isAllDay(int index) const override { return m_entries.at(index).journeeEntiere; }
    QColor colour(int index) const override { return m_entries.at(index).couleurFond; }
    // An entry without rows reports none.
    QStringList resourceIds(int index) const override;
    QList<ScheduleResource> resources() const override { return m_resources; }
    std::shared_ptr<const ScheduleDayIndex> dayIndex(double minimumMinutes) const override;

private:
    QList<CalendarCaseHoraire> m_entries;
    std::shared_ptr<const ScheduleDayIndex> m_index;
    QList<ScheduleResource> m_resources;
};

// A tap or long press as the calendar handlers see it.
struct CalendarTapDetails {
    QDateTime date; // the snapped time under the pointer; null where there is none
    ScheduleHit::Element targetElement = ScheduleHit::Element::None;
    QList<CalendarCaseHoraire> caseHoraires; // the entries under the pointer
    int resourceRow = -1;                    // timeline row, -1 elsewhere
    QString resourceId;
    QPoint globalPos;

    static CalendarTapDetails from(const ScheduleHit &hit, const CalendarCaseHoraireDataSource &source);
};
