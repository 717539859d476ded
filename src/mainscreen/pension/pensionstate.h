#pragma once

#include <QList>
#include <QStringList>

#include "foundation/records/casehoraire.h"

class CalendarCaseHoraireDataSource;

// The boarding timeline's rows and entries and the cancelled stays of its last load.
struct PensionState {
    CalendarCaseHoraireDataSource *events = nullptr; // the timeline's entries and rows
    QStringList nameCollection;                      // the rows' names: the boarding groomers' first names
    QList<CaseHoraire> listAnnulationPension;        // cancelled stays of the last boarding load
    int nbAnnulationPension = 0;
};
