#pragma once

// Sends mail over SMTP with implicit TLS (smtps), on worker threads so the UI
// thread never waits. The server's certificate is always verified; nothing
// falls back to an unencrypted connection. Each send has its own connection.
// The SMTP client itself is a module opened at the first send
// (platform/mail/smtptransfer.h).

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <mutex>

#include "platform/mail/mailmessage.h"
#include "platform/mail/smtptransfer.h"

class SmtpSender : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const SmtpOutcome &)>;

    // The SMTP client module is the one beside the executable.
    explicit SmtpSender(QObject *parent = nullptr);
    explicit SmtpSender(const QString &modulePath, QObject *parent = nullptr);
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
    // Runs on a worker.
    SmtpOutcome sendNow(const SmtpAccount &account, const MailMessage &message);
    // The module's entry, opened at the first call; nullptr when the module
    // cannot be opened (the next send tries again).
    SmtpTransfer transfer();
    void deliver(const SmtpOutcome &outcome, QObject *context, bool hadContext, const Done &done);

    const QString m_modulePath;
    std::mutex m_moduleMutex;
    SmtpTransfer m_transfer = nullptr;
    QThreadPool m_pool;
};
