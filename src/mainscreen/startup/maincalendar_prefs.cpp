// The display preferences read once at start, after the groomer load.

#include "mainscreen/maincalendar.h"
#include "foundation/settings/mainpreferences.h"

#include <array>

// The leading :: reaches the free function of the same name. Without it the call would find this
// member again and recurse without end.
QString MainCalendar::pensionTimeFormatFor(int minutes)
{
    return ::pensionTimeFormatFor(minutes);
}

// The match is exact and case-sensitive. The timeline name that calendarViewName can return is not
// accepted here, so it gives nullopt like an unknown or empty name.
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
    // Timeline leaves the switch and takes the final return, which also gives a value outside the
    // enum a name. With no default label, compilers can warn when a new view is not handled.
    case ScheduleViewKind::Timeline:
        break;
    }
    return QStringLiteral("CalendarView.timelineDay");
}

void MainCalendar::loadSharedPref()
{
    const Preferences &prefs = Preferences::shared();

    const QString storedName = MainPrefs::nomToiletteur.read(prefs);

    m_display.pensionCellHeight = MainPrefs::pensionCellHeight.read(prefs);
    m_display.pensionCellWidth = MainPrefs::pensionCellWidth.read(prefs);
    m_display.pensionCellEchelle = MainPrefs::pensionCellEchelle.read(prefs);
    // Derived from the scale read on the line above, so it must stay after that read.
    m_display.pensionTimeFormat = pensionTimeFormatFor(m_display.pensionCellEchelle);
    m_display.pensionNbDays = MainPrefs::pensionNbDays.read(prefs);

    m_display.fontSize = MainPrefs::sfCalendarFontSize.read(prefs);
    m_display.echelle = MainPrefs::sfCalendarEchelle.read(prefs);
    m_display.cellHeight = MainPrefs::cellHeight.read(prefs);
    m_display.groupRdvWeek = MainPrefs::groupRdvWeek.read(prefs);
    m_display.groupRdvDay = MainPrefs::groupRdvDay.read(prefs);
    m_display.infoAbrege = MainPrefs::infoAbrege.read(prefs);

    // The stored switches are indexed 0 to 6 while the display counts days 1 to 7: with indexes 5
    // and 6 hidden, days 6 and 7 are appended. The list is not cleared first, so it has to be
    // empty on entry.
    for (int day = 0; day < 7; ++day) {
        const bool hidden = MainPrefs::hideWeekdays[size_t(day)]->read(prefs);
        m_display.hidden(day + 1) = hidden;
        if (hidden)
            m_display.nonWorkingDays.append(day + 1);
    }

    m_display.mapApp = MainPrefs::mapApp.read(prefs);
    m_startup.savedBackup = MainPrefs::savedBackup.read(prefs);
    redraw();

    // A name that is not recognised leaves the view already held, and the controller is then set
    // to whichever view results.
    if (const auto view = calendarViewFromName(MainPrefs::lastCalendarView.read(prefs)))
        m_display.calendarView = *view;
    m_mainController->setView(m_display.calendarView);

    onSelectToiletteuse(storedName);
}
