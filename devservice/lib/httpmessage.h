#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUrlQuery>

// One HTTP request as the stand-in reads it off the socket.
struct HttpRequest {
    QByteArray method;
    QString path;                         // decoded path, without the query
    QList<QPair<QString, QString>> query; // query items, decoded, in order
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QString queryValue(const QString &name) const;
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "text/html; charset=UTF-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> extraHeaders;

    static HttpResponse text(const QString &text, int status = 200);
    static HttpResponse json(const QByteArray &json, int status = 200);
    static HttpResponse bytes(const QByteArray &data, const QByteArray &contentType, int status = 200);
};

// The plain decoder of form bodies: "+" is a blank, "%XX" a byte, UTF-8 text.
QList<QPair<QString, QString>> decodeFormBody(const QByteArray &body);
QString decodeFormComponent(const QByteArray &component);

QByteArray httpReasonPhrase(int status);
