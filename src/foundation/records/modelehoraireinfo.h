/*
 * Keeps a weekly schedule template as twenty-one texts: seven describing the template and its
 * groomer, then a start and an end hour per day, Sunday first. The pairs follow each other in
 * Field, so Sunday's start is index 7 and Wednesday's is 7 + 2 * 3 = 13.
 */
#pragma once

#include "foundation/records/record.h"

// clang-format off
#define MODELEHORAIREINFO_FIELDS(X) X(idModeleHoraire, IdModeleHoraire) X(nomModele, NomModele) \
    X(idToiletteur, IdToiletteur) X(prenomToiletteur, PrenomToiletteur) X(nomToiletteur, NomToiletteur) \
    X(typeModele, TypeModele) X(descModeleFr, DescModeleFr) X(hreDebutDim, HreDebutDim) X(hreFinDim, HreFinDim) \
    X(hreDebutLun, HreDebutLun) X(hreFinLun, HreFinLun) X(hreDebutMar, HreDebutMar) X(hreFinMar, HreFinMar) \
    X(hreDebutMer, HreDebutMer) X(hreFinMer, HreFinMer) X(hreDebutJeu, HreDebutJeu) X(hreFinJeu, HreFinJeu) \
    X(hreDebutVen, HreDebutVen) X(hreFinVen, HreFinVen) X(hreDebutSam, HreDebutSam) X(hreFinSam, HreFinSam)
// clang-format on

class ModeleHoraireInfo
{
public:
    BREVANE_RECORD(ModeleHoraireInfo, MODELEHORAIREINFO_FIELDS, Lenient)
};
Q_DECLARE_TYPEINFO(ModeleHoraireInfo, Q_RELOCATABLE_TYPE);
