/*
 * Declares a two-field record from one list shared by the class and its .cpp.
 */
#pragma once

#include "foundation/records/record.h"

// clang-format off
#define TYPECASEINFO_FIELDS(X) X(idTypeCase, IdTypeCase) X(typeCase, TypeCase)
// clang-format on

class TypeCaseInfo
{
public:
    BREVANE_RECORD(TypeCaseInfo, TYPECASEINFO_FIELDS, Strict)
};
Q_DECLARE_TYPEINFO(TypeCaseInfo, Q_RELOCATABLE_TYPE);
