#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "foundation/core/result.h"

class CloudStorage;
class QWidget;

// The local data folder: the user's Documents folder joined with "brevane",
// created when missing. No trailing separator.
QString utilLocalPath();
// The user's Documents folder itself, created when missing: exports go at
// its top, the program's own files into utilLocalPath(). No trailing separator.
QString localPath();
// Tests point the Documents folder elsewhere; "" goes back to the user's.
void setDocumentsFolder(const QString &folder);

// A name that stays inside the folder it is joined to: not empty, not "." or
// "..", no "/" or "\", no ":" and no control character. Names that come from
// web-service data are used for files and storage objects only when they pass.
bool isPlainBaseName(const QString &name);
// The local data folder joined with fileName, or none when it is not a plain
// base name.
std::optional<QString> localDataFile(const QString &fileName);

// localPath() joined with fileName, or none when it is not a plain base name.
std::optional<QString> documentsFile(const QString &fileName);

// Writes bytes through QSaveFile: the old file stays whole unless the new one
// was written completely.
Result<bool> writeFileBytes(const QString &path, const QByteArray &bytes);

// The CSV bytes of text: every CR LF, lone CR and LF becomes CR LF; text in
// ISO-8859-1, typographic characters outside it written as their nearest
// Latin-1 form (’ ‘ ', “ ” ", – — -, … ..., œ Œ oe OE, € EUR) and anything
// else outside it as "?".
QByteArray csvBytes(const QString &text);
// Writes csvBytes(text) to path, replacing the file; a failed write is the
// error.
Result<bool> writeCsv(const QString &path, const QString &text);

// An export: text written as writeCsv does at the top of the Documents
// folder under fileName, then handed to its application as text/csv. The
// path, or why nothing was written (and nothing opened).
Result<QString> writeExportCsv(const QString &fileName, const QString &text);

// Hands a file to its default application as text/csv or text/html; the
// answer is not waited for.
void openFileCsv(const QString &path);
void openFileHtml(const QString &path);
// Says over context's window, for a few seconds, where a file just written
// is: the desktop may have no application that opens it.
void showWrittenFile(QWidget *context, const QString &path);
// Hands a file just written to its default application (no type given for
// "") and says where it is, whether an application opens it or not.
void openWrittenFile(QWidget *context, const QString &path, const QString &mimeType);
// Opens a downloaded file only when its content is an image or a PDF.
bool openImageOrPdf(const QString &path);

// GETs url into the local data folder under fileName (replacing an older
// file) and gives "file://" followed by the path, or "" when nothing was
// saved (status other than 200, failure, refused name): the old file stays.
void saveImageFromUrl(const QUrl &url, const QString &fileName, QObject *context,
                      std::function<void(const QString &)> done);

// The storage object of a photo: "brevane/", the salon's id, "/" and the
// file name; none when either is not a plain base name.
std::optional<QString> photoObjectPath(const QString &idSalon, const QString &fileName);

// The storage calls of the photo screens: started, not waited for, failures
// reaching only the console.
void firebaseUploadFile(CloudStorage &storage, const QString &localPath, const QString &objectPath);
void firebaseDeleteFile(CloudStorage &storage, const QString &objectPath);
// Fetches the object into localPath; done(true) once the file is written.
void downloadFileFromStorage(CloudStorage &storage, const QString &objectPath, const QString &localPath,
                             QObject *context, std::function<void(bool)> done = {});
