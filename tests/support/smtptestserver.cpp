/*
 * Runs a Python SMTP server as a child process and reads back the mail it stored. start() finds a
 * usable interpreter, makes two certificates, launches the server script and learns its port from
 * the first line of its output. From then on the two sides share a folder: messages() and
 * clearMessages() work on the JSON files in it, not on the connection. A step that fails leaves
 * its reason in m_error and stops the start.
 */
#include "support/smtptestserver.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>

namespace
{

QString pythonWithAiosmtpd()
{
    QStringList candidates = {QStringLiteral("/usr/bin/python3")};
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // The python3 on the PATH is tried before the system one, so an active virtual environment
    // wins.
    if (!onPath.isEmpty())
        candidates.prepend(onPath);
    for (const QString &python : candidates) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        // Importing the module is the test: an interpreter without it exits with a non-zero code.
        // One that cannot be started makes waitForFinished() false, and the next candidate is
        // tried.
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return QString();
}

QString outDir(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("received"));
}

} // namespace

SmtpTestServer::SmtpTestServer() = default;

SmtpTestServer::~SmtpTestServer()
{
    // Ask the process to end, then kill it after 5 seconds. It has to be gone before m_dir removes
    // the folder it writes to.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

QString SmtpTestServer::missingTools()
{
    return pythonWithAiosmtpd().isEmpty() ? QStringLiteral("python3 with aiosmtpd is not installed") : QString();
}

QString SmtpTestServer::clientModule()
{
    return qEnvironmentVariable("BREVANE_MAIL_MODULE");
}

bool SmtpTestServer::makeCertificate(const QString &name, QString *cert)
{
    *cert = m_dir.filePath(name + QStringLiteral(".pem"));
    // start() relies on this naming: "server" gives server.pem and server-key.pem.
    const QString key = m_dir.filePath(name + QStringLiteral("-key.pem"));
    QProcess openssl;
    // openssl reports problems on its error channel; merging the channels puts that text into
    // m_error.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), *cert, QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAll());
        return false;
    }
    return true;
}

bool SmtpTestServer::start(const QStringList &users, const QString &password)
{
    const QString python = pythonWithAiosmtpd();
    if (python.isEmpty()) {
        m_error = missingTools();
        return false;
    }
    // "received" must match outDir(), which is where messages() looks.
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath(QStringLiteral("received")) ||
        !QDir(m_dir.path()).mkpath(QStringLiteral("scratch"))) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // The server is given just the first pair. The second is an unrelated certificate, for tests
    // in which verification must fail.
    if (!makeCertificate(QStringLiteral("server"), &m_cert) || !makeCertificate(QStringLiteral("other"), &m_otherCert))
        return false;

    QStringList args = {QStringLiteral(SMTP_TEST_SERVER),
                        QStringLiteral("--cert"),
                        m_cert,
                        QStringLiteral("--key"),
                        m_dir.filePath(QStringLiteral("server-key.pem")),
                        QStringLiteral("--password"),
                        password,
                        QStringLiteral("--out"),
                        outDir(m_dir)};
    for (const QString &user : users)
        args << QStringLiteral("--user") << user;
    // Errors go straight to the test's own output, which leaves standard output for the port line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(python, args);
    if (!m_process.waitForStarted(30000)) {
        m_error = QStringLiteral("the SMTP server did not start");
        return false;
    }
    QByteArray out;
    // The line may arrive in pieces, so read until its newline; each wait has its own 30 seconds.
    while (!out.contains('\n')) {
        if (!m_process.waitForReadyRead(30000)) {
            m_error = QStringLiteral("the SMTP server did not report its port");
            return false;
        }
        out += m_process.readAllStandardOutput();
    }
    const QByteArray line = out.left(out.indexOf('\n')).trimmed();
    if (!line.startsWith("PORT ")) {
        m_error = QStringLiteral("unexpected server output: ") + QString::fromUtf8(line);
        return false;
    }
    // "PORT 8025" gives 8025. Text that is not a number gives 0, which counts as a failed start.
    m_port = line.mid(5).toInt();
    return m_port > 0;
}

QList<QJsonObject> SmtpTestServer::messages() const
{
    QList<QJsonObject> list;
    const QDir dir(outDir(m_dir));
    // Sorted by file name, so the list has a stable order. A file that does not parse still adds
    // an empty object.
    for (const QString &name : dir.entryList({QStringLiteral("msg-*.json")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            list.append(QJsonDocument::fromJson(f.readAll()).object());
    }
    return list;
}

void SmtpTestServer::clearMessages()
{
    const QDir dir(outDir(m_dir));
    for (const QString &name : dir.entryList({QStringLiteral("msg-*.json")}, QDir::Files))
        QFile::remove(dir.filePath(name));
}
