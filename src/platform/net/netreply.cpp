/*
 * Sends requests over one shared transport and turns each outcome into a NetReply. send() wraps
 * the running reply in a HeldReply, which is deleted once the reply has finished and been
 * answered. Without a transport, done still gets a failed NetReply, by way of the event loop.
 */
#include "platform/net/netreply.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "platform/net/httpmodule.h"

QString NetReply::errorText() const
{
    // Tested first, because a failed request keeps status 0 and would otherwise read "HTTP 0".
    if (failure)
        return *failure;
    if (status < 200 || status >= 300)
        return QStringLiteral("HTTP %1").arg(status);
    return QString();
}

namespace net
{

namespace
{

// Opened with the first request, and gone with the application.
HttpTransport *transport()
{
    static QPointer<QObject> owner;
    static HttpTransport *instance = nullptr;
    // The QPointer clears itself when the transport's object is destroyed, so the raw pointer
    // beside it is not used after that. A failed opening leaves it null, and the next request asks
    // again.
    if (!owner) {
        instance = newHttpTransport(QCoreApplication::instance());
        owner = instance ? instance->object() : nullptr;
    }
    return owner ? instance : nullptr;
}

// A reply still running when the transport goes (the application's end) is
// deleted with it.
class HeldReply final : public QObject
{
public:
    HeldReply(HttpTransport *network, const NetRequest &request)
        : QObject(network->object()), reply(network->send(request))
    {
    }
    const std::unique_ptr<HttpReply> reply;
};

} // namespace

void send(const NetRequest &request, QObject *context, Done done)
{
    QPointer<QObject> guard(context);
    // A null guard alone cannot tell a context never given from one destroyed since; only the
    // second silences done.
    const bool hasContext = context != nullptr;
    auto answer = [guard, hasContext, done = std::move(done)](const NetReply &result) {
        if ((hasContext && !guard) || !done)
            return;
        done(result);
    };
    HttpTransport *network = transport();
    if (!network) {
        NetReply failed;
        failed.failure = httpModuleError();
        // As a reply would: later, on the event loop.
        QTimer::singleShot(0, QCoreApplication::instance(), [answer, failed] { answer(failed); });
        return;
    }
    auto *held = new HeldReply(network, request);
    HttpReply::Events events;
    events.finished = [held, answer] {
        // Takes the holder over, so it and its reply are deleted on leaving, after answer() has
        // run with a result that has its own copies.
        const std::unique_ptr<HeldReply> done(held);
        HttpReply *reply = held->reply.get();
        NetReply result;
        // Status 0 means no HTTP status was read. A 404 takes the other branch and keeps its body.
        if (reply->status() == 0) {
            result.failure = reply->errorString();
        } else {
            result.status = reply->status();
            result.contentType = reply->contentType();
            result.body = reply->readAll();
        }
        answer(result);
    };
    held->reply->listen(std::move(events));
}

void get(const QUrl &url, QObject *context, Done done)
{
    send(NetRequest{"GET", url, {}, {}, false}, context, std::move(done));
}

} // namespace net
