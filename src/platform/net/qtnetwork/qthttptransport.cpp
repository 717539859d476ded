// The network module: HttpTransport over Qt Network.

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <cstring>
#include <memory>

#include "platform/net/httptransport.h"

namespace
{

// No cookie from one request reaches the next.
class NoCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
};

// The body of one request, readable once. When a connection closes before the
// reply (a kept-alive one closed as it was reused, or one the server dropped
// after reading the body), the network layer sends the request again if it
// can rewind the body, and a write reaches the server twice. It cannot rewind
// this one: it ends the request with ContentReSendError instead, and the
// caller decides.
class OneShotBody : public QIODevice
{
public:
    OneShotBody(QByteArray data, QObject *parent) : QIODevice(parent), m_data(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_data.size() - m_read + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_read == m_data.size() && QIODevice::bytesAvailable() == 0; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        if (m_read == m_data.size())
            return -1;
        const qint64 n = qMin(max, qint64(m_data.size()) - m_read);
        memcpy(out, m_data.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};

HttpReply::Failure failureOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NoError:
        return HttpReply::Failure::None;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpReply::Failure::Tls;
    case QNetworkReply::ContentReSendError:
        return HttpReply::Failure::ReSend;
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
        return HttpReply::Failure::Socket;
    default:
        return HttpReply::Failure::Other;
    }
}

class QtHttpReply final : public HttpReply
{
public:
    explicit QtHttpReply(QNetworkReply *reply) : m_reply(reply) {}

    ~QtHttpReply() override
    {
        m_context.reset(); // no event after this
        if (!m_reply)
            return;
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
    }

    void listen(Events events) override
    {
        m_events = std::move(events);
        QNetworkReply *reply = m_reply;
        QObject *context = m_context.get();
        // Each event is copied before it runs: it may delete this reply.
        auto fire = [this](std::function<void()> Events::*which) {
            const std::function<void()> event = m_events.*which;
            if (event)
                event();
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, context, [fire] { fire(&Events::headers); });
        QObject::connect(reply, &QNetworkReply::readyRead, context, [fire] { fire(&Events::data); });
        QObject::connect(reply, &QNetworkReply::uploadProgress, context, [fire] { fire(&Events::progress); });
        QObject::connect(reply, &QNetworkReply::downloadProgress, context, [fire] { fire(&Events::progress); });
        QObject::connect(reply, &QNetworkReply::finished, context, [fire] { fire(&Events::finished); });
    }

    int status() const override
    {
        const QVariant status = m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
        return status.isValid() ? status.toInt() : 0;
    }

    QByteArray contentType() const override
    {
        if (!m_reply)
            return {};
        const QByteArray type = m_reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        return type.isEmpty() ? m_reply->rawHeader("Content-Type") : type;
    }

    qint64 contentLength() const override
    {
        const QVariant header = m_reply ? m_reply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        return header.isValid() ? header.toLongLong() : -1;
    }

    QByteArray readAll() override { return m_reply ? m_reply->readAll() : QByteArray(); }
    void setReadBufferSize(qint64 bytes) override
    {
        if (m_reply)
            m_reply->setReadBufferSize(bytes);
    }
    void abort() override
    {
        if (m_reply)
            m_reply->abort();
    }
    Failure failure() const override { return m_reply ? failureOf(m_reply->error()) : Failure::Other; }
    QString errorString() const override { return m_reply ? m_reply->errorString() : QString(); }

private:
    // Gone with its transport's manager, which deletes the replies it holds.
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    Events m_events;
};

class QtHttpTransport final : public QObject, public HttpTransport
{
public:
    explicit QtHttpTransport(QObject *owner) : QObject(owner), m_network(new QNetworkAccessManager(this))
    {
        m_network->setCookieJar(new NoCookieJar(m_network));
    }

    HttpReply *send(const NetRequest &request) override
    {
        QNetworkRequest out(request.url);
        if (!request.contentType.isEmpty())
            out.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
        QNetworkReply *reply = nullptr;
        if (request.method == "POST" && request.sendOnce) {
            // Handed over unbuffered, so it cannot be sent again (see
            // OneShotBody); the length is the one a buffered post sends.
            out.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
            out.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            auto *upload = new OneShotBody(request.body, nullptr);
            reply = m_network->post(out, upload);
            upload->setParent(reply);
        } else if (request.method == "POST") {
            reply = m_network->post(out, request.body);
        } else if (request.method == "DELETE") {
            reply = m_network->deleteResource(out);
        } else {
            reply = m_network->get(out);
        }
        return new QtHttpReply(reply);
    }

    QObject *object() override { return this; }

private:
    QNetworkAccessManager *m_network;
};

} // namespace

extern "C" Q_DECL_EXPORT HttpTransport *brevaneMakeHttpTransport(QObject *owner)
{
    return new QtHttpTransport(owner);
}
