/*
 * Works the main screen's side menu with clicks and keys and checks what comes of it in the
 * display state, the stored preferences, the schedule views, the page stack and the dialogs. Each
 * test that needs the screen builds its own fixture, prepares the preferences or the service's
 * store before open() when the start must see them, then opens the menu. Data rows name a display
 * value as text and a table of accessors turns that name into a read or a write. Results due at
 * once are compared directly; those that follow a request, a dialog or a change of focus are
 * retried.
 */
#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include "foundation/ui/pageplaceholder.h"
#include "mainscreen/frame/legenddialog.h"
#include "mainscreen/login/welcomepage.h"
#include "platform/scheduler/scheduleview.h"
#include "platform/widgets/modalbackdrop.h"
#include "reports/localbackuppage.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;

namespace
{

// The display values the options change, by name.
struct Field {
    // One display value behind a common QVariant face, so that a single test can handle doubles,
    // integers, booleans and texts. get reads the calendar's current state; set goes through the
    // calendar and does not write to the preferences itself.
    std::function<QVariant(const MainCalendar *)> get;
    std::function<void(MainCalendar *, const QVariant &)> set;
};

// Makes one entry of the table: the argument serves both as the key's text and as the member of
// CalendarDisplay. The setter copies the whole display, changes that member and hands the copy to
// changeDisplay(), so the other values stay as they are. The variant is converted to the member's
// own type, so an integer member gets an integer.
#define FRAME_FIELD(name)                                                                                              \
    {                                                                                                                  \
        u"" #name ""_s, Field                                                                                          \
        {                                                                                                              \
            [](const MainCalendar *m) { return QVariant::fromValue(m->calendar().state().display.name); },             \
                [](MainCalendar *m, const QVariant &v) {                                                               \
                    CalendarDisplay display = m->calendar().state().display;                                           \
                    display.name = v.value<std::decay_t<decltype(display.name)>>();                                    \
                    m->calendar().changeDisplay(display);                                                              \
                }                                                                                                      \
        }                                                                                                              \
    }

// Built at the first call and kept for the later ones. A name that is not in the table gives an
// empty Field, and calling its get or set throws std::bad_function_call, so the names in the data
// rows must match these exactly.
const QHash<QString, Field> &fields()
{
    static const QHash<QString, Field> all{
        FRAME_FIELD(fontSize),          FRAME_FIELD(cellHeight),       FRAME_FIELD(echelle),
        FRAME_FIELD(timeInterval),      FRAME_FIELD(infoAbrege),       FRAME_FIELD(groupRdvDay),
        FRAME_FIELD(groupRdvWeek),      FRAME_FIELD(pensionNbDays),    FRAME_FIELD(pensionCellEchelle),
        FRAME_FIELD(pensionTimeFormat), FRAME_FIELD(pensionCellWidth), FRAME_FIELD(mapApp)};
    return all;
}

// The stored value in the type it was written with; invalid when not stored.
QVariant storedValue(const Preferences &prefs, const QString &key, const QVariant &like)
{
    // The invalid variant equals the "none" of the data rows, which is how a row says that nothing
    // may be stored.
    if (!prefs.contains(key))
        return QVariant();
    // The type comes from like, the value expected in the display: with 30.0 the key is read as a
    // double, with true as a boolean. Anything else, such as the map's name, is read as text.
    switch (like.typeId()) {
    case QMetaType::Bool:
        return prefs.boolValue(key, false);
    case QMetaType::Int:
        return prefs.intValue(key, 0);
    case QMetaType::Double:
        return prefs.doubleValue(key, 0);
    default:
        return prefs.textValue(key);
    }
}

// The open menu has the keyboard, whatever came over it: Escape closes it.
void escapeClosesTheMenu(MainScreenFixture &f)
{
    // Waits for the focus to be in the menu, because the key goes to whichever widget has it: sent
    // too early it could close something else, or find no widget at all. The menu must then be
    // closed at once, with no retry.
    QWidget *menu = f.find(u"sideMenu"_s);
    QTRY_VERIFY(menu->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == menu);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!f.main->isSideMenuOpen());
}

// Safe to call again in a test: the section remembers whether it was open, and a click on an open
// one would close it, so the click is made only when the options are not shown.
void openOptions(MainScreenFixture &f)
{
    f.openSideMenu();
    if (!f.main->optionsShown())
        QTest::mouseClick(f.find(u"menuOptions"_s), Qt::LeftButton);
    // On failure the macro returns, which here leaves just the lambda; the failure is still
    // recorded for the test.
    [&] { QTRY_VERIFY(f.find(u"displayOptions"_s)->isVisible()); }();
}

// A click on a button, a row or a box; a drop-down's entry of that text.
bool press(MainScreenFixture &f, const QString &control, const QString &choice = QString())
{
    // A missing or hidden control gives false and not a failed check, so the caller can report it
    // with the control's name.
    QWidget *widget = f.find(control);
    if (!widget || !widget->isVisible())
        return false;
    // An entry of a drop-down is triggered directly, without popping the menu up. Its text must be
    // equal to choice: "30 min" finds the entry, "30min" gives false. For a button without a menu
    // choice is not looked at.
    auto *button = qobject_cast<QToolButton *>(widget);
    if (button && button->menu()) {
        for (QAction *action : button->menu()->actions()) {
            if (action->text() == choice) {
                action->trigger();
                return true;
            }
        }
        return false;
    }
    QTest::mouseClick(widget, Qt::LeftButton);
    return true;
}

ScheduleView *calendarView(MainScreenFixture &f)
{
    return f.find<ScheduleView>(u"calendarSingle"_s);
}

} // namespace

// The slots do not depend on each other's order, as no fixture is shared. A slot ending in _data
// gives the rows of the one with the same name before it.
class TestSideMenu : public QObject
{
    Q_OBJECT
private slots:
    void optionStoredAtOnce_data();
    void optionStoredAtOnce();
    void optionsReachTheViews();
    void autoHeightHoldsUntilRestart();
    void hiddenWeekdays_data();
    void hiddenWeekdays();
    void optionsSectionKeepsItsState();
    void entries_data();
    void entries();
    void trailingButtons();
    void legendRows_data();
    void legendRows();
    void legendOverTheSideMenu();
};

// Each row tells one press: before and after are values of the display, key and stored what the
// preferences hold afterwards. choice is used by the drop-downs alone.
void TestSideMenu::optionStoredAtOnce_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QVariant>("after");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
    QTest::addColumn<QString>("also");    // a value that follows, "" none
    QTest::addColumn<QVariant>("alsoAfter");

    // An invalid variant. In the stored column it means that the key must be absent, in alsoAfter
    // that there is nothing to compare.
    const QVariant none;
    // The interval follows the scale: choosing "30 min" takes echelle from 15.0 to 30.0 and
    // timeInterval to 30, though just the scale's key is checked in the preferences.
    QTest::newRow("scale") << u"optEchelle"_s << u"30 min"_s << u"echelle"_s << QVariant(15.0) << QVariant(30.0)
                           << u"sfCalendarEchelle"_s << QVariant(30.0) << u"timeInterval"_s << QVariant(30);
    // The font moves by half a point: 14.0 becomes 14.5 here and 13.5 in the next row.
    QTest::newRow("font plus") << u"optFontPlus"_s << QString() << u"fontSize"_s << QVariant(14.0) << QVariant(14.5)
                               << u"sfCalendarFontSize"_s << QVariant(14.5) << QString() << none;
    QTest::newRow("font minus") << u"optFontMinus"_s << QString() << u"fontSize"_s << QVariant(14.0) << QVariant(13.5)
                                << u"sfCalendarFontSize"_s << QVariant(13.5) << QString() << none;
    // At 8.0 the button changes nothing and writes nothing: a press without effect must not leave
    // a stored value behind.
    QTest::newRow("font minus at the smallest readable size")
        << u"optFontMinus"_s << QString() << u"fontSize"_s << QVariant(8.0) << QVariant(8.0) << u"sfCalendarFontSize"_s
        << none << QString() << none;
    // A height of -1.0 stands for a view fitted to the screen, so it cannot be counted from. The
    // first press counts from 20 instead: 19 for minus, 21 for plus.
    QTest::newRow("cell minus from a fitted view")
        << u"optCellMinus"_s << QString() << u"cellHeight"_s << QVariant(-1.0) << QVariant(19.0) << u"cellHeight"_s
        << QVariant(19.0) << QString() << none;
    QTest::newRow("cell plus from a fitted view")
        << u"optCellPlus"_s << QString() << u"cellHeight"_s << QVariant(-1.0) << QVariant(21.0) << u"cellHeight"_s
        << QVariant(21.0) << QString() << none;
    // The smallest height is 10: from 11 a press gives 10 and stores it, and in the next row a
    // press at 10 leaves both the display and the preferences alone.
    QTest::newRow("cell minus at 11") << u"optCellMinus"_s << QString() << u"cellHeight"_s << QVariant(11.0)
                                      << QVariant(10.0) << u"cellHeight"_s << QVariant(10.0) << QString() << none;
    QTest::newRow("cell minus at 10") << u"optCellMinus"_s << QString() << u"cellHeight"_s << QVariant(10.0)
                                      << QVariant(10.0) << u"cellHeight"_s << none << QString() << none;
    // This row follows the height, from 35.0 to the -1.0 of a fitted view; the stored scale is
    // checked in autoHeightHoldsUntilRestart().
    QTest::newRow("fit to the screen stores the scale too")
        << u"optFitScreen"_s << QString() << u"cellHeight"_s << QVariant(35.0) << QVariant(-1.0) << u"cellHeight"_s
        << QVariant(-1.0) << QString() << none;
    QTest::newRow("short texts") << u"optInfoAbrege"_s << QString() << u"infoAbrege"_s << QVariant(false)
                                 << QVariant(true) << u"infoAbrege"_s << QVariant(true) << QString() << none;
    // The day and week groupings have a key each, and the two rows start from opposite values, so
    // the box is seen both clearing and setting its own one.
    QTest::newRow("grouping, day view") << u"optGroupDay"_s << QString() << u"groupRdvDay"_s << QVariant(true)
                                        << QVariant(false) << u"groupRdvDay"_s << QVariant(false) << QString() << none;
    QTest::newRow("grouping, week views") << u"optGroupWeek"_s << QString() << u"groupRdvWeek"_s << QVariant(false)
                                          << QVariant(true) << u"groupRdvWeek"_s << QVariant(true) << QString() << none;
    QTest::newRow("boarding days") << u"optPensionNbDays"_s << u"3"_s << u"pensionNbDays"_s << QVariant(7)
                                   << QVariant(3) << u"pensionNbDays"_s << QVariant(3) << QString() << none;
    // The hour labels follow the boarding scale: under an hour they need minutes, so 30 gives
    // "HH:mm", while 60 in the next row gives "HH".
    QTest::newRow("boarding scale 30 min")
        << u"optPensionEchelle"_s << u"30 min"_s << u"pensionCellEchelle"_s << QVariant(60) << QVariant(30)
        << u"pensionCellEchelle"_s << QVariant(30) << u"pensionTimeFormat"_s << QVariant(u"HH:mm"_s);
    QTest::newRow("boarding scale 1h") << u"optPensionEchelle"_s << u"1h"_s << u"pensionCellEchelle"_s << QVariant(30)
                                       << QVariant(60) << u"pensionCellEchelle"_s << QVariant(60)
                                       << u"pensionTimeFormat"_s << QVariant(u"HH"_s);
    // As with the cell height, -1.0 is the fitted width, and the first press counts from 60: 59
    // for minus, 61 for plus.
    QTest::newRow("boarding width minus from fitted")
        << u"optPensionWidthMinus"_s << QString() << u"pensionCellWidth"_s << QVariant(-1.0) << QVariant(59.0)
        << u"pensionCellWidth"_s << QVariant(59.0) << QString() << none;
    QTest::newRow("boarding width plus from fitted")
        << u"optPensionWidthPlus"_s << QString() << u"pensionCellWidth"_s << QVariant(-1.0) << QVariant(61.0)
        << u"pensionCellWidth"_s << QVariant(61.0) << QString() << none;
    // The reset goes back to the fitted width and stores -1.0, it does not remove the key.
    QTest::newRow("boarding width reset")
        << u"optPensionWidthReset"_s << QString() << u"pensionCellWidth"_s << QVariant(150.0) << QVariant(-1.0)
        << u"pensionCellWidth"_s << QVariant(-1.0) << QString() << none;
    // 10 is the smallest width as well, and a press there stores nothing.
    QTest::newRow("boarding width minus at 10")
        << u"optPensionWidthMinus"_s << QString() << u"pensionCellWidth"_s << QVariant(10.0) << QVariant(10.0)
        << u"pensionCellWidth"_s << none << QString() << none;
    QTest::newRow("maps application") << u"optMap"_s << u"Waze"_s << u"mapApp"_s << QVariant(QString())
                                      << QVariant(u"Waze"_s) << u"mapApp"_s << QVariant(u"Waze"_s) << QString() << none;
}

// Puts one display value in its starting state, presses its control and compares display and
// preferences right after, with no wait in between.
void TestSideMenu::optionStoredAtOnce()
{
    QFETCH(QString, control);
    QFETCH(QString, choice);
    QFETCH(QString, field);
    QFETCH(QVariant, before);
    QFETCH(QVariant, after);
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QString, also);
    QFETCH(QVariant, alsoAfter);

    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = f.open();
    // The starting value is set in the display alone. The check that the key is absent, made just
    // before the press, then proves that whatever is stored afterwards came from that press.
    fields()[field].set(main, before);
    // Brings the screen in line with the value just set before its menu is opened.
    main->redraw();
    openOptions(f);
    QVERIFY(!f.prefs->contains(key));

    QVERIFY2(press(f, control, choice), qPrintable(control));
    QCOMPARE(fields()[field].get(main), after);
    // after is passed for its type, not its value, so a row that expects nothing stored still has
    // a type to read with.
    QCOMPARE(storedValue(*f.prefs, key, after), stored);
    if (!also.isEmpty())
        QCOMPARE(fields()[also].get(main), alsoAfter);
    // The side menu stays open on its options.
    QVERIFY(main->isSideMenuOpen());
}

// Follows the options past the display state to the widgets that draw: first the calendar, then
// the boarding timeline with the days it asks the service for.
void TestSideMenu::optionsReachTheViews()
{
    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = f.open();
    ScheduleView *calendar = calendarView(f);
    QVERIFY(calendar);
    openOptions(f);

    QVERIFY(press(f, u"optEchelle"_s, u"30 min"_s));
    QCOMPARE(calendar->timeInterval(), 30);
    QCOMPARE(f.find<QLabel>(u"optEchelleValue"_s)->text(), u"30min"_s);
    // The size is compared with the one before the press, as the labels' size need not be equal to
    // the fontSize option.
    const qreal labels = calendar->scheduleStyle().timeLabelFont.pointSizeF();
    QVERIFY(press(f, u"optFontPlus"_s));
    QVERIFY(calendar->scheduleStyle().timeLabelFont.pointSizeF() > labels);
    QVERIFY(press(f, u"optMap"_s, u"Apple map"_s));
    QCOMPARE(f.find<QLabel>(u"optMapLabel"_s)->text(), u"Map :  Apple map"_s);

    // The boarding settings show on the timeline.
    main->closeSideMenu();
    // The menu is closed before changing screen, then opened again. openOptions() finds the
    // section still open from before and does not click it.
    f.showPension();
    auto *timeline = f.find<ScheduleView>(u"boardingView"_s);
    openOptions(f);
    QCOMPARE(f.find<QLabel>(u"optPensionNbDaysValue"_s)->text(), u"7 Jour"_s);
    // A scale of "2h" becomes an interval of 120 minutes, shown as "120min", and keeps the pattern
    // without minutes; going to 30 brings the minutes back.
    QVERIFY(press(f, u"optPensionEchelle"_s, u"2h"_s));
    QCOMPARE(timeline->timeInterval(), 120);
    QCOMPARE(timeline->scheduleStyle().timeLabelPattern, u"HH"_s);
    QCOMPARE(f.find<QLabel>(u"optPensionEchelleValue"_s)->text(), u"120min"_s);
    QVERIFY(press(f, u"optPensionEchelle"_s, u"30 min"_s));
    QCOMPARE(timeline->scheduleStyle().timeLabelPattern, u"HH:mm"_s);

    // Counted before the press, so that the request for the new range can be told from those made
    // earlier.
    const qsizetype loads = f.requests(u"getCaseHorairePension_V1.php"_s).size();
    QVERIFY(press(f, u"optPensionNbDays"_s, u"3"_s));
    QCOMPARE(f.find<QLabel>(u"optPensionNbDaysValue"_s)->text(), u"3 Jour"_s);
    QCOMPARE(timeline->visibleDates().size(), 3);
    // The timeline changes at once but its request may leave later, hence the retry. The end date
    // is inclusive: three days ending on 2024-05-17 are the 15th, 16th and 17th.
    QTRY_VERIFY(f.requests(u"getCaseHorairePension_V1.php"_s).size() > loads);
    QCOMPARE(f.lastValue(u"getCaseHorairePension_V1.php"_s, u"dateFin"_s), u"2024-05-17"_s);
}

// Tells apart two ways of setting the height: fitting to the screen is stored and comes back at
// the next start, the automatic height lasts as long as this main screen.
void TestSideMenu::autoHeightHoldsUntilRestart()
{
    MainScreenFixture f(FixtureData::NoSlots);
    // Written before open(), which reads them as it starts; the two compares after it confirm that
    // they were taken.
    MainPrefs::cellHeight.write(*f.prefs, 40.0);
    MainPrefs::sfCalendarEchelle.write(*f.prefs, 30.0);
    MainCalendar *main = f.open();
    QCOMPARE(main->calendar().state().display.cellHeight, 40.0);
    QCOMPARE(main->calendar().state().display.echelle, 30.0);
    openOptions(f);

    // Fitting to the screen stores the scale as it is, and the fitted height.
    f.prefs->remove(u"sfCalendarEchelle"_s);
    // The scale's key has just been removed, so the 30.0 found afterwards was written by this
    // press, from the display's value, and is not the one stored at the start.
    QVERIFY(press(f, u"optFitScreen"_s));
    QCOMPARE(f.prefs->doubleValue(u"sfCalendarEchelle"_s, 0), 30.0);
    QCOMPARE(f.prefs->doubleValue(u"cellHeight"_s, 0), -1.0);

    // Sets the height to 25 and the scale to 15 on the screen, but stores just the scale: the
    // preferences keep the -1.0 of the fitted height.
    QVERIFY(press(f, u"optAutoHeight"_s));
    QCOMPARE(main->calendar().state().display.cellHeight, 25.0);
    QCOMPARE(main->calendar().state().display.echelle, 15.0);
    QCOMPARE(main->calendar().state().display.timeInterval, 15);
    QCOMPARE(f.prefs->doubleValue(u"sfCalendarEchelle"_s, 0), 15.0);
    QCOMPARE(f.prefs->doubleValue(u"cellHeight"_s, 0), -1.0);

    // The next start brings back the stored height, and the scale 15.
    MainCalendar *again = f.open();
    // The second open() must give a new main screen over the same preferences. The height is then
    // the stored -1.0 again and not 25, while the scale 15 was stored and stays.
    QVERIFY(again != main);
    QCOMPARE(again->calendar().state().display.cellHeight, -1.0);
    QCOMPARE(again->calendar().state().display.echelle, 15.0);
}

// Days go from 1 for Monday to 7 for Sunday. refused marks the row where the click would leave no
// day to show.
void TestSideMenu::hiddenWeekdays_data()
{
    QTest::addColumn<QList<int>>("hidden"); // stored before the start
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QList<int>>("nonWorkingDays");

    // The last visible day cannot be hidden: with 1 to 6 hidden, a click on 7 leaves the list as
    // it was. In the next row Sunday is still shown, so Saturday may go.
    QTest::newRow("Sunday with every other day hidden")
        << QList<int>{1, 2, 3, 4, 5, 6} << 7 << true << QList<int>{1, 2, 3, 4, 5, 6};
    QTest::newRow("Saturday with Monday to Friday hidden")
        << QList<int>{1, 2, 3, 4, 5} << 6 << false << QList<int>{1, 2, 3, 4, 5, 6};
    QTest::newRow("Monday shown again") << QList<int>{1, 3} << 1 << false << QList<int>{3};
    // A day hidden later goes to the end and the list is not sorted: {7} and a click on 3 give {7,
    // 3}.
    QTest::newRow("Wednesday hidden last") << QList<int>{7} << 3 << false << QList<int>{7, 3};
}

void TestSideMenu::hiddenWeekdays()
{
    QFETCH(QList<int>, hidden);
    QFETCH(int, day);
    QFETCH(bool, refused);
    QFETCH(QList<int>, nonWorkingDays);

    MainScreenFixture f(FixtureData::NoSlots);
    // The array of preferences starts at 0 and the days at 1, hence d - 1: Wednesday, 3, is at
    // index 2.
    for (int d : hidden)
        MainPrefs::hideWeekdays[size_t(d - 1)]->write(*f.prefs, true);
    // Starts in the day view, so that the move to the week after a change, and the absence of one
    // after a refusal, can both be seen.
    MainPrefs::lastCalendarView.write(*f.prefs, u"CalendarView.day"_s);
    MainCalendar *main = f.open();
    QCOMPARE(main->calendar().state().display.calendarView, ScheduleViewKind::Day);
    QCOMPARE(main->calendar().state().display.nonWorkingDays, hidden);
    openOptions(f);

    // The box is named after the preference's own key with "opt_" before it, so one lookup by day
    // gives both the key and the box.
    const QString key = QLatin1String(MainPrefs::hideWeekdays[size_t(day - 1)]->name);
    auto *box = f.find<QCheckBox>(u"opt_"_s + key);
    // A ticked box means a hidden day, so the click ticks the box when the day is not yet in the
    // list and clears it otherwise.
    const bool ticking = !hidden.contains(day);
    QCOMPARE(box->isChecked(), !ticking);
    // Clears what the setup may have stored for this day, so that a key found after the click was
    // written by it.
    f.prefs->remove(key);
    QTest::mouseClick(box, Qt::LeftButton);

    QCOMPARE(main->calendar().state().display.nonWorkingDays, nonWorkingDays);
    // After a refusal the box must be clear again, though the click itself had ticked it: it shows
    // the state and not the last click.
    QCOMPARE(box->isChecked(), refused ? false : ticking);
    if (refused) {
        // A refusal is told to the user in a toast, stores nothing and leaves the day view in
        // place.
        QCOMPARE(MainScreenFixture::toastText(), u"Impossible de cacher toutes les journées"_s);
        QVERIFY(!f.prefs->contains(key));
        QCOMPARE(main->calendar().state().display.calendarView, ScheduleViewKind::Day);
        return;
    }
    // The fallback is the opposite of what is expected, so a missing key fails too: for Monday
    // shown again the expected value is false, the fallback true, and just a stored false passes.
    QCOMPARE(f.prefs->boolValue(key, !ticking), ticking);
    // Any change of the hidden days shows the week.
    QCOMPARE(main->calendar().state().display.calendarView, ScheduleViewKind::Week);
    // The week must be set in each place that holds the view: the display, the view to come back
    // to, the main controller, and the hidden days in the calendar widget itself.
    QCOMPARE(main->calendar().state().display.calendarViewOnReturn, ScheduleViewKind::Week);
    QCOMPARE(main->mainController()->view(), ScheduleViewKind::Week);
    QCOMPARE(calendarView(f)->nonWorkingDays(), nonWorkingDays);
}

// The open or closed state of the options outlives the closing of the menu, whether by a press
// beside it or by Escape, and changes with a click on its own entry.
void TestSideMenu::optionsSectionKeepsItsState()
{
    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = f.open();
    f.openSideMenu();
    QVERIFY(f.find<QLabel>(u"sideMenuHeader"_s)->text().contains(MainCalendar::appVersion()));
    QVERIFY(!f.find(u"displayOptions"_s)->isVisible());

    QTest::mouseClick(f.find(u"menuOptions"_s), Qt::LeftButton);
    QVERIFY(main->optionsShown());
    QVERIFY(f.find(u"displayOptions"_s)->isVisible());

    // A press beside the menu closes it; opened again, the options are still open.
    QWidget *menu = f.find(u"sideMenu"_s);
    // The widget "sideMenu" reaches beyond its panel: a point 20 pixels from its right edge, at
    // half its height, is still inside the widget but beside the entries, and closes the menu.
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(menu->width() - 20, menu->height() / 2));
    QVERIFY(!main->isSideMenuOpen());
    f.openSideMenu();
    QVERIFY(f.find(u"displayOptions"_s)->isVisible());
    QTest::mouseClick(f.find(u"menuOptions"_s), Qt::LeftButton);
    QVERIFY(!main->optionsShown());
    QVERIFY(!f.find(u"displayOptions"_s)->isVisible());

    // Escape closes it as the press beside it does, and the screen keeps the keyboard.
    f.navigator.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.navigator));
    // The key is sent to the widget with the focus, so the menu has to have it first; the window
    // was made active just above for that.
    QTRY_VERIFY(menu->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == menu);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!main->isSideMenuOpen());
    // The focus must come back to the main screen or one of its children. Left on nothing, a
    // keyboard user would have no place to go on from.
    QVERIFY(main->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == main);
}

// The outcome is a small code that entries() takes apart; just "page: " carries more, the title
// expected. The account type decides for the settings and the export: one type gets the page,
// another the alert.
void TestSideMenu::entries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("typeCompte");
    QTest::addColumn<QString>("outcome"); // "page: <title>", "alert", "nothing", "url", "backup", "welcome"

    QTest::newRow("settings, admin") << u"menuParametres"_s << u"admin"_s << u"page: Paramètres"_s;
    QTest::newRow("settings, user") << u"menuParametres"_s << u"user"_s << u"alert"_s;
    QTest::newRow("export, autonome") << u"menuExport"_s << u"autonome"_s << u"page: Export CSV (Excel)"_s;
    QTest::newRow("export, single") << u"menuExport"_s << u"single"_s << u"alert"_s;
    // An account type that is not known gets neither the page nor the refusal.
    QTest::newRow("export, unknown account type") << u"menuExport"_s << u"invité"_s << u"nothing"_s;
    QTest::newRow("update: the download page") << u"menuUpdate"_s << u"admin"_s << u"url"_s;
    QTest::newRow("offline mode") << u"menuOffline"_s << u"admin"_s << u"backup"_s;
    QTest::newRow("log-out") << u"menuLogout"_s << u"admin"_s << u"welcome"_s;
}

// Clicks one entry under one account type and then follows the branch for its outcome. Where
// something opens over the menu, the branch also closes it and checks that the menu is there again
// and answers to Escape.
void TestSideMenu::entries()
{
    QFETCH(QString, entry);
    QFETCH(QString, typeCompte);
    QFETCH(QString, outcome);

    MainScreenFixture f(FixtureData::NoSlots);
    QString handedBackup;
    // Replaces the maker of the backup page with one that keeps the text it was given, so that the
    // test can look at it later, and still returns a real page to push.
    f.app.makeLocalBackupPage = [&handedBackup](const QString &text, const QString &mapApp) -> QWidget * {
        handedBackup = text;
        return new LocalBackupPage(text, mapApp);
    };
    // The account is changed in the service's store before open(), so that the session starts with
    // this type; the compare after it confirms that.
    f.service.store().account.typeCompte = typeCompte;
    if (typeCompte == u"single"_s)
        f.service.store().account.idToiletteur = u"12"_s;
    MainCalendar *main = f.open();
    QCOMPARE(main->session().typeCompte(), typeCompte);
    f.navigator.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.navigator));
    f.openSideMenu();
    QTest::mouseClick(f.find(entry), Qt::LeftButton);

    // mid(6) drops the six characters of "page: ", so "page: Paramètres" leaves "Paramètres" to
    // compare with the page's title.
    if (outcome.startsWith(u"page: "_s)) {
        QTRY_COMPARE(f.navigator.depth(), 2);
        auto *page = qobject_cast<PagePlaceholder *>(f.navigator.currentPage());
        QVERIFY(page);
        QCOMPARE(page->title(), outcome.mid(6));
        // The side menu is still open under the page when it closes.
        f.navigator.pop();
        QTRY_COMPARE(f.navigator.currentPage(), main);
        QVERIFY(main->isSideMenuOpen());
        escapeClosesTheMenu(f);
    } else if (outcome == u"alert"_s) {
        // The alert opens over the menu without pushing a page, so the depth stays 1. Two Escapes
        // are needed, the first for the alert and the second for the menu under it.
        QTRY_VERIFY(MainScreenFixture::shownDialog(u"simpleAlert"_s));
        QDialog *alert = MainScreenFixture::shownDialog(u"simpleAlert"_s);
        QCOMPARE(alert->findChild<QLabel *>(u"dialogTitle"_s)->text(), u"Accès refusé"_s);
        QCOMPARE(alert->findChild<QLabel *>(u"dialogMessage"_s)->text(),
                 u"Vous n'avez pas l'autorisation sur cette section"_s);
        QCOMPARE(f.navigator.depth(), 1);
        // The alert must have the focus before the first Escape, or the key would reach the menu
        // and close it under the alert.
        QTRY_VERIFY(alert->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == alert);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!MainScreenFixture::shownDialog(u"simpleAlert"_s));
        escapeClosesTheMenu(f);
    } else if (outcome == u"nothing"_s) {
        // No refusal has come up by the time a dialog asked for later is up.
        f.awaitMarkerDialog();
        // Proves an absence without a fixed wait: the marker was asked for after the click, so an
        // alert from the click would be in the list of titles beside it.
        QCOMPARE(MainScreenFixture::shownDialogTitles(), QStringList{u"marker"_s});
        QCOMPARE(f.navigator.depth(), 1);
    } else if (outcome == u"url"_s) {
        // Compared with a list of one, so a second opening of the same address would fail as well.
        QCOMPARE(f.system.openedUrls, QList<QUrl>{QUrl(u"https://brevane.test/download"_s)});
    } else if (outcome == u"backup"_s) {
        QTRY_COMPARE(f.navigator.depth(), 2);
        QWidget *viewer = f.navigator.currentPage();
        QCOMPARE(viewer->objectName(), u"localBackupPage"_s);
        // The text handed to the page starts like a JSON array, so it is neither empty nor an
        // error message.
        QVERIFY(handedBackup.startsWith(u'['));
        // Left by Escape, as its back arrow: the menu under it is open again.
        QTRY_VERIFY(viewer->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(f.navigator.currentPage(), main);
        QVERIFY(main->isSideMenuOpen());
        escapeClosesTheMenu(f);
    } else {
        // Logging out has no menu to come back to: the welcome page itself must become the current
        // page.
        QTRY_VERIFY(qobject_cast<WelcomePage *>(f.navigator.currentPage()));
    }
}

// The small buttons within the menu's rows do their own work and not that of the row: they reload
// the settings, make a backup and check the version, while the menu stays open.
void TestSideMenu::trailingButtons()
{
    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = f.open();
    f.openSideMenu();
    QCOMPARE(f.findIn<QLabel>(u"menuOffline"_s, u"rowSubtitle"_s)->text(), u"Dern. sauv. 2024-05-15 10:00:00"_s);

    // Said at once, without waiting for the settings; a new local backup follows them.
    const QString backup = u"getCaseHoraireByToiletteurV14_localBackup.php"_s;
    // Both counts are taken before the first click, because opening the screen may already have
    // made such requests. What follows is checked as a difference from them.
    const qsizetype settings = f.requests(u"getParam_V10.php"_s).size();
    const qsizetype backups = f.requests(backup).size();
    QTest::mouseClick(f.find(u"reloadSettingsButton"_s), Qt::LeftButton);
    // Read straight after the click, with no retry, so the toast may not wait for the reply; the
    // request itself is looked for after it.
    QCOMPARE(MainScreenFixture::toastText(), u"Paramètres mis à jour"_s);
    QCOMPARE(f.navigator.depth(), 1); // the entry itself was not chosen
    QTRY_COMPARE(f.requests(u"getParam_V10.php"_s).size(), settings + 1);
    QTRY_COMPARE(f.requests(backup).size(), backups + 1);

    // The clock is moved on so that the new backup has another time than the 10:00:00 of the
    // first; otherwise an unchanged subtitle would pass.
    f.clock.setNow(QDateTime(QDate(2024, 5, 15), QTime(11, 30)));
    QTest::mouseClick(f.find(u"backupButton"_s), Qt::LeftButton);
    // Two more than at the start: one followed the reload of the settings, the other comes from
    // this click.
    QTRY_COMPARE(f.requests(backup).size(), backups + 2);
    QTRY_COMPARE(f.findIn<QLabel>(u"menuOffline"_s, u"rowSubtitle"_s)->text(), u"Dern. sauv. 2024-05-15 11:30:00"_s);

    // The update entry's dot goes once the latest version is this one.
    QWidget *dot = f.find(u"updateDot"_s);
    QVERIFY(dot->isVisible());
    // The store's version is changed after the dot has been seen, and the dot goes when the check
    // button asks again.
    f.service.store().latestVersion = MainCalendar::appVersion();
    QTest::mouseClick(f.find(u"checkVersionButton"_s), Qt::LeftButton);
    QTRY_VERIFY(!dot->isVisible());
    QVERIFY(main->isSideMenuOpen());
}

// Colours come as texts and are expected as 0xAARRGGBB. The 0 for no colour cannot be mistaken for
// one of the others, as those are opaque with FF in front.
void TestSideMenu::legendRows_data()
{
    QTest::addColumn<QStringList>("colours");  // one status each
    QTest::addColumn<QList<QRgb>>("expected"); // 0: drawn as no colour

    // The "#" is optional: "90be6d" gives the same kind of colour, 0xFF90BE6D, as a text that has
    // it.
    QTest::newRow("with and without #") << QStringList{u"#8ecae6"_s, u"90be6d"_s}
                                        << QList<QRgb>{0xFF8ECAE6, 0xFF90BE6D};
    // QColor knows "orange" by name, yet the legend must not take it: a row without a colour is
    // expected, and the row after it is not affected.
    QTest::newRow("a text that is no colour") << QStringList{u"orange"_s, u"#e63946"_s} << QList<QRgb>{0, 0xFFE63946};
    QTest::newRow("no status loaded") << QStringList() << QList<QRgb>();
}

// Tests the making of the rows alone, with no fixture or window.
void TestSideMenu::legendRows()
{
    QFETCH(QStringList, colours);
    QFETCH(QList<QRgb>, expected);

    QList<StatutInfo> statuts;
    for (const QString &colour : colours) {
        StatutInfo s;
        s.setStatut(u"Statut "_s + colour);
        s.setCouleur(colour);
        statuts.append(s);
    }
    const QList<LegendRow> rows = getLegendeList(statuts);
    // There is one row more than there are statuses: a fixed one at the end explains the darker
    // shade. With no status it is the only row.
    QCOMPARE(rows.size(), colours.size() + 1);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(rows[i].text, statuts[i].statut());
        // The colour may be missing, so it is tested before it is read. The loop runs over
        // expected, which leaves the fixed last row to the two checks below.
        QCOMPARE(rows[i].colour ? rows[i].colour->rgba() : QRgb(0), expected[i]);
    }
    QCOMPARE(rows.last().text, u"Statut plus foncé = Client sur la liste d'attente"_s);
    QCOMPARE(rows.last().colour->rgba(), QRgb(0xFF9E9E9E));
}

// Opens the legend over the side menu twice, to close it once by Escape and once by its button,
// and checks each time that the menu is still open.
void TestSideMenu::legendOverTheSideMenu()
{
    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = f.open();
    f.navigator.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.navigator));
    QCOMPARE(main->calendar().state().listStatut.size(), 8);
    f.openSideMenu();
    QTest::mouseClick(f.find(u"menuLegende"_s), Qt::LeftButton);
    QTRY_VERIFY(MainScreenFixture::shownDialog(u"legendDialog"_s));
    QDialog *legend = MainScreenFixture::shownDialog(u"legendDialog"_s);
    // Framed inside the main window over its dimmed layer, as every dialog.
    QVERIFY(ModalBackdrop::of(legend));
    QCOMPARE(ModalBackdrop::of(legend)->parentWidget(), main->window());

    QStringList texts;
    for (QLabel *label : legend->findChildren<QLabel *>(u"legendText"_s))
        texts.append(label->text());
    // Eight statuses, checked before the click, and the fixed row make nine texts, in the order of
    // the status list.
    QCOMPARE(texts.size(), 9);
    QCOMPARE(texts.first(), main->calendar().state().listStatut.first().statut());
    QCOMPARE(texts.last(), u"Statut plus foncé = Client sur la liste d'attente"_s);

    // Escape closes it as its button does; the side menu under it stays open.
    QTest::keyClick(legend, Qt::Key_Escape);
    QTRY_VERIFY(!MainScreenFixture::shownDialog(u"legendDialog"_s));
    QVERIFY(main->isSideMenuOpen());
    QTest::mouseClick(f.find(u"menuLegende"_s), Qt::LeftButton);
    QTRY_VERIFY(MainScreenFixture::shownDialog(u"legendDialog"_s));
    // The dialog is looked up again after the second opening, as the pointer from the first may no
    // longer be valid.
    legend = MainScreenFixture::shownDialog(u"legendDialog"_s);
    QTest::mouseClick(legend->findChild<QWidget *>(u"legendClose"_s), Qt::LeftButton);
    QTRY_VERIFY(!MainScreenFixture::shownDialog(u"legendDialog"_s));
    QVERIFY(main->isSideMenuOpen());
    // With the legend gone the focus has to return to the menu by itself: this helper waits for it
    // there before it sends Escape.
    escapeClosesTheMenu(f);
}

// Gives the test its main() with a QApplication; the moc output for the Q_OBJECT class above is
// included right after.
QTEST_MAIN(TestSideMenu)
#include "tst_sidemenu.moc"
