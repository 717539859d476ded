/*
 * Sends mail through MailSenders to a local SMTP server and compares what that server received
 * with what was asked. The server starts once for the whole run, and its messages are cleared
 * before each row. Results arrive later through a callback, so each test stores the outcome in an
 * optional and lets the event loop run until it is filled. The free functions depend on a globally
 * installed MailSenders, which cleanup removes after each test.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>
#include <memory>
#include <optional>

#include "foundation/io/mailsenders.h"
#include "support/smtptestserver.h"

namespace
{

const QString password = QStringLiteral("s3cret-pw");
// The three sending accounts differ, so the login the server reports tells which one a message
// used. They share one password.
const QString receipts = QStringLiteral("recus@salon.test");
const QString noReply = QStringLiteral("noreply@salon.test");
const QString info = QStringLiteral("info@salon.test");
const QString client = QStringLiteral("client@exemple.test");

} // namespace

class TestMailSenders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachSenderUsesItsAccount_data();
    void eachSenderUsesItsAccount();
    void missingAttachmentFails();
    void freeFunctionsNeedInstalledSenders();

private:
    InstallationSettings settings() const;
    QString scratchFile(const QString &name, const QByteArray &bytes) const;

    // Null until initTestCase, then kept for all the tests.
    std::unique_ptr<SmtpTestServer> m_server;
    // Built with the test object, before any server exists, so it takes only the static
    // clientModule(); host, port and accounts come later through settings().
    SmtpSender m_sender{SmtpTestServer::clientModule()};
};

void TestMailSenders::initTestCase()
{
    const QString missing = SmtpTestServer::missingTools();
    // Skipping or failing here keeps the other slots from running, so they can use m_server
    // without a null check.
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    m_server = std::make_unique<SmtpTestServer>();
    QVERIFY2(m_server->start({receipts, noReply, info}, password), qPrintable(m_server->error()));
}

void TestMailSenders::init()
{
    // Without this, the counts of one or zero messages would include those of earlier rows.
    m_server->clearMessages();
}

void TestMailSenders::cleanup()
{
    // One test installs the address of a local object. Clearing it here also covers a check that
    // fails and returns early, so the next slot starts with nothing installed.
    MailSenders::install(nullptr);
}

// Call it only once the server has started, since the port is read from it.
InstallationSettings TestMailSenders::settings() const
{
    InstallationSettings s;
    s.smtpHost = QStringLiteral("127.0.0.1");
    s.smtpPort = m_server->port();
    s.smtpRecusAccount = receipts;
    s.smtpNoReplyAccount = noReply;
    s.smtpInfoAccount = info;
    s.smtpPassword = password;
    s.smtpCaFile = m_server->caFile();
    return s;
}

QString TestMailSenders::scratchFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = QDir(m_server->scratchDir()).filePath(name);
    // A failed open or a short write ends the run: QVERIFY returns no value, so it cannot be used
    // in a function that returns a path. The file is closed when f goes out of scope, before the
    // caller goes on.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestMailSenders::eachSenderUsesItsAccount_data()
{
    QTest::addColumn<QString>("sender"); // receipts, noReply, attachment
    QTest::addColumn<QString>("paths");  // for the attachment sender; "@" stands for the scratch folder
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("fromName");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("attachments");
    QTest::newRow("receipt") << "receipts"
                             << "" << receipts << "Salon Élégance"
                             << "Reçu no 12 - Salon Élégance" << QStringList();
    // The test passes neither name nor subject to the no-reply sender, so the two expected here
    // must come from the sender itself.
    QTest::newRow("password recovery") << "noReply"
                                       << "" << noReply << "Brevane"
                                       << "Mot de passe Brevane" << QStringList();
    // The path list is split at ";": the empty piece after the last one is not an attachment, so
    // one file is expected.
    QTest::newRow("appointment with a trailing separator")
        << "attachment"
        << "@/invite.ics;" << info << "Salon Élégance"
        << "Rendez-vous de Filou" << QStringList{QStringLiteral("invite.ics")};
    QTest::newRow("appointment without attachment") << "attachment"
                                                    << "" << info << "Salon Élégance"
                                                    << "Rendez-vous de Filou" << QStringList();
    QTest::newRow("empty pieces skipped, order kept")
        << "attachment"
        << "@/rdv.html;;@/invite.ics" << info << "Salon Élégance"
        << "Rendez-vous de Filou" << QStringList{QStringLiteral("rdv.html"), QStringLiteral("invite.ics")};
}

void TestMailSenders::eachSenderUsesItsAccount()
{
    QFETCH(QString, sender);
    QFETCH(QString, paths);
    QFETCH(QString, account);
    QFETCH(QString, fromName);
    QFETCH(QString, subject);
    QFETCH(QStringList, attachments);
    scratchFile(QStringLiteral("invite.ics"), "BEGIN:VCALENDAR\nEND:VCALENDAR");
    scratchFile(QStringLiteral("rdv.html"), "<p>rdv</p>");
    // Every "@" is replaced, so a path in the rows cannot hold one of its own.
    paths.replace(QLatin1Char('@'), m_server->scratchDir());

    const MailSenders senders(settings(), &m_sender);
    const QString html = QStringLiteral("<p>Bonjour</p>");
    std::optional<SmtpOutcome> outcome;
    // Holds a reference to outcome, which stays empty until the callback runs: that tells "no
    // answer yet" from "failed".
    auto done = [&outcome](const SmtpOutcome &o) { outcome = o; };
    // Any name other than the first two falls through to the attachment sender, a misspelt one
    // included.
    if (sender == QLatin1String("receipts"))
        senders.sendEmailSmtp(subject, html, client, fromName, this, done);
    else if (sender == QLatin1String("noReply"))
        senders.sendNoReplyEmailSmtp(html, client, this, done);
    else
        senders.sendEmailSmtpWithAttachment(subject, html, client, fromName, paths, this, done);
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 60000);
    QVERIFY2(outcome->ok, qPrintable(outcome->error));

    const QList<QJsonObject> received = m_server->messages();
    QCOMPARE(received.size(), 1);
    const QJsonObject msg = received.first();
    // The account must be both the login and the visible sender address.
    QCOMPARE(msg[u"login"].toString(), account);
    QCOMPARE(msg[u"fromAddress"].toString(), account);
    QCOMPARE(msg[u"fromName"].toString(), fromName);
    QCOMPARE(msg[u"rcptTos"].toArray(), QJsonArray{client});
    QCOMPARE(msg[u"subject"].toString(), subject);
    const QJsonArray parts = msg[u"parts"].toArray();
    // The HTML body comes first, then one part per attachment in the order given: two files make
    // three parts. Checking the size first keeps the indexes below in range.
    QCOMPARE(parts.size(), attachments.size() + 1);
    QCOMPARE(parts[0][u"text"].toString(), html);
    for (int i = 0; i < attachments.size(); ++i)
        QCOMPARE(parts[i + 1][u"filename"].toString(), attachments[i]);
}

// A file that cannot be found fails the whole send: nothing reaches the server, not even the
// message without its attachment.
void TestMailSenders::missingAttachmentFails()
{
    const MailSenders senders(settings(), &m_sender);
    std::optional<SmtpOutcome> outcome;
    senders.sendEmailSmtpWithAttachment(QStringLiteral("RDV"), QStringLiteral("<p/>"), client, QStringLiteral("Salon"),
                                        QDir(m_server->scratchDir()).filePath(QStringLiteral("absent.ics")), this,
                                        [&outcome](const SmtpOutcome &o) { outcome = o; });
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 60000);
    QVERIFY(!outcome->ok);
    QCOMPARE(m_server->messages().size(), 0);
}

void TestMailSenders::freeFunctionsNeedInstalledSenders()
{
    std::optional<SmtpOutcome> outcome;
    auto done = [&outcome](const SmtpOutcome &o) { outcome = o; };
    sendEmailSmtp(QStringLiteral("Reçu"), QStringLiteral("<p/>"), client, QStringLiteral("Salon"), this, done);
    // Even this immediate refusal must not call back from inside the call; it arrives once the
    // event loop runs.
    QVERIFY(!outcome);
    QTRY_VERIFY(outcome.has_value());
    QVERIFY(!outcome->ok);
    QCOMPARE(outcome->error, QStringLiteral("envoi de courriel non configuré"));

    const MailSenders senders(settings(), &m_sender);
    MailSenders::install(&senders);
    // Without the reset, the wait below would end at once on the first call's outcome.
    outcome.reset();
    sendNoReplyEmailSmtp(QStringLiteral("<p>code</p>"), client, this, done);
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 60000);
    QVERIFY2(outcome->ok, qPrintable(outcome->error));
    QCOMPARE(m_server->messages().size(), 1);
    // The login shows that the free function went through the installed senders and their no-reply
    // account.
    QCOMPARE(m_server->messages().first()[u"login"].toString(), noReply);
}

// The callbacks need an event loop but no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestMailSenders)
#include "tst_mailsenders.moc"
