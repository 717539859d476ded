/*
 * Narrows client and race lists to the entries matching a typed text. Client matching yields
 * ascending positions, not records; the suggestion variant puts a minimum length in front of it,
 * and the list variant copies out the records at those positions.
 */
#include "foundation/records/searchfilters.h"

#include "foundation/text/accents.h"

QList<qsizetype> filteredClientPositions(const QList<ClientInfo> &list, const QString &query, bool phoneMode,
                                         bool newRecord)
{
    QList<qsizetype> out;
    // A blank query yields no client rather than all of them, and phone mode searches only when
    // newRecord is set.
    if (query.trimmed().isEmpty() || (phoneMode && !newRecord))
        return out;
    // Runs at every key stroke over every client: nothing is copied per client.
    const FoldedSearch search(query);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const ClientInfo &c = list.at(i);
        // The joined name lets a query spanning first and last name match, which neither field
        // alone would.
        const bool found = phoneMode ? search.foundIn(c.telMaison()) || search.foundIn(c.telCell())
                                     : search.foundIn(c.prenomClient()) || search.foundIn(c.nomClient()) ||
                                           search.foundIn(c.animaux()) || search.foundIn(c.note()) ||
                                           search.foundIn({c.prenomClient(), u" ", c.nomClient()}) ||
                                           search.foundIn(c.telMaison()) || search.foundIn(c.telCell());
        if (found)
            out.append(i);
    }
    return out;
}

QList<qsizetype> clientSuggestionPositions(const QList<ClientInfo> &list, const QString &text, bool phoneMode,
                                           bool newRecord)
{
    // Spaces count here: two of them pass outside phone mode, then filteredClientPositions turns
    // them away as blank.
    if (text.size() < (phoneMode ? 4 : 2))
        return {};
    return filteredClientPositions(list, text, phoneMode, newRecord);
}

QList<ClientInfo> clientsAt(const QList<ClientInfo> &list, const QList<qsizetype> &positions)
{
    QList<ClientInfo> out;
    out.reserve(positions.size());
    // Positions must come from this same list, unchanged since, as at() requires an index in
    // range.
    for (const qsizetype i : positions)
        out.append(list.at(i));
    return out;
}

QList<ClientInfo> getFilteredListClientInfo(const QList<ClientInfo> &list, const QString &query, bool phoneMode,
                                            bool newRecord)
{
    return clientsAt(list, filteredClientPositions(list, query, phoneMode, newRecord));
}

QList<RaceInfo> getFilteredListRaceInfo(const QList<RaceInfo> &list, const QString &query)
{
    QList<RaceInfo> out;
    for (const RaceInfo &race : list) {
        if (foldedContains(race.nomRaceFr(), query))
            out.append(race);
    }
    return out;
}
