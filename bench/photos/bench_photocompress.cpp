// The animal photo compressor on a 24-megapixel picture, side by side with
// the naive way (the picture decoded at full size, then scaled to the copy's
// size and written once at the starting quality): for each, in a fresh
// process that only compresses, the copy, the time, the memory the
// compression added at its peak (VmHWM) and the longest pause of the UI
// thread's event loop while the worker runs (the largest gap between ticks
// of a 1 ms timer), each time beside the UI thread's own CPU time in it.
//
//   bench_photocompress [--no-goal] [jpeg|png]
//       makes the picture, then measures each way in a process of its own so
//       making it does not count
//   bench_photocompress --measure program|naive PICTURE FOLDER
//       one way, printed as one line of figures
//
// The goals: the compression adds at its peak at most half of what the
// picture takes decoded at full size, which the naive way cannot meet, and
// the loop never stalls 250 ms. Exits 1 when one is missed; --no-goal only
// reports.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>
#include <cstdio>
#include <optional>

#include "clients/photocompressor.h"
#include "support/benchsupport.h"

namespace
{

constexpr double pauseGoalMs = 250;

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

bool isPng(const QString &path)
{
    return QFileInfo(path).suffix() == QLatin1String("png");
}

// The naive way: every pixel decoded, scaled to the copy's size, written once.
std::optional<QString> naiveCopy(const QString &source, const QString &folder, int quality)
{
    QImage full(source);
    if (full.isNull())
        return std::nullopt;
    QImage image = full.scaled(full.size().scaled(photoMaxSide, photoMaxSide, Qt::KeepAspectRatio),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    full = QImage();
    const bool png = isPng(source);
    const QString copy = QDir(folder).filePath(png ? QStringLiteral("naive.png") : QStringLiteral("naive.jpg"));
    if (!image.save(copy, png ? "PNG" : "JPEG", png ? -1 : quality))
        return std::nullopt;
    return copy;
}

// The child's side: "copy-bytes ms cpu-ms peak-KiB before-KiB pause-ms
// pause-cpu-ms", or a failure.
int measure(const QString &way, const QString &picture, const QString &folder)
{
    const qint64 before = bench::statusKiB("VmHWM:");
    const int quality = photoQuality(QFileInfo(picture).size());
    const bench::FrameTimer clock;
    bench::BlockProbe pauses;
    pauses.start();
    std::optional<QString> copy;
    auto done = [&](std::optional<QString> path) {
        copy = std::move(path);
        QCoreApplication::quit();
    };
    if (way == QLatin1String("program")) {
        compressImageAsync(picture, folder, quality, nullptr, done);
    } else {
        QThreadPool::globalInstance()->start([picture, folder, quality, done] {
            std::optional<QString> path = naiveCopy(picture, folder, quality);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [done, path] { done(path); }, Qt::QueuedConnection);
        });
    }
    QCoreApplication::exec();
    pauses.stop();
    const bench::Frame took = clock.elapsed();
    if (!copy)
        return 1;
    std::printf("%lld %.3f %.3f %lld %lld %.3f %.3f\n", static_cast<long long>(QFileInfo(*copy).size()), took.ms,
                took.cpuMs, static_cast<long long>(bench::statusKiB("VmHWM:")), static_cast<long long>(before),
                pauses.longest().ms, pauses.longest().cpuMs);
    return 0;
}

struct Figures {
    qint64 copyBytes = 0;
    bench::Frame took;   // the whole compression, the UI thread's CPU in it
    double peakMiB = 0;  // the whole process at its peak
    double addedMiB = 0; // what the compression added to it
    bench::Frame pause;  // the loop's longest pause
};

std::optional<Figures> run(const QString &way, const QString &picture, const QString &folder)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), way, picture, folder});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 7)
        return std::nullopt;
    Figures f;
    f.copyBytes = parts[0].toLongLong();
    f.took = {parts[1].toDouble(), parts[2].toDouble()};
    f.peakMiB = parts[3].toDouble() / 1024;
    f.addedMiB = (parts[3].toDouble() - parts[4].toDouble()) / 1024;
    f.pause = {parts[5].toDouble(), parts[6].toDouble()};
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    bench::Goals goals(argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("--measure"))
        return measure(args.at(2), args.at(3), args.at(4));
    if (args.size() > 2 ||
        (args.size() == 2 && args.at(1) != QLatin1String("jpeg") && args.at(1) != QLatin1String("png"))) {
        std::fprintf(stderr, "usage: bench_photocompress [--no-goal] [jpeg|png]\n");
        return 2;
    }

    const bool png = args.size() == 2 && args.at(1) == QLatin1String("png");
    QTemporaryDir dir;
    const QString picture = dir.filePath(png ? QStringLiteral("photo24mp.png") : QStringLiteral("photo24mp.jpg"));
    makePicture(picture, png ? "PNG" : "JPEG");
    const QSize size = QImageReader(picture).size();
    const double fullMiB = double(size.width()) * size.height() * 4 / 1048576.0;
    std::printf("picture %s: %d x %d, %lld bytes, quality %d; decoded at full size %.1f MiB\n",
                qPrintable(QFileInfo(picture).fileName()), size.width(), size.height(),
                static_cast<long long>(QFileInfo(picture).size()), photoQuality(QFileInfo(picture).size()), fullMiB);

    const std::optional<Figures> program = run(QStringLiteral("program"), picture, dir.path());
    const std::optional<Figures> naive = run(QStringLiteral("naive"), picture, dir.path());
    if (!program || !naive) {
        std::fprintf(stderr, "a compression failed\n");
        return 1;
    }
    auto print = [](const char *name, const Figures &f) {
        std::printf("%-36s copy %7lld bytes  %s  peak %6.1f MiB (+%5.1f MiB)  longest UI pause %s\n", name,
                    static_cast<long long>(f.copyBytes), bench::figure(f.took).constData(), f.peakMiB, f.addedMiB,
                    bench::figure(f.pause).constData());
    };
    print("the program (read scaled):", *program);
    print("naive (full-size decode, scaled):", *naive);
    std::printf("the program's way saves %.1f MiB at the peak (%.1fx less added)\n",
                naive->addedMiB - program->addedMiB, naive->addedMiB / std::max(program->addedMiB, 0.1));

    const double limit = fullMiB / 2;
    std::printf("goal, at most half a full-size decode added at the peak (%.1f MiB): %s (+%.1f MiB; the naive way "
                "+%.1f MiB, %s)\n",
                limit, goals.verdict(program->addedMiB <= limit), program->addedMiB, naive->addedMiB,
                naive->addedMiB <= limit ? "meets it too" : "misses it");
    std::printf("goal, no UI loop pause of %.0f ms: %s (%s; the naive way %s)\n", pauseGoalMs,
                goals.verdict(program->pause.ms < pauseGoalMs), bench::figure(program->pause).constData(),
                bench::figure(naive->pause).constData());
    return goals.finish();
}
