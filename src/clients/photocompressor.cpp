/*
 * Turns a picked JPEG or PNG into a smaller temporary copy, on the calling thread or on a pool
 * worker. The file name's suffix decides the format, the picture is read scaled and upright,
 * encoded in memory, and written to disk once its final bytes are known. The asynchronous form
 * wraps the synchronous one and posts the result back through the application object's event loop.
 */
#include "clients/photocompressor.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QRunnable>
#include <QTemporaryFile>
#include <QThreadPool>
#include <cmath>

#include "foundation/core/workthread.h"

namespace
{

QByteArray formatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "jpeg";
    if (suffix == QLatin1String("png"))
        return "png";
    return {};
}

// An empty result means the encoding failed. A quality of -1 leaves the choice to the format's own
// default.
QByteArray encode(const QImage &image, const QByteArray &format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace

int photoQuality(qint64 size)
{
    // A file of 1,000,000 bytes gives k = 1000 and quality 40 + 30 = 70; up to k = 500 the sum
    // reaches 100 or more and is capped. The early return also keeps the division below away from
    // zero.
    const auto k = std::llround(double(size) / 1000.0);
    if (k <= 0)
        return 100;
    const auto q = 40 + std::llround(30000.0 / double(k));
    return int(std::min<long long>(q, 100));
}

bool isCompressibleImage(const QString &path)
{
    return !formatOf(path).isEmpty();
}

std::optional<QString> compressImageFile(const QString &source, const QString &folder, int quality)
{
    const QByteArray format = formatOf(source);
    if (format.isEmpty())
        return std::nullopt;
    QImageReader reader(source);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    // Smaller pictures are never enlarged; 4000 x 3000 becomes 1920 x 1440. The box is square, so
    // a later quarter turn by the auto-transform still fits it.
    if (std::max(size.width(), size.height()) > photoMaxSide)
        reader.setScaledSize(size.scaled(photoMaxSide, photoMaxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;

    QByteArray bytes;
    if (format == "jpeg") {
        // Lower the quality one step at a time until the copy is small enough.
        for (int q = std::clamp(quality, 1, 100); q >= 1; --q) {
            bytes = encode(image, format, q);
            // At quality 20 or below the copy is accepted even above the target size, so a start
            // under 20 encodes once.
            if (bytes.isEmpty() || bytes.size() <= photoTargetBytes || q <= 20)
                break;
        }
    } else {
        // PNG stays lossless: the scale is what makes it smaller.
        bytes = encode(image, format, -1);
    }
    // The pixels are no longer needed, so their memory is released before the file is written.
    image = QImage();
    if (bytes.isEmpty())
        return std::nullopt;

    QTemporaryFile copy(QDir(folder).filePath(QStringLiteral("compression-XXXXXX.tmp")));
    // The file must outlive this object, since the caller gets its path; a failed write therefore
    // has to remove it by hand.
    copy.setAutoRemove(false);
    if (!copy.open())
        return std::nullopt;
    if (copy.write(bytes) != bytes.size() || !copy.flush()) {
        copy.remove();
        return std::nullopt;
    }
    copy.close();
    return copy.fileName();
}

void compressImageAsync(const QString &source, const QString &folder, int quality, QObject *context,
                        std::function<void(std::optional<QString>)> done)
{
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([source, folder, quality, guard, context, done = std::move(done)] {
        runBehindTheScreen();
        const std::optional<QString> copy = compressImageFile(source, folder, quality);
        // Back on the UI thread; a closed page leaves no stray copy behind.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, context, copy, done] {
                // The raw pointer is compared with null and never dereferenced: it tells a context
                // that has been destroyed from a call made without one, where done still runs.
                if (context && !guard) {
                    if (copy)
                        QFile::remove(*copy);
                    return;
                }
                done(copy);
            },
            Qt::QueuedConnection);
    });
}
