#pragma once

// Sends mail over SMTP with implicit TLS (smtps), on worker threads so the UI
// thread never waits. The server's certificate is always verified; nothing
// falls back to an unencrypted connection. Each send has its own connection.

#include <QObject>
#include <QThreadPool>
#include <functional>

#include "platform/mail/mailmessage.h"

struct SmtpAccount {
    QString host;
    int port = 465;
    QString user;
    QString password;
    QString caFile; // a PEM bundle of CA certificates to trust (tests); "" for the system's
};

struct SmtpOutcome {
    bool ok = false;
    QString error; // why the send failed; never holds the password
};

class SmtpSender : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const SmtpOutcome &)>;

    explicit SmtpSender(QObject *parent = nullptr);
    // Waits for the sends under way; their callbacks are not called.
    ~SmtpSender() override;

    // Starts the send and returns at once. done runs later on this object's
    // thread, unless context is given and gone by then. Attachment files are
    // read when the mail goes out: a missing file fails the send.
    void send(const SmtpAccount &account, const MailMessage &message, QObject *context, Done done);

    // An attachment named by the path's last component, typed by its
    // extension ("application/octet-stream" when unknown).
    static MailAttachment attachmentFor(const QString &path);

private:
    void deliver(const SmtpOutcome &outcome, QObject *context, bool hadContext, const Done &done);

    QThreadPool m_pool;
};
