#pragma once

// A groomer list written as the tests read it: ids and first names in pairs.

#include <QPair>
#include <initializer_list>

#include "foundation/records/toiletteurs.h"

inline Toiletteurs groomers(std::initializer_list<QPair<QString, QString>> idsAndNames)
{
    QList<ToiletteurInfo> records;
    for (const auto &[id, prenom] : idsAndNames) {
        ToiletteurInfo t;
        t.setIdToiletteur(id);
        t.setPrenomToiletteur(prenom);
        records.append(t);
    }
    return Toiletteurs(records);
}

// The ids of a list in order, for comparing with what was expected.
inline QStringList idsOf(const Toiletteurs &list)
{
    QStringList ids;
    for (const ToiletteurInfo &t : list.records())
        ids.append(t.idToiletteur());
    return ids;
}

// Groomers known by first name only (ids "1", "2", …); a last "Tous" is the
// list's "Tous" entry.
inline Toiletteurs groomersNamed(QStringList names)
{
    const bool tous = !names.isEmpty() && names.last() == QLatin1String("Tous");
    if (tous)
        names.removeLast();
    QList<ToiletteurInfo> records;
    for (const QString &prenom : names) {
        ToiletteurInfo t;
        t.setIdToiletteur(QString::number(records.size() + 1));
        t.setPrenomToiletteur(prenom);
        records.append(t);
    }
    return tous ? Toiletteurs(records).withTous() : Toiletteurs(records);
}
