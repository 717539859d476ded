// The outside-service clients' requests through the network module: Qt
// Network is not in memory until the first request, and a request reaches
// the server as written (method, type, body) and its reply comes back whole,
// or as a failure when nothing listens. The server here is a few plain
// sockets, so that nothing of this test loads Qt Network itself.

#include <QCoreApplication>
#include <QtTest>
#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/netreply.h"
#include "platform/system/firstpaintreport.h"

using namespace Qt::StringLiterals;

namespace
{

// Either library counts, so a false answer means that neither Qt Network nor the module that uses
// it is in memory.
bool networkLoaded()
{
    for (const QString &path : loadedLibraries()) {
        if (path.contains(u"libQt6Network"_s) || path.contains(QLatin1String(netModuleFileName)))
            return true;
    }
    return false;
}

// A loopback socket listening on a port of its own; closed: nothing there.
int listeningSocket(quint16 *port)
{
    // The address is zeroed, so the port asked for is 0 and the system picks a free one;
    // getsockname() then tells which. The caller closes the returned socket.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), size) != 0 || listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        qFatal("cannot listen on the loopback");
    *port = ntohs(address.sin_port);
    return fd;
}

// Answers one request with reply and keeps what it read.
class OneReplyServer
{
public:
    // The socket is listening before the thread starts, so a client that connects ahead of
    // accept() waits in the queue instead of being refused.
    explicit OneReplyServer(QByteArray reply) : m_fd(listeningSocket(&m_port))
    {
        m_thread = std::thread([this, reply = std::move(reply)] {
            const int client = accept(m_fd, nullptr, nullptr);
            QByteArray in;
            char buffer[4096];
            // The headers, then as much body as they announce.
            while (!in.contains("\r\n\r\n") || in.size() < headerEnd(in) + contentLength(in)) {
                const ssize_t n = read(client, buffer, sizeof buffer);
                // The client closed or the read failed: what was read so far is kept as the
                // request.
                if (n <= 0)
                    break;
                in.append(buffer, n);
            }
            m_request = in;
            (void)!write(client, reply.constData(), size_t(reply.size()));
            close(client);
            m_done = true;
        });
    }
    ~OneReplyServer()
    {
        // Joined before the socket is closed, as the thread uses it in accept(). The thread gets
        // past accept() once a client connects, so a server made here must be sent a request.
        m_thread.join();
        close(m_fd);
    }
    QUrl url(const QString &path) const { return QUrl(u"http://127.0.0.1:%1%2"_s.arg(m_port).arg(path)); }
    QByteArray request() const { return m_done ? m_request : QByteArray(); }

private:
    // Meaningful once the blank line has arrived; the reading loop tests for that first.
    static qsizetype headerEnd(const QByteArray &in) { return in.indexOf("\r\n\r\n") + 4; }
    static qsizetype contentLength(const QByteArray &in)
    {
        // Lowering the case keeps positions, so the index also fits the original bytes. The name
        // and its colon take 15 characters: "Content-Length: 7" leaves " 7", trimmed to 7. Without
        // the header the body counts as empty, as for a GET.
        const qsizetype at = in.toLower().indexOf("content-length:");
        return at < 0 ? 0 : in.mid(at + 15, in.indexOf('\r', at) - at - 15).trimmed().toLongLong();
    }

    // Must stay before m_fd: members are initialised in this order, and listeningSocket() fills
    // the port in while m_fd is set. Declared after it, the port would be put back to 0.
    quint16 m_port = 0;
    int m_fd;
    QByteArray m_request;
    // Set after m_request is written, so the test thread reads the request when it is complete;
    // until then request() returns nothing.
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

// Empty when no answer came within 15 seconds. A failed request is still an answer, with its
// failure set, so callers check the two separately.
std::optional<NetReply> sendAndWait(const NetRequest &request)
{
    std::optional<NetReply> answer;
    QObject context;
    net::send(request, &context, [&answer](const NetReply &reply) { answer = reply; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 15000))
        return std::nullopt;
    return answer;
}

} // namespace

class TestHttpTransport : public QObject
{
    Q_OBJECT
private slots:
    void loadedWithTheFirstRequest();
    void requestsAsWritten_data();
    void requestsAsWritten();
};

void TestHttpTransport::loadedWithTheFirstRequest()
{
    // Has to run before the other test, since the libraries loaded by a request would make this
    // check fail.
    QVERIFY(!networkLoaded());
    quint16 port = 0;
    close(listeningSocket(&port)); // nothing listens there any more
    const std::optional<NetReply> reply =
        sendAndWait(NetRequest{"GET", QUrl(u"http://127.0.0.1:%1/"_s.arg(port)), {}, {}, false});
    QVERIFY(reply.has_value());
    QVERIFY(reply->failed());
    QVERIFY(!reply->failure->isEmpty());
    QVERIFY(!reply->isOk());
    // Even a request that could not connect loads the module.
    QVERIFY(networkLoaded());
}

void TestHttpTransport::requestsAsWritten_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("get") << QByteArray("GET") << QByteArray() << QByteArray();
    // The length is given because the data holds a zero byte, where a plain literal would end: ff
    // d8 ff 00, a space and the two bytes of é make 7.
    QTest::newRow("post of an image") << QByteArray("POST") << QByteArray("image/jpeg")
                                      << QByteArray("\xff\xd8\xff\x00 é", 7);
    QTest::newRow("delete") << QByteArray("DELETE") << QByteArray() << QByteArray();
}

void TestHttpTransport::requestsAsWritten()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    // The announced length is in bytes: the JSON has 9 characters, but é takes two bytes, hence
    // 10.
    OneReplyServer server("HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nContent-Length: 10\r\n"
                          "Connection: close\r\n\r\n{\"a\":\"é\"}");
    const std::optional<NetReply> reply =
        sendAndWait(NetRequest{method, server.url(u"/o/a%2Fb.jpg"_s), contentType, body, false});
    QVERIFY(reply.has_value());
    QVERIFY2(!reply->failed(), qPrintable(reply->failure.value_or(QString())));
    QCOMPARE(reply->status, 201);
    QVERIFY(reply->isOk());
    QCOMPARE(reply->contentType, QByteArray("application/json"));
    QCOMPARE(reply->body, QByteArray("{\"a\":\"é\"}"));

    const QByteArray seen = server.request();
    // The escaped slash must arrive as %2F; decoded, it would split one path segment into two.
    QVERIFY(seen.startsWith(method + " /o/a%2Fb.jpg HTTP/1.1\r\n"));
    // Nothing may follow the body; with an empty one, the request ends at the blank line.
    QVERIFY(seen.endsWith("\r\n\r\n" + body));
    if (!contentType.isEmpty())
        QVERIFY(seen.toLower().contains("content-type: " + contentType));
    QVERIFY(!seen.toLower().contains("cookie"));
}

QTEST_GUILESS_MAIN(TestHttpTransport)
#include "tst_httptransport.moc"
