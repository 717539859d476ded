// Replies that once got through or broke a decoder: what the fuzz harnesses
// (tests/fuzz) found, reduced, and its close neighbours.

#include "replycheck.h"

#include <QtTest>

class TestDecoders : public QObject {
    Q_OBJECT
private slots:
    void integerReplyWithNul_data();
    void integerReplyWithNul();
};

// QString::toLongLong stops at a NUL, so a count followed by a NUL and
// anything at all used to be read as the digits before it.
void TestDecoders::integerReplyWithNul_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("before"); // what the text up to the NUL reads as, -1 for nothing
    QTest::newRow("found by the fuzzer") << QByteArray("application/json") << QByteArray("1\0" "2 \x03", 5) << qint64(1);
    QTest::newRow("digits then NUL") << QByteArray("text/html; charset=UTF-8") << QByteArray("12\0", 3) << qint64(12);
    QTest::newRow("NUL then junk") << QByteArray("text/html") << QByteArray("3\0error", 7) << qint64(3);
    QTest::newRow("NUL before digits") << QByteArray("text/plain; charset=us-ascii") << QByteArray("\0" "7", 2) << qint64(-1);
}

void TestDecoders::integerReplyWithNul()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(qint64, before);
    ServiceReply reply;
    reply.status = 200;
    reply.contentType = contentType;
    reply.body = body;
    const Result<qint64> count = strictInteger(reply);
    QVERIFY2(!count.ok(), qPrintable(QString::number(count.ok() ? count.value() : 0)));
    QCOMPARE(count.error().kind, ServiceError::Kind::Json);

    // The same digits without the NUL still read.
    reply.body = body.left(body.indexOf('\0'));
    if (before >= 0)
        QCOMPARE(strictInteger(reply).value(), before);
}

QTEST_APPLESS_MAIN(TestDecoders)
#include "tst_decoders.moc"
