#pragma once

#include "foundation/records/record.h"

// clang-format off
#define CLIENTINFO_FIELDS(X) X(idClient) X(prenomClient) X(nomClient) X(telMaison) X(telCell) \
     X(note) X(courriel) X(codeSMS) X(actif) X(creePar) X(dateCreation) X(rappelAutorise) \
     X(adresseDep) X(note2) X(note3) X(note4) X(anniversaire) X(animaux) X(disableWeb) X(balance)
// clang-format on

class ClientInfo
{
public:
    CLIENTINFO_FIELDS(BREVANE_DECLARE_FIELD)

    BREVANE_RECORD_LENIENT(ClientInfo)
};
Q_DECLARE_TYPEINFO(ClientInfo, Q_RELOCATABLE_TYPE);
