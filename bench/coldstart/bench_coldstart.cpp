// The start of the program to its painted login page, beside an empty main
// window's start to its first paint (bench_coldstart_anchor, built beside
// this program), pair by pair. A pair starts each side K times (--starts,
// 5 by default), alternating anchor and program, each a fresh process with a
// fresh HOME and XDG folders (so no stored key: the program goes from its
// splash to the login page) and a session bus address that leads nowhere.
// Each side keeps the quickest of its K starts: on a shared or virtual
// machine one start of the same binary varies by a factor of two, and that
// noise only ever adds time. Five, because with three the empty window
// measured against itself still went over 1.3x in 4 runs of 11. Both say on stdout when their window is mapped
// and when the page is painted (platform/system/firstpaintreport.h); the
// time of each is taken here, from just before the process is spawned to
// the moment its line arrives. Under X (DISPLAY set) both paint on the X
// server, otherwise offscreen. Pin it to two cores as the goal is meant for:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 0,1 bench_coldstart
//   bench_coldstart [--no-goal] [--runs N] [--starts K] [--anchor PATH]
//                   [--program PATH]
//
// One pair of one start a side first warms the file cache and is not
// counted. Prints per pair the kept times to the painted page and to the
// mapped window (each the quickest of the side's starts), with the UI
// thread's own CPU and the page faults of the start kept, and the ratios
// program / anchor, then every start's painted time; then the ratios'
// min/median/max, and the shared libraries each had loaded at the painted
// page, with those the program loads beyond the anchor's.
//
// The goal: the painted login at most 1.3x the empty window in every pair.
// Exits 1 when it is missed; --no-goal only reports.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/benchsupport.h"

extern char **environ;

namespace
{

constexpr double goalRatio = 1.3;
constexpr int runTimeoutMs = 60000;

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// What one start took, as the started process and this one saw it.
struct Start {
    double mappedMs = -1;
    double paintedMs = -1;
    double mappedCpuMs = -1;
    double paintedCpuMs = -1;
    qint64 paintedFaults = -1;
    QStringList libraries;
    QString failure;
};

// A field "name=value" of a report line.
double field(const QByteArray &line, const QByteArray &name)
{
    for (const QByteArray &word : line.split(' ')) {
        if (word.startsWith(name + '='))
            return word.mid(name.size() + 1).toDouble();
    }
    return -1;
}

// The environment of a start: this one's, with a home, configuration, data,
// cache, state and runtime folder of the run's own, no session bus and no
// session manager, on the X server when there is one.
std::vector<std::string> startEnvironment(const QDir &run)
{
    const QList<QByteArray> replaced = {"HOME",
                                        "XDG_CONFIG_HOME",
                                        "XDG_DATA_HOME",
                                        "XDG_CACHE_HOME",
                                        "XDG_STATE_HOME",
                                        "XDG_RUNTIME_DIR",
                                        "SESSION_MANAGER",
                                        "WAYLAND_DISPLAY",
                                        "DBUS_SESSION_BUS_ADDRESS",
                                        "QT_QPA_PLATFORM",
                                        "BREVANE_EXIT_AFTER_LOGIN_PAINT"};
    std::vector<std::string> env;
    for (char **entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        if (!replaced.contains(text.left(text.indexOf('='))))
            env.emplace_back(*entry);
    }
    auto folder = [&](const char *variable, const char *name) {
        run.mkpath(QString::fromLatin1(name));
        env.push_back(std::string(variable) + '=' + run.filePath(QString::fromLatin1(name)).toStdString());
    };
    folder("HOME", "home");
    folder("XDG_CONFIG_HOME", "home/.config");
    folder("XDG_DATA_HOME", "home/.local/share");
    folder("XDG_CACHE_HOME", "home/.cache");
    folder("XDG_STATE_HOME", "home/.local/state");
    folder("XDG_RUNTIME_DIR", "runtime");
    QFile::setPermissions(run.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A socket that is not there: a bus client fails at once, and never
    // launches a bus of its own as it may when the variable is unset.
    env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + run.filePath(QStringLiteral("no-bus")).toStdString());
    env.emplace_back(qEnvironmentVariableIsEmpty("DISPLAY") ? "QT_QPA_PLATFORM=offscreen" : "QT_QPA_PLATFORM=xcb");
    env.emplace_back("BREVANE_EXIT_AFTER_LOGIN_PAINT=1");
    return env;
}

// Reads the started process's report lines as they come, blocking until
// there is more; false when it ends the output or the time is up.
bool readLines(int fd, double started, Start &start)
{
    QByteArray pending;
    char buffer[4096];
    for (;;) {
        const int left = int(started + runTimeoutMs - nowMs());
        if (left <= 0) {
            start.failure = QStringLiteral("no painted page after %1 s").arg(runTimeoutMs / 1000);
            return false;
        }
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return true;
        const double at = nowMs() - started;
        pending.append(buffer, got);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line.startsWith("mapped ")) {
                start.mappedMs = at;
                start.mappedCpuMs = field(line, "cpu_ms");
            } else if (line.startsWith("painted ")) {
                start.paintedMs = at;
                start.paintedCpuMs = field(line, "cpu_ms");
                start.paintedFaults = qint64(field(line, "faults"));
            } else if (line.startsWith("library ")) {
                start.libraries.append(QString::fromLocal8Bit(line.mid(8)));
            }
        }
    }
}

// One fresh start of program, in a folder of its own, until it has quit.
Start startOnce(const QString &program)
{
    Start start;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        start.failure = QStringLiteral("no temporary folder");
        return start;
    }
    const QDir run(folder.path());
    std::vector<std::string> envText = startEnvironment(run);
    std::vector<char *> env;
    for (std::string &entry : envText)
        env.push_back(entry.data());
    env.push_back(nullptr);
    const std::string path = program.toStdString();
    const std::string errors = run.filePath(QStringLiteral("stderr.txt")).toStdString();
    char *args[] = {const_cast<char *>(path.c_str()), nullptr};

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        start.failure = QStringLiteral("no pipe");
        return start;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const double started = nowMs();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, args, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        start.failure = QStringLiteral("cannot start %1: %2").arg(program, QString::fromLocal8Bit(strerror(spawned)));
        return start;
    }
    if (!readLines(out[0], started, start))
        kill(pid, SIGKILL);
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (start.failure.isEmpty() && start.paintedMs < 0)
        start.failure = QStringLiteral("ended without a painted page (status %1)").arg(status);
    if (!start.failure.isEmpty()) {
        QFile log(QString::fromStdString(errors));
        if (log.open(QIODevice::ReadOnly))
            start.failure += QStringLiteral("; its stderr:\n") + QString::fromLocal8Bit(log.readAll());
    }
    return start;
}

// The quickest of one side's starts: its painted time and the rest of that
// start, with the quickest mapped time of them all and that start's CPU.
Start quickest(const std::vector<Start> &starts)
{
    auto painted = [](const Start &a, const Start &b) { return a.paintedMs < b.paintedMs; };
    auto mapped = [](const Start &a, const Start &b) {
        return a.mappedMs >= 0 && (b.mappedMs < 0 || a.mappedMs < b.mappedMs);
    };
    Start kept = *std::min_element(starts.begin(), starts.end(), painted);
    const Start &mappedFirst = *std::min_element(starts.begin(), starts.end(), mapped);
    kept.mappedMs = mappedFirst.mappedMs;
    kept.mappedCpuMs = mappedFirst.mappedCpuMs;
    return kept;
}

// One pair: count starts of the anchor and of the program, alternating, each
// fresh. False, with the failure printed, when a start failed.
bool startPair(const QString &anchor, const QString &program, int count, std::vector<Start> &anchorStarts,
               std::vector<Start> &programStarts)
{
    for (int i = 0; i < count; ++i) {
        for (auto [path, starts] : {std::pair(&anchor, &anchorStarts), std::pair(&program, &programStarts)}) {
            starts->push_back(startOnce(*path));
            if (!starts->back().failure.isEmpty()) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(*path).fileName()),
                             qPrintable(starts->back().failure));
                return false;
            }
        }
    }
    return true;
}

struct Spread {
    double min, median, max;
};

Spread spread(const std::vector<double> &values)
{
    return {*std::min_element(values.begin(), values.end()), bench::median(values),
            *std::max_element(values.begin(), values.end())};
}

void printStart(const char *who, const Start &s)
{
    std::printf("  %-8s painted %7.1f ms (UI CPU %6.1f ms, %6lld faults)   mapped %7.1f ms (UI CPU %6.1f ms)\n", who,
                s.paintedMs, s.paintedCpuMs, static_cast<long long>(s.paintedFaults), s.mappedMs, s.mappedCpuMs);
}

// Every start's painted time of one side, in the order they ran.
void printStarts(const char *who, const std::vector<Start> &starts)
{
    std::printf("    %-8s starts painted", who);
    for (const Start &s : starts)
        std::printf(" %.1f", s.paintedMs);
    std::printf(" ms\n");
}

int usage()
{
    std::fprintf(stderr,
                 "usage: bench_coldstart [--no-goal] [--runs N] [--starts K] [--anchor PATH] [--program PATH]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    bench::Goals goals(argc, argv);
    QCoreApplication app(argc, argv);
    const QDir here(QCoreApplication::applicationDirPath());
    QString anchor = here.filePath(QStringLiteral("bench_coldstart_anchor"));
    QString program = QDir::cleanPath(here.filePath(QStringLiteral("../../src/app/brevane")));
    int runs = 5;
    int starts = 5;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size())
            return usage();
        const QString &value = args.at(++i);
        if (args.at(i - 1) == QLatin1String("--runs"))
            runs = value.toInt();
        else if (args.at(i - 1) == QLatin1String("--starts"))
            starts = value.toInt();
        else if (args.at(i - 1) == QLatin1String("--anchor"))
            anchor = value;
        else if (args.at(i - 1) == QLatin1String("--program"))
            program = value;
        else
            return usage();
    }
    if (runs < 1 || starts < 1)
        return usage();

    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int coreCount = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : -1;
    const QByteArray display = qgetenv("DISPLAY");
    std::printf(
        "cold start: %s / %s, %d pairs of the quickest of %d starts a side, on %d cores, %s\n",
        qPrintable(QFileInfo(program).fileName()), qPrintable(QFileInfo(anchor).fileName()), runs, starts, coreCount,
        display.isEmpty() ? "offscreen (no DISPLAY)"
                          : qPrintable(QStringLiteral("on the X server %1").arg(QString::fromLocal8Bit(display))));
    std::fflush(stdout);

    std::vector<double> painted, mapped;
    Start lastAnchor, lastProgram;
    for (int pair = 0; pair <= runs; ++pair) {
        std::vector<Start> anchorStarts, programStarts;
        if (!startPair(anchor, program, pair == 0 ? 1 : starts, anchorStarts, programStarts))
            return 2;
        const Start a = quickest(anchorStarts), p = quickest(programStarts);
        if (pair == 0) {
            std::printf("warm-up pair (not counted): painted %.1f / %.1f ms\n", p.paintedMs, a.paintedMs);
            continue;
        }
        painted.push_back(p.paintedMs / a.paintedMs);
        mapped.push_back(p.mappedMs / a.mappedMs);
        std::printf("pair %d: painted ratio %.2f, mapped ratio %.2f\n", pair, painted.back(), mapped.back());
        printStart("anchor", a);
        printStart("program", p);
        printStarts("anchor", anchorStarts);
        printStarts("program", programStarts);
        std::fflush(stdout);
        lastAnchor = a;
        lastProgram = p;
    }

    const Spread p = spread(painted), m = spread(mapped);
    std::printf("painted ratio min/median/max %.2f/%.2f/%.2f\n", p.min, p.median, p.max);
    std::printf("mapped ratio min/median/max  %.2f/%.2f/%.2f\n", m.min, m.median, m.max);
    std::printf("libraries loaded at the painted page: program %lld, anchor %lld\n",
                static_cast<long long>(lastProgram.libraries.size()),
                static_cast<long long>(lastAnchor.libraries.size()));
    const QSet<QString> anchorLibraries(lastAnchor.libraries.begin(), lastAnchor.libraries.end());
    QStringList more;
    for (const QString &path : lastProgram.libraries) {
        if (!anchorLibraries.contains(path))
            more.append(QFileInfo(path).fileName());
    }
    std::printf("  the program's %lld beyond the anchor's: %s\n", static_cast<long long>(more.size()),
                qPrintable(more.join(QLatin1Char(' '))));
    std::printf("painted login ≤ %.1fx the empty window in every run: %s (worst %.2f)\n", goalRatio,
                goals.verdict(p.max <= goalRatio), p.max);
    return goals.finish();
}
