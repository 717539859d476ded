/*
 * Declares the record of one animal, with a display text and a search that turns an animal's name
 * into its id. The class and its .cpp both expand the one field list, so a field is added or
 * removed there.
 */
#pragma once

#include "foundation/records/record.h"

// clang-format off
#define ANIMALINFO_FIELDS(X) X(idAnimal, IdAnimal) X(idClient, IdClient) X(nomAnimal, NomAnimal) X(idRace, IdRace) \
    X(nomRace, NomRace) X(idEspece, IdEspece) X(nomEspece, NomEspece) X(soinsTempsExtra, SoinsTempsExtra) \
    X(tarifExtra, TarifExtra) X(codeDifficulte, CodeDifficulte) X(codeDegriffe, CodeDegriffe) \
    X(dateRappel, DateRappel) X(rappelAutorise, RappelAutorise) X(rappelAEnvoyer, RappelAEnvoyer) \
    X(toiletteurPref, ToiletteurPref) X(note, Note) X(tempsEstime, TempsEstime) X(tarifEstime, TarifEstime) \
    X(actif, Actif) X(anniversaireAnimal, AnniversaireAnimal) X(image1, Image1) X(image2, Image2)
// clang-format on

class AnimalInfo
{
public:
    // nomAnimal (nomRace)
    QString toString() const;

    BREVANE_RECORD(AnimalInfo, ANIMALINFO_FIELDS, Lenient)
};
// QList may relocate elements by copying bytes; a member that points into its own object would
// break this.
Q_DECLARE_TYPEINFO(AnimalInfo, Q_RELOCATABLE_TYPE);

// idAnimal of the first animal named exactly name; "0" when none is.
QString getIdAnimalInList(const QList<AnimalInfo> &list, const QString &name);
