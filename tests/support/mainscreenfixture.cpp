#include "support/mainscreenfixture.h"

#include "interactions/interactionsinstall.h"

#include "foundation/io/files.h"
#include "foundation/service/form.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/widgets/tilelist.h"

#include <QApplication>
#include <QDir>

CaseHoraire fixtureSlot(const QString &id, const QString &groomerId, const QString &date, const QString &debut,
                        const QString &fin, const QString &type, const QString &status)
{
    static const QHash<QString, QString> names{{QStringLiteral("11"), QStringLiteral("Julie")},
                                               {QStringLiteral("12"), QStringLiteral("Marc")},
                                               {QStringLiteral("13"), QStringLiteral("Sophie")}};
    CaseHoraire c;
    c.idCaseHoraire = id;
    c.typeCase = type;
    c.idStatut = status;
    c.dateJour = date;
    c.hreDebut = debut;
    c.hreFin = fin;
    c.idToiletteur = groomerId;
    c.prenomToiletteur = names.value(groomerId);
    c.idClient = QStringLiteral("100");
    c.prenomClient = QStringLiteral("Marie");
    c.nomClient = QStringLiteral("Bouchard");
    c.nomAnimal = QStringLiteral("Filou");
    c.codeSoins = QStringLiteral("BAIN");
    c.descFr = QStringLiteral("Dîner");
    c.couleur = QStringLiteral("#90be6d");
    c.tel = QStringLiteral("4505551000");
    c.prixFinal = QStringLiteral("45.00");
    c.prixAvTx = QStringLiteral("39.14");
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
        service.store().seedDemo(clock.now().date());
        break;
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
    if (!typeCompte.isEmpty())
        service.store().account.typeCompte = typeCompte;
    service.listen();
    web = std::make_unique<WebService>(service.baseUrl());
    prefs = std::make_unique<Preferences>(dir.filePath(QStringLiteral("prefs.ini")));
    Preferences::install(prefs.get());
    setDocumentsFolder(dir.filePath(QStringLiteral("Documents")));
    ToastView::setMillisecondsPerSecond(60000); // a toast stays until the next one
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
        mails.append({html, recipient});
        QPointer<QObject> guard(context);
        const SmtpOutcome outcome = mailOutcome;
        QTimer::singleShot(0, [guard, done, outcome] {
            if (guard && done)
                done(outcome);
        });
    };
    installInteractions(app);
    host.resize(700, 900);
    navigator.resize(1200, 800);
    navigator.show();
}

MainScreenFixture::~MainScreenFixture()
{
    closeDialogs();
    ToastView::dismiss();
    ToastView::setMillisecondsPerSecond(1000);
    Preferences::install(nullptr);
    setDocumentsFolder(QString());
}

MainCalendar *MainScreenFixture::open()
{
    main = new MainCalendar(app, service.store().account.key);
    navigator.push(main);
    [&] {
        QTRY_VERIFY(!main->session().typeCompte().isEmpty());
        QTRY_VERIFY(!main->session().listToiletteur().isEmpty());
        QTRY_VERIFY(!main->session().listToiletteurPension().isEmpty());
        QTRY_VERIFY(!main->session().params().isEmpty());
        QTRY_VERIFY(!main->calendarState().listStatut.isEmpty());
        QTRY_VERIFY(!calendarLoads().isEmpty());
        QTRY_VERIFY(settle());
        // The local backup's toast comes late; it passes before a test looks
        // at toasts of its own.
        QTRY_COMPARE(main->startupState().savedBackup, QStringLiteral("2024-05-15 10:00:00"));
    }();
    ToastView::dismiss();
    return main;
}

bool MainScreenFixture::settle() const
{
    return QTest::qWaitFor(
        [this] { return main && !main->calendarState().isRefreshing && !main->calendarState().isLoading; }, 10000);
}

void MainScreenFixture::showBoarding()
{
    const qsizetype before = requests(QStringLiteral("getCaseHorairePension_V1.php")).size();
    main->onItemTapped(4);
    [&] {
        QTRY_VERIFY(requests(QStringLiteral("getCaseHorairePension_V1.php")).size() > before);
        QTRY_VERIFY(!main->calendarState().isLoading);
    }();
}

void MainScreenFixture::openSideMenu()
{
    QTest::mouseClick(visibleButton(QStringLiteral("menuButton")), Qt::LeftButton);
    [&] { QTRY_VERIFY(main->isSideMenuOpen()); }();
}

QList<LoggedRequest> MainScreenFixture::requests(const QString &script) const
{
    QList<LoggedRequest> out;
    for (const LoggedRequest &request : service.requestLog()) {
        if (request.script == script)
            out.append(request);
    }
    return out;
}

QString MainScreenFixture::lastValue(const QString &script, const QString &name) const
{
    const QList<LoggedRequest> sent = requests(script);
    return sent.isEmpty() ? QStringLiteral("<none>") : sent.last().value(name);
}

QString MainScreenFixture::range(const LoggedRequest &r)
{
    return r.value(QStringLiteral("dateDebut")) + QStringLiteral(" .. ") + r.value(QStringLiteral("dateFin"));
}

void MainScreenFixture::awaitMarkerRequest()
{
    static int serial = 0;
    const QString marker = QStringLiteral("settle-%1.php").arg(++serial);
    web->post(marker, Form(), nullptr, {});
    [&] { QTRY_VERIFY(scripts().contains(marker)); }();
}

void MainScreenFixture::awaitMarkerDialog()
{
    // Over the screen the fixture opened, or the page stack when the test made its own.
    showSimpleAlert(main ? static_cast<QWidget *>(main) : &navigator, QStringLiteral("marker"), QString(),
                    QStringLiteral("ok"), Qt::black);
    [&] { QTRY_VERIFY(shownDialogTitles().contains(QStringLiteral("marker"))); }();
}

QString MainScreenFixture::localFile(const QString &name) const
{
    return QDir(dir.filePath(QStringLiteral("Documents"))).filePath(QStringLiteral("brevane/") + name);
}

QAbstractButton *MainScreenFixture::visibleButton(const QString &name) const
{
    for (QAbstractButton *b : main->findChildren<QAbstractButton *>(name)) {
        if (b->isVisible())
            return b;
    }
    return nullptr;
}

ScheduleView *MainScreenFixture::singleView() const
{
    return main->calendarAreaWidget()->findChild<ScheduleView *>(QStringLiteral("calendarSingle"));
}

ScheduleView *MainScreenFixture::columnView(int i) const
{
    QWidget *block = main->getCalendarToiletteur(i);
    return block ? block->findChild<ScheduleView *>() : nullptr;
}

QStringList MainScreenFixture::shownIds(const QList<CalendarCaseHoraire> &entries)
{
    QStringList ids;
    for (const CalendarCaseHoraire &e : entries)
        ids.append(e.idCaseHoraire);
    ids.sort();
    return ids;
}

QStringList MainScreenFixture::shownIds(const ScheduleView *view)
{
    const auto *source = qobject_cast<const CalendarCaseHoraireDataSource *>(view->dataSource());
    return source ? shownIds(source->entries()) : QStringList{QStringLiteral("<no source>")};
}

QDialog *MainScreenFixture::shownDialog(const QString &name)
{
    for (QWidget *w : QApplication::allWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (dialog && dialog->isVisible() && (name.isEmpty() || dialog->objectName() == name))
            return dialog;
    }
    return nullptr;
}

QStringList MainScreenFixture::shownDialogTitles()
{
    QStringList out;
    for (QWidget *w : QApplication::allWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (dialog && dialog->isVisible())
            out.append(dialog->objectName() == QLatin1String("passwordDialog")
                           ? QStringLiteral("<password>")
                           : labelText(dialog, QStringLiteral("dialogTitle")));
    }
    out.sort();
    return out;
}

QString MainScreenFixture::labelText(QDialog *dialog, const QString &name)
{
    auto *label = dialog ? dialog->findChild<QLabel *>(name) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

QPushButton *MainScreenFixture::button(QDialog *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void MainScreenFixture::answer(const QString &text)
{
    QDialog *dialog = nullptr;
    [&] { QTRY_VERIFY((dialog = shownDialog())); }();
    if (!dialog)
        return;
    QPushButton *b = button(dialog, text);
    [&] { QVERIFY2(b, qPrintable(text)); }();
    if (b)
        b->click();
}

void MainScreenFixture::closeDialogs()
{
    for (QWidget *w : QApplication::allWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(w)) {
            dialog->hide();
            dialog->deleteLater();
        }
        if (auto *menu = qobject_cast<QMenu *>(w))
            menu->close();
    }
}

QMenu *MainScreenFixture::shownMenu(const QString &name)
{
    for (QWidget *w : QApplication::allWidgets()) {
        auto *menu = qobject_cast<QMenu *>(w);
        if (menu && menu->isVisible() && menu->objectName() == name)
            return menu;
    }
    return nullptr;
}

bool MainScreenFixture::choose(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text) {
            action->trigger();
            menu->close();
            return true;
        }
    }
    return false;
}

QAction *MainScreenFixture::menuAction(QMenu *menu, const QString &value)
{
    for (QAction *action : menu->actions()) {
        if (action->data().toString() == value)
            return action;
    }
    return nullptr;
}

QString MainScreenFixture::toastText()
{
    ToastWidget *toast = ToastView::current();
    return toast ? toast->text() : QString();
}

void MainScreenFixture::clickTile(ListTab *tab, int row, const QString &button)
{
    TileListView *list = tab->list();
    const QRect rect = button.isEmpty() ? list->tileRect(row) : list->buttonRect(row, button);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void MainScreenFixture::chooseInTileMenu(ListTab *tab, int row, const QString &value)
{
    clickTile(tab, row, QStringLiteral("menu"));
    QMenu *menu = nullptr;
    [&] { QTRY_VERIFY((menu = shownMenu(QStringLiteral("tileMenu")))); }();
    QAction *action = menu ? menuAction(menu, value) : nullptr;
    [&] {
        QVERIFY(action);
        QVERIFY(action->isEnabled());
    }();
    if (!action || !action->isEnabled())
        return;
    action->trigger();
    menu->close();
}

void MainScreenFixture::placeTab(ListTab *tab)
{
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
        main->setSelectedSubPage(SubPage(index));
        main->setSelectedTab(MainTab(5));
    }
}
