// The calendar loads of the main screen against the stand-in: the ranges
// each view and groomer choice ask for, the three-phase load, the newest
// reply winning over an older one that arrives late, failures, and the
// availabilities added to a reload.

#include <QPaintEvent>
#include <QPointer>

#include "foundation/text/utils_time.h"
#include "foundation/ui/toast.h"
#include "support/groomers.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(ScheduleViewKind)

namespace
{

// Faults are set on this script name, and replies and requests are told apart from those of other
// scripts by it.
const QString kV14 = u"getCaseHoraireByToiletteurV14.php"_s;

// One slot of Julie's in the history and one in the following year, away
// from the weeks around the base date.
void addSlotsBeforeAndAfter(MainScreenFixture &f)
{
    // With 15 May shown for one groomer by week, 1 March falls in the past range (1 January to 4
    // May) and 2 September in the following year (from 26 May), so J0 and JF each show that their
    // own phase was merged. They must be in the store before the load that is to return them.
    f.service.store().cases.append(fixtureSlot(u"J0"_s, u"11"_s, u"2024-03-01"_s, u"9"_s, u"10"_s));
    f.service.store().cases.append(fixtureSlot(u"JF"_s, u"11"_s, u"2024-09-02"_s, u"9"_s, u"10"_s));
}

// What the calendars hold: the one-groomer list, or every column of "Tous".
QStringList allShownIds(const MainCalendar *main)
{
    // The state keeps one flat list for a single groomer and one list per column for "Tous". The
    // choice goes by the name in the state, not by the stored preference, so the list read is the
    // one that belongs to the current selection.
    if (main->calendar().state().toiletteurs.nomToiletteur != QLatin1String("Tous"))
        return MainScreenFixture::shownIds(main->calendar().state().listCalendarCaseHoraire);
    QList<CalendarCaseHoraire> all;
    for (const auto &column : main->calendar().state().listCalendarCaseHoraireToiletteur)
        all += column;
    return MainScreenFixture::shownIds(all);
}

// Counts a widget's paints.
// Counts a widget's paints; those only under a widget floating over it (the
// refresh button turning) are the floating widget's, not its own.
class PaintWatch : public QObject
{
public:
    // The callback runs once for each paint that counts, so it must not be empty. Without a
    // floating widget every paint of the watched widget counts.
    explicit PaintWatch(std::function<void()> painted, QWidget *over = nullptr)
        : m_painted(std::move(painted)), m_over(over)
    {
    }

protected:
    // Returns false on every path, so the watched widget still gets its events and draws as usual;
    // the filter only looks on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (m_over && widget && m_over->isVisible()) {
            // Brings the floating widget's rectangle into the watched widget's coordinates by way
            // of the screen, as the two need not share a parent. A paint lying wholly inside it is
            // skipped: with a 40 by 40 button at (700, 500), a rectangle of 20 by 20 at (710, 510)
            // does not count, while a repaint of the whole view reaches outside it and does.
            const QRect under(widget->mapFromGlobal(m_over->mapToGlobal(QPoint(0, 0))), m_over->size());
            if (under.contains(static_cast<QPaintEvent *>(event)->rect()))
                return false;
        }
        m_painted();
        return false;
    }

private:
    std::function<void()> m_painted;
    // Goes null by itself if the floating widget is destroyed first; from then on every paint
    // counts.
    QPointer<QWidget> m_over;
};

} // namespace

class TestCalendarLoads : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void rangeOfEachViewAndToiletteur_data();
    void rangeOfEachViewAndToiletteur();
    void threePhaseRanges_data();
    void threePhaseRanges();
    void threePhaseFailures_data();
    void threePhaseFailures();
    void newestReplyShown();
    void threePhaseGivesWayToNewerLoad();
    void laterPhaseAddsToWhatIsShownNow_data();
    void laterPhaseAddsToWhatIsShownNow();
    void laterPhasesLeaveTheWeekAsDrawn_data();
    void laterPhasesLeaveTheWeekAsDrawn();
    void builtAfterNewerLoadDropped_data();
    void builtAfterNewerLoadDropped();
    void screenClosedWhileBuilding();
    void refusedWhileLoading();
    void failedLoad_data();
    void failedLoad();
    void availabilitiesAdded_data();
    void availabilitiesAdded();
    void remindersOffCalendarTab();
    void tousFollowsTheWeekShown();
    void startupAsksEachRangeOnce_data();
    void startupAsksEachRangeOnce();
    void threePhaseOutlivesRepeatedReport_data();
    void threePhaseOutlivesRepeatedReport();
    void builtWithoutTheScreen();
};

// Runs before each test and each data row. The toast is reached through static calls, so one left
// by an earlier row would otherwise be read as the result of the next.
void TestCalendarLoads::init()
{
    ToastView::dismiss();
}

// The range runs from the first visible day to the last one, and the id 1001 is what is sent for
// "Tous". The base date of the rows is Wednesday 15 May 2024, whose week is Sunday 12 to Saturday
// 18.
void TestCalendarLoads::rangeOfEachViewAndToiletteur_data()
{
    QTest::addColumn<QString>("storedView");
    QTest::addColumn<QString>("storedToiletteur");
    QTest::addColumn<QStringList>("hidden"); // weekdays hidden by the display options
    QTest::addColumn<QString>("toiletteurId");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("shown");

    const QStringList julie{u"J1"_s, u"J2"_s};
    const QStringList none;
    QTest::newRow("week, own groomer") << u"CalendarView.week"_s << QString() << none << u"11"_s
                                       << u"2024-05-12 .. 2024-05-18"_s << julie;
    // The work week leaves out the hidden days only: none hidden, the whole week.
    QTest::newRow("work week") << u"CalendarView.workWeek"_s << u"Marc"_s << none << u"12"_s
                               << u"2024-05-12 .. 2024-05-18"_s << QStringList{u"M1"_s};
    // With Sunday and Saturday hidden the first visible day is Monday 13 and the last Friday 17,
    // so the range shrinks at both ends.
    QTest::newRow("work week, weekend hidden")
        << u"CalendarView.workWeek"_s << u"Julie"_s << QStringList{u"hideSaturday"_s, u"hideSunday"_s} << u"11"_s
        << u"2024-05-13 .. 2024-05-17"_s << julie;
    // Days hidden in the middle do not shorten the range: Sunday 12 and Saturday 18 are still its
    // ends. J1, on Monday 13, is expected although that day is hidden, because the lists compared
    // are what the calendar holds and not which days are drawn.
    QTest::newRow("work week, Monday and Tuesday hidden")
        << u"CalendarView.workWeek"_s << u"Julie"_s << QStringList{u"hideMonday"_s, u"hideTuesday"_s} << u"11"_s
        << u"2024-05-12 .. 2024-05-18"_s << julie;
    QTest::newRow("day") << u"CalendarView.day"_s << u"Julie"_s << none << u"11"_s << u"2024-05-15 .. 2024-05-15"_s
                         << QStringList{u"J2"_s};
    // The grid covers six whole weeks: May 2024 starts on a Wednesday, so it begins on Sunday 28
    // April and ends 41 days later, on 8 June. J9, from the week after the base date, comes in
    // with it.
    QTest::newRow("month grid") << u"CalendarView.month"_s << u"Julie"_s << none << u"11"_s
                                << u"2024-04-28 .. 2024-06-08"_s << QStringList{u"J1"_s, u"J2"_s, u"J9"_s};
    QTest::newRow("week, Tous") << u"CalendarView.week"_s << u"Tous"_s << none << u"1001"_s
                                << u"2024-05-12 .. 2024-05-18"_s << QStringList{u"J1"_s, u"J2"_s, u"M1"_s, u"S1"_s};
    QTest::newRow("work week, Tous, weekend hidden")
        << u"CalendarView.workWeek"_s << u"Tous"_s << QStringList{u"hideSaturday"_s, u"hideSunday"_s} << u"1001"_s
        << u"2024-05-13 .. 2024-05-17"_s << QStringList{u"J1"_s, u"J2"_s, u"M1"_s, u"S1"_s};
    QTest::newRow("day, Tous") << u"CalendarView.day"_s << u"Tous"_s << none << u"1001"_s
                               << u"2024-05-15 .. 2024-05-15"_s << QStringList{u"J2"_s};
}

void TestCalendarLoads::rangeOfEachViewAndToiletteur()
{
    QFETCH(QString, storedView);
    QFETCH(QString, storedToiletteur);
    QFETCH(QStringList, hidden);
    QFETCH(QString, toiletteurId);
    QFETCH(QString, range);
    QFETCH(QStringList, shown);

    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::lastCalendarView.write(*f.prefs, storedView);
    MainPrefs::nomToiletteur.write(*f.prefs, storedToiletteur);
    // The hidden weekdays are plain boolean preferences, set before open() so that the first
    // layout already leaves them out.
    for (const QString &key : hidden)
        f.prefs->setValue(key, true);
    MainCalendar *main = f.open();
    QVERIFY(main);
    // Waits for the request with the wanted range before settling, since the view may report its
    // days after the screen is open. Calling last() needs a list that is not empty, so open() must
    // have sent at least one calendar load by now.
    QTRY_COMPARE(MainScreenFixture::range(f.calendarLoads().last()), range);
    QVERIFY(f.settle());

    const QList<LoggedRequest> loads = f.calendarLoads();
    const LoggedRequest &last = loads.last();
    // Compares the names as an ordered list: a missing, additional or reordered parameter fails.
    QCOMPARE(last.names(), (QStringList{u"license"_s, u"idToiletteur"_s, u"dateDebut"_s, u"dateFin"_s}));
    QCOMPARE(last.value(u"idToiletteur"_s), toiletteurId);
    if (toiletteurId == QLatin1String("1001")) {
        // However many calendars show the range, it is asked for once.
        int asked = 0;
        for (const LoggedRequest &r : loads)
            asked += MainScreenFixture::range(r) == range && r.value(u"idToiletteur"_s) == toiletteurId;
        // Each matching request adds 1 to the sum. With three columns reporting the same days, a
        // load per column would give 3 here.
        QCOMPARE(asked, 1);
    }
    QCOMPARE(allShownIds(main), shown);
    if (toiletteurId == QLatin1String("1001")) {
        // Checks that each column's view was handed its own list from the state. The ids
        // themselves were compared just above, so together the two catch a right state drawn in
        // the wrong column.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(MainScreenFixture::shownIds(f.columnView(i)),
                     MainScreenFixture::shownIds(main->calendar().state().listCalendarCaseHoraireToiletteur.at(i)));
        }
    } else {
        QCOMPARE(MainScreenFixture::shownIds(f.singleView()), shown);
    }
}

// The second range starts the day after the first one ends and runs to the same date a year later;
// the third goes from the requested start to the day before the first one begins. So the three
// meet without gap or overlap. Only the first depends on the view and on the groomer choice.
void TestCalendarLoads::threePhaseRanges_data()
{
    QTest::addColumn<QString>("storedToiletteur");
    QTest::addColumn<ScheduleViewKind>("view");
    QTest::addColumn<QString>("toiletteurId");
    QTest::addColumn<QStringList>("ranges");
    QTest::addColumn<QDate>("day"); // the date shown

    // For "Tous" the first range is the shown week alone, 12 to 18 May. The next phase then starts
    // on 19 May and ends on 19 May 2025, and the past stops on 11 May.
    QTest::newRow("week, Tous") << u"Tous"_s << ScheduleViewKind::Week << u"1001"_s
                                << QStringList{u"2024-05-12 .. 2024-05-18"_s, u"2024-05-19 .. 2025-05-19"_s,
                                               u"2024-01-01 .. 2024-05-11"_s}
                                << QDate(2024, 5, 15);
    // One groomer gets a week more on either side: 12 May less 7 days is 5 May, and 18 May plus 7
    // days is 25 May.
    QTest::newRow("week, one groomer") << u"Julie"_s << ScheduleViewKind::Week << u"11"_s
                                       << QStringList{u"2024-05-05 .. 2024-05-25"_s, u"2024-05-26 .. 2025-05-26"_s,
                                                      u"2024-01-01 .. 2024-05-04"_s}
                                       << QDate(2024, 5, 15);
    QTest::newRow("work week, one groomer")
        << u"Julie"_s << ScheduleViewKind::WorkWeek << u"11"_s
        << QStringList{u"2024-05-05 .. 2024-05-25"_s, u"2024-05-26 .. 2025-05-26"_s, u"2024-01-01 .. 2024-05-04"_s}
        << QDate(2024, 5, 15);
    // Three days on either side of the day shown. For a Wednesday that happens to be the calendar
    // week, 12 to 18 May; the fall back row below, from a Sunday, shows that it is not tied to
    // weeks.
    QTest::newRow("day, one groomer") << u"Julie"_s << ScheduleViewKind::Day << u"11"_s
                                      << QStringList{u"2024-05-12 .. 2024-05-18"_s, u"2024-05-19 .. 2025-05-19"_s,
                                                     u"2024-01-01 .. 2024-05-11"_s}
                                      << QDate(2024, 5, 15);
    // For "Tous" the day view takes just one day on either side, 14 to 16 May.
    QTest::newRow("day, Tous") << u"Tous"_s << ScheduleViewKind::Day << u"1001"_s
                               << QStringList{u"2024-05-14 .. 2024-05-16"_s, u"2024-05-17 .. 2025-05-17"_s,
                                              u"2024-01-01 .. 2024-05-13"_s}
                               << QDate(2024, 5, 15);
    // The month view counts 31 days back and 31 days on from the date shown, not from the edges of
    // the month: 15 May gives 14 April and 15 June.
    QTest::newRow("month") << u"Julie"_s << ScheduleViewKind::Month << u"11"_s
                           << QStringList{u"2024-04-14 .. 2024-06-15"_s, u"2024-06-16 .. 2025-06-16"_s,
                                          u"2024-01-01 .. 2024-04-13"_s}
                           << QDate(2024, 5, 15);
    // Across the daylight-saving changes, the ranges still start on a Sunday
    // and end on a Saturday, whole calendar days apart.
    QTest::newRow("week, one groomer, after spring forward")
        << u"Julie"_s << ScheduleViewKind::Week << u"11"_s
        << QStringList{u"2024-03-03 .. 2024-03-23"_s, u"2024-03-24 .. 2025-03-24"_s, u"2024-01-01 .. 2024-03-02"_s}
        << QDate(2024, 3, 11);
    QTest::newRow("week, Tous, spring forward day")
        << u"Tous"_s << ScheduleViewKind::Week << u"1001"_s
        << QStringList{u"2024-03-10 .. 2024-03-16"_s, u"2024-03-17 .. 2025-03-17"_s, u"2024-01-01 .. 2024-03-09"_s}
        << QDate(2024, 3, 10);
    // 31 days before 31 March 2024 is 29 February, as the year is a leap year, and 31 days after
    // is 1 May. The past therefore ends on 28 February.
    QTest::newRow("month, across spring forward")
        << u"Julie"_s << ScheduleViewKind::Month << u"11"_s
        << QStringList{u"2024-02-29 .. 2024-05-01"_s, u"2024-05-02 .. 2025-05-02"_s, u"2024-01-01 .. 2024-02-28"_s}
        << QDate(2024, 3, 31);
    // Monday 4 November lies in the week of 3 to 9 November, and a week on either side gives 27
    // October to 16 November. In a zone that sets its clocks back on 3 November, adding 24-hour
    // steps to a midnight before the change would end at 23:00 on the day before the one meant.
    QTest::newRow("week, one groomer, after fall back")
        << u"Julie"_s << ScheduleViewKind::Week << u"11"_s
        << QStringList{u"2024-10-27 .. 2024-11-16"_s, u"2024-11-17 .. 2025-11-17"_s, u"2024-01-01 .. 2024-10-26"_s}
        << QDate(2024, 11, 4);
    // Three days on either side of Sunday 3 November: 31 October to 6 November. The range may
    // start and end on any weekday in this view.
    QTest::newRow("day, one groomer, fall back day")
        << u"Julie"_s << ScheduleViewKind::Day << u"11"_s
        << QStringList{u"2024-10-31 .. 2024-11-06"_s, u"2024-11-07 .. 2025-11-07"_s, u"2024-01-01 .. 2024-10-30"_s}
        << QDate(2024, 11, 3);
}

void TestCalendarLoads::threePhaseRanges()
{
    QFETCH(QString, storedToiletteur);
    QFETCH(ScheduleViewKind, view);
    QFETCH(QString, toiletteurId);
    QFETCH(QStringList, ranges);
    QFETCH(QDate, day);

    MainScreenFixture f(FixtureData::CalendarWeek);
    addSlotsBeforeAndAfter(f);
    MainPrefs::nomToiletteur.write(*f.prefs, storedToiletteur);
    MainCalendar *main = f.open();
    QVERIFY(main);
    main->calendar().restoreView(view); // also what the calendars are set back to at each redraw
    // The time of day is 15:30, yet the ranges expected are whole days: they must follow the date
    // alone.
    main->mainController()->setDisplayDate(QDateTime(day, QTime(15, 30)));
    // The calendar first loads the days it moved to (and the view it shows).
    auto shownLoaded = [&] {
        // For "Tous" the first column stands for all of them. The dates are tested for being
        // non-empty before first() and last() are taken, and settle() comes last so that it only
        // waits once the view, the state and the newest request agree on the days shown.
        const ScheduleView *shown = storedToiletteur == QLatin1String("Tous") ? f.columnView(0) : f.singleView();
        const QList<QDate> dates = shown->visibleDates();
        return !dates.isEmpty() && dates.contains(day) && main->calendar().state().lastViewChange == dates &&
               MainScreenFixture::range(f.calendarLoads().last()) ==
                   getDatePart(QDateTime(dates.first(), QTime(0, 0))) + u" .. "_s +
                       getDatePart(QDateTime(dates.last(), QTime(0, 0))) &&
               f.settle();
    };
    QTRY_VERIFY(shownLoaded());
    QVERIFY(f.settle());

    // Taken only when the loads caused by the move are over; one arriving later would be counted
    // among the three phases.
    const qsizetype before = f.calendarLoads().size();
    main->calendar().loadHistory(u"2024-01-01"_s, toiletteurId);
    QTRY_COMPARE(f.calendarLoads().size(), before + 3);
    QVERIFY(f.settle());
    QStringList asked;
    for (const LoggedRequest &r : f.calendarLoads().mid(before)) {
        QCOMPARE(r.value(u"idToiletteur"_s), toiletteurId);
        asked.append(MainScreenFixture::range(r));
    }
    // The log is in order of arrival, so this also fixes the order of the phases: the range around
    // the day shown, then the following year, then the past.
    QCOMPARE(asked, ranges);
    // The following year and the past add to the first range.
    const QStringList expected = toiletteurId == QLatin1String("1001")
                                     ? QStringList{u"J0"_s, u"J1"_s, u"J2"_s, u"J9"_s, u"JF"_s, u"M1"_s, u"S1"_s}
                                     : QStringList{u"J0"_s, u"J1"_s, u"J2"_s, u"J9"_s, u"JF"_s};
    // The expected ids are the same in every row of a groomer choice, since the three ranges
    // together always reach from 1 January 2024 to a year ahead. Which phase brings a slot
    // differs: J9 comes with the first range for Julie's week, but with the second for the week of
    // "Tous".
    QCOMPARE(allShownIds(main), expected);
    QVERIFY(!main->calendar().state().isOffline);
}

void TestCalendarLoads::threePhaseFailures_data()
{
    QTest::addColumn<bool>("dropped"); // every request fails, or only the first range's slots
    QTest::addColumn<bool>("offline"); // the offline look at the end
    QTest::addColumn<QStringList>("shown");

    // Nothing new arrives, so what the opening load brought stays, and the calendar ends up
    // offline.
    QTest::newRow("every phase fails") << true << true << QStringList{u"J1"_s, u"J2"_s};
    QTest::newRow("a slot of the first range cannot be read")
        << false << false << QStringList{u"J0"_s, u"J1"_s, u"J2"_s, u"J9"_s, u"JF"_s};
}

void TestCalendarLoads::threePhaseFailures()
{
    QFETCH(bool, dropped);
    QFETCH(bool, offline);
    QFETCH(QStringList, shown);

    MainScreenFixture f(FixtureData::CalendarWeek);
    addSlotsBeforeAndAfter(f);
    MainPrefs::nomToiletteur.write(*f.prefs, u"Julie"_s);
    MainCalendar *main = f.open();
    QVERIFY(main);

    // The last field drops the connection of every calendar request. In the other case the
    // requests succeed, and a single slot on 20 May, inside the first range of 5 to 25 May, has an
    // end hour that is no number.
    if (dropped)
        f.service.setFault(kV14, Fault{std::nullopt, 0, std::nullopt, std::nullopt, true});
    else
        f.service.store().cases.append(fixtureSlot(u"BAD"_s, u"11"_s, u"2024-05-20"_s, u"9"_s, u"dix"_s)); // left out
    const qsizetype before = f.calendarLoads().size();
    main->calendar().loadHistory(u"2024-01-01"_s, u"11"_s);
    // A failed phase does not stop the next ones.
    auto ranges = [&] {
        // Gathers each range once, in the order first asked, so a range asked again after a
        // dropped connection does not count as a further phase.
        QStringList out;
        for (const LoggedRequest &r : f.calendarLoads().mid(before)) {
            if (!out.contains(MainScreenFixture::range(r)))
                out.append(MainScreenFixture::range(r));
        }
        return out;
    };
    QTRY_COMPARE(ranges().size(), 3);
    QVERIFY(f.settle());
    QCOMPARE(ranges(), (QStringList{u"2024-05-05 .. 2024-05-25"_s, u"2024-05-26 .. 2025-05-26"_s,
                                    u"2024-01-01 .. 2024-05-04"_s}));
    // A failed phase is told by a toast, a slot left out by the notice that stays.
    const QString told = dropped ? (ToastView::current() ? ToastView::current()->text() : QString())
                                 : MainScreenFixture::leftOutText(main);
    // A failed load's toast begins with the id J2, and the notice of slots left out begins with
    // their number, here 1.
    QVERIFY2(told.startsWith(dropped ? u"J2 "_s : u"1 "_s), qPrintable(told));
    QCOMPARE(main->calendar().state().isOffline, offline);
    QCOMPARE(allShownIds(main), shown);
}

void TestCalendarLoads::newestReplyShown()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::nomToiletteur.write(*f.prefs, u"Julie"_s);
    MainCalendar *main = f.open();
    QVERIFY(main);
    QCOMPARE(MainScreenFixture::shownIds(main->calendar().state().listCalendarCaseHoraire),
             (QStringList{u"J1"_s, u"J2"_s}));
    // Created after the screen is open, so the replies of the opening loads are not in it.
    QSignalSpy replies(f.web.get(), &WebService::replied);

    // The next week is asked for and answered late; back on this week
    // before that answer, this week's reply is the one that stays.
    f.service.setFault(kV14, Fault{std::nullopt, 400, std::nullopt, std::nullopt, false});
    const qsizetype before = f.calendarLoads().size();
    main->mainController()->forward();
    // The request must have reached the service before the fault is cleared, or it would be
    // answered at once and the two replies would not cross.
    QTRY_COMPARE(f.calendarLoads().size(), before + 1);
    QCOMPARE(MainScreenFixture::range(f.calendarLoads().last()), u"2024-05-19 .. 2024-05-25"_s);
    f.service.clearFaults();
    main->mainController()->backward();
    QTRY_COMPARE(f.calendarLoads().size(), before + 2);
    QCOMPARE(MainScreenFixture::range(f.calendarLoads().last()), u"2024-05-12 .. 2024-05-18"_s);

    // The first argument of the signal is the script name; replies of other scripts are not
    // counted.
    auto calendarReplies = [&replies] {
        int n = 0;
        for (const QList<QVariant> &args : replies)
            n += args.at(0).toString() == kV14;
        return n;
    };
    // Waits for the delayed reply too. Checking after the quick one alone would pass even if the
    // older reply later replaced the week.
    QTRY_COMPARE(calendarReplies(), 2);
    QVERIFY(f.settle());
    QCOMPARE(MainScreenFixture::shownIds(main->calendar().state().listCalendarCaseHoraire),
             (QStringList{u"J1"_s, u"J2"_s}));
    QCOMPARE(MainScreenFixture::shownIds(f.singleView()), (QStringList{u"J1"_s, u"J2"_s}));
    // The days and the start date must belong to the newer request as well: a late reply that left
    // the slots alone but moved these would leave the state inconsistent.
    QCOMPARE(main->calendar().state().lastViewChange->first(), QDate(2024, 5, 12));
    QCOMPARE(main->calendar().state().dateDebut, QDateTime(QDate(2024, 5, 12), QTime(0, 0)));
    QVERIFY(!main->calendar().state().isOffline);
}

// Shows that moving to other days ends a three-phase load for good. Compare
// threePhaseOutlivesRepeatedReport, where a report of the same days lets it go on.
void TestCalendarLoads::threePhaseGivesWayToNewerLoad()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::nomToiletteur.write(*f.prefs, u"Julie"_s);
    MainCalendar *main = f.open();
    QVERIFY(main);
    QSignalSpy replies(f.web.get(), &WebService::replied);

    f.service.setFault(kV14, Fault{std::nullopt, 400, std::nullopt, std::nullopt, false});
    const qsizetype before = f.calendarLoads().size();
    main->calendar().loadHistory(u"2024-01-01"_s, u"11"_s);
    QTRY_COMPARE(f.calendarLoads().size(), before + 1);
    f.service.clearFaults();
    // A view change while the first phase is on its way.
    main->mainController()->forward();
    QTRY_COMPARE(f.calendarLoads().size(), before + 2);
    QTRY_COMPARE(replies.count(), 2);
    // Any request still sent would arrive before this one.
    bool answered = false;
    // The status request is a marker: once it is answered, a second phase sent by the older load
    // would already be in the log.
    f.web->post(u"getStatut.php"_s, Form{{u"license"_s, f.service.store().account.key}}, main,
                [&answered](const ServiceReply &) { answered = true; });
    QTRY_VERIFY(answered);

    // Two requests in all: the first phase and the week moved to. J9 alone below means that the
    // first phase's reply, which also covered J1 and J2, was not applied either.
    QCOMPARE(f.calendarLoads().size(), before + 2);
    QCOMPARE(MainScreenFixture::shownIds(main->calendar().state().listCalendarCaseHoraire), QStringList{u"J9"_s});
    QVERIFY(!main->calendar().state().isLoading && !main->calendar().state().isRefreshing);
}

void TestCalendarLoads::builtAfterNewerLoadDropped_data()
{
    QTest::addColumn<bool>("threePhase");
    QTest::newRow("reload") << false;
    QTest::newRow("three-phase load") << true;
}

void TestCalendarLoads::builtAfterNewerLoadDropped()
{
    QFETCH(bool, threePhase);

    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::nomToiletteur.write(*f.prefs, u"Julie"_s);
    MainCalendar *main = f.open();
    QVERIFY(main);
    // Moves to the week of 19 to 25 May first, so that the first phase is asked for other days
    // than the newer load, which goes back to 12 to 18 May.
    if (threePhase) {
        main->mainController()->setDisplayDate(QDateTime(QDate(2024, 5, 22), QTime(10, 0)));
        QTRY_COMPARE(MainScreenFixture::range(f.calendarLoads().last()), u"2024-05-19 .. 2024-05-25"_s);
        QVERIFY(f.settle());
    }

    // The first reply is in and being built when this week is asked for
    // again: what it built comes back after that and never shows.
    bool newer = false;
    QStringList seen;
    // Collects what the state holds at every change after the newer load was asked for, because a
    // final check alone would miss the older result showing for a moment.
    connect(main, &MainCalendar::stateChanged, main, [&] {
        if (newer)
            seen += MainScreenFixture::shownIds(main->calendar().state().listCalendarCaseHoraire);
    });
    bool overtaken = false;
    connect(f.web.get(), &WebService::replied, main, [&](const QString &script) {
        // Only the first calendar reply triggers the newer load. The flag is set before the call,
        // or the newer load's own reply would start yet another one, and so on.
        if (script != kV14 || overtaken)
            return;
        overtaken = true;
        // Told as the reply comes, ahead of what is built from it.
        main->calendar().loadVisibleRange(QDateTime(QDate(2024, 5, 12), QTime(0, 0)),
                                          QDateTime(QDate(2024, 5, 18), QTime(0, 0)), u"11"_s);
        // Set after the call has returned: changes made during it, while the earlier entries are
        // still held, are not collected. In the three-phase row those entries include J9 rightly.
        newer = true;
    });
    const qsizetype before = f.calendarLoads().size();
    if (threePhase)
        main->calendar().loadHistory(u"2024-01-01"_s, u"11"_s);
    else
        main->calendar().loadVisibleRange(QDateTime(QDate(2024, 5, 19), QTime(0, 0)),
                                          QDateTime(QDate(2024, 5, 25), QTime(0, 0)), u"11"_s);
    QTRY_VERIFY(newer);
    QVERIFY(f.settle());
    QVERIFY2(!seen.contains(u"J9"_s), qPrintable(seen.join(u' ')));
    QCOMPARE(MainScreenFixture::shownIds(main->calendar().state().listCalendarCaseHoraire),
             (QStringList{u"J1"_s, u"J2"_s}));
    // Reads the view as well as the state, since the newer week has to be both kept and drawn.
    QCOMPARE(MainScreenFixture::shownIds(f.singleView()), (QStringList{u"J1"_s, u"J2"_s}));
    // The overtaken three-phase load asks for nothing more.
    QCOMPARE(f.calendarLoads().size(), before + 2);
    QVERIFY(!main->calendar().state().isOffline);
}

void TestCalendarLoads::laterPhaseAddsToWhatIsShownNow_data()
{
    QTest::addColumn<QString>("storedToiletteur");
    QTest::addColumn<QString>("toiletteurId");
    QTest::addColumn<QStringList>("expected"); // X1 and what the later phases add

    // "Tous" asks for the shown week alone first: the next one's J9 comes later.
    QTest::newRow("one groomer") << u"Julie"_s << u"11"_s << QStringList{u"J0"_s, u"JF"_s, u"X1"_s};
    QTest::newRow("Tous") << u"Tous"_s << u"1001"_s << QStringList{u"J0"_s, u"J9"_s, u"JF"_s, u"X1"_s};
}

void TestCalendarLoads::laterPhaseAddsToWhatIsShownNow()
{
    QFETCH(QString, storedToiletteur);
    QFETCH(QString, toiletteurId);
    QFETCH(QStringList, expected);

    MainScreenFixture f(FixtureData::CalendarWeek);
    addSlotsBeforeAndAfter(f);
    MainPrefs::nomToiletteur.write(*f.prefs, storedToiletteur);
    MainCalendar *main = f.open();
    QVERIFY(main);
    QVERIFY(f.settle());

    // The following year is joined with the entries shown while it is being
    // built; those shown are replaced meanwhile, and the join must not bring
    // the old ones back.
    int replies = 0;
    // Connected after the opening has settled, so the count starts with the first phase. The
    // second calendar reply is the following year's, and the signal comes before its entries are
    // joined.
    connect(f.web.get(), &WebService::replied, main, [&](const QString &script) {
        if (script != kV14 || ++replies != 2)
            return;
        // Replaces everything shown by X1 alone at that moment. If the join worked from a copy
        // taken earlier, J1 and J2 would be back in the final list.
        QVERIFY(main->calendar().fillCalendarFromListCaseHoraire(
            {fixtureSlot(u"X1"_s, u"11"_s, u"2024-05-16"_s, u"9"_s, u"10"_s)}, true));
    });
    main->calendar().loadHistory(u"2024-01-01"_s, toiletteurId);
    QTRY_COMPARE(replies, 3);
    QVERIFY(f.settle());
    QCOMPARE(allShownIds(main), expected);
    if (toiletteurId != QLatin1String("1001")) {
        QCOMPARE(MainScreenFixture::shownIds(f.singleView()), expected);
        return;
    }
    // Julie's column holds them all; the other groomers' are empty again.
    QCOMPARE(MainScreenFixture::shownIds(f.columnView(0)), expected);
    // Marc's and Sophie's columns held M1 and S1 after the first phase; X1 belongs to Julie, so
    // replacing the slots empties them, and the later phases bring nothing for them.
    for (int i = 1; i < 3; ++i)
        QCOMPARE(MainScreenFixture::shownIds(f.columnView(i)), QStringList());
}

void TestCalendarLoads::laterPhasesLeaveTheWeekAsDrawn_data()
{
    QTest::addColumn<QString>("storedToiletteur");
    QTest::addColumn<QString>("toiletteurId");

    QTest::newRow("one groomer") << u"Julie"_s << u"11"_s;
    QTest::newRow("Tous") << u"Tous"_s << u"1001"_s;
}

void TestCalendarLoads::laterPhasesLeaveTheWeekAsDrawn()
{
    QFETCH(QString, storedToiletteur);
    QFETCH(QString, toiletteurId);

    MainScreenFixture f(FixtureData::CalendarWeek);
    addSlotsBeforeAndAfter(f);
    MainPrefs::lastCalendarView.write(*f.prefs, u"CalendarView.week"_s);
    MainPrefs::nomToiletteur.write(*f.prefs, storedToiletteur);
    MainCalendar *main = f.open();
    QVERIFY(main);
    QVERIFY(f.settle());
    ScheduleView *view = toiletteurId == QLatin1String("1001") ? f.columnView(0) : f.singleView();
    QVERIFY(view);

    // Julie's calendar is drawn for the week the first phase replaces; the
    // following year and the past add only days that are not shown.
    bool later = false;
    // Two counters, as zero paints in the later phases means something only if the watch is shown
    // to have seen paints in the first.
    int paintsBefore = 0;
    int paintsLater = 0;
    PaintWatch watch([&] { ++(later ? paintsLater : paintsBefore); }, f.find(u"floatingButtons"_s));
    // A scroll area draws on its viewport, so the filter sits there and not on the view. The watch
    // is declared after the fixture and so is destroyed before it, which also removes the filter.
    view->viewport()->installEventFilter(&watch);
    // JF lies only in the range of the following year, so its arrival in the state marks the start
    // of the later phases. From that change on every paint goes to the second counter.
    connect(main, &MainCalendar::stateChanged, view, [&] { later = allShownIds(main).contains(u"JF"_s); });
    main->calendar().loadHistory(u"2024-01-01"_s, toiletteurId);
    QTRY_VERIFY(later);
    QVERIFY(f.settle());
    QVERIFY(f.awaitReplies());
    QVERIFY(paintsBefore > 0);
    QCOMPARE(paintsLater, 0);
    // What the view holds is what the calendar shows, the later phases' included.
    QVERIFY(allShownIds(main).contains(u"J0"_s));
    // Julie's column is the first of "Tous". Comparing the view with the state guards against
    // reaching zero paints by simply not handing the new entries to the view.
    const QList<CalendarCaseHoraire> &julie = toiletteurId == QLatin1String("1001")
                                                  ? main->calendar().state().listCalendarCaseHoraireToiletteur.at(0)
                                                  : main->calendar().state().listCalendarCaseHoraire;
    QCOMPARE(MainScreenFixture::shownIds(view), MainScreenFixture::shownIds(julie));
    QCOMPARE(MainScreenFixture::shownIds(view), (QStringList{u"J0"_s, u"J1"_s, u"J2"_s, u"J9"_s, u"JF"_s}));
}

void TestCalendarLoads::screenClosedWhileBuilding()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::nomToiletteur.write(*f.prefs, u"Julie"_s);
    MainCalendar *main = f.open();
    QVERIFY(main);
    // Enough slots that the screen goes while they are being decoded and built.
    for (int i = 0; i < 4000; ++i) {
        // Spreads the slots over the week shown: i % 7 gives 12 to 18 May and i % 10 start hours
        // from 8 to 17, each slot lasting an hour. So B0 is on 12 May from 8 to 9, and B13 on 18
        // May from 11 to 12.
        f.service.store().cases.append(fixtureSlot(u"B%1"_s.arg(i), u"11"_s, u"2024-05-%1"_s.arg(12 + i % 7),
                                                   QString::number(8 + i % 10), QString::number(9 + i % 10)));
    }
    // Turns null when the screen is deleted, which is how the wait below knows that it is gone.
    QPointer<MainCalendar> guard(main);
    connect(f.web.get(), &WebService::replied, main, [&](const QString &script) {
        if (script != kV14)
            return;
        // After the reply's handler has handed the reply to the worker.
        QMetaObject::invokeMethod(
            main,
            [&f] {
                // Runs from the event queue, so the screen is not deleted in the middle of the
                // signal that its own handlers are receiving. The fixture's pointer is cleared at
                // once so that nothing reaches the deleted screen through it.
                delete f.main;
                f.main = nullptr;
            },
            Qt::QueuedConnection);
    });
    main->calendar().reloadCalendar();
    QTRY_VERIFY(!guard);
    // Nothing of the closed screen is called back once the events have run.
    QVERIFY(f.awaitReplies());
    // Delivers the events still posted, such as a result handed back by the worker. There is
    // nothing to compare: a callback into the deleted screen would show as a crash here.
    QCoreApplication::sendPostedEvents();
}

void TestCalendarLoads::refusedWhileLoading()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::nomToiletteur.write(*f.prefs, u"Julie"_s);
    MainCalendar *main = f.open();
    QVERIFY(main);

    // Keeps the reload under way for 300 ms, so both calls below meet a busy calendar.
    f.service.setFault(kV14, Fault{std::nullopt, 300, std::nullopt, std::nullopt, false});
    const qsizetype before = f.calendarLoads().size();
    main->calendar().reloadCalendar();
    QVERIFY(main->calendar().state().isRefreshing);
    main->calendar().onSelectToiletteuse(u"Marc"_s);
    main->calendar().loadHistory(u"2024-01-01"_s, u"11"_s);
    // The name, the id and the stored preference are checked together: a refusal after only one of
    // them had changed would leave the selection at odds with the slots shown, or bring Marc up at
    // the next start.
    QCOMPARE(main->calendar().state().toiletteurs.nomToiletteur, u"Julie"_s);
    QCOMPARE(main->calendar().state().toiletteurs.idToiletteur, u"11"_s);
    QCOMPARE(MainPrefs::nomToiletteur.read(*f.prefs), u"Julie"_s);
    // A load they had started would keep the calendar busy past the reload.
    QVERIFY(f.settle());
    // Only the reload itself was sent; neither refused call was queued to run after it.
    QCOMPARE(f.calendarLoads().size(), before + 1);
}

void TestCalendarLoads::failedLoad_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("badSlot"); // a slot the entries cannot be made of
    QTest::addColumn<bool>("toasted");
    QTest::addColumn<QString>("toastPrefix");
    QTest::addColumn<QStringList>("shown");

    const QStringList before{u"J1"_s, u"J2"_s};
    QTest::newRow("connection dropped") << Fault{std::nullopt, 0, std::nullopt, std::nullopt, true} << QString() << true
                                        << u"J2 "_s << before;
    QTest::newRow("reply not JSON") << Fault{200, 0, QByteArray("error"), QByteArray("text/html"), false} << QString()
                                    << true << u"J2 "_s << before;
    // Never an empty calendar: the week shown stays.
    QTest::newRow("status 500") << Fault{500, 0, std::nullopt, std::nullopt, false} << QString() << true << u"J2 "_s
                                << before;
}

void TestCalendarLoads::failedLoad()
{
    QFETCH(Fault, fault);
    QFETCH(QString, badSlot);
    QFETCH(bool, toasted);
    QFETCH(QString, toastPrefix);
    QFETCH(QStringList, shown);

    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::nomToiletteur.write(*f.prefs, u"Julie"_s);
    MainCalendar *main = f.open();
    QVERIFY(main);
    // The id that the expected toast begins with comes from this state, left by the opening load.
    QCOMPARE(main->calendar().state().lastIdCaseHoraire, u"J2"_s);
    ToastView::dismiss();

    if (!badSlot.isEmpty()) {
        CaseHoraire bad = fixtureSlot(badSlot, u"11"_s, u"2024-05-14"_s, u"9h"_s, u"10"_s);
        f.service.store().cases.insert(1, bad);
    } else {
        f.service.setFault(kV14, fault);
    }
    main->calendar().reloadCalendar();
    QVERIFY(f.settle());

    ToastWidget *toast = ToastView::current();
    // Compares presence first, so that a missing toast fails here and the text is read only when
    // there is one.
    QCOMPARE(bool(toast), toasted);
    if (toast) {
        QVERIFY2(toast->text().startsWith(toastPrefix), qPrintable(toast->text()));
        QVERIFY(toast->text().size() > toastPrefix.size()); // the error follows
    }
    QCOMPARE(main->calendar().state().isOffline, toasted);
    QCOMPARE(MainScreenFixture::shownIds(main->calendar().state().listCalendarCaseHoraire), shown);
    QCOMPARE(MainScreenFixture::shownIds(f.singleView()), shown);

    // The next good load shows the calendar again and ends the offline look.
    f.service.clearFaults();
    f.service.store().cases.removeIf([&badSlot](const CaseHoraire &c) { return c.idCaseHoraire() == badSlot; });
    main->calendar().reloadCalendar();
    QVERIFY(f.settle());
    QVERIFY(!main->calendar().state().isOffline);
    QCOMPARE(MainScreenFixture::shownIds(main->calendar().state().listCalendarCaseHoraire),
             (QStringList{u"J1"_s, u"J2"_s}));
}

void TestCalendarLoads::availabilitiesAdded_data()
{
    QTest::addColumn<QString>("toiletteur");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("one groomer: only hers") << u"Julie"_s << QStringList{u"D11"_s, u"J1"_s, u"J2"_s};
    QTest::newRow("Tous: everyone's") << u"Tous"_s
                                      << QStringList{u"D11"_s, u"D12"_s, u"J1"_s, u"J2"_s, u"M1"_s, u"S1"_s};
}

void TestCalendarLoads::availabilitiesAdded()
{
    QFETCH(QString, toiletteur);
    QFETCH(QStringList, shown);

    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::nomToiletteur.write(*f.prefs, toiletteur);
    MainCalendar *main = f.open();
    QVERIFY(main);
    // These slots are not in the service's store, so after the reload they can only come from what
    // the calendar kept. Both are on 17 May, within the week shown; with Julie selected, D12 of
    // groomer 12 must be left out, while "Tous" takes both.
    main->calendar().showAvailabilities(
        {fixtureSlot(u"D11"_s, u"11"_s, u"2024-05-17"_s, u"9"_s, u"10"_s, u"-100"_s, u"1"_s),
         fixtureSlot(u"D12"_s, u"12"_s, u"2024-05-17"_s, u"9"_s, u"10"_s, u"-100"_s, u"1"_s)});
    main->calendar().reloadCalendar();
    QVERIFY(f.settle());
    QCOMPARE(allShownIds(main), shown);
}

void TestCalendarLoads::remindersOffCalendarTab()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::nomToiletteur.write(*f.prefs, u"Julie"_s);
    MainCalendar *main = f.open();
    QVERIFY(main);
    main->setSelectedTab(MainTab(4));
    // Noted after the tab change, so that requests already logged for the change itself are left
    // out.
    const qsizetype before = f.service.requestLog().size();
    main->calendar().reloadCalendar();
    QVERIFY(f.settle());
    QList<LoggedRequest> sent;
    // Looks at the two scripts that matter and ignores others. Exactly one request must remain:
    // the same reloadCalendar() asks for the reminders on this tab and for no slots.
    for (const LoggedRequest &r : f.service.requestLog().mid(before)) {
        if (r.script == kV14 || r.script == QLatin1String("getRappel.php"))
            sent.append(r);
    }
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().script, u"getRappel.php"_s);
    QCOMPARE(sent.first().names(), QStringList{u"license"_s});
}

void TestCalendarLoads::tousFollowsTheWeekShown()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    // With the fixture's J9 each groomer now has exactly one slot in the week of 19 to 25 May, so
    // a column left empty or filled with another's slots is noticed.
    f.service.store().cases.append(fixtureSlot(u"M9"_s, u"12"_s, u"2024-05-22"_s, u"9"_s, u"10"_s));
    f.service.store().cases.append(fixtureSlot(u"S9"_s, u"13"_s, u"2024-05-23"_s, u"9"_s, u"10"_s));
    MainPrefs::lastCalendarView.write(*f.prefs, u"CalendarView.week"_s);
    MainPrefs::nomToiletteur.write(*f.prefs, u"Tous"_s);
    MainCalendar *main = f.open();
    QVERIFY(main);

    // Every groomer, then one, a week forward, then every groomer again.
    main->calendar().onSelectToiletteuse(u"Julie"_s);
    QVERIFY(f.settle());
    main->calendar().gotoNextCalendar();
    QTRY_COMPARE(MainScreenFixture::range(f.calendarLoads().last()), u"2024-05-19 .. 2024-05-25"_s);
    QVERIFY(f.settle());
    qsizetype before = f.calendarLoads().size();
    main->calendar().onSelectToiletteuse(u"Tous"_s);
    QVERIFY(f.settle());
    QVERIFY(f.awaitReplies());

    // One navigation, one request; every column on the week shown, loaded.
    auto loadsSince = [&](qsizetype from) {
        QStringList out;
        for (const LoggedRequest &r : f.calendarLoads().mid(from))
            out.append(r.value(u"idToiletteur"_s) + u' ' + MainScreenFixture::range(r));
        return out;
    };
    QCOMPARE(loadsSince(before), QStringList{u"1001 2024-05-19 .. 2024-05-25"_s});
    const QList<QStringList> shown{{u"J9"_s}, {u"M9"_s}, {u"S9"_s}};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(f.columnView(i));
        // value(0) gives an invalid date when a column has no days yet, which fails the comparison
        // instead of reading past the end of the list.
        QCOMPARE(f.columnView(i)->visibleDates().value(0), QDate(2024, 5, 19));
        QCOMPARE(MainScreenFixture::shownIds(f.columnView(i)), shown.at(i));
    }

    // Back on the calendar tab from another one: the same week, asked once.
    main->onItemTapped(1);
    QVERIFY(f.settle());
    QVERIFY(f.awaitReplies());
    before = f.calendarLoads().size();
    main->onItemTapped(0);
    QVERIFY(f.settle());
    QVERIFY(f.awaitReplies());
    QCOMPARE(loadsSince(before), QStringList{u"1001 2024-05-19 .. 2024-05-25"_s});
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(f.columnView(i)->visibleDates().value(0), QDate(2024, 5, 19));
        QCOMPARE(MainScreenFixture::shownIds(f.columnView(i)), shown.at(i));
    }
}

void TestCalendarLoads::startupAsksEachRangeOnce_data()
{
    QTest::addColumn<QString>("storedView");
    QTest::addColumn<QString>("storedToiletteur");
    QTest::addColumn<QStringList>("asked"); // groomer id and range of each calendar request

    QTest::newRow("week, one groomer") << u"CalendarView.week"_s << u"Julie"_s
                                       << QStringList{u"11 2024-05-12 .. 2024-05-18"_s};
    QTest::newRow("day, one groomer") << u"CalendarView.day"_s << u"Marc"_s
                                      << QStringList{u"12 2024-05-15 .. 2024-05-15"_s};
    QTest::newRow("week, Tous") << u"CalendarView.week"_s << u"Tous"_s
                                << QStringList{u"1001 2024-05-12 .. 2024-05-18"_s};
    QTest::newRow("month, Tous") << u"CalendarView.month"_s << u"Tous"_s
                                 << QStringList{u"1001 2024-04-28 .. 2024-06-08"_s};
}

void TestCalendarLoads::startupAsksEachRangeOnce()
{
    QFETCH(QString, storedView);
    QFETCH(QString, storedToiletteur);
    QFETCH(QStringList, asked);

    // The demo's own settings: opening hours of their own, so the calendars
    // are set up again once the settings are in.
    MainScreenFixture f(FixtureData::Demo);
    MainPrefs::lastCalendarView.write(*f.prefs, storedView);
    MainPrefs::nomToiletteur.write(*f.prefs, storedToiletteur);
    MainCalendar *main = f.open();
    QVERIFY(main);
    QVERIFY(f.settle());
    // Whatever a late report of the views would still ask for is in the log by then.
    QVERIFY(f.awaitReplies());
    // Runs what is still in the event queue, then waits once more: a view reporting its days late
    // could send its request only now.
    QCoreApplication::processEvents();
    QVERIFY(f.awaitReplies());

    // Takes the whole log, without a mark, as the loads of the opening are themselves what is
    // tested. A repeated range makes the list longer than expected, and the message prints every
    // request sent.
    QStringList sent;
    for (const LoggedRequest &r : f.calendarLoads())
        sent.append(r.value(u"idToiletteur"_s) + u' ' + MainScreenFixture::range(r));
    QVERIFY2(sent == asked, qPrintable(sent.join(u" | "_s)));

    // So does the first move to the next period.
    const qsizetype before = f.calendarLoads().size();
    // Only the number is checked for the move, as the next period differs with the view.
    main->calendar().gotoNextCalendar();
    QVERIFY(f.settle());
    QVERIFY(f.awaitReplies());
    QCoreApplication::processEvents();
    QVERIFY(f.awaitReplies());
    QStringList next;
    for (const LoggedRequest &r : f.calendarLoads().mid(before))
        next.append(r.value(u"idToiletteur"_s) + u' ' + MainScreenFixture::range(r));
    QVERIFY2(next.size() == 1, qPrintable(next.join(u" | "_s)));
}

void TestCalendarLoads::threePhaseOutlivesRepeatedReport_data()
{
    QTest::addColumn<QString>("storedToiletteur");
    QTest::addColumn<QStringList>("asked");

    QTest::newRow("one groomer") << u"Julie"_s
                                 << QStringList{u"11 2024-05-05 .. 2024-05-25"_s, u"11 2024-05-26 .. 2025-05-26"_s,
                                                u"11 2024-01-01 .. 2024-05-04"_s};
    QTest::newRow("Tous") << u"Tous"_s
                          << QStringList{u"1001 2024-05-12 .. 2024-05-18"_s, u"1001 2024-05-19 .. 2025-05-19"_s,
                                         u"1001 2024-01-01 .. 2024-05-11"_s};
}

void TestCalendarLoads::threePhaseOutlivesRepeatedReport()
{
    QFETCH(QString, storedToiletteur);
    QFETCH(QStringList, asked);

    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::lastCalendarView.write(*f.prefs, u"CalendarView.week"_s);
    MainPrefs::nomToiletteur.write(*f.prefs, storedToiletteur);
    MainCalendar *main = f.open();
    QVERIFY(main);
    // A copy of the days, to be reported again later as they were. Reading through the optional
    // needs open() to have set it.
    const QList<QDate> shown = *main->calendar().state().lastViewChange;
    // Holds the first phase's reply back for 400 ms so that the repeated report arrives while the
    // load is still waiting for it.
    f.service.setFault(kV14, Fault{std::nullopt, 400, std::nullopt, std::nullopt, false});
    const qsizetype before = f.calendarLoads().size();
    main->calendar().loadHistory(u"2024-01-01"_s, main->calendar().state().toiletteurs.idToiletteur);
    QTRY_COMPARE(f.calendarLoads().size(), before + 1);
    f.service.clearFaults();
    // A calendar laid out again reports the days it showed: they were asked
    // for, so the three phases go on.
    ScheduleView *view = storedToiletteur == QLatin1String("Tous") ? f.columnView(1) : f.singleView();
    QVERIFY(view);
    main->calendar().onCalendarDateChanged(shown, view->controller());
    // Three requests since the mark: the repeated report adds none of its own and stops none. Were
    // it taken as a change of days, the later phases would be missing, as in
    // threePhaseGivesWayToNewerLoad.
    QTRY_COMPARE(f.calendarLoads().size(), before + 3);
    QVERIFY(f.settle());
    QVERIFY(f.awaitReplies());

    QStringList sent;
    for (const LoggedRequest &r : f.calendarLoads().mid(before))
        sent.append(r.value(u"idToiletteur"_s) + u' ' + MainScreenFixture::range(r));
    QCOMPARE(sent, asked);
    QVERIFY(!main->calendar().state().isRefreshing && !main->calendar().state().isOffline);
}

// The calendar needs only the session, the web service, the clock and a
// frame to ask: choosing a groomer from another tab asks for the calendar
// tab before the load goes, so the load is the calendar's and not the
// reminders', and every change of the flags asks for a redraw.
void TestCalendarLoads::builtWithoutTheScreen()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    const Toiletteurs toiletteurs = groomers({{u"11"_s, u"Julie"_s}, {u"12"_s, u"Marc"_s}});
    f.session.setToiletteurs(toiletteurs.records());
    QWidget screen;
    MainTab tab = MainTab::Pension;
    // Declared before it is created because the frame function captures it by reference and uses
    // it. The function can therefore be called only once the constructor has returned and the
    // pointer is set.
    CalendarLoads *loads = nullptr;
    loads = new CalendarLoads(f.session, *f.web, f.clock, &screen, [&] {
        return CalendarLoads::Frame{tab, loads->controller()};
    });
    loads->makeToiletteurColumns(toiletteurs.records());
    // Plays the part of the screen: the frame function reads the tab anew at each call, so after
    // this signal the load sees the calendar tab.
    QObject::connect(loads, &CalendarLoads::calendarTabChosen, loads, [&] { tab = MainTab::Calendar; });
    QList<bool> loadingAtRedraw;
    // Records the loading flag as it is at each redraw request, since that is what a screen would
    // draw from. A flag changed without a signal, or after it, would leave the wrong last value
    // here.
    QObject::connect(loads, &CalendarLoads::redrawNeeded, loads,
                     [&] { loadingAtRedraw.append(loads->state().isLoading); });
    const QList<QDate> week{QDate(2024, 5, 12), QDate(2024, 5, 18)};
    // Without views the days have to be given by hand. The first and last day of the week are
    // enough here: they become the start and end dates of the request checked below.
    loads->followTimelineDays(week);

    loads->onSelectToiletteuse(u"Marc"_s);
    QCOMPARE(int(tab), int(MainTab::Calendar));
    QCOMPARE(loads->state().toiletteurs.idToiletteur, u"12"_s);
    // The list is tested before last() is called, which needs at least one entry. No event loop
    // has run since the selection, so the redraw must have been asked for within the call itself.
    QVERIFY(!loadingAtRedraw.isEmpty() && loadingAtRedraw.last()); // the overlay is asked for
    QVERIFY(f.awaitRequest(kV14, 1));
    // Had the load started before the tab changed, it would have asked for the reminders and no
    // slots.
    QCOMPARE(f.count(u"getRappel.php"_s), 0);
    QCOMPARE(f.lastValue(kV14, u"idToiletteur"_s), u"12"_s);
    QCOMPARE(f.lastValue(kV14, u"dateDebut"_s), u"2024-05-12"_s);
    QCOMPARE(f.lastValue(kV14, u"dateFin"_s), u"2024-05-18"_s);
    QTRY_VERIFY(!loads->state().isRefreshing);
    QVERIFY(!loadingAtRedraw.last()); // and taken away once the load is in
}

QTEST_MAIN(TestCalendarLoads)
#include "tst_calendarloads.moc"
