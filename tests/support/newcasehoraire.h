/*
 * Fills in the page arguments so that a test chooses only the start: the slot id is "0", and the
 * client, animal and care fields stay empty.
 */
#pragma once

// A new appointment's page arguments, for the one groomer Julie (11), at start.

#include <QDateTime>

#include "foundation/shell/pageargs.h"
#include "support/groomers.h"

inline CaseHorairePageArgs newCaseHoraireArgs(const QDateTime &start)
{
    // Designated initializers must keep the order in which the struct declares its fields.
    return CaseHorairePageArgs{.idCaseHoraire = QStringLiteral("0"),
                               .listClientInfo = {},
                               .toiletteurs = groomers({{QStringLiteral("11"), QStringLiteral("Julie")}}),
                               .idToiletteur = QStringLiteral("11"),
                               .start = start,
                               .params = {},
                               .idAttente = {},
                               .idClient = {},
                               .nomAnimal = {},
                               .codeSoins = {}};
}
