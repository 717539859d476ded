/*
 * Generates AnimalInfo's record code and adds a display text and a lookup by name.
 */
#include "foundation/records/animalinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(AnimalInfo, ANIMALINFO_FIELDS, "")

QString AnimalInfo::toString() const
{
    return nomAnimal() + QLatin1String(" (") + nomRace() + QLatin1Char(')');
}

QString getIdAnimalInList(const QList<AnimalInfo> &list, const QString &name)
{
    for (const AnimalInfo &animal : list) {
        // The comparison is case-sensitive: "rex" does not find "Rex".
        if (animal.nomAnimal() == name)
            return animal.idAnimal();
    }
    return QStringLiteral("0");
}
