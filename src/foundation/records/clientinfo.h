/*
 * Keeps a client as twenty texts in one shared block, flags and balance included, so callers
 * convert them. Reordering the list changes what firstField, secondField and the initializer-list
 * constructor refer to.
 */
#pragma once

#include "foundation/records/record.h"

// clang-format off
#define CLIENTINFO_FIELDS(X) X(idClient, IdClient) X(prenomClient, PrenomClient) X(nomClient, NomClient) \
    X(telMaison, TelMaison) X(telCell, TelCell) X(note, Note) X(courriel, Courriel) X(codeSMS, CodeSMS) \
    X(actif, Actif) X(creePar, CreePar) X(dateCreation, DateCreation) X(rappelAutorise, RappelAutorise) \
    X(adresseDep, AdresseDep) X(note2, Note2) X(note3, Note3) X(note4, Note4) X(anniversaire, Anniversaire) \
    X(animaux, Animaux) X(disableWeb, DisableWeb) X(balance, Balance)
// clang-format on

class ClientInfo
{
public:
    BREVANE_RECORD(ClientInfo, CLIENTINFO_FIELDS, Lenient)
};
Q_DECLARE_TYPEINFO(ClientInfo, Q_RELOCATABLE_TYPE);
