#pragma once

// Turning loaded slots into the entries the calendars draw: one entry per
// slot, split stays, merged cancellations of a day and groups of
// appointments that start together.

#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

#include "foundation/records/casehoraire.h"
#include "foundation/records/statutinfo.h"
#include "foundation/records/toiletteurs.h"
#include "platform/scheduler/schedulecontroller.h"
#include "platform/scheduler/schedulelayout.h"

using SlotList = QList<std::shared_ptr<CaseHoraire>>;
using EntryList = QList<CalendarCaseHoraire>;

// What of the main screen's state the entry builder reads.
struct EntryBuilderSettings {
    ScheduleViewKind view = ScheduleViewKind::Week;
    bool tous = false;       // all groomers side by side
    Toiletteurs toiletteurs; // one column each, no "Tous"
    double startHour = 7;
    double endHour = 20;
    int timeInterval = 30; // minutes per time slot
    bool groupRdvDay = false;
    bool groupRdvWeek = false;
    bool infoAbrege = false;
    QList<StatutInfo> listStatut;
};

struct CalendarEntries {
    EntryList single;         // the one-groomer calendar
    QList<EntryList> columns; // one list per groomer column, in the groomers' order
    int skipped = 0;          // slots left out as unreadable
};

// A list made of the one shown before (base) followed by new entries, and
// the days (Julian day numbers) the new ones are drawn on: the views redraw
// only those.
struct CalendarAddition {
    EntryList base;
    QSet<qint64> days;
};

// The day indexes of a CalendarEntries' lists, built beside them; a null
// index leaves the view to build its own. Lists joined to those shown also
// say what they add (none: they replace them).
struct CalendarDayIndexes {
    std::shared_ptr<const ScheduleDayIndex> single;
    QList<std::shared_ptr<const ScheduleDayIndex>> columns;
    std::optional<CalendarAddition> singleAdded;
    QList<std::optional<CalendarAddition>> columnsAdded;
};

// Builds the entries of the slots, in their order. A slot whose date or hours
// cannot be read is left out and counted, so one bad row does not hide the
// others; any other odd field still draws the slot. Only a failure of the
// whole (the day's cancellations) fails the build.
// lastIdCaseHoraire names the last slot handled.
Result<CalendarEntries> buildCalendarEntries(const SlotList &slotList, const EntryBuilderSettings &settings,
                                             QString *lastIdCaseHoraire = nullptr);

// The fill of a slot's entry: its colour, or a neutral one when that cannot
// be read (a colour text that is no colour, an amount that is no number), so
// the slot is still drawn.
QColor slotFill(const CaseHoraire &slot);

// The entry that stands for appointments starting together (at least one).
Result<CalendarCaseHoraire> getInfosFromListCaseHoraire(const SlotList &caseHoraires,
                                                        const QList<StatutInfo> &listStatut);

// Adds built entries to those shown (or replaces them), keeping their order.
void publishCalendarEntries(CalendarEntries built, bool replace, EntryList *single, QList<EntryList> *columns);
