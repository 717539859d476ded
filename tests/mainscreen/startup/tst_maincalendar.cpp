/*
 * Runs the main screen from its start-up on against the test service and checks what it asks for,
 * in which order, and what it keeps, shows or stores from the replies. A test usually opens the
 * screen with openMain, waits for a known point with waitForFirstLoad or waitForStartupEnd, then
 * acts and compares the state, the files and the request log. Faults, preferences and clock times
 * meant for the start-up must be set before the screen is opened. The fixture's clock is moved by
 * hand, so the refresh interval and the resume delay pass without real waiting.
 */
#include <QFile>
#include <QLineEdit>
#include <QVBoxLayout>

#include "foundation/service/form.h"
#include "foundation/settings/mainpreferences.h"
#include "mainscreen/login/loginpage.h"
#include "mainscreen/login/welcomepage.h"
#include "mainscreen/maincalendar.h"
#include "platform/widgets/loadingoverlay.h"
#include "support/loadfaults.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;

// Both types are used as data columns below, and Qt has to know them as metatypes before QFETCH
// can read them back. The macros stand outside the unnamed namespace because they specialise a
// template at global scope.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(ScheduleViewKind)

namespace
{

// The key the test service accepts, read from its store so that a test never spells it out.
QString demoKey(MainScreenFixture &f)
{
    return f.service.store().account.key;
}

// Opens the main screen with key and waits until its start-up chain has run
// to the first calendar load (or as far as it goes within the time limit).
MainCalendar *openMain(MainScreenFixture &f, const QString &key)
{
    // Control comes back as soon as the page is pushed, so a caller can still look at the state
    // from before the first reply. Waiting is left to the two helpers below.
    auto *main = f.makeMain(key);
    f.navigator.push(main);
    return main;
}

// The request is awaited before the flag, so that a loading flag that is down cannot be mistaken
// for a finished load. The waiting-list count is awaited last because it is posted apart from the
// calendar load and may reach the log after it.
void waitForFirstLoad(MainScreenFixture &f, MainCalendar *main)
{
    QTRY_VERIFY(f.scripts().contains(QStringLiteral("getCaseHoraireByToiletteurV14.php")));
    QTRY_VERIFY(!main->calendar().state().isLoading);
    QTRY_VERIFY(f.scripts().contains(QStringLiteral("getNbAttente_V1.php")));
}

// Until every request of the start-up has reached the stand-in.
void waitForStartupEnd(MainScreenFixture &f, MainCalendar *main)
{
    // These three requests are not covered by waitForFirstLoad. A test that remembers the length
    // of the log and looks at what follows must call this first, or a late start-up request would
    // be counted as a result of its own action.
    waitForFirstLoad(f, main);
    QTRY_VERIFY(f.scripts().contains(QStringLiteral("getLatestVersionWindows.php")));
    QTRY_VERIFY(f.scripts().contains(QStringLiteral("getCaseHoraireByToiletteurV14_localBackup.php")));
    QTRY_VERIFY(f.scripts().contains(QStringLiteral("getToiletteurPension.php")));
}

// Takes the log's length from before an action and gives the scripts logged since; the list is
// empty when nothing has come.
QStringList scriptsAfter(const MainScreenFixture &f, qsizetype from)
{
    return f.scripts().mid(from);
}

// Every toast shown while it lives, in order: a later toast replaces an
// earlier one on screen before a test can read it.
class ToastRecorder : public QObject
{
public:
    // A filter on the application sees the events of every object in the main thread, so no toast
    // has to be known beforehand. It needs qApp to exist, and must be in place before the screen
    // opens to catch the start-up's toasts.
    ToastRecorder() { qApp->installEventFilter(this); }
    ~ToastRecorder() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The text is copied at the show event, so it is still there after the toast has been
        // replaced or deleted.
        if (event->type() == QEvent::Show) {
            if (auto *toast = qobject_cast<ToastWidget *>(watched))
                texts.append(toast->text());
        }
        // Returning true would swallow the event, and the application under test would no longer
        // receive it.
        return false;
    }
};

// Types text through the window, as a keyboard does: the keys go to
// whatever holds the focus.
void typeIntoWindow(QWidget *window, const QString &text)
{
    // The key goes to the window and not to a chosen widget, so a lost focus shows up as missing
    // text. toLatin1 limits the text to Latin-1 characters.
    for (const QChar c : text)
        QTest::keyClick(window->windowHandle(), c.toLatin1());
}

// A file that cannot be opened gives "<missing>", which sets it apart from an empty file in a
// comparison.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Every test builds its own MainScreenFixture, so the request log, preferences, secrets and clock
// of one row do not reach the next. Toasts and dialogs are found through static calls, which is
// why some tests close them at the end.
class TestMainCalendar : public QObject
{
    Q_OBJECT
private slots:
    void startupOrderAndFields();
    void refusalLoadsNothing_data();
    void refusalLoadsNothing();
    void refusalOffersOtherAccount();
    void refusalChoicesLeadSomewhere_data();
    void refusalChoicesLeadSomewhere();
    void toiletteurSelection_data();
    void toiletteurSelection();
    void preferenceDefaultsOnEmptyStore();
    void storedPreferences_data();
    void storedPreferences();
    void refreshTick_data();
    void refreshTick();
    void refreshKeepsTheFocus_data();
    void refreshKeepsTheFocus();
    void resumeReloadsAfterDelay_data();
    void resumeReloadsAfterDelay();
    void backupWritten();
    void backupReadsEveryByte_data();
    void backupReadsEveryByte();
    void backupKeptOnBadReply_data();
    void backupKeptOnBadReply();
    void backupRangeAndToiletteur_data();
    void backupRangeAndToiletteur();
    void calendarHours_data();
    void calendarHours();
    void settingsFailureRunsTheRest_data();
    void settingsFailureRunsTheRest();
    void versionCheck_data();
    void versionCheck();
    void offlineOpener();
    void logoutKeepsDisplayPreferences();
    void overlayEndsOffScreen();
    void startupFailures_data();
    void startupFailures();
};

// The order checked is the validation alone, then settings and statuses, then the two groomer
// lists, then the count and the calendar. Requests within one step may come in either order, so
// the test compares steps and never two requests of the same step.
void TestMainCalendar::startupOrderAndFields()
{
    MainScreenFixture f;
    MainCalendar *main = openMain(f, demoKey(f));
    // Rights are unknown until the re-validation answers.
    QCOMPARE(main->session().typeCompte(), QString());
    // Both this and the empty account type are read before the event loop has run a wait, while no
    // reply has been handled yet.
    QVERIFY(main->calendar().state().isLoading);
    waitForFirstLoad(f, main);

    const QStringList s = f.scripts();
    // Positions in f.scripts() are also positions in the request log, which is why these indexes
    // are passed to requestLog().at() further down.
    const int validate = firstIndex(s, QStringLiteral("validateLicenseKeyAndOptions.php"));
    const int params = firstIndex(s, QStringLiteral("getParam_V10.php"));
    const int statuts = firstIndex(s, QStringLiteral("getStatut.php"));
    const int toiletteurs = firstIndex(s, QStringLiteral("getToiletteurBySessionV3.php"));
    const int pension = firstIndex(s, QStringLiteral("getToiletteurPension.php"));
    const int count = firstIndex(s, QStringLiteral("getNbAttente_V1.php"));
    const int calendar = firstIndex(s, QStringLiteral("getCaseHoraireByToiletteurV14.php"));
    QCOMPARE(validate, 0);
    QVERIFY(params > validate && statuts > validate);
    QVERIFY(toiletteurs > params && toiletteurs > statuts);
    QVERIFY(pension > params && pension > statuts);
    // The calendar load names a groomer, so it cannot go out before the groomer list has been
    // answered; the count is held to the same order.
    QVERIFY(count > toiletteurs);
    QVERIFY(calendar > toiletteurs);

    const LoggedRequest revalidation = f.service.requestLog().at(validate);
    // names() is compared as a list, so an added, missing or reordered field fails here as well as
    // a renamed one.
    QCOMPARE(revalidation.names(), (QStringList{u"license"_s, u"username"_s, u"password"_s}));
    QCOMPARE(revalidation.value(QStringLiteral("license")), demoKey(f));
    QCOMPARE(revalidation.value(QStringLiteral("username")), QStringLiteral("000000000000TEST"));
    QCOMPARE(revalidation.value(QStringLiteral("password")), QStringLiteral("000000000000TEST"));

    const DemoStore::Account account = f.service.store().account;
    const LoggedRequest toiletteurLoad = f.service.requestLog().at(toiletteurs);
    QCOMPARE(toiletteurLoad.names(), (QStringList{u"license"_s, u"idToiletteur"_s, u"typeCompte"_s}));
    QCOMPARE(toiletteurLoad.value(QStringLiteral("idToiletteur")), account.idToiletteur);
    QCOMPARE(toiletteurLoad.value(QStringLiteral("typeCompte")), account.typeCompte);
    QCOMPARE(f.service.requestLog().at(pension).names(), QStringList{u"license"_s});
    QCOMPARE(f.service.requestLog().at(count).names(), QStringList{u"license"_s});

    // The week the calendar area shows, for the user's own groomer.
    const LoggedRequest first = f.service.requestLog().at(calendar);
    QCOMPARE(first.names(), (QStringList{u"license"_s, u"idToiletteur"_s, u"dateDebut"_s, u"dateFin"_s}));
    QCOMPARE(first.value(QStringLiteral("idToiletteur")), account.idToiletteur);
    // Sunday 12 to Saturday 18 May 2024: the range sent covers the whole visible week, with both
    // end days included.
    QCOMPARE(first.value(QStringLiteral("dateDebut")), QStringLiteral("2024-05-12"));
    QCOMPARE(first.value(QStringLiteral("dateFin")), QStringLiteral("2024-05-18"));

    QCOMPARE(main->session().typeCompte(), account.typeCompte);
    QCOMPARE(main->session().idToiletteurSession(), account.idToiletteur);
    QCOMPARE(main->session().toiletteurs().size(), f.service.store().toiletteurs.size());
    // "Tous" is the entry for all groomers, added after the loaded ones under the id 1001. It
    // belongs to the offered list alone: the session's own list has the same size as the store's.
    QCOMPARE(main->session().toiletteursOfferts(false).prenoms().last(), QStringLiteral("Tous"));
    QCOMPARE(main->session().toiletteursOfferts(false).records().last().idToiletteur(), QStringLiteral("1001"));
    QCOMPARE(main->calendar().toiletteurControllers().value(0), main->mainController());
    // The boarding list, the count and the statuses are not all in when waitForFirstLoad returns,
    // so these comparisons wait while the ones above do not.
    QTRY_COMPARE(main->session().toiletteursPension().size(), f.service.store().toiletteursPension.size());
    QVERIFY(!main->session().toiletteursPension().containsId(QStringLiteral("1001")));
    QTRY_COMPARE(main->listActions().state().nbListeAttente, int(f.service.store().attentes.size()));
    QTRY_COMPARE(main->calendar().state().listStatut.size(), f.service.store().statuts.size());
    QVERIFY(main->startup().refreshTimer());
    // Five minutes in milliseconds: 5 × 60 × 1000 = 300000.
    QCOMPARE(main->startup().refreshTimer()->intervalMs(), 5 * 60 * 1000);
}

void TestMainCalendar::refusalLoadsNothing_data()
{
    // An empty key stands for the demo account's valid key, so the row's fault is then the sole
    // cause of the refusal.
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("setFault");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("timerStarts");
    QTest::addColumn<QString>("why"); // the dialog's first line

    const QString refused = QStringLiteral("Le service a refusé la clé du compte.");
    QTest::newRow("unknown key") << QStringLiteral("OLD-KEY") << false << Fault{} << true << refused;
    // Six fields starting with "succes" would pass for a good answer, but the last one, "terror",
    // contains "error", and that is enough for a refusal.
    QTest::newRow("error inside a field")
        << QString() << true << Fault{200, 0, QByteArray("succes~a~b~11~admin~terror"), std::nullopt, false} << true
        << refused;
    // Five fields where the row above has six: the answer says "succes" but is too short to be
    // read, so the message speaks of an unreadable reply and not of a refused key.
    QTest::newRow("too few fields") << QString() << true
                                    << Fault{200, 0, QByteArray("succes~salon~x~11~admin"), std::nullopt, false} << true
                                    << QStringLiteral("Le service a répondu quelque chose d'illisible");
    QTest::newRow("status 503") << QString() << true
                                << Fault{503, 0, QByteArray("<h1>Service Unavailable</h1>"), std::nullopt, false}
                                << true << QStringLiteral("Le service a répondu avec le statut 503.");
    // The last member drops the connection without any reply. This is the one row where the
    // refresh timer is not started.
    QTest::newRow("connection dropped") << QString() << true << Fault{std::nullopt, 0, std::nullopt, std::nullopt, true}
                                        << false
                                        << QStringLiteral("La connexion a été coupée avant la réponse du service");
}

// Whatever goes wrong with the validation, the chain must stop there: one dialog with three
// choices, no groomer, no rights and no further request.
void TestMainCalendar::refusalLoadsNothing()
{
    QFETCH(QString, key);
    QFETCH(bool, setFault);
    QFETCH(Fault, fault);
    QFETCH(bool, timerStarts);
    QFETCH(QString, why);

    MainScreenFixture f;
    if (setFault)
        f.service.setFault(QStringLiteral("validateLicenseKeyAndOptions.php"), fault);
    MainCalendar *main = openMain(f, key.isEmpty() ? demoKey(f) : key);

    QTRY_VERIFY(MainScreenFixture::shownDialog(QStringLiteral("doubleActionDialog")));
    QDialog *dialog = MainScreenFixture::shownDialog(QStringLiteral("doubleActionDialog"));
    QCOMPARE(MainScreenFixture::labelText(dialog, QStringLiteral("dialogTitle")),
             QStringLiteral("Problème de connexion"));
    // What happened, then the choices.
    const QString message = MainScreenFixture::labelText(dialog, QStringLiteral("dialogMessage"));
    // Start and end are checked apart, so a row need not repeat any detail that stands between the
    // reason and the closing question.
    QVERIFY2(message.startsWith(why), qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("\n\nUn problème de connexion est survenu, voici vos options:")),
             qPrintable(message));
    for (const char *text : {"fermer", "Mode Hors ligne", "Se connecter avec un autre compte"})
        QVERIFY2(MainScreenFixture::button(dialog, QString::fromUtf8(text)), text);

    // (A dropped connection is reported, never sent again.)
    for (const QString &script : f.scripts())
        QCOMPARE(script, QStringLiteral("validateLicenseKeyAndOptions.php"));
    QCOMPARE(main->session().typeCompte(), QString());
    // "-1" is the groomer id held while none is selected; the tick further down relies on it to
    // leave the calendar alone.
    QCOMPARE(main->calendar().state().toiletteurs.idToiletteur, QStringLiteral("-1"));
    QVERIFY(!main->calendar().state().isLoading);
    // The timer pointer is null when it was not started, so it is turned into a bool for the
    // comparison.
    QCOMPARE(bool(main->startup().refreshTimer()), timerStarts);

    // A tick finds no groomer: the count is all it asks for.
    if (timerStarts) {
        // The length is taken before the clock moves, and the exact list is compared afterwards,
        // so a calendar load sent along with the count would fail the test.
        const qsizetype before = f.scripts().size();
        f.clock.advance(StartupFlow::refreshIntervalMs());
        QTRY_COMPARE(scriptsAfter(f, before), QStringList{u"getNbAttente_V1.php"_s});
    }
    MainScreenFixture::button(dialog, QStringLiteral("fermer"))->click();
    QTRY_VERIFY(!MainScreenFixture::shownDialog());
    // Closing the dialog leaves the user on the main screen; it neither goes back nor logs out.
    QCOMPARE(f.currentPage<MainCalendar>(), main);
}

void TestMainCalendar::refusalOffersOtherAccount()
{
    MainScreenFixture f;
    // The key is put into the secrets by hand, because openMain only hands it to the screen.
    // Without this the last check would pass on a store that never held one.
    f.secrets.setValue(licenseKeyName, QStringLiteral("OLD-KEY"));
    openMain(f, QStringLiteral("OLD-KEY"));
    QTRY_VERIFY(MainScreenFixture::shownDialog(QStringLiteral("doubleActionDialog")));
    MainScreenFixture::button(MainScreenFixture::shownDialog(), QStringLiteral("Se connecter avec un autre compte"))
        ->click();

    // Choosing another account does not log out at once: a second dialog asks first, and the key
    // goes when that one is confirmed.
    QTRY_VERIFY(MainScreenFixture::shownDialog(QStringLiteral("confirmDialog")));
    QDialog *confirm = MainScreenFixture::shownDialog(QStringLiteral("confirmDialog"));
    QCOMPARE(MainScreenFixture::labelText(confirm, QStringLiteral("dialogTitle")), QStringLiteral("Déconnexion"));
    MainScreenFixture::button(confirm, QStringLiteral("Déconnexion"))->click();

    QTRY_VERIFY(f.currentPage<LoginPage>());
    // A depth of 1 means the login page has replaced the main screen, so there is no way back to
    // the refused session.
    QCOMPARE(f.navigator.depth(), 1);
    QVERIFY(!f.secrets.contains(licenseKeyName));
}

void TestMainCalendar::refusalChoicesLeadSomewhere_data()
{
    // Each step is a place and a target split by ": ", apart from "menu", which stands alone.
    // "dialog" and "confirm" name a button by its label, "screen" by its object name.
    QTest::addColumn<QStringList>("steps"); // "dialog: <button>", "confirm: <button>", "screen: <button>", "menu"
    QTest::addColumn<bool>("backup");       // a local backup is on the computer
    QTest::addColumn<QString>("end");       // screen, choices again, viewer, login, alert

    const QString close = u"dialog: fermer"_s;
    const QString offline = u"dialog: Mode Hors ligne"_s;
    const QString other = u"dialog: Se connecter avec un autre compte"_s;
    // Each path runs with and without a backup file, though only the offline paths end
    // differently: the viewer opens with one, and without one the user is told so.
    for (const bool backup : {false, true}) {
        const char *with = backup ? ", with a backup" : ", without a backup";
        auto row = [with](const char *name) -> QTestData & {
            // The joined name is a temporary, which is enough here because newRow copies the text
            // it is given.
            return QTest::newRow(qPrintable(QString::fromUtf8(name) + QString::fromUtf8(with)));
        };
        row("fermer") << QStringList{close} << backup << u"screen"_s;
        row("Mode Hors ligne") << QStringList{offline} << backup << (backup ? u"viewer"_s : u"choices again"_s);
        row("another account") << QStringList{other, u"confirm: Déconnexion"_s} << backup << u"login"_s;
        row("another account, cancelled") << QStringList{other, u"confirm: annuler"_s} << backup << u"screen"_s;
        row("fermer, then the screen's Mode Hors ligne") << QStringList{close, u"screen: connectionProblemOffline"_s}
                                                         << backup << (backup ? u"viewer"_s : u"choices again"_s);
        row("fermer, then the screen's other account")
            << QStringList{close, u"screen: connectionProblemOtherAccount"_s, u"confirm: Déconnexion"_s} << backup
            << u"login"_s;
        // Without a backup the side menu ends in a plain alert, where the dialog and the screen's
        // own button bring the choices back.
        row("fermer, then the side menu's Mode Hors ligne")
            << QStringList{close, u"menu"_s} << backup << (backup ? u"viewer"_s : u"alert"_s);
    }
}

void TestMainCalendar::refusalChoicesLeadSomewhere()
{
    // Plays the steps in order, then branches on end. "viewer" and "login" are left early; the
    // remaining ends go on to the checks of the screen that stays behind.
    QFETCH(QStringList, steps);
    QFETCH(bool, backup);
    QFETCH(QString, end);

    MainScreenFixture f;
    // A bare widget takes the place of the offline viewer and is recognised by its object name, so
    // the test depends on the page being opened and not on what it shows.
    f.app.makeLocalBackupPage = [](const QString &, const QString &) {
        auto *viewer = new QWidget;
        viewer->setObjectName(u"localBackupPage"_s);
        return viewer;
    };
    // An empty list is enough, since these paths turn on the file being there. The QFile closes at
    // the end of the block, so the text is on disk before the screen opens.
    if (backup) {
        QDir().mkpath(QFileInfo(f.dataFile(u"localBackup.json"_s)).path());
        QFile file(f.dataFile(u"localBackup.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[]");
    }
    f.secrets.setValue(licenseKeyName, u"OLD-KEY"_s);
    // The page is handed to the fixture as well, before the fixture's find and openSideMenu
    // helpers are called.
    MainCalendar *main = f.main = openMain(f, u"OLD-KEY"_s);
    const QString refused = u"Le service a refusé la clé du compte."_s;
    const QString none = u"Il n'y a pas encore de sauvegarde locale sur cet ordinateur"_s;

    for (const QString &step : std::as_const(steps)) {
        if (step.startsWith(u"dialog: "_s) || step.startsWith(u"confirm: "_s)) {
            // "confirm: Déconnexion" looks for confirmDialog, and section(": ", 1) leaves
            // "Déconnexion" as the label of the button to click.
            const QString dialog = step.startsWith(u"dialog"_s) ? u"doubleActionDialog"_s : u"confirmDialog"_s;
            QTRY_VERIFY2(MainScreenFixture::shownDialog(dialog), qPrintable(step));
            MainScreenFixture::button(MainScreenFixture::shownDialog(dialog), step.section(u": "_s, 1))->click();
        } else if (step == u"menu"_s) {
            // The next click is meant for the screen, so the dialog of the step before has to be
            // gone first.
            QTRY_VERIFY(!MainScreenFixture::shownDialog());
            f.openSideMenu();
            QTest::mouseClick(f.find(u"menuOffline"_s), Qt::LeftButton);
        } else {
            QTRY_VERIFY(!MainScreenFixture::shownDialog());
            QAbstractButton *button = f.find<QAbstractButton>(step.section(u": "_s, 1));
            QVERIFY2(button && button->isVisible(), qPrintable(step));
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    if (end == u"viewer"_s) {
        // Depth 2 means the viewer lies on top of the main screen, so going back leads to it.
        QTRY_COMPARE(f.navigator.depth(), 2);
        QCOMPARE(f.navigator.currentPage()->objectName(), u"localBackupPage"_s);
        return;
    }
    if (end == u"login"_s) {
        QTRY_VERIFY(f.currentPage<LoginPage>());
        QCOMPARE(f.navigator.depth(), 1);
        QVERIFY(!f.secrets.contains(licenseKeyName));
        return;
    }
    if (end == u"choices again"_s || end == u"alert"_s) {
        // Said there is none, then the ways on again.
        const QString name = end == u"alert"_s ? u"simpleAlert"_s : u"doubleActionDialog"_s;
        QTRY_VERIFY(MainScreenFixture::shownDialog(name));
        QDialog *dialog = MainScreenFixture::shownDialog(name);
        const QString message = MainScreenFixture::labelText(dialog, u"dialogMessage"_s);
        QVERIFY2(message.startsWith(none), qPrintable(message));
        if (end == u"choices again"_s) {
            for (const char *text : {"fermer", "Mode Hors ligne", "Se connecter avec un autre compte"})
                QVERIFY2(MainScreenFixture::button(dialog, QString::fromUtf8(text)), text);
        }
        // Closing the message leads into the checks below: these two ends must leave the same
        // screen behind as "fermer" does.
        MainScreenFixture::button(dialog, u"fermer"_s)->click();
        if (end == u"alert"_s)
            main->closeSideMenu();
    }

    // The screen left says why and offers the ways on; no tab to go to.
    QTRY_VERIFY(!MainScreenFixture::shownDialog());
    QCOMPARE(f.currentPage<MainCalendar>(), main);
    QWidget *screen = f.find(u"connectionProblem"_s);
    QVERIFY(screen && screen->isVisible());
    const QString why = f.findIn<QLabel>(u"connectionProblem"_s, u"connectionProblemMessage"_s)->text();
    QVERIFY2(why.startsWith(refused), qPrintable(why));
    for (const char *name : {"connectionProblemOffline", "connectionProblemOtherAccount"})
        QVERIFY2(f.find(QString::fromUtf8(name))->isVisible(), name);
    // With no session there is nothing to navigate, add or filter, so these four are hidden; the
    // menu button stays as the way to the offline mode and the logout.
    QVERIFY(!f.find(u"bottomNavigation"_s)->isVisible());
    QVERIFY(!f.find(u"floatingButtons"_s)->isVisible());
    QVERIFY(!f.find(u"calendarBar"_s)->isVisible());
    QVERIFY(!f.find(u"calendarViews"_s)->isVisible());
    QVERIFY(f.visibleButton(u"menuButton"_s));

    // Its side menu keeps only the entries that need no web service.
    if (!main->isSideMenuOpen())
        f.openSideMenu();
    for (const char *name : {"menuOffline", "menuLogout"})
        QVERIFY2(f.find(QString::fromUtf8(name))->isVisible(), name);
    for (const char *name : {"menuParametres", "reloadSettingsButton", "menuExport", "menuLegende", "menuOptions",
                             "menuUpdate", "backupButton"})
        QVERIFY2(!f.find(QString::fromUtf8(name))->isVisible(), name);
}

void TestMainCalendar::toiletteurSelection_data()
{
    // The reply is the raw groomer list. The last three columns are what must come out: the names
    // offered, and the name and id selected.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QStringList>("listToiletteur");
    QTest::addColumn<QString>("nomToiletteur");
    QTest::addColumn<QString>("idToiletteur");

    const QByteArray two =
        R"([{"idToiletteur":"21","prenomToiletteur":"Anne"},{"idToiletteur":"22","prenomToiletteur":"Marc"}])";
    const QStringList names{u"Anne"_s, u"Marc"_s, u"Tous"_s};
    QTest::newRow("nothing stored: the first groomer") << two << u""_s << names << u"Anne"_s << u"21"_s;
    QTest::newRow("stored groomer") << two << u"Marc"_s << names << u"Marc"_s << u"22"_s;
    QTest::newRow("stored Tous") << two << u"Tous"_s << names << u"Tous"_s << u"1001"_s;
    // A stored name that is no longer in the list falls back to the first groomer, not to "Tous",
    // which is selected by fallback only when the list is empty.
    QTest::newRow("stored name gone: the first groomer") << two << u"Zoé"_s << names << u"Anne"_s << u"21"_s;
    QTest::newRow("no groomer: Tous") << QByteArray("[]") << u""_s << QStringList{u"Tous"_s} << u"Tous"_s << u"1001"_s;
}

void TestMainCalendar::toiletteurSelection()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, storedName);
    QFETCH(QStringList, listToiletteur);
    QFETCH(QString, nomToiletteur);
    QFETCH(QString, idToiletteur);

    MainScreenFixture f;
    // A fault with status 200 is used here to replace a reply with a good one of the test's own
    // choosing.
    f.service.setFault(QStringLiteral("getToiletteurBySessionV3.php"),
                       Fault{200, 0, reply, QByteArray("application/json"), false});
    // Written before the screen opens, because the selection is made once, when the groomer list
    // arrives.
    MainPrefs::nomToiletteur.write(*f.prefs, storedName);
    MainCalendar *main = openMain(f, demoKey(f));
    waitForFirstLoad(f, main);

    QCOMPARE(main->session().toiletteursOfferts(false).prenoms(), listToiletteur);
    QCOMPARE(main->calendar().state().toiletteurs.nomToiletteur, nomToiletteur);
    QCOMPARE(main->calendar().state().toiletteurs.idToiletteur, idToiletteur);
    // The selection has to be settled before the first calendar load, so the id is checked in the
    // request as well as in the state.
    const LoggedRequest load =
        f.service.requestLog().at(firstIndex(f.scripts(), QStringLiteral("getCaseHoraireByToiletteurV14.php")));
    QCOMPARE(load.value(QStringLiteral("idToiletteur")), idToiletteur);
    // The preference keeps the name it was given.
    QCOMPARE(MainPrefs::nomToiletteur.read(*f.prefs), storedName);
}

// Checks two sets of values: those the screen is built with, and the defaults that replace them
// once the empty preferences are read. The font size, for example, goes from 10 to 14 and the
// grouping flags from true to false.
void TestMainCalendar::preferenceDefaultsOnEmptyStore()
{
    MainScreenFixture f;
    MainCalendar *main = openMain(f, demoKey(f));
    // Values at construction hold until the preferences are read.
    QCOMPARE(main->calendar().state().display.fontSize, 10.0);
    QCOMPARE(main->startup().state().savedBackup, QStringLiteral("2000-01-01 00:00"));
    QVERIFY(main->calendar().state().display.groupRdvWeek && main->calendar().state().display.groupRdvDay &&
            main->calendar().state().display.infoAbrege);
    waitForFirstLoad(f, main);

    QCOMPARE(main->calendar().state().display.fontSize, 14.0);
    QCOMPARE(main->calendar().state().display.echelle, 15.0);
    QCOMPARE(main->calendar().state().display.cellHeight, 35.0);
    QCOMPARE(main->calendar().state().display.timeInterval, 15);
    QVERIFY(!main->calendar().state().display.groupRdvWeek && !main->calendar().state().display.groupRdvDay &&
            !main->calendar().state().display.infoAbrege);
    QCOMPARE(main->calendar().state().display.nonWorkingDays, QList<int>());
    QVERIFY(!main->calendar().state().display.hideMonday && !main->calendar().state().display.hideSunday);
    QCOMPARE(main->calendar().state().display.pensionCellHeight, 35.0);
    QCOMPARE(main->calendar().state().display.pensionCellWidth, 100.0);
    QCOMPARE(main->calendar().state().display.pensionCellEchelle, 60);
    QCOMPARE(main->calendar().state().display.pensionTimeFormat, QStringLiteral("HH"));
    QCOMPARE(main->calendar().state().display.pensionNbDays, 7);
    QCOMPARE(main->calendar().state().display.mapApp, QString());
    QCOMPARE(main->calendar().state().display.calendarView, ScheduleViewKind::Week);
    // The view is held twice, in the display state and in the controller that drives the calendar,
    // and the two must agree.
    QCOMPARE(main->mainController()->view(), ScheduleViewKind::Week);
    // "" is not a groomer: the first one is selected, and that name stored.
    QCOMPARE(main->calendar().state().toiletteurs.nomToiletteur, main->session().toiletteursOfferts(false).prenom(0));
    // Selecting a groomer by fallback writes nothing back: the stored name is still empty although
    // the state has a name.
    QCOMPARE(MainPrefs::nomToiletteur.read(*f.prefs), QString());
}

void TestMainCalendar::storedPreferences_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QString>("pensionTimeFormat");
    QTest::addColumn<QList<int>>("nonWorkingDays");
    QTest::addColumn<ScheduleViewKind>("view");

    // The format follows from the scale: 30 minutes needs "HH:mm" to tell the half hours apart,
    // while the default of 60 is shown as "HH".
    QTest::newRow("half-hour boarding scale")
        << QVariantMap{{u"pensionCellEchelle"_s, 30}} << u"HH:mm"_s << QList<int>() << ScheduleViewKind::Week;
    // Days are numbered from Monday as 1 to Sunday as 7, so the hidden Sunday and Monday come out
    // as 1, 7 whatever the order of the preferences.
    QTest::newRow("Sunday and Monday hidden, Monday first")
        << QVariantMap{{u"hideSunday"_s, true}, {u"hideMonday"_s, true}} << u"HH"_s << QList<int>{1, 7}
        << ScheduleViewKind::Week;
    QTest::newRow("stored day view") << QVariantMap{{u"lastCalendarView"_s, u"CalendarView.day"_s}} << u"HH"_s
                                     << QList<int>() << ScheduleViewKind::Day;
    // An unknown name must not leave the view unset: the default week is kept.
    QTest::newRow("unknown view name keeps the week")
        << QVariantMap{{u"lastCalendarView"_s, u"CalendarView.timelineDay"_s}} << u"HH"_s << QList<int>()
        << ScheduleViewKind::Week;
}

void TestMainCalendar::storedPreferences()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QString, pensionTimeFormat);
    QFETCH(QList<int>, nonWorkingDays);
    QFETCH(ScheduleViewKind, view);

    MainScreenFixture f;
    // The values are written under their raw key names, so this test also pins the names under
    // which existing preferences are stored.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        f.prefs->setValue(it.key(), it.value());
    f.prefs->sync();
    MainCalendar *main = openMain(f, demoKey(f));
    waitForFirstLoad(f, main);
    QCOMPARE(main->calendar().state().display.pensionTimeFormat, pensionTimeFormat);
    QCOMPARE(main->calendar().state().display.nonWorkingDays, nonWorkingDays);
    QCOMPARE(main->calendar().state().display.calendarView, view);
    QCOMPARE(main->mainController()->view(), view);
}

void TestMainCalendar::refreshTick_data()
{
    // Tab 0 is the calendar, 1 the clients and 4 the boarding. Posted scripts must come after the
    // tick; notPosted ones must not.
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("foreground");
    QTest::addColumn<QStringList>("posted");
    QTest::addColumn<QStringList>("notPosted");

    const QString calendar = u"getCaseHoraireByToiletteurV14.php"_s;
    const QString boarding = u"getCaseHorairePension_V1.php"_s;
    const QString count = u"getNbAttente_V1.php"_s;
    QTest::newRow("calendar tab") << 0 << true << QStringList{calendar, count} << QStringList{boarding};
    QTest::newRow("boarding tab") << 4 << true << QStringList{boarding, count} << QStringList{calendar};
    QTest::newRow("clients tab") << 1 << true << QStringList() << QStringList{calendar, boarding, count};
    QTest::newRow("in the background") << 0 << false << QStringList() << QStringList{calendar, boarding, count};
}

// A tick loads what the user is looking at, plus the count. On another tab or in the background it
// posts nothing, yet it still clears the refreshing flag and keeps running.
void TestMainCalendar::refreshTick()
{
    QFETCH(int, tab);
    QFETCH(bool, foreground);
    QFETCH(QStringList, posted);
    QFETCH(QStringList, notPosted);

    MainScreenFixture f;
    MainCalendar *main = openMain(f, demoKey(f));
    // The whole start-up has to be over, or one of its requests could land after the mark taken
    // below and count as the tick's.
    waitForStartupEnd(f, main);

    main->setSelectedTab(MainTab(tab));
    if (!foreground)
        main->startup().didChangeAppLifecycleState(Qt::ApplicationInactive);
    main->calendar().showRefreshing(true); // left set by an earlier load: every tick clears it
    const qsizetype before = f.scripts().size();

    // Stops one millisecond short of the interval and then adds the last one, so a tick that comes
    // early is caught as well as one that does not come.
    f.clock.advance(StartupFlow::refreshIntervalMs() - 1);
    QVERIFY(main->calendar().state().isRefreshing);
    f.clock.advance(1);
    // With nothing to load there is no reply to wait for, so the flag must already be down when
    // the tick has run.
    if (posted.isEmpty())
        QVERIFY(!main->calendar().state().isRefreshing);
    for (const QString &script : posted)
        QTRY_VERIFY2(scriptsAfter(f, before).contains(script), qPrintable(script));
    // A script that must not be posted can be ruled out only after everything already sent has
    // arrived.
    QVERIFY(f.awaitReplies());
    for (const QString &script : notPosted)
        QVERIFY2(!scriptsAfter(f, before).contains(script), qPrintable(script));
    QTRY_VERIFY(!main->calendar().state().isRefreshing);
    // The timer must repeat; were it to stop after one tick, the screen would never refresh again.
    QVERIFY(main->startup().refreshTimer()->isActive());
}

void TestMainCalendar::refreshKeepsTheFocus_data()
{
    QTest::addColumn<bool>("clientSearch");
    // The field being typed in lies on a page pushed over the main screen in one row, and in the
    // calendar's own search in the other.
    QTest::newRow("a page over the main screen") << false;
    QTest::newRow("the client search over the calendar") << true;
}

// The 5-minute refresh behind a field being typed in: the keys typed after
// it still reach the field, and Enter in the client search still searches.
void TestMainCalendar::refreshKeepsTheFocus()
{
    QFETCH(bool, clientSearch);
    MainScreenFixture f;
    MainCalendar *main = f.open();
    // Keyboard focus belongs to the active window, so the test waits for activation before it
    // relies on focusWidget().
    f.navigator.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.navigator));

    QLineEdit *field = nullptr;
    if (clientSearch) {
        QTest::mouseClick(f.find<QAbstractButton>(u"clientSearchButton"_s), Qt::LeftButton);
        // The lookup is part of the condition, so it is repeated until the field exists and is
        // visible, and field is set by the time the wait ends.
        QTRY_VERIFY((field = main->window()->findChild<QLineEdit *>(u"clientSearchField"_s)) && field->isVisible());
    } else {
        auto *page = new QWidget;
        field = new QLineEdit(page);
        field->setObjectName(u"noteRdv"_s);
        (new QVBoxLayout(page))->addWidget(field);
        f.navigator.push(page);
        field->setFocus();
    }
    QTRY_COMPARE(QApplication::focusWidget(), field);
    typeIntoWindow(&f.navigator, u"Trem"_s);

    // Both counts are taken after the first half of the name is typed, so the increase by one
    // below is the work of this tick.
    const int calendar = int(f.calendarLoads().size());
    const int count = f.count(u"getNbAttente_V1.php"_s);
    f.clock.advance(StartupFlow::refreshIntervalMs());
    QTRY_COMPARE(int(f.calendarLoads().size()), calendar + 1);
    QTRY_COMPARE(f.count(u"getNbAttente_V1.php"_s), count + 1);
    // Widgets may be rebuilt when the replies are handled, which is when the focus could be lost,
    // so the second half is typed only after that.
    QVERIFY(f.settle());

    QCOMPARE(QApplication::focusWidget(), field);
    // "Trem" and "blay" must join into one word: a key that went elsewhere or a field that was
    // reset would show as a shorter text.
    typeIntoWindow(&f.navigator, u"blay"_s);
    QCOMPARE(field->text(), u"Tremblay"_s);
    if (clientSearch) {
        QTest::keyClick(f.navigator.windowHandle(), Qt::Key_Return);
        QTRY_COMPARE(f.lastValue(u"searchAnimalClient.php"_s, u"search"_s), u"Tremblay"_s);
    }
}

void TestMainCalendar::resumeReloadsAfterDelay_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("script");
    // The script the other tab would load, which must not be posted.
    QTest::addColumn<QString>("notScript");

    QTest::newRow("calendar tab: the visible range")
        << 0 << u"getCaseHoraireByToiletteurV14.php"_s << u"getRappel.php"_s;
    QTest::newRow("other tab: the reminders") << 1 << u"getRappel.php"_s << u"getCaseHoraireByToiletteurV14.php"_s;
}

// Coming back to the foreground reloads after a short delay: the calendar's range on its own tab,
// the reminders elsewhere. Each row checks the time, the script that comes and the one that does
// not.
void TestMainCalendar::resumeReloadsAfterDelay()
{
    QFETCH(int, tab);
    QFETCH(QString, script);
    QFETCH(QString, notScript);

    MainScreenFixture f;
    MainCalendar *main = openMain(f, demoKey(f));
    waitForStartupEnd(f, main);
    // Chosen before the screen is sent to the background, so that the tab is not changed during
    // the part being measured.
    main->setSelectedTab(MainTab(tab));

    // Leaving the foreground loads nothing.
    main->startup().didChangeAppLifecycleState(Qt::ApplicationInactive);
    // The mark is taken after leaving and before any time passes, so it serves for both halves:
    // nothing on leaving, one kind of load on coming back.
    const qsizetype before = f.scripts().size();
    f.clock.advance(1000);
    QVERIFY(f.awaitReplies());
    QVERIFY(!scriptsAfter(f, before).contains(script));

    main->startup().didChangeAppLifecycleState(Qt::ApplicationActive);
    // One millisecond early nothing may have begun; the next one both starts the load and raises
    // the refreshing flag, without waiting for the reply.
    f.clock.advance(StartupFlow::resumeDelayMs() - 1);
    QVERIFY(!main->calendar().state().isRefreshing);
    f.clock.advance(1);
    QVERIFY(main->calendar().state().isRefreshing);
    QTRY_VERIFY(scriptsAfter(f, before).contains(script));
    QVERIFY(f.awaitReplies());
    QVERIFY(!scriptsAfter(f, before).contains(notScript));
    QTRY_VERIFY(!main->calendar().state().isRefreshing);
}

void TestMainCalendar::backupWritten()
{
    MainScreenFixture f;
    // The demo appointments are around the real today.
    const QDateTime now(QDate::currentDate(), QTime(10, 0));
    // Set before the screen opens, since the backup's range and its stamp are both taken from this
    // clock.
    f.clock.setNow(now);
    MainCalendar *main = openMain(f, demoKey(f));
    waitForFirstLoad(f, main);
    // The stamp carries seconds, while the value held at construction, "2000-01-01 00:00", does
    // not.
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00:00");
    // Waiting for the stamp is what makes reading the file sound: once the stamp is in the state,
    // the backup has been written.
    QTRY_COMPARE(main->startup().state().savedBackup, stamp);
    QCOMPARE(MainPrefs::savedBackup.read(*f.prefs), stamp);

    const QByteArray written = readFile(f.dataFile(QStringLiteral("localBackup.json")));
    const auto cases = CaseHoraire::listFromJson(written);
    QVERIFY2(cases.ok(), qPrintable(cases.errorText()));
    // The backup covers all groomers, id 1001, from today to seven days on, and must hold as many
    // slots as the store has in that range.
    QCOMPARE(cases->size(),
             f.service.store().casesBetween(QStringLiteral("1001"), now.date(), now.date().addDays(7)).size());
    // Without this, a backup and a range that were both empty would pass the comparison above.
    QVERIFY(!cases->isEmpty());
    // The images of the settings load.
    QVERIFY(QFile::exists(f.dataFile(QStringLiteral("logo.jpg"))));
    QVERIFY(QFile::exists(f.dataFile(QStringLiteral("brevane.png"))));
}

// A backup whose slots hold a byte their charset cannot read is written
// all the same, the byte kept as U+FFFD, in UTF-8 the offline viewer reads;
// a Latin-1 reply is written as the same text in UTF-8.
void TestMainCalendar::backupReadsEveryByte_data()
{
    // The content type decides how the bytes are read; kept is the name the file must give back.
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("nomAnimal"); // as the reply's bytes hold it
    QTest::addColumn<QString>("kept");
    // The byte FF never occurs in UTF-8. The C++ escape ends at the "k", which is no hexadecimal
    // digit, so exactly one byte is written.
    QTest::newRow("a stray byte in UTF-8")
        << QByteArray("application/json; charset=UTF-8") << QByteArray("Mo\xffka") << u"Mo\uFFFDka"_s;
    // C3 opens a two-byte letter whose second byte is missing. The closing quote of the JSON text
    // follows directly and must not be swallowed with it.
    QTest::newRow("a cut letter at the end")
        << QByteArray("application/json") << QByteArray("Caf\xc3") << u"Caf\uFFFD"_s;
    QTest::newRow("Latin-1") << QByteArray("application/json; charset=ISO-8859-1") << QByteArray("Caf\xe9")
                             << u"Café"_s;
}

void TestMainCalendar::backupReadsEveryByte()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, nomAnimal);
    QFETCH(QString, kept);

    MainScreenFixture f;
    const QDateTime now(QDate(2024, 5, 15), QTime(10, 0));
    f.clock.setNow(now);
    // Built from bytes and not from a QString, which would already have turned the stray byte into
    // something readable. The second slot shows that reading goes on after the damaged name.
    const QByteArray body = R"([{"idCaseHoraire":"1","typeCase":"1","nomAnimal":")" + nomAnimal +
                            R"("},{"idCaseHoraire":"2","typeCase":"1","nomAnimal":"Pompon"}])";
    f.service.setFault(QStringLiteral("getCaseHoraireByToiletteurV14_localBackup.php"),
                       Fault{200, 0, body, contentType, false});
    MainCalendar *main = openMain(f, demoKey(f));
    waitForFirstLoad(f, main);
    QTRY_COMPARE(main->startup().state().savedBackup, u"2024-05-15 10:00:00"_s);

    const QByteArray written = readFile(f.dataFile(QStringLiteral("localBackup.json")));
    // fromUtf8 puts U+FFFD in place of bytes it cannot read, and that encodes differently, so the
    // round trip gives the same bytes only if the file is valid UTF-8.
    QCOMPARE(QString::fromUtf8(written).toUtf8(), written); // no byte the viewer cannot read
    const auto cases = CaseHoraire::listFromJson(written);
    QVERIFY2(cases.ok(), qPrintable(cases.errorText()));
    QCOMPARE(cases->size(), 2);
    QCOMPARE(cases->at(0).nomAnimal(), kept);
    QCOMPARE(cases->at(1).nomAnimal(), u"Pompon"_s);
}

void TestMainCalendar::backupKeptOnBadReply_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("status 500") << Fault{500, 0, std::nullopt, std::nullopt, false};
    // The status says success, so it is the body that has to be recognised as no list of slots.
    QTest::newRow("status 200, not a list of slots")
        << Fault{200, 0, QByteArray("error: base indisponible"), std::nullopt, false};
    QTest::newRow("connection dropped") << Fault{std::nullopt, 0, std::nullopt, std::nullopt, true};
}

// Starts with a backup and its stamp from an earlier day. Whatever the bad reply is, file, state
// and preference must all still hold the old values, so the stamp goes on telling the age of the
// file.
void TestMainCalendar::backupKeptOnBadReply()
{
    QFETCH(Fault, fault);

    MainScreenFixture f;
    QDir().mkpath(QFileInfo(f.dataFile(QStringLiteral("localBackup.json"))).path());
    const QByteArray old = R"([{"idCaseHoraire":"1","typeCase":"1"}])";
    {
        // The inner block closes the file, so the old text is on disk before the screen opens.
        QFile file(f.dataFile(QStringLiteral("localBackup.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    MainPrefs::savedBackup.write(*f.prefs, QStringLiteral("2024-05-01 08:00:00"));
    f.service.setFault(QStringLiteral("getCaseHoraireByToiletteurV14_localBackup.php"), fault);

    // The web service tells of each reply just before its handler runs.
    QSignalSpy replies(f.web.get(), &WebService::replied);
    MainCalendar *main = openMain(f, demoKey(f));
    waitForFirstLoad(f, main);
    // "Nothing changed" means something only once the backup's reply has been dealt with, so the
    // test waits for that script among the replies and not just for its request.
    QTRY_VERIFY(std::any_of(replies.cbegin(), replies.cend(), [](const QList<QVariant> &reply) {
        return reply.at(0).toString() == QLatin1String("getCaseHoraireByToiletteurV14_localBackup.php");
    }));
    QCOMPARE(readFile(f.dataFile(QStringLiteral("localBackup.json"))), old);
    QCOMPARE(main->startup().state().savedBackup, QStringLiteral("2024-05-01 08:00:00"));
    QCOMPARE(MainPrefs::savedBackup.read(*f.prefs), QStringLiteral("2024-05-01 08:00:00"));
}

void TestMainCalendar::backupRangeAndToiletteur_data()
{
    QTest::addColumn<QString>("typeCompte");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("idToiletteur");
    QTest::addColumn<QString>("dateDebut");
    QTest::addColumn<QString>("dateFin");

    // The range is the clock's day plus seven: 28 December 2024 gives 4 January 2025, across both
    // a month and a year.
    QTest::newRow("admin, over the new year")
        << u"admin"_s << QDateTime(QDate(2024, 12, 28), QTime(9, 0)) << u"1001"_s << u"2024-12-28"_s << u"2025-01-04"_s;
    // A single account may not fetch the others' appointments, so its own id 11 is sent where an
    // admin sends 1001.
    QTest::newRow("single: own groomer only")
        << u"single"_s << QDateTime(QDate(2024, 5, 15), QTime(9, 0)) << u"11"_s << u"2024-05-15"_s << u"2024-05-22"_s;
}

void TestMainCalendar::backupRangeAndToiletteur()
{
    QFETCH(QString, typeCompte);
    QFETCH(QDateTime, now);
    QFETCH(QString, idToiletteur);
    QFETCH(QString, dateDebut);
    QFETCH(QString, dateFin);

    MainScreenFixture f;
    f.clock.setNow(now);
    // The type is changed in the service's store, since the screen learns it from the validation
    // reply and not from anything handed to openMain.
    f.service.store().account.typeCompte = typeCompte;
    MainCalendar *main = openMain(f, demoKey(f));
    QTRY_VERIFY(f.scripts().contains(QStringLiteral("getCaseHoraireByToiletteurV14_localBackup.php")));
    const LoggedRequest backup = f.service.requestLog().at(
        firstIndex(f.scripts(), QStringLiteral("getCaseHoraireByToiletteurV14_localBackup.php")));
    QCOMPARE(backup.names(), (QStringList{u"license"_s, u"idToiletteur"_s, u"dateDebut"_s, u"dateFin"_s}));
    QCOMPARE(backup.value(QStringLiteral("idToiletteur")), idToiletteur);
    QCOMPARE(backup.value(QStringLiteral("dateDebut")), dateDebut);
    QCOMPARE(backup.value(QStringLiteral("dateFin")), dateFin);
    QVERIFY(main);
}

void TestMainCalendar::calendarHours_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<double>("startHour");
    QTest::addColumn<double>("endHour");

    // Puts the two times into a settings record with raw strings, which keep the JSON quotes
    // without escaping.
    auto params = [](const char *open, const char *close) {
        return QByteArray(R"([{"idkey":"42","hreOuverture":")") + open + R"(","hreFermeture":")" + close + R"("}])";
    };
    // The day starts at the last full hour before opening and ends at the first full hour after
    // closing: 08:00 gives 7 and 17:30 gives 18.
    QTest::newRow("08:00 to 17:30") << params("08:00", "17:30") << 7.0 << 18.0;
    // 08:45 starts at 8, the full hour already before it, while 18:00 is a full hour itself and so
    // moves on to 19.
    QTest::newRow("08:45 to 18:00") << params("08:45", "18:00") << 8.0 << 19.0;
    QTest::newRow("09:00 to 18:00") << params("09:00", "18:00") << 8.0 << 19.0;
    // With no record there are no hours to round, and the calendar keeps 7 to 20.
    QTest::newRow("no settings record") << QByteArray("[]") << 7.0 << 20.0;
}

void TestMainCalendar::calendarHours()
{
    QFETCH(QByteArray, settings);
    QFETCH(double, startHour);
    QFETCH(double, endHour);

    MainScreenFixture f;
    f.service.setFault(QStringLiteral("getParam_V10.php"),
                       Fault{200, 0, settings, QByteArray("application/json"), false});
    MainCalendar *main = openMain(f, demoKey(f));
    waitForFirstLoad(f, main);
    // The version check is posted late in the settings step, so its request marks the point from
    // which the hours can be compared without waiting.
    QTRY_VERIFY(f.scripts().contains(QStringLiteral("getLatestVersionWindows.php")));
    QCOMPARE(main->calendar().state().display.startHour, startHour);
    QCOMPARE(main->calendar().state().display.endHour, endHour);
    QCOMPARE(main->calendar().state().display.timeInterval, 15);
    // Without a record nothing is downloaded, but the backup is still written.
    QCOMPARE(f.scripts().contains(QStringLiteral("images/brevane.png")), settings != "[]");
    QTRY_VERIFY(QFile::exists(f.dataFile(QStringLiteral("localBackup.json"))));

    // "Tous" loads from 15 days back, one groomer from 45.
    main->calendar().onSelectToiletteuse(QStringLiteral("Tous"));
    QCOMPARE(main->calendar().state().toiletteurs.idToiletteur, QStringLiteral("1001"));
    main->calendar().showRefreshing(false);
    QVERIFY(main->calendar().applyOpeningHours(true));
    // With a clock at 2024-05-15, 15 days back is 2024-04-30; the 45 days for one groomer, below,
    // reach 2024-03-31.
    QCOMPARE(main->calendar().state().dateDebut, f.clock.now().addDays(-15));
    QVERIFY(main->calendar().applyOpeningHours(false));
    QCOMPARE(main->calendar().state().dateDebut, f.clock.now().addDays(-45));
}

// A settings load that fails keeps the settings held, but the local
// backup, the calendar's hours and the version check need nothing of it.
void TestMainCalendar::settingsFailureRunsTheRest_data()
{
    // Adds the rows and both columns read below: the kind of fault and the text the user is told
    // for it.
    addLoadFaultRows();
}

void TestMainCalendar::settingsFailureRunsTheRest()
{
    QFETCH(QString, fault);
    QFETCH(QString, said);

    // Created before the fixture, so that a toast from the very start of the screen is recorded
    // too.
    ToastRecorder toasts;
    MainScreenFixture f;
    const QString settings = u"getParam_V10.php"_s;
    const QString backup = u"getCaseHoraireByToiletteurV14_localBackup.php"_s;
    const QString version = u"getLatestVersionWindows.php"_s;
    f.service.setFault(settings, loadFault(fault));
    MainCalendar *main = openMain(f, demoKey(f));
    waitForFirstLoad(f, main);
    QTRY_VERIFY(f.scripts().contains(version));
    QTRY_VERIFY(QFile::exists(f.dataFile(u"localBackup.json"_s)));
    // Nothing was held before this first failure, so the settings are empty and the hours fall
    // back to 7 and 20.
    QVERIFY(main->session().params().isEmpty());
    QCOMPARE(main->calendar().state().display.startHour, 7.0);
    QCOMPARE(main->calendar().state().display.endHour, 20.0);
    // The failed load is still said.
    QVERIFY2(std::any_of(toasts.texts.cbegin(), toasts.texts.cend(),
                         [&](const QString &t) { return t.startsWith(u"Paramètres: "_s + said); }),
             qPrintable(toasts.texts.join(u" | "_s)));

    // Once read, the settings stay through a refresh that fails, and so do
    // the hours they give.
    f.service.clearFaults();
    // Posts the settings load again, followed by the version check and the backup, as the counts
    // below show.
    main->startup().reloadSettings();
    QTRY_COMPARE(main->session().params().hreOuverture(), u"08:00"_s);
    // The version script is counted once for each run: 1 after the start-up, 2 after the good
    // reload, 3 after the failed one.
    QTRY_COMPARE(f.scripts().count(version), 2);
    QCOMPARE(main->calendar().state().display.endHour, 19.0); // closing at 18:00
    f.service.setFault(settings, loadFault(fault));
    main->startup().reloadSettings();
    // The counts tell that the failed reload has gone through the later steps; the old settings
    // would look unchanged before it had even begun.
    QTRY_COMPARE(f.scripts().count(version), 3);
    QTRY_COMPARE(f.scripts().count(backup), 3);
    QCOMPARE(main->session().params().hreOuverture(), u"08:00"_s);
    QCOMPARE(main->calendar().state().display.endHour, 19.0);
}

void TestMainCalendar::versionCheck_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("latestVersion");
    // The reply is plain text, so the blanks and the line end must be trimmed before it can be
    // compared with a version.
    QTest::newRow("blanks around a newer version")
        << Fault{200, 0, QByteArray("  3.3.0 \n"), std::nullopt, false} << u"3.3.0"_s;
    // The body looks like a version, but an error status rules it out and latestVersion stays
    // empty.
    QTest::newRow("status 500 keeps none") << Fault{500, 0, QByteArray("3.3.0"), std::nullopt, false} << u""_s;
}

void TestMainCalendar::versionCheck()
{
    QFETCH(Fault, fault);
    QFETCH(QString, latestVersion);

    MainScreenFixture f;
    f.service.setFault(QStringLiteral("getLatestVersionWindows.php"), fault);
    MainCalendar *main = openMain(f, demoKey(f));
    QTRY_VERIFY(f.scripts().contains(QStringLiteral("getLatestVersionWindows.php")));
    const LoggedRequest check =
        f.service.requestLog().at(firstIndex(f.scripts(), QStringLiteral("getLatestVersionWindows.php")));
    // The check sends no fields at all, not even the licence.
    QCOMPARE(check.fields.size(), 0);
    QTRY_COMPARE(main->startup().state().latestVersion, latestVersion);
}

void TestMainCalendar::offlineOpener()
{
    MainScreenFixture f;
    QString handedText;
    QString handedMapApp;
    // Keeps what the opener hands over instead of building the real viewer, so that the text and
    // the map application can be compared.
    f.app.makeLocalBackupPage = [&](const QString &text, const QString &mapApp) {
        handedText = text;
        handedMapApp = mapApp;
        return new QWidget;
    };
    // A refused validation is used here to bring up the dialog that offers the offline mode.
    f.service.setFault(QStringLiteral("validateLicenseKeyAndOptions.php"),
                       Fault{200, 0, QByteArray("error"), std::nullopt, false});
    MainCalendar *main = openMain(f, demoKey(f));
    QTRY_VERIFY(MainScreenFixture::shownDialog(QStringLiteral("doubleActionDialog")));

    // No backup yet: nothing opens.
    MainScreenFixture::button(MainScreenFixture::shownDialog(), QStringLiteral("Mode Hors ligne"))->click();
    QCOMPARE(f.currentPage<MainCalendar>(), main);

    QDir().mkpath(QFileInfo(f.dataFile(QStringLiteral("localBackup.json"))).path());
    QFile file(f.dataFile(QStringLiteral("localBackup.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[{\"nomAnimal\":\"Réglisse\"}]");
    // Closed by hand, because the page is opened within the same scope and the text must be on
    // disk by then.
    file.close();
    {
        // changeDisplay takes the whole display record, so the current one is copied and one
        // member changed; a fresh record would reset the others.
        CalendarDisplay display = main->calendar().state().display;
        display.mapApp = QStringLiteral("Waze");
        main->calendar().changeDisplay(display);
    }
    main->startup().openLocalBackupPage();
    // Compared without waiting: the opener reads the file, builds the page and pushes it before it
    // returns.
    QCOMPARE(f.navigator.depth(), 2);
    QCOMPARE(handedText, QStringLiteral("[{\"nomAnimal\":\"Réglisse\"}]"));
    QCOMPARE(handedMapApp, QStringLiteral("Waze"));
}

void TestMainCalendar::logoutKeepsDisplayPreferences()
{
    MainScreenFixture f;
    // The key lives in the secrets and the display values in the preferences. Logging out must
    // empty the first and leave the second alone.
    f.secrets.setValue(licenseKeyName, demoKey(f));
    MainPrefs::sfCalendarFontSize.write(*f.prefs, 16.5);
    MainPrefs::nomToiletteur.write(*f.prefs, QStringLiteral("Tous"));
    MainCalendar *main = openMain(f, demoKey(f));
    waitForFirstLoad(f, main);
    QCOMPARE(main->calendar().state().toiletteurs.nomToiletteur, QStringLiteral("Tous"));

    // The screen only says the key is gone; the welcome screen it goes back to
    // is its opener's.
    QSignalSpy loggedOut(main, &MainCalendar::loggedOut);
    main->startup().logout();
    // The signal goes out within logout() and exactly once; the change of page follows from it and
    // is waited for.
    QCOMPARE(loggedOut.size(), 1);
    QTRY_VERIFY(f.currentPage<LoginPage>());
    QCOMPARE(f.navigator.depth(), 1);
    QVERIFY(!f.secrets.contains(licenseKeyName));
    QCOMPARE(MainPrefs::sfCalendarFontSize.read(*f.prefs), 16.5);
    QCOMPARE(MainPrefs::nomToiletteur.read(*f.prefs), QStringLiteral("Tous"));
    // The key must never have been copied into the preferences, which outlive the logout.
    QVERIFY(!f.prefs->contains(licenseKeyName));
}

void TestMainCalendar::overlayEndsOffScreen()
{
    // A screen whose start-up runs before it is shown.
    MainScreenFixture f;
    // Built on the stack and never pushed, so nothing shows it. It stands after f and is therefore
    // destroyed first, while the fixture's parts it was given still exist.
    MainCalendar main(f.app, demoKey(f));
    // A calendar that is not shown reports no dates by itself, so the visible week is passed in by
    // hand; the first load needs that range.
    main.calendar().onCalendarDateChanged({QDate(2024, 5, 12), QDate(2024, 5, 18)}, main.mainController());
    waitForFirstLoad(f, &main);
    // Showing a parent also shows its children unless they were hidden explicitly, so an overlay
    // that ended its work off screen must still be hidden now.
    main.show();
    QVERIFY(!main.findChild<LoadingOverlay *>()->isVisible());
}

void TestMainCalendar::startupFailures_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("typeCompte"); // the account's type, "" as shipped
    // Left empty where the wording does not matter: any toast with some text will then do.
    QTest::addColumn<QString>("told");       // the start of a toast, or a dialog's title

    const QByteArray json("application/json");
    // The body is a readable empty list, so a row with this fault fails by its status and not by
    // its content.
    const Fault status500{500, 0, QByteArray("[]"), json, false};
    const QString toiletteurs = u"getToiletteurBySessionV3.php"_s;
    QTest::newRow("groomer load 500") << toiletteurs << status500 << QString()
                                      << u"Le service a répondu avec le statut 500."_s;
    QTest::newRow("garbled groomer reply")
        << toiletteurs << Fault{200, 0, QByteArray("[{\"idToiletteur\":"), json, false} << QString() << QString();
    // The account's own groomer is 11, as in the single row of the backup range, while this list
    // holds only 77. The reply is well formed; it is the missing groomer that denies access.
    QTest::newRow("single account without its groomer")
        << toiletteurs
        << Fault{200, 0, QByteArray(R"([{"idToiletteur":"77","prenomToiletteur":"Autre"}])"), json, false}
        << u"single"_s << u"Accès refusé"_s;
    // "8h" and "17h" are not written as HH:mm like the other rows' times, so the record arrives
    // but its hours cannot be read.
    QTest::newRow("unreadable opening hours")
        << u"getParam_V10.php"_s
        << Fault{200, 0, QByteArray(R"([{"idkey":"42","hreOuverture":"8h","hreFermeture":"17h"}])"), json, false}
        << QString() << u"Heures d'ouverture illisibles"_s;
    QTest::newRow("settings load 500") << u"getParam_V10.php"_s << status500 << QString() << u"Paramètres"_s;
    QTest::newRow("status load 500") << u"getStatut.php"_s << status500 << QString() << u"Statuts"_s;
}

// Whichever start-up load fails, two things must hold: the loading overlay ends, and the user is
// told by a toast or a dialog.
void TestMainCalendar::startupFailures()
{
    QFETCH(QString, script);
    QFETCH(Fault, fault);
    QFETCH(QString, typeCompte);
    QFETCH(QString, told);

    ToastRecorder toasts;
    MainScreenFixture f(FixtureData::AsShipped, typeCompte);
    f.service.setFault(script, fault);
    MainCalendar *main = openMain(f, demoKey(f));
    QTRY_VERIFY(f.scripts().contains(script));

    // The overlay goes, and the user is told why.
    QTRY_VERIFY(!main->calendar().state().isLoading);
    // Looks through all toasts shown so far and then at the open dialogs' titles. An empty told
    // accepts any toast with text but no dialog, since a title could not be checked against it.
    auto toldUser = [&] {
        for (const QString &text : std::as_const(toasts.texts)) {
            if (told.isEmpty() ? !text.isEmpty() : text.contains(told))
                return true;
        }
        return !told.isEmpty() && MainScreenFixture::shownDialogTitles().contains(told);
    };
    // Toast and dialog may come after the overlay has gone, so the check is repeated until one
    // matches; on failure the recorded toasts are printed.
    QTRY_VERIFY2(toldUser(), qPrintable(toasts.texts.join(u" | "_s)));
    QVERIFY(!main->calendar().state().isLoading);
    // A failed load of the settings or statuses keeps nothing of its reply.
    if (script == QLatin1String("getParam_V10.php") && fault.status == 500)
        QVERIFY(main->session().params().isEmpty());
    if (script == QLatin1String("getStatut.php"))
        QVERIFY(main->calendar().state().listStatut.isEmpty());
    // A row may leave a dialog open, and since dialogs are found by static calls it would be seen
    // by the next row.
    MainScreenFixture::closeDialogs();
}

// The screen under test is made of widgets, so the macro's main has to set up a QApplication. The
// .moc file is included because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TestMainCalendar)
#include "tst_maincalendar.moc"
