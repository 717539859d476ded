#pragma once

// The pure parts of the client search panel: the result tiles of the client
// search and their menu, the panel's appointment and availability tiles, the
// service the panel asks availabilities for, the dates it asks them over and
// where choosing one moves the calendar.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "foundation/records/animalclientinfo.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/soinsinfo.h"
#include "foundation/records/toiletteurs.h"
#include "platform/widgets/tilelist.h"
#include "platform/widgets/tilemenu.h"

// The selection dialog's content width for a window width: 140 less, at most 600.
int clientDialogWidth(int windowWidth);

// One client and animal of the search; the notes' labels only when wide.
Tile clientResultTile(const AnimalClientInfo &record, bool wide);
QList<TileMenuEntry> clientResultMenu(const AnimalClientInfo &record);

// An appointment of the animal: a badge of its border and status colours
// (neutral when a colour cannot be read) with its service's first letter.
Tile panelCaseHoraireTile(const CaseHoraire &caseHoraire);
// Its length as "01h30".
QString caseHoraireLength(const CaseHoraire &caseHoraire);

// A proposed availability: groomer, day and hours.
Tile availabilityTile(const CaseHoraire &availability);

// The service the panel shows and its estimated time (decimal hours as the
// service gives it). The kept code when the animal has it; otherwise the
// first service; no service keeps the code with the time "0.00".
struct PanelService {
    QString code;
    QString tempsEstime;
    bool operator==(const PanelService &) const = default;
};
PanelService panelService(const QList<SoinsInfo> &services, const QString &keptCode);

// The availability search's dates: 90 days from the first visible day.
struct DispoRange {
    QString dateDeb;
    QString dateFin;
    bool operator==(const DispoRange &) const = default;
};
DispoRange dispoRange(const QDateTime &dateDebut);

// Where choosing an availability takes the calendar.
enum class ToiletteurMove {
    Keep,            // the shown groomer (or "Tous") shows it already
    SelectAndReload, // inside the visible days: switch and reload
    SetOnly,         // outside them: the move itself reloads
};
struct AvailabilityMove {
    ToiletteurMove toiletteur = ToiletteurMove::Keep;
    QString name;
    QString id;
    QDateTime at;
    bool operator==(const AvailabilityMove &) const = default;
};
// Nothing when the availability's date cannot be read. Its groomer is found
// by id (by first name when it has none); one not listed is kept.
std::optional<AvailabilityMove> availabilityMove(const CaseHoraire &availability, const QString &idToiletteur,
                                                 const QList<QDate> &visibleDates, const Toiletteurs &toiletteurs);
