/*
 * Declares a five-field record; the list is written once because the class and its .cpp must
 * expand the same fields.
 */
#pragma once

#include "foundation/records/record.h"

// clang-format off
#define TAILLEINFO_FIELDS(X) X(idTaille, IdTaille) X(taille, Taille) X(codeTaille, CodeTaille) X(idEspece, IdEspece) \
    X(espece, Espece)
// clang-format on

class TailleInfo
{
public:
    BREVANE_RECORD(TailleInfo, TAILLEINFO_FIELDS, Lenient)
};
Q_DECLARE_TYPEINFO(TailleInfo, Q_RELOCATABLE_TYPE);
