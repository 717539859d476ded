#include "support/mainscreenfixture.h"

#include <QApplication>
#include <QDir>

#include "foundation/io/files.h"
#include "foundation/service/form.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "interactions/interactionsinstall.h"
#include "mainscreen/login/welcomepage.h"
#include "mainscreen/mainscreenentry.h"
#include "platform/widgets/tilelist.h"

CaseHoraire fixtureSlot(const QString &id, const QString &toiletteurId, const QString &date, const QString &debut,
                        const QString &fin, const QString &type, const QString &status)
{
    // An id outside these three gets an empty first name, as value() then returns a default
    // string.
    static const QHash<QString, QString> names{{QStringLiteral("11"), QStringLiteral("Julie")},
                                               {QStringLiteral("12"), QStringLiteral("Marc")},
                                               {QStringLiteral("13"), QStringLiteral("Sophie")}};
    CaseHoraire c;
    c.setIdCaseHoraire(id);
    c.setTypeCase(type);
    c.setIdStatut(status);
    c.setDateJour(date);
    c.setHreDebut(debut);
    c.setHreFin(fin);
    c.setIdToiletteur(toiletteurId);
    c.setPrenomToiletteur(names.value(toiletteurId));
    c.setIdClient(QStringLiteral("100"));
    c.setPrenomClient(QStringLiteral("Marie"));
    c.setNomClient(QStringLiteral("Bouchard"));
    c.setNomAnimal(QStringLiteral("Filou"));
    c.setCodeSoins(QStringLiteral("BAIN"));
    c.setDescFr(QStringLiteral("Dîner"));
    c.setCouleur(QStringLiteral("#90be6d"));
    c.setTel(QStringLiteral("4505551000"));
    c.setPrixFinal(QStringLiteral("45.00"));
    c.setPrixAvTx(QStringLiteral("39.14"));
    return c;
}

MainScreenFixture::MainScreenFixture(FixtureData data, const QString &typeCompte)
{
    // The screens' look, as main() sets it.
    Theme::applyStyleSheet(*qApp);
    switch (data) {
    case FixtureData::AsShipped:
        break;
    case FixtureData::Demo:
        // The clock's date, 2024-05-15, keeps the demo slots on the same days whatever the
        // machine's date is.
        service.store().seedDemo(clock.now().date());
        break;
    // Julie has J1 and J2 in the first week and J9 in the second, while Marc and Sophie have one
    // slot each in the first, so the ids tell both groomers and weeks apart.
    case FixtureData::CalendarWeek:
        // The week of 2024-05-12 and the next one.
        service.store().cases = {
            fixtureSlot(QStringLiteral("J1"), QStringLiteral("11"), QStringLiteral("2024-05-13"), QStringLiteral("9"),
                        QStringLiteral("10")),
            fixtureSlot(QStringLiteral("J2"), QStringLiteral("11"), QStringLiteral("2024-05-15"), QStringLiteral("14"),
                        QStringLiteral("15.5")),
            fixtureSlot(QStringLiteral("M1"), QStringLiteral("12"), QStringLiteral("2024-05-14"), QStringLiteral("10"),
                        QStringLiteral("11")),
            fixtureSlot(QStringLiteral("S1"), QStringLiteral("13"), QStringLiteral("2024-05-16"), QStringLiteral("13"),
                        QStringLiteral("14")),
            fixtureSlot(QStringLiteral("J9"), QStringLiteral("11"), QStringLiteral("2024-05-21"), QStringLiteral("9"),
                        QStringLiteral("10")),
        };
        break;
    case FixtureData::NoSlots:
        service.store().cases.clear();
        service.store().latestVersion = QStringLiteral("4.0.0");
        break;
    }
    // An empty typeCompte keeps the account type the store already has.
    if (!typeCompte.isEmpty())
        service.store().account.typeCompte = typeCompte;
    prefs = std::make_unique<Preferences>(dir.filePath(QStringLiteral("prefs.ini")));
    // The installed pointer is not an owner: `prefs` owns the object, so the destructor must
    // uninstall it first.
    Preferences::install(prefs.get());
    setToastPace(60000); // a toast stays until the next one
    // The context gets plain pointers to the fixture's own objects, which must stay where they are
    // while a screen uses them.
    app.webService = web.get();
    app.secrets = &secrets;
    app.clock = &clock;
    app.followApplicationState = false;
    app.settings.webserviceBaseUrl = service.baseUrl();
    app.settings.placeholderCredential = QStringLiteral("000000000000TEST");
    app.settings.recoveryKey = devRecoveryKey();
    app.settings.recoveryToken = devRecoveryToken();
    app.settings.brandImageUrl = QUrl(service.baseUrl().toString() + QStringLiteral("images/brevane.png"));
    app.settings.termsUrl = QUrl(QStringLiteral("https://brevane.test/terms"));
    app.settings.downloadUrl = QUrl(QStringLiteral("https://brevane.test/download"));
    app.sendRecoveryMail = [this](const QString &html, const QString &recipient, QObject *context,
                                  MailSenders::Done done) {
        // Nothing is sent: the mail is recorded at once, and the answer comes from the event loop,
        // after the caller has returned.
        mails.append({html, recipient});
        QPointer<QObject> guard(context);
        // Copied now, so a test that changes mailOutcome afterwards affects the next mail and not
        // this one. The guard drops the answer if context is destroyed before it comes.
        const SmtpOutcome outcome = mailOutcome;
        QTimer::singleShot(0, [guard, done, outcome] {
            if (guard && done)
                done(outcome);
        });
    };
    installInteractions(app);
    installMainScreen(app, [this] { return new WelcomePage(app); });
    host.resize(700, 900);
    navigator.resize(1200, 800);
    navigator.show();
}

MainScreenFixture::~MainScreenFixture()
{
    // This body runs before the members are destroyed, so dialogs close while the app context
    // still exists, and no installed pointer outlives `prefs`.
    closeDialogs();
    Preferences::install(nullptr);
}

MainCalendar *MainScreenFixture::makeMain(const QString &key)
{
    // Null when the maker returns another class. `main` is left alone, so a test that wants the
    // helpers on this screen must set it itself.
    return qobject_cast<MainCalendar *>(app.makeMainScreen(key));
}

MainCalendar *MainScreenFixture::open()
{
    // Set before the waits, since settle() reads it.
    main = makeMain(service.store().account.key);
    navigator.push(main);
    [&] {
        QTRY_VERIFY(!main->session().typeCompte().isEmpty());
        // The groomers have arrived once one (or "Tous") is selected.
        QTRY_VERIFY(main->calendar().state().toiletteurs.idToiletteur != QLatin1String("-1"));
        QTRY_VERIFY(!main->session().toiletteursPension().isEmpty());
        QTRY_VERIFY(!main->session().params().isEmpty());
        QTRY_VERIFY(!main->calendar().state().listStatut.isEmpty());
        // settle() looks only at the two flags and cannot tell a finished load from one not yet
        // begun; the logged request shows that one was asked for.
        QTRY_VERIFY(!calendarLoads().isEmpty());
        QTRY_VERIFY(settle());
        // The local backup's toast comes late; it passes before a test looks
        // at toasts of its own.
        QTRY_COMPARE(main->startup().state().savedBackup, QStringLiteral("2024-05-15 10:00:00"));
    }();
    // At the fixture's toast pace of 60000 a start-up toast would otherwise still be up when the
    // test looks for its own.
    ToastView::dismiss();
    return main;
}

bool MainScreenFixture::settle() const
{
    // With no screen open the condition cannot hold, and the result is false after the full ten
    // seconds.
    return QTest::qWaitFor(
        [this] { return main && !main->calendar().state().isRefreshing && !main->calendar().state().isLoading; },
        10000);
}

void MainScreenFixture::showPension()
{
    // Counted before the tap, so a second visit waits for a request of its own: with 2 logged
    // already, it waits for a third.
    const qsizetype before = requests(QStringLiteral("getCaseHorairePension_V1.php")).size();
    main->onItemTapped(4);
    [&] {
        QTRY_VERIFY(requests(QStringLiteral("getCaseHorairePension_V1.php")).size() > before);
        QTRY_VERIFY(!main->calendar().state().isLoading);
    }();
}

void MainScreenFixture::openSideMenu()
{
    QTest::mouseClick(visibleButton(QStringLiteral("menuButton")), Qt::LeftButton);
    [&] { QTRY_VERIFY(main->isSideMenuOpen()); }();
}

QString MainScreenFixture::range(const LoggedRequest &r)
{
    return r.value(QStringLiteral("dateDebut")) + QStringLiteral(" .. ") + r.value(QStringLiteral("dateFin"));
}

void MainScreenFixture::awaitMarkerDialog()
{
    // Over the screen the fixture opened, or the page stack when the test made its own.
    showSimpleAlert(main ? static_cast<QWidget *>(main) : &navigator, QStringLiteral("marker"), QString(),
                    QStringLiteral("ok"), Qt::black);
    [&] { QTRY_VERIFY(shownDialogTitles().contains(QStringLiteral("marker"))); }();
}

QAbstractButton *MainScreenFixture::visibleButton(const QString &name) const
{
    // findChild() would return a match even if it is hidden, and a click there would not be what a
    // user can do.
    for (QAbstractButton *b : main->findChildren<QAbstractButton *>(name)) {
        if (b->isVisible())
            return b;
    }
    return nullptr;
}

ScheduleView *MainScreenFixture::singleView() const
{
    return main->calendar().widget()->findChild<ScheduleView *>(QStringLiteral("calendarSingle"));
}

ScheduleView *MainScreenFixture::columnView(int i) const
{
    // Null when there is no block for i, so check it before passing it to shownIds().
    QWidget *block = main->calendar().getCalendarToiletteur(i);
    return block ? block->findChild<ScheduleView *>() : nullptr;
}

QStringList MainScreenFixture::shownIds(const QList<CalendarCaseHoraire> &entries)
{
    QStringList ids;
    for (const CalendarCaseHoraire &e : entries)
        ids.append(e.idCaseHoraire);
    // Sorted as text, so expected lists must be too: J9, M1, J10 come out as J10, J9, M1.
    ids.sort();
    return ids;
}

SlideInBar *MainScreenFixture::leftOutNotice(const QWidget *main)
{
    // The parameter hides the member `main`: being static, this searches whichever screen it is
    // given.
    for (SlideInBar *bar : main->findChildren<SlideInBar *>(QStringLiteral("leftOutNotice"))) {
        if (bar->isShowing())
            return bar;
    }
    return nullptr;
}

QString MainScreenFixture::leftOutText(const QWidget *main)
{
    const SlideInBar *bar = leftOutNotice(main);
    return bar ? bar->message() : QString();
}

QStringList MainScreenFixture::shownIds(const ScheduleView *view)
{
    const auto *source = qobject_cast<const CalendarCaseHoraireDataSource *>(view->dataSource());
    // The marker text keeps a view without the expected source from passing for an empty calendar.
    return source ? shownIds(source->entries()) : QStringList{QStringLiteral("<no source>")};
}

void MainScreenFixture::clickTile(ListTab *tab, int row, const QString &button)
{
    TileListView *list = tab->list();
    // The rectangle is used in viewport coordinates, hence the click on the viewport and not on
    // the list.
    const QRect rect = button.isEmpty() ? list->tileRect(row) : list->buttonRect(row, button);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void MainScreenFixture::chooseInTileMenu(ListTab *tab, int row, const QString &value)
{
    clickTile(tab, row, QStringLiteral("menu"));
    QMenu *menu = nullptr;
    // The assignment inside the condition is meant: each poll looks again until the menu is up.
    [&] { QTRY_VERIFY((menu = shownMenu(QStringLiteral("tileMenu")))); }();
    QAction *action = menu ? menuAction(menu, value) : nullptr;
    [&] {
        QVERIFY(action);
        QVERIFY(action->isEnabled());
    }();
    // The checks above leave only their lambda, so this return is what keeps a missing action from
    // being triggered.
    if (!action || !action->isEnabled())
        return;
    action->trigger();
    // trigger() runs the action without a click in the menu, so the menu has to be closed here.
    menu->close();
}

void MainScreenFixture::placeTab(ListTab *tab)
{
    // A hidden tab still directly under `main` has not been placed by a frame. Once moved its
    // parent is `host`, so a second call changes nothing. setParent() hides a widget, hence the
    // show() after it.
    if (tab->parentWidget() == main && !tab->isVisible()) {
        tab->setParent(&host);
        tab->setGeometry(host.rect());
        tab->show();
        host.show();
    }
}

void MainScreenFixture::selectTab(int index)
{
    if (index <= 3) {
        main->setSelectedTab(MainTab(index));
    } else {
        // The sub-page is chosen before the tab that shows it: 7 sets SubPage(7), then MainTab(5),
        // while 2 sets just MainTab(2).
        main->setSelectedSubPage(SubPage(index));
        main->setSelectedTab(MainTab(5));
    }
}
