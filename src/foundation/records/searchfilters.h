#pragma once

// The type-ahead searches over the client and breed lists that the
// appointment editor and the waiting-list screen hold in memory.

#include <QList>
#include <QString>

#include "foundation/records/clientinfo.h"
#include "foundation/records/raceinfo.h"

// Phone mode: the home or cell number contains the query, on a new record
// only. Name mode: first name, last name, animals, note, "first last" or a
// number contains it. Both fold case and accents, keep the list's order, and
// match nothing for a blank query.
QList<ClientInfo> getFilteredListClientInfo(const QList<ClientInfo> &list, const QString &query, bool phoneMode,
                                            bool newRecord);
// The positions in list of the clients getFilteredListClientInfo gives, in
// order: a type-ahead over tens of thousands lists them without copying one.
QList<qsizetype> filteredClientPositions(const QList<ClientInfo> &list, const QString &query, bool phoneMode,
                                         bool newRecord);
// What a client type-ahead suggests: nothing for fewer than two characters
// (four in phone mode), else filteredClientPositions.
QList<qsizetype> clientSuggestionPositions(const QList<ClientInfo> &list, const QString &text, bool phoneMode,
                                           bool newRecord);
QList<ClientInfo> clientsAt(const QList<ClientInfo> &list, const QList<qsizetype> &positions);
// The breeds whose folded French name contains the folded query; none for "".
QList<RaceInfo> getFilteredListRaceInfo(const QList<RaceInfo> &list, const QString &query);
