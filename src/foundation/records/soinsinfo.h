#pragma once

#include "foundation/records/record.h"

// clang-format off
#define SOINSINFO_FIELDS(X) X(idSoins) X(codeSoins) X(codeDisplay) X(soinsTempsExtra) \
     X(tarifExtra) X(idEspece) X(nomEspece) X(toiletteurs) X(descSoins) X(descSoinsWeb) \
     X(nonUtilise) X(tarifAbsolu) X(tempsAbsolu) X(dispoWeb) X(allRaces) X(isExtra) \
     X(idSoinsParent)
// clang-format on

class SoinsInfo
{
public:
    SOINSINFO_FIELDS(BREVANE_DECLARE_FIELD)

    // codeDisplay descSoins
    QString toString() const;

    BREVANE_RECORD_STRICT(SoinsInfo)
};
Q_DECLARE_TYPEINFO(SoinsInfo, Q_RELOCATABLE_TYPE);
