#pragma once

#include "foundation/records/record.h"

// clang-format off
#define ATTENTEINFO_FIELDS(X) X(idAttente) X(idToiletteur) X(idAnimal) X(idClient) X(idSoins) \
     X(prenomToiletteur) X(dateInscription) X(noteDispo) X(codeDisplay) X(codeSoins) X(descSoins) \
     X(nomRace) X(nomAnimal) X(prenomClient) X(nomClient) X(telMaison) X(telCell) X(courriel) \
     X(adresse) X(tarifEstime) X(tempsEstime) X(noteClient1) X(noteClient2) X(noteClient3) \
     X(noteClient4) X(tel) X(statut) X(idCase) X(dateJourCase) X(hreDebutCase)
// clang-format on

class AttenteInfo
{
public:
    ATTENTEINFO_FIELDS(BREVANE_DECLARE_FIELD)

    // prenomClient nomClient
    QString toString() const;

    BREVANE_RECORD_LENIENT(AttenteInfo)
};
Q_DECLARE_TYPEINFO(AttenteInfo, Q_RELOCATABLE_TYPE);
