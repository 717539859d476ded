// A year of calendar data for a salon of ten groomers: the main screen's
// three-phase load ("Tous": the visible week, the following year, then the
// history) against the stand-in, on a thread of its own so that only the
// screen's work runs on the UI thread. Renders offscreen.
//
//   bench_calendarload [slots=30000] [groomers=10] [rounds=3]
//
// Prints, per round and as the worst of the rounds, the longest time the UI
// thread was blocked (the largest gap between ticks of a 1 ms timer) and the
// time until every phase is drawn, and whether the aim holds: the longest
// block under one 60 Hz frame. On a loaded machine a gap also holds the time
// other processes had the core: beside it, the largest gap in the UI
// thread's own CPU time tells what the screen's work alone costs.

#include "devservice/lib/devservice.h"
#include "support/benchapp.h"
#include "foundation/settings/mainpreferences.h"
#include "foundation/ui/toast.h"
#include "mainscreen/maincalendar.h"
#include "platform/scheduler/scheduleview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace
{

constexpr double frameMs = 1000.0 / 60.0;
const QDate today(2024, 5, 15);
const QDate historyStart(2024, 1, 1);

int usage()
{
    std::fprintf(stderr, "usage: bench_calendarload [slots=30000] [groomers=10] [rounds=3]\n");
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

// Tells when a calendar view's area has been painted.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(std::function<void()> painted) : m_painted(std::move(painted)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->parent() && qobject_cast<ScheduleView *>(watched->parent()))
            m_painted();
        return false;
    }

private:
    std::function<void()> m_painted;
};

struct Round {
    double longestBlockMs = 0;
    double longestCpuMs = 0; // the UI thread's own CPU time in its longest gap
    double drawnMs = 0;
    qsizetype entries = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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

    // The stand-in on its own thread: its replies are made off the UI thread.
    QThread serviceThread;
    serviceThread.start();
    QObject anchor;
    anchor.moveToThread(&serviceThread);
    DevService *service = nullptr;
    QUrl baseUrl;
    QString key;
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            service = new DevService();
            seed(service->store(), slotCount, toiletteurs);
            service->listen();
            baseUrl = service->baseUrl();
            key = service->store().account.key;
        },
        Qt::BlockingQueuedConnection);

    QTemporaryDir dir;
    bench::AppSetup setup(baseUrl, dir.path(), QDateTime(today, QTime(10, 0)));
    MainPrefs::nomToiletteur.write(setup.prefs, QStringLiteral("Tous"));
    MainPrefs::lastCalendarView.write(setup.prefs, QStringLiteral("CalendarView.week"));

    auto *main = new MainCalendar(setup.app, key);
    main->resize(1920, 1080);
    main->show();
    if (!bench::mainScreenStarted(main, 120000)) {
        std::fprintf(stderr, "the main screen did not start\n");
        return 1;
    }

    QElapsedTimer clockMs;
    clockMs.start();
    bench::BlockProbe probe;

    qint64 viewPainted = -1;
    PaintWatch paintWatch([&] {
        if (viewPainted < 0)
            viewPainted = clockMs.nsecsElapsed();
    });
    application.installEventFilter(&paintWatch);

    std::printf("calendar load: %d slots, %d groomers (\"Tous\", week view), %d rounds\n", slotCount, toiletteurs,
                rounds);
    std::vector<Round> results;
    for (int r = 0; r < rounds; ++r) {
        // The start-up's own load has ended; each round loads the whole again.
        ToastView::dismiss();
        waitFor([] { return false; }, 50);
        probe.start();
        const qint64 begin = clockMs.nsecsElapsed();
        main->calendar().getData_fillCaseHoraire(historyStart.toString(Qt::ISODate), QStringLiteral("1001"));
        if (!waitFor([&] { return !main->calendar().state().isRefreshing && !main->calendar().state().isLoading; })) {
            std::fprintf(stderr, "the load did not end\n");
            return 1;
        }
        // Drawn: the calendar's next paint of what was swapped in, as the
        // screen schedules it (a load that changes nothing shown paints none).
        const qint64 ended = clockMs.nsecsElapsed();
        viewPainted = -1;
        waitFor([&] { return viewPainted >= 0; }, 100);
        Round round;
        round.drawnMs = double((viewPainted >= 0 ? viewPainted : ended) - begin) / 1e6;
        waitFor([] { return false; }, 20);
        probe.stop();
        round.longestBlockMs = probe.longestMs();
        round.longestCpuMs = probe.longestCpuMs();
        for (const auto &column : main->calendar().state().listCalendarCaseHoraireToiletteur)
            round.entries += column.size();
        std::printf("  round %d: longest block %.1f ms (UI thread's CPU %.1f ms), every phase drawn after %.0f ms, "
                    "%lld entries\n",
                    r + 1, round.longestBlockMs, round.longestCpuMs, round.drawnMs,
                    static_cast<long long>(round.entries));
        results.push_back(round);
    }
    double worst = 0;
    double worstCpu = 0;
    double drawn = 0;
    for (const Round &r : results) {
        worst = std::max(worst, r.longestBlockMs);
        worstCpu = std::max(worstCpu, r.longestCpuMs);
        drawn = std::max(drawn, r.drawnMs);
    }
    std::printf("longest block: %.1f ms (aim: under %.1f ms): %s\n", worst, frameMs,
                worst < frameMs ? "met" : "missed");
    std::printf("longest gap in the UI thread's own CPU time: %.1f ms\n", worstCpu);
    std::printf("every phase drawn: %.0f ms at most\n", drawn);

    delete main;
    QMetaObject::invokeMethod(
        &anchor, [&] { delete service; }, Qt::BlockingQueuedConnection);
    serviceThread.quit();
    serviceThread.wait();
    return 0;
}
