// The animal photo compressor on a 24-megapixel picture: the peak memory of
// a process that only compresses (VmHWM), and the longest pause of the UI
// thread's event loop while the worker runs.
//
//   bench_photocompress [jpeg|png]   makes the picture, then measures in a
//                                    fresh process so making it does not count
//
// It fails (exit 1) when the peak passes 400 MiB or the loop stalls 250 ms.

#include "support/benchsupport.h"
#include "clients/photocompressor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace
{

// 6000 x 4000 with noise, so the file is as heavy as a camera's.
void makePicture(const QString &path, const char *format)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QRandomGenerator rng(24);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 20) % 256, (y / 16) % 256, int(rng.bounded(256)));
    }
    image.save(path, format, 95);
}

int measure(const QString &picture, const QString &folder)
{
    const qint64 before = bench::statusKiB("VmHWM:");
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 longestPause = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestPause = std::max(longestPause, now - lastTick);
        lastTick = now;
    });
    tick.start(5);
    bool ok = false;
    QString copy;
    compressImageAsync(picture, folder, photoQuality(QFileInfo(picture).size()), nullptr,
                       [&](std::optional<QString> path) {
                           ok = path.has_value();
                           copy = path.value_or(QString());
                           QCoreApplication::quit();
                       });
    QCoreApplication::exec();
    const qint64 peak = bench::statusKiB("VmHWM:");
    std::printf("picture %s: %lld bytes, quality %d\n", qPrintable(QFileInfo(picture).fileName()),
                static_cast<long long>(QFileInfo(picture).size()), photoQuality(QFileInfo(picture).size()));
    std::printf("copy: %s, %lld bytes, %lld ms\n", ok ? "written" : "FAILED",
                static_cast<long long>(QFileInfo(copy).size()), static_cast<long long>(clock.elapsed()));
    std::printf("peak memory: %.1f MiB (%.1f MiB before the compression)\n", peak / 1024.0, before / 1024.0);
    std::printf("longest pause of the UI loop: %lld ms\n", static_cast<long long>(longestPause));
    const bool within = ok && peak < 400 * 1024 && longestPause < 250;
    std::printf("%s\n", within ? "OK" : "OVER THE LIMITS");
    return within ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args.at(1) == QLatin1String("--measure"))
        return measure(args.at(2), args.at(3));

    const QString kind = args.size() >= 2 ? args.at(1) : QStringLiteral("jpeg");
    QTemporaryDir dir;
    const QString picture =
        dir.filePath(kind == QLatin1String("png") ? QStringLiteral("photo24mp.png") : QStringLiteral("photo24mp.jpg"));
    makePicture(picture, kind == QLatin1String("png") ? "PNG" : "JPEG");
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), picture, dir.path()});
    child.waitForFinished(-1);
    return child.exitCode();
}
