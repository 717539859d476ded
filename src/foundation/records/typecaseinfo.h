#pragma once

#include "foundation/records/record.h"

#define TYPECASEINFO_FIELDS(X) X(idTypeCase) X(typeCase)

class TypeCaseInfo {
public:
    TYPECASEINFO_FIELDS(BREVANE_DECLARE_FIELD)

    BREVANE_RECORD_STRICT(TypeCaseInfo)
};
Q_DECLARE_TYPEINFO(TypeCaseInfo, Q_RELOCATABLE_TYPE);
