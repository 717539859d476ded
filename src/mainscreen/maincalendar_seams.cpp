// The calendar entries of loaded slots.

#include "mainscreen/maincalendar.h"

#include "foundation/text/fixedwords.h"
#include "mainscreen/calendar/calendardatasource.h"
#include "mainscreen/calendar/calendarentries.h"
#include "mainscreen/calendar/calendarloadworker.h"
#include "foundation/ui/toast.h"

// Gathers the display, session and groomer state into one value, so that entries can be built
// later, away from the screen, without reading its members.
EntryBuilderSettings MainCalendar::entryBuilderSettings() const
{
    EntryBuilderSettings settings;
    // With all groomers selected, the first controller of the list stands for the others when the
    // view is read. The emptiness test guards first() and falls back to the main controller.
    ScheduleController *viewController =
        m_groomers.idToiletteur == FixedWords::idTous() && !m_listControllerToiletteur.isEmpty()
            ? m_listControllerToiletteur.first()
            : m_mainController;
    settings.view = viewController->view();
    settings.tous = m_groomers.nomToiletteur == FixedWords::tous();
    settings.listToiletteur = m_session.listToiletteur();
    settings.listIdToiletteur = m_session.listIdToiletteur();
    settings.startHour = m_display.startHour;
    settings.endHour = m_display.endHour;
    settings.timeInterval = m_display.timeInterval;
    settings.groupRdvDay = m_display.groupRdvDay;
    settings.groupRdvWeek = m_display.groupRdvWeek;
    settings.infoAbrege = m_display.infoAbrege;
    settings.listStatut = m_calendar.listStatut;
    return settings;
}

// Common end of a load: publishes the entries, lowers the flags and only then redraws, so the
// redraw already sees the load as finished.
void MainCalendar::showCalendarEntries(CalendarEntries built, bool replace, int skipped, CalendarDayIndexes indexes)
{
    publishCalendarEntries(std::move(built), replace, &m_calendar.listCalendarCaseHoraire,
                           &m_calendar.listCalendarCaseHoraireToiletteur);
    // Entries joined here have no index yet: the views make their own.
    m_calendar.dayIndexes = replace ? std::move(indexes) : CalendarDayIndexes();
    m_calendar.isLoading = false;
    m_calendar.isRefreshing = false;
    redraw();
    // One toast for the load, however many slots were left out on the way.
    if (skipped > 0)
        textToast(this, skipped == 1
                            ? QStringLiteral("1 case horaire illisible a été laissée de côté.")
                            : QStringLiteral("%1 cases horaires illisibles ont été laissées de côté.").arg(skipped));
}

// Builds the entries directly in the call, without the worker. When building fails the error is
// returned and the entries shown before stay, though the loading flag is already down.
Result<bool> MainCalendar::fillCalendarFromListCaseHoraire(const QList<CaseHoraire> &list, bool replace, int unreadable)
{
    m_calendar.isLoading = false;
    redraw();

    // Each slot is shared once by every entry made from it.
    SlotList slotList;
    slotList.reserve(list.size());
    for (const CaseHoraire &slot : list)
        slotList.append(std::make_shared<CaseHoraire>(slot));

    Result<CalendarEntries> built =
        buildCalendarEntries(slotList, entryBuilderSettings(), &m_calendar.lastIdCaseHoraire);
    if (!built)
        return built.error();
    // The count is taken before built is moved from in the next step. Two unreadable rows and one
    // slot skipped by the builder give a single toast for 3.
    const int skipped = unreadable + built->skipped;
    showCalendarEntries(std::move(built).value(), replace, skipped);
    return true;
}

quint64 MainCalendar::nextCalendarLoad()
{
    // The number is stored twice: the shared copy travels with each posted load, the plain one is
    // compared when its result returns. After loads 7 and 8 are started, the result of 7 is
    // dropped.
    m_newestCalendarLoad->store(++m_calendarLoadSerial);
    return m_calendarLoadSerial;
}

// serial should come from nextCalendarLoad, since a result whose number is no longer the newest is
// discarded. The builder settings and last id are captured at posting, so later display changes
// don't reach a load already on its way.
void MainCalendar::postCalendarLoad(quint64 serial, const QString &script, const Form &form, QList<CaseHoraire> extra,
                                    bool addToShown, std::function<void(CalendarLoadResult)> done)
{
    CalendarLoadJob job{ServiceReply(), std::move(extra), entryBuilderSettings(), m_calendar.lastIdCaseHoraire,
                        std::nullopt};
    if (addToShown)
        job.addTo = ShownEntries{m_calendar.listCalendarCaseHoraire, m_calendar.listCalendarCaseHoraireToiletteur};
    // A second handle on the same lists, taken before job is moved away. While it is held,
    // changing a shown list in place detaches that list, and this is what isSharedWith detects
    // later.
    std::optional<ShownEntries> shown = job.addTo;
    ::postCalendarLoad(*m_app.webService, script, form, std::move(job), this, m_newestCalendarLoad, serial,
                       [this, serial, shown = std::move(shown),
                        done = std::move(done)](std::optional<CalendarLoadResult> result) mutable {
                           // Copies of the entries shown: the last one goes off the UI thread.
                           auto release = [&shown] {
                               if (shown) {
                                   releaseEntriesLater(std::move(shown->single));
                                   releaseEntriesLater(std::move(shown->columns));
                               }
                           };
                           // A load started while this one was on its way wins.
                           if (!result || serial != m_calendarLoadSerial) {
                               // done is not called for a dropped load, so nothing that must
                               // happen for every load may depend on it.
                               release();
                               return;
                           }
                           // The entries joined off the UI thread stand only if those shown
                           // are still the ones they were joined with.
                           if (result->joined &&
                               !(shown && m_calendar.listCalendarCaseHoraire.isSharedWith(shown->single) &&
                                 m_calendar.listCalendarCaseHoraireToiletteur.isSharedWith(shown->columns)))
                               result->joined.reset();
                           // Has to follow the comparison above, because releasing moves the lists
                           // out of shown.
                           release();
                           // Stored before done runs, so done already finds the new last id in the
                           // calendar state.
                           m_calendar.lastIdCaseHoraire = result->lastIdCaseHoraire;
                           done(std::move(*result));
                       });
}
