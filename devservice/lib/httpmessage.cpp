/*
 * Builds reply values and decodes form-encoded text for the server and the service. Form bodies
 * and URL queries share one component decoder, so a field reads the same whichever way it was
 * sent.
 */
#include "devservice/lib/httpmessage.h"

QString HttpRequest::queryValue(const QString &name) const
{
    for (const auto &[key, value] : query) {
        if (key == name)
            return value;
    }
    return QString();
}

HttpResponse HttpResponse::text(const QString &text, int status)
{
    HttpResponse r;
    r.status = status;
    r.body = text.toUtf8();
    return r;
}

HttpResponse HttpResponse::json(const QByteArray &json, int status)
{
    HttpResponse r;
    r.status = status;
    r.contentType = "application/json; charset=utf-8";
    r.body = json;
    return r;
}

HttpResponse HttpResponse::bytes(const QByteArray &data, const QByteArray &contentType, int status)
{
    HttpResponse r;
    r.status = status;
    r.contentType = contentType;
    r.body = data;
    return r;
}

QString decodeFormComponent(const QByteArray &component)
{
    QByteArray bytes = component;
    // Blanks are restored before the percent codes, so an encoded plus survives: "a+b%2B" becomes
    // "a b+".
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

QList<QPair<QString, QString>> decodeFormBody(const QByteArray &body)
{
    QList<QPair<QString, QString>> fields;
    if (body.isEmpty())
        return fields;
    // Splitting comes before decoding, so an encoded "&" or "=" stays inside its value. Only the
    // first "=" separates: "a=b=c" gives "a" and "b=c". A pair without one gets a null value, and
    // an empty pair still adds a field with an empty name.
    for (const QByteArray &pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            fields.append({decodeFormComponent(pair), QString()});
        else
            fields.append({decodeFormComponent(pair.left(eq)), decodeFormComponent(pair.mid(eq + 1))});
    }
    return fields;
}

QByteArray httpReasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Payload Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    // Keeps the status line well formed for any other number, such as one set by a fault.
    default:
        return "Status";
    }
}
