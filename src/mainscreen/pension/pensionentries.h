#pragma once

// The boarding timeline's rows and entries: one row per boarding groomer, one
// entry per slot, a stay over nights cut into one piece per day, cancelled
// stays set aside for the cancellation list.

#include <QColor>
#include <QList>
#include <QString>

#include "foundation/core/result.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/toiletteurinfo.h"
#include "platform/scheduler/scheduledatasource.h"

// What of the main screen's state the entries are made with.
struct PensionSettings {
    double startHour = 7; // where an opening slot starts
    double endHour = 20;  // where a closing slot ends
    // The salon's opening and closing hours ("HH:mm"), which bound the days of
    // a stay over nights; read only when such a stay is met. One that cannot
    // be read gives way to startHour or endHour.
    QString hreOuverture;
    QString hreFermeture;
};

struct PensionEntries {
    QList<CalendarCaseHoraire> entries; // each on the row of its slot's groomer
    QList<CaseHoraire> cancelled;       // cancelled stays, drawn nowhere
    int skipped = 0;                    // stays left out as unreadable
};

// The entries of the slots, in reply order. A slot whose own date or hours
// cannot be read is left out and counted; the others are drawn.
Result<PensionEntries> makePensionEntries(const QList<CaseHoraire> &records, const PensionSettings &settings);

// The colour of row i: opaque, each component a step of its own modulo 255.
QColor pensionRowColour(int row);

// One row per boarding groomer, in order: first name, id, colour.
QList<ScheduleResource> pensionRows(const QList<ToiletteurInfo> &toiletteurs);

// "812,815,901,-999": the ids of the first count cancelled stays, each
// followed by a comma, then "-999", which names no slot.
QString cancelledStayIds(const QList<CaseHoraire> &cancelled, int count);
