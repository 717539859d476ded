#pragma once

#include "foundation/records/record.h"

// clang-format off
#define MODELEHORAIREINFO_FIELDS(X) X(idModeleHoraire) X(nomModele) X(idToiletteur) \
     X(prenomToiletteur) X(nomToiletteur) X(typeModele) X(descModeleFr) X(hreDebutDim) \
     X(hreFinDim) X(hreDebutLun) X(hreFinLun) X(hreDebutMar) X(hreFinMar) X(hreDebutMer) \
     X(hreFinMer) X(hreDebutJeu) X(hreFinJeu) X(hreDebutVen) X(hreFinVen) X(hreDebutSam) \
     X(hreFinSam)
// clang-format on

class ModeleHoraireInfo
{
public:
    MODELEHORAIREINFO_FIELDS(BREVANE_DECLARE_FIELD)

    BREVANE_RECORD_LENIENT(ModeleHoraireInfo)
};
Q_DECLARE_TYPEINFO(ModeleHoraireInfo, Q_RELOCATABLE_TYPE);
