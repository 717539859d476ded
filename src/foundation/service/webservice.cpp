#include "foundation/service/webservice.h"

#include "foundation/service/replytext.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// The service must not see cookies from one request on the next.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
};

ServiceError::Kind failureKind(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return ServiceError::Kind::Tls;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return ServiceError::Kind::Socket;
    default:
        return ServiceError::Kind::Transport;
    }
}

} // namespace

Result<QString> ServiceReply::text() const
{
    if (failure)
        return *failure;
    return decodeReplyBody(body, contentType);
}

Result<QByteArray> ServiceReply::utf8() const
{
    if (failure)
        return *failure;
    return replyBodyAsUtf8(body, contentType);
}

WebService::WebService(const QUrl &baseUrl, QObject *parent)
    : QObject(parent), m_baseUrl(baseUrl), m_network(new QNetworkAccessManager(this))
{
    m_network->setCookieJar(new NoCookieJar(m_network));
}

WebService::~WebService() = default;

QUrl WebService::scriptUrl(const QString &script) const
{
    // The base ends in "/"; the script name is appended as it stands.
    return QUrl(m_baseUrl.toString() + script);
}

void WebService::post(const QString &script, const Form &form, QObject *context, Handler done,
                      std::optional<int> timeoutMs)
{
    QNetworkRequest request(scriptUrl(script));
    request.setHeader(QNetworkRequest::ContentTypeHeader, Form::contentType);
    QNetworkReply *reply = m_network->post(request, form.encode());

    auto timedOut = std::make_shared<bool>(false);
    if (timeoutMs) {
        auto *timer = new QTimer(reply);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
            *timedOut = true;
            reply->abort();
        });
        timer->start(*timeoutMs);
    }

    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    connect(reply, &QNetworkReply::finished, this, [this, reply, script, guard, hasContext, timedOut, timeoutMs,
                                                    done = std::move(done)] {
        reply->deleteLater();
        ServiceReply result;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (*timedOut) {
            result.failure = ServiceError::make(ServiceError::Kind::Timeout,
                                                QStringLiteral("Aucune réponse après %1 secondes").arg(*timeoutMs / 1000));
        } else if (!status.isValid()) {
            result.failure = ServiceError::make(failureKind(reply->error()), reply->errorString());
        } else {
            result.status = status.toInt();
            result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            if (result.contentType.isEmpty())
                result.contentType = reply->rawHeader("Content-Type");
            result.body = reply->readAll();
        }
        emit replied(script, result.status);
        if (hasContext && !guard)
            return;
        if (done)
            done(result);
    });
}
