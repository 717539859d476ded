#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include "foundation/ui/multiselectdialog.h"
#include "foundation/ui/plaintext.h"
#include "mainscreen/calendar/calendardatasource.h"
#include "platform/widgets/countbadge.h"
#include "platform/widgets/wheeldatepicker.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;

// Lets the enum travel in a QVariant, which QTest::addColumn and QFETCH need in the view menu
// test. The macro must stand outside any namespace and ahead of that use.
Q_DECLARE_METATYPE(ScheduleViewKind)

namespace
{

// Opens the screen on the given groomer, or on "Tous" for all of them. The screen takes its first
// groomer from the preference, so it is written before open().
MainCalendar *openWith(MainScreenFixture &f, const QString &toiletteur)
{
    MainPrefs::nomToiletteur.write(*f.prefs, toiletteur);
    MainCalendar *main = f.open();
    // QTRY_COMPARE leaves its function with a bare return when it fails, which a function
    // returning a pointer can't compile. The lambda takes that return: a mismatch is recorded as a
    // failure and openWith still hands back the screen.
    [&] { QTRY_COMPARE(main->calendar().state().toiletteurs.nomToiletteur, toiletteur); }();
    return main;
}

// Changes page without going through the side menu. The sub page is set first, so it is already in
// place when the tab changes. It matters to the tests on tab 5, where 6 is the waiting list, 7 the
// templates, 8 the expenses and 9 the receipts.
void showTab(MainCalendar *main, int tab, int subPage = 0)
{
    main->setSelectedSubPage(SubPage(subPage));
    main->setSelectedTab(MainTab(tab));
}

// Reads a search text of the state by its member name, so a data row can say which one its field
// must write. The name must be one of the seven keys: an unknown one yields a null pointer, which
// is dereferenced at the end.
QString searchText(const MainCalendar *main, const QString &name)
{
    // The table holds pointers into the live state and is built anew at each call, so the result
    // is the text as it stands at that moment.
    const QHash<QString, const QString *> texts{
        {u"searchClient"_s, &main->listActions().state().searchClient},
        {u"searchRace"_s, &main->listActions().state().searchRace},
        {u"searchSoins"_s, &main->listActions().state().searchSoins},
        {u"searchAttente"_s, &main->listActions().state().searchAttente},
        {u"searchRecu"_s, &main->listActions().state().searchRecu},
        {u"searchModeleHoraire"_s, &main->listActions().state().searchModeleHoraire},
        {u"searchDepense"_s, &main->listActions().state().searchDepense}};
    return *texts.value(name);
}

// A null badge counts as not shown. isVisible() is also false when a parent is hidden, so the
// answer means something only while the badge's bar is on screen.
bool badgeShown(QWidget *badge)
{
    auto *label = badge ? badge->findChild<QLabel *>(u"countBadge"_s) : nullptr;
    return label && label->isVisible();
}

// Keeps the order of the menu, so comparing the result with a list checks the order and the number
// of entries as well as their wording.
QStringList actionTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->text());
    return texts;
}

// Two groomers called Julie: 11, and 12 (Marc's slots, renamed).
void nameTwoJulies(MainScreenFixture &f)
{
    // Each slot carries its groomer's first name beside the id, so the groomer and her slots are
    // renamed together. The last names stay different, and the bars need them to tell the two
    // apart. Call this before the screen opens, or the first load brings the old names.
    f.service.store().toiletteurs[1].setPrenomToiletteur(u"Julie"_s);
    for (CaseHoraire &slot : f.service.store().cases) {
        if (slot.idToiletteur() == u"12"_s)
            slot.setPrenomToiletteur(u"Julie"_s);
    }
    // The callers compare the ids of the entries shown, so the view is fixed to the week that
    // holds them.
    MainPrefs::lastCalendarView.write(*f.prefs, u"CalendarView.week"_s);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here. A slot ending in _data isn't a test itself: it fills the table for the slot of the same
// name, which then runs once per row.
class TestAppBars : public QObject
{
    Q_OBJECT
private slots:
    void dateJump_data();
    void dateJump();
    void dateJumpInMonthView();
    void viewMenuStoresTheView_data();
    void viewMenuStoresTheView();
    void viewMenuTemplatesAndDayTotal();
    void toiletteurMenuSelectsTheToiletteur();
    void toiletteursShownSideBySide_data();
    void toiletteursShownSideBySide();
    void sameFirstNamesChosenApart_data();
    void sameFirstNamesChosenApart();
    void sameFirstNamesShownApart_data();
    void sameFirstNamesShownApart();
    void longNameKeepsTheMenuNarrow();
    void calendarAndPensionTools_data();
    void calendarAndPensionTools();
    void menuDotFollowsTheVersionCheck();
    void searchBars_data();
    void searchBars();
    void attenteListAndRecusShareOneField();
    void depenseDates_data();
    void depenseDates();
    void listRowMenusClearOfFloatingButtons_data();
    void listRowMenusClearOfFloatingButtons();
    void calendarEntriesClearOfFloatingButtons();
    void entryPointsAwaitingTheirScreens_data();
    void entryPointsAwaitingTheirScreens();
};

void TestAppBars::dateJump_data()
{
    QTest::addColumn<QString>("toiletteur");
    // 0 is the calendar tab and 4 the boarding tab, whose timeline has a controller of its own.
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("one groomer") << u"Julie"_s << 0 << false;
    QTest::newRow("Tous: every groomer's calendar") << u"Tous"_s << 0 << false;
    QTest::newRow("Tous on the boarding tab: the timeline only") << u"Tous"_s << 4 << false;
    QTest::newRow("cancelled") << u"Tous"_s << 0 << true;
}

void TestAppBars::dateJump()
{
    QFETCH(QString, toiletteur);
    QFETCH(int, tab);
    QFETCH(bool, cancel);

    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = openWith(f, toiletteur);
    if (tab == 4)
        f.showPension();
    const QDate today(2024, 5, 15);
    const QDate picked(2024, 6, 20);
    // The two tabs load from different scripts, so the requests to count depend on the tab.
    const QString load = tab == 4 ? u"getCaseHorairePension_V1.php"_s : u"getCaseHoraireByToiletteurV14.php"_s;
    // Counted before the click: opening the screen has already loaded once, and only a higher
    // number shows that the jump loaded again.
    const qsizetype loads = f.requests(load).size();
    // The day of each calendar before the jump, to prove later that the calendars which shouldn't
    // move stayed where they were.
    QList<QDate> before;
    for (ScheduleController *c : std::as_const(main->calendar().toiletteurControllers()))
        before.append(c->displayDate().date());

    QTest::mouseClick(f.visibleButton(u"jumpButton"_s), Qt::LeftButton);
    QTRY_VERIFY(MainScreenFixture::shownDialog(u"dateJumpDialog"_s));
    QDialog *dialog = MainScreenFixture::shownDialog(u"dateJumpDialog"_s);
    auto *calendar = dialog->findChild<QCalendarWidget *>(u"dateJumpCalendar"_s);
    // The dialog opens on the selected date, here the day of the fixture's clock and not that of
    // the machine running the test.
    QCOMPARE(calendar->selectedDate(), today);
    QCOMPARE(calendar->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(2101, 1, 1));
    calendar->setSelectedDate(picked);
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    QTest::mouseClick(buttons->button(cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!MainScreenFixture::shownDialog(u"dateJumpDialog"_s));

    if (cancel) {
        // Cancelling keeps the time of day too: the selection is still at 10:00, while a confirmed
        // jump puts it at midnight of the day picked.
        QCOMPARE(main->calendar().state().selectedDate, QDateTime(today, QTime(10, 0)));
        for (qsizetype i = 0; i < before.size(); ++i)
            QCOMPARE(main->calendar().toiletteurControllers()[i]->displayDate().date(), before[i]);
        return;
    }
    QCOMPARE(main->calendar().state().selectedDate, QDateTime(picked, QTime(0, 0)));
    QCOMPARE(main->mainController()->displayDate().date(), picked);
    // Only "Tous" on the calendar tab moves all three calendars. On the boarding tab the same
    // choice moves the timeline alone.
    const bool everyToiletteur = toiletteur == u"Tous"_s && tab == 0;
    QCOMPARE(main->calendar().toiletteurControllers().size(), 3);
    for (qsizetype i = 0; i < before.size(); ++i) {
        ScheduleController *c = main->calendar().toiletteurControllers()[i];
        // Reads as (everyToiletteur || c is the main controller) ? picked : before[i]. For Julie
        // one controller of the three moves. On the boarding tab the main controller is the
        // timeline's, checked just below, so the groomers' calendars keep their days.
        QCOMPARE(c->displayDate().date(), everyToiletteur || c == main->mainController() ? picked : before[i]);
        if (everyToiletteur)
            QCOMPARE(c->selectedDate(), QDateTime(picked, QTime(0, 0)));
    }
    if (tab == 4) {
        QCOMPARE(main->mainController(), main->pension().controller());
        QCOMPARE(main->pension().controller()->displayDate().date(), picked);
    }
    // The calendars report their new days, and that loads them.
    QTRY_VERIFY(f.requests(load).size() > loads);
    const QString first = f.lastValue(load, u"dateDebut"_s);
    // 2024-06-20 is a Thursday. The calendar in week view loads from the Sunday before it,
    // 2024-06-16, while the boarding timeline loads from the picked day itself.
    QCOMPARE(first, tab == 4 ? u"2024-06-20"_s : u"2024-06-16"_s);
}

void TestAppBars::dateJumpInMonthView()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    // Added before the screen opens, on the day the test will pick, so that the agenda has one
    // known entry to list.
    f.service.store().cases.append(fixtureSlot(u"J6"_s, u"11"_s, u"2024-06-20"_s, u"9"_s, u"10"_s));
    MainPrefs::lastCalendarView.write(*f.prefs, u"CalendarView.month"_s);
    MainCalendar *main = openWith(f, u"Julie"_s);
    ScheduleView *view = f.singleView();
    QVERIFY(view && view->isVisible());
    QCOMPARE(main->mainController()->view(), ScheduleViewKind::Month);
    // The month grid loads whole weeks, Sunday to Saturday. June 1, 2024 is a Saturday, so the
    // first row starts on May 26. June 30 is a Sunday, so the last row ends on July 6. That makes
    // 6 + 30 + 6 = 42 days, or six rows.
    const QDate picked(2024, 6, 20);

    QTest::mouseClick(f.visibleButton(u"jumpButton"_s), Qt::LeftButton);
    QTRY_VERIFY(MainScreenFixture::shownDialog(u"dateJumpDialog"_s));
    QDialog *dialog = MainScreenFixture::shownDialog(u"dateJumpDialog"_s);
    dialog->findChild<QCalendarWidget *>(u"dateJumpCalendar"_s)->setSelectedDate(picked);
    QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!MainScreenFixture::shownDialog(u"dateJumpDialog"_s));

    // The day picked is selected, and the agenda lists its entries once loaded.
    QTRY_COMPARE(MainScreenFixture::range(f.calendarLoads().last()), u"2024-05-26 .. 2024-07-06"_s);
    // The request checked above has only been sent at that point. Its reply must be in before the
    // selection and the agenda are read.
    QVERIFY(f.settle());
    // Only the day is compared, since the time of the selection has no bearing on what the agenda
    // lists.
    QCOMPARE(main->mainController()->selectedDate().date(), picked);
    // The agenda under the month grid lists the entry of the day picked.
    auto *source = qobject_cast<CalendarCaseHoraireDataSource *>(view->dataSource());
    QVERIFY(source);
    // Looks for J6 by hit testing down the middle of the view. It starts two thirds of the way
    // down, at y = 400 in a view 600 high, so that an entry drawn higher up in the grid doesn't
    // count as the agenda's. Steps of 4 pixels are finer than a readable row.
    auto agendaShows = [&] {
        const QRect area = view->viewport()->rect();
        for (int y = area.height() * 2 / 3; y < area.height(); y += 4) {
            const ScheduleHit hit = view->hitTest(QPoint(area.width() / 2, y));
            for (int index : hit.entries) {
                if (hit.element == ScheduleHit::Element::Appointment &&
                    source->entry(index).idCaseHoraire == QLatin1String("J6"))
                    return true;
            }
        }
        return false;
    };
    // Tried again until it succeeds, as the agenda may be laid out a little after the data
    // arrives.
    QTRY_VERIFY(agendaShows());
}

void TestAppBars::viewMenuStoresTheView_data()
{
    QTest::addColumn<QString>("toiletteur");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<ScheduleViewKind>("view");
    QTest::addColumn<QString>("stored");
    // The stored text has the form the screen reads back when it opens, as the tests that write
    // lastCalendarView beforehand rely on. A change of spelling would break saved preferences.
    QTest::newRow("day") << u"Julie"_s << u"Jour"_s << ScheduleViewKind::Day << u"CalendarView.day"_s;
    QTest::newRow("work week") << u"Julie"_s << u"Semaine ouvrable"_s << ScheduleViewKind::WorkWeek
                               << u"CalendarView.workWeek"_s;
    QTest::newRow("month for every Tous calendar")
        << u"Tous"_s << u"Mois"_s << ScheduleViewKind::Month << u"CalendarView.month"_s;
    QTest::newRow("week") << u"Tous"_s << u"Semaine"_s << ScheduleViewKind::Week << u"CalendarView.week"_s;
}

void TestAppBars::viewMenuStoresTheView()
{
    QFETCH(QString, toiletteur);
    QFETCH(QString, entry);
    QFETCH(ScheduleViewKind, view);
    QFETCH(QString, stored);

    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = openWith(f, toiletteur);
    // The screen opens in week view, so choosing "Semaine" at once would pass even if the menu did
    // nothing. Going to the day view first makes it a real change.
    if (view == ScheduleViewKind::Week) {
        main->onViewMenuSelected(u"day"_s);
        QCOMPARE(main->calendar().state().display.calendarView, ScheduleViewKind::Day);
    }
    QTest::mouseClick(f.visibleButton(u"viewMenuButton"_s), Qt::LeftButton);
    QTRY_VERIFY(MainScreenFixture::shownMenu(u"viewMenu"_s));
    QMenu *menu = MainScreenFixture::shownMenu(u"viewMenu"_s);
    // The last two entries are actions and not views. They share the menu but must leave the
    // stored view alone.
    QCOMPARE(actionTexts(menu), (QStringList{u"Jour"_s, u"Semaine"_s, u"Semaine ouvrable"_s, u"Mois"_s,
                                             u"Appliquer horaire"_s, u"Total journée $"_s}));
    QVERIFY(MainScreenFixture::choose(menu, entry));

    QCOMPARE(main->calendar().state().display.calendarView, view);
    // The view to come back to follows the choice as well, or a later return to the calendar would
    // bring back the old one.
    QCOMPARE(main->calendar().state().display.calendarViewOnReturn, view);
    QCOMPARE(f.prefs->textValue(u"lastCalendarView"_s), stored);
    // With "Tous" the calendars stand side by side, so every controller must take the new view and
    // show the selected date. With one groomer only the main controller is on screen.
    if (toiletteur == u"Tous"_s) {
        for (ScheduleController *c : std::as_const(main->calendar().toiletteurControllers())) {
            QCOMPARE(c->view(), view);
            QCOMPARE(c->displayDate(), main->calendar().state().selectedDate);
        }
    } else {
        QCOMPARE(main->mainController()->view(), view);
    }
}

void TestAppBars::viewMenuTemplatesAndDayTotal()
{
    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = openWith(f, u"Marc"_s);
    // Attached before the menu is used, since a spy records only the signals emitted after it is
    // created.
    QSignalSpy total(main, &MainCalendar::statsMessageRequested);
    main->calendar().selectDate(QDateTime(QDate(2024, 5, 17), QTime(13, 30)));

    QTest::mouseClick(f.visibleButton(u"viewMenuButton"_s), Qt::LeftButton);
    QTRY_VERIFY(MainScreenFixture::shownMenu(u"viewMenu"_s));
    QVERIFY(MainScreenFixture::choose(MainScreenFixture::shownMenu(u"viewMenu"_s), u"Total journée $"_s));
    QCOMPARE(total.size(), 1);
    // The first and last day asked for are the same, and the 13:30 of the selection is dropped:
    // only the day counts for a day's total. "12" is Marc's id.
    QCOMPARE(total[0], (QVariantList{u"2024-05-17"_s, u"2024-05-17"_s, u"12"_s}));

    QTest::mouseClick(f.visibleButton(u"viewMenuButton"_s), Qt::LeftButton);
    QTRY_VERIFY(MainScreenFixture::shownMenu(u"viewMenu"_s));
    QVERIFY(MainScreenFixture::choose(MainScreenFixture::shownMenu(u"viewMenu"_s), u"Appliquer horaire"_s));
    // The template screen works on the selected time; the view stays.
    QCOMPARE(main->calendar().state().menuDate, main->calendar().state().selectedDate);
    QCOMPARE(main->calendar().state().display.calendarView, ScheduleViewKind::Week);
}

void TestAppBars::toiletteurMenuSelectsTheToiletteur()
{
    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = openWith(f, u"Julie"_s);
    QCOMPARE(f.findIn<QLabel>(u"calendarBar"_s, u"groomerName"_s)->text(), u"Julie"_s);
    // Choosing which calendars to show makes sense only when several stand side by side, so the
    // button is hidden for a single groomer.
    QVERIFY(!f.findIn<QWidget>(u"calendarBar"_s, u"chooseShownButton"_s)->isVisible());
    const qsizetype loads = f.requests(u"getCaseHoraireByToiletteurV14.php"_s).size();

    QTest::mouseClick(f.visibleButton(u"groomerButton"_s), Qt::LeftButton);
    QTRY_VERIFY(MainScreenFixture::shownMenu(u"groomerMenu"_s));
    QMenu *menu = MainScreenFixture::shownMenu(u"groomerMenu"_s);
    QCOMPARE(actionTexts(menu), (QStringList{u"Julie"_s, u"Marc"_s, u"Sophie"_s, u"Tous"_s}));
    QVERIFY(MainScreenFixture::choose(menu, u"Marc"_s));

    QCOMPARE(main->calendar().state().toiletteurs.nomToiletteur, u"Marc"_s);
    QTRY_VERIFY(f.requests(u"getCaseHoraireByToiletteurV14.php"_s).size() > loads);
    // The name in the menu is turned into an id for the web service: "Marc" is asked for as 12.
    QCOMPARE(f.lastValue(u"getCaseHoraireByToiletteurV14.php"_s, u"idToiletteur"_s), u"12"_s);
    QCOMPARE(f.findIn<QLabel>(u"calendarBar"_s, u"groomerName"_s)->text(), u"Marc"_s);
}

void TestAppBars::toiletteursShownSideBySide_data()
{
    QTest::addColumn<bool>("ok");
    // No row has just some of the boxes ticked: that case is covered by sameFirstNamesShownApart.
    QTest::newRow("OK with none ticked: no calendar at all") << true;
    QTest::newRow("CANCEL changes nothing") << false;
}

void TestAppBars::toiletteursShownSideBySide()
{
    QFETCH(bool, ok);

    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = openWith(f, u"Tous"_s);
    // The first load must be over before the requests are counted, or its own request could pass
    // for the one OK should cause.
    QTRY_VERIFY(!main->calendar().state().isRefreshing);
    const QSet<QString> every{u"11"_s, u"12"_s, u"13"_s};
    QCOMPARE(main->calendar().state().toiletteurs.toiletteursAffiches, every);
    const qsizetype loads = f.requests(u"getCaseHoraireByToiletteurV14.php"_s).size();

    QTest::mouseClick(f.visibleButton(u"chooseShownButton"_s), Qt::LeftButton);
    QTRY_VERIFY(MainScreenFixture::shownDialog(u"shownGroomersDialog"_s));
    auto *dialog = qobject_cast<MultiSelectDialogBase *>(MainScreenFixture::shownDialog(u"shownGroomersDialog"_s));
    QCOMPARE(dialog->title(), u"Toiletteurs à afficher"_s);
    QCOMPARE(dialog->checkBoxes().size(), 3);
    // Each box must start ticked, so one click on each clears them all.
    for (QCheckBox *box : dialog->checkBoxes()) {
        QVERIFY(box->isChecked());
        box->click();
    }
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == (ok ? u"OK"_s : u"CANCEL"_s))
            button->click();
    }
    QTRY_VERIFY(!MainScreenFixture::shownDialog(u"shownGroomersDialog"_s));

    // An empty set is a valid choice and is kept as such, not read as "no choice made" and turned
    // back into everyone.
    QCOMPARE(main->calendar().state().toiletteurs.toiletteursAffiches, ok ? QSet<QString>() : every);
    if (ok) {
        // All groomers again, from the web service.
        QTRY_VERIFY(f.requests(u"getCaseHoraireByToiletteurV14.php"_s).size() > loads);
        QCOMPARE(f.lastValue(u"getCaseHoraireByToiletteurV14.php"_s, u"idToiletteur"_s), u"1001"_s);
    }
}

void TestAppBars::sameFirstNamesChosenApart_data()
{
    // The position in the groomer menu. With two Julies a first name no longer identifies an
    // entry, so the test goes by position and checks the id that comes out.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("label");
    QTest::newRow("the first Julie") << 0 << u"11"_s << QStringList{u"J1"_s, u"J2"_s} << u"Julie Tremblay"_s;
    // M1 was Marc's entry. Renaming changed the first name on it but not the id 12, which decides
    // whose calendar it belongs to.
    QTest::newRow("the second Julie") << 1 << u"12"_s << QStringList{u"M1"_s} << u"Julie Gagnon"_s;
}

void TestAppBars::sameFirstNamesChosenApart()
{
    QFETCH(int, entry);
    QFETCH(QString, id);
    QFETCH(QStringList, shown);
    QFETCH(QString, label);

    MainScreenFixture f(FixtureData::CalendarWeek);
    nameTwoJulies(f);
    // Opened on Sophie so that either Julie is a change of groomer and causes a load. Opened on
    // "Julie", one of the two rows might have nothing to do.
    MainCalendar *main = openWith(f, u"Sophie"_s);
    const qsizetype loads = f.calendarLoads().size();

    QTest::mouseClick(f.visibleButton(u"groomerButton"_s), Qt::LeftButton);
    QTRY_VERIFY(MainScreenFixture::shownMenu(u"groomerMenu"_s));
    QMenu *menu = MainScreenFixture::shownMenu(u"groomerMenu"_s);
    // Told apart by their last names; the others keep their first names alone.
    QCOMPARE(actionTexts(menu), (QStringList{u"Julie Tremblay"_s, u"Julie Gagnon"_s, u"Sophie"_s, u"Tous"_s}));
    // trigger() runs the action but doesn't close the popup as a click would, so the menu is
    // closed by hand.
    menu->actions().at(entry)->trigger();
    menu->close();

    QTRY_VERIFY(f.calendarLoads().size() > loads);
    QVERIFY(f.settle());
    // The id is the real proof: a lookup by first name would send 11 for both rows.
    QCOMPARE(f.lastValue(u"getCaseHoraireByToiletteurV14.php"_s, u"idToiletteur"_s), id);
    QCOMPARE(main->calendar().state().toiletteurs.idToiletteur, id);
    QCOMPARE(f.findIn<QLabel>(u"calendarBar"_s, u"groomerName"_s)->text(), label);
    QVERIFY(f.singleView()->isVisible());
    QCOMPARE(MainScreenFixture::shownIds(f.singleView()), shown);
}

void TestAppBars::sameFirstNamesShownApart_data()
{
    QTest::addColumn<int>("unticked");
    QTest::newRow("the first Julie left out") << 0;
    QTest::newRow("the second Julie left out") << 1;
}

void TestAppBars::sameFirstNamesShownApart()
{
    QFETCH(int, unticked);

    MainScreenFixture f(FixtureData::CalendarWeek);
    nameTwoJulies(f);
    MainCalendar *main = openWith(f, u"Tous"_s);
    QVERIFY(f.settle());
    const qsizetype loads = f.calendarLoads().size();

    // Opens the dialog of shown groomers and returns it. The inner lambda takes the bare return of
    // QTRY_VERIFY, and the assignment inside the condition keeps the result of the last try. If no
    // dialog comes up the result is null, so callers check it before use.
    auto openChoice = [&] {
        QTest::mouseClick(f.visibleButton(u"chooseShownButton"_s), Qt::LeftButton);
        QDialog *shown = nullptr;
        [&] { QTRY_VERIFY((shown = MainScreenFixture::shownDialog(u"shownGroomersDialog"_s))); }();
        return qobject_cast<MultiSelectDialogBase *>(shown);
    };
    // The column titles and the boxes name them apart.
    const QStringList labels{u"Julie Tremblay"_s, u"Julie Gagnon"_s, u"Sophie"_s};
    for (int i = 0; i < 3; ++i) {
        auto *title = main->calendar().getCalendarToiletteur(i)->findChild<QLabel *>(u"calendarColumnTitle"_s);
        QVERIFY(title);
        QCOMPARE(title->text(), labels.at(i));
    }
    auto *dialog = openChoice();
    QVERIFY(dialog);
    QCOMPARE(dialog->checkBoxes().size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(dialog->checkBoxes().at(i)->text(), labels.at(i));
    // Unticks one Julie only. If the choice were kept by first name, both of them would vanish
    // from the row.
    dialog->checkBoxes().at(unticked)->click();
    MainScreenFixture::button(dialog, u"OK"_s)->click();
    QTRY_VERIFY(!MainScreenFixture::shownDialog(u"shownGroomersDialog"_s));
    QTRY_VERIFY(f.calendarLoads().size() > loads);
    QVERIFY(f.settle());
    QCOMPARE(f.lastValue(u"getCaseHoraireByToiletteurV14.php"_s, u"idToiletteur"_s), u"1001"_s);

    // Only that groomer's column goes, and only her box is clear next time.
    const QList<QStringList> entries{{u"J1"_s, u"J2"_s}, {u"M1"_s}, {u"S1"_s}};
    for (int i = 0; i < 3; ++i) {
        // The column left out is hidden but keeps its place in the row: the indexes don't shift,
        // and the line below finds the right entries in all three, the hidden one included.
        QTRY_COMPARE(main->calendar().getCalendarToiletteur(i)->isVisible(), i != unticked);
        QCOMPARE(MainScreenFixture::shownIds(f.columnView(i)), entries.at(i));
    }
    // Opened a second time to see that the boxes are filled from the choice just made and not
    // ticked afresh.
    dialog = openChoice();
    QVERIFY(dialog);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(dialog->checkBoxes().at(i)->isChecked(), i != unticked);
    MainScreenFixture::button(dialog, u"CANCEL"_s)->click();
    QTRY_VERIFY(!MainScreenFixture::shownDialog(u"shownGroomersDialog"_s));
}

// A groomer's name of hundreds of characters: the menu keeps to its room,
// the name stands whole in the entry's tooltip, and the entry still chooses her.
void TestAppBars::longNameKeepsTheMenuNarrow()
{
    MainScreenFixture f(FixtureData::NoSlots);
    // Sixty times nine letters plus 59 spaces makes 599 characters, far wider than any window.
    const QString longName = QStringList(60, u"Marie-Ève"_s).join(u' ');
    // Third groomer of the store, id 13, and so the third entry of the menu. The name is set
    // before opening because the menu is filled from the loaded groomers.
    f.service.store().toiletteurs[2].setPrenomToiletteur(longName);
    MainCalendar *main = openWith(f, u"Julie"_s);
    QTest::mouseClick(f.visibleButton(u"groomerButton"_s), Qt::LeftButton);
    QTRY_VERIFY(MainScreenFixture::shownMenu(u"groomerMenu"_s));
    QMenu *menu = MainScreenFixture::shownMenu(u"groomerMenu"_s);
    // A quarter of the window's width, but never under 160 pixels: 300 for a window 1200 wide, 160
    // for one of 500. The 80 pixels added below leave room for what the menu draws around the
    // text.
    const int room = std::max(160, main->window()->width() / 4);
    QVERIFY2(menu->sizeHint().width() <= room + 80, qPrintable(QString::number(menu->sizeHint().width())));
    QAction *entry = menu->actions().at(2);
    QVERIFY(entry->text().endsWith(u'…'));
    QCOMPARE(entry->toolTip(), plainToolTip(longName));
    // The text is cut short, so this checks that the entry acts on the groomer behind it and not
    // on the words it displays.
    entry->trigger();
    menu->close();
    QTRY_COMPARE(main->calendar().state().toiletteurs.idToiletteur, u"13"_s);
}

void TestAppBars::calendarAndPensionTools_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("toiletteur");
    QTest::addColumn<QSize>("window");
    // Expected only in landscape: the narrow windows of the portrait rows leave the arrows out.
    QTest::addColumn<bool>("turns"); // the previous and next arrows of the bar

    QTest::newRow("calendar, landscape") << 0 << u"Julie"_s << QSize(1200, 800) << true;
    QTest::newRow("calendar, portrait") << 0 << u"Tous"_s << QSize(700, 900) << false;
    QTest::newRow("boarding, landscape") << 4 << u"Julie"_s << QSize(1200, 800) << true;
    QTest::newRow("boarding, portrait") << 4 << u"Julie"_s << QSize(700, 900) << false;
}

void TestAppBars::calendarAndPensionTools()
{
    QFETCH(int, tab);
    QFETCH(QString, toiletteur);
    QFETCH(QSize, window);
    QFETCH(bool, turns);

    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = openWith(f, toiletteur);
    if (tab == 4)
        f.showPension();
    f.navigator.resize(window);
    // Resizing the navigator reaches the main screen through layout events, so the new size is
    // awaited before the bar is looked at.
    QTRY_COMPARE(main->size(), window);

    const QString bar = tab == 4 ? u"boardingBar"_s : u"calendarBar"_s;
    QVERIFY(f.find(bar)->isVisible());
    QCOMPARE(f.findIn(bar, u"previousButton"_s)->isVisible(), turns);
    QCOMPARE(f.findIn(bar, u"nextButton"_s)->isVisible(), turns);
    QVERIFY(f.findIn(bar, u"jumpButton"_s)->isVisible());
    const auto *previous = f.findIn<QAbstractButton>(bar, u"previousButton"_s);
    // The tooltip is read in every row, even where the arrow is hidden. The boarding bar has a
    // shorter text, as its arrow doesn't step by the calendar's week.
    QCOMPARE(previous->toolTip(), tab == 4 ? u"Préc."_s : u"Semaine précédente"_s);
    if (tab == 0) {
        QCOMPARE(f.findIn(bar, u"chooseShownButton"_s)->isVisible(), toiletteur == u"Tous"_s);
        QVERIFY(f.findIn(bar, u"viewMenuButton"_s)->isVisible());
    } else {
        QCOMPARE(f.findIn<QLabel>(bar, u"boardingTitle"_s)->text(), u"Pensions"_s);
    }
}

void TestAppBars::menuDotFollowsTheVersionCheck()
{
    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = f.open();
    // The stand-in knows a newer version than this one.
    QCOMPARE(main->startup().state().latestVersion, u"4.0.0"_s);
    auto *dot = f.findIn<CountBadge>(u"calendarBar"_s, u"menuBadge"_s);
    QVERIFY(badgeShown(dot));

    // The service now reports the version that is running. The check is started by hand, as it
    // would otherwise not run again during the test, and the dot must go once the reply is in.
    f.service.store().latestVersion = MainCalendar::appVersion();
    main->startup().checkLatestVersion();
    QTRY_COMPARE(main->startup().state().latestVersion, MainCalendar::appVersion());
    QVERIFY(!badgeShown(dot));

    // No version known, as before any reply: the dot shows.
    f.service.store().latestVersion.clear();
    main->startup().checkLatestVersion();
    QTRY_COMPARE(main->startup().state().latestVersion, QString());
    QVERIFY(badgeShown(dot));
}

void TestAppBars::searchBars_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("subPage");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("hint");
    // One of the names searchText() knows, so a new row here needs its entry there too.
    QTest::addColumn<QString>("text"); // the state text the field writes

    QTest::newRow("clients") << 1 << 0 << u"clientsBar"_s << u"Recherche client"_s << u"searchClient"_s;
    QTest::newRow("breeds") << 2 << 0 << u"racesBar"_s << u"Recherche race"_s << u"searchRace"_s;
    QTest::newRow("services") << 3 << 0 << u"soinsBar"_s << u"Recherche soins"_s << u"searchSoins"_s;
    // The waiting list and the receipts name the same bar but write different state texts. How
    // they share the field is tested in attenteListAndRecusShareOneField.
    QTest::newRow("waiting list") << 5 << 6 << u"attenteRecuBar"_s << u"Recherche liste d'attente"_s
                                  << u"searchAttente"_s;
    QTest::newRow("templates") << 5 << 7 << u"modelesBar"_s << u"Rechercher horaire"_s << u"searchModeleHoraire"_s;
    QTest::newRow("expenses") << 5 << 8 << u"expensesBar"_s << u"Rechercher dépense"_s << u"searchDepense"_s;
    QTest::newRow("receipts") << 5 << 9 << u"attenteRecuBar"_s << u"Rechercher reçu"_s << u"searchRecu"_s;
}

void TestAppBars::searchBars()
{
    QFETCH(int, tab);
    QFETCH(int, subPage);
    QFETCH(QString, bar);
    QFETCH(QString, hint);
    QFETCH(QString, text);

    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = f.open();
    showTab(main, tab, subPage);
    QVERIFY(f.find(bar)->isVisible());
    auto *field = f.findIn<QLineEdit>(bar, u"searchField"_s);
    auto *clear = f.findIn<QWidget>(bar, u"clearButton"_s);
    QCOMPARE(field->placeholderText(), hint);
    QVERIFY(!clear->isVisible());
    // The side menu opens from every bar.
    QVERIFY(f.findIn(bar, u"menuButton"_s)->isVisible());

    // keyClicks() sends the keys to the field whether it has the focus or not. The focus is set
    // here for the check further down, that redrawing the bar doesn't take it away.
    field->setFocus();
    QTest::keyClicks(field, u"pe"_s);
    QCOMPARE(searchText(main, text), u"pe"_s);
    QVERIFY(clear->isVisible());
    QVERIFY(field->hasFocus()); // typing redraws, the field keeps the keyboard

    QTest::mouseClick(clear, Qt::LeftButton);
    // The clear button must empty both the field and the state text. If only one changed, the list
    // and the bar would disagree.
    QCOMPARE(field->text(), QString());
    QCOMPARE(searchText(main, text), QString());
    QVERIFY(!clear->isVisible());
}

void TestAppBars::attenteListAndRecusShareOneField()
{
    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = f.open();
    showTab(main, 5, 6);
    auto *field = f.findIn<QLineEdit>(u"attenteRecuBar"_s, u"searchField"_s);
    QTest::keyClicks(field, u"Rex"_s);
    QCOMPARE(main->listActions().state().searchAttente, u"Rex"_s);

    // The receipts page shows the same text, and keeps its own search until typed in.
    showTab(main, 5, 9);
    QCOMPARE(field->text(), u"Rex"_s);
    QVERIFY(f.findIn(u"attenteRecuBar"_s, u"clearButton"_s)->isVisible());
    QCOMPARE(main->listActions().state().searchRecu, QString());
    // The key is added to the "Rex" already in the field, so the receipts are searched for "Rexa".
    // Only the page on screen takes the new text: the waiting list keeps "Rex".
    QTest::keyClicks(field, u"a"_s);
    QCOMPARE(main->listActions().state().searchRecu, u"Rexa"_s);
    QCOMPARE(main->listActions().state().searchAttente, u"Rex"_s);

    // "Effacer" on the waiting list lists it whole again.
    showTab(main, 5, 6);
    QTest::mouseClick(f.findIn<QWidget>(u"attenteRecuBar"_s, u"clearButton"_s), Qt::LeftButton);
    QCOMPARE(main->listActions().state().searchAttente, QString());
    // Clearing works on one page at a time as well: the receipts' search survives an "Effacer" on
    // the waiting list.
    QCOMPARE(main->listActions().state().searchRecu, u"Rexa"_s);
    QTRY_COMPARE(f.lastValue(u"searchAttenteV2.php"_s, u"search"_s), QString());
}

void TestAppBars::depenseDates_data()
{
    QTest::addColumn<QString>("field"); // "start" or "end"
    QTest::addColumn<QString>("before");
    // The day the picker must open on, given the text in the field: the same day for 2024-05-01,
    // 2000-01-01 for an empty field, and 1900-01-01 for 1850-03-03, which lies before the range.
    QTest::addColumn<QDate>("wheelStart");
    QTest::addColumn<QDate>("picked");

    QTest::newRow("start from its text") << u"start"_s << u"2024-05-01"_s << QDate(2024, 5, 1) << QDate(2023, 12, 31);
    QTest::newRow("empty end starts at 2000-01-01") << u"end"_s << QString() << QDate(2000, 1, 1) << QDate(2025, 2, 28);
    QTest::newRow("before the range: its first day")
        << u"start"_s << u"1850-03-03"_s << QDate(1900, 1, 1) << QDate(1900, 1, 2);
    // A start after the end is sent as chosen.
    QTest::newRow("start after the end") << u"start"_s << u"2024-05-01"_s << QDate(2024, 5, 1) << QDate(2030, 1, 1);
}

void TestAppBars::depenseDates()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QDate, wheelStart);
    QFETCH(QDate, picked);

    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = f.open();
    // The range offered at first, counted from the screen's day, 2024-05-15: 365 days back, which
    // is May 16 and not May 15 because February 29, 2024 lies between, and 10 days ahead.
    QCOMPARE(main->depenseStart()->text(), u"2023-05-16"_s);
    QCOMPARE(main->depenseEnd()->text(), u"2024-05-25"_s);
    showTab(main, 5, 8);
    QLineEdit *date = field == u"start"_s ? main->depenseStart() : main->depenseEnd();
    QVERIFY(date->isVisible());
    // Put straight into the field, to stand for whatever text the picker finds there when it
    // opens.
    date->setText(before);

    QTest::mouseClick(date, Qt::LeftButton);
    QTRY_VERIFY(MainScreenFixture::shownDialog(u"expenseDatePicker"_s));
    auto *picker = qobject_cast<WheelDatePickerDialog *>(MainScreenFixture::shownDialog(u"expenseDatePicker"_s));
    QCOMPARE(picker->date(), wheelStart);
    picker->setDate(picked);
    picker->accept();

    QCOMPARE(date->text(), picked.toString(Qt::ISODate));
    // Each field has its own key in the request, so swapping the two would be noticed here.
    const QString sent = field == u"start"_s ? u"dateDebut"_s : u"dateFin"_s;
    QTRY_COMPARE(f.lastValue(u"searchDepense_V1.php"_s, sent), picked.toString(Qt::ISODate));
}

void TestAppBars::listRowMenusClearOfFloatingButtons_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("clients") << 1;
    QTest::newRow("services") << 3;
}

void TestAppBars::listRowMenusClearOfFloatingButtons()
{
    QFETCH(int, tab);
    MainScreenFixture f;
    // More rows than the list shows at once.
    QList<ClientInfo> &clients = f.service.store().clients;
    QList<SoinsInfo> &soins = f.service.store().soins;
    for (int i = 0; i < 40; ++i) {
        // A copy of the first client and not a reference to it: append() may move the list's
        // storage, and a reference would then dangle. The service below is copied for the same
        // reason.
        ClientInfo c = clients.first();
        c.setIdClient(QString::number(900 + i));
        // Padded to two digits, Zz00 to Zz39, so that sorting by text gives the same order as by
        // number.
        c.setNomClient(u"Zz%1"_s.arg(i, 2, 10, QLatin1Char('0')));
        clients.append(c);
        SoinsInfo s = soins.first();
        s.setIdSoins(QString::number(900 + i));
        s.setCodeSoins(u"ZZ%1"_s.arg(i, 2, 10, QLatin1Char('0')));
        soins.append(s);
    }
    f.open();
    TileListView *list = f.showTab(tab)->list();
    QWidget *buttons = f.find(u"floatingButtons"_s);
    QVERIFY(buttons && buttons->isVisible());

    // The buttons and the list have different parents, so both rectangles are taken to screen
    // coordinates before they are compared.
    const QRect floating(buttons->mapToGlobal(QPoint(0, 0)), buttons->size());
    const int last = list->tileCount() - 1;
    // Makes sure the added rows really arrived. With a short list nothing would scroll and the
    // checks below would prove little.
    QVERIFY(last > 20);
    // The list keeps its whole height: the buttons float over it, with no
    // band left empty for them.
    const QRect shown(list->viewport()->mapToGlobal(QPoint(0, 0)), list->viewport()->size());
    QVERIFY2(shown.contains(floating),
             qPrintable(u"list ends at %1, buttons end at %2"_s.arg(shown.bottom()).arg(floating.bottom())));
    // Scrolled to its end, the last row shows whole and its menu button
    // comes out from under them.
    QScrollBar *bar = list->verticalScrollBar();
    bar->setValue(bar->maximum());
    // The row must lie wholly inside the viewport. The wait gives the scrolling and the layout
    // time to finish.
    QTRY_VERIFY(list->tileRect(last).top() >= 0 && list->tileRect(last).bottom() < list->viewport()->height());
    // buttonRect() counts from the viewport's corner, so its top left is mapped to the screen like
    // the floating buttons, while the size stays as it is.
    const QRect menu(list->viewport()->mapToGlobal(list->buttonRect(last, u"menu"_s).topLeft()),
                     list->buttonRect(last, u"menu"_s).size());
    QVERIFY2(!menu.intersects(floating), qPrintable(u"menu at %1, buttons at %2"_s.arg(menu.y()).arg(floating.y())));
}

void TestAppBars::calendarEntriesClearOfFloatingButtons()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::lastCalendarView.write(*f.prefs, u"CalendarView.week"_s);
    MainCalendar *main = openWith(f, u"Julie"_s);
    // An entry that ends the last hour of the week's last day, the corner the buttons float over.
    f.service.store().cases.append(fixtureSlot(u"LAST"_s, u"11"_s, u"2024-05-18"_s,
                                               QString::number(main->calendar().state().display.endHour - 1),
                                               QString::number(main->calendar().state().display.endHour)));
    // The entry's hours come from the opened screen's state, so it could only be added after the
    // first load. The calendar is loaded again to pick it up. May 18, 2024 is a Saturday, the last
    // column of a week starting on Sunday.
    main->calendar().reloadCalendar();
    QVERIFY(f.settle());
    ScheduleView *view = f.singleView();
    auto *source = qobject_cast<CalendarCaseHoraireDataSource *>(view->dataSource());
    // Hit tests report entries by their index in the data source, so the index of LAST is looked
    // up first. It stays -1 if the entry wasn't loaded.
    int index = -1;
    for (int i = 0; i < source->count(); ++i) {
        if (source->entry(i).idCaseHoraire == QLatin1String("LAST"))
            index = i;
    }
    QVERIFY(index >= 0);
    QWidget *buttons = f.find(u"floatingButtons"_s);
    QVERIFY(buttons && buttons->isVisible());

    // The calendar keeps its whole height, the buttons floating over it;
    // scrolled to the end of the day, the last entry shows above them.
    const QRect floating(buttons->mapToGlobal(QPoint(0, 0)), buttons->size());
    const QRect shown(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size());
    QVERIFY2(shown.contains(floating),
             qPrintable(u"calendar ends at %1, buttons end at %2"_s.arg(shown.bottom()).arg(floating.bottom())));
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    bool seen = false;
    const QPoint centre = view->viewport()->mapFromGlobal(floating.center());
    // The search runs up the column under the middle of the buttons, from the pixel just above
    // them to the top of the view. Starting lower would count parts of the entry that the buttons
    // cover.
    const int above = view->viewport()->mapFromGlobal(floating.topLeft()).y();
    for (int y = above - 1; y >= 0 && !seen; --y)
        seen = view->hitTest(QPoint(centre.x(), y)).entries.contains(index);
    QVERIFY(seen);
}

void TestAppBars::entryPointsAwaitingTheirScreens_data()
{
    QTest::addColumn<QString>("control"); // a button, or the view menu's entry of that text
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    QTest::newRow("day total") << u"Total journée $"_s << 0 << u"Total journée $"_s
                               << u"Le total de la journée sera bientôt disponible."_s;
}

void TestAppBars::entryPointsAwaitingTheirScreens()
{
    QFETCH(QString, control);
    QFETCH(int, tab);
    QFETCH(QString, title);
    QFETCH(QString, message);

    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = openWith(f, u"Marc"_s);
    if (tab == 4)
        f.showPension();
    // Tells the two kinds of control apart: menu entries such as "Total journée $" contain a
    // space, while the object names of buttons, such as viewMenuButton, don't.
    if (control.contains(u' ')) {
        QTest::mouseClick(f.visibleButton(u"viewMenuButton"_s), Qt::LeftButton);
        QTRY_VERIFY(MainScreenFixture::shownMenu(u"viewMenu"_s));
        QVERIFY(MainScreenFixture::choose(MainScreenFixture::shownMenu(u"viewMenu"_s), control));
    } else {
        QAbstractButton *button = f.visibleButton(control);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Until the screen is there, the user gets an answer, not nothing.
    QTRY_COMPARE(MainScreenFixture::shownDialogTitles(), QStringList{title});
    QCOMPARE(MainScreenFixture::labelText(MainScreenFixture::shownDialog(), u"dialogMessage"_s), message);
    MainScreenFixture::answer(u"fermer"_s);
    // The dialog must close and leave the main screen up, so that the user can carry on.
    QTRY_VERIFY(MainScreenFixture::shownDialogTitles().isEmpty());
    QVERIFY(main->isVisible());
}

// Supplies main() with the application object the widgets need. The .moc file is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestAppBars)
#include "tst_appbars.moc"
