// A salon of 50,000 clients: the main screen's client tab shows the whole
// list, the app bar's search is typed key by key ("Nom0004"), the main screen
// closes; then the appointment editor's "Recherche client" is typed the same
// way over the list the editor loads itself. The stand-in runs as a process
// of its own, so that only the program's memory is counted here; paints on
// the X screen when run under X, offscreen otherwise.
//
//   bench_clientlist [--no-goal] [clients=50000] [pause between keys in ms=120]
//
// Prints the size of the whole list's reply; for the tab's first list, for
// the typed search and for the editor's search the longest time the UI
// thread was blocked (the largest gap between ticks of a 1 ms timer, beside
// the UI thread's own CPU time in it), and for the editor's each key's own
// time, worst and median; the posts the typed word
// sent; what the process grew by at its peak, once the list is shown, once
// the search has narrowed it and once the main screen has closed, each as a
// multiple of the reply's size. Then whether each goal holds: no block over
// 100 ms, the peak within three times the reply, and the memory given back
// when the list goes (less than half the reply left). Exits 1 when one is
// missed; --no-goal only reports.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "devservice/lib/devservice.h"
#include "editors/casehorairepage.h"
#include "editors/editorpages.h"
#include "foundation/core/json.h"
#include "foundation/io/files.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/settings/mainpreferences.h"
#include "foundation/settings/preferences.h"
#include "foundation/shell/appcontext.h"
#include "foundation/shell/pageargs.h"
#include "foundation/ui/toast.h"
#include "mainscreen/maincalendar.h"
#include "mainscreen/tabs/listtab.h"
#include "platform/navigation/navigator.h"
#include "platform/secrets/secretstore.h"
#include "platform/system/screenclock.h"
#include "platform/widgets/typeaheadfield.h"
#include "support/benchapp.h"

namespace
{

constexpr double blockGoalMs = 100;
constexpr double peakGoal = 3.0;
constexpr double leftGoal = 0.5;
const QDate today(2024, 5, 15);
const QString typedWord = QStringLiteral("Nom0004");

int usage()
{
    std::fprintf(stderr, "usage: bench_clientlist [--no-goal] [clients=50000] [pause between keys in ms=120]\n");
    return 2;
}

// The salon's clients, about 920 bytes of JSON each: names "Nom00000" on,
// so that the typed word narrows the list step by step.
QList<ClientInfo> makeClients(int count)
{
    static const char *firstNames[] = {"Marie", "Jean",      "Chantal", "Luc",   "Isabelle", "François", "Nathalie",
                                       "Éric",  "Geneviève", "Pierre",  "Annie", "Mathieu",  "Josée",    "Stéphane"};
    static const char *pets[] = {"Filou", "Pacha, Moka", "Caramel", "Bijou", "Nala et Rocky", "Plume", "Oscar"};
    const QString note = QStringLiteral(
        "Préfère les rendez-vous du matin; le chien est nerveux avec les étrangers et doit être tenu court pendant "
        "la coupe des griffes. Shampoing hypoallergénique seulement, pas de parfum. Rappeler la veille par texto, "
        "jamais après 20 h. Stationnement derrière le commerce.");
    QList<ClientInfo> clients;
    clients.reserve(count);
    for (int i = 0; i < count; ++i) {
        ClientInfo c;
        c.setIdClient(QString::number(100000 + i));
        c.setPrenomClient(QString::fromUtf8(firstNames[i % 14]));
        c.setNomClient(QStringLiteral("Nom%1").arg(i, 5, 10, QLatin1Char('0')));
        c.setTelMaison(QStringLiteral("450%1").arg(2000000 + i, 7, 10, QLatin1Char('0')));
        c.setTelCell(QStringLiteral("514%1").arg(3000000 + i, 7, 10, QLatin1Char('0')));
        c.setNote(note);
        c.setCourriel(QStringLiteral("client%1@exemple.test").arg(i));
        c.setCodeSMS(QStringLiteral("0"));
        c.setActif(QStringLiteral("1"));
        c.setCreePar(QStringLiteral("demo@brevane.test"));
        c.setDateCreation(QStringLiteral("2021-03-14 10:22:05"));
        c.setRappelAutorise(QStringLiteral("1"));
        c.setAdresseDep(QStringLiteral("%1 rue des Érables, Granby, QC J2G 1A1").arg(10 + i % 900));
        c.setNote2(QStringLiteral("Paie comptant. Demande une facture détaillée à chaque visite."));
        c.setNote3(QStringLiteral("Deux chiens: le plus vieux passe toujours en premier."));
        c.setNote4(QStringLiteral("Allergique aux produits à base d'avoine."));
        c.setAnniversaire(QStringLiteral("1980-05-12"));
        c.setAnimaux(QString::fromUtf8(pets[i % 7]));
        c.setDisableWeb(QStringLiteral("0"));
        c.setBalance(QStringLiteral("0.00"));
        clients.append(c);
    }
    return clients;
}

// Writes the stand-in's store with the clients, its key and the size of
// the whole list's reply; run as a process of its own.
int writeStore(const QString &dir, int count)
{
    DemoStore store;
    store.seedDemo(today);
    store.clients = makeClients(count);
    QList<JsonFields> objects;
    objects.reserve(count);
    for (const ClientInfo &c : std::as_const(store.clients))
        objects.append(c.toJson());
    const qsizetype replyBytes = jsonArrayText(objects).size();
    if (!store.save(dir))
        return 1;
    QFile info(QDir(dir).filePath(QStringLiteral("bench.txt")));
    if (!info.open(QIODevice::WriteOnly))
        return 1;
    info.write(store.account.key.toUtf8() + '\n' + QByteArray::number(replyBytes) + '\n');
    return 0;
}

// A VmRSS or VmHWM figure of this process, in bytes.
qint64 statusBytes(const char *field)
{
    return bench::statusKiB(field) * 1024;
}

bool waitFor(const std::function<bool()> &done, int ms = 600000)
{
    return bench::waitFor(done, ms);
}

void runFor(int ms)
{
    bench::sleepFor(ms);
}

int countPosts(const QString &logFile, const QByteArray &script)
{
    QFile log(logFile);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    for (const QByteArray &line : log.readAll().split('\n'))
        n += line.startsWith("POST " + script + ' ');
    return n;
}

QLineEdit *shownSearchField(QWidget *main)
{
    for (QLineEdit *edit : main->findChildren<QLineEdit *>(QStringLiteral("searchField"))) {
        if (edit->isVisible())
            return edit;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--write-store") == 0) {
        QCoreApplication core(argc, argv);
        return writeStore(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as it comes
    bench::Goals goals(argc, argv);
    bench::choosePlatform();
    QApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() > 2)
        return usage();
    int values[2] = {50000, 120};
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool ok = false;
        values[i] = args[i].toInt(&ok);
        if (!ok || values[i] <= 0)
            return usage();
    }
    const int clientCount = values[0], pauseMs = values[1];

    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("service"));
    if (QProcess::execute(application.applicationFilePath(),
                          {QStringLiteral("--write-store"), data, QString::number(clientCount)}) != 0) {
        std::fprintf(stderr, "the stand-in's store could not be written\n");
        return 1;
    }
    QFile infoFile(QDir(data).filePath(QStringLiteral("bench.txt")));
    infoFile.open(QIODevice::ReadOnly);
    const QList<QByteArray> info = infoFile.readAll().split('\n');
    const QString key = QString::fromUtf8(info.value(0));
    const double replyBytes = info.value(1).toDouble();

    const QString logFile = dir.filePath(QStringLiteral("requests.log"));
    QProcess service;
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(BREVANE_DEVSERVICE_PROGRAM)),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), data,
                   QStringLiteral("--log"), logFile});
    if (!service.waitForReadyRead(120000)) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }
    const int port = service.readLine().trimmed().toInt();
    const QUrl baseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));

    bench::AppSetup setup(baseUrl, dir.path(), QDateTime(today, QTime(10, 0)));
    AppContext &app = setup.app;
    WebService &web = setup.web;
    installEditorPages(app.pages, app);

    Navigator navigator;
    navigator.push(new QWidget);
    navigator.resize(1280, 900);
    navigator.show();
    auto *main = new MainCalendar(app, key);
    navigator.push(main);
    if (!bench::mainScreenStarted(main, 600000)) {
        std::fprintf(stderr, "the main screen did not start\n");
        return 1;
    }
    runFor(300);
    ToastView::dismiss();

    std::printf("client list: %d clients, a reply of %.1f MB for the whole list\n", clientCount, replyBytes / 1e6);
    bench::BlockProbe probe;
    const qint64 baseline = statusBytes("VmRSS:");
    bench::resetPeak();

    // The whole list on the client tab.
    probe.start();
    const bench::FrameTimer shownIn;
    main->setSelectedTab(MainTab::Clients);
    auto *tab = qobject_cast<ListTab *>(main->listActions().tabWidget(1));
    if (!tab || !waitFor([&] { return !tab->isWaiting() && !tab->isBusy() && tab->list()->tileCount() > 0; })) {
        std::fprintf(stderr, "the client tab showed no list\n");
        return 1;
    }
    const bench::Frame shown = shownIn.elapsed();
    const int shownTiles = tab->list()->tileCount();
    runFor(300);
    probe.stop();
    const bench::Frame loadBlock = probe.longest();
    const qint64 shownRss = statusBytes("VmRSS:") - baseline;
    const double loadPeak = double(statusBytes("VmHWM:") - baseline);
    std::printf("whole list shown: %d tiles after %s; longest block %s\n", shownTiles, bench::figure(shown).constData(),
                bench::figure(loadBlock).constData());

    // The search typed key by key into the app bar's field.
    QLineEdit *field = shownSearchField(main);
    if (!field) {
        std::fprintf(stderr, "no search field on the client tab\n");
        return 1;
    }
    int replies = 0;
    QObject::connect(&web, &WebService::replied, [&replies](const QString &script, int) {
        replies += script == QLatin1String("searchClientV1.php");
    });
    const int postsBefore = countPosts(logFile, "searchClientV1.php");
    probe.start();
    field->setFocus();
    for (const QChar ch : typedWord) {
        QTest::keyClicks(field, QString(ch));
        runFor(pauseMs);
    }
    if (!waitFor([&] { return replies >= typedWord.size() && !tab->isBusy(); })) {
        std::fprintf(stderr, "the typed search did not end\n");
        return 1;
    }
    runFor(300);
    probe.stop();
    const bench::Frame typingBlock = probe.longest();
    const int posts = countPosts(logFile, "searchClientV1.php") - postsBefore;
    const double peak = double(statusBytes("VmHWM:") - baseline);
    const qint64 narrowedRss = statusBytes("VmRSS:") - baseline;
    std::printf("\"%s\" typed (a key every %d ms): %d posts, %d tiles shown; longest block %s\n", qPrintable(typedWord),
                pauseMs, posts, tab->list()->tileCount(), bench::figure(typingBlock).constData());
    std::printf("memory: peak +%.0f MB (%.2fx the reply; %.2fx while the whole list came), whole list shown +%.0f MB "
                "(%.2fx), search narrowed +%.0f MB (%.2fx, the whole list kept for the editors)\n",
                peak / 1e6, peak / replyBytes, loadPeak / replyBytes, double(shownRss) / 1e6,
                double(shownRss) / replyBytes, double(narrowedRss) / 1e6, double(narrowedRss) / replyBytes);

    // The list goes with the main screen (a log-out).
    const Toiletteurs toiletteurs = main->session().toiletteurs().withTous();
    const ParamAppInfo params = main->session().params();
    navigator.pop();
    runFor(200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // no event loop runs here
    runFor(800);
    const qint64 leftRss = statusBytes("VmRSS:") - baseline;
    std::printf("after the main screen closed: +%.0f MB (%.2fx the reply)\n", double(leftRss) / 1e6,
                double(leftRss) / replyBytes);

    // The editor's client search, over the list it loads itself.
    Session session(key);
    session.setIdToiletteurSession(toiletteurs.id(0));
    int editorLoads = 0;
    QObject::connect(&web, &WebService::replied, [&editorLoads](const QString &script, int) {
        editorLoads += script == QLatin1String("searchClientV2.php");
    });
    probe.start();
    CaseHorairePageArgs editorArgs;
    editorArgs.idCaseHoraire = QStringLiteral("0");
    editorArgs.toiletteurs = toiletteurs;
    editorArgs.idToiletteur = toiletteurs.id(0);
    editorArgs.start = QDateTime(today, QTime(10, 0));
    editorArgs.params = params;
    editorArgs.idAttente = QStringLiteral("0");
    auto *page = qobject_cast<CaseHorairePage *>(app.pages.make(session, editorArgs));
    navigator.push(page);
    if (!page || !waitFor([&] { return editorLoads > 0 && page->editor().listClientInfo().size() == clientCount; })) {
        std::fprintf(stderr, "the editor did not get its client list\n");
        return 1;
    }
    runFor(300);
    probe.stop();
    const bench::Frame editorLoadBlock = probe.longest();
    auto *search = page->findChild<TypeAheadField *>(QStringLiteral("rechercheClient"));
    if (!search) {
        std::fprintf(stderr, "no client search in the editor\n");
        return 1;
    }
    search->lineEdit()->setFocus();
    bench::Frames keys;
    probe.start();
    for (const QChar ch : typedWord) {
        keys.add(bench::measure([&] { QTest::keyClicks(search->lineEdit(), QString(ch)); }));
        runFor(pauseMs);
    }
    probe.stop();
    const bench::Frame editorBlock = std::max(probe.longest(), keys.worst(), bench::byWallTime);
    std::printf("editor's \"Recherche client\" typed: %lld suggestions; longest block %s; a key %s\n",
                static_cast<long long>(search->suggestions().size()), bench::figure(editorBlock).constData(),
                bench::figure(keys).constData());
    std::printf("(the editor's own load of the list, not the type-ahead, blocked %s)\n",
                bench::figure(editorLoadBlock).constData());
    navigator.pop();
    runFor(200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const bench::Frame worstBlock = std::max({loadBlock, typingBlock, editorBlock}, bench::byWallTime);
    std::printf("goal, no UI block over %.0f ms (the tab and the type-ahead): %s (worst %s)\n", blockGoalMs,
                goals.verdict(worstBlock.ms <= blockGoalMs), bench::figure(worstBlock).constData());
    std::printf("goal, peak within %.0fx the reply: %s (%.2fx)\n", peakGoal,
                goals.verdict(peak <= peakGoal * replyBytes), peak / replyBytes);
    std::printf("goal, memory given back (under %.1fx left): %s (%.2fx)\n", leftGoal,
                goals.verdict(double(leftRss) <= leftGoal * replyBytes), double(leftRss) / replyBytes);

    service.terminate();
    service.waitForFinished();
    return goals.finish();
}
