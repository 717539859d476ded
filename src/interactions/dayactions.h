#pragma once

// The cell menu's items and the requests of its day actions, as data.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

#include "foundation/records/paramappinfo.h"
#include "foundation/ui/theme.h"

enum class CellAction {
    None,
    NewCaseHoraire,
    Unavailable,
    OpeningClosing,
    Holidays,
    DayOff,
    Pause,
    Lunch,
    Template,
    NoteOfDay,
    AttenteList,
    RecomputeAvailabilities,
    Paste,
};

struct CellMenuItem {
    QString title;
    Theme::Icon icon;
    CellAction action;
};

// The twelve items in their order, every one always shown.
const QList<CellMenuItem> &cellMenuItems();
// The item of a title, compared character for character.
CellAction cellMenuAction(const QString &title);

// One request of a day action: its fields after "license", in order.
struct DayRequest {
    QString script;
    QList<QPair<QString, QString>> fields;
    bool overlay = true; // the busy overlay covers the calendar meanwhile
};

// Decimal hours in their shortest text with a point (9.0, 12.5).
QString dayHours(const QTime &time);

DayRequest noteJourRequest(const QDateTime &date, const QString &idToiletteur);
// A pause ("-7", 30 minutes) or lunch ("-3", 60 minutes) from the cell;
// nothing when it would run past midnight.
std::optional<DayRequest> pauseRequest(const QDateTime &start, int minutes, const QString &typeCaseHoraire,
                                       const QString &idToiletteur);
// Holidays ("-4") or a day off ("-5"); the salon's hours, 09:00 and 18:00
// when unset; nothing when one cannot be read.
std::optional<DayRequest> congeRequest(const QDateTime &date, const ParamAppInfo &params,
                                       const QString &typeCaseHoraire, const QString &idToiletteur);
std::optional<DayRequest> ouvertureFermetureRequest(const QDateTime &date, const ParamAppInfo &params,
                                                    const QString &idToiletteur);
DayRequest calculateDispoRequest(const QString &idToiletteur, const QString &dateJour);

// Four decimals, as the paste sends its start.
QString pasteHours(const QTime &time);
