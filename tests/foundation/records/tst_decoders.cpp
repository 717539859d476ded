// Replies that once got through or broke a decoder: what the fuzz harnesses
// (tests/fuzz) found, reduced, and its close neighbours.

#include <QtTest>

#include "foundation/records/casehoraire.h"
#include "foundation/service/replycheck.h"

class TestDecoders : public QObject
{
    Q_OBJECT
private slots:
    void integerReplyWithNul_data();
    void integerReplyWithNul();
    void longExponent_data();
    void longExponent();
};

// QString::toLongLong stops at a NUL, so a count followed by a NUL and
// anything at all used to be read as the digits before it.
void TestDecoders::integerReplyWithNul_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("before"); // what the text up to the NUL reads as, -1 for nothing
    QTest::newRow("found by the fuzzer") << QByteArray("application/json")
                                         << QByteArray("1\0"
                                                       "2 \x03",
                                                       5)
                                         << qint64(1);
    QTest::newRow("digits then NUL") << QByteArray("text/html; charset=UTF-8") << QByteArray("12\0", 3) << qint64(12);
    QTest::newRow("NUL then junk") << QByteArray("text/html") << QByteArray("3\0error", 7) << qint64(3);
    QTest::newRow("NUL before digits") << QByteArray("text/plain; charset=us-ascii")
                                       << QByteArray("\0"
                                                     "7",
                                                     2)
                                       << qint64(-1);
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

// Valid JSON numbers whose exponent is too long for simdjson's On Demand
// reader used to fail the whole reply, under a known key or an unknown one.
void TestDecoders::longExponent_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("found by the fuzzer") << QByteArray("1" + QByteArray(70, '7') + "1E-400777777777777777777")
                                         << QStringLiteral("0.0");
    QTest::newRow("negative underflow") << QByteArray("-1e-4000000000000000000000") << QStringLiteral("-0.0");
    QTest::newRow("long exponent, short mantissa")
        << QByteArray("2.5E-0000000000000000000001") << QStringLiteral("0.25");
}

void TestDecoders::longExponent()
{
    QFETCH(QByteArray, number);
    QFETCH(QString, text);
    const auto known = CaseHoraire::listFromJson(R"([{"hreDebut":"9.5","hreFin":)" + number + R"(,"tip":"0"}])");
    QVERIFY2(known.ok(), qPrintable(known.errorText()));
    QCOMPARE(known->first().hreFin(), text);
    QCOMPARE(known->first().tip(), QStringLiteral("0"));

    const auto unknown = CaseHoraire::listFromJson(R"([{"inconnu":)" + number + R"(,"hreFin":"12"}])");
    QVERIFY2(unknown.ok(), qPrintable(unknown.errorText()));
    QCOMPARE(unknown->first().hreFin(), QStringLiteral("12"));
}

QTEST_APPLESS_MAIN(TestDecoders)
#include "tst_decoders.moc"
