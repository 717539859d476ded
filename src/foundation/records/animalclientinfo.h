#pragma once

#include "foundation/records/record.h"

// clang-format off
#define ANIMALCLIENTINFO_FIELDS(X) X(idClient) X(prenomClient) X(nomClient) X(telMaison) \
     X(telCell) X(tel) X(noteClient) X(courriel) X(actif) X(adresseDep) X(noteClient2) \
     X(noteClient3) X(noteClient4) X(anniversaireClient) X(idAnimal) X(nomAnimal) X(idRace) \
     X(nomRace) X(idEspece) X(nomEspece) X(toiletteurPref) X(noteAnimal) X(tempsEstime) \
     X(tarifEstime) X(anniversaireAnimal)
// clang-format on

class AnimalClientInfo
{
public:
    ANIMALCLIENTINFO_FIELDS(BREVANE_DECLARE_FIELD)

    BREVANE_RECORD_LENIENT(AnimalClientInfo)
};
Q_DECLARE_TYPEINFO(AnimalClientInfo, Q_RELOCATABLE_TYPE);
