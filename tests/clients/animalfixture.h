#pragma once

// The animal screen's data over the service fixture: the starting values,
// animals and stored photos put in the store, and pictures written for the
// picker.

#include <QImage>
#include <memory>

#include "clients/animaleditor.h"
#include "support/groomers.h"
#include "support/servicefixture.h"

struct AnimalFixture : ServiceFixture {

    // As the client screen opens the page: the groomer names end with "Tous".
    AnimalPageArgs start(const QString &idAnimal = QStringLiteral("0"))
    {
        return AnimalPageArgs{.idAnimal = idAnimal,
                              .idClient = store().clients.first().idClient(),
                              .toiletteurs = groomersNamed({QStringLiteral("Julie"), QStringLiteral("Marc"),
                                                            QStringLiteral("Sophie"), QStringLiteral("Tous")}),
                              .params = store().params};
    }

    // Opened on 2024-05-15.
    std::unique_ptr<AnimalEditor> open(const AnimalPageArgs &s)
    {
        auto editor = std::make_unique<AnimalEditor>(*web, key(), s, QDate(2024, 5, 15), storage.get());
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
        a.setIdAnimal(store().nextId());
        a.setIdClient(store().clients.first().idClient());
        a.setNomAnimal(name);
        a.setIdRace(store().races.first().idRace());
        a.setNomRace(store().races.first().nomRaceFr());
        a.setTarifExtra(QStringLiteral("5"));
        a.setSoinsTempsExtra(QStringLiteral("0.25"));
        a.setActif(QStringLiteral("1"));
        a.setRappelAutorise(QStringLiteral("1"));
        a.setRappelAEnvoyer(QStringLiteral("0"));
        a.setDateRappel(QStringLiteral("2024-09-01 00:00:00"));
        a.setImage1(image1);
        a.setImage2(image2);
        store().animaux.append(a);
        return a.idAnimal();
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
        store().storageObjects.insert(QStringLiteral("brevane/") + store().params.idSalon() + QLatin1Char('/') + name,
                                      DemoStore::StoredObject{bytes, "image/jpeg"});
    }
    bool hasObject(const QString &name)
    {
        return store().storageObjects.contains(QStringLiteral("brevane/") + store().params.idSalon() +
                                               QLatin1Char('/') + name);
    }
};
