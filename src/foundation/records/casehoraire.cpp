/*
 * Generates CaseHoraire's record code, its short display text and the calendar's placeholder
 * entry.
 */
#include "foundation/records/casehoraire.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(CaseHoraire, CASEHORAIRE_FIELDS, "idRecu")

QString CaseHoraire::toString() const
{
    return nomAnimal() + QLatin1String(" (") + nomClient() + QLatin1Char(')');
}

CalendarCaseHoraire CalendarCaseHoraire::placeholder()
{
    CalendarCaseHoraire entry;
    entry.from = QDateTime::currentDateTime();
    // Copied rather than read from the clock again, so both ends are the same instant.
    entry.fin = entry.from;
    entry.couleurFond = Qt::white;
    return entry;
}
