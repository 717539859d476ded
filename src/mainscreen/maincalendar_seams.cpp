// The calendar entries of loaded slots.

#include "mainscreen/maincalendar.h"

#include "mainscreen/calendar/calendarentries.h"
#include "mainscreen/calendar/calendarloadworker.h"
#include "foundation/ui/toast.h"

EntryBuilderSettings MainCalendar::entryBuilderSettings() const
{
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
    return settings;
}

void MainCalendar::showCalendarEntries(CalendarEntries built, bool replace, int skipped)
{
    publishCalendarEntries(std::move(built), replace, &m_calendar.listCalendarCaseHoraire, &m_calendar.listCalendarCaseHoraireToiletteur);
    m_calendar.isLoading = false;
    m_calendar.isRefreshing = false;
    redraw();
    // One toast for the load, however many slots were left out on the way.
    if (skipped > 0)
        textToast(this, skipped == 1
                            ? QStringLiteral("1 case horaire illisible a été laissée de côté.")
                            : QStringLiteral("%1 cases horaires illisibles ont été laissées de côté.").arg(skipped));
}

Result<bool> MainCalendar::fillCalendarFromListCaseHoraire(const QList<CaseHoraire> &list, bool replace, int unreadable)
{
    m_calendar.isLoading = false;
    redraw();

    // Each slot is shared once by every entry made from it.
    SlotList slotList;
    slotList.reserve(list.size());
    for (const CaseHoraire &slot : list)
        slotList.append(std::make_shared<CaseHoraire>(slot));

    Result<CalendarEntries> built = buildCalendarEntries(slotList, entryBuilderSettings(), &m_calendar.lastIdCaseHoraire);
    if (!built)
        return built.error();
    const int skipped = unreadable + built->skipped;
    showCalendarEntries(std::move(built).value(), replace, skipped);
    return true;
}

void MainCalendar::buildCalendarLoad(quint64 serial, const ServiceReply &reply, QList<CaseHoraire> extra,
                                     std::function<void(CalendarLoadResult)> done)
{
    if (!m_calendarLoads)
        m_calendarLoads = new CalendarLoadWorker(this);
    CalendarLoadJob job{reply, std::move(extra), entryBuilderSettings(), m_calendar.lastIdCaseHoraire};
    m_calendarLoads->start(std::move(job), [this, serial, done = std::move(done)](CalendarLoadResult result) {
        // A load started while this one was being built wins.
        if (serial != m_calendarLoadSerial)
            return;
        m_calendar.lastIdCaseHoraire = result.lastIdCaseHoraire;
        done(std::move(result));
    });
}
