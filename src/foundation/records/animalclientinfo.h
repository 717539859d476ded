/*
 * Declares a flat record that joins a client's contact details with one animal's details. The
 * field list is a macro so that the class here and its .cpp expand the same names.
 */
#pragma once

#include "foundation/records/record.h"

// clang-format off
#define ANIMALCLIENTINFO_FIELDS(X) X(idClient, IdClient) X(prenomClient, PrenomClient) X(nomClient, NomClient) \
    X(telMaison, TelMaison) X(telCell, TelCell) X(tel, Tel) X(noteClient, NoteClient) X(courriel, Courriel) \
    X(actif, Actif) X(adresseDep, AdresseDep) X(noteClient2, NoteClient2) X(noteClient3, NoteClient3) \
    X(noteClient4, NoteClient4) X(anniversaireClient, AnniversaireClient) X(idAnimal, IdAnimal) \
    X(nomAnimal, NomAnimal) X(idRace, IdRace) X(nomRace, NomRace) X(idEspece, IdEspece) X(nomEspece, NomEspece) \
    X(toiletteurPref, ToiletteurPref) X(noteAnimal, NoteAnimal) X(tempsEstime, TempsEstime) \
    X(tarifEstime, TarifEstime) X(anniversaireAnimal, AnniversaireAnimal)
// clang-format on

class AnimalClientInfo
{
public:
    BREVANE_RECORD(AnimalClientInfo, ANIMALCLIENTINFO_FIELDS, Lenient)
};
// Lets QList move elements as raw bytes, so no member may depend on its own address.
Q_DECLARE_TYPEINFO(AnimalClientInfo, Q_RELOCATABLE_TYPE);
