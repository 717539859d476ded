#pragma once

// The waiting-list screen against the stand-in: a web service on it, the
// groomer lists as the main screen hands them, and the fields a request
// carried.

#include "clients/waitinglist/attenteeditor.h"
#include "devservice/lib/devservice.h"
#include "foundation/service/webservice.h"

#include <QtTest>

#include <memory>

using Fields = QList<QPair<QString, QString>>;

struct AttenteFixture {
    DevService service;
    std::unique_ptr<WebService> web;

    AttenteFixture()
    {
        service.listen();
        web = std::make_unique<WebService>(service.baseUrl());
    }

    DemoStore &store() { return service.store(); }

    const ClientInfo &client(const QString &id)
    {
        for (const ClientInfo &c : store().clients) {
            if (c.idClient == id)
                return c;
        }
        qFatal("no client %s", qPrintable(id));
    }
    const AttenteInfo &entry(const QString &id)
    {
        for (const AttenteInfo &a : store().attentes) {
            if (a.idAttente == id)
                return a;
        }
        qFatal("no entry %s", qPrintable(id));
    }

    // As the main screen opens the page: "Tous" and "1001" last, Julie chosen.
    AttenteStart start(const QString &idAttente = QStringLiteral("0"),
                       const QString &idCaseHoraire = QStringLiteral("0"))
    {
        AttenteStart s;
        s.idAttente = idAttente;
        s.listToiletteur = {QStringLiteral("Julie"), QStringLiteral("Marc"), QStringLiteral("Sophie"),
                            QStringLiteral("Tous")};
        s.listIdToiletteur = {QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("1001")};
        s.idToiletteur = QStringLiteral("11");
        s.license = store().accountKey();
        s.params = store().params;
        s.idCaseHoraire = idCaseHoraire;
        return s;
    }

    std::unique_ptr<AttenteEditor> open(const AttenteStart &s)
    {
        auto editor = std::make_unique<AttenteEditor>(*web, s);
        editor->start();
        return editor;
    }

    // The editor once every request it started has been answered.
    std::unique_ptr<AttenteEditor> ready(const AttenteStart &s)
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

    int count(const QString &script) const { return int(service.loggedScripts().count(script)); }

    // The fields of the last request to script, the account key first and left out.
    Fields fields(const QString &script)
    {
        const QList<LoggedRequest> &log = service.requestLog();
        for (auto it = log.crbegin(); it != log.crend(); ++it) {
            if (it->script != script)
                continue;
            Fields out = it->fields;
            if (out.isEmpty() || out.first() != qMakePair(QStringLiteral("license"), store().accountKey()))
                return {{QStringLiteral("license"), QStringLiteral("<not first or wrong>")}};
            out.removeFirst();
            return out;
        }
        return {{QStringLiteral("<not posted>"), script}};
    }
    QString field(const QString &script, const QString &name)
    {
        for (const auto &f : fields(script)) {
            if (f.first == name)
                return f.second;
        }
        return QStringLiteral("<absent>");
    }
};
