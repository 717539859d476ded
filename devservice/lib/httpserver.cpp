/*
 * Reads HTTP requests from local sockets and hands each complete one to a handler, along with a
 * Responder that sends the reply now or later. Bytes collect per connection until headers and body
 * are whole; the connection is then marked busy, so one request is answered at a time. Sending the
 * reply clears the mark and triggers another read for what has already arrived.
 */
#include "devservice/lib/httpserver.h"

#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

namespace
{
// Names of the dynamic properties that hold each connection's state on its socket: unparsed bytes,
// a request awaiting its reply, and a connection that takes no more requests.
const char *kBuffer = "brevaneBuffer";
const char *kBusy = "brevaneBusy";
const char *kExpired = "brevaneExpired";
} // namespace

void HttpServer::Responder::write(const HttpResponse &response) const
{
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + httpReasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty())
        head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto &[name, value] : response.extraHeaders)
        head += name + ": " + value + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";
    socket->write(head);
    socket->write(response.body);
}

void HttpServer::Responder::send(const HttpResponse &response) const
{
    if (!socket)
        return;
    write(response);
    // Must be cleared before the read triggered below, which would otherwise return at once. That
    // read is queued because send() can run inside readFrom(), through the handler, and should not
    // re-enter it.
    socket->setProperty(kBusy, false);
    if (!keepAlive) {
        socket->disconnectFromHost();
        return;
    }
    // A pipelined request may already be waiting.
    QMetaObject::invokeMethod(
        socket->parent(),
        [s = socket] {
            if (s)
                emit s->readyRead();
        },
        Qt::QueuedConnection);
}

void HttpServer::Responder::sendThenClose(const HttpResponse &response) const
{
    if (!socket)
        return;
    write(response);
    socket->setProperty(kBusy, false);
    // The socket stays open here; readFrom() aborts it when the client's next bytes arrive.
    socket->setProperty(kExpired, true);
}

void HttpServer::Responder::drop() const
{
    if (socket)
        socket->abort();
}

bool HttpServer::Responder::isOpen() const
{
    return socket && socket->state() == QAbstractSocket::ConnectedState;
}

HttpServer::HttpServer(Handler handler, QObject *parent) : QObject(parent), m_handler(std::move(handler))
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is drained.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool HttpServer::listen(const QHostAddress &address, quint16 port)
{
    return m_server.listen(address, port);
}

quint16 HttpServer::port() const
{
    return m_server.serverPort();
}

QString HttpServer::errorString() const
{
    return m_server.errorString();
}

void HttpServer::close()
{
    m_server.close();
}

void HttpServer::readFrom(QTcpSocket *socket)
{
    // Unread bytes stay in the socket meanwhile, and send() emits readyRead again to fetch them.
    if (socket->property(kBusy).toBool())
        return; // answer the current request first
    if (socket->property(kExpired).toBool()) {
        if (socket->bytesAvailable() > 0)
            socket->abort();
        return;
    }
    QByteArray buffer = socket->property(kBuffer).toByteArray() + socket->readAll();
    // Nothing waiting (the check after each answer): an idle keep-alive
    // connection, not a bad request.
    if (buffer.isEmpty())
        return;
    // Anything that does not start like a request line (a TLS hello, say)
    // gets a plain 400, as a real server would answer it.
    const bool looksLikeHttp = !buffer.isEmpty() && buffer[0] >= 'A' && buffer[0] <= 'Z';
    if (!looksLikeHttp) {
        socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    // The size cap applies only while the end of the headers has not been seen; the body has its
    // own limit below.
    if (headerEnd < 0) {
        if (buffer.size() > 64 * 1024)
            socket->abort();
        else
            socket->setProperty(kBuffer, buffer);
        return;
    }
    HttpRequest request;
    // Splitting at the line feed leaves a carriage return on each line, which the trimming
    // removes.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() < 2) {
        socket->abort();
        return;
    }
    request.method = requestLine[0];
    const QUrl target(QString::fromLatin1(requestLine[1]));
    request.path = target.path(QUrl::FullyDecoded);
    // The query stays encoded until it is split, so "%26" inside a value does not start a new
    // pair.
    for (const QByteArray &pair : target.query(QUrl::FullyEncoded).toLatin1().split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        request.query.append({decodeFormComponent(pair.left(eq < 0 ? pair.size() : eq)),
                              eq < 0 ? QString() : decodeFormComponent(pair.mid(eq + 1))});
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Names are lowered for the lookups that follow. When a header is repeated, the last one
        // wins.
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    bool ok = true;
    // A missing header means no body; text that is not a number clears ok and ends the connection.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong(&ok);
    if (!ok || length < 0 || length > maxBodySize) {
        socket->abort();
        return;
    }
    const qsizetype bodyStart = headerEnd + 4;
    // The whole buffer is kept, headers included, and parsed afresh when more arrives. With
    // bodyStart 104, length 50 and 130 bytes buffered, only 26 body bytes are there, so it waits.
    if (buffer.size() - bodyStart < length) {
        socket->setProperty(kBuffer, buffer);
        return;
    }
    request.body = buffer.mid(bodyStart, length);
    // Bytes past the body belong to the next request. Both properties are set before the handler
    // runs, since a reply sent from inside it clears the busy mark; setting that afterwards would
    // block the connection for good.
    socket->setProperty(kBuffer, buffer.mid(bodyStart + length));
    socket->setProperty(kBusy, true);

    Responder responder;
    responder.socket = socket;
    // Without the header the connection is kept alive, as is the default in HTTP/1.1.
    responder.keepAlive = request.headers.value("connection").toLower() != "close";
    m_handler(request, responder);
}
