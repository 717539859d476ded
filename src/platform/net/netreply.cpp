#include "platform/net/netreply.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

QString NetReply::errorText() const
{
    if (failure)
        return *failure;
    if (status < 200 || status >= 300)
        return QStringLiteral("HTTP %1").arg(status);
    return QString();
}

namespace net
{

QNetworkAccessManager &manager()
{
    static QPointer<QNetworkAccessManager> instance;
    if (!instance)
        instance = new QNetworkAccessManager(QCoreApplication::instance());
    return *instance;
}

void finishWith(QNetworkReply *reply, QObject *context, Done done)
{
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, guard, hasContext, done = std::move(done)] {
        reply->deleteLater();
        NetReply result;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            result.failure = reply->errorString();
        } else {
            result.status = status.toInt();
            result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            result.body = reply->readAll();
        }
        if ((hasContext && !guard) || !done)
            return;
        done(result);
    });
}

void get(const QUrl &url, QObject *context, Done done)
{
    QNetworkRequest request(url);
    finishWith(manager().get(request), context, std::move(done));
}

} // namespace net
