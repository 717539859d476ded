#pragma once

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <functional>

#include "devservice/lib/httpmessage.h"

class QTcpSocket;

// A small HTTP/1.1 server for loopback use: Content-Length bodies,
// keep-alive, one request at a time per connection. The handler may answer
// at once, later, or drop the connection.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    // Sends a response on the request's connection, or closes it without one.
    class Responder
    {
    public:
        void send(const HttpResponse &response) const;
        // Sends the response as kept alive, then closes the connection when
        // the client's next request starts to arrive, unread: a keep-alive
        // that ran out just as the client reused the connection.
        void sendThenClose(const HttpResponse &response) const;
        void drop() const;
        bool isOpen() const;

    private:
        friend class HttpServer;
        void write(const HttpResponse &response) const;
        QPointer<QTcpSocket> socket;
        bool keepAlive = true;
    };
    using Handler = std::function<void(const HttpRequest &, const Responder &)>;

    explicit HttpServer(Handler handler, QObject *parent = nullptr);

    bool listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const;
    QString errorString() const;
    void close();

    static constexpr qsizetype maxBodySize = 64 * 1024 * 1024;

private:
    void readFrom(QTcpSocket *socket);

    QTcpServer m_server;
    Handler m_handler;
};
