#pragma once

// The program's three mail senders: receipts and lists of appointments, the
// password-recovery mail, and appointment mails with attachments. Each uses
// its own account of the installation settings, all with the one password.
// Sends never block: done, when given, runs later on the UI thread with the
// outcome; without it a failure goes to the console only.

#include <QString>

#include "foundation/settings/installationsettings.h"
#include "platform/mail/smtpsender.h"

class MailSenders
{
public:
    using Done = SmtpSender::Done;

    MailSenders(const InstallationSettings &settings, SmtpSender *sender);

    // From the receipts account, shown as senderName.
    void sendEmailSmtp(const QString &subject, const QString &html, const QString &recipient, const QString &senderName,
                       QObject *context = nullptr, Done done = {}) const;
    // From the no-reply account, shown as "Brevane", subject "Mot de passe Brevane".
    void sendNoReplyEmailSmtp(const QString &html, const QString &recipient, QObject *context = nullptr,
                              Done done = {}) const;
    // From the information account, with one attachment per non-empty piece
    // of the ";"-separated paths.
    void sendEmailSmtpWithAttachment(const QString &subject, const QString &html, const QString &recipient,
                                     const QString &senderName, const QString &paths, QObject *context = nullptr,
                                     Done done = {}) const;
    // The same with the attachments given whole (bytes in memory or paths).
    void sendEmailSmtpWithAttachments(const QString &subject, const QString &html, const QString &recipient,
                                      const QString &senderName, const QList<MailAttachment> &attachments,
                                      QObject *context = nullptr, Done done = {}) const;

    // The senders the free functions below use; the application installs
    // them at start. nullptr removes them.
    static void install(const MailSenders *senders);
    static const MailSenders *installed();

private:
    void send(const QString &account, MailMessage message, QObject *context, Done done) const;

    InstallationSettings m_settings;
    SmtpSender *m_sender;
};

// The same senders through the installed MailSenders; without one the send
// fails ("envoi de courriel non configuré").
void sendEmailSmtp(const QString &subject, const QString &html, const QString &recipient, const QString &senderName,
                   QObject *context = nullptr, MailSenders::Done done = {});
void sendNoReplyEmailSmtp(const QString &html, const QString &recipient, QObject *context = nullptr,
                          MailSenders::Done done = {});
void sendEmailSmtpWithAttachment(const QString &subject, const QString &html, const QString &recipient,
                                 const QString &senderName, const QString &paths, QObject *context = nullptr,
                                 MailSenders::Done done = {});
void sendEmailSmtpWithAttachments(const QString &subject, const QString &html, const QString &recipient,
                                  const QString &senderName, const QList<MailAttachment> &attachments,
                                  QObject *context = nullptr, MailSenders::Done done = {});
