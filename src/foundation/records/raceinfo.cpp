/*
 * Defines RaceInfo's declared members and looks up a breed's id by French name, scanning in list
 * order.
 */
#include "foundation/records/raceinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(RaceInfo, RACEINFO_FIELDS, "")

QString getIdRaceInList(const QList<RaceInfo> &list, const QString &name)
{
    for (const RaceInfo &race : list) {
        if (race.nomRaceFr() == name)
            return race.idRace();
    }
    return QStringLiteral("-1");
}
