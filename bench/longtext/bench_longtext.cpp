// An appointment whose texts hold 300,000 characters each (the client's
// names, its four notes, the animal's name and note, the appointment's note,
// the service's description and the groomer's name), as an odd reply could
// bring them: the appointment editor opens on it, shows its "Notes" tab and
// its "Infos" tab again, and a key is typed at the end of the client's name
// and of the appointment's note. The stand-in is this program again in a
// process of its own (--serve), so that its replies are made off this
// process. Paints on the X screen when run under X, offscreen otherwise.
//
//   bench_longtext [--no-goal] [characters=300000]
//   bench_longtext --serve CHARACTERS
//       the stand-in seeded with the appointment; prints its port, its key
//       and the appointment's id
//
// Prints, for each step, the longest time the UI thread was blocked (the
// largest gap between ticks of a 1 ms timer, beside the UI thread's own CPU
// time in it), then the worst and the median step. The goal: no block over
// 100 ms while the editor opens, shows its tabs and takes a key in the name
// (the worst step). The note's step is
// reported only: a note being edited is laid out whole, once its box has the
// focus and at each key. Exits 1 when the goal is missed; --no-goal only
// reports.

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>

#include <sys/prctl.h>

#include "devservice/lib/devservice.h"
#include "editors/casehorairepage.h"
#include "editors/editorpages.h"
#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/ui/toast.h"
#include "platform/navigation/navigator.h"
#include "support/benchapp.h"

namespace
{

constexpr double blockGoalMs = 100;
const QDate today(2024, 5, 15);

int usage()
{
    std::fprintf(stderr, "usage: bench_longtext [--no-goal] [characters=300000]\n");
    return 2;
}

// Words with spaces, as a pasted text would be, of the given length.
QString longText(const QString &word, int characters)
{
    const QString unit = word + QLatin1Char(' ');
    return unit.repeated(characters / int(unit.size()) + 1).left(characters);
}

// The demo store with its first appointment's texts, its client's and its
// animal's made long; the appointment's id.
QString seed(DemoStore &store, int characters)
{
    store.seedDemo(today);
    CaseHoraire *slot = nullptr;
    for (CaseHoraire &c : store.cases) {
        if (c.typeCase() == QLatin1String("1") && !c.idClient().isEmpty() && c.idClient() != QLatin1String("0")) {
            slot = &c;
            break;
        }
    }
    if (!slot)
        return QString();
    const QString prenom = longText(QStringLiteral("Marie-Ève"), characters);
    const QString nom = longText(QStringLiteral("Tremblay"), characters);
    const QString note = longText(QStringLiteral("Nerveux"), characters);
    const QString animal = longText(QStringLiteral("Filou"), characters);
    slot->setPrenomClient(prenom);
    slot->setNomClient(nom);
    slot->setNoteClient(note);
    slot->setNoteClient2(note);
    slot->setNoteClient3(note);
    slot->setNoteClient4(note);
    slot->setNoteRDV(note);
    slot->setNoteAnimal(note);
    slot->setNomAnimal(animal);
    slot->setDescSoins(longText(QStringLiteral("Bain complet"), characters));
    slot->setPrenomToiletteur(longText(QStringLiteral("Julie"), characters));
    for (ClientInfo &c : store.clients) {
        if (c.idClient() == slot->idClient()) {
            c.setPrenomClient(prenom);
            c.setNomClient(nom);
            c.setNote(note);
            c.setNote2(note);
            c.setNote3(note);
            c.setNote4(note);
        }
    }
    for (AnimalInfo &a : store.animaux) {
        if (a.idClient() == slot->idClient()) {
            a.setNomAnimal(animal);
            a.setNote(note);
            break;
        }
    }
    return slot->idCaseHoraire();
}

int serve(int characters)
{
    DevService service;
    const QString idCaseHoraire = seed(service.store(), characters);
    if (idCaseHoraire.isEmpty() || !service.listen())
        return 1;
    std::printf("%d %s %s\n", int(service.port()), qPrintable(service.store().accountKey()), qPrintable(idCaseHoraire));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--serve") == 0) {
        QCoreApplication core(argc, argv);
        const int characters = QByteArray(argv[2]).toInt();
        return characters > 0 ? serve(characters) : usage();
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as it comes
    bench::Goals goals(argc, argv);
    bench::choosePlatform();
    QApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() > 1)
        return usage();
    int characters = 300000;
    if (!args.isEmpty()) {
        bool ok = false;
        characters = args.first().toInt(&ok);
        if (!ok || characters <= 0)
            return usage();
    }

    QTemporaryDir dir;
    QProcess service;
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    service.start(application.applicationFilePath(), {QStringLiteral("--serve"), QString::number(characters)});
    if (!service.waitForReadyRead(120000)) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }
    const QList<QByteArray> started = service.readLine().trimmed().split(' ');
    const QUrl baseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(started.value(0).toInt()));
    const QString key = QString::fromUtf8(started.value(1));
    const QString idCaseHoraire = QString::fromUtf8(started.value(2));
    // The demo's groomers and settings, for the opener's arguments.
    DemoStore store;
    store.seedDemo(today);
    bench::AppSetup setup(baseUrl, dir.path(), QDateTime(today, QTime(10, 0)));
    AppContext &app = setup.app;
    installEditorPages(app.pages, app);
    Session session(key);
    CaseHorairePageArgs editorArgs;
    editorArgs.toiletteurs = Toiletteurs(store.toiletteurs);
    session.setIdToiletteurSession(editorArgs.toiletteurs.id(0));
    editorArgs.idCaseHoraire = idCaseHoraire;
    editorArgs.idToiletteur = editorArgs.toiletteurs.id(0);
    editorArgs.start = QDateTime(today, QTime(10, 0));
    editorArgs.params = store.params;
    editorArgs.idAttente = QStringLiteral("0");

    Navigator navigator;
    navigator.push(new QWidget);
    navigator.resize(1366, 768);
    navigator.show();
    bench::sleepFor(300);
    std::printf("an appointment whose texts hold %d characters each\n", characters);

    CaseHorairePage *page = nullptr;
    bench::BlockProbe probe;
    bench::Frames counted;
    const auto step = [&](const char *name, const std::function<void()> &act, const std::function<bool()> &done,
                          bool isCounted = true) {
        probe.start();
        act();
        const bool ended = bench::waitFor(done, 20000);
        bench::sleepFor(300);
        probe.stop();
        if (isCounted)
            counted.add(probe.longest());
        if (!ended && page)
            std::fprintf(stderr, "loading %d, record %d, note %lld: %s\n", int(page->editor().isLoading()),
                         int(page->editor().recordLoad().kind()),
                         static_cast<long long>(page->editor().text(Champ::noteClient).size()),
                         qPrintable(page->editor().recordLoad().error()));
        std::printf("%s: longest block %s%s\n", name, bench::figure(probe.longest()).constData(),
                    ended ? "" : " (did not end)");
        return ended;
    };

    if (!step(
            "editor opened",
            [&] {
                page = qobject_cast<CaseHorairePage *>(app.pages.make(session, editorArgs));
                if (page)
                    navigator.push(page);
            },
            [&] {
                return page && !page->editor().isLoading() && page->editor().recordLoad().isLoaded() &&
                       page->editor().text(Champ::noteClient).size() == characters;
            }))
        return 1;
    ToastView::dismiss();
    auto *tabs = page->findChild<QTabWidget *>(QStringLiteral("tabs"));
    step(
        "\"Notes\" shown", [&] { tabs->setCurrentIndex(1); }, [] { return true; });
    step(
        "\"Infos\" shown again", [&] { tabs->setCurrentIndex(0); }, [] { return true; });
    auto *nom = page->findChild<QLineEdit *>(QStringLiteral("nomClient"));
    step(
        "a key typed at the end of the client's name",
        [&] {
            nom->setFocus();
            nom->end(false);
            QTest::keyClick(nom, Qt::Key_X);
        },
        [] { return true; });
    auto *noteRdv = page->findChild<QPlainTextEdit *>(QStringLiteral("noteRdv"));
    step(
        "a key typed at the end of the appointment's note",
        [&] {
            noteRdv->setFocus();
            noteRdv->moveCursor(QTextCursor::End);
            QTest::keyClick(noteRdv, Qt::Key_X);
        },
        [] { return true; }, false);
    std::printf("goal, no UI block over %.0f ms but the note's edit: %s (a step's longest block: %s)\n", blockGoalMs,
                goals.verdict(counted.worst().ms <= blockGoalMs), bench::figure(counted).constData());
    navigator.pop();
    service.terminate();
    service.waitForFinished();
    return goals.finish();
}
