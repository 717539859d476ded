// The stand-in's request log file: one line per request, written with the
// reply's status, so a failed request can be read from it.

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "devservice/lib/devservice.h"

using namespace Qt::StringLiterals;

class TestRequestLog : public QObject
{
    Q_OBJECT
private slots:
    void lineForEachReply_data();
    void lineForEachReply();
};

void TestRequestLog::lineForEachReply_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("faultStatus"); // 0: none, -1: the connection is dropped
    QTest::addColumn<QByteArray>("line");

    // The fields stay in the order they were sent, zeta before alpha, and only the key's value
    // becomes "***".
    QTest::newRow("answered, fields in order, key masked")
        << u"validateLicenseKeyAndOptions.php"_s << QByteArray("zeta=1&license=SECRET-KEY&alpha=2") << 0
        << QByteArray("POST validateLicenseKeyAndOptions.php 200 zeta=1&license=***&alpha=2");
    QTest::newRow("unknown script") << u"nothingHere.php"_s << QByteArray("a=1") << 0
                                    << QByteArray("POST nothingHere.php 404 a=1");
    QTest::newRow("server error") << u"getStatut.php"_s << QByteArray("license=K") << 500
                                  << QByteArray("POST getStatut.php 500 license=***");
    QTest::newRow("dropped") << u"getStatut.php"_s << QByteArray("license=K") << -1
                             << QByteArray("POST getStatut.php dropped license=***");
    // Text is decoded for reading, so "+" becomes a space and %C3%A9 the two bytes of "é". The
    // characters that would break the format ("&", "=", "%", CR and LF) stay encoded, in names as
    // well as values.
    QTest::newRow("separators and line breaks stay on one line")
        << u"nothingHere.php"_s << QByteArray("note=a%26b%3Dc%0D%0Ad%25%C3%A9+f&pass%3D=x") << 0
        << QByteArray("POST nothingHere.php 404 note=a%26b%3Dc%0D%0Ad%25\xc3\xa9 f&pass%3D=x");
}

void TestRequestLog::lineForEachReply()
{
    QFETCH(QString, script);
    QFETCH(QByteArray, body);
    QFETCH(int, faultStatus);
    QFETCH(QByteArray, line);

    QTemporaryDir dir;
    const QString logPath = dir.filePath(u"requests.log"_s);
    DevService service;
    service.setLogFile(logPath);
    QVERIFY(service.listen());
    // A positive value is the status to answer with and -1 drops the connection; for 0 no fault is
    // set.
    if (faultStatus != 0) {
        Fault fault;
        if (faultStatus > 0)
            fault.status = faultStatus;
        else
            fault.drop = true;
        service.setFault(script, fault);
    }

    // Twice: the second line must follow the first, not replace it. Posted
    // by hand, as Qt's own client posts again after a dropped connection.
    for (int i = 0; i < 2; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, service.port());
        QVERIFY(socket.waitForConnected(5000));
        socket.write("POST /" + script.toUtf8() +
                     " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                     "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // The signal comes from the event loop that wait() runs, so a spy made after the write
        // misses nothing. "Connection: close" in the request makes the end of the connection mark
        // the end of the reply.
        QSignalSpy closed(&socket, &QTcpSocket::disconnected);
        QVERIFY(closed.wait(10000));
    }

    QFile file(logPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Comparing the whole file also rules out extra lines and a missing final line break.
    QCOMPARE(file.readAll(), line + '\n' + line + '\n');
    // Dropped and failed requests count as logged scripts too.
    QCOMPARE(service.loggedScripts(), QStringList({script, script}));
}

QTEST_GUILESS_MAIN(TestRequestLog)

#include "tst_requestlog.moc"
