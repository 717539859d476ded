/*
 * Checks the path from a raw service reply to text, numbers or typed records. A reply's bytes are
 * first decoded by the charset its content type names or implies, then a check decides what the
 * status and the body mean, and a record type reads the JSON. The tests follow those stages,
 * including byte-order marks, ill-formed UTF-8 and bodies longer than 64 KiB. The streamed reader
 * is held to the result of the whole-body one by feeding both the same reply. Failures are
 * compared by kind and by their French text.
 */
#include <QtTest>

#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/statutinfo.h"
#include "foundation/records/typecaseinfo.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/replytext.h"

namespace
{

// The failure field is left as it is by default, so the result counts as a reply that did arrive,
// whatever its status; tests of a lost connection set the failure themselves.
ServiceReply replyOf(int status, const QByteArray &contentType, const QByteArray &body)
{
    ServiceReply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.body = body;
    return reply;
}

} // namespace

class TestReplyText : public QObject
{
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
    void strayBytesReadAsReplacement_data();
    void strayBytesReadAsReplacement();
    void strayBytesInStrictRecords();
    void replacingKeepsLongRepliesWhole_data();
    void replacingKeepsLongRepliesWhole();
    void readAsItComes_data();
    void readAsItComes();
    void strayByteKeepsTheList_data();
    void strayByteKeepsTheList();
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
    // begin() may decline the body, going by the status, the content type and the size. The reply
    // then keeps its body and finish() has to read it whole, so both ways end in the same call.
    if (load.begin(whole.status, whole.contentType, whole.body.size())) {
        const qsizetype size = cutOff ? whole.body.size() / 2 : whole.body.size();
        // The last piece is shortened because sliced() must not run past the end: 10 bytes in
        // pieces of 4 go as 4, 4 and 2. The chunk must be at least 1, or the loop would never
        // advance.
        for (qsizetype at = 0; at < size; at += chunk)
            load.read(QByteArrayView(whole.body).sliced(at, std::min(chunk, size - at)));
        // The reader already holds the pieces, so finish() gets only the status, the headers and
        // the failure, if there is one.
        handed.body.clear();
    }
    if (cutOff)
        handed.failure = ServiceError::make(ServiceError::Kind::Socket, QStringLiteral("Le service n'a pas répondu."));
    return load.finish(handed);
}

// Builds a JSON list of count clients, with middle put in just before the one numbered count / 2.
// As the comma between clients is written first, a middle that is a record must end with its own
// comma. With count 3 it lands at index 1, and the list then has 4 entries.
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

    // The same letter in two codings: two bytes in UTF-8, one in Latin-1. Reading the two-byte
    // form as Latin-1 gives two letters, "Ã©", which is how the rows tell which charset was used.
    const QByteArray utf8E = "caf\xc3\xa9";
    const QByteArray latinE = "caf\xe9";
    QTest::newRow("json without charset is utf-8")
        << QByteArray("application/json") << utf8E << true << QStringLiteral("café");
    QTest::newRow("json media type in capitals")
        << QByteArray("Application/JSON") << utf8E << true << QStringLiteral("café");
    QTest::newRow("html without charset is latin-1")
        << QByteArray("text/html") << utf8E << true << QStringLiteral("cafÃ©");
    QTest::newRow("no header is latin-1") << QByteArray() << latinE << true << QStringLiteral("café");
    QTest::newRow("named utf-8") << QByteArray("text/html; charset=UTF-8") << utf8E << true << QStringLiteral("café");
    QTest::newRow("quoted utf-8") << QByteArray("text/html; charset=\"utf-8\"") << utf8E << true
                                  << QStringLiteral("café");
    QTest::newRow("alias utf8") << QByteArray("text/plain;charset=utf8") << utf8E << true << QStringLiteral("café");
    QTest::newRow("named latin-1") << QByteArray("application/json; charset=ISO-8859-1") << latinE << true
                                   << QStringLiteral("café");
    QTest::newRow("alias latin1") << QByteArray("text/html; charset=latin1") << latinE << true
                                  << QStringLiteral("café");
    QTest::newRow("unknown charset counts as latin-1")
        << QByteArray("text/html; charset=windows-1252") << latinE << true << QStringLiteral("café");
    QTest::newRow("us-ascii plain") << QByteArray("text/plain; charset=US-ASCII") << QByteArray("succes~1") << true
                                    << QStringLiteral("succes~1");
    // US-ASCII stops at 0x7F, so 0xE9 cannot be read under that name, although the same byte is an
    // "é" under Latin-1.
    QTest::newRow("us-ascii with a high byte fails")
        << QByteArray("text/plain; charset=us-ascii") << latinE << false << QString();
    QTest::newRow("invalid utf-8 fails") << QByteArray("application/json") << QByteArray("caf\xe9") << false
                                         << QString();
    // 0xC3 opens a two-byte letter whose second byte never comes.
    QTest::newRow("truncated utf-8 fails")
        << QByteArray("text/html; charset=utf-8") << QByteArray("caf\xc3") << false << QString();
    // These two bytes are a longer spelling of "/", which UTF-8 forbids, so they must not be taken
    // for a slash.
    QTest::newRow("overlong utf-8 fails")
        << QByteArray("text/html; charset=utf-8") << QByteArray("\xc0\xaf") << false << QString();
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
    // With status 200 the three checks agree, so they share these rows. The rows after the loop
    // show where they part: on a 500, strict fails, lenient gives an empty list whether the body
    // is a list or a page, and unchecked goes by the body alone.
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
    // The body is a well-formed empty list, so only the status can make this load fail.
    QTest::newRow("strict 404") << QStringLiteral("strict") << 404 << QByteArray("[]") << -1;
}

void TestReplyText::checksByStatus()
{
    QFETCH(QString, check);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, records);

    const ServiceReply reply = replyOf(status, "application/json", body);
    const auto result = check == QLatin1String("strict")    ? strictLoad<StatutInfo>(reply)
                        : check == QLatin1String("lenient") ? lenientLoad<StatutInfo>(reply)
                                                            : uncheckedLoad<StatutInfo>(reply);
    QCOMPARE(result.ok(), records >= 0);
    if (records >= 0)
        QCOMPARE(result->size(), records);
    // For strict, a status other than 200 settles the matter before the body does: the message
    // names the status even when the body is a readable list.
    if (check == QLatin1String("strict") && status != 200)
        QCOMPARE(result.errorText(), QStringLiteral("Le service a répondu avec le statut %1.").arg(status));
    // What the user reads says what came back, in French.
    if (records < 0 && status == 200) {
        // A body starting with "error" is the sign of a refused key and gets its own sentence. For
        // other unreadable bodies only the beginning is compared, up to the opening bracket, since
        // what follows depends on the body.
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
    const ServiceReply reply =
        replyOf(200, "text/html; charset=ISO-8859-1", "[{\"idStatut\":\"1\",\"statut\":\"Confirm\xe9\"}]");
    const auto list = strictLoad<StatutInfo>(reply);
    QVERIFY2(list.ok(), qPrintable(list.errorText()));
    QCOMPARE(list->first().statut(), QStringLiteral("Confirmé"));

    // Transport failures pass through every check.
    ServiceReply failed;
    // No status is set here, only a failure. Lenient turns a bad status into an empty list, but it
    // must not do so with a connection that failed, or an outage would look like a list with
    // nothing in it.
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
    // Only one mark is dropped. The second stays as U+FEFF ahead of the "[", so the text keeps it
    // and the JSON load fails.
    QTest::newRow("a second one is text")
        << json << bom + bom + two << QChar(0xFEFF) + QString::fromUtf8(two) << -1 << QString();
    // Under Latin-1 the three bytes 0xEF 0xBB 0xBF are ordinary letters, so nothing is taken off
    // and the text starts with "ï»¿".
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

    const ServiceReply reply = replyOf(200, contentType, body);
    const auto decoded = textReply(reply);
    QVERIFY(decoded.ok());
    QCOMPARE(decoded.value(), text);
    // The first field of a tilde reply carries the outcome word; a mark left in front of it would
    // make it differ from "succes" while looking the same on screen.
    if (text.startsWith(QLatin1String("succes~")))
        QCOMPARE(splitTilde(*decoded).first(), QStringLiteral("succes"));

    const auto loaded = strictLoad<StatutInfo>(reply);
    QCOMPARE(loaded.ok(), records >= 0);
    if (records < 0)
        return;
    QCOMPARE(loaded->size(), records);
    QCOMPARE(loaded->first().statut(), firstStatut);
    // The reader itself, fed the bytes as they came.
    const auto direct = StatutInfo::listFromJson(body);
    QVERIFY(direct.ok());
    // listFromJson() gets the undecoded bytes here, so it has to pass over a leading mark by
    // itself and still end with the same records.
    QCOMPARE(*direct, *loaded);
}

void TestReplyText::tildeSplitKeepsEmptyFields()
{
    // Six tildes make seven fields, numbered 0 to 6. Empty fields keep their place and blanks are
    // not trimmed, because callers pick fields by position; dropping the empty second one would
    // shift "KEY" from 5 to 4.
    const QStringList fields = splitTilde(QStringLiteral("succes~~ a ~3~admin~KEY~"));
    QCOMPARE(fields, (QStringList{QStringLiteral("succes"), QString(), QStringLiteral(" a "), QStringLiteral("3"),
                                  QStringLiteral("admin"), QStringLiteral("KEY"), QString()}));
    QCOMPARE(tildeField(fields, 5), std::optional<QString>(QStringLiteral("KEY")));
    QCOMPARE(tildeField(fields, 7), std::nullopt);
    // Splitting an empty text gives one empty field, not none, so index 0 exists. A field that is
    // there but empty thus stays distinct from one that is missing, which gives nullopt.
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
    // U+1D4AE takes two UTF-16 units, both surrogates. The check must therefore judge whole code
    // points: this pair is a letter and is kept, while the lone 0xD800 further down is refused.
    QTest::newRow("a letter beyond the BMP kept")
        << QString::fromUcs4(U"K\U0001D4AEY") << QString::fromUcs4(U"K\U0001D4AEY");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blanks only") << QStringLiteral(" \r\n ") << QString();
    QTest::newRow("inner blank") << QStringLiteral("DEMO KEY") << QString();
    QTest::newRow("inner no-break space") << QStringLiteral("DEMO\u00a0KEY") << QString();
    QTest::newRow("inner tab") << QStringLiteral("DEMO\tKEY") << QString();
    // The length 8 is given because the text has a NUL in the middle; without it the conversion
    // would stop at "DEMO" and the row would test a plain key.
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
    // An empty expected key stands for a refusal. This is unambiguous because an empty or blank
    // field is itself refused, so no accepted key can be empty.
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
    // The word is found even inside another one. The next row shows that "erreur" does not set off
    // the test for "error", as the letters differ after "err".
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
    // Zero is a valid answer and also the filler value of the failing rows, so success has to be
    // read from ok() and not from the number.
    QTest::newRow("zero") << 200 << QByteArray("0") << true << qint64(0);
    QTest::newRow("not a number") << 200 << QByteArray("error") << false << qint64(0);
    QTest::newRow("fraction") << 200 << QByteArray("2.5") << false << qint64(0);
    QTest::newRow("empty") << 200 << QByteArray("") << false << qint64(0);
    // The body would parse as 3; the status alone makes it fail.
    QTest::newRow("status 500") << 500 << QByteArray("3") << false << qint64(0);
}

void TestReplyText::integerReply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    const ServiceReply reply = replyOf(status, "text/html; charset=UTF-8", body);
    const auto count = strictInteger(reply);
    QCOMPARE(count.ok(), ok);
    if (ok)
        QCOMPARE(count.value(), value);
}

// A calendar reply whose middle slot holds bytes that are not UTF-8 in one
// text: read whole, each bad sequence one U+FFFD, the other bytes as sent.
void TestReplyText::strayBytesReadAsReplacement_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text"); // the field's text

    const QByteArray json = "application/json; charset=UTF-8";
    const QString r(QChar(0xFFFD));
    // The byte is written in octal because an octal escape ends after three digits; in "\xe9ain"
    // the "a" would be taken as one more hex digit.
    QTest::newRow("a Latin-1 letter inside") << json << QByteArray("nomAnimal") << QByteArray("Al\351ain")
                                             << QStringLiteral("Al") + r + QStringLiteral("ain");
    QTest::newRow("at the start") << json << QByteArray("prenomClient") << QByteArray("\xc9ric")
                                  << r + QStringLiteral("ric");
    QTest::newRow("at the end, before the quote")
        << json << QByteArray("noteRDV") << QByteArray("Merci\xe9") << QStringLiteral("Merci") + r;
    QTest::newRow("the whole text") << json << QByteArray("nomClient") << QByteArray("\xe9") << r;
    QTest::newRow("a lone continuation byte") << json << QByteArray("nomClient") << QByteArray("C\x80t\xc3\xa9")
                                              << QStringLiteral("C") + r + QStringLiteral("té");
    QTest::newRow("a cut two-byte letter")
        << json << QByteArray("nomAnimal") << QByteArray("Caf\xc3") << QStringLiteral("Caf") + r;
    // 0xE2 0x82 is a proper start of a three-byte sign, so the two bytes together give one U+FFFD.
    // The overlong slash and the surrogate below have no such valid start, so there each byte gets
    // its own: two and three.
    QTest::newRow("a cut three-byte sign, one replacement")
        << json << QByteArray("noteRDV") << QByteArray("45 \xe2\x82 net")
        << QStringLiteral("45 ") + r + QStringLiteral(" net");
    QTest::newRow("a cut four-byte sign before a whole one")
        << json << QByteArray("noteRDV") << QByteArray("\xf0\x9f\x90\xf0\x9f\x90\xb6") << r + QStringLiteral("🐶");
    QTest::newRow("an overlong slash") << json << QByteArray("noteRDV") << QByteArray("a\300\257b")
                                       << QStringLiteral("a") + r + r + QStringLiteral("b");
    QTest::newRow("a surrogate") << json << QByteArray("noteRDV") << QByteArray("\xed\xa0\x80!")
                                 << r + r + r + QStringLiteral("!");
    // The bad byte is followed by the JSON escapes for a line feed and a quote. Replacing it must
    // not swallow the backslash, or the text would end early or read wrongly.
    QTest::newRow("before an escape") << json << QByteArray("noteRDV") << QByteArray("\xe9\\n\\\"")
                                      << r + QStringLiteral("\n\"");
    QTest::newRow("JSON without a charset")
        << QByteArray("application/json") << QByteArray("nomAnimal") << QByteArray("Al\351ain")
        << QStringLiteral("Al") + r + QStringLiteral("ain");
    QTest::newRow("US-ASCII") << QByteArray("application/json; charset=us-ascii") << QByteArray("nomAnimal")
                              << QByteArray("Al\351ain") << QStringLiteral("Al") + r + QStringLiteral("ain");
    // In a key the record does not know, nothing is lost either.
    QTest::newRow("in another key") << json << QByteArray("autre\xe9") << QByteArray("x") << QString();
    // Outside a text the byte breaks the JSON of its slot: that one is left out.
    QTest::newRow("between two fields") << json << QByteArray() << QByteArray("\xe9") << QString();
}

void TestReplyText::strayBytesReadAsReplacement()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    // The slots are written by the record type's own JSON writer, so the bytes put into the middle
    // one are the only thing wrong with the reply.
    auto item = [](const char *id) {
        CaseHoraire c;
        c.setIdCaseHoraire(QLatin1String(id));
        c.setNomAnimal(QStringLiteral("Filou"));
        return c.toJsonText();
    };
    QByteArray middle = item("2");
    const QByteArray start = '"' + key + "\":\"";
    // The bytes go to one of three places. Without a key they land after the first comma, between
    // two fields; with a key the slot already has, they replace its value up to the closing quote;
    // with another key, a new pair is inserted right after the opening brace.
    if (key.isEmpty()) {
        middle.insert(middle.indexOf(',') + 1, bytes);
    } else if (const qsizetype at = middle.indexOf(start); at >= 0) {
        const qsizetype from = at + start.size();
        middle.replace(from, middle.indexOf('"', from) - from, bytes);
    } else {
        middle.insert(1, start + bytes + "\",");
    }
    const ServiceReply reply = replyOf(200, contentType, '[' + item("1") + ',' + middle + ',' + item("3") + ']');
    QVERIFY(!reply.utf8().ok()); // the reply as a whole is no text

    const auto loaded = strictLoadSkippingRows<CaseHoraire>(reply);
    QVERIFY(loaded.ok());
    const bool kept = !key.isEmpty();
    QCOMPARE(loaded->skipped, kept ? 0 : 1);
    QStringList ids;
    for (const CaseHoraire &c : loaded->rows) {
        ids.append(c.idCaseHoraire());
        // The damage may show in one place only, the animal name of slot 2 when that is the field
        // under test. In every other case the name must still read "Filou".
        if (c.idCaseHoraire() != QLatin1String("2") || key != "nomAnimal")
            QCOMPARE(c.nomAnimal(), QStringLiteral("Filou"));
    }
    QCOMPARE(ids, kept ? QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
                       : QStringList({QStringLiteral("1"), QStringLiteral("3")}));
    if (!kept)
        return;
    QString read;
    // The damaged field is found by name in the record's own JSON. A key the record does not know
    // is not found, so read stays empty, which is what that row expects.
    for (const auto &[name, value] : loaded->rows.at(1).toJson()) {
        if (name.toUtf8() == key)
            read = value;
    }
    QCOMPARE(read, text);
}

// Records read strictly keep their rule: a row that is not text is left out.
void TestReplyText::strayBytesInStrictRecords()
{
    const ServiceReply reply =
        replyOf(200, "application/json",
                "[{\"idTypeCase\":\"1\",\"typeCase\":\"D\356ner\"},{\"idTypeCase\":\"2\",\"typeCase\":\"Pause\"}]");
    // The byte is inside a text here too, yet this record type is strict about it: the first row
    // is skipped and counted, and "Pause" still comes through.
    const auto loaded = strictLoadSkippingRows<TypeCaseInfo>(reply);
    QVERIFY(loaded.ok());
    QCOMPARE(loaded->skipped, 1);
    QCOMPARE(loaded->rows.size(), 1);
    QCOMPARE(loaded->rows.first().typeCase(), QStringLiteral("Pause"));
}

// A reply of more than 64 KiB is read in stretches: a sequence across the end
// of one stays whole, and what is ill-formed there is replaced as anywhere.
void TestReplyText::replacingKeepsLongRepliesWhole_data()
{
    QTest::addColumn<int>("before"); // bytes before the sequence
    QTest::addColumn<QByteArray>("sequence");
    QTest::addColumn<QByteArray>("read");

    const QByteArray r = "\xEF\xBF\xBD";
    const struct {
        const char *name;
        QByteArray sequence, read;
    } sequences[] = {
        {"two-byte letter", "\xC3\xA9", "\xC3\xA9"},
        {"three-byte sign", "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"four-byte sign", "\xF0\x9F\x90\xB6", "\xF0\x9F\x90\xB6"},
        {"cut four-byte sign", "\xF0\x9F\x90x", r + "x"},
        {"five continuation bytes", "\x80\x80\x80\x80\x80", r + r + r + r + r},
        {"four-byte sign and two continuation bytes", "\xF0\x9F\x90\xB6\x80\x80", "\xF0\x9F\x90\xB6" + r + r},
    };
    for (const auto &sequence : sequences) {
        // Each sequence starts at seven offsets, 65531 to 65537, around the 65536 mark. A
        // four-byte sign at shift -3, -2 or -1 lies across it, one at -4 ends right on it, and one
        // at 0 starts there, so every way of cutting it is tried.
        for (int shift = -5; shift <= 1; ++shift)
            QTest::addRow("%s at %d", sequence.name, shift) << 65536 + shift << sequence.sequence << sequence.read;
    }
}

void TestReplyText::replacingKeepsLongRepliesWhole()
{
    QFETCH(int, before);
    QFETCH(QByteArray, sequence);
    QFETCH(QByteArray, read);

    const QByteArray head(before, 'a');
    // The 70000 letters carry the reply past 131072, twice 64 KiB, so the bad byte near the end
    // shows that replacing still works further on. "c" is a separate literal because "\xE9c" would
    // be read as a single escape.
    const QByteArray tail = QByteArray(70000, 'b') + "\xE9" + "c";
    const QByteArray expected = head + read + QByteArray(70000, 'b') + "\xEF\xBF\xBD" + "c";
    QCOMPARE(replyBodyAsUtf8Replacing(head + sequence + tail, "application/json"), expected);
}

// The macro needs only the class declaration, from which moc lists the slots, so the tests defined
// below it run as well. No application object is created.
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
    // The byte stands between two records, outside any text, so it breaks the list itself, unlike
    // a bad byte within a name.
    QTest::newRow("a stray byte half-way") << 200 << json << clientsReply(30000, "\xE9") << false;
    QTest::newRow("a letter cut between pieces") << 200 << json << clientsReply(30000, R"({"note":"é"},)") << false;
    // The two bytes come after the closing bracket and begin a sign that never ends, so the reader
    // can only judge them once it knows that no more pieces follow.
    QTest::newRow("a sign cut at the very end") << 200 << json << clientsReply(30000) + "\xE2\x82" << false;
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
    // The sizes run from single bytes, where every multi-byte letter is cut, to one piece larger
    // than the body. The added 1 also keeps the last size above zero when the body is empty.
    for (const qsizetype chunk : {qsizetype(1), qsizetype(4093), qsizetype(1 << 20), qsizetype(body.size() + 1)}) {
        // Byte by byte, the lists of 30000 clients would take millions of read() calls, so that
        // size is kept for the short bodies.
        if (chunk == 1 && body.size() > 100000)
            continue;
        const Result<QList<ClientInfo>> read = readAsItComesIn<ClientInfo>(whole, chunk, cutOff);
        QCOMPARE(read.ok(), expected.ok());
        if (expected.ok()) {
            QVERIFY(read.value() == expected.value());
        } else {
            // The streamed reader must fail for the same reason as the whole load, so the kind and
            // the message are both compared, not just the fact that it failed.
            QCOMPARE(read.error().kind, expected.error().kind);
            QCOMPARE(read.errorText(), expected.errorText());
        }
    }
}

// A lenient record's reply with bytes that are not UTF-8 in one text reads
// whole, by each check and as it comes, each bad sequence one U+FFFD; a
// strict record's still fails.
void TestReplyText::strayByteKeepsTheList_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<int>("count");
    QTest::addColumn<qsizetype>("chunk"); // as it comes, in pieces of chunk bytes
    // A chunk of 0 marks the rows that load the reply whole; the test also uses it further down to
    // choose how the strict record is read.
    for (const char *check : {"strict", "lenient", "unchecked"})
        QTest::newRow(check) << QString::fromLatin1(check) << 3 << qsizetype(0);
    QTest::newRow("as it comes, a byte at a time") << QStringLiteral("streamed") << 3 << qsizetype(1);
    QTest::newRow("as it comes, a long list") << QStringLiteral("streamed") << 30000 << qsizetype(4093);
    // 65537 is one more than 64 KiB, so the piece ends drift by a byte each time against multiples
    // of 65536 instead of falling on them.
    QTest::newRow("as it comes, large pieces") << QStringLiteral("streamed") << 30000 << qsizetype(65537);
}

void TestReplyText::strayByteKeepsTheList()
{
    QFETCH(QString, check);
    QFETCH(int, count);
    QFETCH(qsizetype, chunk);
    const QByteArray json = "application/json";
    // The client with the two bad bytes sits at count / 2 and comes on top of the others: index 1
    // of 4 for a count of 3, index 15000 of 30001 for 30000.
    const ServiceReply reply =
        replyOf(200, json, clientsReply(count, "{\"idClient\":\"x\",\"nomClient\":\"C\xF4t\xE9\"},"));
    const auto clients = check == QLatin1String("strict")      ? strictLoad<ClientInfo>(reply)
                         : check == QLatin1String("lenient")   ? lenientLoad<ClientInfo>(reply)
                         : check == QLatin1String("unchecked") ? uncheckedLoad<ClientInfo>(reply)
                                                               : readAsItComesIn<ClientInfo>(reply, chunk, false);
    QVERIFY2(clients.ok(), qPrintable(clients.errorText()));
    QCOMPARE(clients->size(), count + 1);
    const QString r(QChar(0xFFFD));
    QCOMPARE(clients->at(count / 2).nomClient(), QStringLiteral("C") + r + QStringLiteral("t") + r);
    // The last client was sent intact, so its accents show that the repair touched the bad bytes
    // only and that reading went on properly after them.
    QCOMPARE(clients->last().nomClient(), QStringLiteral("Côté"));

    const ServiceReply types = replyOf(200, json, "[{\"idTypeCase\":\"1\",\"typeCase\":\"D\356ner\"}]");
    // The strict record takes the same route as the clients above, streamed when a chunk is given
    // and whole otherwise, since neither may let the bad byte through.
    const auto strict = chunk ? readAsItComesIn<TypeCaseInfo>(types, chunk, false) : strictLoad<TypeCaseInfo>(types);
    QVERIFY(!strict.ok());
    // The message must speak of invalid bytes, so that a failure for some other reason, such as
    // broken JSON, does not pass for the expected one.
    QVERIFY2(strict.errorText().contains(QStringLiteral("octets invalides")), qPrintable(strict.errorText()));
}

#include "tst_replytext.moc"
