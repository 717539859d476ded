#pragma once

#include "foundation/records/record.h"

// clang-format off
#define ANIMALINFO_FIELDS(X) X(idAnimal) X(idClient) X(nomAnimal) X(idRace) X(nomRace) X(idEspece) \
     X(nomEspece) X(soinsTempsExtra) X(tarifExtra) X(codeDifficulte) X(codeDegriffe) X(dateRappel) \
     X(rappelAutorise) X(rappelAEnvoyer) X(toiletteurPref) X(note) X(tempsEstime) X(tarifEstime) \
     X(actif) X(anniversaireAnimal) X(image1) X(image2)
// clang-format on

class AnimalInfo
{
public:
    ANIMALINFO_FIELDS(BREVANE_DECLARE_FIELD)

    // nomAnimal (nomRace)
    QString toString() const;

    BREVANE_RECORD_LENIENT(AnimalInfo)
};
Q_DECLARE_TYPEINFO(AnimalInfo, Q_RELOCATABLE_TYPE);

// idAnimal of the first animal named exactly name; "0" when none is.
QString getIdAnimalInList(const QList<AnimalInfo> &list, const QString &name);
