#include "foundation/records/searchfilters.h"

#include "foundation/text/accents.h"

#include <QStringList>

QList<ClientInfo> getFilteredListClientInfo(const QList<ClientInfo> &list, const QString &query, bool phoneMode,
                                            bool newRecord)
{
    QList<ClientInfo> out;
    if (query.trimmed().isEmpty() || (phoneMode && !newRecord))
        return out;
    for (const ClientInfo &c : list) {
        const QStringList texts =
            phoneMode
                ? QStringList{c.telMaison, c.telCell}
                : QStringList{
                      c.prenomClient, c.nomClient, c.animaux, c.note, c.prenomClient + QLatin1Char(' ') + c.nomClient,
                      c.telMaison,    c.telCell};
        for (const QString &text : texts) {
            if (foldedContains(text, query)) {
                out.append(c);
                break;
            }
        }
    }
    return out;
}

QList<RaceInfo> getFilteredListRaceInfo(const QList<RaceInfo> &list, const QString &query)
{
    QList<RaceInfo> out;
    for (const RaceInfo &race : list) {
        if (foldedContains(race.nomRaceFr, query))
            out.append(race);
    }
    return out;
}
