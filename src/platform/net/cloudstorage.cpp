/*
 * Downloads, uploads and deletes the objects of one storage bucket over HTTP. Each operation first
 * checks the object path, then builds a percent-encoded URL under bucketRoot() and starts a
 * request, whose reply handler turns the result into a success flag and an error text for done.
 * Failures found before a request is made go through later(), so that done is not called from
 * inside the operation. Operations share only the base URL and bucket name.
 */
#include "platform/net/cloudstorage.h"

#include <QFile>
#include <QMimeDatabase>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

#include "platform/net/netreply.h"

CloudStorage::CloudStorage(const QUrl &baseUrl, const QString &bucket, QObject *parent)
    : QObject(parent), m_baseUrl(baseUrl), m_bucket(bucket)
{
}

bool CloudStorage::isValidObjectPath(const QString &objectPath)
{
    if (objectPath.isEmpty() || objectPath.contains(QLatin1Char('\\')))
        return false;
    for (const QChar c : objectPath) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    // Splitting exposes empty segments: "a//b", "/a" and "a/" are refused, as is "a/../b", while
    // "a/..b" passes because only whole segments are compared.
    for (const QString &part : objectPath.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

QString CloudStorage::bucketRoot() const
{
    QString base = m_baseUrl.toString(QUrl::FullyEncoded);
    // Trailing slashes go so that the join does not double them; a bucket named "photos" gives a
    // root ending in "/v0/b/photos/o".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/v0/b/") + QString::fromLatin1(QUrl::toPercentEncoding(m_bucket)) +
           QStringLiteral("/o");
}

// The slashes of the object path are encoded too: "a/b.jpg" becomes "a%2Fb.jpg", one URL segment
// naming the whole object.
QUrl CloudStorage::downloadUrl(const QString &objectPath) const
{
    return QUrl(bucketRoot() + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(objectPath)) +
                    QStringLiteral("?alt=media"),
                QUrl::StrictMode);
}

void CloudStorage::later(QObject *context, Done done, const QString &error)
{
    if (!done)
        return;
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    // Runs on a later turn of the event loop. The timer is tied to this object, so destroying it
    // first drops the call.
    QTimer::singleShot(0, this, [guard, hasContext, done = std::move(done), error] {
        if (!hasContext || guard)
            done(false, error);
    });
}

void CloudStorage::download(const QString &objectPath, const QString &localPath, QObject *context, Done done)
{
    if (!isValidObjectPath(objectPath)) {
        later(context, std::move(done), QStringLiteral("chemin d'objet refusé: %1").arg(objectPath));
        return;
    }
    net::get(downloadUrl(objectPath), context, [localPath, done = std::move(done)](const NetReply &reply) {
        QString error;
        if (reply.failed() || reply.status != 200) {
            error = reply.failed() ? reply.errorText() : QStringLiteral("HTTP %1").arg(reply.status);
        } else {
            // The target is replaced only by commit(); after a failed open, short write or failed
            // commit, a file already at localPath keeps its old content.
            QSaveFile file(localPath);
            if (!file.open(QIODevice::WriteOnly) || file.write(reply.body) != reply.body.size() || !file.commit())
                error = file.errorString();
        }
        if (done)
            done(error.isEmpty(), error);
    });
}

void CloudStorage::upload(const QString &localPath, const QString &objectPath, QObject *context, Done done)
{
    if (!isValidObjectPath(objectPath)) {
        later(context, std::move(done), QStringLiteral("chemin d'objet refusé: %1").arg(objectPath));
        return;
    }
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        later(context, std::move(done), file.errorString());
        return;
    }
    // The file is read whole into memory before the call returns, so later changes to it do not
    // affect the upload.
    const QByteArray bytes = file.readAll();
    const QUrl url(bucketRoot() + QStringLiteral("?name=") + QString::fromLatin1(QUrl::toPercentEncoding(objectPath)),
                   QUrl::StrictMode);
    // What the bytes are, rather than what the name says; the name only when the bytes tell nothing.
    const QMimeDatabase mimes;
    QMimeType type = mimes.mimeTypeForData(bytes);
    if (type.isDefault())
        type = mimes.mimeTypeForFile(localPath, QMimeDatabase::MatchExtension);
    net::send(NetRequest{"POST", url, type.name().toUtf8(), bytes, false}, context,
              [done = std::move(done)](const NetReply &reply) {
                  if (done)
                      done(reply.isOk(), reply.errorText());
              });
}

void CloudStorage::remove(const QString &objectPath, QObject *context, Done done)
{
    if (!isValidObjectPath(objectPath)) {
        later(context, std::move(done), QStringLiteral("chemin d'objet refusé: %1").arg(objectPath));
        return;
    }
    // Names the object itself, so without the alt=media query that downloadUrl() adds to fetch its
    // content.
    const QUrl url(bucketRoot() + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(objectPath)),
                   QUrl::StrictMode);
    net::send(NetRequest{"DELETE", url, {}, {}, false}, context, [done = std::move(done)](const NetReply &reply) {
        if (done)
            done(reply.isOk(), reply.errorText());
    });
}
