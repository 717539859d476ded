/*
 * Declares a five-field record from one list that the class and its .cpp both expand, keeping them
 * in step.
 */
#pragma once

#include "foundation/records/record.h"

// clang-format off
#define STATUTINFO_FIELDS(X) X(idStatut, IdStatut) X(statut, Statut) X(couleur, Couleur) X(descCouleur, DescCouleur) \
    X(ordre, Ordre)
// clang-format on

class StatutInfo
{
public:
    BREVANE_RECORD(StatutInfo, STATUTINFO_FIELDS, Lenient)
};
Q_DECLARE_TYPEINFO(StatutInfo, Q_RELOCATABLE_TYPE);
