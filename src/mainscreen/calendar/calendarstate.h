#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QString>
#include <optional>

#include "foundation/records/animalclientinfo.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/statutinfo.h"
#include "mainscreen/calendar/calendardatasource.h"
#include "mainscreen/calendar/calendardisplay.h"
#include "mainscreen/calendar/calendarentries.h"
#include "mainscreen/calendar/toiletteurselection.h"

// What the calendar shows and where it stands: how it is drawn, which
// groomer it shows, its loads' flags, the dates, the entries built from the
// loaded slots and what the last taps chose.
struct CalendarState {
    CalendarDisplay display;
    ToiletteurSelection toiletteurs;
    bool isLoading = true; // the overlay covers the calendar until the first load ends
    bool isRefreshing = false;
    bool isOffline = false;
    QDateTime selectedDate;
    QDateTime dateDebut;
    std::optional<QList<QDate>> lastViewChange; // the visible dates last reported
    std::optional<QList<QDate>> lastAskedDates; // the visible dates the calendar last asked for
    QList<CalendarCaseHoraire> listCalendarCaseHoraire;
    QList<QList<CalendarCaseHoraire>> listCalendarCaseHoraireToiletteur;
    CalendarDayIndexes dayIndexes; // of the two lists above, when built with them
    QString lastIdCaseHoraire;     // the slot the entry builder handled last, for a failed load's toast
    QDateTime menuDate;            // the date-time the calendar's menus and "Appliquer horaire" work on
    QPoint tapPosition;            // last press on the calendar area or the boarding timeline, window coordinates
    QList<StatutInfo> listStatut;  // the slot editors call it listStatutInfo
    QList<CaseHoraire> listDispo;  // availabilities of the client search panel
    AnimalClientInfo selectedAnimalClientInfo;
    QString codeSoins;
};
