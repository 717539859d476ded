#pragma once

// The service, breed and settings screens against the stand-in: a web
// service on it, what was posted, and the models made and started.

#include "devservice/lib/devservice.h"
#include "foundation/service/webservice.h"

#include <QtTest>

#include <memory>

using Fields = QList<QPair<QString, QString>>;

struct CatalogueFixture {
    DevService service;
    std::unique_ptr<WebService> web;

    CatalogueFixture()
    {
        service.listen();
        web = std::make_unique<WebService>(service.baseUrl());
    }

    DemoStore &store() { return service.store(); }
    QString key() { return store().accountKey(); }

    int count(const QString &script) const { return int(service.loggedScripts().count(script)); }

    // The fields of the last request to script, the account key first and left out.
    Fields fields(const QString &script)
    {
        const QList<LoggedRequest> &log = service.requestLog();
        for (auto it = log.crbegin(); it != log.crend(); ++it) {
            if (it->script != script)
                continue;
            Fields out = it->fields;
            if (out.isEmpty() || out.first() != qMakePair(QStringLiteral("license"), key()))
                return {{QStringLiteral("license"), QStringLiteral("<not first or wrong>")}};
            out.removeFirst();
            return out;
        }
        return {{QStringLiteral("<not posted>"), script}};
    }

    QString value(const QString &script, const QString &name)
    {
        for (const auto &[field, text] : fields(script)) {
            if (field == name)
                return text;
        }
        return QStringLiteral("<none>");
    }

    const SoinsInfo *soins(const QString &code)
    {
        for (const SoinsInfo &s : store().soins) {
            if (s.codeSoins == code)
                return &s;
        }
        return nullptr;
    }
    RaceInfo *race(const QString &name)
    {
        for (RaceInfo &r : store().races) {
            if (r.nomRaceFr == name)
                return &r;
        }
        return nullptr;
    }
};
