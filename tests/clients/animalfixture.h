#pragma once

// The animal screen against the stand-in: a web service and a cloud storage
// on it, a Documents folder of its own, pictures written for the picker, and
// the fields the screen posted.

#include "clients/animaleditor.h"
#include "devservice/lib/devservice.h"
#include "foundation/io/files.h"
#include "foundation/service/webservice.h"
#include "platform/net/cloudstorage.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Fields = QList<QPair<QString, QString>>;

struct AnimalFixture {
    QTemporaryDir dir;
    DevService service;
    std::unique_ptr<WebService> web;
    std::unique_ptr<CloudStorage> storage;

    AnimalFixture()
    {
        service.listen();
        web = std::make_unique<WebService>(service.baseUrl());
        storage = std::make_unique<CloudStorage>(service.baseUrl(), QStringLiteral("demo-bucket"));
        setDocumentsFolder(dir.filePath(QStringLiteral("Documents")));
    }
    ~AnimalFixture() { setDocumentsFolder(QString()); }

    DemoStore &store() { return service.store(); }
    QString dataFolder() const { return utilLocalPath(); }

    // As the client screen opens the page: the groomer names end with "Tous".
    AnimalStart start(const QString &idAnimal = QStringLiteral("0"))
    {
        AnimalStart s;
        s.idAnimal = idAnimal;
        s.idClient = store().clients.first().idClient;
        s.license = store().accountKey();
        s.params = store().params;
        s.listToiletteur = {QStringLiteral("Julie"), QStringLiteral("Marc"), QStringLiteral("Sophie"),
                            QStringLiteral("Tous")};
        s.today = QDate(2024, 5, 15);
        return s;
    }

    std::unique_ptr<AnimalEditor> open(const AnimalStart &s)
    {
        auto editor = std::make_unique<AnimalEditor>(*web, s, storage.get());
        editor->start();
        return editor;
    }

    // The editor once its loads have ended.
    std::unique_ptr<AnimalEditor> ready(const QString &idAnimal = QStringLiteral("0"))
    {
        auto editor = open(start(idAnimal));
        AnimalEditor *e = editor.get();
        if (!QTest::qWaitFor([e] { return !e->isLoading(); }))
            qWarning("the loads did not end");
        return editor;
    }

    // An animal of the first client in the store; returns its id.
    QString addAnimal(const QString &name, const QString &image1 = QString(), const QString &image2 = QString())
    {
        AnimalInfo a;
        a.idAnimal = store().nextId();
        a.idClient = store().clients.first().idClient;
        a.nomAnimal = name;
        a.idRace = store().races.first().idRace;
        a.nomRace = store().races.first().nomRaceFr;
        a.tarifExtra = QStringLiteral("5");
        a.soinsTempsExtra = QStringLiteral("0.25");
        a.actif = QStringLiteral("1");
        a.rappelAutorise = QStringLiteral("1");
        a.rappelAEnvoyer = QStringLiteral("0");
        a.dateRappel = QStringLiteral("2024-09-01 00:00:00");
        a.image1 = image1;
        a.image2 = image2;
        store().animaux.append(a);
        return a.idAnimal;
    }

    // A picture file outside the data folder, as the picker gives it.
    QString picture(const QString &name, const QSize &size = QSize(64, 48), const char *format = nullptr)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0x80, 0x40, 0x20));
        const QString path = dir.filePath(name);
        image.save(path, format);
        return path;
    }

    void putObject(const QString &name, const QByteArray &bytes = "photo")
    {
        store().storageObjects.insert(QStringLiteral("brevane/") + store().params.idSalon + QLatin1Char('/') + name,
                                      DemoStore::StoredObject{bytes, "image/jpeg"});
    }
    bool hasObject(const QString &name)
    {
        return store().storageObjects.contains(QStringLiteral("brevane/") + store().params.idSalon + QLatin1Char('/') +
                                               name);
    }

    int count(const QString &script) const { return int(service.loggedScripts().count(script)); }
    int storageRequests(const QByteArray &method) const
    {
        int n = 0;
        for (const LoggedRequest &r : service.requestLog())
            n += r.script.startsWith(QLatin1String("v0/b/")) && r.method == method;
        return n;
    }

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
};
