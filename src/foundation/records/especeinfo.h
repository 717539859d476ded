#pragma once

#include "foundation/records/record.h"

// clang-format off
#define ESPECEINFO_FIELDS(X) X(idEspece) X(nomEspece)
// clang-format on

class EspeceInfo
{
public:
    ESPECEINFO_FIELDS(BREVANE_DECLARE_FIELD)

    BREVANE_RECORD_LENIENT(EspeceInfo)
};
Q_DECLARE_TYPEINFO(EspeceInfo, Q_RELOCATABLE_TYPE);
