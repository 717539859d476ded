#pragma once

// The report screens against the stand-in: its web service, maps and cloud
// storage, a Documents folder of its own, and what was asked of them.

#include "devservice/lib/devservice.h"
#include "foundation/io/files.h"
#include "foundation/service/webservice.h"
#include "platform/net/cloudstorage.h"
#include "platform/net/mapsclient.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Fields = QList<QPair<QString, QString>>;

inline const QString testMapsKey = QStringLiteral("maps-key-0042");
inline const QString distanceRoute = QStringLiteral("maps/api/distancematrix/json");

struct ReportsFixture {
    QTemporaryDir dir;
    DevService service;
    std::unique_ptr<WebService> web;
    std::unique_ptr<MapsClient> maps;
    std::unique_ptr<CloudStorage> storage;

    ReportsFixture()
    {
        service.listen();
        web = std::make_unique<WebService>(service.baseUrl());
        maps = std::make_unique<MapsClient>(service.baseUrl(), testMapsKey);
        storage = std::make_unique<CloudStorage>(service.baseUrl(), QStringLiteral("demo-bucket"));
        setDocumentsFolder(dir.filePath(QStringLiteral("Documents")));
    }
    ~ReportsFixture() { setDocumentsFolder(QString()); }

    DemoStore &store() { return service.store(); }
    QString license() { return store().accountKey(); }

    // The distance requests, in order: origin and destination as received.
    QList<QPair<QString, QString>> legsAsked() const
    {
        QList<QPair<QString, QString>> out;
        for (const LoggedRequest &r : service.requestLog()) {
            if (r.script == distanceRoute)
                out.append({r.value(QStringLiteral("origins")), r.value(QStringLiteral("destinations"))});
        }
        return out;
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

    QString objectPath(const QString &name)
    {
        return QStringLiteral("brevane/") + store().params.idSalon + u'/' + name;
    }
    void putObject(const QString &name, const QByteArray &bytes, const QByteArray &type = "image/png")
    {
        store().storageObjects.insert(objectPath(name), DemoStore::StoredObject{bytes, type});
    }
    QString dataFile(const QString &name) const { return utilLocalPath() + u'/' + name; }
    // Where an export lands: the top of the Documents folder.
    QString exportFile(const QString &name) const { return dir.filePath(QStringLiteral("Documents/") + name); }

    // A distance reply of the service's layout with one element of metres.
    static QByteArray distanceBody(qint64 metres)
    {
        return "{\n   \"destination_addresses\" : [ \"B, QC, Canada\" ],\n   \"origin_addresses\" : [ \"A, QC, "
               "Canada\" ],\n   \"rows\" : [\n      {\n         \"elements\" : [\n            {\n               "
               "\"distance\" : {\n                  \"text\" : \"x km\",\n                  \"value\" : " +
               QByteArray::number(metres) +
               "\n               },\n               \"status\" : \"OK\"\n            "
               "}\n         ]\n      }\n   ],\n   \"status\" : \"OK\"\n}\n";
    }
};

// A small PNG's bytes.
inline QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
