// The calendar entries of loaded slots.

#include "mainscreen/maincalendar.h"

#include "mainscreen/calendar/calendarentries.h"
#include "mainscreen/calendar/calendarloadworker.h"
#include "foundation/ui/toast.h"

EntryBuilderSettings MainCalendar::entryBuilderSettings() const
{
    EntryBuilderSettings settings;
    ScheduleController *viewController = idToiletteur == QLatin1String("1001") && !listControllerToiletteur.isEmpty()
                                             ? listControllerToiletteur.first()
                                             : mainController;
    settings.view = viewController->view();
    settings.tous = nomToiletteur == QLatin1String("Tous");
    settings.listToiletteur = m_session.listToiletteur();
    settings.startHour = startHour;
    settings.endHour = endHour;
    settings.timeInterval = timeInterval;
    settings.groupRdvDay = groupRdvDay;
    settings.groupRdvWeek = groupRdvWeek;
    settings.infoAbrege = infoAbrege;
    settings.listStatut = listStatut;
    return settings;
}

void MainCalendar::showCalendarEntries(CalendarEntries built, bool replace, int skipped)
{
    publishCalendarEntries(std::move(built), replace, &listCalendarCaseHoraire, &listCalendarCaseHoraireToiletteur);
    isLoading = false;
    isRefreshing = false;
    redraw();
    // One toast for the load, however many slots were left out on the way.
    if (skipped > 0)
        textToast(this, skipped == 1
                            ? QStringLiteral("1 case horaire illisible a été laissée de côté.")
                            : QStringLiteral("%1 cases horaires illisibles ont été laissées de côté.").arg(skipped));
}

Result<bool> MainCalendar::fillCalendarFromListCaseHoraire(const QList<CaseHoraire> &list, bool replace, int unreadable)
{
    isLoading = false;
    redraw();

    // Each slot is shared once by every entry made from it.
    SlotList slotList;
    slotList.reserve(list.size());
    for (const CaseHoraire &slot : list)
        slotList.append(std::make_shared<CaseHoraire>(slot));

    Result<CalendarEntries> built = buildCalendarEntries(slotList, entryBuilderSettings(), &lastIdCaseHoraire);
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
    CalendarLoadJob job{reply, std::move(extra), entryBuilderSettings(), lastIdCaseHoraire};
    m_calendarLoads->start(std::move(job), [this, serial, done = std::move(done)](CalendarLoadResult result) {
        // A load started while this one was being built wins.
        if (serial != m_calendarLoadSerial)
            return;
        lastIdCaseHoraire = result.lastIdCaseHoraire;
        done(std::move(result));
    });
}
