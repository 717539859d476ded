#include "foundation/service/webservice.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include "foundation/core/workthread.h"
#include "foundation/service/replytext.h"

namespace
{

// The service must not see cookies from one request on the next.
class NoCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
};

// The body of one post, readable once. When a connection closes before the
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

namespace
{

QNetworkAccessManager *newNetwork(QObject *parent)
{
    auto *network = new QNetworkAccessManager(parent);
    network->setCookieJar(new NoCookieJar(network));
    return network;
}

// How much of an off-thread reply waits unread while its thread works on an
// earlier one; the rest waits on the connection meanwhile.
constexpr qint64 offThreadReadBuffer = qint64(1) << 20;

QByteArray contentTypeOf(QNetworkReply *reply)
{
    const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    return type.isEmpty() ? reply->rawHeader("Content-Type") : type;
}

struct PostOptions {
    std::optional<int> timeoutMs;
    int silenceMs = 0;
    qint64 readBuffer = 0; // 0: no limit
    // While it says no, what comes of the body is read and dropped, and
    // finished gets none of it.
    WebService::Wanted wanted;
    std::shared_ptr<WebService::BodyReader> bodyReader;
};

// Where the body of one reply goes as it comes: kept, handed to the body
// reader, or, once no longer wanted, dropped.
struct BodyIntake {
    WebService::Wanted wanted;
    std::shared_ptr<WebService::BodyReader> reader;
    QByteArray received;
    std::optional<bool> toReader; // decided with the first bytes

    bool unwanted()
    {
        if (!wanted || wanted())
            return false;
        received = QByteArray();
        return true;
    }

    // What has come of the body so far.
    void take(QNetworkReply *reply)
    {
        if (unwanted()) {
            reply->readAll();
            return;
        }
        if (!toReader) {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            const QVariant header = reply->header(QNetworkRequest::ContentLengthHeader);
            const qint64 length = header.isValid() ? header.toLongLong() : -1;
            toReader = reader && status.isValid() && reader->begin(status.toInt(), contentTypeOf(reply), length);
            if (!*toReader && length > 0)
                received.reserve(qsizetype(std::min<qint64>(length, qint64(1) << 30)));
        }
        if (*toReader)
            reader->read(reply->readAll());
        else
            received.append(reply->readAll());
    }
};

// Sends one post on network, from network's thread, and hands its reply to
// finished there. Without a time limit of its own, the request ends once
// nothing has come or gone for silenceMs.
void sendPost(QNetworkAccessManager *network, const QUrl &url, const QByteArray &body, const PostOptions &options,
              std::function<void(ServiceReply &&)> finished)
{
    const std::optional<int> timeoutMs = options.timeoutMs;
    const int silenceMs = options.silenceMs;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, Form::contentType);
    // One post, one request on the wire: the body is handed over unbuffered
    // so it cannot be sent again (see OneShotBody). The length is the one the
    // buffered post would send.
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *upload = new OneShotBody(body, nullptr);
    QNetworkReply *reply = network->post(request, upload);
    upload->setParent(reply);
    if (options.readBuffer > 0) {
        // Set at the post, the limit is lost on a request the network layer
        // has not started yet; once the headers are in, it holds.
        reply->setReadBufferSize(options.readBuffer);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                         [reply, size = options.readBuffer] { reply->setReadBufferSize(size); });
    }

    auto timedOut = std::make_shared<bool>(false);
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    if (timeoutMs) {
        timer->start(*timeoutMs);
    } else {
        // A service that stays silent must not keep a screen busy for good;
        // one that is still sending or reading is given its time.
        auto restart = [timer, silenceMs] { timer->start(silenceMs); };
        QObject::connect(reply, &QNetworkReply::uploadProgress, timer, restart);
        QObject::connect(reply, &QNetworkReply::downloadProgress, timer, restart);
        restart();
    }

    // The body is taken as it arrives: read at the end in one piece, a reply
    // of megabytes would hold the thread for a long while.
    auto intake = std::make_shared<BodyIntake>(BodyIntake{options.wanted, options.bodyReader, {}, {}});
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, intake] { intake->take(reply); });

    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, timedOut, timeoutMs, silenceMs, intake, finished = std::move(finished)] {
            reply->deleteLater();
            ServiceReply result;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (*timedOut) {
                result.failure = ServiceError::make(
                    ServiceError::Kind::Timeout,
                    timeoutMs
                        ? QStringLiteral("Aucune réponse après %1 secondes").arg(*timeoutMs / 1000)
                        : QStringLiteral("Le service ne répond plus depuis %1 secondes").arg((silenceMs + 999) / 1000));
            } else if (reply->error() == QNetworkReply::ContentReSendError) {
                // Sent once and cut off before the reply: it may or may not have
                // been carried out, so the user checks before trying again.
                result.failure = ServiceError::make(
                    ServiceError::Kind::Socket, QStringLiteral("La connexion a été coupée avant la réponse du service;"
                                                               " la demande n'a pas été renvoyée."));
            } else if (!status.isValid()) {
                result.failure =
                    ServiceError::make(failureKind(reply->error()),
                                       QStringLiteral("Le service n'a pas répondu (%1).").arg(reply->errorString()));
            } else {
                result.status = status.toInt();
                result.contentType = contentTypeOf(reply);
                intake->take(reply);
                result.body = std::move(intake->received);
            }
            finished(std::move(result));
        });
}

} // namespace

WebService::WebService(const QUrl &baseUrl, QObject *parent)
    : QObject(parent), m_baseUrl(baseUrl), m_network(newNetwork(this))
{
}

WebService::~WebService()
{
    if (!m_networkThread)
        return;
    // Requests still out are aborted there; what they leave for this
    // object's thread is dropped with this object.
    QMetaObject::invokeMethod(
        m_threadNetwork, [network = m_threadNetwork] { delete network; }, Qt::BlockingQueuedConnection);
    m_networkThread->quit();
    m_networkThread->wait();
    delete m_networkThread;
}

QUrl WebService::scriptUrl(const QString &script) const
{
    // The base ends in "/"; the script name is appended as it stands.
    return QUrl(m_baseUrl.toString() + script);
}

void WebService::post(const QString &script, const Form &form, QObject *context, Handler done,
                      std::optional<int> timeoutMs)
{
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    sendPost(m_network, scriptUrl(script), form.encode(), PostOptions{timeoutMs, m_silenceMs, 0, {}, {}},
             [this, script, guard, hasContext, done = std::move(done)](ServiceReply &&result) {
                 emit replied(script, result.status);
                 if (hasContext && !guard)
                     return;
                 if (done)
                     done(result);
             });
}

QNetworkAccessManager *WebService::offThreadNetwork()
{
    if (!m_threadNetwork) {
        m_networkThread = new QThread;
        m_networkThread->setObjectName(QStringLiteral("webServiceNetwork"));
        m_networkThread->start();
        m_threadNetwork = newNetwork(nullptr);
        m_threadNetwork->moveToThread(m_networkThread);
        // Reading and decoding a year of replies must not hold the core the
        // screen paints on.
        QMetaObject::invokeMethod(m_threadNetwork, [] { runBehindTheScreen(); });
    }
    return m_threadNetwork;
}

void WebService::postOffThread(const QString &script, const Form &form, QObject *context, Work work,
                               std::optional<int> timeoutMs, Wanted wanted, std::shared_ptr<BodyReader> bodyReader)
{
    QNetworkAccessManager *network = offThreadNetwork();
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    auto finished = [this, script, guard, hasContext, wanted, work = std::move(work)](ServiceReply &&result) {
        // Told as the reply comes, before the work on it, as post does.
        QMetaObject::invokeMethod(
            this, [this, script, status = result.status] { emit replied(script, status); }, Qt::QueuedConnection);
        if (wanted && !wanted())
            return;
        Continuation then = work ? work(std::move(result)) : Continuation();
        if (!then)
            return;
        QMetaObject::invokeMethod(
            this,
            [guard, hasContext, then = std::move(then)] {
                if (hasContext && !guard)
                    return;
                then();
            },
            Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(
        network,
        [network, url = scriptUrl(script), body = form.encode(),
         options = PostOptions{timeoutMs, m_silenceMs, offThreadReadBuffer, wanted, std::move(bodyReader)},
         finished = std::move(finished)]() mutable { sendPost(network, url, body, options, std::move(finished)); });
}
