#pragma once

#include "foundation/records/record.h"

// clang-format off
#define CATDEPENSEINFO_FIELDS(X) X(idCatDepense) X(descCatDepense) X(compteComptable)
// clang-format on

class CatDepenseInfo
{
public:
    CATDEPENSEINFO_FIELDS(BREVANE_DECLARE_FIELD)

    BREVANE_RECORD_LENIENT(CatDepenseInfo)
};
Q_DECLARE_TYPEINFO(CatDepenseInfo, Q_RELOCATABLE_TYPE);
