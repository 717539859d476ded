/*
 * Holds an animal species as two texts, its id first and then its name.
 */
#pragma once

#include "foundation/records/record.h"

// clang-format off
#define ESPECEINFO_FIELDS(X) X(idEspece, IdEspece) X(nomEspece, NomEspece)
// clang-format on

class EspeceInfo
{
public:
    BREVANE_RECORD(EspeceInfo, ESPECEINFO_FIELDS, Lenient)
};
Q_DECLARE_TYPEINFO(EspeceInfo, Q_RELOCATABLE_TYPE);
