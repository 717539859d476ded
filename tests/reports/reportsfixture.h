#pragma once

// The report screens' data over the service fixture: a maps client on the
// stand-in, the distances asked of it and its replies, and objects put in
// the cloud storage.

#include <QBuffer>
#include <QImage>
#include <memory>

#include "platform/net/mapsclient.h"
#include "support/servicefixture.h"

inline const QString testMapsKey = QStringLiteral("maps-key-0042");
inline const QString distanceRoute = QStringLiteral("maps/api/distancematrix/json");

struct ReportsFixture : ServiceFixture {
    std::unique_ptr<MapsClient> maps{std::make_unique<MapsClient>(service.baseUrl(), testMapsKey)};

    // The distance requests, in order: origin and destination as received.
    QList<QPair<QString, QString>> legsAsked() const
    {
        QList<QPair<QString, QString>> out;
        for (const LoggedRequest &r : requests(distanceRoute))
            out.append({r.value(QStringLiteral("origins")), r.value(QStringLiteral("destinations"))});
        return out;
    }

    QString objectPath(const QString &name)
    {
        return QStringLiteral("brevane/") + store().params.idSalon() + u'/' + name;
    }
    void putObject(const QString &name, const QByteArray &bytes, const QByteArray &type = "image/png")
    {
        store().storageObjects.insert(objectPath(name), DemoStore::StoredObject{bytes, type});
    }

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
