#pragma once

// The waiting-list screen's data over the service fixture: the clients and
// entries of the store, and the groomer lists as the main screen hands them.

#include <memory>

#include "clients/attente/attenteeditor.h"
#include "support/groomers.h"
#include "support/servicefixture.h"

struct AttenteFixture : ServiceFixture {
    const ClientInfo &client(const QString &id)
    {
        for (const ClientInfo &c : store().clients) {
            if (c.idClient() == id)
                return c;
        }
        qFatal("no client %s", qPrintable(id));
    }
    const AttenteInfo &entry(const QString &id)
    {
        for (const AttenteInfo &a : store().attentes) {
            if (a.idAttente() == id)
                return a;
        }
        qFatal("no entry %s", qPrintable(id));
    }

    // As the main screen opens the page: "Tous" and "1001" last, Julie chosen.
    AttentePageArgs start(const QString &idAttente = QStringLiteral("0"),
                          const QString &idCaseHoraire = QStringLiteral("0"))
    {
        AttentePageArgs s;
        s.idAttente = idAttente;
        s.toiletteurs = groomers({{QStringLiteral("11"), QStringLiteral("Julie")},
                                  {QStringLiteral("12"), QStringLiteral("Marc")},
                                  {QStringLiteral("13"), QStringLiteral("Sophie")}})
                            .withTous();
        s.idToiletteur = QStringLiteral("11");
        s.params = store().params;
        s.idCaseHoraire = idCaseHoraire;
        return s;
    }

    std::unique_ptr<AttenteEditor> open(const AttentePageArgs &s)
    {
        auto editor = std::make_unique<AttenteEditor>(*web, store().accountKey(), s);
        editor->start();
        return editor;
    }

    // The editor once every request it started has been answered.
    std::unique_ptr<AttenteEditor> ready(const AttentePageArgs &s)
    {
        auto editor = open(s);
        settle(*editor);
        return editor;
    }

    static void settle(const AttenteEditor &e)
    {
        if (!QTest::qWaitFor([&e] { return !e.isLoading(); }))
            qWarning("the loads did not end");
    }
};
