// The SMTP client module: implicit TLS (smtps), the server's certificate
// always verified, nothing falls back to an unencrypted connection.

#include <QFile>
#include <QtGlobal>
#include <cstring>
#include <mutex>
#include <type_traits>

#include <curl/curl.h>

#include "platform/mail/smtptransfer.h"

namespace
{

struct Upload {
    const QByteArray *data = nullptr;
    qsizetype offset = 0;
};

// Copies the next stretch of the mail into libcurl's buffer and moves offset on; returning 0 tells
// libcurl the data is finished. With 10 bytes to send and room for 4, successive calls return 4,
// 4, 2 and 0.
size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const size_t room = size * count;
    const size_t left = size_t(upload->data->size() - upload->offset);
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, upload->data->constData() + upload->offset, n);
    upload->offset += qsizetype(n);
    return n;
}

QByteArray smtpsUrl(const SmtpAccount &account)
{
    QString host = account.host;
    // An IPv6 literal needs brackets so that its colons are not taken for the port separator:
    // "::1" becomes "[::1]" before the port is added.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("smtps://%1:%2").arg(host).arg(account.port).toUtf8();
}

} // namespace

extern "C" Q_DECL_EXPORT void brevaneSmtpTransfer(const SmtpAccount &account, const SmtpEnvelope &envelope,
                                                  SmtpOutcome &outcome)
{
    // Sends run on several threads at once; call_once lets one of them initialise libcurl while
    // the others wait.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL *curl = curl_easy_init();
    if (!curl) {
        outcome = {false, QStringLiteral("client SMTP indisponible")};
        return;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    Upload upload{&envelope.mime};
    const QByteArray url = smtpsUrl(account);
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray caFile = QFile::encodeName(account.caFile);
    const QByteArray from = '<' + envelope.from.toUtf8() + '>';
    const QByteArray to = '<' + envelope.to.toUtf8() + '>';
    // libcurl copies the string options but not this list or the upload state, so both must last
    // until curl_easy_perform returns.
    curl_slist *recipients = curl_slist_append(nullptr, to.constData());

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtps");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 also requires the certificate to name the host being contacted, not merely to come from a
    // trusted authority.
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
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(envelope.mime.size()));
    // Keeps libcurl from using signals, which affect the whole process, because transfers run on
    // worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // Covers the whole transfer, connecting included, so a stalled server holds the calling thread
    // for about five minutes at most.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 300L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (code == CURLE_OK) {
        outcome = {true, QString()};
        return;
    }
    // The general text for the code comes first; the detail follows only if libcurl filled
    // errorText, which starts zeroed for this test.
    QString error = QString::fromUtf8(curl_easy_strerror(code));
    if (errorText[0])
        error += QLatin1String(": ") + QString::fromUtf8(errorText).trimmed();
    outcome = {false, error};
}

// The program calls the entry through this type: a change on either side fails here.
static_assert(std::is_same_v<decltype(&brevaneSmtpTransfer), SmtpTransfer>);
