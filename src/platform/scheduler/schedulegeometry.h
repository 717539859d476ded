#pragma once

#include <QDate>
#include <QList>
#include <QRectF>
#include <algorithm>

#include "platform/scheduler/schedulecontroller.h"
#include "platform/scheduler/scheduleview.h"

inline bool scheduleIsTimeSlotKind(ScheduleViewKind kind)
{
    return kind == ScheduleViewKind::Day || kind == ScheduleViewKind::Week || kind == ScheduleViewKind::WorkWeek;
}

// Where everything of a ScheduleView goes for its current size, view and
// scroll position: what the painters draw on and the hit tests read.
struct ScheduleGeometry {
    ScheduleViewKind kind = ScheduleViewKind::Week;
    QList<QDate> days;
    qreal width = 0;
    qreal height = 0;
    qreal scrollX = 0;
    qreal scrollY = 0;

    qreal header = 0;     // title row
    qreal viewHeader = 0; // day names row
    qreal allDay = 0;     // all-day strip (time-slot views)
    qreal bodyTop = 0;
    qreal left = 0;      // time ruler, resource names or agenda label width
    qreal column = 0;    // width of a day column
    qreal perMinute = 0; // pixels per minute, down the day or across the timeline
    qreal content = 0;   // height (time slots, timeline rows, agenda) or width (timeline) scrolled
    int allDayLanes = 0;

    // Month view.
    qreal cellHeight = 0;
    qreal agendaTop = 0;

    // Timeline.
    qreal dayWidth = 0;
    qreal rowHeight = 0;
    int rows = 0;

    qreal bodyHeight() const { return std::max<qreal>(0, height - bodyTop); }
};

// An entry where it is drawn.
struct SchedulePlacedTile {
    int entry;
    QRectF rect;
    ScheduleTile::Place place;
    QDate day;
};
