// Whether a session bus address may answer: only local sockets that take no
// connection make it one that cannot (the keychain is then not loaded).

#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/secrets/sessionbus.h"

namespace
{

// A listening socket at path (or at an abstract name); closed with the object.
class Listener
{
public:
    Listener(const QByteArray &name, bool abstract) : m_fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        const size_t offset = abstract ? 1 : 0;
        std::memcpy(where.sun_path + offset, name.constData(), size_t(name.size()));
        const auto length =
            socklen_t(offsetof(sockaddr_un, sun_path) + offset + size_t(name.size()) + (abstract ? 0 : 1));
        if (bind(m_fd, reinterpret_cast<const sockaddr *>(&where), length) != 0 || listen(m_fd, 4) != 0)
            qFatal("cannot listen on %s", name.constData());
    }
    ~Listener() { close(m_fd); }

private:
    int m_fd;
};

} // namespace

class TestSessionBus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mayAnswer_data();
    void mayAnswer();

private:
    QTemporaryDir m_dir;
    QByteArray m_live;     // a socket that listens
    QByteArray m_gone;     // a path with nothing there
    QByteArray m_abstract; // an abstract name that listens
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<Listener> m_abstractListener;
};

void TestSessionBus::initTestCase()
{
    m_live = QFile::encodeName(m_dir.filePath(QStringLiteral("bus one")));
    m_gone = QFile::encodeName(m_dir.filePath(QStringLiteral("no-bus")));
    m_abstract = "brevane-test-bus-" + QByteArray::number(getpid());
    m_listener = std::make_unique<Listener>(m_live, false);
    m_abstractListener = std::make_unique<Listener>(m_abstract, true);
}

void TestSessionBus::mayAnswer_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("answers");

    const QByteArray live = "unix:path=" + m_live.toPercentEncoding("/");
    const QByteArray gone = "unix:path=" + m_gone;
    QTest::newRow("a socket that listens, its blank escaped") << live << true;
    QTest::newRow("with a guid") << live + ",guid=0123456789abcdef" << true;
    QTest::newRow("nothing at the path") << gone << false;
    QTest::newRow("nothing at either") << gone + ";unix:path=" + m_gone + "2" << false;
    QTest::newRow("the second listens") << gone + ";" + live << true;
    QTest::newRow("an abstract name that listens") << "unix:abstract=" + m_abstract << true;
    QTest::newRow("an abstract name with nothing") << QByteArray("unix:abstract=brevane-test-no-bus") << false;
    // Left to the bus library: it may launch or find a bus we do not try.
    QTest::newRow("unset") << QByteArray() << true;
    QTest::newRow("tcp") << QByteArray("tcp:host=127.0.0.1,port=1") << true;
    QTest::newRow("a folder of sockets") << QByteArray("unix:tmpdir=/tmp") << true;
    QTest::newRow("autolaunch") << QByteArray("autolaunch:") << true;
    QTest::newRow("a path too long for a socket") << "unix:path=/" + QByteArray(200, 'x') << true;
}

void TestSessionBus::mayAnswer()
{
    QFETCH(QByteArray, address);
    QFETCH(bool, answers);
    QCOMPARE(sessionBusMayAnswer(address), answers);
}

QTEST_GUILESS_MAIN(TestSessionBus)
#include "tst_sessionbus.moc"
