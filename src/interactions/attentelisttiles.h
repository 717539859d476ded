#pragma once

// What the waiting-list dialog shows of its entries: the numbered tiles,
// each entry's menu and the heading's groomer name.

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/records/attenteinfo.h"
#include "platform/widgets/tilelist.h"
#include "platform/widgets/tilemenu.h"

// The tile of the entry at index (from 0) of the reply: numbered index + 1.
Tile attenteListTile(const AttenteInfo &entry, int index);

// The entry's seven menu items; the contact ones need what they use.
QList<TileMenuEntry> attenteListMenu(const AttenteInfo &entry);
