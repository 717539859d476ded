/*
 * Builds mail messages and passes them to an SmtpSender, choosing the account by the kind of mail.
 * The member functions differ only in account, subject and attachments; all of them end in
 * MailSenders::send, which fills in the server and the sender's address. The free functions
 * forward to the installed MailSenders, or report a failure through failLater when there is none.
 * Both ways wrap done with orConsole, so an outcome always has somewhere to go.
 */
#include "foundation/io/mailsenders.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace
{

// Borrowed, not owned: the installed object must outlive its use here, or be removed with
// install(nullptr) first.
const MailSenders *g_installed = nullptr;

// Without a caller to tell, a failed send reaches the console.
MailSenders::Done orConsole(MailSenders::Done done)
{
    if (done)
        return done;
    // A success is silent; only a failure is logged.
    return [](const SmtpOutcome &outcome) {
        if (!outcome.ok)
            qWarning().noquote() << "Envoi de courriel échoué:" << outcome.error;
    };
}

// Answers a send that cannot start in the same way as a real one: later, through done.
void failLater(QObject *context, MailSenders::Done done)
{
    const QPointer<QObject> guard(context);
    // A null guard alone is ambiguous: it may mean that no context was given or that the context
    // has since been destroyed. This flag tells them apart, so done still runs in the first case
    // and is dropped in the second.
    const bool hadContext = context != nullptr;
    done = orConsole(std::move(done));
    // A zero timer on the application object runs on its thread at a later turn of the event loop,
    // so done is not called before the caller has finished its own step.
    QTimer::singleShot(0, QCoreApplication::instance(), [guard, hadContext, done] {
        if (!hadContext || guard)
            done({false, QStringLiteral("envoi de courriel non configuré")});
    });
}

// fromAddress is left unset here because it depends on the account, which send knows.
MailMessage messageTo(const QString &recipient, const QString &senderName, const QString &subject, const QString &html)
{
    MailMessage m;
    m.fromName = senderName;
    m.to = recipient;
    m.subject = subject;
    m.html = html;
    return m;
}

} // namespace

// The settings are copied, so later changes to the caller's object have no effect until a new
// MailSenders is built. The sender is only pointed to and must outlive this object.
MailSenders::MailSenders(const InstallationSettings &settings, SmtpSender *sender)
    : m_settings(settings), m_sender(sender)
{
}

// The message is taken by value because the sender's address is written into it; the caller's own
// message stays as it was.
void MailSenders::send(const QString &account, MailMessage message, QObject *context, Done done) const
{
    SmtpAccount server;
    server.host = m_settings.smtpHost;
    server.port = m_settings.smtpPort;
    server.user = account;
    server.password = m_settings.smtpPassword;
    server.caFile = m_settings.smtpCaFile;
    // The login account is also the visible sender address, so the two cannot differ; senderName
    // changes only the name shown beside it.
    message.fromAddress = account;
    // Wrapped here once for all the senders, so SmtpSender is always given a callable.
    m_sender->send(server, message, context, orConsole(std::move(done)));
}

void MailSenders::sendEmailSmtp(const QString &subject, const QString &html, const QString &recipient,
                                const QString &senderName, QObject *context, Done done) const
{
    send(m_settings.smtpRecusAccount, messageTo(recipient, senderName, subject, html), context, std::move(done));
}

void MailSenders::sendNoReplyEmailSmtp(const QString &html, const QString &recipient, QObject *context, Done done) const
{
    send(m_settings.smtpNoReplyAccount,
         messageTo(recipient, QStringLiteral("Brevane"), QStringLiteral("Mot de passe Brevane"), html), context,
         std::move(done));
}

void MailSenders::sendEmailSmtpWithAttachment(const QString &subject, const QString &html, const QString &recipient,
                                              const QString &senderName, const QString &paths, QObject *context,
                                              Done done) const
{
    MailMessage m = messageTo(recipient, senderName, subject, html);
    // "a.pdf;;b.pdf;" gives two attachments, as empty pieces are skipped. A path that itself holds
    // ";" would be cut in two; sendEmailSmtpWithAttachments takes a list and has no such limit.
    for (const QString &path : paths.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m.attachments.append(SmtpSender::attachmentFor(path));
    send(m_settings.smtpInfoAccount, m, context, std::move(done));
}

void MailSenders::sendEmailSmtpWithAttachments(const QString &subject, const QString &html, const QString &recipient,
                                               const QString &senderName, const QList<MailAttachment> &attachments,
                                               QObject *context, Done done) const
{
    MailMessage m = messageTo(recipient, senderName, subject, html);
    m.attachments = attachments;
    send(m_settings.smtpInfoAccount, m, context, std::move(done));
}

void MailSenders::install(const MailSenders *senders)
{
    // The previous senders are replaced without being deleted, since they belong to whoever
    // installed them.
    g_installed = senders;
}

const MailSenders *MailSenders::installed()
{
    return g_installed;
}

// As in the three functions below, done is moved in just one branch, so exactly one of the sender
// and failLater receives it.
void sendEmailSmtp(const QString &subject, const QString &html, const QString &recipient, const QString &senderName,
                   QObject *context, MailSenders::Done done)
{
    if (const MailSenders *s = MailSenders::installed())
        s->sendEmailSmtp(subject, html, recipient, senderName, context, std::move(done));
    else
        failLater(context, std::move(done));
}

void sendNoReplyEmailSmtp(const QString &html, const QString &recipient, QObject *context, MailSenders::Done done)
{
    if (const MailSenders *s = MailSenders::installed())
        s->sendNoReplyEmailSmtp(html, recipient, context, std::move(done));
    else
        failLater(context, std::move(done));
}

void sendEmailSmtpWithAttachment(const QString &subject, const QString &html, const QString &recipient,
                                 const QString &senderName, const QString &paths, QObject *context,
                                 MailSenders::Done done)
{
    if (const MailSenders *s = MailSenders::installed())
        s->sendEmailSmtpWithAttachment(subject, html, recipient, senderName, paths, context, std::move(done));
    else
        failLater(context, std::move(done));
}

void sendEmailSmtpWithAttachments(const QString &subject, const QString &html, const QString &recipient,
                                  const QString &senderName, const QList<MailAttachment> &attachments, QObject *context,
                                  MailSenders::Done done)
{
    if (const MailSenders *s = MailSenders::installed())
        s->sendEmailSmtpWithAttachments(subject, html, recipient, senderName, attachments, context, std::move(done));
    else
        failLater(context, std::move(done));
}
