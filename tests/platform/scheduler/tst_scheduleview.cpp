// The calendar widget driven through real mouse events, offscreen.
//
// The fixture fixes every size, so a point can be worked out from a time and
// a column: 750 x 570 pixels, title 20, day names 30, all-day strip 20, time
// ruler 50; 07:30 to 20:00 in 15-minute slots of 10 pixels (the 500-pixel
// body holds the day exactly, so nothing scrolls). The week runs Sunday
// 2024-05-12 to Saturday 2024-05-18, one 100-pixel column a day.

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <limits>
#include <memory>

#include "platform/scheduler/scheduledatasource.h"
#include "platform/scheduler/schedulelayout.h"
#include "platform/scheduler/scheduleview.h"
#include "platform/scheduler/scheduleviewgroup.h"
#include "platform/system/screenclock.h"

using Element = ScheduleHit::Element;
using namespace Qt::StringLiterals;

namespace
{

using Spans = QList<QPair<int, int>>;

constexpr int viewWidth = 750;
constexpr int viewHeight = 570;
constexpr int bodyTop = 70;
constexpr int ruler = 50;
constexpr double firstMinute = 7.5 * 60;

QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute));
}

QDateTime midnight(int day)
{
    return at(day, 0);
}

// Centre of week column `col` (0 = Sunday) at minute `minute` of the day;
// `quarter` 1 or 3 picks the left or right quarter of the column instead.
QPoint weekPoint(int col, double minute, int quarter = 2)
{
    const double x = ruler + col * 100 + quarter * 25;
    const double y = bodyTop + (minute - firstMinute) * 10.0 / 15.0;
    return QPoint(int(x), int(y));
}

QList<ScheduleEntry> fixtureEntries()
{
    return {
        {at(13, 9), at(13, 10), QStringLiteral("A"), Qt::red, false, {}},           // 0: Monday
        {at(13, 9, 30), at(13, 10, 30), QStringLiteral("B"), Qt::blue, false, {}},  // 1: overlaps 0
        {midnight(14), midnight(14), QStringLiteral("Note"), Qt::gray, true, {}},   // 2: Tuesday, all day
        {at(15, 14), at(15, 13), QStringLiteral("Inverted"), Qt::green, false, {}}, // 3: ends before it starts
        {at(16, 10), at(16, 11), QStringLiteral("Stay"), Qt::darkCyan, false, {QStringLiteral("r2")}}, // 4
        {at(17, 8), at(17, 8, 5), QStringLiteral("Short"), Qt::magenta, false, {}}, // 5: five minutes
    };
}

QList<ScheduleResource> fixtureResources()
{
    return {{QStringLiteral("r1"), QStringLiteral("Alice"), Qt::red},
            {QStringLiteral("r2"), QStringLiteral("Bob"), Qt::green},
            {QStringLiteral("r3"), QStringLiteral("Chloé"), Qt::blue}};
}

struct Fixture {
    ScheduleEntryList source;
    std::unique_ptr<ScheduleView> view;

    explicit Fixture(ScheduleViewKind kind, QDateTime display = at(15, 12))
    {
        source.setEntries(fixtureEntries());
        source.setResources(fixtureResources());
        view = std::make_unique<ScheduleView>();
        ScheduleStyle style;
        style.headerHeight = 20;
        style.viewHeaderHeight = 30;
        style.allDayRowHeight = 20;
        style.timeRulerWidth = ruler;
        style.resourceHeaderWidth = 100;
        style.agendaItemHeight = 44;
        view->setScheduleStyle(style);
        view->setHours(7.5, 20);
        view->setTimeInterval(15);
        view->setTimeSlotHeight(10);
        view->setTimelineSlotWidth(-1);
        view->setNonWorkingDays({});
        view->setLongPressInterval(20);
        view->controller()->setTimelineDays(1);
        view->controller()->setView(kind);
        view->controller()->setDisplayDate(display);
        view->setDataSource(&source);
        view->resize(viewWidth, viewHeight);
    }

    bool show()
    {
        view->show();
        return QTest::qWaitForWindowExposed(view.get());
    }

    QWidget *surface() const { return view->viewport(); }
};

ScheduleViewKind kindNamed(const QString &name)
{
    if (name == QLatin1String("day"))
        return ScheduleViewKind::Day;
    if (name == QLatin1String("workweek"))
        return ScheduleViewKind::WorkWeek;
    if (name == QLatin1String("month"))
        return ScheduleViewKind::Month;
    if (name == QLatin1String("timeline"))
        return ScheduleViewKind::Timeline;
    return ScheduleViewKind::Week;
}

// Month grid of May 2024 starts on Sunday 2024-04-28; rows of 57.8 pixels
// from y 50, columns of 107.1 pixels; the agenda takes the lowest third of
// the 520 pixels under the day names.
QPoint monthCell(int row, int col)
{
    const double agendaTop = viewHeight - 520.0 / 3;
    const double cellHeight = (agendaTop - 50) / 6;
    return QPoint(int((col + 0.5) * viewWidth / 7.0), int(50 + (row + 0.5) * cellHeight));
}

QPoint agendaItem(int k)
{
    const double agendaTop = viewHeight - 520.0 / 3;
    return QPoint(300, int(agendaTop + k * 44 + 22));
}

// Timeline of one day fitted to 650 pixels after 100 of names; three rows
// of (570 - 50) / 3 pixels.
QPoint timelinePoint(double minute, int row)
{
    const double perMinute = 650.0 / 750.0;
    return QPoint(int(100 + (minute - firstMinute) * perMinute), int(50 + (row + 0.5) * 520.0 / 3));
}

// Entries with a day index of their source's own making.
class IndexedEntryList : public ScheduleEntryList
{
public:
    std::shared_ptr<const ScheduleDayIndex> given;
    std::shared_ptr<const ScheduleDayIndex> dayIndex(double) const override { return given; }
};

// Entries that only grow: each addition tells the view the days it touches,
// read from a day index of the whole list as the calendar's loads do.
class GrowingEntryList : public ScheduleDataSource
{
public:
    QList<ScheduleEntry> entries = fixtureEntries();

    int count() const override { return int(entries.size()); }
    QDateTime startTime(int i) const override { return entries.at(i).start; }
    QDateTime endTime(int i) const override { return entries.at(i).end; }
    QString subject(int i) const override { return entries.at(i).text; }
    bool isAllDay(int i) const override { return entries.at(i).allDay; }
    QColor colour(int i) const override { return entries.at(i).colour; }

    // kept: what the addition says the view had; the real count unless given.
    void add(const ScheduleEntry &entry, int kept = -1)
    {
        const int before = count();
        entries.append(entry);
        ScheduleDayIndex index;
        index.rebuild(this, 15);
        notifyAdded(kept < 0 ? before : kept, index.daysFrom(before));
    }
};

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The viewport as it paints itself at `dpr` device pixels a pixel.
QImage painted(ScheduleView &view, qreal dpr)
{
    QImage image(view.viewport()->size() * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    view.viewport()->render(&image);
    return image;
}

// Pixels of two paintings farther apart than antialiasing noise: a channel
// off by more than 8.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return std::numeric_limits<int>::max();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
                ++count;
        }
    }
    return count;
}

// A week of 30-pixel slots on white whose ruler and headers are kept as pictures, or, on a
// transparent style background over the same white, drawn label by label
// at every paint as the view did before it kept them.
struct PaintedFixture : Fixture {
    ManualClock clock{at(15, 10)};

    PaintedFixture(ScheduleViewKind kind, bool kept) : Fixture(kind)
    {
        QPalette palette = surface()->palette();
        palette.setColor(QPalette::Base, Qt::white);
        surface()->setPalette(palette);
        ScheduleStyle style = view->scheduleStyle();
        style.backgroundColour = kept ? QColor(Qt::white) : QColor(Qt::transparent);
        style.timeLabelColour = QColor(0x20, 0x40, 0x80);
        style.todayColour = Qt::darkRed;
        view->setScheduleStyle(style);
        view->setClock(clock);
        view->setTimeSlotHeight(30); // a day taller than the view
    }

    // What a change of the data table does to a view.
    void change(const QString &what)
    {
        ScheduleStyle style = view->scheduleStyle();
        if (what == u"colour"_s) {
            style.timeLabelColour = Qt::darkGreen;
            style.dayNameColour = Qt::blue;
            view->setScheduleStyle(style);
        } else if (what == u"font"_s) {
            style.timeLabelFont.setPixelSize(16);
            style.dateFont.setBold(true);
            view->setScheduleStyle(style);
        } else if (what == u"scroll"_s) {
            view->verticalScrollBar()->setValue(131);
        } else if (what == u"today"_s) {
            clock.setNow(at(16, 9));
        } else if (what == u"resize"_s) {
            view->resize(viewWidth - 123, viewHeight - 41);
        } else if (what == u"week"_s) {
            view->controller()->setDisplayDate(at(22, 12));
        } else if (what == u"locale"_s) {
            view->setLocale(QLocale(QLocale::French, QLocale::Canada));
        } else if (what == u"fitted"_s) {
            view->setTimeSlotHeight(-1);
            view->resize(viewWidth - 7, viewHeight - 13); // fractions of a pixel a slot
        }
        QCoreApplication::sendPostedEvents();
    }
};

} // namespace

class TstScheduleView : public QObject
{
    Q_OBJECT

private slots:
    void pointerReportsWhatLiesUnder_data();
    void pointerReportsWhatLiesUnder();
    void timelineWithoutRowsReportsNoRow();
    void doubleClickGivesTwoTaps_data();
    void doubleClickGivesTwoTaps();
    void clickMapsToSnappedTime_data();
    void clickMapsToSnappedTime();
    void tallDayScrollsAndKeepsTimes();
    void opensOnTheMorning_data();
    void opensOnTheMorning();
    void groupSharesOneTimeAxis();
    void deletedSourceLeavesEmptyCalendar();
    void visibleRangeChanges_data();
    void visibleRangeChanges();
    void monthTapSelectsDayForAgenda();
    void tilePainterGetsOnlyVisibleEntries();
    void newDataIsIndexedAgain();
    void addedEntriesRedrawOnlyTheirDays_data();
    void addedEntriesRedrawOnlyTheirDays();
    void givenDayIndexOnlyWhenItFits_data();
    void givenDayIndexOnlyWhenItFits();
    void toolTipShowsProviderText();
    void sideBySideColumns_data();
    void sideBySideColumns();
    void todayIsTheClocksDay_data();
    void todayIsTheClocksDay();
    void keptPartsPaintAsDrawn_data();
    void keptPartsPaintAsDrawn();
    void keptPartsFollowChanges_data();
    void keptPartsFollowChanges();
};

void TstScheduleView::pointerReportsWhatLiesUnder_data()
{
    QTest::addColumn<QString>("gesture"); // tap, hold (left press held) or right (click)
    QTest::addColumn<QString>("view");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("element");
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<QList<int>>("entries");
    QTest::addColumn<int>("row");

    const auto E = [](Element e) { return int(e); };
    QTest::newRow("week cell") << "tap"
                               << "week" << weekPoint(4, 14 * 60 + 37) << E(Element::CalendarCell) << at(16, 14, 30)
                               << QList<int>{} << -1;
    QTest::newRow("week entry") << "tap"
                                << "week" << weekPoint(1, 9 * 60 + 7, 1) << E(Element::Appointment) << at(13, 9)
                                << QList<int>{0} << -1;
    QTest::newRow("week, beside the first of two overlapping")
        << "tap"
        << "week" << weekPoint(1, 9 * 60 + 7, 3) << E(Element::CalendarCell) << at(13, 9) << QList<int>{} << -1;
    QTest::newRow("week, second of two overlapping")
        << "tap"
        << "week" << weekPoint(1, 9 * 60 + 37, 3) << E(Element::Appointment) << at(13, 9, 30) << QList<int>{1} << -1;
    QTest::newRow("week, five-minute entry drawn 15 minutes")
        << "tap"
        << "week" << weekPoint(5, 8 * 60 + 11) << E(Element::Appointment) << at(17, 8) << QList<int>{5} << -1;
    QTest::newRow("week all-day entry") << "tap"
                                        << "week" << QPoint(ruler + 2 * 100 + 50, 60) << E(Element::Appointment)
                                        << midnight(14) << QList<int>{2} << -1;
    QTest::newRow("week all-day strip") << "tap"
                                        << "week" << QPoint(ruler + 3 * 100 + 50, 60) << E(Element::AllDayPanel)
                                        << midnight(15) << QList<int>{} << -1;
    QTest::newRow("week day header") << "tap"
                                     << "week" << QPoint(ruler + 4 * 100 + 50, 35) << E(Element::ViewHeader)
                                     << midnight(16) << QList<int>{} << -1;
    QTest::newRow("week title") << "tap"
                                << "week" << QPoint(300, 10) << E(Element::Header) << QDateTime() << QList<int>{} << -1;
    QTest::newRow("week ruler") << "tap"
                                << "week" << QPoint(20, 200) << E(Element::TimeRuler) << QDateTime() << QList<int>{}
                                << -1;
    QTest::newRow("day entry") << "tap"
                               << "day" << QPoint(400, weekPoint(0, 14 * 60 + 5).y()) << E(Element::Appointment)
                               << at(15, 14) << QList<int>{3} << -1;
    QTest::newRow("day, inverted entry not drawn upward")
        << "tap"
        << "day" << QPoint(400, weekPoint(0, 13 * 60 + 37).y()) << E(Element::CalendarCell) << at(15, 13, 30)
        << QList<int>{} << -1;
    QTest::newRow("day, inverted entry drawn the minimum length")
        << "tap"
        << "day" << QPoint(400, weekPoint(0, 14 * 60 + 22).y()) << E(Element::CalendarCell) << at(15, 14, 15)
        << QList<int>{} << -1;
    QTest::newRow("month day with entries")
        << "tap"
        << "month" << monthCell(2, 1) << E(Element::CalendarCell) << midnight(13) << QList<int>{0, 1} << -1;
    QTest::newRow("month day, all-day entry")
        << "tap"
        << "month" << monthCell(2, 2) << E(Element::CalendarCell) << midnight(14) << QList<int>{2} << -1;
    QTest::newRow("month day of April") << "tap"
                                        << "month" << monthCell(0, 0) << E(Element::CalendarCell)
                                        << QDateTime(QDate(2024, 4, 28), QTime(0, 0)) << QList<int>{} << -1;
    QTest::newRow("month weekday names") << "tap"
                                         << "month" << QPoint(100, 35) << E(Element::ViewHeader) << QDateTime()
                                         << QList<int>{} << -1;
    QTest::newRow("agenda entry") << "tap"
                                  << "month" << agendaItem(0) << E(Element::Appointment) << midnight(15)
                                  << QList<int>{3} << -1;
    QTest::newRow("agenda empty") << "tap"
                                  << "month" << agendaItem(1) << E(Element::Agenda) << midnight(15) << QList<int>{}
                                  << -1;
    QTest::newRow("timeline entry") << "tap"
                                    << "timeline" << timelinePoint(10 * 60 + 37, 1) << E(Element::Appointment)
                                    << at(16, 10, 30) << QList<int>{4} << 1;
    QTest::newRow("timeline cell") << "tap"
                                   << "timeline" << timelinePoint(10 * 60 + 37, 0) << E(Element::CalendarCell)
                                   << at(16, 10, 30) << QList<int>{} << 0;
    QTest::newRow("timeline row name") << "tap"
                                       << "timeline" << QPoint(50, timelinePoint(600, 2).y())
                                       << E(Element::ResourceHeader) << QDateTime() << QList<int>{} << 2;
    QTest::newRow("timeline day header") << "tap"
                                         << "timeline" << QPoint(300, 35) << E(Element::ViewHeader) << midnight(16)
                                         << QList<int>{} << -1;
    QTest::newRow("held on an entry") << "hold"
                                      << "week" << weekPoint(1, 10 * 60 + 7, 3) << int(Element::Appointment)
                                      << at(13, 10) << QList<int>{1} << -1;
    QTest::newRow("held on a cell") << "hold"
                                    << "week" << weekPoint(5, 14 * 60 + 37) << int(Element::CalendarCell)
                                    << at(17, 14, 30) << QList<int>{} << -1;
    QTest::newRow("held on a day header")
        << "hold"
        << "week" << QPoint(ruler + 5 * 100 + 50, 35) << int(Element::ViewHeader) << midnight(17) << QList<int>{} << -1;
    QTest::newRow("held on a timeline row")
        << "hold"
        << "timeline" << timelinePoint(16 * 60 + 7, 2) << int(Element::CalendarCell) << at(16, 16) << QList<int>{} << 2;
    QTest::newRow("right click on an entry")
        << "right"
        << "week" << weekPoint(1, 9 * 60 + 7, 1) << int(Element::Appointment) << at(13, 9) << QList<int>{0} << -1;
    QTest::newRow("right click on a month day")
        << "right"
        << "month" << monthCell(2, 1) << int(Element::CalendarCell) << midnight(13) << QList<int>{0, 1} << -1;
}

void TstScheduleView::pointerReportsWhatLiesUnder()
{
    QFETCH(QString, gesture);
    QFETCH(QString, view);
    QFETCH(QPoint, pos);
    QFETCH(int, element);
    QFETCH(QDateTime, dateTime);
    QFETCH(QList<int>, entries);
    QFETCH(int, row);

    Fixture f(kindNamed(view), view == QLatin1String("timeline") ? at(16, 12) : at(15, 12));
    QVERIFY(f.show());
    QSignalSpy taps(f.view.get(), &ScheduleView::tapped);
    QSignalSpy presses(f.view.get(), &ScheduleView::longPressed);

    const bool tap = gesture == QLatin1String("tap");
    if (tap) {
        QTest::mouseClick(f.surface(), Qt::LeftButton, {}, pos);
    } else if (gesture == QLatin1String("hold")) {
        QTest::mousePress(f.surface(), Qt::LeftButton, {}, pos);
        QVERIFY(presses.wait(2000));
        QTest::mouseRelease(f.surface(), Qt::LeftButton, {}, pos);
    } else {
        QTest::mouseClick(f.surface(), Qt::RightButton, {}, pos);
    }

    // One gesture, one signal: the release after a long press is no tap.
    QCOMPARE(taps.count(), tap ? 1 : 0);
    QCOMPARE(presses.count(), tap ? 0 : 1);
    const auto hit = (tap ? taps : presses).at(0).at(0).value<ScheduleHit>();
    QCOMPARE(int(hit.element), element);
    QCOMPARE(hit.dateTime, dateTime);
    QCOMPARE(hit.entries, entries);
    QCOMPARE(hit.resourceRow, row);
    QCOMPARE(hit.resourceId, row >= 0 ? fixtureResources().at(row).id : QString());
    QCOMPARE(hit.globalPos, f.surface()->mapToGlobal(pos));
    // A tap on a slot, an entry or the all-day strip selects its time.
    const bool selects = tap && (hit.element == Element::CalendarCell || hit.element == Element::Appointment ||
                                 hit.element == Element::AllDayPanel);
    QCOMPARE(f.view->controller()->selectedDate(), selects ? dateTime : QDateTime());
}

void TstScheduleView::timelineWithoutRowsReportsNoRow()
{
    Fixture f(ScheduleViewKind::Timeline, at(16, 12));
    f.source.setResources({});
    QVERIFY(f.show());
    QSignalSpy taps(f.view.get(), &ScheduleView::tapped);

    // Entry 4 names row "r2", which no longer exists: nothing is drawn there.
    QTest::mouseClick(f.surface(), Qt::LeftButton, {}, QPoint(timelinePoint(10 * 60 + 37, 1).x(), 200));

    QCOMPARE(taps.count(), 1);
    const auto hit = taps.at(0).at(0).value<ScheduleHit>();
    QCOMPARE(hit.resourceRow, -1);
    QCOMPARE(hit.resourceId, QString());
    QCOMPARE(hit.entries, QList<int>{});
}

void TstScheduleView::doubleClickGivesTwoTaps_data()
{
    QTest::addColumn<bool>("pressBeforeDoubleClick");
    // Platforms send the second click either as a press followed by a
    // double-click event, or as the double-click event alone.
    QTest::newRow("press then double-click event") << true;
    QTest::newRow("double-click event alone") << false;
}

void TstScheduleView::doubleClickGivesTwoTaps()
{
    QFETCH(bool, pressBeforeDoubleClick);
    Fixture f(ScheduleViewKind::Week);
    QVERIFY(f.show());
    QSignalSpy taps(f.view.get(), &ScheduleView::tapped);
    QSignalSpy presses(f.view.get(), &ScheduleView::longPressed);
    const QPoint pos = weekPoint(1, 9 * 60 + 7, 1);

    QTest::mouseClick(f.surface(), Qt::LeftButton, {}, pos);
    if (pressBeforeDoubleClick)
        QTest::mousePress(f.surface(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(f.surface(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(f.surface(), Qt::LeftButton, {}, pos);

    QCOMPARE(taps.count(), 2);
    QCOMPARE(presses.count(), 0);
    for (const auto &args : taps) {
        const auto hit = args.at(0).value<ScheduleHit>();
        QCOMPARE(hit.element, Element::Appointment);
        QCOMPARE(hit.entries, QList<int>{0});
    }
}

void TstScheduleView::clickMapsToSnappedTime_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<double>("firstHour");
    QTest::addColumn<double>("lastHour");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("column");
    QTest::addColumn<double>("minutesFromTop");
    QTest::addColumn<QDateTime>("expected");

    // The body of 500 pixels is fitted to the hours in every row.
    QTest::newRow("half-hour start") << "week" << QList<int>{} << 7.5 << 20.0 << 15 << 3 << 37.0 << at(15, 8);
    QTest::newRow("quarter-hour start, 20-minute slots")
        << "week" << QList<int>{} << 7.25 << 20.0 << 20 << 3 << 45.0 << at(15, 7, 55);
    QTest::newRow("short last slot") << "week" << QList<int>{} << 7.5 << 20.2 << 15 << 0 << 755.0 << at(12, 20);
    QTest::newRow("hours clamped to the day")
        << "week" << QList<int>{} << -1.0 << 25.0 << 15 << 6 << 23 * 60 + 52.0 << at(18, 23, 45);
    QTest::newRow("work week without Sunday, Monday, Wednesday")
        << "workweek" << QList<int>{7, 1, 3} << 7.5 << 20.0 << 15 << 1 << 7.0 << at(16, 7, 30);
    QTest::newRow("work week, last column is Saturday")
        << "workweek" << QList<int>{7, 1, 3} << 7.5 << 20.0 << 30 << 3 << 100.0 << at(18, 9, 0);
    QTest::newRow("work week ignores hidden days in week view")
        << "week" << QList<int>{7, 1, 3} << 7.5 << 20.0 << 15 << 1 << 7.0 << at(13, 7, 30);
    QTest::newRow("day view") << "day" << QList<int>{} << 8.0 << 18.0 << 10 << 0 << 95.0 << at(15, 9, 30);
}

void TstScheduleView::clickMapsToSnappedTime()
{
    QFETCH(QString, view);
    QFETCH(QList<int>, hidden);
    QFETCH(double, firstHour);
    QFETCH(double, lastHour);
    QFETCH(int, interval);
    QFETCH(int, column);
    QFETCH(double, minutesFromTop);
    QFETCH(QDateTime, expected);

    Fixture f(kindNamed(view));
    f.view->setNonWorkingDays(hidden);
    f.view->setTimeInterval(interval);
    f.view->setHours(firstHour, lastHour);
    f.view->setTimeSlotHeight(-1);
    QVERIFY(f.show());
    QSignalSpy taps(f.view.get(), &ScheduleView::tapped);

    const double first = std::clamp(firstHour, 0.0, 24.0) * 60;
    const double last = std::clamp(lastHour, 0.0, 24.0) * 60;
    const int columns = int(f.view->visibleDates().size());
    const double columnWidth = 700.0 / columns;
    const QPoint pos(int(ruler + (column + 0.5) * columnWidth), int(bodyTop + minutesFromTop * 500.0 / (last - first)));
    QTest::mouseClick(f.surface(), Qt::LeftButton, {}, pos);

    QCOMPARE(taps.count(), 1);
    const auto hit = taps.at(0).at(0).value<ScheduleHit>();
    QCOMPARE(hit.element, Element::CalendarCell);
    QCOMPARE(hit.dateTime, expected);
}

void TstScheduleView::tallDayScrollsAndKeepsTimes()
{
    Fixture f(ScheduleViewKind::Day, at(15, 12));
    f.view->setTimeSlotHeight(40); // 2000 pixels for the day in a 500-pixel body
    QVERIFY(f.show());
    QScrollBar *bar = f.view->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->value(), 0); // the first hour, not the display time

    // Scrolled down, a click near the top of the body lands on a later slot.
    bar->setValue(1000); // 1000 pixels = 375 minutes below 07:30
    QSignalSpy taps(f.view.get(), &ScheduleView::tapped);
    QTest::mouseClick(f.surface(), Qt::LeftButton, {}, QPoint(200, bodyTop + 5));
    QCOMPARE(taps.count(), 1);
    QCOMPARE(taps.at(0).at(0).value<ScheduleHit>().dateTime, at(15, 13, 45));

    // Paging and a reload keep the place the user scrolled to; another date
    // opens on the morning again.
    f.view->controller()->forward();
    QCOMPARE(bar->value(), 1000);
    f.source.setEntries(fixtureEntries());
    QCOMPARE(bar->value(), 1000);
    f.view->controller()->setDisplayDate(at(12, 18));
    QCOMPARE(bar->value(), 0);
}

// The first slot under the body's top edge, and whether the body's bottom
// edge is still within the hours.
static QTime topSlot(const ScheduleView *view, int x)
{
    return view->hitTest(QPoint(x, bodyTop + 1)).dateTime.time();
}

static bool bottomWithinHours(const ScheduleView *view, int x)
{
    return view->hitTest(QPoint(x, view->viewport()->height() - 2)).element != Element::None;
}

void TstScheduleView::opensOnTheMorning_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDateTime>("display");
    QTest::addColumn<double>("opening"); // NaN: not set
    QTest::addColumn<QTime>("top");

    const double unset = std::numeric_limits<double>::quiet_NaN();
    // Monday the 13th has entries at 09:00 and 09:30; Thursday the 17th one at 08:00.
    QTest::newRow("day in the evening opens on the first hour")
        << QStringLiteral("day") << at(13, 18) << unset << QTime(7, 30);
    QTest::newRow("day on its opening hour") << QStringLiteral("day") << at(13, 18) << 8.0 << QTime(8, 0);
    QTest::newRow("day on an entry before the opening") << QStringLiteral("day") << at(13, 18) << 10.0 << QTime(9, 0);
    QTest::newRow("week on the earliest entry of its days")
        << QStringLiteral("week") << at(15, 18) << 10.0 << QTime(8, 0);
    QTest::newRow("work week at noon") << QStringLiteral("workweek") << at(15, 12) << 8.5 << QTime(8, 0);
    // 2000 pixels of day in a 500-pixel body: the lowest top is 16:52.
    QTest::newRow("an opening late in the day shows no room below the last hour")
        << QStringLiteral("day") << at(12, 8) << 19.5 << QTime(16, 45);
}

// Every change of view or date opens on the morning, whatever time the
// display date carries, and never with the room kept below the last hour in view.
void TstScheduleView::opensOnTheMorning()
{
    QFETCH(QString, kind);
    QFETCH(QDateTime, display);
    QFETCH(double, opening);
    QFETCH(QTime, top);

    Fixture f(ScheduleViewKind::Month, at(1, 12));
    f.view->setTimeSlotHeight(40);
    f.view->setBottomMargin(90);
    f.view->setOpeningHour(opening);
    QVERIFY(f.show());
    QCOMPARE(f.view->verticalScrollBar()->value(), 0);
    f.view->verticalScrollBar()->setValue(30); // the user's scroll, forgotten by the change
    f.view->controller()->setView(kindNamed(kind));
    f.view->controller()->setDisplayDate(display);
    const int x = ruler + 20;
    QTRY_COMPARE(topSlot(f.view.get(), x), top);
    QVERIFY(bottomWithinHours(f.view.get(), x));

    // Back to the month: its agenda from the top.
    f.view->controller()->setView(ScheduleViewKind::Month);
    QCOMPARE(f.view->verticalScrollBar()->value(), 0);
}

// Calendars side by side: the hours line up although one of them has two
// all-day lanes, one scroll bar stands at the right, and a wheel turn over
// any of them moves them all.
void TstScheduleView::groupSharesOneTimeAxis()
{
    QWidget row;
    row.resize(900, viewHeight);
    auto *layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    ScheduleEntryList sources[3];
    sources[0].setEntries({{midnight(15), midnight(15), QStringLiteral("Note"), Qt::gray, true, {}},
                           {midnight(15), midnight(15), QStringLiteral("Fériés"), Qt::gray, true, {}}});
    sources[2].setEntries({{at(15, 8), at(15, 9), QStringLiteral("Tôt"), Qt::red, false, {}}});
    QList<ScheduleView *> views;
    ScheduleStyle style;
    style.headerHeight = 20;
    style.viewHeaderHeight = 30;
    style.allDayRowHeight = 20;
    style.timeRulerWidth = ruler;
    for (ScheduleEntryList &source : sources) {
        auto *view = new ScheduleView(&row);
        view->setScheduleStyle(style);
        view->setHours(7, 20);
        view->setTimeInterval(15);
        view->setTimeSlotHeight(-1);
        view->setBottomMargin(90);
        view->controller()->setView(ScheduleViewKind::Day);
        view->controller()->setDisplayDate(at(15, 18));
        view->setDataSource(&source);
        layout->addWidget(view);
        views << view;
    }
    ScheduleViewGroup group;
    group.setViews(views);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));

    auto timesAt = [&](int y) {
        QList<QDateTime> times;
        for (ScheduleView *view : views)
            times << view->hitTest(QPoint(ruler + 20, y)).dateTime;
        return times;
    };
    // Below the tallest all-day strip, each calendar shows the first hour.
    const int top = 20 + 30 + 2 * 20 + 1;
    QTRY_COMPARE(timesAt(top), QList<QDateTime>(3, at(15, 7)));
    QCOMPARE(timesAt(300), QList<QDateTime>(3, timesAt(300).first()));
    QVERIFY(!views[0]->verticalScrollBar()->isVisible());
    QVERIFY(!views[1]->verticalScrollBar()->isVisible());
    QTRY_VERIFY(views[2]->verticalScrollBar()->isVisible());

    QWheelEvent wheel(QPointF(100, 200), views[1]->viewport()->mapToGlobal(QPointF(100, 200)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(views[1]->viewport(), &wheel);
    const int moved = views[1]->verticalScrollBar()->value();
    QVERIFY(moved > 0);
    for (ScheduleView *view : views)
        QCOMPARE(view->verticalScrollBar()->value(), moved);
    QCOMPARE(timesAt(top), QList<QDateTime>(3, timesAt(top).first()));
    QVERIFY(timesAt(top).first() > at(15, 7));

    // A calendar that leaves the row scrolls on its own again.
    group.setViews({views[0], views[1]});
    const int shared = views[0]->verticalScrollBar()->value();
    views[2]->verticalScrollBar()->setValue(shared + 30);
    QCOMPARE(views[0]->verticalScrollBar()->value(), shared);
    QCOMPARE(views[2]->verticalScrollBar()->value(), shared + 30);
}

void TstScheduleView::deletedSourceLeavesEmptyCalendar()
{
    Fixture f(ScheduleViewKind::Week);
    auto *other = new ScheduleEntryList;
    other->setEntries(fixtureEntries());
    f.view->setDataSource(other);
    QVERIFY(f.show());
    f.view->viewport()->grab(); // lays the week out
    delete other;

    f.view->viewport()->grab();
    QSignalSpy taps(f.view.get(), &ScheduleView::tapped);
    QTest::mouseClick(f.surface(), Qt::LeftButton, {}, weekPoint(1, 9 * 60 + 7, 1));
    QCOMPARE(taps.count(), 1);
    QCOMPARE(taps.at(0).at(0).value<ScheduleHit>().element, Element::CalendarCell);

    // A source and a controller owned by the view go with it; their last
    // signals must not reach the half-destroyed view (the sanitizer build
    // catches it).
    auto *owned = new ScheduleEntryList(f.view.get());
    owned->setEntries(fixtureEntries());
    f.view->setDataSource(owned);
    f.view->setController(new ScheduleController(f.view.get()));
    f.view.reset();
}

void TstScheduleView::visibleRangeChanges_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    QTest::newRow("week forward") << "week"
                                  << "forward" << 1 << QDate(2024, 5, 19) << QDate(2024, 5, 25);
    QTest::newRow("week backward") << "week"
                                   << "backward" << 1 << QDate(2024, 5, 5) << QDate(2024, 5, 11);
    QTest::newRow("day forward") << "day"
                                 << "forward" << 1 << QDate(2024, 5, 16) << QDate(2024, 5, 16);
    QTest::newRow("month forward") << "month"
                                   << "forward" << 1 << QDate(2024, 5, 26) << QDate(2024, 7, 6);
    QTest::newRow("timeline forward") << "timeline"
                                      << "forward" << 1 << QDate(2024, 5, 16) << QDate(2024, 5, 16);
    QTest::newRow("timeline title arrow") << "timeline"
                                          << "arrow" << 1 << QDate(2024, 5, 16) << QDate(2024, 5, 16);
    QTest::newRow("date inside the same week") << "week"
                                               << "same week" << 0 << QDate(2024, 5, 12) << QDate(2024, 5, 18);
    QTest::newRow("view and date changed together") << "week"
                                                    << "day and date" << 1 << QDate(2024, 5, 22) << QDate(2024, 5, 22);
    QTest::newRow("switch to month") << "week"
                                     << "month" << 1 << QDate(2024, 4, 28) << QDate(2024, 6, 8);
    QTest::newRow("hiding a day in the work week") << "workweek"
                                                   << "hide Saturday" << 1 << QDate(2024, 5, 13) << QDate(2024, 5, 17);
    QTest::newRow("hiding a day in the week view") << "week"
                                                   << "hide Saturday" << 0 << QDate(2024, 5, 12) << QDate(2024, 5, 18);
    QTest::newRow("new entries") << "week"
                                 << "data" << 0 << QDate(2024, 5, 12) << QDate(2024, 5, 18);
    QTest::newRow("selection") << "week"
                               << "select" << 0 << QDate(2024, 5, 12) << QDate(2024, 5, 18);
}

void TstScheduleView::visibleRangeChanges()
{
    QFETCH(QString, view);
    QFETCH(QString, action);
    QFETCH(int, changes);
    QFETCH(QDate, first);
    QFETCH(QDate, last);

    Fixture f(kindNamed(view));
    if (view == QLatin1String("workweek"))
        f.view->setNonWorkingDays({7});
    QSignalSpy ranges(f.view.get(), &ScheduleView::visibleRangeChanged);
    QCoreApplication::processEvents();
    QCOMPARE(ranges.count(), 0); // nothing before the view is shown
    QVERIFY(f.show());
    QTRY_COMPARE(ranges.count(), 1);

    ScheduleController *c = f.view->controller();
    if (action == QLatin1String("forward"))
        c->forward();
    else if (action == QLatin1String("backward"))
        c->backward();
    else if (action == QLatin1String("same week"))
        c->setDisplayDate(at(17, 9));
    else if (action == QLatin1String("day and date")) {
        c->setView(ScheduleViewKind::Day);
        c->setDisplayDate(at(22, 12));
    } else if (action == QLatin1String("month"))
        c->setView(ScheduleViewKind::Month);
    else if (action == QLatin1String("hide Saturday"))
        f.view->setNonWorkingDays({7, 6});
    else if (action == QLatin1String("data"))
        f.source.setEntries({});
    else if (action == QLatin1String("select"))
        c->setSelectedDate(at(14, 9));
    else if (action == QLatin1String("arrow")) {
        f.view->setNavigationArrows(true);
        QSignalSpy taps(f.view.get(), &ScheduleView::tapped);
        QTest::mouseClick(f.surface(), Qt::LeftButton, {}, QPoint(viewWidth - 5, 10));
        QCOMPARE(taps.count(), 0); // the arrow moves the calendar, it is no tap
    }

    if (changes > 0)
        QTRY_COMPARE(ranges.count(), 1 + changes);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(ranges.count(), 1 + changes);
    const auto dates = ranges.last().at(0).value<QList<QDate>>();
    QCOMPARE(dates.first(), first);
    QCOMPARE(dates.last(), last);
    QCOMPARE(dates, f.view->visibleDates());
}

void TstScheduleView::monthTapSelectsDayForAgenda()
{
    Fixture f(ScheduleViewKind::Month);
    QVERIFY(f.show());
    QSignalSpy taps(f.view.get(), &ScheduleView::tapped);

    // Monday the 13th holds entries 0 and 1; once chosen, the agenda lists them in start order.
    QTest::mouseClick(f.surface(), Qt::LeftButton, {}, monthCell(2, 1));
    QCOMPARE(f.view->controller()->selectedDate(), midnight(13));
    QTest::mouseClick(f.surface(), Qt::LeftButton, {}, agendaItem(1));
    QTest::mouseClick(f.surface(), Qt::LeftButton, {}, agendaItem(2));

    QCOMPARE(taps.count(), 3);
    const auto second = taps.at(1).at(0).value<ScheduleHit>();
    QCOMPARE(second.element, Element::Appointment);
    QCOMPARE(second.entries, QList<int>{1});
    QCOMPARE(second.dateTime, midnight(13));
    QCOMPARE(taps.at(2).at(0).value<ScheduleHit>().element, Element::Agenda);
}

void TstScheduleView::tilePainterGetsOnlyVisibleEntries()
{
    Fixture f(ScheduleViewKind::Week);
    QList<ScheduleEntry> entries = fixtureEntries();
    entries.append({at(21, 9), at(21, 10), QStringLiteral("next week"), Qt::red, false, {}});   // 6
    entries.append({at(10, 9), at(10, 10), QStringLiteral("week before"), Qt::red, false, {}}); // 7
    f.source.setEntries(entries);
    QHash<int, ScheduleTile::Place> painted;
    int calls = 0;
    f.view->setTilePainter([&](QPainter &painter, const ScheduleTile &tile) {
        ++calls;
        painted.insert(tile.entry, tile.place);
        QCOMPARE(tile.source, &f.source);
        painter.fillRect(tile.rect, Qt::black);
    });

    f.view->viewport()->grab();

    const QHash<int, ScheduleTile::Place> expected{
        {0, ScheduleTile::Place::TimeSlot}, {1, ScheduleTile::Place::TimeSlot}, {2, ScheduleTile::Place::AllDay},
        {3, ScheduleTile::Place::TimeSlot}, {4, ScheduleTile::Place::TimeSlot}, {5, ScheduleTile::Place::TimeSlot}};
    QCOMPARE(painted, expected);
    QCOMPARE(calls, 6); // once each, nothing for the other weeks
}

void TstScheduleView::givenDayIndexOnlyWhenItFits_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("minimumMinutes");
    QTest::addColumn<bool>("used");

    QTest::newRow("built for these entries") << 6 << 15.0 << true;
    QTest::newRow("built for fewer entries") << 5 << 15.0 << false;
    QTest::newRow("built for another shortest length") << 6 << 30.0 << false;
}

void TstScheduleView::givenDayIndexOnlyWhenItFits()
{
    QFETCH(int, count);
    QFETCH(double, minimumMinutes);
    QFETCH(bool, used);

    Fixture f(ScheduleViewKind::Week);
    IndexedEntryList source;
    source.setEntries(fixtureEntries());
    // An index that lists every entry two days later than it is: where the
    // view finds Monday's entry tells which index it read.
    const QList<ScheduleEntry> entries = fixtureEntries();
    auto index = std::make_shared<ScheduleDayIndex>();
    index->rebuild(
        count,
        [&entries](int i) {
            const ScheduleEntry &e = entries.at(i);
            return ScheduleDayIndex::Item{e.start.addDays(2), e.end.addDays(2), e.allDay};
        },
        minimumMinutes);
    source.given = index;
    f.view->setDataSource(&source);
    QVERIFY(f.show());

    const ScheduleHit hit = f.view->hitTest(weekPoint(1, 9 * 60 + 7, 1));
    QCOMPARE(hit.element, used ? Element::CalendarCell : Element::Appointment);
    QCOMPARE(hit.entries.isEmpty(), used);
}

void TstScheduleView::newDataIsIndexedAgain()
{
    Fixture f(ScheduleViewKind::Week);
    QVERIFY(f.show());
    QSignalSpy taps(f.view.get(), &ScheduleView::tapped);
    const QPoint pos = weekPoint(4, 14 * 60 + 37);
    QTest::mouseClick(f.surface(), Qt::LeftButton, {}, pos);

    QList<ScheduleEntry> entries = fixtureEntries();
    entries.append({at(16, 14), at(16, 15), QStringLiteral("new"), Qt::red, false, {}});
    f.source.setEntries(entries);
    QTest::mouseClick(f.surface(), Qt::LeftButton, {}, pos);

    QCOMPARE(taps.count(), 2);
    QCOMPARE(taps.at(0).at(0).value<ScheduleHit>().element, Element::CalendarCell);
    const auto hit = taps.at(1).at(0).value<ScheduleHit>();
    QCOMPARE(hit.element, Element::Appointment);
    QCOMPARE(hit.entries, QList<int>{6});
}

void TstScheduleView::addedEntriesRedrawOnlyTheirDays_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("kept"); // -1: what the view had
    QTest::addColumn<bool>("repainted");
    QTest::addColumn<QDateTime>("seenFrom"); // the display date the new entry is looked for from
    QTest::addColumn<QPoint>("where");

    const QPoint nextWeekTuesday = weekPoint(2, 9 * 60 + 30);
    QTest::newRow("week after, laid out before")
        << u"week"_s << false << at(21, 9) << -1 << false << at(22, 12) << nextWeekTuesday;
    QTest::newRow("all day, week after") << u"week"_s << true << midnight(21) << -1 << false << at(22, 12)
                                         << nextWeekTuesday;
    QTest::newRow("day shown") << u"week"_s << false << at(16, 14) << -1 << true << at(15, 12)
                               << weekPoint(4, 14 * 60 + 30);
    QTest::newRow("another day in the day view")
        << u"day"_s << false << at(16, 9) << -1 << false << at(16, 12) << QPoint(400, weekPoint(0, 9 * 60 + 30).y());
    QTest::newRow("added to other entries than those shown")
        << u"week"_s << false << at(16, 14) << 3 << true << at(15, 12) << weekPoint(4, 14 * 60 + 30);
    QTest::newRow("month grid") << u"month"_s << false << at(30, 9) << -1 << true << at(15, 12) << monthCell(4, 4);
}

void TstScheduleView::addedEntriesRedrawOnlyTheirDays()
{
    QFETCH(QString, kind);
    QFETCH(bool, allDay);
    QFETCH(QDateTime, start);
    QFETCH(int, kept);
    QFETCH(bool, repainted);
    QFETCH(QDateTime, seenFrom);
    QFETCH(QPoint, where);

    Fixture f(kindNamed(kind));
    GrowingEntryList source;
    f.view->setDataSource(&source);
    QVERIFY(f.show());
    // The days around are laid out once: an addition must lay out its own again.
    f.view->controller()->setDisplayDate(seenFrom);
    f.view->viewport()->grab();
    f.view->controller()->setDisplayDate(at(15, 12));
    f.view->viewport()->grab();
    QCoreApplication::sendPostedEvents();
    PaintCounter counter;
    f.surface()->installEventFilter(&counter);

    const int entry = source.count();
    source.add({start, allDay ? start : start.addSecs(3600), u"new"_s, Qt::red, allDay, {}}, kept);
    if (repainted) {
        QTRY_VERIFY(counter.paints > 0);
    } else {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
    }
    f.view->controller()->setDisplayDate(seenFrom);
    // All-day entries lie in the strip above the hours.
    const QPoint pos = allDay ? QPoint(where.x(), bodyTop - 10) : where;
    const ScheduleHit hit = f.view->hitTest(pos);
    QVERIFY2(hit.entries.contains(entry), qPrintable(u"%1 at %2,%3"_s.arg(int(hit.element)).arg(pos.x()).arg(pos.y())));
}

void TstScheduleView::toolTipShowsProviderText()
{
    Fixture f(ScheduleViewKind::Week);
    f.view->setToolTipProvider([](int entry) { return QStringLiteral("entry %1").arg(entry); });
    f.view->setToolTipTiming(10, 5000);
    QVERIFY(f.show());

    QTest::mouseMove(f.surface(), weekPoint(1, 10 * 60 + 7, 3));
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("entry 1"));
    QToolTip::hideText();

    // A right click opens the entry's menu there: the tip on its way stays away.
    QTest::mouseMove(f.surface(), weekPoint(1, 10 * 60 + 9, 3));
    QTest::mousePress(f.surface(), Qt::RightButton, {}, weekPoint(1, 10 * 60 + 9, 3));
    bool later = false; // well past the tip's wait
    QTimer::singleShot(200, [&later] { later = true; });
    QTRY_VERIFY(later);
    QVERIFY(QToolTip::text().isEmpty());
}

void TstScheduleView::sideBySideColumns_data()
{
    // Segments as (start, end) minutes; expected (column, columns) of each, in start order.
    QTest::addColumn<Spans>("segments");
    QTest::addColumn<Spans>("expected");

    using P = QPair<int, int>;
    QTest::newRow("alone") << QList<P>{{600, 660}} << QList<P>{{0, 1}};
    QTest::newRow("two overlapping") << QList<P>{{540, 600}, {570, 630}} << QList<P>{{0, 2}, {1, 2}};
    QTest::newRow("touching, not overlapping") << QList<P>{{540, 600}, {600, 660}} << QList<P>{{0, 1}, {0, 1}};
    QTest::newRow("three at once") << QList<P>{{540, 600}, {540, 600}, {550, 580}} << QList<P>{{0, 3}, {1, 3}, {2, 3}};
    QTest::newRow("chain reuses a free column")
        << QList<P>{{540, 600}, {570, 660}, {610, 700}} << QList<P>{{0, 2}, {1, 2}, {0, 2}};
    QTest::newRow("a later group starts over")
        << QList<P>{{540, 600}, {570, 630}, {700, 720}} << QList<P>{{0, 2}, {1, 2}, {0, 1}};
    QTest::newRow("long one first") << QList<P>{{560, 600}, {540, 720}} << QList<P>{{0, 2}, {1, 2}};
}

void TstScheduleView::sideBySideColumns()
{
    QFETCH(Spans, segments);
    QFETCH(Spans, expected);

    QVector<ScheduleSegment> laid;
    for (int i = 0; i < segments.size(); ++i)
        laid.append({i, double(segments[i].first), double(segments[i].second), 0, 0, 1});
    scheduleSideBySide(laid);

    Spans got;
    for (const ScheduleSegment &s : laid)
        got.append({s.column, s.columns});
    QCOMPARE(got, expected);
}

void TstScheduleView::todayIsTheClocksDay_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDateTime>("now");
    // Where today's disc must lie; an empty rect: no disc at all.
    QTest::addColumn<QRect>("dateCell");

    // Week: the dates are the lower half of the day names row, columns of 100 from x 50.
    QTest::newRow("week, Wednesday") << u"week"_s << at(15, 10) << QRect(350, 35, 100, 15);
    QTest::newRow("week, Saturday") << u"week"_s << at(18, 23, 59) << QRect(650, 35, 100, 15);
    QTest::newRow("week, another week") << u"week"_s << QDateTime(QDate(2024, 6, 20), QTime(10, 0)) << QRect();
    // Month: the 15th is row 2, column 3 of the grid; the 2nd row 0, column 4.
    const QPoint fifteenth = monthCell(2, 3);
    const QPoint second = monthCell(0, 4);
    QTest::newRow("month, the 15th") << u"month"_s << at(15, 10) << QRect(fifteenth - QPoint(53, 28), QSize(107, 57));
    QTest::newRow("month, the 2nd") << u"month"_s << at(2, 10) << QRect(second - QPoint(53, 28), QSize(107, 57));
}

void TstScheduleView::todayIsTheClocksDay()
{
    QFETCH(QString, kind);
    QFETCH(QDateTime, now);
    QFETCH(QRect, dateCell);

    // The week of 2024-05-12 and its month are never the wall clock's: only
    // the clock given can put today in them.
    ManualClock clock(now);
    Fixture f(kindNamed(kind));
    ScheduleStyle style = f.view->scheduleStyle();
    style.todayColour = QColor(0x12, 0x34, 0x56); // no other part is drawn in it
    f.view->setScheduleStyle(style);
    f.view->setClock(clock);
    QVERIFY(f.show());

    const QImage image = f.surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect disc;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == style.todayColour.rgb())
                disc |= QRect(x, y, 1, 1);
        }
    }
    if (dateCell.isEmpty()) {
        QVERIFY2(disc.isEmpty(), qPrintable(u"a disc at %1,%2"_s.arg(disc.x()).arg(disc.y())));
        return;
    }
    QVERIFY(!disc.isEmpty());
    QVERIFY2(dateCell.contains(disc),
             qPrintable(u"the disc at %1,%2 %3x%4"_s.arg(disc.x()).arg(disc.y()).arg(disc.width()).arg(disc.height())));
}

void TstScheduleView::keptPartsPaintAsDrawn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("state");
    QTest::addColumn<qreal>("dpr");

    for (const qreal dpr : {1.0, 2.0}) {
        const QByteArray at = dpr == 1 ? "" : ", 2x";
        QTest::newRow("week" + at) << u"week"_s << QString() << dpr;
        QTest::newRow("day" + at) << u"day"_s << QString() << dpr;
        QTest::newRow("work week" + at) << u"workweek"_s << QString() << dpr;
        QTest::newRow("scrolled" + at) << u"week"_s << u"scroll"_s << dpr;
        QTest::newRow("fitted hours" + at) << u"week"_s << u"fitted"_s << dpr;
    }
}

void TstScheduleView::keptPartsPaintAsDrawn()
{
    QFETCH(QString, kind);
    QFETCH(QString, state);
    QFETCH(qreal, dpr);

    PaintedFixture drawn(kindNamed(kind), false);
    PaintedFixture kept(kindNamed(kind), true);
    QVERIFY(drawn.show() && kept.show());
    drawn.change(state);
    kept.change(state);
    const QImage expected = painted(*drawn.view, dpr);
    // The first paint makes the pictures, the second only blits them.
    QCOMPARE(differingPixels(painted(*kept.view, dpr), expected), 0);
    QCOMPARE(differingPixels(painted(*kept.view, dpr), expected), 0);
}

void TstScheduleView::keptPartsFollowChanges_data()
{
    QTest::addColumn<QString>("change");

    for (const char *change : {"colour", "font", "scroll", "today", "resize", "week", "locale", "fitted"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

void TstScheduleView::keptPartsFollowChanges()
{
    QFETCH(QString, change);

    PaintedFixture kept(ScheduleViewKind::Week, true);
    QVERIFY(kept.show());
    const QImage before = painted(*kept.view, 1);
    kept.change(change);
    PaintedFixture drawn(ScheduleViewKind::Week, false);
    QVERIFY(drawn.show());
    drawn.change(change);
    const QImage expected = painted(*drawn.view, 1);
    QVERIFY(differingPixels(before, expected) > 0);
    QCOMPARE(differingPixels(painted(*kept.view, 1), expected), 0);
}

QTEST_MAIN(TstScheduleView)
#include "tst_scheduleview.moc"
