/*
 * Builds a schedule slot from the caller's id, groomer, date and times, and gives it the same
 * client, animal, colour and prices each time.
 */
#pragma once

#include "foundation/records/casehoraire.h"

// A slot of a fixture, with what its texts and colour need.
inline CaseHoraire fixtureSlot(const QString &id, const QString &groomer, const QString &date, const QString &debut,
                               const QString &fin, const QString &type = QStringLiteral("1"),
                               const QString &status = QStringLiteral("3"))
{
    CaseHoraire c;
    c.idCaseHoraire = id;
    c.idToiletteur = groomer;
    c.dateJour = date;
    c.hreDebut = debut;
    c.hreFin = fin;
    // Type and status are codes held as text, "1" and "3" unless the caller passes others.
    c.typeCase = type;
    c.idStatut = status;
    c.couleur = QStringLiteral("#90be6d");
    c.prenomClient = QStringLiteral("Marie");
    c.nomClient = QStringLiteral("Côté");
    c.nomAnimal = QStringLiteral("Filou");
    c.prixFinal = QStringLiteral("120");
    c.prixAvTx = QStringLiteral("137.97");
    return c;
}
