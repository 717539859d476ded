#pragma once

#include <QDateTime>
#include <QObject>

// The kinds of calendar a ScheduleView can show.
enum class ScheduleViewKind { Day, Week, WorkWeek, Month, Timeline };

// What a calendar shows: its view, the date it shows (any moment inside the
// range) and the selected date. Several views may share one controller; each
// follows every change. forward() and backward() move the display date by one
// page of the current view.
class ScheduleController : public QObject
{
    Q_OBJECT
public:
    explicit ScheduleController(QObject *parent = nullptr);

    ScheduleViewKind view() const { return m_view; }
    void setView(ScheduleViewKind view);

    // Never null: a controller starts on the current date and time.
    QDateTime displayDate() const { return m_displayDate; }
    void setDisplayDate(const QDateTime &date);

    // Null until something is selected.
    QDateTime selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QDateTime &date);

    // Days side by side in the timeline view (1 to 31).
    int timelineDays() const { return m_timelineDays; }
    void setTimelineDays(int days);

    void forward();
    void backward();

signals:
    void viewChanged();
    void displayDateChanged();
    void selectedDateChanged();
    void timelineDaysChanged();

private:
    void step(int direction);

    ScheduleViewKind m_view = ScheduleViewKind::Week;
    QDateTime m_displayDate;
    QDateTime m_selectedDate;
    int m_timelineDays = 7;
};
