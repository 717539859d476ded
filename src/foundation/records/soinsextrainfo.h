/*
 * Declares a six-field record from one X-macro list, which both the class macro and the
 * implementation macro in the .cpp expand, so a field is added in one place.
 */
#pragma once

#include "foundation/records/record.h"

// clang-format off
#define SOINSEXTRAINFO_FIELDS(X) X(idSoinsExtra, IdSoinsExtra) X(idCaseHoraire, IdCaseHoraire) \
    X(descSoinsExtra, DescSoinsExtra) X(codeSoinsExtra, CodeSoinsExtra) X(montantSoinsExtra, MontantSoinsExtra) \
    X(dureeSoinsExtra, DureeSoinsExtra)
// clang-format on

class SoinsExtraInfo
{
public:
    // codeSoinsExtra descSoinsExtra
    QString toString() const;

    BREVANE_RECORD(SoinsExtraInfo, SOINSEXTRAINFO_FIELDS, Lenient)
};
Q_DECLARE_TYPEINFO(SoinsExtraInfo, Q_RELOCATABLE_TYPE);
