#pragma once

// What one tap on a calendar does, from the tap, the screen's state and what
// the earlier taps left; no widget is touched here.

#include <QDateTime>
#include <QString>

#include "foundation/records/casehoraire.h"
#include "foundation/shell/calendarinteractions.h"
#include "platform/scheduler/schedulecontroller.h"

// The remembered first tap.
struct TapMemory {
    QDateTime cellDate;      // null: no cell remembered
    QString idToiletteurTap; // the column of the remembered tap
    QString entryId;         // the entry of the last first tap on one; "" none

    void forgetCell()
    {
        cellDate = QDateTime();
        idToiletteurTap.clear();
    }
};

struct TapInput {
    CalendarTouch touch;
    QString toiletteur; // the tapped column
    MainTab tab = MainTab::Calendar;
    SubPage subPage = SubPage::None;
    ScheduleViewKind view = ScheduleViewKind::Week; // the tapped calendar's
    QDateTime now;
    QDateTime dateDebut;
    QString typeCompte;
};

enum class TapAction {
    Nothing,
    CaseHorairePanel, // the appointment's information panel
    NotePanel,        // a note of the day's
    UnavailablePanel, // another slot's, with its note
    GroupList,        // the list dialog, mode 777
    CancellationList, // the list dialog, mode 888
    OpenCaseHoraire,  // the appointment editor on the entry
    NewCaseHoraire,   // the appointment editor for a new one at start
    OpenUnavailable,  // the non-availability editor on the entry
    OpenAnimal,       // the reminder's animal
    MonthToDay,       // the day view of the tapped day
    SwitchView,       // a 00:00 tap: newView at the day's noon
};

enum class HistoryStep { None, Refused, LoadFrom, MoveStart };

struct TapOutcome {
    TapAction action = TapAction::Nothing;
    QDateTime selectedDate;
    CalendarCaseHoraire entry; // the tapped entry
    bool pensionLists = false;
    QDateTime start;        // of the editor opened
    bool cellToast = false; // the weekday and time at the bottom
    HistoryStep history = HistoryStep::None;
    QDateTime newDateDebut;
    ScheduleViewKind newView = ScheduleViewKind::Day;
};

TapOutcome decideTap(const TapInput &in, TapMemory &memory);
