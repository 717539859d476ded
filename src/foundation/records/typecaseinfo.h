#pragma once

#include "foundation/records/record.h"

// clang-format off
#define TYPECASEINFO_FIELDS(X) X(idTypeCase) X(typeCase)
// clang-format on

class TypeCaseInfo
{
public:
    TYPECASEINFO_FIELDS(BREVANE_DECLARE_FIELD)

    BREVANE_RECORD_STRICT(TypeCaseInfo)
};
Q_DECLARE_TYPEINFO(TypeCaseInfo, Q_RELOCATABLE_TYPE);
