// The bottom navigation and the access rule, the more menu, the floating
// buttons and the page openers with the results they read.

#include <QToolButton>

#include "foundation/shell/pageargs.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/pageplaceholder.h"
#include "support/groomers.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;

namespace
{

// Gives a null string when the page on top is no placeholder, as when the main screen itself is
// there. A comparison with a section title then fails, which accessRule() reads as "not opened".
QString currentPageTitle(const MainScreenFixture &f)
{
    auto *page = qobject_cast<PagePlaceholder *>(f.navigator.currentPage());
    return page ? page->title() : QString();
}

// Puts the main screen's own widget on screen when no frame holds it.
QWidget *onScreen(MainScreenFixture &f, QWidget *widget)
{
    // A widget some frame already shows stays where it is. Otherwise the order matters:
    // setParent() hides the widget, so it needs show() again, and it counts as visible once the
    // host is shown too. Tests that check isVisible() on a child, or click one, depend on this.
    if (!widget->isVisible()) {
        widget->setParent(&f.host);
        widget->move(0, 0);
        widget->show();
        f.host.show();
    }
    return widget;
}

} // namespace

// Qt Test runs each private slot, once per row when a slot of the same name ending in _data fills
// a table. Every test body builds its own MainScreenFixture, so changes to the store, the faults
// and the installed page makers do not reach the next row. The usual path is: alter the store,
// open the main screen, note a request count, act, then compare selected tab, current page,
// dialogs or count.
class TestTabAccess : public QObject
{
    Q_OBJECT
private slots:
    void accessRule_data();
    void accessRule();
    void tapOnTheShownTabAsksAgain();
    void noGuardedSectionBeforeTheAccount();
    void passwordPromptRefusedWithoutSettings();
    void calendarItemRestoresViewAndReloads();
    void pensionItemNeedsPensionToiletteurs();
    void bottomBarButtons();
    void moreMenu_data();
    void moreMenu();
    void applyTemplateToiletteurs_data();
    void applyTemplateToiletteurs();
    void addButton_data();
    void addButton();
    void refreshButton_data();
    void refreshButton();
    void openerResults_data();
    void openerResults();
    void caseHoraireEditorResult_data();
    void caseHoraireEditorResult();
    void previousAndNext_data();
    void previousAndNext();
};

// Each account type against each guarded section: the clients, breeds and
// services items of the bar, and the settings and exports of the side menu.
void TestTabAccess::accessRule_data()
{
    // Column names and types must match the QFETCH lines of accessRule(); a mismatch shows up at
    // run time, not when compiling.
    QTest::addColumn<QString>("typeCompte");
    QTest::addColumn<QString>("adminPassword");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("typed");    // the prompt's entry; "" when none is asked
    QTest::addColumn<QString>("expected"); // "open", "refused", "nothing", "prompt stays"

    // The one-character entries are tab numbers, the longer ones the titles of the pages that
    // open. accessRule() tells them apart by length, so a tab number of two digits would be taken
    // for a page title.
    const QStringList sections = {u"1"_s, u"2"_s, u"3"_s, u"Paramètres"_s, u"Export CSV (Excel)"_s};
    for (const QString &section : sections) {
        const QByteArray s = section.toUtf8();
        QTest::newRow(("admin " + s).constData()) << u"admin"_s << u"admin123"_s << section << QString() << u"open"_s;
        QTest::newRow(("autonome " + s).constData())
            << u"autonome"_s << u"admin123"_s << section << QString() << u"open"_s;
        QTest::newRow(("public right " + s).constData())
            << u"public"_s << u"admin123"_s << section << u"admin123"_s << u"open"_s;
        // The entry differs from the password by its capital A alone, so this row holds the
        // comparison to being case-sensitive.
        QTest::newRow(("public wrong " + s).constData())
            << u"public"_s << u"admin123"_s << section << u"Admin123"_s << u"prompt stays"_s;
        QTest::newRow(("user " + s).constData()) << u"user"_s << u"admin123"_s << section << QString() << u"refused"_s;
        QTest::newRow(("single " + s).constData())
            << u"single"_s << u"admin123"_s << section << QString() << u"refused"_s;
        // A type the rule does not know opens nothing and shows no refusal either: the marker is
        // the one dialog expected.
        QTest::newRow(("unknown " + s).constData())
            << u"gerant"_s << u"admin123"_s << section << QString() << u"nothing"_s;
    }
    // Here the empty entry does not mean that no prompt is asked: the account is "public", so the
    // prompt comes up and is confirmed with nothing typed. An empty entry equals an empty password
    // and lets the user in.
    QTest::newRow("public, empty administrator password, empty entry")
        << u"public"_s << QString() << u"2"_s << QString() << u"open"_s;
    // The blank at the end must count: trimming the entry would turn "admin123 " into the right
    // password.
    QTest::newRow("public, password with a blank")
        << u"public"_s << u"admin123"_s << u"3"_s << u"admin123 "_s << u"prompt stays"_s;
}

// Runs one row through the rule by the way a user would reach the section, answers the prompt if
// the type is "public", then checks both what opened and which dialogs stand on screen.
void TestTabAccess::accessRule()
{
    QFETCH(QString, typeCompte);
    QFETCH(QString, adminPassword);
    QFETCH(QString, section);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    MainScreenFixture f(FixtureData::Demo, typeCompte);
    f.service.store().params.setPassword(adminPassword);
    // A "single" account is tied to one groomer, so it gets the id of the first one in the store.
    // This is done before open(), as is the password, so that the main screen starts from these
    // values.
    if (typeCompte == u"single"_s)
        f.service.store().account.idToiletteur = f.service.store().toiletteurs.first().idToiletteur();
    MainCalendar *main = f.open();
    // "2" is tapped as item 2 of the bar; "Paramètres" goes through runWithAccess(), which takes
    // the page opener as a callback. Both ways must give the same outcome for the same account.
    const bool isTab = section.size() == 1;
    if (isTab)
        main->onItemTapped(section.toInt());
    else if (section == u"Paramètres"_s)
        main->runWithAccess([main] { main->listActions().openParamAppPage(); });
    else
        main->runWithAccess([main] { main->listActions().openExportPage(); });

    if (typeCompte == u"public"_s) {
        QDialog *prompt = nullptr;
        // The prompt may come up after the call has returned, so the lookup is repeated until it
        // finds one. The assignment sits inside the macro so that each attempt renews the pointer.
        QTRY_VERIFY((prompt = f.shownDialog(u"passwordDialog"_s)));
        auto *field = prompt->findChild<QLineEdit *>(u"passwordField"_s);
        QVERIFY(field);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QTest::keyClicks(field, typed);
        f.button(prompt, u"ouvrir"_s)->click();
        // A wrong entry must leave the prompt open with its error label showing. It is left
        // standing on purpose: its title is expected in the dialog list further down.
        if (expected == u"prompt stays"_s) {
            QVERIFY(prompt->isVisible());
            QVERIFY(prompt->findChild<QLabel *>(u"passwordError"_s)->isVisible());
        }
    }
    // The marker gives the absence of a dialog a meaning. Titles are read once it has come up, and
    // it stands last in the expected lists, so a refusal caused by the tap has had its turn by
    // then.
    f.awaitMarkerDialog();
    const QStringList dialogs = MainScreenFixture::shownDialogTitles();

    // For section "2" the selected tab must be 2; for "Paramètres" the placeholder on top must
    // bear that title. The result is compared with the expectation both ways, so a section opened
    // by mistake fails as well.
    const bool opened = isTab ? int(main->selectedTab()) == section.toInt() : currentPageTitle(f) == section;
    QCOMPARE(opened, expected == u"open"_s);
    // A section kept closed must leave no trace: the calendar tab is still selected and no page
    // lies over the main screen.
    if (!opened) {
        QCOMPARE(int(main->selectedTab()), 0);
        QCOMPARE(f.navigator.currentPage(), main);
    }
    if (expected == u"refused"_s) {
        QCOMPARE(dialogs, (QStringList{u"Accès refusé"_s, u"marker"_s}));
        // The loop alone would pass if no refusal dialog were found; the title list compared just
        // before makes sure that there is one whose message can be checked.
        for (QWidget *w : QApplication::allWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(w);
            if (dialog && dialog->isVisible() && f.labelText(dialog, u"dialogTitle"_s) == u"Accès refusé"_s)
                QCOMPARE(f.labelText(dialog, u"dialogMessage"_s),
                         u"Vous n'avez pas l'autorisation sur cette section"_s);
        }
    } else if (expected == u"prompt stays"_s) {
        QCOMPARE(dialogs, (QStringList{u"<password>"_s, u"marker"_s}));
    } else {
        QCOMPARE(dialogs, QStringList{u"marker"_s});
    }
}

// The rule runs at every tap: a "public" account is asked again, and the
// list is asked for again once it is let in.
void TestTabAccess::tapOnTheShownTabAsksAgain()
{
    MainScreenFixture f(FixtureData::Demo, u"public"_s);
    MainCalendar *main = f.open();
    // The first tap goes from the calendar to tab 2, the second hits the tab already shown. Both
    // must bring up the prompt, and the number of breed searches must follow the taps: 1, then 2.
    for (int tap = 1; tap <= 2; ++tap) {
        main->onItemTapped(2);
        QDialog *prompt = nullptr;
        QTRY_VERIFY((prompt = f.shownDialog(u"passwordDialog"_s)));
        QTest::keyClicks(prompt->findChild<QLineEdit *>(u"passwordField"_s), u"admin123"_s);
        f.button(prompt, u"ouvrir"_s)->click();
        QCOMPARE(int(main->selectedTab()), 2);
        QTRY_COMPARE(f.count(u"searchRace.php"_s), tap);
        // The list has to be idle before the next tap, so that the second search is a request of
        // its own and not mixed up with a load still running.
        QTRY_VERIFY(!f.tab(2)->isBusy());
    }
}

// The account type is "" until the re-validation answers: nothing opens.
void TestTabAccess::noGuardedSectionBeforeTheAccount()
{
    MainScreenFixture f(FixtureData::Demo);
    Fault slow;
    // The delay keeps the account type empty long enough for the taps below. The fault must be set
    // before the main screen is made, since the re-validation belongs to its start.
    slow.delayMs = 400;
    f.service.setFault(u"validateLicenseKeyAndOptions.php"_s, slow);
    auto *main = f.makeMain(f.service.store().account.key);
    f.navigator.push(main);
    // Confirms that the test is still inside the waiting time; with the type already known, the
    // checks below would prove something else.
    QCOMPARE(main->session().typeCompte(), QString());
    main->onItemTapped(1);
    main->runWithAccess([main] { main->listActions().openParamAppPage(); });
    f.awaitMarkerDialog();
    QCOMPARE(MainScreenFixture::shownDialogTitles(), QStringList{u"marker"_s});
    QCOMPARE(int(main->selectedTab()), 0);
    QCOMPARE(f.navigator.currentPage(), main);
    // The type does arrive in the end, which shows that the sections stayed closed because of the
    // wait and not because validation had failed.
    QTRY_COMPARE(main->session().typeCompte(), u"admin"_s);
}

// A "public" account cannot be let in by an empty entry matching a record
// that has not arrived.
void TestTabAccess::passwordPromptRefusedWithoutSettings()
{
    MainScreenFixture f(FixtureData::Demo, u"public"_s);
    MainCalendar *main = f.open();
    // A default record takes the place of the loaded settings while the account stays "public".
    // This differs from the row with an empty administrator password, where a record exists and
    // the prompt is asked: here the prompt must not come up at all.
    main->session().setParams(ParamAppInfo());
    main->onItemTapped(1);
    QTRY_VERIFY(f.shownDialog(u"simpleAlert"_s));
    QDialog *alert = f.shownDialog(u"simpleAlert"_s);
    QCOMPARE(f.labelText(alert, u"dialogTitle"_s), u"Accès refusé"_s);
    QVERIFY(f.labelText(alert, u"dialogMessage"_s).contains(u"paramètres"_s));
    QVERIFY(!f.shownDialog(u"passwordDialog"_s));
    QCOMPARE(int(main->selectedTab()), 0);
}

// Leaves the calendar, switches it to the month view behind the user's back, then taps item 0: the
// work week must be back and the appointments asked for again.
void TestTabAccess::calendarItemRestoresViewAndReloads()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    // The start-up load has to be over, or its request could be counted as the reload that the tap
    // must cause.
    QTRY_VERIFY(!main->calendar().state().isRefreshing && main->calendar().state().lastViewChange);
    main->setSelectedTab(MainTab(2));
    {
        // The display is copied, changed and handed back through changeDisplay(), so the change
        // takes the same path as one made by the screen.
        CalendarDisplay display = main->calendar().state().display;
        display.calendarView = ScheduleViewKind::Month;
        main->calendar().changeDisplay(display);
    }
    // Noted after the view change, just before the tap. The later check asks for more than this
    // number, not for an exact one, so it does not fix how many requests a reload takes.
    const int loads = f.count(u"getCaseHoraireByToiletteurV14.php"_s);
    main->onItemTapped(0);
    QCOMPARE(int(main->selectedTab()), 0);
    // The stored display and the controller each hold a view; the tap must set both, or the screen
    // and its state would disagree.
    QCOMPARE(main->calendar().state().display.calendarView, ScheduleViewKind::WorkWeek);
    QCOMPARE(main->mainController()->view(), ScheduleViewKind::WorkWeek);
    QTRY_VERIFY(f.count(u"getCaseHoraireByToiletteurV14.php"_s) > loads);
}

// With no boarding groomers on the server, item 4 is refused even to the fixture's default
// account: this condition comes on top of the account rule.
void TestTabAccess::pensionItemNeedsPensionToiletteurs()
{
    MainScreenFixture f(FixtureData::Demo);
    f.service.store().toiletteursPension.clear();
    auto *main = f.makeMain(f.service.store().account.key);
    f.navigator.push(main);
    // Both waits are needed before the tap: the ordinary groomers have arrived and the boarding
    // ones have been asked for. The refusal then comes from the empty boarding list and not from a
    // screen still starting.
    QTRY_VERIFY(!main->session().toiletteurs().isEmpty());
    QTRY_VERIFY(f.count(u"getToiletteurPension.php"_s) == 1);
    main->onItemTapped(4);
    QTRY_VERIFY(f.shownDialog(u"simpleAlert"_s));
    QCOMPARE(f.labelText(f.shownDialog(u"simpleAlert"_s), u"dialogTitle"_s), u"Accès refusé"_s);
    QCOMPARE(int(main->selectedTab()), 0);
}

// The bar's items call the handler; the sixth item's area takes no tap, its
// button carries the waiting-list count.
void TestTabAccess::bottomBarButtons()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    QWidget *bar = onScreen(f, main->bottomNavigationWidget());
    auto *clients = bar->findChild<QToolButton *>(u"navItem1"_s);
    QVERIFY(clients);
    QCOMPARE(clients->text(), u"Client"_s);
    clients->click();
    QCOMPARE(int(main->selectedTab()), 1);

    QWidget *moreArea = bar->findChild<QWidget *>(u"navItem5"_s);
    // The point (2, 2) lies in the corner of the area, meant to miss the button inside it. Tab 1
    // was selected just before, so a tap that did get through would show as a change of tab.
    QTest::mouseClick(moreArea, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(int(main->selectedTab()), 1);
    QVERIFY(!f.shownMenu(u"moreMenu"_s));

    // The count comes with a server answer, so it is awaited before redraw() brings the badge up
    // to date. Reading the badge earlier could show the state from before the answer.
    QTRY_COMPARE(main->listActions().state().nbListeAttente, int(f.service.store().attentes.size()));
    main->redraw();
    auto *badge = bar->findChild<QLabel *>(u"countBadge"_s);
    QVERIFY(badge && badge->isVisible());
    QCOMPARE(badge->text(), QString::number(f.service.store().attentes.size()));
    // A count of zero hides the badge instead of showing "0".
    main->listActions().showAttenteCount(0);
    main->redraw();
    QVERIFY(!badge->isVisible());

    bar->findChild<QToolButton *>(u"moreButton"_s)->click();
    QTRY_VERIFY(f.shownMenu(u"moreMenu"_s));
    QStringList values;
    for (QAction *action : f.shownMenu(u"moreMenu"_s)->actions())
        values.append(action->data().toString());
    // Comparing lists checks the order of the entries as well as their values. These values are
    // what the menu hands on, as in applyTemplateToiletteurs(), which passes "horaire" to the
    // handler directly.
    QCOMPARE(values, (QStringList{u"listeAttente"_s, u"modeleHoraire"_s, u"horaire"_s, u"depense"_s, u"recu"_s}));
    f.shownMenu(u"moreMenu"_s)->close();
}

// Four of the five menu values lead to a sub-page, numbered 6 to 9. The fifth, "horaire", opens a
// page of its own and is covered by applyTemplateToiletteurs().
void TestTabAccess::moreMenu_data()
{
    QTest::addColumn<QString>("typeCompte");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("subPage");
    QTest::newRow("waiting list") << u"admin"_s << u"listeAttente"_s << 6;
    QTest::newRow("templates") << u"admin"_s << u"modeleHoraire"_s << 7;
    QTest::newRow("expenses, user") << u"user"_s << u"depense"_s << 8;
    QTest::newRow("receipts, single") << u"single"_s << u"recu"_s << 9;
}

// The more menu's pages check no account type.
void TestTabAccess::moreMenu()
{
    QFETCH(QString, typeCompte);
    QFETCH(QString, value);
    QFETCH(int, subPage);
    MainScreenFixture f(FixtureData::Demo, typeCompte);
    // Set for every row, though it is the "single" account that is tied to a groomer; this way the
    // rows share one setup.
    f.service.store().account.idToiletteur = f.service.store().toiletteurs.first().idToiletteur();
    MainCalendar *main = f.open();
    onScreen(f, main->bottomNavigationWidget())->findChild<QToolButton *>(u"moreButton"_s)->click();
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = f.shownMenu(u"moreMenu"_s)));
    f.menuAction(menu, value)->trigger();
    // All these pages share tab 5, so the tab alone does not tell which one is shown; the sub-page
    // number does.
    QCOMPARE(int(main->selectedTab()), 5);
    QCOMPARE(int(main->selectedSubPage()), subPage);
}

void TestTabAccess::applyTemplateToiletteurs_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("column"); // idToiletteurColonne
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("preselected");
    QTest::newRow("clients tab, column of Marc")
        << 1 << u"12"_s << QStringList{u"Julie"_s, u"Marc"_s, u"Sophie"_s, u"Tous"_s} << u"Marc"_s;
    // A column that is not among the groomers searched preselects no one.
    QTest::newRow("no column touched yet: no one")
        << 0 << u"1"_s << QStringList{u"Julie"_s, u"Marc"_s, u"Sophie"_s, u"Tous"_s} << QString();
    // Column "22" belongs to Chenil B and is found among the boarding groomers. The next row uses
    // Marc's "12" on the same tab and finds no one: the tab decides which list is searched.
    QTest::newRow("boarding tab") << 4 << u"22"_s << QStringList{u"Chenil A"_s, u"Chenil B"_s, u"Tous"_s}
                                  << u"Chenil B"_s;
    QTest::newRow("boarding tab, a calendar column")
        << 4 << u"12"_s << QStringList{u"Chenil A"_s, u"Chenil B"_s, u"Tous"_s} << QString();
}

// "Appliquer horaire": the groomer lists of the tab, the date the calendar
// menus work on; the tab stays.
void TestTabAccess::applyTemplateToiletteurs()
{
    QFETCH(int, tab);
    QFETCH(QString, column);
    QFETCH(QStringList, names);
    QFETCH(QString, preselected);
    MainScreenFixture f(FixtureData::Demo);
    // Stays empty until the maker runs, so QVERIFY(opened) tells a page that was not asked for
    // from one opened with default arguments.
    std::optional<HorairePageArgs> opened;
    QString openedKey;
    f.app.pages.install<HorairePageArgs>([&](Session &session, const HorairePageArgs &args) -> QWidget * {
        opened = args;
        openedKey = session.license();
        return new QWidget;
    });
    MainCalendar *main = f.open();
    // Waits for the groomer chosen at start-up, so that the tab, column and date set below are not
    // overtaken by the opening of the screen.
    QTRY_COMPARE(main->calendar().state().toiletteurs.nomToiletteur, u"Julie"_s);
    main->setSelectedTab(MainTab(tab));
    main->calendar().touchColumn(column);
    // The time of day is given too, and whole date-times are compared below, so the selected time
    // must reach the page together with the day.
    main->calendar().selectDate(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
    main->onMoreMenuSelected(u"horaire"_s);
    QVERIFY(opened);
    QCOMPARE(opened->toiletteurs.prenoms(), names);
    QCOMPARE(opened->nomToiletteur, preselected);
    // The last entry is "Tous", which has a different id in each list: "1002" for boarding and
    // "1001" for the others. The name alone would not show that the wrong one was passed.
    QCOMPARE(opened->toiletteurs.records().last().idToiletteur(), tab == 4 ? u"1002"_s : u"1001"_s);
    QCOMPARE(opened->date, main->calendar().state().selectedDate);
    QCOMPARE(openedKey, f.service.store().account.key);
    QCOMPARE(main->calendar().state().menuDate, main->calendar().state().selectedDate);
    QCOMPARE(int(main->selectedTab()), tab);
}

// Tabs 0 to 4 go with sub-page 0; within tab 5 the sub-page decides. An empty page title means
// that the button must be hidden, as on the calendar, boarding and receipts.
void TestTabAccess::addButton_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("subPage");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("page"); // the placeholder's title; "" for no button
    QTest::newRow("calendar") << 0 << 0 << QString() << QString();
    QTest::newRow("clients") << 1 << 0 << u"Nouv. Client"_s << u"Client"_s;
    QTest::newRow("breeds") << 2 << 0 << u"Nouv. Race"_s << u"Race"_s;
    QTest::newRow("services") << 3 << 0 << u"Nouv. Soin"_s << u"Soin"_s;
    QTest::newRow("boarding") << 4 << 0 << QString() << QString();
    QTest::newRow("waiting list") << 5 << 6 << u"Ajout de client à la liste d'attente"_s << u"Liste d'attente"_s;
    QTest::newRow("templates") << 5 << 7 << u"Ajout d'un modèle horaire"_s << u"Modèle horaire"_s;
    QTest::newRow("expenses") << 5 << 8 << u"Ajouter dépense"_s << u"Dépense"_s;
    QTest::newRow("receipts") << 5 << 9 << QString() << QString();
}

// The add button's tooltip and the new record's page ("0" for a new one).
void TestTabAccess::addButton()
{
    QFETCH(int, index);
    QFETCH(int, subPage);
    QFETCH(QString, tooltip);
    QFETCH(QString, page);
    MainScreenFixture f(FixtureData::Demo);
    QStringList ids;
    // These makers note the id they are given and return no page. One shared list serves all of
    // them, so a wrong maker, or a second call, shows in the final comparison.
    f.app.pages.install<ClientPageArgs>([&ids](Session &, const ClientPageArgs &a) -> QWidget * {
        ids << a.idClient;
        return nullptr;
    });
    f.app.pages.install<RacePageArgs>([&ids](Session &, const RacePageArgs &a) -> QWidget * {
        ids << a.idRace;
        return nullptr;
    });
    f.app.pages.install<SoinsPageArgs>([&ids](Session &, const SoinsPageArgs &a) -> QWidget * {
        // Two fields are joined with a bar so that one string checks both: id "0" with no service
        // code gives "0|".
        ids << a.idSoins + u"|"_s + a.codeSoins;
        return nullptr;
    });
    f.app.pages.install<AttentePageArgs>([&ids](Session &, const AttentePageArgs &a) -> QWidget * {
        ids << a.idAttente + u"|"_s + a.idCaseHoraire;
        return nullptr;
    });
    f.app.pages.install<ModeleHorairePageArgs>([&ids](Session &, const ModeleHorairePageArgs &a) -> QWidget * {
        ids << a.idModeleHoraire;
        return nullptr;
    });
    f.app.pages.install<DepensePageArgs>([&ids](Session &, const DepensePageArgs &a) -> QWidget * {
        ids << a.idDepense;
        return nullptr;
    });
    MainCalendar *main = f.open();
    // The buttons go on screen before the tab changes, because a child of a hidden widget does not
    // count as visible whatever the tab asks for.
    QWidget *buttons = onScreen(f, main->floatingButtonsWidget());
    // The sub-page is set first so that the change to tab 5 already finds the right one.
    main->setSelectedSubPage(SubPage(subPage));
    main->setSelectedTab(MainTab(index));
    auto *add = buttons->findChild<QToolButton *>(u"fabAdd"_s);
    QCOMPARE(main->getFabTooltip(), tooltip);
    QCOMPARE(add->isVisible(), !page.isEmpty());
    if (page.isEmpty())
        return;
    QCOMPARE(add->toolTip(), tooltip);
    add->click();
    QCOMPARE(currentPageTitle(f), page); // the maker gave no page: the placeholder stands
    // The services give "0|" and the waiting list "0|0", for its entry and its appointment; the
    // other pages give a plain "0".
    const QString expectedIds = index == 3 ? u"0|"_s : (subPage == 6 ? u"0|0"_s : u"0"_s);
    QCOMPARE(ids, QStringList{expectedIds});
}

// The two flags are crossed on the calendar: a running load makes the button do nothing, but with
// the offline look on it asks again even while the load flag is set. The index for receipts is 9,
// the number showTab() takes for that sub-page.
void TestTabAccess::refreshButton_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("refreshing");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("requests");
    QTest::newRow("calendar, idle") << 0 << false << false << u"getCaseHoraireByToiletteurV14.php"_s << 1;
    QTest::newRow("calendar, a load running") << 0 << true << false << u"getCaseHoraireByToiletteurV14.php"_s << 0;
    QTest::newRow("calendar, offline") << 0 << true << true << u"getCaseHoraireByToiletteurV14.php"_s << 1;
    QTest::newRow("breeds") << 2 << false << false << u"searchRace.php"_s << 1;
    QTest::newRow("receipts") << 9 << false << false << u"getCaseHoraireRecuV1.php"_s << 1;
}

void TestTabAccess::refreshButton()
{
    QFETCH(int, index);
    QFETCH(bool, refreshing);
    QFETCH(bool, offline);
    QFETCH(QString, script);
    QFETCH(int, requests);
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    // A start-up load still running could change the flags set below when it ends, and add a
    // request to the count.
    QTRY_VERIFY(!main->calendar().state().isRefreshing && main->calendar().state().lastViewChange);
    if (index > 0)
        f.showTab(index);
    const int before = f.count(script);
    // The flags as loads leave them: a failed one the offline look, one on its way the turning.
    main->calendar().timelineLoadEnded(offline);
    // Set after the load has been reported as ended, so that the row's own value is the one in
    // force at the click.
    main->calendar().showRefreshing(refreshing);
    onScreen(f, main->floatingButtonsWidget())->findChild<QToolButton *>(u"fabRefresh"_s)->click();
    if (requests > 0)
        QTRY_COMPARE(f.count(script), before + requests);
    // Nothing more asked by the time another list has come.
    f.showTab(index == 2 ? 3 : 2);
    // An exact comparison with no waiting: the other list has loaded meanwhile, so a surplus
    // request would be in the count. Breeds switch to tab 3 instead of 2, as showing their own
    // list again would ask for their script.
    QCOMPARE(f.count(script), before + requests);
}

void TestTabAccess::openerResults_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("result"); // "<none>": left by the back arrow
    QTest::addColumn<bool>("toast");
    QTest::addColumn<QString>("refetched"); // the script asked again, "" none

    // Pairs each opener with the script of its list; the loop makes four rows of each pair, 24 in
    // all.
    const struct {
        const char *opener;
        const char *script;
    } openers[] = {{"race", "searchRace.php"},          {"modeleHoraire", "searchModeleHoraire.php"},
                   {"depense", "searchDepense_V1.php"}, {"client", "searchClientV1.php"},
                   {"attente", "searchAttenteV2.php"},  {"soins", "searchSoinsV1.php"}};
    for (const auto &o : openers) {
        const QString name = QString::fromLatin1(o.opener);
        const QString script = QString::fromLatin1(o.script);
        const bool soins = name == u"soins"_s;
        QTest::newRow((name + u" saved"_s).toUtf8().constData()) << name << u"saved"_s << true << script;
        QTest::newRow((name + u" cancel"_s).toUtf8().constData())
            << name << u"cancel"_s << false << (soins ? script : QString());
        QTest::newRow((name + u" back"_s).toUtf8().constData())
            << name << u"<none>"_s << false << (soins ? script : QString());
        // The result must equal "saved" as a whole. "saved~x" merely begins with it, so there is
        // no toast, unlike the appointment editor, whose result is a list of parts.
        QTest::newRow((name + u" other text"_s).toUtf8().constData())
            << name << u"saved~x"_s << false << (soins ? script : QString());
    }
}

// After a page closes: "saved" shows "sauvegardé" and asks for the shown
// list again; anything else changes nothing, but the service editor's
// opener asks for the services again whatever the result.
void TestTabAccess::openerResults()
{
    QFETCH(QString, opener);
    QFETCH(QString, result);
    QFETCH(bool, toast);
    QFETCH(QString, refetched);
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    const QHash<QString, QPair<int, QString>> tabs = {
        {u"race"_s, {2, u"searchRace.php"_s}},          {u"modeleHoraire"_s, {7, u"searchModeleHoraire.php"_s}},
        {u"depense"_s, {8, u"searchDepense_V1.php"_s}}, {u"client"_s, {1, u"searchClientV1.php"_s}},
        {u"attente"_s, {6, u"searchAttenteV2.php"_s}},  {u"soins"_s, {3, u"searchSoinsV1.php"_s}}};
    // The number is a tab up to 3 and a sub-page from 6 on; showTab() accepts both.
    const auto [index, script] = tabs.value(opener);
    ListTab *tab = f.showTab(index);
    const int lists = f.count(script);
    const int counts = f.count(u"getNbAttente_V1.php"_s);
    // Clears a message left from earlier, so that the text read after closing can come from this
    // page alone.
    ToastView::dismiss();
    // Opened from the shown list's first tile, as the user does.
    f.clickTile(tab, 0);
    QVERIFY(qobject_cast<PagePlaceholder *>(f.navigator.currentPage()));
    // Leaving by the back arrow passes no result at all, which is not the same as passing some
    // text; hence two different calls.
    if (result == u"<none>"_s)
        f.navigator.pop();
    else
        f.navigator.pop(result);
    QCOMPARE(f.navigator.currentPage(), main);
    QCOMPARE(f.toastText(), toast ? u"sauvegardé"_s : QString());
    if (!refetched.isEmpty()) {
        QTRY_COMPARE(f.count(script), lists + 1);
        QTRY_VERIFY(!tab->isBusy());
    }
    // A saved waiting-list entry also asks for the count again.
    if (opener == u"attente"_s && toast)
        QTRY_COMPARE(f.count(u"getNbAttente_V1.php"_s), counts + 1);
    // Nothing more asked by the time another list has come.
    f.showTab(index == 2 ? 3 : 2);
    // For "race cancel" the count must be unchanged; for "soins cancel" it must be one higher,
    // because the services are asked for again after any result.
    QCOMPARE(f.count(script), lists + (refetched.isEmpty() ? 0 : 1));
}

void TestTabAccess::caseHoraireEditorResult_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("toast");
    QTest::addColumn<bool>("countAgain");
    // Split at "~", this gives seven parts: the first, "saved", brings the toast, and the last
    // tells whether the waiting list changed.
    QTest::newRow("saved, no waiting-list change") << u"saved~succes~1~2~3~ok~no"_s << true << false;
    // The blanks around the last word belong to the value and must be kept when editing this row.
    QTest::newRow("saved from the waiting list") << u"saved~succes~1~2~3~ok~ updateAttente "_s << true << true;
    QTest::newRow("cancel") << u"cancel"_s << false << false;
    QTest::newRow("back arrow") << u"<none>"_s << false << false;
}

// The appointment editor opened from a receipt: what it is given, and its
// result read by position.
void TestTabAccess::caseHoraireEditorResult()
{
    QFETCH(QString, result);
    QFETCH(bool, toast);
    QFETCH(bool, countAgain);
    MainScreenFixture f(FixtureData::Demo);
    std::optional<CaseHorairePageArgs> args;
    // The arguments are copied out of the maker, since they are checked after the click has
    // returned.
    f.app.pages.install<CaseHorairePageArgs>([&args](Session &, const CaseHorairePageArgs &a) -> QWidget * {
        args = a;
        return new QWidget;
    });
    MainCalendar *main = f.open();
    // Chosen before the receipt is opened, so that the editor can be seen to receive the
    // calendar's current service and not a default.
    main->calendar().chooseSoins(u"TOIL"_s);
    ListTab *receipts = f.showTab(9);
    f.clickTile(receipts, 0);
    QVERIFY(args);
    QCOMPARE(args->idCaseHoraire, receipts->list()->tiles().at(0).key);
    QCOMPARE(args->idAttente, u"0"_s);
    QCOMPARE(args->idClient, QString());
    QCOMPARE(args->codeSoins, u"TOIL"_s);
    QCOMPARE(args->toiletteurs, main->session().toiletteursOfferts(false));
    QCOMPARE(args->start, main->calendar().state().selectedDate);
    // Both counts are noted with the editor open, so that what follows is due to its closing. A
    // plain save adds one receipts request; a save from the waiting list adds one count request as
    // well.
    const int counts = f.count(u"getNbAttente_V1.php"_s);
    const int lists = f.count(u"getCaseHoraireRecuV1.php"_s);
    ToastView::dismiss();
    if (result == u"<none>"_s)
        f.navigator.pop();
    else
        f.navigator.pop(result);
    QCOMPARE(f.toastText(), toast ? u"sauvegardé"_s : QString());
    if (toast)
        QTRY_COMPARE(f.count(u"getCaseHoraireRecuV1.php"_s), lists + 1);
    if (countAgain)
        QTRY_COMPARE(f.count(u"getNbAttente_V1.php"_s), counts + 1);
    f.showTab(2); // nothing more asked by the time another list has come
    QCOMPARE(f.count(u"getNbAttente_V1.php"_s), counts + (countAgain ? 1 : 0));
    QCOMPARE(f.count(u"getCaseHoraireRecuV1.php"_s), lists + (toast ? 1 : 0));
}

void TestTabAccess::previousAndNext_data()
{
    QTest::addColumn<QString>("toiletteur");
    QTest::addColumn<int>("tab");
    // The value -1 stands for the main controller wherever it ends up in the list, so the rows
    // need not know its position.
    QTest::addColumn<QList<int>>("moved"); // the controllers moved back, by groomer index; -1 the main one
    QTest::newRow("Tous: every groomer's calendar") << u"Tous"_s << 0 << QList<int>{0, 1, 2};
    QTest::newRow("one groomer") << u"Marc"_s << 0 << QList<int>{-1};
    QTest::newRow("Tous on the boarding tab: the timeline") << u"Tous"_s << 4 << QList<int>{-1};
}

void TestTabAccess::previousAndNext()
{
    QFETCH(QString, toiletteur);
    QFETCH(int, tab);
    QFETCH(QList<int>, moved);
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    QTRY_VERIFY(!main->calendar().state().isRefreshing && main->calendar().state().lastViewChange);
    main->calendar().onSelectToiletteuse(toiletteur);
    // Choosing a groomer may start a load; it has to end before the dates are noted. The tab is
    // set afterwards, since it decides whether "Tous" moves the groomers' calendars or the
    // timeline.
    QTRY_VERIFY(!main->calendar().state().isRefreshing);
    main->setSelectedTab(MainTab(tab));
    QList<ScheduleController *> controllers = main->calendar().toiletteurControllers();
    // The main controller is added if it is not among the groomers' own, so the ones that must
    // stand still are watched too. With three groomers it gets index 3.
    if (!controllers.contains(main->mainController()))
        controllers.append(main->mainController());
    QList<QDateTime> before;
    for (ScheduleController *c : controllers)
        before.append(c->displayDate());
    main->calendar().gotoPreviousCalendar();
    for (qsizetype i = 0; i < controllers.size(); ++i) {
        const bool isMain = controllers.at(i) == main->mainController();
        const bool expected = moved.contains(int(i)) || (isMain && moved.contains(-1));
        // Checked in both directions: for "Tous" on the calendar, 0, 1 and 2 must show an earlier
        // date and the main one must not; for Marc it is the reverse.
        QCOMPARE(controllers.at(i)->displayDate() < before.at(i), expected);
    }
    // One step forward must undo the step back exactly, for those that moved and for those that
    // did not, so the same set has to move both times.
    main->calendar().gotoNextCalendar();
    for (qsizetype i = 0; i < controllers.size(); ++i)
        QCOMPARE(controllers.at(i)->displayDate(), before.at(i));
}

// Supplies main() with the application object that widgets need. The include after it is required
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestTabAccess)
#include "tst_tabaccess.moc"
