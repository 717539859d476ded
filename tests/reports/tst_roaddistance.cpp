// The road distance's pure rules: how a maps reply is read, the kilometre
// texts and the request's address.

#include <QUrlQuery>
#include <QtTest>

#include "platform/net/mapsclient.h"
#include "reports/roaddistance.h"

using namespace Qt::StringLiterals;

// Each case feeds a hand-built reply or value to the pure functions in roaddistance.h, or reads
// back the address MapsClient builds, so no request is sent. The _data slots fill the tables, and
// Qt Test runs the slot of the same name once per row. The reply kind is a column of its own,
// which is why its enum is declared as a metatype here.
Q_DECLARE_METATYPE(DistanceReply::Kind)

namespace
{

// The content type stays JSON for every row, even the one with an HTML body, so that row tests how
// the body is parsed and not the header. The failure text is left at its default;
// transportFailureHidesTheRequest() builds its own reply to set it.
NetReply reply(const QByteArray &body, int status = 200, const QByteArray &type = "application/json; charset=UTF-8")
{
    NetReply r;
    r.status = status;
    r.contentType = type;
    r.body = body;
    return r;
}

} // namespace

class TestRoadDistance : public QObject
{
    Q_OBJECT

private slots:
    void classify_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<DistanceReply::Kind>("kind");
        QTest::addColumn<bool>("destinationMissing");
        QTest::addColumn<bool>("originMissing");
        QTest::addColumn<qint64>("metres");
        QTest::addColumn<QString>("reason");
        using K = DistanceReply::Kind;
        // The top-level status is OK here while the element says NOT_FOUND: the kind and the
        // reason must come from the element.
        const QByteArray notFoundDest =
            "{\n   \"destination_addresses\" : [ \"\" ],\n   \"origin_addresses\" : [ \"1 Rue A, Granby\" ],\n"
            "   \"rows\" : [ { \"elements\" : [ { \"status\" : \"NOT_FOUND\" } ] } ],\n   \"status\" : \"OK\"\n}";
        QTest::newRow("destination not found")
            << notFoundDest << 200 << K::NotFound << true << false << qint64(0) << u"NOT_FOUND"_s;
        QByteArray both = notFoundDest;
        both.replace("[ \"1 Rue A, Granby\" ]", "[ \"\" ]");
        QTest::newRow("both not found") << both << 200 << K::NotFound << true << true << qint64(0) << u"NOT_FOUND"_s;
        // The searched texts follow the service's spacing exactly.
        QByteArray tight = notFoundDest;
        // Only the spaces around the destination list go. The kind and reason stay the same, but
        // destinationMissing turns false.
        tight.replace("\"destination_addresses\" : [ \"\" ]", "\"destination_addresses\":[\"\"]");
        QTest::newRow("not found, other spacing names no list")
            << tight << 200 << K::NotFound << false << false << qint64(0) << u"NOT_FOUND"_s;
        QTest::newRow("invalid request, empty lists")
            << QByteArray("{\n   \"destination_addresses\" : [],\n   \"origin_addresses\" : [],\n   \"rows\" : [],\n"
                          "   \"status\" : \"INVALID_REQUEST\"\n}")
            << 200 << K::InvalidRequest << true << true << qint64(0) << u"INVALID_REQUEST"_s;
        // The distance is read from value, 850, and not from the rounded text, which would give
        // 900 m.
        QTest::newRow("850 m")
            << QByteArray(
                   R"({"destination_addresses":["b"],"origin_addresses":["a"],"rows":[{"elements":[{"distance":{"text":"0.9 km","value":850},"duration":{"text":"1 min","value":60},"status":"OK"}]}],"status":"OK"})")
            << 200 << K::Distance << false << false << qint64(850) << u""_s;
        // This has the same kind and empty reason as a measured distance, so a caller can't tell
        // it from a trip of 0 m.
        QTest::newRow("no road: no distance counts 0")
            << QByteArray(
                   R"({"destination_addresses":["b"],"origin_addresses":["a"],"rows":[{"elements":[{"status":"ZERO_RESULTS"}]}],"status":"OK"})")
            << 200 << K::Distance << false << false << qint64(0) << u""_s;
        // Both address lists are empty, as in the INVALID_REQUEST row, yet neither address is
        // reported missing: the status decides whether empty lists count.
        QTest::newRow("refused key: no element")
            << QByteArray("{\n   \"destination_addresses\" : [],\n   \"error_message\" : \"The provided API key is "
                          "invalid.\",\n   \"origin_addresses\" : [],\n   \"rows\" : [],\n   \"status\" : "
                          "\"REQUEST_DENIED\"\n}\n")
            << 200 << K::NoElement << false << false << qint64(0) << u"REQUEST_DENIED"_s;
        QTest::newRow("quota: no rows at all") << QByteArray(R"({"status":"OVER_QUERY_LIMIT"})") << 200 << K::NoElement
                                               << false << false << qint64(0) << u"OVER_QUERY_LIMIT"_s;
        QTest::newRow("status 500") << QByteArray("oops") << 500 << K::Unreadable << false << false << qint64(0)
                                    << u"HTTP 500"_s;
        QTest::newRow("not JSON") << QByteArray("<html>proxy</html>") << 200 << K::Unreadable << false << false
                                  << qint64(0) << u"réponse illisible"_s;
    }
    void classify()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const DistanceReply r = classifyDistanceReply(reply(body, status));
        QTEST(r.kind, "kind");
        QTEST(r.destinationMissing, "destinationMissing");
        QTEST(r.originMissing, "originMissing");
        // This is checked for every kind, so a reply without a distance must give 0 metres.
        QTEST(r.metres(), "metres");
        QTEST(r.reason, "reason");
    }

    // A lost connection's own text names the URL asked for, key included:
    // none of it reaches the reason shown.
    void transportFailureHidesTheRequest()
    {
        NetReply lost;
        lost.failure = u"Error transferring http://maps/?origins=a&key=SECRET-KEY - server replied: closed"_s;
        const DistanceReply r = classifyDistanceReply(lost);
        QCOMPARE(r.kind, DistanceReply::Kind::Unreadable);
        QVERIFY(!r.reason.contains(u"SECRET-KEY"_s));
        QVERIFY(!r.reason.isEmpty());
    }

    void kilometres_data()
    {
        QTest::addColumn<qint64>("metres");
        QTest::addColumn<QString>("text");
        QTest::newRow("12 345 m") << qint64(12345) << u"12.345"_s;
        QTest::newRow("whole km keeps a decimal") << qint64(5000) << u"5.0"_s;
        QTest::newRow("0 m") << qint64(0) << u"0.0"_s;
        // Trailing zeros are dropped, so 0.850 becomes 0.85, but at least one decimal stays.
        QTest::newRow("850 m") << qint64(850) << u"0.85"_s;
        // A general number format with six significant digits would give 1.234e+06 here.
        QTest::newRow("long trip stays fixed") << qint64(1234000000) << u"1234000.0"_s;
    }
    void kilometres()
    {
        QFETCH(qint64, metres);
        QTEST(kilometresText(metres), "text");
    }

    void requestAddress()
    {
        // The base address ends in a slash, and the path expected below must not get a second one.
        // The & in the key would start a new parameter if it were not escaped.
        MapsClient maps(QUrl(u"http://maps.test/"_s), u"k&y"_s);
        const QUrl url = maps.distanceMatrixUrl(u"12 rue A+B, Granby"_s, u"5 Côte-Nord"_s);
        QCOMPARE(url.path(), u"/maps/api/distancematrix/json"_s);
        // Spaces are sent as +, so the plus sign in A+B has to become %2B or it would be read back
        // as a space. The fully encoded form is compared because the default one may show
        // characters such as ô decoded.
        QCOMPARE(url.query(QUrl::FullyEncoded),
                 u"units=metric&origins=12+rue+A%2BB%2C+Granby&destinations=5+C%C3%B4te-Nord&key=k%26y"_s);
    }
};

// The cases need no widgets, so a QCoreApplication is enough. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRoadDistance)
#include "tst_roaddistance.moc"
