#pragma once

// The appointment editor's data over the service fixture: the starting
// values of each situation and the appointments a test needs.

#include <memory>

#include "editors/casehoraireeditor.h"
#include "support/groomers.h"
#include "support/servicefixture.h"

struct EditorFixture : ServiceFixture {
    EditorFixture()
    {
        // The editor's cases are written for an animal with one photo; the
        // demo's first animal has two.
        for (AnimalInfo &a : service.store().animaux)
            a.setImage2(QString());
        for (CaseHoraire &c : service.store().cases)
            c.setImage2(QString());
    }

    // As the main screen opens the editor: its groomer lists end with "Tous".
    CaseHorairePageArgs start(const QString &idCaseHoraire = QStringLiteral("0"))
    {
        CaseHorairePageArgs s;
        s.idCaseHoraire = idCaseHoraire;
        s.toiletteurs = groomers({{QStringLiteral("11"), QStringLiteral("Julie")},
                                  {QStringLiteral("12"), QStringLiteral("Marc")},
                                  {QStringLiteral("13"), QStringLiteral("Sophie")}})
                            .withTous();
        s.idToiletteur = QStringLiteral("12");
        s.start = QDateTime(QDate(2024, 5, 15), QTime(10, 30));
        s.params = service.store().params;
        s.idAttente = QStringLiteral("0");
        return s;
    }

    std::unique_ptr<CaseHoraireEditor> open(const CaseHorairePageArgs &s)
    {
        auto editor = std::make_unique<CaseHoraireEditor>(*web, service.store().accountKey(), s, storage.get());
        editor->start();
        return editor;
    }

    // An appointment with extras, for a service every breed offers.
    CaseHoraire *caseWithExtras()
    {
        for (CaseHoraire &c : store().cases) {
            for (const SoinsExtraInfo &e : store().soinsExtras) {
                if (e.idCaseHoraire() == c.idCaseHoraire()) {
                    c.setCodeDisplay(QStringLiteral("BAIN"));
                    return &c;
                }
            }
        }
        return nullptr;
    }
};

inline QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}
