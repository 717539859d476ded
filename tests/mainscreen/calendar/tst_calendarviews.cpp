// The main screen's calendars on screen (offscreen): taps and long presses
// reach the handlers with the groomer of the calendar touched, the "Tous"
// calendars side by side, and the entry tiles' borders and tooltips.

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <optional>

#include "mainscreen/calendar/calendartile.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;
using Element = ScheduleHit::Element;

namespace
{

// A point of the calendar where the hit test finds what `wanted` accepts,
// the view scrolled a page at a time until it shows one.
std::optional<QPoint> findPoint(const ScheduleView *view, const std::function<bool(const ScheduleHit &)> &wanted)
{
    const QSize size = view->viewport()->size();
    QScrollBar *bar = view->verticalScrollBar();
    for (int value = bar->minimum();; value += std::max(1, bar->pageStep())) {
        bar->setValue(std::min(value, bar->maximum()));
        for (int y = 1; y < size.height(); y += 3) {
            for (int x = 1; x < size.width(); x += 3) {
                if (wanted(view->hitTest(QPoint(x, y))))
                    return QPoint(x, y);
            }
        }
        if (value >= bar->maximum())
            return std::nullopt;
    }
}

std::optional<QPoint> entryPoint(const ScheduleView *view, const QString &id)
{
    const auto *source = qobject_cast<const CalendarCaseHoraireDataSource *>(view->dataSource());
    return findPoint(view, [&](const ScheduleHit &hit) {
        return hit.element == Element::Appointment && hit.entries.size() == 1 &&
               source->entry(hit.entries.first()).idCaseHoraire == id;
    });
}

std::optional<QPoint> cellPoint(const ScheduleView *view, const QDateTime &at)
{
    return findPoint(
        view, [&](const ScheduleHit &hit) { return hit.element == Element::CalendarCell && hit.dateTime == at; });
}

// The first time slot at the calendar's top, below its all-day strip.
QTime firstShownSlot(const ScheduleView *view)
{
    const int x = view->viewport()->width() - 10;
    for (int y = 0; y < view->viewport()->height(); ++y) {
        const ScheduleHit hit = view->hitTest(QPoint(x, y));
        if ((hit.element == Element::CalendarCell || hit.element == Element::Appointment) &&
            hit.dateTime.time() != QTime(0, 0))
            return hit.dateTime.time();
    }
    return {};
}

// The calendar's bottom edge still lies within its hours: no blank band.
bool bottomWithinHours(const ScheduleView *view)
{
    const QSize size = view->viewport()->size();
    return view->hitTest(QPoint(size.width() - 10, size.height() - 2)).element != Element::None;
}

// A first tap on an evening cell: the date the next change of view shows.
void selectEvening(MainCalendar *main)
{
    CalendarTapDetails cell;
    cell.date = QDateTime(QDate(2024, 5, 15), QTime(18, 0));
    cell.targetElement = Element::CalendarCell;
    main->onTapCalendar(cell, main->session().toiletteursOfferts(false).id(0));
}

struct Reached {
    QString handler;      // "tap" or "long press"
    QString id;           // the groomer id handed over
    QString columnAtCall; // idToiletteurColonne when the handler ran
    CalendarTapDetails details;
};

std::shared_ptr<CaseHoraire> borderedSlot(const QString &borderColor, const QString &status)
{
    auto slot =
        std::make_shared<CaseHoraire>(fixtureSlot(u"B1"_s, u"11"_s, u"2024-05-15"_s, u"9"_s, u"10"_s, u"1"_s, status));
    slot->setBorderColor(borderColor);
    return slot;
}

} // namespace

class TestCalendarViews : public QObject
{
    Q_OBJECT
private slots:
    void touchReachesHandlers_data();
    void touchReachesHandlers();
    void tousCalendarsSideBySide();
    void tousCalendarsOpenAndScrollTogether();
    void oneToiletteurOpensOnTheMorning();
    void tileBorder_data();
    void tileBorder();
    void tilePainted();
    void tileToolTip_data();
    void tileToolTip();
    void todayIsTheScreenClocksDay_data();
    void todayIsTheScreenClocksDay();
};

void TestCalendarViews::touchReachesHandlers_data()
{
    QTest::addColumn<QString>("toiletteur"); // the groomer shown
    QTest::addColumn<int>("column");         // "Tous" column touched, -1 for the one-groomer calendar
    QTest::addColumn<QString>("gesture");    // "tap", "hold" or "right click"
    QTest::addColumn<QString>("entry");      // the entry touched, "" for a cell
    QTest::addColumn<QDateTime>("cell");     // the cell touched otherwise
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("toiletteurId"); // what the handler receives

    // Early in the day, so it is on screen in the taller one-groomer slots too.
    const QDateTime cellTime(QDate(2024, 5, 15), QTime(8, 30));
    QTest::newRow("one groomer, tap on an entry")
        << u"Marc"_s << -1 << u"tap"_s << u"M1"_s << QDateTime() << u"tap"_s << u"12"_s;
    QTest::newRow("one groomer, press held on a cell")
        << u"Marc"_s << -1 << u"hold"_s << QString() << cellTime << u"long press"_s << u"12"_s;
    QTest::newRow("Tous, tap on an entry of column 2")
        << u"Tous"_s << 2 << u"tap"_s << u"S1"_s << QDateTime() << u"tap"_s << u"13"_s;
    QTest::newRow("Tous, right click on a cell of column 1")
        << u"Tous"_s << 1 << u"right click"_s << QString() << cellTime << u"long press"_s << u"12"_s;
    QTest::newRow("Tous, press held on an entry of column 0")
        << u"Tous"_s << 0 << u"hold"_s << u"J2"_s << QDateTime() << u"long press"_s << u"11"_s;
    QTest::newRow("Tous, tap on a cell of column 1")
        << u"Tous"_s << 1 << u"tap"_s << QString() << cellTime << u"tap"_s << u"12"_s;
}

void TestCalendarViews::touchReachesHandlers()
{
    QFETCH(QString, toiletteur);
    QFETCH(int, column);
    QFETCH(QString, gesture);
    QFETCH(QString, entry);
    QFETCH(QDateTime, cell);
    QFETCH(QString, handler);
    QFETCH(QString, toiletteurId);

    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::nomToiletteur.write(*f.prefs, toiletteur);
    MainCalendar *main = f.open();
    QVERIFY(main);
    ScheduleView *view = column < 0 ? f.singleView() : f.columnView(column);
    QVERIFY(view && view->isVisible());
    QCOMPARE(main->calendar().state().toiletteurs.idToiletteurColonne, u"1"_s);

    QList<Reached> reached;
    QObject::connect(main, &MainCalendar::calendarTapped, main, [&](const CalendarTapDetails &d, const QString &id) {
        reached.append({u"tap"_s, id, main->calendar().state().toiletteurs.idToiletteurColonne, d});
    });
    QObject::connect(
        main, &MainCalendar::calendarLongPressed, main, [&](const CalendarTapDetails &d, const QString &id) {
            reached.append({u"long press"_s, id, main->calendar().state().toiletteurs.idToiletteurColonne, d});
        });

    const std::optional<QPoint> at = entry.isEmpty() ? cellPoint(view, cell) : entryPoint(view, entry);
    QVERIFY2(at, "nothing of the kind on the calendar");
    QWidget *surface = view->viewport();
    if (gesture == QLatin1String("tap")) {
        QTest::mouseClick(surface, Qt::LeftButton, {}, *at);
    } else if (gesture == QLatin1String("right click")) {
        QTest::mouseClick(surface, Qt::RightButton, {}, *at);
    } else {
        view->setLongPressInterval(30);
        QSignalSpy held(view, &ScheduleView::longPressed);
        QTest::mousePress(surface, Qt::LeftButton, {}, *at);
        QVERIFY(held.wait());
        QTest::mouseRelease(surface, Qt::LeftButton, {}, *at);
    }

    QCOMPARE(reached.size(), 1);
    const Reached &r = reached.first();
    QCOMPARE(r.handler, handler);
    QCOMPARE(r.id, toiletteurId);
    QCOMPARE(r.columnAtCall, toiletteurId);
    if (entry.isEmpty()) {
        QCOMPARE(r.details.targetElement, Element::CalendarCell);
        QCOMPARE(r.details.date, cell);
        QVERIFY(r.details.caseHoraires.isEmpty());
    } else {
        QCOMPARE(r.details.targetElement, Element::Appointment);
        QCOMPARE(r.details.caseHoraires.size(), 1);
        QCOMPARE(r.details.caseHoraires.first().idCaseHoraire, entry);
        QVERIFY(r.details.caseHoraires.first().caseHoraire);
    }
    // The menus open where the press was.
    QCOMPARE(main->calendar().state().tapPosition, surface->mapTo(surface->window(), *at));
}

void TestCalendarViews::tousCalendarsSideBySide()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::nomToiletteur.write(*f.prefs, u"Tous"_s);
    MainCalendar *main = f.open();
    QVERIFY(main);
    QVERIFY(!f.singleView()->isVisible());

    const QStringList names{u"Julie"_s, u"Marc"_s, u"Sophie"_s};
    const QList<QStringList> ids{{u"J1"_s, u"J2"_s}, {u"M1"_s}, {u"S1"_s}};
    for (int i = 0; i < 3; ++i) {
        QWidget *block = main->calendar().getCalendarToiletteur(i);
        QVERIFY(block && block->isVisible());
        auto *title = block->findChild<QLabel *>(u"calendarColumnTitle"_s);
        QVERIFY(title && title->isVisible());
        QCOMPARE(title->text(), names.at(i));
        QCOMPARE(MainScreenFixture::shownIds(f.columnView(i)), ids.at(i));
        QCOMPARE(f.columnView(i)->controller(), main->calendar().toiletteurControllers().at(i));
    }
    QCOMPARE(main->calendar().getCalendarToiletteur(3), nullptr); // "Tous" has no calendar of its own

    // A groomer left out takes no room; the others share the width.
    const int widthBefore = main->calendar().getCalendarToiletteur(0)->width();
    {
        QSet<QString> shown = main->calendar().state().toiletteurs.toiletteursAffiches;
        shown.remove(u"12"_s); // Marc
        main->calendar().chooseShownToiletteurs(shown);
    }
    QVERIFY(f.settle()); // the choice loads "Tous" again
    QTRY_VERIFY(!main->calendar().getCalendarToiletteur(1)->isVisible());
    QWidget *first = main->calendar().getCalendarToiletteur(0);
    QWidget *third = main->calendar().getCalendarToiletteur(2);
    QTRY_VERIFY(first->width() > widthBefore);
    QVERIFY(qAbs(first->width() - third->width()) <= 2);
    QVERIFY(third->geometry().left() - first->geometry().right() <= 4);

    // Back to one groomer: one calendar, without a name above it.
    main->calendar().onSelectToiletteuse(u"Marc"_s);
    QVERIFY(f.settle());
    QVERIFY(f.singleView()->isVisible());
    QVERIFY(!first->isVisible());
    QCOMPARE(MainScreenFixture::shownIds(f.singleView()), QStringList{u"M1"_s});
}

// The "Tous" calendars share one time axis: every change of view opens them
// all on the first hour with nothing below the last, and a wheel turn over
// one of them moves them all.
void TestCalendarViews::tousCalendarsOpenAndScrollTogether()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::nomToiletteur.write(*f.prefs, u"Tous"_s);
    MainCalendar *main = f.open();
    QVERIFY(main);
    const QTime first = QTime(int(main->calendar().state().display.startHour), 0);
    for (const QString &view : {u"day"_s, u"week"_s, u"workWeek"_s, u"month"_s, u"week"_s}) {
        selectEvening(main);
        main->onViewMenuSelected(view);
        QVERIFY(f.settle());
        for (int i = 0; i < 3; ++i) {
            ScheduleView *column = f.columnView(i);
            if (view == u"month"_s) {
                QCOMPARE(column->verticalScrollBar()->value(), 0);
                continue;
            }
            QTRY_COMPARE(firstShownSlot(column), first);
            QVERIFY2(bottomWithinHours(column), qPrintable(view + QString::number(i)));
        }
    }

    // The columns fit the whole day to their height: a wheel turn over one
    // of them moves none out of step with the others.
    ScheduleView *middle = f.columnView(1);
    const QPointF at(middle->viewport()->width() / 2.0, middle->viewport()->height() / 2.0);
    QWheelEvent wheel(at, middle->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(middle->viewport(), &wheel);
    const QTime moved = firstShownSlot(middle);
    QVERIFY(moved >= first);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(f.columnView(i)->verticalScrollBar()->value(), middle->verticalScrollBar()->value());
        QCOMPARE(firstShownSlot(f.columnView(i)), moved);
        QVERIFY2(bottomWithinHours(f.columnView(i)), qPrintable(QString::number(i)));
    }
    // At most one scroll bar for the row, at its right.
    auto barShown = [&](int i) { return f.columnView(i)->verticalScrollBar()->isVisibleTo(f.columnView(i)); };
    QVERIFY(!barShown(0));
    QVERIFY(!barShown(1));
}

// The one-groomer calendar, taller than the window, opens each view on the
// morning (the salon opens at 08:00), not on the selected evening.
void TestCalendarViews::oneToiletteurOpensOnTheMorning()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::nomToiletteur.write(*f.prefs, u"Julie"_s);
    MainCalendar *main = f.open();
    QVERIFY(main);
    ScheduleView *calendar = f.singleView();
    QVERIFY(calendar->verticalScrollBar()->maximum() > 0);
    for (const QString &view : {u"day"_s, u"workWeek"_s, u"week"_s}) {
        selectEvening(main);
        main->onViewMenuSelected(view);
        QVERIFY(f.settle());
        QTRY_VERIFY2(firstShownSlot(calendar) <= QTime(8, 0), qPrintable(view));
        QVERIFY(firstShownSlot(calendar) >= QTime(int(main->calendar().state().display.startHour), 0));
        QVERIFY(bottomWithinHours(calendar));
    }
}

void TestCalendarViews::tileBorder_data()
{
    QTest::addColumn<QString>("borderColor");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("withSlot");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<qreal>("width");

    const QColor none(Qt::transparent);
    QTest::newRow("mail sent: orange") << u"#FFA500"_s << u"3"_s << true << QColor(0xFF, 0xA5, 0x00) << qreal(4);
    QTest::newRow("red, no hash") << u"e00e0e"_s << u"1"_s << true << QColor(0xE0, 0x0E, 0x0E) << qreal(4);
    QTest::newRow("white") << u"#ffffff"_s << u"3"_s << true << none << qreal(2);
    QTest::newRow("white in capitals") << u"#FFFFFF"_s << u"3"_s << true << none << qreal(2);
    QTest::newRow("empty") << QString() << u"3"_s << true << none << qreal(2);
    QTest::newRow("no colour: a word") << u"orange"_s << u"3"_s << true << none << qreal(2);
    QTest::newRow("cancelled") << u"#FFA500"_s << u"99"_s << true << none << qreal(2);
    QTest::newRow("no slot") << u"#FFA500"_s << u"3"_s << false << none << qreal(2);
}

void TestCalendarViews::tileBorder()
{
    QFETCH(QString, borderColor);
    QFETCH(QString, status);
    QFETCH(bool, withSlot);
    QFETCH(QColor, colour);
    QFETCH(qreal, width);

    CalendarCaseHoraire entry = CalendarCaseHoraire::placeholder();
    if (withSlot)
        entry.caseHoraire = borderedSlot(borderColor, status);
    const TileBorder border = caseHoraireBorder(entry);
    QCOMPARE(border.colour.rgba(), colour.rgba());
    QCOMPARE(border.width, width);
}

void TestCalendarViews::tilePainted()
{
    // The border lies inside the tile, over its fill.
    auto paint = [](const QString &borderColor) {
        CalendarCaseHoraire entry;
        entry.couleurFond = QColor(0x30, 0x60, 0x90);
        entry.caseHoraire = borderedSlot(borderColor, u"3"_s);
        QImage image(60, 40, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        ScheduleTile tile;
        tile.rect = QRectF(0, 0, 60, 40);
        caseHoraireBuilder(painter, tile, entry);
        painter.end();
        return image;
    };
    const QImage bordered = paint(u"#FFA500"_s);
    QCOMPARE(bordered.pixelColor(0, 0), QColor(0xFF, 0xA5, 0x00));
    QCOMPARE(bordered.pixelColor(3, 20), QColor(0xFF, 0xA5, 0x00));
    QCOMPARE(bordered.pixelColor(56, 20), QColor(0xFF, 0xA5, 0x00));
    QCOMPARE(bordered.pixelColor(30, 39), QColor(0xFF, 0xA5, 0x00));
    QCOMPARE(bordered.pixelColor(4, 20), QColor(0x30, 0x60, 0x90));
    const QImage plain = paint(u"#ffffff"_s);
    QCOMPARE(plain.pixelColor(0, 0), QColor(0x30, 0x60, 0x90));
    QCOMPARE(plain.pixelColor(30, 39), QColor(0x30, 0x60, 0x90));
}

void TestCalendarViews::tileToolTip_data()
{
    QTest::addColumn<int>("selectedIndex");
    QTest::addColumn<bool>("withSlot");
    QTest::addColumn<QString>("expected"); // "long": the slot's long text

    QTest::newRow("calendar tab: the slot's long text") << 0 << true << u"long"_s;
    QTest::newRow("clients tab: the slot's long text") << 1 << true << u"long"_s;
    QTest::newRow("boarding tab: the entry's text") << 4 << true << u"texte de l'entrée"_s;
    QTest::newRow("no slot: nothing") << 0 << false << QString();
    QTest::newRow("no slot on the boarding tab: the entry's text") << 4 << false << u"texte de l'entrée"_s;
}

void TestCalendarViews::tileToolTip()
{
    QFETCH(int, selectedIndex);
    QFETCH(bool, withSlot);
    QFETCH(QString, expected);

    CalendarCaseHoraire entry = CalendarCaseHoraire::placeholder();
    entry.texte = u"texte de l'entrée"_s;
    if (withSlot)
        entry.caseHoraire = borderedSlot(QString(), u"3"_s);
    if (expected == QLatin1String("long")) {
        expected = *entry.caseHoraire->toStringLong();
        QVERIFY(!expected.isEmpty() && expected != entry.texte);
    }
    QCOMPARE(caseHoraireToolTip(entry, selectedIndex), expected);
}

void TestCalendarViews::todayIsTheScreenClocksDay_data()
{
    QTest::addColumn<QString>("toiletteur");
    QTest::addColumn<int>("column"); // "Tous" column, -1 for the one-groomer calendar

    QTest::newRow("one groomer") << u"Marc"_s << -1;
    QTest::newRow("Tous, column 1") << u"Tous"_s << 1;
}

void TestCalendarViews::todayIsTheScreenClocksDay()
{
    QFETCH(QString, toiletteur);
    QFETCH(int, column);

    // The screen's clock stands in May 2024, a week the wall clock never shows.
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainPrefs::nomToiletteur.write(*f.prefs, toiletteur);
    QVERIFY(f.open());
    ScheduleView *view = column < 0 ? f.singleView() : f.columnView(column);
    QVERIFY(view && view->isVisible());

    // The days whose date, among the day names, sits on a solid disc of today's colour.
    const QImage image = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb todayColour = QColor(0x39, 0xC9, 0xBB).rgb();
    auto solid = [&](int x, int y) {
        for (int dy = 0; dy < 5; ++dy) {
            for (int dx = 0; dx < 5; ++dx) {
                if (image.pixel(x + dx, y + dy) != todayColour)
                    return false;
            }
        }
        return true;
    };
    QSet<QDate> marked;
    for (int y = 0; y + 5 <= image.height(); ++y) {
        for (int x = 0; x + 5 <= image.width(); ++x) {
            if (!solid(x, y))
                continue;
            const ScheduleHit hit = view->hitTest(QPoint(x + 2, y + 2));
            if (hit.element == Element::ViewHeader)
                marked.insert(hit.dateTime.date());
        }
    }
    QCOMPARE(marked, QSet<QDate>{f.clock.now().date()});
}

QTEST_MAIN(TestCalendarViews)
#include "tst_calendarviews.moc"
