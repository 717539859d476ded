#include "platform/mail/smtpsender.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QRandomGenerator>
#include <cstring>
#include <mutex>

#include <curl/curl.h>

namespace
{

struct Upload {
    QByteArray data;
    qsizetype offset = 0;
};

size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const size_t room = size * count;
    const size_t left = size_t(upload->data.size() - upload->offset);
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, upload->data.constData() + upload->offset, n);
    upload->offset += qsizetype(n);
    return n;
}

QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char &c : raw)
        c = char(QRandomGenerator::global()->bounded(256));
    return raw.toHex();
}

QByteArray smtpsUrl(const SmtpAccount &account)
{
    QString host = account.host;
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("smtps://%1:%2").arg(host).arg(account.port).toUtf8();
}

// Runs on a worker: reads the attachments, composes and sends.
SmtpOutcome sendNow(const SmtpAccount &account, const MailMessage &message)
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
    Upload upload;
    upload.data = composeMime(message, data, QDateTime::currentDateTime(), "=_brevane_" + randomHex(12), randomHex(16));

    CURL *curl = curl_easy_init();
    if (!curl)
        return {false, QStringLiteral("client SMTP indisponible")};
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray url = smtpsUrl(account);
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray caFile = QFile::encodeName(account.caFile);
    const QByteArray from = '<' + message.fromAddress.toUtf8() + '>';
    const QByteArray to = '<' + message.to.toUtf8() + '>';
    curl_slist *recipients = curl_slist_append(nullptr, to.constData());

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtps");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 300L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (code == CURLE_OK)
        return {true, QString()};
    QString error = QString::fromUtf8(curl_easy_strerror(code));
    if (errorText[0])
        error += QLatin1String(": ") + QString::fromUtf8(errorText).trimmed();
    return {false, error};
}

} // namespace

SmtpSender::SmtpSender(QObject *parent) : QObject(parent)
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_pool.setMaxThreadCount(4);
}

SmtpSender::~SmtpSender()
{
    m_pool.waitForDone();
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
    m_pool.start([this, account, message, guard, hadContext, done] {
        const SmtpOutcome outcome = sendNow(account, message);
        QMetaObject::invokeMethod(
            this, [this, outcome, guard, hadContext, done] { deliver(outcome, guard, hadContext, done); },
            Qt::QueuedConnection);
    });
}
