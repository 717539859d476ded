/*
 * Turns file names into paths under the Documents folder, writes bytes and CSV exports, hands
 * files to the desktop and moves photos to and from cloud storage. A bare name passes
 * isPlainBaseName before it is joined to a folder or an object path, and a refusal comes back as
 * an empty optional. File contents written here go through writeFileBytes, which replaces the
 * target only when everything was written. The one piece of state kept between calls is the
 * Documents override, read again each time a path is asked for.
 */
#include "foundation/io/files.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QImage>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>

#include "foundation/text/csv.h"
#include "foundation/ui/toast.h"
#include "platform/net/cloudstorage.h"
#include "platform/net/netreply.h"
#include "platform/system/systemservices.h"

namespace
{

// Empty means the user's own Documents folder.
QString documentsOverride;

// Disk failures and refused names share the Transport kind; the text tells them apart, as in
// "a/b.csv: nom refusé". Both values go into one arg call, so a "%2" inside a path is not taken
// for a placeholder.
ServiceError fileError(const QString &path, const QString &why)
{
    return ServiceError::make(ServiceError::Kind::Transport, QStringLiteral("%1: %2").arg(path, why));
}

} // namespace

void setDocumentsFolder(const QString &folder)
{
    documentsOverride = folder;
}

QString localPath()
{
    const QString documents = documentsOverride.isEmpty()
                                  ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  : documentsOverride;
    // cleanPath drops a trailing separator and folds "..", which keeps the form the header
    // promises even for an override.
    const QString path = QDir::cleanPath(documents);
    QDir().mkpath(path);
    return path;
}

QString utilLocalPath()
{
    const QString path = QDir(localPath()).filePath(QStringLiteral("brevane"));
    QDir().mkpath(path);
    return path;
}

bool isPlainBaseName(const QString &name)
{
    // These two hold none of the characters refused below, yet joined to a folder they name that
    // folder or its parent. Other names starting with a dot pass.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // The backslash and the colon are refused on every platform, though only Windows reads
        // them as a separator and a drive mark, so a name gets the same answer everywhere.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

namespace
{

// A file directly in the folder, or none (the folder left untouched) when
// the name would reach elsewhere.
std::optional<QString> plainFileIn(QString (*folder)(), const QString &fileName)
{
    if (!isPlainBaseName(fileName))
        return std::nullopt;
    // The folder is passed as a function because asking for it creates it; the call comes only
    // after the name has passed.
    return QDir(folder()).filePath(fileName);
}

} // namespace

std::optional<QString> localDataFile(const QString &fileName)
{
    return plainFileIn(utilLocalPath, fileName);
}

std::optional<QString> documentsFile(const QString &fileName)
{
    return plainFileIn(localPath, fileName);
}

Result<bool> writeFileBytes(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and renames it over path in commit; leaving this
    // function earlier discards the temporary.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fileError(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // Read before cancelWriting so that the message is the failed write's own.
        const QString why = file.errorString();
        file.cancelWriting();
        return fileError(path, why);
    }
    // Errors that show only on flushing or renaming arrive here, so the write has succeeded only
    // once commit has.
    if (!file.commit())
        return fileError(path, file.errorString());
    return true;
}

QByteArray csvBytes(const QString &text)
{
    QString lines = text;
    // CR LF must be folded first: "a\r\nb\rc" becomes "a\nb\nc", then "a\r\nb\r\nc". Starting with
    // the lone CR would turn the first break into two lines.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1String("\n"), QLatin1String("\r\n"));

    return latin1Text(lines).toLatin1();
}

Result<bool> writeCsv(const QString &path, const QString &text)
{
    return writeFileBytes(path, csvBytes(text));
}

Result<QString> writeExportCsv(const QString &fileName, const QString &text)
{
    const std::optional<QString> path = documentsFile(fileName);
    if (!path)
        return fileError(fileName, QStringLiteral("nom refusé"));
    const Result<bool> written = writeCsv(*path, text);
    if (!written)
        return written.error();
    openFileCsv(*path);
    return *path;
}

void openFileCsv(const QString &path)
{
    SystemServices::instance().openFile(path, QStringLiteral("text/csv"));
}

void openFileHtml(const QString &path)
{
    SystemServices::instance().openFile(path, QStringLiteral("text/html"));
}

void showWrittenFile(QWidget *context, const QString &path)
{
    if (context)
        textToastBottom(context, QStringLiteral("Fichier écrit: ") + QDir::toNativeSeparators(path));
}

void openWrittenFile(QWidget *context, const QString &path, const QString &mimeType)
{
    SystemServices::instance().openFile(path, mimeType);
    showWrittenFile(context, path);
}

bool openImageOrPdf(const QString &path)
{
    // MatchContent judges the bytes and ignores the extension, so plain text renamed photo.jpg is
    // refused.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    const bool allowed =
        type.name().startsWith(QLatin1String("image/")) || type.name() == QLatin1String("application/pdf");
    if (!allowed) {
        qWarning().noquote() << "Fichier non ouvert (ni image ni PDF):" << path << type.name();
        return false;
    }
    return SystemServices::instance().openFile(path, type.name());
}

void saveImageFromUrl(const QUrl &url, const QString &fileName, QObject *context,
                      std::function<void(const QString &)> done)
{
    const std::optional<QString> target = localDataFile(fileName);
    if (!target || !url.isValid() || url.isEmpty()) {
        // A refusal is queued rather than called directly, so done does not run inside the
        // caller's own call. The application object stands in when there is no context.
        if (done)
            QMetaObject::invokeMethod(
                context ? context : qApp, [done] { done(QString()); }, Qt::QueuedConnection);
        return;
    }
    // The path and done are moved into the callback because the reply comes after this function
    // has returned.
    net::get(url, context, [path = *target, done = std::move(done)](const NetReply &reply) {
        QString saved;
        // An error page or stray bytes served with status 200 must not take
        // the place of the image kept.
        if (!reply.failed() && reply.status == 200 && !QImage::fromData(reply.body).isNull()) {
            // saved stays "" when the write fails, so the caller is never given the path of a file
            // that was not replaced.
            const Result<bool> written = writeFileBytes(path, reply.body);
            if (written.ok())
                saved = QStringLiteral("file://") + path;
            else
                qWarning().noquote() << written.errorText();
        }
        if (done)
            done(saved);
    });
}

std::optional<QString> photoObjectPath(const QString &idSalon, const QString &fileName)
{
    // Both parts are checked, since a "/" in either would move the object to another level. Salon
    // "12" and "rex.jpg" give "brevane/12/rex.jpg".
    if (!isPlainBaseName(idSalon) || !isPlainBaseName(fileName))
        return std::nullopt;
    return QStringLiteral("brevane/") + idSalon + QLatin1Char('/') + fileName;
}

void firebaseUploadFile(CloudStorage &storage, const QString &localPath, const QString &objectPath)
{
    // With no context passed, the callback holds its own copy of objectPath and touches nothing of
    // the caller's.
    storage.upload(localPath, objectPath, nullptr, [objectPath](bool ok, const QString &error) {
        if (!ok)
            qWarning().noquote() << "Envoi de" << objectPath << "échoué:" << error;
    });
}

void firebaseDeleteFile(CloudStorage &storage, const QString &objectPath)
{
    storage.remove(objectPath, nullptr, [objectPath](bool ok, const QString &error) {
        if (!ok)
            qWarning().noquote() << "Suppression de" << objectPath << "échouée:" << error;
    });
}

void downloadFileFromStorage(CloudStorage &storage, const QString &objectPath, const QString &localPath,
                             QObject *context, std::function<void(bool)> done)
{
    storage.download(objectPath, localPath, context,
                     [objectPath, done = std::move(done)](bool ok, const QString &error) {
                         if (!ok)
                             qWarning().noquote() << "Téléchargement de" << objectPath << "échoué:" << error;
                         // done hears of failures too, as false; the error text goes only to the
                         // console.
                         if (done)
                             done(ok);
                     });
}
