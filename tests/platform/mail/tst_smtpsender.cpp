/*
 * Sends mail through SmtpSender to an SMTP server run on the loopback, then checks what the server
 * received or how the failure was reported. One server and one sender serve the whole run; init()
 * empties the server's messages before a test or data row, so message counts belong to that row
 * alone. Tests start from the valid account() and message() and change what they need. Outcomes
 * come back through a callback on the event loop, which sendAndWait() turns into a return value.
 * Qt Test runs the slots in declaration order, and the first one depends on that.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTest>
#include <QThread>
#include <memory>
#include <optional>

#include "platform/mail/smtpsender.h"
#include "support/smtptestserver.h"

using namespace Qt::StringLiterals;

namespace
{

// failuresAreReported also searches error texts for this value, so it must stay a string that no
// ordinary message would hold.
const QString password = QStringLiteral("s3cret-pw");
const QString user = QStringLiteral("recus@salon.test");
const QString client = QStringLiteral("client@exemple.test");

// Returns the full path of the new file. The file is closed, and so flushed, when f goes out of
// scope, before the caller uses the path. Failure aborts through qFatal, since the QVERIFY macros
// return without a value and cannot stand in a function that returns one.
QString writeFile(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(dir).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Whether a shared object whose file name holds name is mapped into this process.
bool mapped(const QByteArray &name)
{
    // Linux lists here the path of each file mapped into the process. The search is for a
    // substring, so "libcurl" also matches a name with a version after it, such as libcurl.so.4.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    return maps.readAll().contains(name);
}

} // namespace

class TestSmtpSender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // First: it sees the process before anything was sent.
    void clientOpensAtFirstSend();
    void clientModuleThatCannotOpenFailsTheSend_data();
    void clientModuleThatCannotOpenFailsTheSend();
    void deliversHtmlAndAttachment_data();
    void deliversHtmlAndAttachment();
    void attachmentsKeepNamesAndTypes();
    void withoutAttachmentsOnePart();
    void failuresAreReported_data();
    void failuresAreReported();
    void goneContextIsNotCalledBack();

private:
    SmtpAccount account() const;
    MailMessage message() const;
    // Sends and waits for the outcome on the event loop.
    SmtpOutcome sendAndWait(const SmtpAccount &a, const MailMessage &m);

    // Null until initTestCase() has run. Declared before m_sender, so it is destroyed after it and
    // the server outlives the sender.
    std::unique_ptr<SmtpTestServer> m_server;
    // Built with the test object, before a server exists. clientOpensAtFirstSend relies on this
    // construction not opening the module.
    SmtpSender m_sender{SmtpTestServer::clientModule()};
};

void TestSmtpSender::initTestCase()
{
    const QString missing = SmtpTestServer::missingTools();
    // A skip here skips the whole class, so no test runs with m_server still null.
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    m_server = std::make_unique<SmtpTestServer>();
    // This is the one login the server is given; the "refused login" row fails by sending another
    // password.
    QVERIFY2(m_server->start({user}, password), qPrintable(m_server->error()));
}

void TestSmtpSender::init()
{
    m_server->clearMessages();
}

SmtpAccount TestSmtpSender::account() const
{
    SmtpAccount a;
    a.host = QStringLiteral("127.0.0.1");
    a.port = m_server->port();
    a.user = user;
    a.password = password;
    // The server's certificate is accepted because of this file: with another CA file, or with
    // none, failuresAreReported expects the same send to fail.
    a.caFile = m_server->caFile();
    return a;
}

MailMessage TestSmtpSender::message() const
{
    MailMessage m;
    m.fromAddress = user;
    m.fromName = QStringLiteral("Salon Élégance");
    m.to = client;
    m.subject = QStringLiteral("Reçu no 12 - Salon Élégance");
    m.html = QStringLiteral("<p>Bonjour Hélène, voici votre reçu.</p>");
    return m;
}

SmtpOutcome TestSmtpSender::sendAndWait(const SmtpAccount &a, const MailMessage &m)
{
    std::optional<SmtpOutcome> outcome;
    m_sender.send(a, m, this, [&outcome](const SmtpOutcome &o) { outcome = o; });
    // QTRY_VERIFY leaves its function with a bare return, which would not compile in one that
    // returns SmtpOutcome, so it sits in a void lambda called on the spot. After a timeout the
    // test is already marked as failed and the next line still returns an outcome, one that is not
    // ok.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 60000); }();
    return outcome.value_or(SmtpOutcome{false, QStringLiteral("no outcome")});
}

void TestSmtpSender::clientOpensAtFirstSend()
{
    // The program looks for the module under the name the build gives it.
    QCOMPARE(QFileInfo(SmtpTestServer::clientModule()).fileName(), QLatin1String(smtpModuleFileName));
    // Holds as long as the test program does not itself link libcurl, and no earlier test has sent
    // anything: once mapped, the libraries would make both checks fail.
    QVERIFY(!mapped("libcurl"));
    QVERIFY(!mapped(smtpModuleFileName));
    const SmtpOutcome outcome = sendAndWait(account(), message());
    QVERIFY2(outcome.ok, qPrintable(outcome.error));
    QVERIFY(mapped("libcurl"));
    QVERIFY(mapped(smtpModuleFileName));
}

void TestSmtpSender::clientModuleThatCannotOpenFailsTheSend_data()
{
    QTest::addColumn<QString>("moduleName");
    QTest::addColumn<QByteArray>("contents"); // null: no such file
    QTest::newRow("no file") << "absent.so" << QByteArray();
    QTest::newRow("not a library") << "texte.so" << QByteArray("ceci n'est pas un module");
}

void TestSmtpSender::clientModuleThatCannotOpenFailsTheSend()
{
    QFETCH(QString, moduleName);
    QFETCH(QByteArray, contents);
    QString path = QDir(m_server->scratchDir()).filePath(moduleName);
    // A null array leaves path pointing at a file that was never written; otherwise the file
    // exists but holds plain text, so opening it as a library fails for another reason.
    if (!contents.isNull())
        path = writeFile(m_server->scratchDir(), moduleName, contents);
    // A sender of its own, as m_sender holds the path of the working module.
    SmtpSender sender(path);
    // Each send tries again, and each says why it failed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<SmtpOutcome> outcome;
        sender.send(account(), message(), this, [&outcome](const SmtpOutcome &o) { outcome = o; });
        QTRY_VERIFY(outcome.has_value());
        QVERIFY(!outcome->ok);
        // The message gives the file name without its directory, and is the same for both rows:
        // "absent.so" gives "client SMTP indisponible: le module absent.so ne peut être chargé".
        QCOMPARE(outcome->error, u"client SMTP indisponible: le module "_s + moduleName + u" ne peut être chargé"_s);
    }
    QCOMPARE(m_server->messages().size(), 0);
}

void TestSmtpSender::deliversHtmlAndAttachment_data()
{
    QTest::addColumn<QString>("fromName");
    QTest::addColumn<QString>("subject");
    QTest::newRow("accented name and subject") << "Salon Élégance"
                                               << "Reçu no 12 - Salon Élégance";
    // An encoded word is limited to 75 characters, so this subject must be split over several, and
    // the server must get the same text back once they are decoded and joined.
    QTest::newRow("long subject over several encoded words")
        << "Chez Rex"
        << "Confirmation de votre rendez-vous du 3 mai à 9 h 30 pour Filou, bain complet et coupe, "
           "chez Toilettage Élégance à Québec — à bientôt!";
    // Unquoted, the comma would separate two addresses in the From header, and the inner quotes
    // need escaping. Both values are ASCII, so the encoded-word checks below do not run for this
    // row.
    QTest::newRow("plain name with quotes and comma") << "Toilettage \"Chez Rex\", inc."
                                                      << "Recu no 12";
}

void TestSmtpSender::deliversHtmlAndAttachment()
{
    QFETCH(QString, fromName);
    QFETCH(QString, subject);
    // Bare line feeds and no final newline; the last check compares these bytes exactly.
    const QByteArray ics = "BEGIN:VCALENDAR\nVERSION:2.0\nEND:VCALENDAR";
    MailMessage m = message();
    m.fromName = fromName;
    m.subject = subject;
    m.attachments.append(
        SmtpSender::attachmentFor(writeFile(m_server->scratchDir(), QStringLiteral("invite.ics"), ics)));

    std::optional<SmtpOutcome> outcome;
    QThread *calledOn = nullptr;
    m_sender.send(account(), m, this, [&](const SmtpOutcome &o) {
        outcome = o;
        calledOn = QThread::currentThread();
    });
    QVERIFY(!outcome); // send() returns before the mail goes out
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 60000);
    QVERIFY2(outcome->ok, qPrintable(outcome->error));
    // The callback must run on the main thread, where its context object lives, whatever thread
    // did the sending.
    QCOMPARE(calledOn, QCoreApplication::instance()->thread());

    const QList<QJsonObject> received = m_server->messages();
    QCOMPARE(received.size(), 1);
    const QJsonObject msg = received.first();
    // login, mailFrom and rcptTos are what the SMTP session said; fromName, fromAddress, to and
    // subject come from the message's headers. The two could differ, so both are checked.
    QCOMPARE(msg[u"login"].toString(), user);
    QCOMPARE(msg[u"mailFrom"].toString(), user);
    QCOMPARE(msg[u"rcptTos"].toArray(), QJsonArray{client});
    QCOMPARE(msg[u"fromName"].toString(), fromName);
    QCOMPARE(msg[u"fromAddress"].toString(), user);
    QCOMPARE(msg[u"to"].toString(), client);
    QCOMPARE(msg[u"subject"].toString(), subject);
    // UTF-8 bytes equal UTF-16 units just for pure ASCII: "Reçu" is 5 bytes against 4 units, so it
    // is not.
    auto isAscii = [](const QString &t) { return t.toUtf8().size() == t.size(); };
    if (!isAscii(subject))
        QVERIFY(msg[u"rawSubject"].toString().startsWith(QLatin1String("=?UTF-8?B?")));
    if (!isAscii(fromName))
        QVERIFY(msg[u"rawFrom"].toString().startsWith(QLatin1String("=?UTF-8?B?")));

    const QJsonArray parts = msg[u"parts"].toArray();
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts[0][u"contentType"].toString(), QStringLiteral("text/html"));
    QCOMPARE(parts[0][u"charset"].toString(), QStringLiteral("utf-8"));
    QCOMPARE(parts[0][u"text"].toString(), m.html);
    // The test never states this type: attachmentFor() was given just a path ending in .ics.
    QCOMPARE(parts[1][u"contentType"].toString(), QStringLiteral("text/calendar"));
    QCOMPARE(parts[1][u"disposition"].toString(), QStringLiteral("attachment"));
    QCOMPARE(parts[1][u"filename"].toString(), QStringLiteral("invite.ics"));
    QCOMPARE(parts[1][u"text"].toString().toUtf8(), ics);
}

void TestSmtpSender::attachmentsKeepNamesAndTypes()
{
    const QString dir = m_server->scratchDir();
    MailMessage m = message();
    // An HTML attachment must not be taken for the body, an unknown extension must fall back to
    // the generic type even though its content is plain text, and a name with accents and a space
    // must survive the headers.
    m.attachments = {SmtpSender::attachmentFor(writeFile(dir, QStringLiteral("recu.html"), "<p>recu</p>")),
                     SmtpSender::attachmentFor(writeFile(dir, QStringLiteral("notes.zzq"), "x")),
                     SmtpSender::attachmentFor(writeFile(dir, QStringLiteral("reçu été.txt"), "été"))};
    const SmtpOutcome outcome = sendAndWait(account(), m);
    QVERIFY2(outcome.ok, qPrintable(outcome.error));

    const QList<QJsonObject> received = m_server->messages();
    QCOMPARE(received.size(), 1);
    const QJsonArray parts = received.first()[u"parts"].toArray();
    QCOMPARE(parts.size(), 4);
    const QStringList names = {QStringLiteral("recu.html"), QStringLiteral("notes.zzq"),
                               QStringLiteral("reçu été.txt")};
    const QStringList types = {QStringLiteral("text/html"), QStringLiteral("application/octet-stream"),
                               QStringLiteral("text/plain")};
    // The HTML body is part 0, so attachment i is part i + 1: "reçu été.txt", at 2, is parts[3].
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(parts[i + 1][u"filename"].toString(), names[i]);
        QCOMPARE(parts[i + 1][u"contentType"].toString(), types[i]);
        QCOMPARE(parts[i + 1][u"disposition"].toString(), QStringLiteral("attachment"));
    }
}

void TestSmtpSender::withoutAttachmentsOnePart()
{
    const SmtpOutcome outcome = sendAndWait(account(), message());
    QVERIFY2(outcome.ok, qPrintable(outcome.error));
    const QList<QJsonObject> received = m_server->messages();
    QCOMPARE(received.size(), 1);
    const QJsonArray parts = received.first()[u"parts"].toArray();
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts[0][u"contentType"].toString(), QStringLiteral("text/html"));
}

void TestSmtpSender::failuresAreReported_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("unknown CA") << "unknownCa";
    QTest::newRow("system CAs only") << "systemCa";
    QTest::newRow("refused login") << "badPassword";
    QTest::newRow("missing attachment") << "missingAttachment";
    // Written as it stands, the text after the break would become a Bcc header of its own. The
    // display name row is the same case with a bare line feed.
    QTest::newRow("line break in the subject") << "subject";
    QTest::newRow("line break in the display name") << "fromName";
    // Here the text after the break would be a second RCPT TO command; in the next row the bracket
    // would close the address early and turn the rest into a parameter of the command.
    QTest::newRow("line break in the recipient") << "recipientBreak";
    QTest::newRow("angle bracket in the recipient") << "recipientAngle";
    QTest::newRow("empty recipient") << "recipientEmpty";
}

void TestSmtpSender::failuresAreReported()
{
    QFETCH(QString, fault);
    // The account and message are valid as built, and the row's fault changes one field, so a
    // failure has a single cause.
    SmtpAccount a = account();
    MailMessage m = message();
    if (fault == QLatin1String("unknownCa"))
        a.caFile = m_server->otherCaFile();
    else if (fault == QLatin1String("systemCa"))
        a.caFile.clear();
    else if (fault == QLatin1String("badPassword"))
        a.password = QStringLiteral("wrong-pw");
    else if (fault == QLatin1String("missingAttachment"))
        m.attachments.append(
            SmtpSender::attachmentFor(QDir(m_server->scratchDir()).filePath(QStringLiteral("absent.ics"))));
    else if (fault == QLatin1String("subject"))
        m.subject = QStringLiteral("Reçu\r\nBcc: autre@exemple.test");
    else if (fault == QLatin1String("fromName"))
        m.fromName = QStringLiteral("Salon\nBcc: autre@exemple.test");
    else if (fault == QLatin1String("recipientBreak"))
        m.to = QStringLiteral("client@exemple.test\r\nRCPT TO:<autre@exemple.test>");
    else if (fault == QLatin1String("recipientAngle"))
        m.to = QStringLiteral("client@exemple.test> NOTIFY=NEVER");
    else if (fault == QLatin1String("recipientEmpty"))
        m.to.clear();

    const SmtpOutcome outcome = sendAndWait(a, m);
    QVERIFY(!outcome.ok);
    QVERIFY(!outcome.error.isEmpty());
    QVERIFY(!outcome.error.contains(password));
    // Differs from the check above in the "refused login" row, where the password sent is not the
    // server's.
    QVERIFY(!outcome.error.contains(a.password));
    QCOMPARE(m_server->messages().size(), 0);
}

void TestSmtpSender::goneContextIsNotCalledBack()
{
    // A refused message is reported through the event loop like any other
    // outcome, so the order of the two reports is known.
    MailMessage refused = message();
    refused.subject = QStringLiteral("a\nb");
    bool goneCalled = false;
    auto *gone = new QObject;
    m_sender.send(account(), refused, gone, [&](const SmtpOutcome &) { goneCalled = true; });
    // Deleted with no return to the event loop since send(), so the outcome is still to be
    // delivered.
    delete gone;
    bool laterCalled = false;
    // Once this second report arrives, the first one's turn has passed. Without it, goneCalled
    // could be false merely because the test had not waited long enough.
    m_sender.send(account(), refused, this, [&](const SmtpOutcome &) { laterCalled = true; });
    QTRY_VERIFY(laterCalled);
    QVERIFY(!goneCalled);
}

QTEST_GUILESS_MAIN(TestSmtpSender)
#include "tst_smtpsender.moc"
