#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/core/result.h"
#include "foundation/service/form.h"

class HttpTransport;
class QThread;

// One reply of the web service: the status and the raw body, or the
// transport failure that stopped the request.
class ServiceReply
{
public:
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    std::optional<ServiceError> failure; // set when no HTTP reply was read

    bool failed() const { return failure.has_value(); }
    // The body decoded by its charset; fails on transport failure or bad bytes.
    Result<QString> text() const;
    // The body as UTF-8 for the JSON reader, checked the same way.
    Result<QByteArray> utf8() const;
};

// Posts forms to the web service's scripts. Replies arrive on the UI thread's
// event loop; nothing is retried or cached. A request ends with the caller's
// time limit, or without one once the service has been silent for
// silenceMs (60 s unless set).
class WebService : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const ServiceReply &)>;

    explicit WebService(const QUrl &baseUrl, QObject *parent = nullptr);
    ~WebService() override;

    QUrl baseUrl() const { return m_baseUrl; }
    QUrl scriptUrl(const QString &script) const;

    // How long a request without a time limit of its own waits while nothing
    // comes or goes; applies to the posts made after it is set.
    void setSilenceMs(int ms) { m_silenceMs = ms; }
    int silenceMs() const { return m_silenceMs; }

    // Posts form to script. done runs once, unless context is gone by then
    // (a closed screen is not called back; the request still completes).
    void post(const QString &script, const Form &form, QObject *context, Handler done,
              std::optional<int> timeoutMs = std::nullopt);

    // What runs on the service's network thread with a reply, and what it
    // leaves to run on the service's own thread.
    using Continuation = std::function<void()>;
    using Work = std::function<Continuation(ServiceReply &&)>;
    // Asked on the network thread as the reply comes: once false, the reply
    // is dropped unread (NewestRequest::wanted).
    using Wanted = std::function<bool()>;
    // Reads a reply's body as it comes, on the network thread, so that a
    // reply of megabytes is never held whole: begin is told the status, the
    // content type and the length (-1 unknown) once they are known; when it
    // answers true, read gets the body piece by piece, in order, and the
    // reply handed to work carries no body.
    class BodyReader
    {
    public:
        virtual ~BodyReader() = default;
        virtual bool begin(int status, const QByteArray &contentType, qint64 length) = 0;
        virtual void read(QByteArrayView bytes) = 0;
    };
    // Like post, for replies of megabytes: the reply is read and handed to
    // work on a network thread of the service's own, so neither reading nor
    // decoding it holds the UI thread. work must touch no widget and nothing
    // the UI thread changes; its continuation runs once on this object's
    // thread (context lives there too) unless context is gone by then.
    // Replies are worked through one at a time, in the order they come; one
    // that is no longer wanted is not kept as it comes and never reaches
    // work (replied is still emitted).
    void postOffThread(const QString &script, const Form &form, QObject *context, Work work,
                       std::optional<int> timeoutMs = std::nullopt, Wanted wanted = {},
                       std::shared_ptr<BodyReader> bodyReader = {});

signals:
    // Every reply, for tests and diagnostics; never carries the form.
    void replied(const QString &script, int status);

private:
    HttpTransport *offThreadNetwork();

    QUrl m_baseUrl;
    int m_silenceMs = 60000;
    // Made with the first post; owned by this object.
    HttpTransport *m_network = nullptr;
    // Made on the first postOffThread; the transport lives on the thread.
    QThread *m_networkThread = nullptr;
    HttpTransport *m_threadNetwork = nullptr;
};
