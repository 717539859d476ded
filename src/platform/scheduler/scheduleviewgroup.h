#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class ScheduleView;

// Calendars side by side on one time axis: the same all-day strip height
// (the tallest of them), so their hours line up, one vertical scroll moved
// from any of them, one scroll bar at the right of the last, and one place
// to open on (the earliest any of them would open on). The views must be
// given the same height, hours and slot height.
class ScheduleViewGroup : public QObject
{
    Q_OBJECT
public:
    explicit ScheduleViewGroup(QObject *parent = nullptr);
    ~ScheduleViewGroup() override;

    // The views in the group, left to right; the same list again changes
    // nothing. A view that joins opens on the group's place.
    void setViews(const QList<ScheduleView *> &views);
    QList<ScheduleView *> views() const;

private:
    friend class ScheduleView;
    int allDayLanes() const;
    double openingMinute() const;
    void viewChanged(ScheduleView *view);
    void remove(ScheduleView *view);
    void followScroll(ScheduleView *from, int value);

    QList<ScheduleView *> m_views;
    QList<QMetaObject::Connection> m_connections;
    mutable int m_lanes = -1; // -1: to count again
    bool m_syncing = false;
};
