#include "foundation/service/webservice.h"

#include <QThread>
#include <QTimer>

#include "foundation/core/workthread.h"
#include "foundation/service/replytext.h"
#include "platform/net/httpmodule.h"

namespace
{

ServiceError::Kind failureKind(HttpReply::Failure failure)
{
    switch (failure) {
    case HttpReply::Failure::Tls:
        return ServiceError::Kind::Tls;
    case HttpReply::Failure::Socket:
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

// How much of an off-thread reply waits unread while its thread works on an
// earlier one; the rest waits on the connection meanwhile.
constexpr qint64 offThreadReadBuffer = qint64(1) << 20;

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
    void take(HttpReply *reply)
    {
        if (unwanted()) {
            reply->readAll();
            return;
        }
        if (!toReader) {
            const int status = reply->status();
            const qint64 length = reply->contentLength();
            toReader = reader && status != 0 && reader->begin(status, reply->contentType(), length);
            if (!*toReader && length > 0)
                received.reserve(qsizetype(std::min<qint64>(length, qint64(1) << 30)));
        }
        if (*toReader)
            reader->read(reply->readAll());
        else
            received.append(reply->readAll());
    }
};

// One post from its sending to its reply: the reply, its time limit and its
// body so far. Lives on the transport's thread, owned by the transport, so
// the posts still out go with it (aborted, without a word).
class PostInFlight : public QObject
{
public:
    PostInFlight(HttpReply *reply, QObject *transport) : QObject(transport), reply(reply), timer(this) {}

    std::unique_ptr<HttpReply> reply;
    QTimer timer;
    bool timedOut = false;
    BodyIntake intake;
};

ServiceReply failedPost(ServiceError::Kind kind, const QString &message)
{
    ServiceReply result;
    result.failure = ServiceError::make(kind, message);
    return result;
}

// Sends one post on network, from network's thread, and hands its reply to
// finished there. Without a time limit of its own, the request ends once
// nothing has come or gone for silenceMs. One post, one request on the wire:
// the body is never sent again.
void sendPost(HttpTransport *network, const QUrl &url, const QByteArray &body, const PostOptions &options,
              std::function<void(ServiceReply &&)> finished)
{
    if (!network) {
        finished(failedPost(ServiceError::Kind::Transport, httpModuleError()));
        return;
    }
    const std::optional<int> timeoutMs = options.timeoutMs;
    const int silenceMs = options.silenceMs;
    HttpReply *reply = network->send(NetRequest{"POST", url, Form::contentType, body, true});
    auto *post = new PostInFlight(reply, network->object());
    post->intake = BodyIntake{options.wanted, options.bodyReader, {}, {}};
    HttpReply::Events events;
    if (options.readBuffer > 0) {
        // Set at the post, the limit is lost on a request the network layer
        // has not started yet; once the headers are in, it holds.
        reply->setReadBufferSize(options.readBuffer);
        events.headers = [reply, size = options.readBuffer] { reply->setReadBufferSize(size); };
    }

    post->timer.setSingleShot(true);
    QObject::connect(&post->timer, &QTimer::timeout, post, [post] {
        post->timedOut = true;
        post->reply->abort();
    });
    if (timeoutMs) {
        post->timer.start(*timeoutMs);
    } else {
        // A service that stays silent must not keep a screen busy for good;
        // one that is still sending or reading is given its time.
        events.progress = [post, silenceMs] { post->timer.start(silenceMs); };
        post->timer.start(silenceMs);
    }

    // The body is taken as it arrives: read at the end in one piece, a reply
    // of megabytes would hold the thread for a long while.
    events.data = [post] { post->intake.take(post->reply.get()); };
    events.finished = [post, timeoutMs, silenceMs, finished = std::move(finished)] {
        post->deleteLater();
        HttpReply *reply = post->reply.get();
        ServiceReply result;
        if (post->timedOut) {
            result = failedPost(
                ServiceError::Kind::Timeout,
                timeoutMs
                    ? QStringLiteral("Aucune réponse après %1 secondes").arg(*timeoutMs / 1000)
                    : QStringLiteral("Le service ne répond plus depuis %1 secondes").arg((silenceMs + 999) / 1000));
        } else if (reply->failure() == HttpReply::Failure::ReSend) {
            // Sent once and cut off before the reply: it may or may not have
            // been carried out, so the user checks before trying again.
            result = failedPost(ServiceError::Kind::Socket,
                                QStringLiteral("La connexion a été coupée avant la réponse du service;"
                                               " la demande n'a pas été renvoyée."));
        } else if (reply->status() == 0) {
            result = failedPost(failureKind(reply->failure()),
                                QStringLiteral("Le service n'a pas répondu (%1).").arg(reply->errorString()));
        } else {
            result.status = reply->status();
            result.contentType = reply->contentType();
            post->intake.take(reply);
            result.body = std::move(post->intake.received);
        }
        finished(std::move(result));
    };
    reply->listen(std::move(events));
}

} // namespace

WebService::WebService(const QUrl &baseUrl, QObject *parent) : QObject(parent), m_baseUrl(baseUrl)
{
}

WebService::~WebService()
{
    if (!m_networkThread)
        return;
    // Requests still out are aborted there; what they leave for this
    // object's thread is dropped with this object.
    if (m_threadNetwork)
        QMetaObject::invokeMethod(
            m_threadNetwork->object(), [network = m_threadNetwork] { delete network; }, Qt::BlockingQueuedConnection);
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
    // The network module is opened with the first request, not at start.
    if (!m_network)
        m_network = newHttpTransport(this);
    sendPost(m_network, scriptUrl(script), form.encode(), PostOptions{timeoutMs, m_silenceMs, 0, {}, {}},
             [this, script, guard, hasContext, done = std::move(done)](ServiceReply &&result) {
                 emit replied(script, result.status);
                 if (hasContext && !guard)
                     return;
                 if (done)
                     done(result);
             });
}

HttpTransport *WebService::offThreadNetwork()
{
    if (!m_networkThread) {
        m_networkThread = new QThread;
        m_networkThread->setObjectName(QStringLiteral("webServiceNetwork"));
        m_networkThread->start();
        m_threadNetwork = newHttpTransport(nullptr);
        if (m_threadNetwork) {
            m_threadNetwork->object()->moveToThread(m_networkThread);
            // Reading and decoding a year of replies must not hold the core
            // the screen paints on.
            QMetaObject::invokeMethod(m_threadNetwork->object(), [] { runBehindTheScreen(); });
        }
    }
    return m_threadNetwork;
}

void WebService::postOffThread(const QString &script, const Form &form, QObject *context, Work work,
                               std::optional<int> timeoutMs, Wanted wanted, std::shared_ptr<BodyReader> bodyReader)
{
    HttpTransport *network = offThreadNetwork();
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
    if (!network) {
        sendPost(nullptr, QUrl(), QByteArray(), PostOptions{}, std::move(finished));
        return;
    }
    QMetaObject::invokeMethod(
        network->object(),
        [network, url = scriptUrl(script), body = form.encode(),
         options = PostOptions{timeoutMs, m_silenceMs, offThreadReadBuffer, wanted, std::move(bodyReader)},
         finished = std::move(finished)]() mutable { sendPost(network, url, body, options, std::move(finished)); });
}
