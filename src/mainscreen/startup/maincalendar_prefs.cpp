// The display preferences read once at start, after the groomer load.

#include "mainscreen/maincalendar.h"
#include "foundation/settings/mainpreferences.h"

#include <array>

QString MainCalendar::pensionTimeFormatFor(int minutes)
{
    return minutes > 59 ? QStringLiteral("HH") : QStringLiteral("HH:mm");
}

std::optional<ScheduleViewKind> MainCalendar::calendarViewFromName(const QString &name)
{
    if (name == QLatin1String("CalendarView.week"))
        return ScheduleViewKind::Week;
    if (name == QLatin1String("CalendarView.workWeek"))
        return ScheduleViewKind::WorkWeek;
    if (name == QLatin1String("CalendarView.day"))
        return ScheduleViewKind::Day;
    if (name == QLatin1String("CalendarView.month"))
        return ScheduleViewKind::Month;
    return std::nullopt;
}

QString MainCalendar::calendarViewName(ScheduleViewKind view)
{
    switch (view) {
    case ScheduleViewKind::Week:
        return QStringLiteral("CalendarView.week");
    case ScheduleViewKind::WorkWeek:
        return QStringLiteral("CalendarView.workWeek");
    case ScheduleViewKind::Day:
        return QStringLiteral("CalendarView.day");
    case ScheduleViewKind::Month:
        return QStringLiteral("CalendarView.month");
    case ScheduleViewKind::Timeline:
        break;
    }
    return QStringLiteral("CalendarView.timelineDay");
}

void MainCalendar::loadSharedPref()
{
    const Preferences &prefs = Preferences::shared();

    const QString storedName = MainPrefs::nomToiletteur.read(prefs);

    pensionCellHeight = MainPrefs::pensionCellHeight.read(prefs);
    pensionCellWidth = MainPrefs::pensionCellWidth.read(prefs);
    pensionCellEchelle = MainPrefs::pensionCellEchelle.read(prefs);
    pensionTimeFormat = pensionTimeFormatFor(pensionCellEchelle);
    pensionNbDays = MainPrefs::pensionNbDays.read(prefs);

    fontSize = MainPrefs::sfCalendarFontSize.read(prefs);
    echelle = MainPrefs::sfCalendarEchelle.read(prefs);
    cellHeight = MainPrefs::cellHeight.read(prefs);
    groupRdvWeek = MainPrefs::groupRdvWeek.read(prefs);
    groupRdvDay = MainPrefs::groupRdvDay.read(prefs);
    infoAbrege = MainPrefs::infoAbrege.read(prefs);

    const std::array<bool MainCalendar::*, 7> hideFlags{
        &MainCalendar::hideMonday, &MainCalendar::hideTuesday, &MainCalendar::hideWednesday, &MainCalendar::hideThursday,
        &MainCalendar::hideFriday, &MainCalendar::hideSaturday, &MainCalendar::hideSunday};
    for (int day = 0; day < 7; ++day) {
        const bool hidden = MainPrefs::hideWeekdays[size_t(day)]->read(prefs);
        this->*hideFlags[size_t(day)] = hidden;
        if (hidden)
            nonWorkingDays.append(day + 1);
    }

    mapApp = MainPrefs::mapApp.read(prefs);
    savedBackup = MainPrefs::savedBackup.read(prefs);
    redraw();

    if (const auto view = calendarViewFromName(MainPrefs::lastCalendarView.read(prefs)))
        calendarView = *view;
    mainController->setView(calendarView);

    onSelectToiletteuse(storedName);
}
