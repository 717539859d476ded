#include "foundation/service/replycheck.h"
#include "foundation/service/replytext.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/statutinfo.h"

#include <QtTest>

class TestReplyText : public QObject {
    Q_OBJECT
private slots:
    void decodesByCharset_data();
    void decodesByCharset();
    void checksByStatus_data();
    void checksByStatus();
    void jsonAfterLatin1Charset();
    void byteOrderMark_data();
    void byteOrderMark();
    void tildeSplitKeepsEmptyFields();
    void accountKeyCheck_data();
    void accountKeyCheck();
    void wordsAreContainment_data();
    void wordsAreContainment();
    void integerReply_data();
    void integerReply();
    void readAsItComes_data();
    void readAsItComes();
};

namespace
{

// What the web service does with a reply and a body reader: the reader is
// told the headers; when it takes the body, it gets it in pieces of chunk
// bytes (cutOff: only the first half, the connection then lost) and the
// reply it finishes with carries none.
template <class R> Result<QList<R>> readAsItComesIn(const ServiceReply &whole, qsizetype chunk, bool cutOff)
{
    StreamedStrictLoad<R> load;
    ServiceReply handed = whole;
    if (load.begin(whole.status, whole.contentType, whole.body.size())) {
        const qsizetype size = cutOff ? whole.body.size() / 2 : whole.body.size();
        for (qsizetype at = 0; at < size; at += chunk)
            load.read(QByteArrayView(whole.body).sliced(at, std::min(chunk, size - at)));
        handed.body.clear();
    }
    if (cutOff)
        handed.failure = ServiceError::make(ServiceError::Kind::Socket, QStringLiteral("Le service n'a pas répondu."));
    return load.finish(handed);
}

QByteArray clientsReply(int count, const QByteArray &middle = QByteArray())
{
    QByteArray reply = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            reply += ',';
        if (i == count / 2)
            reply += middle;
        reply += R"({"idClient":")" + QByteArray::number(i) +
                 R"(","prenomClient":"Hélène","nomClient":"Côté","note":"Préfère le matin, jamais après 20 h.",)"
                 R"("telCell":"4505551000","actif":"1"})";
    }
    return reply + ']';
}

} // namespace

void TestReplyText::decodesByCharset_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");

    const QByteArray utf8E = "caf\xc3\xa9";
    const QByteArray latinE = "caf\xe9";
    QTest::newRow("json without charset is utf-8") << QByteArray("application/json") << utf8E << true << QStringLiteral("café");
    QTest::newRow("json media type in capitals") << QByteArray("Application/JSON") << utf8E << true << QStringLiteral("café");
    QTest::newRow("html without charset is latin-1") << QByteArray("text/html") << utf8E << true << QStringLiteral("cafÃ©");
    QTest::newRow("no header is latin-1") << QByteArray() << latinE << true << QStringLiteral("café");
    QTest::newRow("named utf-8") << QByteArray("text/html; charset=UTF-8") << utf8E << true << QStringLiteral("café");
    QTest::newRow("quoted utf-8") << QByteArray("text/html; charset=\"utf-8\"") << utf8E << true << QStringLiteral("café");
    QTest::newRow("alias utf8") << QByteArray("text/plain;charset=utf8") << utf8E << true << QStringLiteral("café");
    QTest::newRow("named latin-1") << QByteArray("application/json; charset=ISO-8859-1") << latinE << true << QStringLiteral("café");
    QTest::newRow("alias latin1") << QByteArray("text/html; charset=latin1") << latinE << true << QStringLiteral("café");
    QTest::newRow("unknown charset counts as latin-1") << QByteArray("text/html; charset=windows-1252") << latinE << true << QStringLiteral("café");
    QTest::newRow("us-ascii plain") << QByteArray("text/plain; charset=US-ASCII") << QByteArray("succes~1") << true << QStringLiteral("succes~1");
    QTest::newRow("us-ascii with a high byte fails") << QByteArray("text/plain; charset=us-ascii") << latinE << false << QString();
    QTest::newRow("invalid utf-8 fails") << QByteArray("application/json") << QByteArray("caf\xe9") << false << QString();
    QTest::newRow("truncated utf-8 fails") << QByteArray("text/html; charset=utf-8") << QByteArray("caf\xc3") << false << QString();
    QTest::newRow("overlong utf-8 fails") << QByteArray("text/html; charset=utf-8") << QByteArray("\xc0\xaf") << false << QString();
    QTest::newRow("empty body") << QByteArray("application/json") << QByteArray() << true << QString();
}

void TestReplyText::decodesByCharset()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    const auto decoded = decodeReplyBody(body, contentType);
    QCOMPARE(decoded.ok(), ok);
    if (ok)
        QCOMPARE(decoded.value(), text);
    else
        QCOMPARE(decoded.error().kind, ServiceError::Kind::Decode);
}

// Expected: "error" (the load fails), or the number of records it yields.
void TestReplyText::checksByStatus_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("records"); // -1: fails

    const QByteArray two = R"([{"idStatut":"1"},{"idStatut":"99"}])";
    const QByteArray page = "<html>Erreur interne</html>";
    for (const char *check : {"strict", "lenient", "unchecked"}) {
        const QString c = QLatin1String(check);
        QTest::addRow("%s 200 list", check) << c << 200 << two << 2;
        QTest::addRow("%s 200 empty list", check) << c << 200 << QByteArray("[]") << 0;
        QTest::addRow("%s 200 bad body", check) << c << 200 << page << -1;
        QTest::addRow("%s 200 object not list", check) << c << 200 << QByteArray(R"({"idStatut":"1"})") << -1;
        QTest::addRow("%s 200 list of non-objects", check) << c << 200 << QByteArray(R"([{"idStatut":"1"},3])") << -1;
        QTest::addRow("%s 200 empty body", check) << c << 200 << QByteArray() << -1;
        QTest::addRow("%s 200 error, a refused key", check) << c << 200 << QByteArray("error\n") << -1;
    }
    QTest::newRow("strict 500 list") << QStringLiteral("strict") << 500 << two << -1;
    QTest::newRow("lenient 500 list") << QStringLiteral("lenient") << 500 << two << 0;
    QTest::newRow("lenient 500 page") << QStringLiteral("lenient") << 500 << page << 0;
    QTest::newRow("unchecked 500 list") << QStringLiteral("unchecked") << 500 << two << 2;
    QTest::newRow("unchecked 500 page") << QStringLiteral("unchecked") << 500 << page << -1;
    QTest::newRow("strict 404") << QStringLiteral("strict") << 404 << QByteArray("[]") << -1;
}

void TestReplyText::checksByStatus()
{
    QFETCH(QString, check);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, records);

    ServiceReply reply;
    reply.status = status;
    reply.contentType = "application/json";
    reply.body = body;
    const auto result = check == QLatin1String("strict")    ? strictLoad<StatutInfo>(reply)
                        : check == QLatin1String("lenient") ? lenientLoad<StatutInfo>(reply)
                                                            : uncheckedLoad<StatutInfo>(reply);
    QCOMPARE(result.ok(), records >= 0);
    if (records >= 0)
        QCOMPARE(result->size(), records);
    if (check == QLatin1String("strict") && status != 200)
        QCOMPARE(result.errorText(), QStringLiteral("Le service a répondu avec le statut %1.").arg(status));
    // What the user reads says what came back, in French.
    if (records < 0 && status == 200) {
        const QString expected = body.startsWith("error")
                                     ? QStringLiteral("Le service a refusé la clé du compte.")
                                     : QStringLiteral("Le service a répondu quelque chose d'illisible (");
        QVERIFY2(result.errorText().startsWith(expected), qPrintable(result.errorText()));
    }

    // A text reply gives the body whatever the status.
    const auto text = textReply(reply);
    QVERIFY(text.ok());
    QCOMPARE(text.value(), QString::fromUtf8(body));
}

void TestReplyText::jsonAfterLatin1Charset()
{
    // A reply that names ISO-8859-1 still yields the right letters in records.
    ServiceReply reply;
    reply.status = 200;
    reply.contentType = "text/html; charset=ISO-8859-1";
    reply.body = "[{\"idStatut\":\"1\",\"statut\":\"Confirm\xe9\"}]";
    const auto list = strictLoad<StatutInfo>(reply);
    QVERIFY2(list.ok(), qPrintable(list.errorText()));
    QCOMPARE(list->first().statut, QStringLiteral("Confirmé"));

    // Transport failures pass through every check.
    ServiceReply failed;
    failed.failure = ServiceError::make(ServiceError::Kind::Socket, QStringLiteral("Connection refused"));
    QCOMPARE(lenientLoad<StatutInfo>(failed).error().kind, ServiceError::Kind::Socket);
    QCOMPARE(textReply(failed).error().kind, ServiceError::Kind::Socket);
}

// A UTF-8 body that starts with a byte-order mark reads as the same body
// without it, as text and as JSON; anywhere else the mark is the text's own.
void TestReplyText::byteOrderMark_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("records"); // -1: the JSON load fails
    QTest::addColumn<QString>("firstStatut");

    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray two = R"([{"idStatut":"1","statut":"Confirmé"},{"idStatut":"99"}])";
    const QByteArray json = "application/json";
    const QByteArray html = "text/html; charset=UTF-8";
    QTest::newRow("before a JSON list") << json << bom + two << QString::fromUtf8(two) << 2
                                        << QStringLiteral("Confirmé");
    QTest::newRow("before a tilde reply")
        << html << bom + "succes~12~x" << QStringLiteral("succes~12~x") << -1 << QString();
    QTest::newRow("alone") << json << bom << QString() << -1 << QString();
    QTest::newRow("inside the text, kept")
        << json << QByteArray(R"([{"idStatut":"1","statut":"a)") + bom + R"(b"}])"
        << QStringLiteral(u"[{\"idStatut\":\"1\",\"statut\":\"a\uFEFFb\"}]") << 1 << QStringLiteral(u"a\uFEFFb");
    QTest::newRow("a second one is text")
        << json << bom + bom + two << QChar(0xFEFF) + QString::fromUtf8(two) << -1 << QString();
    QTest::newRow("latin-1 has no mark") << QByteArray("text/html") << bom + "succes" << QStringLiteral("ï»¿succes")
                                         << -1 << QString();
}

void TestReplyText::byteOrderMark()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QFETCH(int, records);
    QFETCH(QString, firstStatut);

    ServiceReply reply;
    reply.status = 200;
    reply.contentType = contentType;
    reply.body = body;
    const auto decoded = textReply(reply);
    QVERIFY(decoded.ok());
    QCOMPARE(decoded.value(), text);
    if (text.startsWith(QLatin1String("succes~")))
        QCOMPARE(splitTilde(*decoded).first(), QStringLiteral("succes"));

    const auto loaded = strictLoad<StatutInfo>(reply);
    QCOMPARE(loaded.ok(), records >= 0);
    if (records < 0)
        return;
    QCOMPARE(loaded->size(), records);
    QCOMPARE(loaded->first().statut, firstStatut);
    // The reader itself, fed the bytes as they came.
    const auto direct = StatutInfo::listFromJson(body);
    QVERIFY(direct.ok());
    QCOMPARE(*direct, *loaded);
}

void TestReplyText::tildeSplitKeepsEmptyFields()
{
    const QStringList fields = splitTilde(QStringLiteral("succes~~ a ~3~admin~KEY~"));
    QCOMPARE(fields, (QStringList{QStringLiteral("succes"), QString(), QStringLiteral(" a "), QStringLiteral("3"),
                                  QStringLiteral("admin"), QStringLiteral("KEY"), QString()}));
    QCOMPARE(tildeField(fields, 5), std::optional<QString>(QStringLiteral("KEY")));
    QCOMPARE(tildeField(fields, 7), std::nullopt);
    QCOMPARE(tildeField(splitTilde(QString()), 0), std::optional<QString>(QString()));
    QCOMPARE(tildeField(fields, -1), std::nullopt);
}

void TestReplyText::accountKeyCheck_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key"); // "" : refused

    QTest::newRow("plain key") << QStringLiteral("DEMO-KEY-42") << QStringLiteral("DEMO-KEY-42");
    QTest::newRow("trailing CR LF trimmed") << QStringLiteral("DEMO-KEY\r\n") << QStringLiteral("DEMO-KEY");
    QTest::newRow("blanks around trimmed") << QStringLiteral(" \tDEMO-KEY ") << QStringLiteral("DEMO-KEY");
    QTest::newRow("accented letters kept") << QStringLiteral("CLÉ-Ø1") << QStringLiteral("CLÉ-Ø1");
    QTest::newRow("a letter beyond the BMP kept")
        << QString::fromUcs4(U"K\U0001D4AEY") << QString::fromUcs4(U"K\U0001D4AEY");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blanks only") << QStringLiteral(" \r\n ") << QString();
    QTest::newRow("inner blank") << QStringLiteral("DEMO KEY") << QString();
    QTest::newRow("inner no-break space") << QStringLiteral("DEMO\u00a0KEY") << QString();
    QTest::newRow("inner tab") << QStringLiteral("DEMO\tKEY") << QString();
    QTest::newRow("NUL") << QString::fromLatin1("DEMO\0KEY", 8) << QString();
    QTest::newRow("binary bytes read as latin-1") << QString::fromLatin1("\x89PNG\x1a\x01\x85\xff") << QString();
    QTest::newRow("C1 control") << QString::fromLatin1("KEY\x9b") << QString();
    QTest::newRow("invisible format character") << QStringLiteral("KEY\ufeff1") << QString();
    QTest::newRow("lone surrogate") << (QStringLiteral("KEY") + QChar(0xd800)) << QString();
    QTest::newRow("private use") << QStringLiteral("KEY\ue000") << QString();
}

void TestReplyText::accountKeyCheck()
{
    QFETCH(QString, field);
    QFETCH(QString, key);
    const Result<QString> checked = checkedAccountKey(field);
    QCOMPARE(checked.ok(), !key.isEmpty());
    if (checked)
        QCOMPARE(*checked, key);
    else
        QVERIFY(!checked.errorText().isEmpty());
}

void TestReplyText::wordsAreContainment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("succes");
    QTest::addColumn<bool>("doublon");
    QTest::addColumn<bool>("error");
    QTest::addColumn<bool>("erreur");
    QTest::newRow("plain succes") << QStringLiteral("succes") << true << false << false << false;
    QTest::newRow("succes with values") << QStringLiteral("succes~12~x") << true << false << false << false;
    QTest::newRow("duplicate client") << QStringLiteral("doublon client") << false << true << false << false;
    QTest::newRow("error inside a word") << QStringLiteral("sqlerrors") << false << false << true << false;
    QTest::newRow("erreur") << QStringLiteral("erreur de base") << false << false << false << true;
    QTest::newRow("case matters") << QStringLiteral("ERROR Succes") << false << false << false << false;
    QTest::newRow("accented success is not the word") << QStringLiteral("succès") << false << false << false << false;
}

void TestReplyText::wordsAreContainment()
{
    QFETCH(QString, text);
    QFETCH(bool, succes);
    QFETCH(bool, doublon);
    QFETCH(bool, error);
    QFETCH(bool, erreur);
    QCOMPARE(replySucces(text), succes);
    QCOMPARE(replyDoublon(text), doublon);
    QCOMPARE(replyError(text), error);
    QCOMPARE(replyErreur(text), erreur);
}

void TestReplyText::integerReply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::newRow("trimmed") << 200 << QByteArray(" 7\r\n") << true << qint64(7);
    QTest::newRow("zero") << 200 << QByteArray("0") << true << qint64(0);
    QTest::newRow("not a number") << 200 << QByteArray("error") << false << qint64(0);
    QTest::newRow("fraction") << 200 << QByteArray("2.5") << false << qint64(0);
    QTest::newRow("empty") << 200 << QByteArray("") << false << qint64(0);
    QTest::newRow("status 500") << 500 << QByteArray("3") << false << qint64(0);
}

void TestReplyText::integerReply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    ServiceReply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=UTF-8";
    reply.body = body;
    const auto count = strictInteger(reply);
    QCOMPARE(count.ok(), ok);
    if (ok)
        QCOMPARE(count.value(), value);
}

QTEST_APPLESS_MAIN(TestReplyText)
// A reply read as it comes gives what the whole reply gives to strictLoad:
// the same records, or the same failure in the same words.
void TestReplyText::readAsItComes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("cutOff");
    const QByteArray json = "application/json; charset=utf-8";
    const QByteArray list = clientsReply(30000); // about 5 MB
    QTest::newRow("long list") << 200 << json << list << false;
    QTest::newRow("long list, no charset named") << 200 << QByteArray("application/json") << list << false;
    QTest::newRow("long list in ISO-8859-1, read whole")
        << 200 << QByteArray("text/html; charset=iso-8859-1") << list << false;
    QTest::newRow("short list") << 200 << json << clientsReply(3) << false;
    QTest::newRow("empty list") << 200 << json << QByteArray("[]") << false;
    QTest::newRow("empty body") << 200 << json << QByteArray() << false;
    QTest::newRow("a refused key") << 200 << json << QByteArray("error\n") << false;
    QTest::newRow("an error page") << 200 << json << QByteArray("<html>Erreur interne</html>") << false;
    QTest::newRow("status 500") << 500 << json << list << false;
    QTest::newRow("a stray byte half-way") << 200 << json << clientsReply(30000, "\xE9") << false;
    QTest::newRow("a letter cut between pieces") << 200 << json << clientsReply(30000, R"({"note":"é"},)") << false;
    QTest::newRow("a bad object half-way") << 200 << json << clientsReply(30000, R"({"note":"x" "a":1},)") << false;
    QTest::newRow("not a list") << 200 << json << QByteArray("{\"a\":") + list + "}" << false;
    QTest::newRow("connection lost half-way") << 200 << json << list << true;
}

void TestReplyText::readAsItComes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, cutOff);
    ServiceReply whole;
    whole.status = status;
    whole.contentType = contentType;
    whole.body = body;
    if (cutOff)
        whole.failure = ServiceError::make(ServiceError::Kind::Socket, QStringLiteral("Le service n'a pas répondu."));
    const Result<QList<ClientInfo>> expected = strictLoad<ClientInfo>(whole);
    for (const qsizetype chunk : {qsizetype(1), qsizetype(4093), qsizetype(1 << 20), qsizetype(body.size() + 1)}) {
        if (chunk == 1 && body.size() > 100000)
            continue;
        const Result<QList<ClientInfo>> read = readAsItComesIn<ClientInfo>(whole, chunk, cutOff);
        QCOMPARE(read.ok(), expected.ok());
        if (expected.ok()) {
            QVERIFY(read.value() == expected.value());
        } else {
            QCOMPARE(read.error().kind, expected.error().kind);
            QCOMPARE(read.errorText(), expected.errorText());
        }
    }
}

#include "tst_replytext.moc"
