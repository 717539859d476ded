// The chip flow and the multi-day calendar: where the flow puts its items as
// the width changes, what a chip tells apart, and the order of picked days.

#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "platform/widgets/chipflow.h"
#include "platform/widgets/multidatepicker.h"

using namespace Qt::StringLiterals;

namespace
{

// A fixed-size item for the flow.
QWidget *box(QWidget *parent, int w, int h)
{
    auto *b = new QWidget(parent);
    b->setFixedSize(w, h);
    return b;
}

} // namespace

class TestChipsAndDates : public QObject
{
    Q_OBJECT

private slots:
    // Items of 100 px with 6 px between them, in an area of the given width.
    void flowWraps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QPoint>>("positions");
        QTest::addColumn<int>("height");
        QTest::newRow("all on one line") << 320 << QList<QPoint>{{0, 0}, {106, 0}, {212, 0}} << 20;
        QTest::newRow("exactly two fit") << 206 << QList<QPoint>{{0, 0}, {106, 0}, {0, 26}} << 46;
        QTest::newRow("one short of two") << 205 << QList<QPoint>{{0, 0}, {0, 26}, {0, 52}} << 72;
        // An item wider than the area still gets a line of its own.
        QTest::newRow("narrower than an item") << 50 << QList<QPoint>{{0, 0}, {0, 26}, {0, 52}} << 72;
    }
    void flowWraps()
    {
        QFETCH(int, width);
        QFETCH(QList<QPoint>, positions);
        QFETCH(int, height);
        QWidget host;
        auto *flow = new FlowLayout(&host, 6, 6);
        QList<QWidget *> items;
        for (int i = 0; i < 3; ++i) {
            items.append(box(&host, 100, 20));
            flow->addWidget(items.last());
        }
        QCOMPARE(flow->heightForWidth(width), height);
        flow->setGeometry(QRect(0, 0, width, height));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(items.at(i)->geometry().topLeft(), positions.at(i));
    }

    void flowClearTakesItemsAway()
    {
        QWidget host;
        auto *flow = new FlowLayout(&host);
        auto *chip = new Chip(u"Dîner 12:00-13:00"_s, &host);
        chip->setObjectName(u"chip"_s);
        flow->addWidget(chip);
        flow->clear();
        QCOMPARE(flow->count(), 0);
        // Gone from the host at once, not only once deleted.
        QVERIFY(!host.findChild<Chip *>(u"chip"_s));
    }

    void chipTellsClickFromDelete()
    {
        Chip chip(u"Pause 15:00-15:30"_s);
        chip.resize(200, 30);
        chip.show();
        QSignalSpy clicked(&chip, &Chip::clicked);
        QSignalSpy deleted(&chip, &Chip::deleteClicked);
        QTest::mouseClick(&chip, Qt::LeftButton, {}, QPoint(5, 15));
        chip.deleteButton()->click();
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(chip.text(), u"Pause 15:00-15:30"_s);
    }

    void pickedDaysKeepTheirOrder()
    {
        MultiDateCalendar calendar;
        QSignalSpy changed(&calendar, &MultiDateCalendar::pickedDatesChanged);
        calendar.setPickedDates({QDate(2024, 5, 8), QDate(), QDate(2024, 5, 8), QDate(2024, 5, 6)});
        QCOMPARE(calendar.pickedDates(), (QList<QDate>{QDate(2024, 5, 8), QDate(2024, 5, 6)}));
        calendar.toggle(QDate(2024, 5, 1));
        calendar.toggle(QDate(2024, 5, 8));
        calendar.toggle(QDate(2024, 5, 8));
        QCOMPARE(calendar.pickedDates(), (QList<QDate>{QDate(2024, 5, 6), QDate(2024, 5, 1), QDate(2024, 5, 8)}));
        QCOMPARE(changed.size(), 4);
        // A click on a day picks it.
        calendar.setSelectedDate(QDate(2024, 5, 20));
        emit calendar.clicked(QDate(2024, 5, 20));
        QCOMPARE(calendar.pickedDates().last(), QDate(2024, 5, 20));
    }

    void dialogGivesThePickedDays()
    {
        MultiDatePickerDialog dialog({QDate(2024, 11, 3)}, u"Annuler"_s, u"OK"_s);
        dialog.calendar()->toggle(QDate(2024, 11, 4));
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.okButton()->click();
        QCOMPARE(accepted.size(), 1);
        QCOMPARE(dialog.pickedDates(), (QList<QDate>{QDate(2024, 11, 3), QDate(2024, 11, 4)}));
    }
};

QTEST_MAIN(TestChipsAndDates)
#include "tst_chipsanddates.moc"
