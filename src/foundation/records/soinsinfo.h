/*
 * Declares a record whose single field list feeds both the class and its .cpp, with a short text
 * built from two of the fields.
 */
#pragma once

#include "foundation/records/record.h"

// clang-format off
#define SOINSINFO_FIELDS(X) X(idSoins, IdSoins) X(codeSoins, CodeSoins) X(codeDisplay, CodeDisplay) \
    X(soinsTempsExtra, SoinsTempsExtra) X(tarifExtra, TarifExtra) X(idEspece, IdEspece) X(nomEspece, NomEspece) \
    X(toiletteurs, Toiletteurs) X(descSoins, DescSoins) X(descSoinsWeb, DescSoinsWeb) X(nonUtilise, NonUtilise) \
    X(tarifAbsolu, TarifAbsolu) X(tempsAbsolu, TempsAbsolu) X(dispoWeb, DispoWeb) X(allRaces, AllRaces) \
    X(isExtra, IsExtra) X(idSoinsParent, IdSoinsParent)
// clang-format on

class SoinsInfo
{
public:
    // codeDisplay descSoins
    QString toString() const;

    BREVANE_RECORD(SoinsInfo, SOINSINFO_FIELDS, Strict)
};
// Lets QList move elements as raw bytes, so no field may point into its own record.
Q_DECLARE_TYPEINFO(SoinsInfo, Q_RELOCATABLE_TYPE);
