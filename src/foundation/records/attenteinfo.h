/*
 * Declares a waiting-list record: the registration itself, the client, animal and care it
 * concerns, and the fields of a calendar slot. The class and its .cpp expand the same field list,
 * which keeps the two in step.
 */
#pragma once

#include "foundation/records/record.h"

// clang-format off
#define ATTENTEINFO_FIELDS(X) X(idAttente, IdAttente) X(idToiletteur, IdToiletteur) X(idAnimal, IdAnimal) \
    X(idClient, IdClient) X(idSoins, IdSoins) X(prenomToiletteur, PrenomToiletteur) \
    X(dateInscription, DateInscription) X(noteDispo, NoteDispo) X(codeDisplay, CodeDisplay) X(codeSoins, CodeSoins) \
    X(descSoins, DescSoins) X(nomRace, NomRace) X(nomAnimal, NomAnimal) X(prenomClient, PrenomClient) \
    X(nomClient, NomClient) X(telMaison, TelMaison) X(telCell, TelCell) X(courriel, Courriel) X(adresse, Adresse) \
    X(tarifEstime, TarifEstime) X(tempsEstime, TempsEstime) X(noteClient1, NoteClient1) X(noteClient2, NoteClient2) \
    X(noteClient3, NoteClient3) X(noteClient4, NoteClient4) X(tel, Tel) X(statut, Statut) X(idCase, IdCase) \
    X(dateJourCase, DateJourCase) X(hreDebutCase, HreDebutCase)
// clang-format on

class AttenteInfo
{
public:
    // prenomClient nomClient
    QString toString() const;

    BREVANE_RECORD(AttenteInfo, ATTENTEINFO_FIELDS, Lenient)
};
// Allows QList to move elements bytewise, which holds only while no member refers to its own
// address.
Q_DECLARE_TYPEINFO(AttenteInfo, Q_RELOCATABLE_TYPE);
