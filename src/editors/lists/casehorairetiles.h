#pragma once

// What the appointment tiles show and offer, as pure functions of one
// record: the tile texts of the editor's list and of the main screen's list
// dialog in its three modes, the badge, the counts of a client's list and the
// entries of the status, action and SMS menus of each screen.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "editors/actions/actiontexts.h"
#include "foundation/records/casehoraire.h"
#include "platform/widgets/tilelist.h"
#include "platform/widgets/tilemenu.h"

// The list modes of the main screen's list dialog.
namespace ListMode
{
inline constexpr int groupe = 777;             // the appointments of a calendar group
inline constexpr int annulations = 888;        // the cancellations of a day
inline constexpr int annulationsPension = 734; // the boarding cancellations
} // namespace ListMode

// The length of an appointment, "01h30"; a stay of a day or more keeps its
// whole hours ("40h00"). "--h--" when an hour does not read.
QString dureeTexte(const CaseHoraire &record);

// The badge: the first character of the service code (a blank for none), the
// status colour and the border colour (none for "" or an unreadable text; an
// unreadable status colour shows grey).
QString badgeText(const CaseHoraire &record);
QColor badgeColor(const CaseHoraire &record);
QColor badgeFrameColor(const CaseHoraire &record);

struct TileTexts {
    QStringList title;
    QStringList subtitle;
    QString trailing; // the price of the editor's tile
};
TileTexts editorTileTexts(const CaseHoraire &record);
// Empty texts for an unknown mode.
TileTexts mainTileTexts(const CaseHoraire &record, int mode);
// The painted tile of those texts, its badge and its dots button ("menu").
Tile caseHoraireTile(const CaseHoraire &record, const TileTexts &texts);

struct CaseHoraireCounts {
    int nbRdv = 0;
    int nbAnnulation = 0; // appointments ("1") cancelled ("99")
    int nbNoShow = 0;     // appointments ("1") not shown up ("4")
};
CaseHoraireCounts countCaseHoraires(const QList<CaseHoraire> &records);

// The badge's status menu, the same on the three screens.
QList<TileMenuEntry> getStatutMenuItems(const CaseHoraire &record);
// The dots menu of the editor's and the client screen's tiles.
QList<TileMenuEntry> getRdvMenuItems(const CaseHoraire &record, ActionScreen screen);
// The dots menu of the main screen's tiles.
QList<TileMenuEntry> mainCaseHoraireMenuItems(const CaseHoraire &record);
// The SMS sub-menu; labels are the values without blanks, line breaks as blanks.
QList<TileMenuEntry> getSmsMenuItems();

// The status id a status-menu value sets, none for an unknown value.
std::optional<QString> statutOfValue(const QString &value);

// The status menu's and the action menus' confirmation of "annuler".
struct Confirmation {
    QString title;
    QString text;
};
Confirmation annulationConfirmation();
Confirmation suppressionConfirmation();
