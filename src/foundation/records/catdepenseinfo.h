/*
 * Holds an expense category as three texts; the X list fixes their storage, constructor and JSON
 * order.
 */
#pragma once

#include "foundation/records/record.h"

// clang-format off
#define CATDEPENSEINFO_FIELDS(X) X(idCatDepense, IdCatDepense) X(descCatDepense, DescCatDepense) \
    X(compteComptable, CompteComptable)
// clang-format on

class CatDepenseInfo
{
public:
    BREVANE_RECORD(CatDepenseInfo, CATDEPENSEINFO_FIELDS, Lenient)
};
Q_DECLARE_TYPEINFO(CatDepenseInfo, Q_RELOCATABLE_TYPE);
