#pragma once

#include <QList>
#include <QString>
#include <array>

#include "platform/scheduler/scheduleview.h"

// How the calendars and the boarding timeline are drawn: read from the
// preferences at start-up, changed by the side menu's display options.
struct CalendarDisplay {
    double startHour = 7.5;
    double endHour = 20;
    double cellHeight = 35;
    int timeInterval = 15;
    double fontSize = 10;
    double echelle = 15;
    bool groupRdvWeek = true;
    bool groupRdvDay = true;
    bool infoAbrege = true;
    bool hideMonday = false, hideTuesday = false, hideWednesday = false, hideThursday = false, hideFriday = false,
         hideSaturday = false, hideSunday = false;
    QList<int> nonWorkingDays; // Monday 1 .. Sunday 7
    ScheduleViewKind calendarView = ScheduleViewKind::Week;
    ScheduleViewKind calendarViewOnReturn = ScheduleViewKind::WorkWeek;
    // The boarding timeline.
    double pensionCellHeight = -1;
    double pensionCellWidth = -1;
    int pensionCellEchelle = 60;
    QString pensionTimeFormat = QStringLiteral("HH");
    int pensionNbDays = 1;
    // The maps program an address opens in.
    QString mapApp;

    // The hide flag of a weekday, Monday 1 .. Sunday 7.
    bool &hidden(int day) { return this->*hideFlags()[size_t(day - 1)]; }
    bool hidden(int day) const { return this->*hideFlags()[size_t(day - 1)]; }

private:
    static constexpr std::array<bool CalendarDisplay::*, 7> hideFlags()
    {
        return {&CalendarDisplay::hideMonday,   &CalendarDisplay::hideTuesday, &CalendarDisplay::hideWednesday,
                &CalendarDisplay::hideThursday, &CalendarDisplay::hideFriday,  &CalendarDisplay::hideSaturday,
                &CalendarDisplay::hideSunday};
    }
};

// The boarding timeline's hour labels for its cell scale in minutes.
inline QString pensionTimeFormatFor(int minutes)
{
    return minutes > 59 ? QStringLiteral("HH") : QStringLiteral("HH:mm");
}
