#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The loopback SMTP server of smtp_test_server.py: implicit TLS with a
// certificate made for the run, logins for the given users, and every
// message it accepts readable as JSON.
class SmtpTestServer
{
public:
    SmtpTestServer();
    ~SmtpTestServer();

    // Why the server cannot run here: python3 with aiosmtpd is missing. ""
    // when it can.
    static QString missingTools();
    // The SMTP client module of the build, for SmtpSender (a test made with
    // brevane_test's MAIL gets its path).
    static QString clientModule();

    // Makes the certificates and starts the server; false with error() on failure.
    bool start(const QStringList &users, const QString &password);
    QString error() const { return m_error; }

    int port() const { return m_port; }
    QString caFile() const { return m_cert; }           // trusts this server
    QString otherCaFile() const { return m_otherCert; } // a CA that signed nothing of it
    QString scratchDir() const { return m_dir.filePath(QStringLiteral("scratch")); }

    QList<QJsonObject> messages() const;
    void clearMessages();

private:
    bool makeCertificate(const QString &name, QString *cert);

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_cert;
    QString m_otherCert;
    QString m_error;
    int m_port = 0;
};
