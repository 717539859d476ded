#pragma once

// List lookups shared by the screens. They walk from the start, compare
// exactly (case included) and stop at the first match.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The first record whose first field (its own id) equals id; the list's first
// record when none does; nothing for an empty list.
template <class R> std::optional<R> findInAnimalInfoList(const QList<R> &list, const QString &id)
{
    if (list.isEmpty())
        return std::nullopt;
    for (const R &record : list) {
        if (record.firstField() == id)
            return record;
    }
    return list.first();
}

// The first field of the first record whose second field equals label, else "0".
template <class R> QString getIdTypeCaseInList(const QList<R> &list, const QString &label)
{
    for (const R &record : list) {
        if (record.secondField() == label)
            return record.firstField();
    }
    return QStringLiteral("0");
}
