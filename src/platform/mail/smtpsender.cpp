/*
 * Sends mail in the background. send() checks the message on the calling thread, then a pool
 * worker reads the attachments, composes the MIME text and passes it to an SMTP module loaded on
 * demand. Outcomes, refusals included, return through queued calls to this object's own thread,
 * where deliver() decides whether the callback may still run; that thread therefore needs a
 * running event loop. Workers share the module pointer under a mutex.
 */
#include "platform/mail/smtpsender.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMimeDatabase>
#include <QPointer>
#include <QRandomGenerator>

namespace
{

QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char &c : raw)
        c = char(QRandomGenerator::global()->bounded(256));
    return raw.toHex();
}

} // namespace

SmtpSender::SmtpSender(QObject *parent)
    : SmtpSender(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(smtpModuleFileName), parent)
{
}

SmtpSender::SmtpSender(const QString &modulePath, QObject *parent) : QObject(parent), m_modulePath(modulePath)
{
    // A fifth simultaneous send waits in the pool's queue until a worker is free.
    m_pool.setMaxThreadCount(4);
}

SmtpSender::~SmtpSender()
{
    // Workers use this object's members and post to it, so they must finish before it is torn
    // down.
    m_pool.waitForDone();
}

SmtpTransfer SmtpSender::transfer()
{
    // Held while loading too, so that sends starting together do not race to set m_transfer.
    const std::lock_guard lock(m_moduleMutex);
    if (!m_transfer) {
        // Never unloaded: a QLibrary going out of scope leaves the module open.
        QLibrary module(m_modulePath);
        m_transfer = reinterpret_cast<SmtpTransfer>(module.resolve(smtpTransferSymbol));
    }
    return m_transfer;
}

// Reads the attachments, composes and hands the mail to the module.
SmtpOutcome SmtpSender::sendNow(const SmtpAccount &account, const MailMessage &message)
{
    QList<QByteArray> data;
    for (const MailAttachment &a : message.attachments) {
        if (a.data) {
            data.append(*a.data);
            continue;
        }
        QFile file(a.path);
        if (!file.open(QIODevice::ReadOnly))
            return {false, QStringLiteral("pièce jointe illisible: %1").arg(a.fileName)};
        data.append(file.readAll());
    }
    // The underscores in the boundary prefix are outside the base64 alphabet, so no encoded body
    // line can match it.
    const SmtpEnvelope envelope{
        message.fromAddress, message.to,
        composeMime(message, data, QDateTime::currentDateTime(), "=_brevane_" + randomHex(12), randomHex(16))};
    const SmtpTransfer send = transfer();
    if (!send)
        return {false, QStringLiteral("client SMTP indisponible: le module %1 ne peut être chargé")
                           .arg(QFileInfo(m_modulePath).fileName())};
    SmtpOutcome outcome;
    send(account, envelope, outcome);
    return outcome;
}

MailAttachment SmtpSender::attachmentFor(const QString &path)
{
    static const QMimeDatabase mimes;
    MailAttachment a;
    a.path = path;
    a.fileName = QFileInfo(path).fileName();
    a.mimeType = mimes.mimeTypeForFile(a.fileName, QMimeDatabase::MatchExtension).name();
    if (a.mimeType.isEmpty())
        a.mimeType = QStringLiteral("application/octet-stream");
    return a;
}

void SmtpSender::deliver(const SmtpOutcome &outcome, QObject *context, bool hadContext, const Done &done)
{
    // hadContext tells a context that was never given, which lets done run, from one destroyed
    // meanwhile, which silences it.
    if (!done || (hadContext && !context))
        return;
    done(outcome);
}

void SmtpSender::send(const SmtpAccount &account, const MailMessage &message, QObject *context, Done done)
{
    const QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    const QString problem = mailMessageProblem(message);
    if (!problem.isEmpty()) {
        // Reported later like any other outcome, never from inside send().
        QMetaObject::invokeMethod(
            this,
            [this, problem, guard, hadContext, done] {
                deliver({false, problem}, guard, hadContext, done);
            },
            Qt::QueuedConnection);
        return;
    }
    // The worker gets copies, so the caller may change or drop its account and message once send()
    // returns.
    m_pool.start([this, account, message, guard, hadContext, done] {
        const SmtpOutcome outcome = sendNow(account, message);
        QMetaObject::invokeMethod(
            this, [this, outcome, guard, hadContext, done] { deliver(outcome, guard, hadContext, done); },
            Qt::QueuedConnection);
    });
}
