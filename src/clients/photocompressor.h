#pragma once

// The compressed copy of a picked animal photo: read scaled (a large photo is
// never decoded full-size more than the reader needs), written into the data
// folder under a temporary unique name, so no file already there is
// overwritten. The caller renames the copy.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The starting quality for a picked file of size bytes: 40 plus 30000 over
// the size in whole kilobytes, at most 100; 100 under 500 bytes.
int photoQuality(qint64 size);

// Whether the compressor takes the file: a JPEG or PNG by its name.
bool isCompressibleImage(const QString &path);

// The longest side of a compressed copy, in pixels, and the size a JPEG copy
// is brought under by lowering its quality one step at a time.
inline constexpr int photoMaxSide = 1920;
inline constexpr qint64 photoTargetBytes = 500 * 1024;

// The work itself, on the calling thread: the temporary copy's path, or
// nothing when the file is not a readable JPEG or PNG or the copy could not
// be written.
std::optional<QString> compressImageFile(const QString &source, const QString &folder, int quality);

// The same on a worker of the thread pool; done runs on context's thread
// (the UI thread) unless context is gone by then, in which case the copy is
// removed.
void compressImageAsync(const QString &source, const QString &folder, int quality, QObject *context,
                        std::function<void(std::optional<QString>)> done);
