// A year of calendar data for a salon of ten groomers: the main screen's
// three-phase load ("Tous": the visible week, the following year, then the
// history) against the stand-in, which runs as a process of its own (this
// program again, with --serve; on a core of its own where there are two),
// so that this process holds only the program. Paints on the X screen when
// run under X, offscreen otherwise.
//
//   bench_calendarload [--no-goal] [slots=30000] [groomers=10] [rounds=3]
//   bench_calendarload --serve SLOTS GROOMERS FILE
//       the stand-in seeded with the year; prints its port and key, and
//       appends the body size of each calendar reply it sends to FILE
//
// Prints per round the longest time the UI thread was blocked (the largest
// gap between ticks of a 1 ms timer) with the UI thread's own CPU time in it,
// the time until every phase is drawn, the bytes of the calendar replies the
// round received and the program's resident memory after it; then the worst
// and the median round, and the process's peak. On a loaded machine a gap
// also holds the time other processes had the core: the CPU time beside it
// tells what the screen's work alone cost.
//
// The goals: the longest block under one 60 Hz frame in the worst round;
// from 30,000 slots, the program's resident memory after the load at most
// three times the bytes of the replies it loaded. Exits 1 when one is
// missed; --no-goal only reports.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <tuple>

#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include "devservice/lib/devservice.h"
#include "foundation/settings/mainpreferences.h"
#include "foundation/ui/toast.h"
#include "mainscreen/maincalendar.h"
#include "platform/scheduler/scheduleview.h"
#include "support/benchapp.h"
#include "support/benchscreen.h"

namespace
{

constexpr double frameMs = 1000.0 / 60.0;
constexpr int memoryFrom = 30000;  // slots
constexpr double memoryGoal = 3.0; // times the replies' bytes
const QDate today(2024, 5, 15);
const QDate historyStart(2024, 1, 1);

int usage()
{
    std::fprintf(stderr, "usage: bench_calendarload [--no-goal] [slots=30000] [groomers=10] [rounds=3]\n");
    return 2;
}

// Ten groomers' appointments from the history's start to a year after the
// visible week, the same number each day; one in twenty cancelled.
void seed(DemoStore &store, int slotCount, int toiletteurs)
{
    static const char *names[] = {"Julie", "Marc",  "Sophie", "Luc",   "Chantal", "Éric",   "Geneviève",
                                  "Louis", "Annie", "Pierre", "Marie", "Denis",   "Claire", "Yves"};
    store.toiletteurs.resize(1);
    const ToiletteurInfo model = store.toiletteurs.first();
    store.toiletteurs.clear();
    for (int g = 0; g < toiletteurs; ++g) {
        ToiletteurInfo t = model;
        t.setIdToiletteur(QString::number(11 + g));
        t.setPrenomToiletteur(QString::fromUtf8(names[g % 14]) + (g >= 14 ? QString::number(g) : QString()));
        t.setCodeToiletteur(QStringLiteral("G%1").arg(g));
        store.toiletteurs.append(t);
    }
    const QDate last = today.addDays(7 + 366);
    const int days = int(historyStart.daysTo(last)) + 1;
    store.cases.clear();
    store.cases.reserve(slotCount);
    for (int i = 0; i < slotCount; ++i) {
        const int g = i % toiletteurs;
        const int perDay = std::max(1, slotCount / (days * toiletteurs));
        const int k = i / toiletteurs;
        const QDate day = historyStart.addDays(qMin<qint64>(days - 1, k / perDay));
        const double start = 8 + (k % perDay) * (11.0 / perDay);
        CaseHoraire c;
        c.setIdCaseHoraire(QString::number(100000 + i));
        c.setTypeCase(QStringLiteral("1"));
        c.setIdStatut(i % 20 == 7 ? QStringLiteral("99") : QString::number(1 + i % 6));
        c.setDateJour(day.toString(Qt::ISODate));
        c.setHreDebut(QString::number(start));
        c.setHreFin(QString::number(start + 1));
        c.setIdToiletteur(store.toiletteurs[g].idToiletteur());
        c.setPrenomToiletteur(store.toiletteurs[g].prenomToiletteur());
        c.setIdClient(QString::number(500 + i % 300));
        c.setPrenomClient(QStringLiteral("Marie"));
        c.setNomClient(QStringLiteral("Bélanger"));
        c.setNomAnimal(QStringLiteral("Filou"));
        c.setCodeSoins(QStringLiteral("BAIN"));
        c.setCouleur(QStringLiteral("#90be6d"));
        c.setTel(QStringLiteral("4505551000"));
        c.setPrixFinal(QStringLiteral("45.00"));
        c.setPrixAvTx(QStringLiteral("39.14"));
        store.cases.append(c);
    }
}

bool waitFor(const std::function<bool()> &done, int ms = 120000)
{
    return bench::waitFor(done, ms);
}

using bench::sleepFor;

struct Round {
    bench::Frame longestBlock; // with the UI thread's own CPU time in it
    double longestCpuMs = 0;   // the largest CPU time of any gap
    bench::Frame drawn;        // from the load's start, with the UI thread's CPU time in it
    qsizetype entries = 0;
    qint64 replyBytes = 0; // the calendar replies' bodies
    int replies = 0;
    qint64 rssKiB = 0; // after the load
};

const QString calendarScript = QStringLiteral("getCaseHoraireByToiletteurV14.php");

// The stand-in's side: the year in memory, each calendar reply's size
// appended to sizesFile as it leaves.
int serve(int slotCount, int toiletteurs, const QString &sizesFile)
{
    DevService service;
    seed(service.store(), slotCount, toiletteurs);
    QFile sizes(sizesFile);
    if (!sizes.open(QIODevice::WriteOnly | QIODevice::Append) || !service.listen())
        return 1;
    QObject::connect(&service, &DevService::replied, [&sizes](const QString &script, int, qsizetype bytes) {
        if (script == calendarScript) {
            sizes.write(QByteArray::number(bytes) + '\n');
            sizes.flush();
        }
    });
    std::printf("%d %s\n", int(service.port()), qPrintable(service.store().accountKey()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// The sizes the stand-in wrote from offset on: their sum and count.
std::pair<qint64, int> repliesSince(const QString &sizesFile, qint64 offset)
{
    QFile sizes(sizesFile);
    if (!sizes.open(QIODevice::ReadOnly) || !sizes.seek(offset))
        return {0, 0};
    qint64 bytes = 0;
    int count = 0;
    for (const QByteArray &line : sizes.readAll().split('\n')) {
        if (!line.isEmpty()) {
            bytes += line.toLongLong();
            ++count;
        }
    }
    return {bytes, count};
}

// The last core this process may use, for the stand-in, when there are two
// or more: the program keeps the others and shares that one.
std::optional<int> serviceCore()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
        return std::nullopt;
    for (int core = CPU_SETSIZE - 1; core >= 0; --core) {
        if (CPU_ISSET(core, &allowed))
            return core;
    }
    return std::nullopt;
}

double mib(qint64 kib)
{
    return double(kib) / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--serve") == 0) {
        QCoreApplication core(argc, argv);
        const int slotCount = QByteArray(argv[2]).toInt(), groomers = QByteArray(argv[3]).toInt();
        return slotCount > 0 && groomers > 0 ? serve(slotCount, groomers, QString::fromLocal8Bit(argv[4])) : usage();
    }
    bench::Goals goals(argc, argv);
    bench::choosePlatform();
    QApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() > 3)
        return usage();
    int values[3] = {30000, 10, 3};
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool ok = false;
        values[i] = args[i].toInt(&ok);
        if (!ok || values[i] <= 0)
            return usage();
    }
    const int slotCount = values[0], toiletteurs = values[1], rounds = values[2];

    // The stand-in in a process of its own: its store and its replies are
    // not this process's memory, and they are made off its cores.
    QTemporaryDir dir;
    const QString sizesFile = dir.filePath(QStringLiteral("replies.txt"));
    QProcess service;
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const std::optional<int> core = serviceCore();
    service.setChildProcessModifier([core] {
        prctl(PR_SET_PDEATHSIG, SIGTERM); // gone with this process, however it ends
        // It stands for the salon's remote service, which takes no core
        // from the program: where it must share one, the program goes first.
        setpriority(PRIO_PROCESS, 0, 19);
        if (core) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(*core, &one);
            sched_setaffinity(0, sizeof one, &one);
        }
    });
    service.start(application.applicationFilePath(),
                  {QStringLiteral("--serve"), QString::number(slotCount), QString::number(toiletteurs), sizesFile});
    if (!service.waitForReadyRead(300000)) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }
    const QList<QByteArray> started = service.readLine().trimmed().split(' ');
    const QUrl baseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(started.value(0).toInt()));
    const QString key = QString::fromUtf8(started.value(1));
    bench::AppSetup setup(baseUrl, dir.path(), QDateTime(today, QTime(10, 0)));
    MainPrefs::nomToiletteur.write(setup.prefs, QStringLiteral("Tous"));
    MainPrefs::lastCalendarView.write(setup.prefs, QStringLiteral("CalendarView.week"));
    const qint64 startRssKiB = bench::statusKiB("VmRSS:");

    auto *main = new MainCalendar(setup.app, key);
    main->resize(1920, 1080);
    main->show();
    if (!bench::mainScreenStarted(main, 120000)) {
        std::fprintf(stderr, "the main screen did not start\n");
        return 1;
    }

    bench::BlockProbe probe;

    // A calendar view's area painted.
    bench::PaintCounter viewPaints(
        [](const QWidget *widget) { return widget->parent() && qobject_cast<ScheduleView *>(widget->parent()); });

    std::printf("calendar load: %d slots, %d groomers (\"Tous\", week view), %d rounds; the stand-in a process of its "
                "own%s\n",
                slotCount, toiletteurs, rounds, core ? qPrintable(QStringLiteral(" on core %1").arg(*core)) : "");
    std::printf("painted %s\n", bench::screenName());
    std::printf("the program before the main screen: %.1f MiB resident\n", mib(startRssKiB));
    std::vector<Round> results;
    for (int r = 0; r < rounds; ++r) {
        // The start-up's own load has ended; each round loads the whole again.
        ToastView::dismiss();
        sleepFor(50);
        const qint64 sizesAt = QFileInfo(sizesFile).size();
        probe.start();
        const bench::FrameTimer load;
        main->calendar().loadHistory(historyStart.toString(Qt::ISODate), QStringLiteral("1001"));
        if (!waitFor([&] { return !main->calendar().state().isRefreshing && !main->calendar().state().isLoading; })) {
            std::fprintf(stderr, "the load did not end\n");
            return 1;
        }
        // Drawn: the calendar's next paint of what was swapped in, as the
        // screen schedules it (a load that changes nothing shown paints none).
        const bench::Frame ended = load.elapsed();
        const bool painted = viewPaints.waitForNext(100);
        Round round;
        round.drawn = painted ? load.elapsed() : ended;
        sleepFor(20);
        probe.stop();
        round.longestBlock = probe.longest();
        round.longestCpuMs = probe.longestCpuMs();
        for (const auto &column : main->calendar().state().listCalendarCaseHoraireToiletteur)
            round.entries += column.size();
        // What the program holds once the old lists it freed on the thread
        // pool are gone.
        sleepFor(300);
        round.rssKiB = bench::statusKiB("VmRSS:");
        std::tie(round.replyBytes, round.replies) = repliesSince(sizesFile, sizesAt);
        std::printf("  round %d: longest block %s, every phase drawn after %s, "
                    "%lld entries; %d replies of %.1f MB, then %.1f MiB resident (%.2fx the replies)\n",
                    r + 1, bench::figure(round.longestBlock).constData(), bench::figure(round.drawn).constData(),
                    static_cast<long long>(round.entries), round.replies, double(round.replyBytes) / 1e6,
                    mib(round.rssKiB), double(round.rssKiB) * 1024 / double(std::max<qint64>(round.replyBytes, 1)));
        results.push_back(round);
    }
    double worstCpu = 0;
    bench::Frames drawn;
    bench::Frames blocks;
    for (const Round &r : results) {
        worstCpu = std::max(worstCpu, r.longestCpuMs);
        drawn.add(r.drawn);
        blocks.add(r.longestBlock);
    }
    const Round &last = results.back();
    const double memoryRatio = double(last.rssKiB) * 1024 / double(std::max<qint64>(last.replyBytes, 1));
    std::printf("longest block of a round: %s\n", bench::figure(blocks).constData());
    std::printf("largest UI CPU time of any gap: %.1f ms\n", worstCpu);
    std::printf("every phase drawn: %s\n", bench::figure(drawn).constData());
    std::printf("memory: %.1f MiB resident after the last load (%.1f MiB more than before the main screen), peak "
                "%.1f MiB; the replies of one load %.1f MB\n",
                mib(last.rssKiB), mib(last.rssKiB - startRssKiB), mib(bench::statusKiB("VmHWM:")),
                double(last.replyBytes) / 1e6);

    std::printf("goal, the longest block under %.1f ms in the worst round: %s\n", frameMs,
                goals.verdict(blocks.worst().ms < frameMs));
    const bool small = memoryRatio <= memoryGoal;
    if (slotCount >= memoryFrom)
        std::printf("goal, resident memory after the load at most %.0fx the replies: %s (%.2fx)\n", memoryGoal,
                    goals.verdict(small), memoryRatio);
    else
        std::printf("resident memory after the load at most %.0fx the replies: %s (%.2fx; a goal from %d slots)\n",
                    memoryGoal, small ? "yes" : "no", memoryRatio, memoryFrom);

    delete main;
    service.terminate();
    service.waitForFinished();
    return goals.finish();
}
