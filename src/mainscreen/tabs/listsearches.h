#pragma once

#include <QList>
#include <QString>

#include "foundation/records/attenteinfo.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/soinsinfo.h"

// The list tabs' search texts, which the app bars' fields write (the shown
// list asks again when one of its texts has changed), and the lists they
// last fetched with an empty search.
struct ListSearches {
    QString searchClient, searchRace, searchSoins, searchAttente, searchRecu;
    QString searchModeleHoraire, searchDepense;
    bool afficherClientsInactifs = false;
    QList<ClientInfo> listClientInfo;   // the last client list fetched with an empty search
    QList<SoinsInfo> listSoinsInfo;     // the last service list fetched with an empty search
    bool soinsOrdreChanged = false;     // the next service fetch shows listSoinsInfo as reordered
    QList<AttenteInfo> listAttenteInfo; // the last waiting list fetched with an empty search
    ClientInfo clientToKeep;            // idClient "" while no client is chosen for a merge
    int nbListeAttente = 0;
};
