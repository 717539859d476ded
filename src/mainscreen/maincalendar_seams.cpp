// What the calendar entries and the boarding timeline fill in. Until then the
// loaded slots are kept as they came and the boarding tab loads nothing.

#include "maincalendar.h"

Result<bool> MainCalendar::fillCalendarFromListCaseHoraire(const QList<CaseHoraire> &list, bool replace)
{
    if (replace)
        listCalendarCaseHoraire.clear();
    for (const CaseHoraire &slot : list)
        lastIdCaseHoraire = slot.idCaseHoraire;
    isLoading = false;
    isRefreshing = false;
    redraw();
    return true;
}

void MainCalendar::reloadPension() {}
