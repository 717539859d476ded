#pragma once

// The suggestion tiles of the client and breed type-aheads, shared by every
// form that searches the clients or the breeds as it is typed.

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/records/clientinfo.h"

class TypeAheadField;

enum class SuggestionTiles {
    ClientSearch, // the name search: purple tiles, white text
    Client,       // the phone searches: light blue tiles
    Race,         // the breed search: light blue tiles, the name alone in bold 14 pt
};

// A client's tile: the first and last name on the first line, then "M:" and
// the home phone, "  C:" and the cell phone.
QString clientTileText(const ClientInfo &client);
// The tiles of the clients at these positions of clients.
QStringList clientTileTexts(const QList<ClientInfo> &clients, const QList<qsizetype> &positions);

// Draws the field's suggestions as tiles of that kind: the first line bold,
// the next ones plain, as plain text. The row shown when nothing matches
// keeps its own look.
void setSuggestionTiles(TypeAheadField *field, SuggestionTiles kind);
