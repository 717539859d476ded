// The calendar entries of loaded slots.

#include "mainscreen/maincalendar.h"

#include "mainscreen/calendar/calendarentries.h"
#include "foundation/ui/toast.h"

Result<bool> MainCalendar::fillCalendarFromListCaseHoraire(const QList<CaseHoraire> &list, bool replace, int unreadable)
{
    m_calendar.isLoading = false;
    redraw();

    // Each slot is shared once by every entry made from it.
    SlotList slotList;
    slotList.reserve(list.size());
    for (const CaseHoraire &slot : list)
        slotList.append(std::make_shared<CaseHoraire>(slot));

    EntryBuilderSettings settings;
    ScheduleController *viewController =
        m_groomers.idToiletteur == QLatin1String("1001") && !m_listControllerToiletteur.isEmpty()
            ? m_listControllerToiletteur.first()
            : m_mainController;
    settings.view = viewController->view();
    settings.tous = m_groomers.nomToiletteur == QLatin1String("Tous");
    settings.listToiletteur = m_session.listToiletteur();
    settings.startHour = m_display.startHour;
    settings.endHour = m_display.endHour;
    settings.timeInterval = m_display.timeInterval;
    settings.groupRdvDay = m_display.groupRdvDay;
    settings.groupRdvWeek = m_display.groupRdvWeek;
    settings.infoAbrege = m_display.infoAbrege;
    settings.listStatut = m_calendar.listStatut;

    Result<CalendarEntries> built = buildCalendarEntries(slotList, settings, &m_calendar.lastIdCaseHoraire);
    if (!built)
        return built.error();
    // One toast for the load, however many slots were left out on the way.
    const int skipped = unreadable + built->skipped;
    publishCalendarEntries(std::move(built).value(), replace, &m_calendar.listCalendarCaseHoraire,
                           &m_calendar.listCalendarCaseHoraireToiletteur);
    m_calendar.isLoading = false;
    m_calendar.isRefreshing = false;
    redraw();
    if (skipped > 0)
        textToast(this, skipped == 1
                            ? QStringLiteral("1 case horaire illisible a été laissée de côté.")
                            : QStringLiteral("%1 cases horaires illisibles ont été laissées de côté.").arg(skipped));
    return true;
}
