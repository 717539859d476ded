// The calendar entries of loaded slots.

#include "mainscreen/maincalendar.h"

#include "mainscreen/calendar/calendarentries.h"
#include "foundation/ui/toast.h"

Result<bool> MainCalendar::fillCalendarFromListCaseHoraire(const QList<CaseHoraire> &list, bool replace, int unreadable)
{
    isLoading = false;
    redraw();

    // Each slot is shared once by every entry made from it.
    SlotList slotList;
    slotList.reserve(list.size());
    for (const CaseHoraire &slot : list)
        slotList.append(std::make_shared<CaseHoraire>(slot));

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

    Result<CalendarEntries> built = buildCalendarEntries(slotList, settings, &lastIdCaseHoraire);
    if (!built)
        return built.error();
    // One toast for the load, however many slots were left out on the way.
    const int skipped = unreadable + built->skipped;
    publishCalendarEntries(std::move(built).value(), replace, &listCalendarCaseHoraire,
                           &listCalendarCaseHoraireToiletteur);
    isLoading = false;
    isRefreshing = false;
    redraw();
    if (skipped > 0)
        textToast(this, skipped == 1
                            ? QStringLiteral("1 case horaire illisible a été laissée de côté.")
                            : QStringLiteral("%1 cases horaires illisibles ont été laissées de côté.").arg(skipped));
    return true;
}
