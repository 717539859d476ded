/*
 * Joins a record's two names, and labels a list in two passes: count the folded first names, then
 * lengthen those that occur more than once.
 */
#include "foundation/records/toiletteurinfo.h"

#include <QHash>

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(ToiletteurInfo, TOILETTEURINFO_FIELDS, "")

QString ToiletteurInfo::toString() const
{
    return prenomToiletteur() + QLatin1Char(' ') + nomToiletteur();
}

QStringList toiletteurLabels(const QList<ToiletteurInfo> &toiletteurs)
{
    QHash<QString, int> counts;
    for (const ToiletteurInfo &t : toiletteurs)
        ++counts[t.prenomToiletteur().trimmed().toCaseFolded()];
    QStringList labels;
    labels.reserve(toiletteurs.size());
    for (const ToiletteurInfo &t : toiletteurs) {
        // "Anne" and "anne " fold to one key with count 2, so both are lengthened, unless the last
        // name is blank.
        const bool shared = counts.value(t.prenomToiletteur().trimmed().toCaseFolded()) > 1;
        labels.append(shared && !t.nomToiletteur().trimmed().isEmpty() ? t.toString() : t.prenomToiletteur());
    }
    return labels;
}
