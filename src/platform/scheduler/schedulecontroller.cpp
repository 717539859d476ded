/*
 * Holds the state calendar views share and signals each change. Setters ignore an equal value, so
 * a view writing back what it was just told starts no loop, and they store before emitting, so
 * slots read the new value. Paging goes through step(), which ends in setDisplayDate().
 */
#include "platform/scheduler/schedulecontroller.h"

#include <algorithm>

ScheduleController::ScheduleController(QObject *parent) : QObject(parent), m_displayDate(QDateTime::currentDateTime())
{
}

void ScheduleController::setView(ScheduleViewKind view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
}

void ScheduleController::setDisplayDate(const QDateTime &date)
{
    if (!date.isValid() || date == m_displayDate)
        return;
    m_displayDate = date;
    emit displayDateChanged();
}

void ScheduleController::setSelectedDate(const QDateTime &date)
{
    // Unlike the display date, an invalid date is accepted here: it clears the selection.
    if (date == m_selectedDate)
        return;
    m_selectedDate = date;
    emit selectedDateChanged();
}

void ScheduleController::setTimelineDays(int days)
{
    // Clamped before the comparison: 40 becomes 31, and emits nothing if 31 was already set.
    days = std::clamp(days, 1, 31);
    if (days == m_timelineDays)
        return;
    m_timelineDays = days;
    emit timelineDaysChanged();
}

void ScheduleController::forward()
{
    step(1);
}

void ScheduleController::backward()
{
    step(-1);
}

void ScheduleController::step(int direction)
{
    // Calendar days, not 24-hour spans, so a daylight-saving change keeps the time of day.
    const QDate date = m_displayDate.date();
    const QTime time = m_displayDate.time();
    QDate moved;
    switch (m_view) {
    case ScheduleViewKind::Day:
        moved = date.addDays(direction);
        break;
    case ScheduleViewKind::Week:
    case ScheduleViewKind::WorkWeek:
        moved = date.addDays(7 * direction);
        break;
    case ScheduleViewKind::Month:
        // A day the target month lacks becomes its last day: 31 January goes to 28 or 29 February,
        // and back from there to 28 or 29 January.
        moved = date.addMonths(direction);
        break;
    case ScheduleViewKind::Timeline:
        moved = date.addDays(qint64(m_timelineDays) * direction);
        break;
    }
    setDisplayDate(QDateTime(moved, time));
}
