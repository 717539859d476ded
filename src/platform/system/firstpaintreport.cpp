#include "platform/system/firstpaintreport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <ctime>

#include <sys/resource.h>

namespace
{

// The time and faults a line reports, taken when it is written.
QByteArray figures()
{
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpuMs = double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6;
    return QByteArray("cpu_ms=") + QByteArray::number(cpuMs, 'f', 1) +
           " faults=" + QByteArray::number(qint64(usage.ru_minflt + usage.ru_majflt));
}

void writeLine(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QCoreApplication *app, const QString &objectName) : QObject(app), m_objectName(objectName)
    {
        app->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_mapped && event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow *>(watched)->isExposed()) {
            m_mapped = true;
            writeLine("mapped " + figures());
        }
        if (!m_painted && event->type() == QEvent::Paint && inWatchedWidget(watched)) {
            m_painted = true;
            // The paint event comes before the widget draws, and the window
            // gets what was drawn once every widget of that pass has drawn.
            QTimer::singleShot(0, this, [] {
                const QStringList libraries = loadedLibraries();
                writeLine("painted " + figures() + " libraries=" + QByteArray::number(libraries.size()));
                for (const QString &path : libraries)
                    writeLine("library " + path.toLocal8Bit());
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    // A widget covered by its children gets no paint event of its own: the
    // first paint of one of them is its first.
    bool inWatchedWidget(const QObject *object) const
    {
        for (; object; object = object->parent()) {
            if (object->objectName() == m_objectName)
                return true;
        }
        return false;
    }

    QString m_objectName;
    bool m_mapped = false;
    bool m_painted = false;
};

} // namespace

void reportFirstPaint(QCoreApplication *app, const QString &objectName)
{
    new FirstPaintWatch(app, objectName);
}

QStringList loadedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList paths;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // address perms offset dev inode path
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash));
        const QString name = QFileInfo(path).fileName();
        if (name.endsWith(QLatin1String(".so")) || name.contains(QLatin1String(".so.")))
            paths.append(path);
    }
    paths.sort();
    paths.removeDuplicates();
    return paths;
}
