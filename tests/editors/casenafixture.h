#pragma once

// The non-availability editor's data over the service fixture: the starting
// values of a new or an existing slot, slots put in the store, and the form
// of a save.

#include <memory>

#include "editors/casenaeditor.h"
#include "support/servicefixture.h"

struct CaseNaFixture : ServiceFixture {
    // As the calendar opens the editor: groomer "12", a cell of 2024-05-01 09:00.
    CaseNaPageArgs start(const QString &idCaseHoraire = QStringLiteral("0"))
    {
        return CaseNaPageArgs{.idCaseHoraire = idCaseHoraire,
                              .idToiletteur = QStringLiteral("12"),
                              .dateDebut = QDateTime(QDate(2024, 5, 1), QTime(9, 0)),
                              .params = store().params};
    }

    std::unique_ptr<CaseNaEditor> open(const CaseNaPageArgs &s)
    {
        auto editor = std::make_unique<CaseNaEditor>(*web, key(), s);
        editor->start();
        return editor;
    }

    // A non-availability slot of groomer "12" in the store; returns its id.
    QString addSlot(const QString &typeCase, const QString &descFr, const QString &dateJour, const QString &hreDebut,
                    const QString &hreFin, const QString &noteRDV = QString(), const QString &borderColor = QString())
    {
        CaseHoraire c;
        c.setIdCaseHoraire(store().nextId());
        c.setTypeCase(typeCase);
        c.setDescFr(descFr);
        c.setDateJour(dateJour);
        c.setHreDebut(hreDebut);
        c.setHreFin(hreFin);
        c.setNoteRDV(noteRDV);
        c.setBorderColor(borderColor);
        c.setCouleur(QStringLiteral("#dddddd"));
        c.setIdToiletteur(QStringLiteral("12"));
        store().cases.append(c);
        return c.idCaseHoraire();
    }

    // The form of a save as the editor posts it, after the key.
    static Fields saveFields(const QString &id, const QString &dateJour, const QString &debut, const QString &fin,
                             const QString &type, const QString &note = QString(), const QString &border = QString())
    {
        return {{QStringLiteral("idCaseHoraire"), id},     {QStringLiteral("dateJour"), dateJour},
                {QStringLiteral("hreDebut"), debut},       {QStringLiteral("hreFin"), fin},
                {QStringLiteral("typeCaseHoraire"), type}, {QStringLiteral("idToiletteur"), QStringLiteral("12")},
                {QStringLiteral("noteRDV"), note},         {QStringLiteral("borderColor"), border}};
    }
};
