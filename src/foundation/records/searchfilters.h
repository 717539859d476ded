#pragma once

// The type-ahead searches over the client and breed lists that the
// appointment editor and the waiting-list screen hold in memory.

#include "foundation/records/clientinfo.h"
#include "foundation/records/raceinfo.h"

#include <QList>
#include <QString>

// Phone mode: the home or cell number contains the query, on a new record
// only. Name mode: first name, last name, animals, note, "first last" or a
// number contains it. Both fold case and accents, keep the list's order, and
// match nothing for a blank query.
QList<ClientInfo> getFilteredListClientInfo(const QList<ClientInfo> &list, const QString &query, bool phoneMode,
                                            bool newRecord);
// The breeds whose folded French name contains the folded query; none for "".
QList<RaceInfo> getFilteredListRaceInfo(const QList<RaceInfo> &list, const QString &query);
