#pragma once

#include "foundation/records/record.h"

// clang-format off
#define SOINSEXTRAINFO_FIELDS(X) X(idSoinsExtra) X(idCaseHoraire) X(descSoinsExtra) \
     X(codeSoinsExtra) X(montantSoinsExtra) X(dureeSoinsExtra)
// clang-format on

class SoinsExtraInfo
{
public:
    SOINSEXTRAINFO_FIELDS(BREVANE_DECLARE_FIELD)

    // codeSoinsExtra descSoinsExtra
    QString toString() const;

    BREVANE_RECORD_LENIENT(SoinsExtraInfo)
};
Q_DECLARE_TYPEINFO(SoinsExtraInfo, Q_RELOCATABLE_TYPE);
