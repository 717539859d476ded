/*
 * Drives the shared widgets as a user would, with real clicks, keys and resizes, and checks what
 * they show, signal or write back. Each test, and each row of a data-driven one, gets a fresh
 * visible window from init, and cleanup deletes it with the children put in it. Animations, focus
 * and layout settle through the event loop, so such results are waited for, while a plain compare
 * marks what must already hold when the call returns.
 */
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include "foundation/ui/pickers.h"
#include "platform/widgets/countbadge.h"
#include "platform/widgets/datetimepicker.h"
#include "platform/widgets/loadingoverlay.h"
#include "platform/widgets/modalbackdrop.h"
#include "platform/widgets/multidatepicker.h"
#include "platform/widgets/slideinbar.h"
#include "platform/widgets/tilelist.h"
#include "platform/widgets/wheeldatepicker.h"

namespace
{

// The picker functions are called without a dialog coming back, so the test looks among all
// widgets of the application. Only a visible one counts, and the first found wins: close one
// picker before opening the next. Null when none is open.
DateTimePickerDialog *shownPicker()
{
    for (QWidget *w : QApplication::allWidgets()) {
        if (auto *picker = qobject_cast<DateTimePickerDialog *>(w); picker && picker->isVisible())
            return picker;
    }
    return nullptr;
}

} // namespace

class TestPlatformWidgets : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each test function and around each data row, so rows
    // don't share a window.
    void init();
    void cleanup();

    void overlayTakesClicksWhileBusy();
    void overlaySpinsWithoutRepaintingTheHost();
    void overlayTakesOnlyTheHostsKeys_data();
    void overlayTakesOnlyTheHostsKeys();
    void backdropKeepsTabInTheDialog();
    void badgeShowsOnlyWithText();
    void slideInBarTellsHowItWent_data();
    void slideInBarTellsHowItWent();

    void pickerWritesChoiceOrInitial_data();
    void pickerWritesChoiceOrInitial();
    void pickerStepsMinutesByFive();
    void unavailableDayCannotBeChosen();
    void pickersEndWithCancelThenOk_data();
    void pickersEndWithCancelThenOk();

    void tilesFitTheWidth_data();
    void tilesFitTheWidth();
    void longListMakesOnlyPaintedTiles();

private:
    // Parent of most widgets under test; valid only between init and cleanup.
    QWidget *m_window = nullptr;
};

void TestPlatformWidgets::init()
{
    m_window = new QWidget;
    m_window->resize(500, 400);
    m_window->show();
    // Clicks, focus and paints need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestPlatformWidgets::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void TestPlatformWidgets::overlayTakesClicksWhileBusy()
{
    auto *button = new QPushButton(QStringLiteral("Go"), m_window);
    button->setGeometry(10, 10, 100, 30);
    button->show();
    QSignalSpy clicked(button, &QPushButton::clicked);
    // A local, so it is gone before cleanup deletes its host.
    LoadingOverlay overlay(m_window);
    overlay.setBusy(true);
    QVERIFY(overlay.isBusy());
    QCOMPARE(overlay.geometry(), m_window->rect());
    // childAt gives the topmost child there: the overlay while busy, the button afterwards. The
    // click point is relative to that child, so on the overlay it is (10, 10) of the window, still
    // the button's corner.
    QTest::mouseClick(m_window->childAt(20, 20), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicked.count(), 0);
    m_window->resize(700, 500);
    // Compared without waiting: the overlay must follow its host within the resize itself.
    QCOMPARE(overlay.geometry(), m_window->rect());
    overlay.setBusy(false);
    QTest::mouseClick(m_window->childAt(20, 20), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
}

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    // The union of all regions painted, so its bounding box covers every step of the spinner.
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        // False lets the event go on to the widget, which still paints as usual.
        return false;
    }
};

void TestPlatformWidgets::overlaySpinsWithoutRepaintingTheHost()
{
    // A corner widget, away from the spinner in the middle.
    auto *corner = new QPushButton(QStringLiteral("Go"), m_window);
    corner->setGeometry(10, 10, 100, 30);
    corner->show();
    LoadingOverlay overlay(m_window);
    overlay.setBusy(true);
    PaintCounter cornerPaints;
    PaintCounter overlayPaints;
    // The first showing paints everything, so it is let through before the filters start to count.
    QTRY_VERIFY(overlay.isVisible());
    QCoreApplication::processEvents();
    corner->installEventFilter(&cornerPaints);
    overlay.installEventFilter(&overlayPaints);
    // Three paints show that the spinner keeps turning; by then the corner button must have had
    // none.
    QTRY_VERIFY(overlayPaints.paints >= 3);
    QCOMPARE(cornerPaints.paints, 0);
    const QRect spun = overlayPaints.painted.boundingRect();
    // The window is 500 by 400, so the spinner sits near (250, 200). An area under 60 px each way
    // stays far from the button, which ends at x 109. A repaint of the whole overlay would give
    // 500 by 400 and fail.
    QVERIFY2(spun.width() < 60 && spun.height() < 60,
             qPrintable(QStringLiteral("%1x%2").arg(spun.width()).arg(spun.height())));
    QVERIFY(spun.contains(overlay.rect().center()));
}

void TestPlatformWidgets::overlayTakesOnlyTheHostsKeys_data()
{
    QTest::addColumn<bool>("inHost");
    // Expected texts: beside the host, "a" arrives while busy and "b" makes it "ab". In the host,
    // "a" is lost and only "b" arrives.
    QTest::newRow("a field beside the host keeps its keys") << false;
    QTest::newRow("a field of the host gets its focus back") << true;
}

// Keys typed through the window while the host is busy, then after.
void TestPlatformWidgets::overlayTakesOnlyTheHostsKeys()
{
    QFETCH(bool, inHost);
    auto *layout = new QVBoxLayout(m_window);
    auto *host = new QWidget(m_window);
    auto *hostField = new QLineEdit(host);
    (new QVBoxLayout(host))->addWidget(hostField);
    auto *beside = new QLineEdit(m_window);
    layout->addWidget(host);
    layout->addWidget(beside);
    m_window->activateWindow();
    // Focus is only given to a widget while its window is active, so this comes before setFocus.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QLineEdit *field = inHost ? hostField : beside;
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);

    LoadingOverlay overlay(host);
    overlay.setBusy(true);
    // Sent to the window and not to the field, so that the focus decides who gets the key, as with
    // real typing.
    QTest::keyClick(m_window->windowHandle(), 'a');
    QCOMPARE(field->text(), inHost ? QString() : QStringLiteral("a"));
    overlay.setBusy(false);
    // For the host's field the overlay has to give the focus back before setBusy returns; the
    // field beside it must never have lost it.
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(m_window->windowHandle(), 'b');
    QCOMPARE(field->text(), inHost ? QStringLiteral("b") : QStringLiteral("ab"));
}

void TestPlatformWidgets::backdropKeepsTabInTheDialog()
{
    auto *layout = new QVBoxLayout(m_window);
    auto *beforeField = new QLineEdit(m_window);
    auto *afterField = new QLineEdit(m_window);
    layout->addWidget(beforeField);
    layout->addWidget(afterField);
    beforeField->setFocus();
    // The focus starts beneath the backdrop, so the test shows it is moved into the dialog and
    // held there.
    QTRY_VERIFY(beforeField->hasFocus());

    auto *dialog = new QDialog;
    auto *dialogLayout = new QVBoxLayout(dialog);
    auto *first = new QLineEdit(dialog);
    auto *second = new QLineEdit(dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    dialogLayout->addWidget(first);
    dialogLayout->addWidget(second);
    dialogLayout->addWidget(ok);
    auto *backdrop = new ModalBackdrop(m_window, dialog, QSize(300, 200));
    backdrop->present();
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());

    // Round the dialog both ways, never beneath it.
    const QList<QWidget *> forward{second, ok, first, second};
    for (QWidget *expected : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    // From the second field: back to the first, then round to OK, then to the second again.
    const QList<QWidget *> backward{first, ok, second};
    for (QWidget *expected : backward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }

    // Once the dialog is done, Tab goes on through the window again.
    dialog->accept();
    QTRY_VERIFY(backdrop->isHidden());
    afterField->setFocus();
    // The two fields are neighbours in the window's tab order, so one step back must reach the
    // other, with no trap left behind.
    QTest::keyClick(afterField, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), beforeField);
}

void TestPlatformWidgets::badgeShowsOnlyWithText()
{
    auto *badge = new CountBadge(new QPushButton(QStringLiteral("Attente")), m_window);
    badge->resize(120, 40);
    badge->show();
    // Found by its object name, which works while it is hidden too. A rename in the widget breaks
    // this lookup.
    auto *label = badge->findChild<QLabel *>(QStringLiteral("countBadge"));
    QVERIFY(!label->isVisible());
    badge->setText(QStringLiteral("3"));
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("3"));
    // QRect's right edge is inclusive: in a badge 120 px wide, a label flush with the right side
    // ends at 119.
    QCOMPARE(label->geometry().right(), badge->width() - 1);
    // The text is still "3" here, so the switch alone has to hide the label.
    badge->setShowBadge(false);
    QVERIFY(!label->isVisible());
}

void TestPlatformWidgets::slideInBarTellsHowItWent_data()
{
    // Names the action that the test performs; the reason is what the signal must then carry.
    QTest::addColumn<QString>("how");
    QTest::addColumn<SlideInBar::DismissReason>("reason");
    QTest::newRow("close button") << QStringLiteral("close") << SlideInBar::DismissReason::User;
    QTest::newRow("swipe") << QStringLiteral("swipe") << SlideInBar::DismissReason::User;
    QTest::newRow("replaced by the program") << QStringLiteral("program") << SlideInBar::DismissReason::Program;
    QTest::newRow("duration") << QStringLiteral("timeout") << SlideInBar::DismissReason::Timeout;
}

void TestPlatformWidgets::slideInBarTellsHowItWent()
{
    QFETCH(QString, how);
    QFETCH(SlideInBar::DismissReason, reason);
    // Guarded, because the bar deletes itself once dismissed and the end of the test waits for the
    // pointer to become null.
    QPointer<SlideInBar> bar = new SlideInBar(m_window);
    bar->setTitle(QStringLiteral("Minou"));
    bar->setMessage(QStringLiteral("10:00 - 11:00"));
    if (how == QLatin1String("timeout"))
        bar->setDuration(500);
    // Set up before the bar is shown, so no dismissal can be missed.
    QSignalSpy dismissed(bar.data(), &SlideInBar::dismissed);
    bar->showBar();
    QVERIFY(bar->isShowing());
    // Edges are inclusive: in a window 400 px high the bar's last row is 391, which leaves rows
    // 392 to 399, 8 px, free below it. Waiting here also ends the slide before the bar is clicked
    // or dragged.
    QTRY_COMPARE(bar->geometry().bottom(), m_window->height() - 9); // slid in above the bottom edge
    if (how == QLatin1String("close")) {
        QTest::mouseClick(bar->findChild<QToolButton *>(QStringLiteral("slideInBarClose")), Qt::LeftButton);
    } else if (how == QLatin1String("swipe")) {
        QTest::mousePress(bar.data(), Qt::LeftButton, {}, QPoint(20, 10));
        // Built by hand so that it carries the left button as held. The drag covers half the bar's
        // width and no release follows, so the move alone must dismiss the bar.
        QMouseEvent move(QEvent::MouseMove, QPointF(20 + bar->width() / 2, 10),
                         bar->mapToGlobal(QPointF(20 + bar->width() / 2, 10)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(bar.data(), &move);
    } else if (how == QLatin1String("program")) {
        bar->dismiss();
    }
    // The timeout row does nothing above and simply waits here for its 500 ms to pass.
    QTRY_COMPARE(dismissed.count(), 1);
    QCOMPARE(dismissed.first().first().value<SlideInBar::DismissReason>(), reason);
    bar->dismiss(); // a second dismissal says nothing more
    QCOMPARE(dismissed.count(), 1);
    QTRY_VERIFY(!bar);
}

void TestPlatformWidgets::pickerWritesChoiceOrInitial_data()
{
    QTest::addColumn<bool>("timeOnly");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date and time chosen") << false << true << QStringLiteral("2024-03-12 14:35");
    // Cancelling writes the initial time as it was, 09:07, not rounded to the five-minute steps of
    // the minute box.
    QTest::newRow("date and time cancelled") << false << false << QStringLiteral("2024-03-10 09:07");
    QTest::newRow("time chosen") << true << true << QStringLiteral("14:35");
    QTest::newRow("time cancelled") << true << false << QStringLiteral("09:07");
}

void TestPlatformWidgets::pickerWritesChoiceOrInitial()
{
    QFETCH(bool, timeOnly);
    QFETCH(bool, accept);
    QFETCH(QString, expected);
    auto *field = new QLineEdit(QStringLiteral("old text"), m_window);
    // The 42 seconds must not show up in the text written.
    const QDateTime initial(QDate(2024, 3, 10), QTime(9, 7, 42));
    bool done = false;
    if (timeOnly)
        timePickerDialog(m_window, initial, field, initial.date(), [&] { done = true; });
    else
        dateTimePickerDialog(m_window, initial, field, [&] { done = true; });
    DateTimePickerDialog *picker = shownPicker();
    QVERIFY(picker);
    QVERIFY(ModalBackdrop::of(picker)); // the dimmed layer takes every click beside it
    // For a time alone, both ends of the calendar's range are the given day, so no other day can
    // be picked.
    QCOMPARE(picker->calendar()->minimumDate(), timeOnly ? initial.date() : QDate(2000, 1, 1));
    QCOMPARE(picker->calendar()->maximumDate(), timeOnly ? initial.date() : QDate(2200, 12, 31));
    if (!timeOnly)
        picker->calendar()->setSelectedDate(QDate(2024, 3, 12));
    picker->hourBox()->setValue(14);
    picker->minuteBox()->setValue(35);
    QCOMPARE(field->text(), QStringLiteral("old text")); // nothing written before it closes
    if (accept)
        QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    else
        picker->reject();
    // Not waited for: the callback must have run by the time the click or the rejection returns.
    QVERIFY(done);
    QCOMPARE(field->text(), expected);
}

void TestPlatformWidgets::pickerStepsMinutesByFive()
{
    DateTimePickerDialog picker;
    picker.setDateTime(QDateTime(QDate(2024, 1, 1), QTime(10, 58)));
    // Minutes are rounded down to a step of five, so 58 gives 55, not the nearer 60.
    QCOMPARE(picker.minuteBox()->value(), 55);
    QCOMPARE(picker.minuteBox()->text(), QStringLiteral("55"));
    picker.minuteBox()->stepUp();
    // 55 plus a step wraps round to 0, shown with two digits.
    QCOMPARE(picker.minuteBox()->text(), QStringLiteral("00"));
    picker.minuteBox()->stepUp();
    QCOMPARE(picker.minuteBox()->text(), QStringLiteral("05"));
    picker.hourBox()->setValue(7);
    QCOMPARE(picker.hourBox()->text(), QStringLiteral("07"));
    // The hour was set after the minutes wrapped, so this checks 07:05 on the unchanged day, not
    // whether a wrap moves the hour.
    QCOMPARE(picker.dateTime(), QDateTime(QDate(2024, 1, 1), QTime(7, 5)));
}

void TestPlatformWidgets::unavailableDayCannotBeChosen()
{
    auto *field = new QLineEdit(m_window);
    const QDateTime initial(QDate(2023, 2, 24), QTime(10, 0));
    dateTimePickerDialog(m_window, initial, field);
    DateTimePickerDialog *picker = shownPicker();
    picker->calendar()->setSelectedDate(QDate(2023, 2, 25));
    // The calendar refuses 25 February and keeps the day before, which is why OK stays enabled.
    QCOMPARE(picker->calendar()->selectedDate(), QDate(2023, 2, 24));
    QVERIFY(picker->okButton()->isEnabled());
    // Closed first, or the next lookup could find this picker again.
    picker->reject();

    // Held to that day, only cancelling is left.
    timePickerDialog(m_window, QDateTime(QDate(2023, 2, 25), QTime(8, 15)), field, QDate(2023, 2, 25));
    picker = shownPicker();
    QVERIFY(!picker->okButton()->isEnabled());
    picker->reject();
    // Cancelling still writes the initial time, even on a day that can't be chosen.
    QCOMPARE(field->text(), QStringLiteral("08:15"));
}

void TestPlatformWidgets::tilesFitTheWidth_data()
{
    QTest::addColumn<int>("tiles");
    QTest::addColumn<int>("shownWidth");
    QTest::addColumn<int>("width");
    // Three tiles are meant to fit the 400 px height and forty to overflow it, so the rows cover
    // the width both with and without a scrollbar.
    QTest::newRow("narrowed after it was shown wide") << 3 << 500 << 260;
    QTest::newRow("with a vertical scrollbar") << 40 << 300 << 300;
    QTest::newRow("scrollbar, then narrowed") << 40 << 500 << 240;
}

// In a list embedded in a page, every tile is as wide as the list's
// viewport: no horizontal scrollbar, and the end button can be clicked.
void TestPlatformWidgets::tilesFitTheWidth()
{
    QFETCH(int, tiles);
    QFETCH(int, shownWidth);
    QFETCH(int, width);
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *list = new TileListView(m_window);
    layout->addWidget(list);
    m_window->resize(shownWidth, 400);
    // The tiles are laid out at the width the list has when they come.
    QTRY_COMPARE(list->width(), shownWidth);
    QList<Tile> shown;
    for (int i = 0; i < tiles; ++i) {
        Tile t;
        t.avatarColor = Qt::darkMagenta;
        t.avatarText = QStringLiteral("R");
        t.title = {TileLine(QStringLiteral("Bain et coupe complète, griffes et oreilles %1").arg(i))};
        t.subtitle = {TileLine(QStringLiteral("2024-05-15 09:30 (01h45)"))};
        t.trailingText = QStringLiteral("60.00");
        t.buttons = {TileButton{QStringLiteral("phone"), QIcon(), QString()},
                     TileButton{QStringLiteral("menu"), QIcon(), QStringLiteral("Afficher menu")}};
        shown.append(t);
    }
    list->setTiles(shown);
    // The tiles must have been laid out at the first width; otherwise the resize below would test
    // nothing.
    QTRY_VERIFY(list->tileRect(0).isValid());
    m_window->resize(width, 400);
    QTRY_COMPARE(list->width(), width);
    // Measured against the viewport and not the list, since a vertical scrollbar takes its width
    // from the viewport.
    QTRY_COMPARE(list->tileRect(0).width(), list->viewport()->width());
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    const QRect menu = list->buttonRect(0, QStringLiteral("menu"));
    // The end button is the first thing pushed out of sight when a tile is too wide.
    QVERIFY2(
        list->viewport()->rect().contains(menu),
        qPrintable(QStringLiteral("%1 wide, button right at %2").arg(list->viewport()->width()).arg(menu.right())));
    QSignalSpy clicked(list, &TileListView::buttonClicked);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, menu.center());
    QCOMPARE(clicked.size(), 1);
    // The signal carries the row first, then the name of the button.
    QCOMPARE(clicked.first().at(1).toString(), QStringLiteral("menu"));
}

// A list of a hundred thousand rows makes the tiles it paints, not the
// others; a tile made again when scrolled to answers its buttons.
void TestPlatformWidgets::longListMakesOnlyPaintedTiles()
{
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *list = new TileListView(m_window);
    layout->addWidget(list);
    // The height sets how many tiles are painted, so the layout has to be done before the tiles
    // are counted.
    QTRY_VERIFY(list->viewport()->height() > 200);
    // A set, so a row made more than once counts once.
    QSet<int> made;
    const int rows = 100000;
    // Only the row count is handed over; the function is called for a row when the view needs its
    // tile. Uniform heights let the view place all the rows without making each one to measure it.
    list->setTiles(
        rows,
        [&made](int row) {
            made.insert(row);
            Tile t;
            t.key = QString::number(row);
            t.avatarColor = Qt::darkMagenta;
            t.title = {TileLine(QStringLiteral("Client %1").arg(row))};
            t.subtitle = {TileLine(QStringLiteral("C :450.555.1000")), TileLine(QStringLiteral("Filou"))};
            t.buttons = {TileButton{QStringLiteral("menu"), QIcon(), QString()}};
            return t;
        },
        TileHeights::Uniform);
    QTRY_VERIFY(list->tileRect(0).isValid());
    // Paints at once, so the rows needed for this view are in the set before it is checked.
    list->viewport()->repaint();
    QCOMPARE(list->tileCount(), rows);
    // The rows in sight, and the first and last the view measures.
    const int shown = list->viewport()->height() / list->tileRect(0).height() + 1;
    // Were the tiles 80 px high in a 400 px viewport, shown would be 400 / 80 + 1 = 6, the extra
    // one for a row cut by the edge. With the two measured rows, at most 8 of the 100000 may be
    // made.
    QVERIFY2(made.contains(0) && made.size() <= shown + 2, qPrintable(QString::number(made.size())));
    // Emptied so that the second count holds only what the jump to the end makes.
    made.clear();
    list->scrollToBottom();
    list->viewport()->repaint();
    QVERIFY2(made.contains(rows - 1) && made.size() <= shown + 2, qPrintable(QString::number(made.size())));
    QSignalSpy clicked(list, &TileListView::buttonClicked);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->buttonRect(rows - 1, QStringLiteral("menu")).center());
    QCOMPARE(clicked.size(), 1);
    // The click has to report the row's place in the whole list, 99999, not its place among the
    // tiles in sight.
    QCOMPARE(clicked.first().at(0).toInt(), rows - 1);
    QCOMPARE(list->tile(rows - 1).key, QString::number(rows - 1));
}

QTEST_MAIN(TestPlatformWidgets)
#include "tst_platformwidgets.moc"

void TestPlatformWidgets::pickersEndWithCancelThenOk_data()
{
    // Chooses which dialog the test opens; the "calendar" row is the one that falls through to the
    // function call instead of a constructor.
    QTest::addColumn<QString>("picker");
    QTest::newRow("date and time") << QStringLiteral("dateTime");
    QTest::newRow("wheels") << QStringLiteral("wheel");
    QTest::newRow("several days") << QStringLiteral("multiDate");
    QTest::newRow("calendar day") << QStringLiteral("calendar");
}

void TestPlatformWidgets::pickersEndWithCancelThenOk()
{
    QFETCH(QString, picker);
    const QDate day(2024, 5, 1);
    QDialog *dialog = nullptr;
    if (picker == u"dateTime")
        dialog = new DateTimePickerDialog(m_window);
    else if (picker == u"wheel")
        dialog = new WheelDatePickerDialog(QDate(2000, 1, 1), QDate(2100, 1, 1), day, m_window);
    else if (picker == u"multiDate")
        dialog = new MultiDatePickerDialog({day}, QStringLiteral("Annuler"), QStringLiteral("OK"), m_window);
    if (dialog) {
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    } else {
        calendarDatePicker(m_window, QStringLiteral("day"), QStringLiteral("Date"), day, {});
        // Looked up by object name, the "day" given above followed by "Picker", because the call
        // is used without a result.
        dialog = m_window->findChild<QDialog *>(QStringLiteral("dayPicker"));
    }
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    auto *box = dialog->findChild<QDialogButtonBox *>();
    QVERIFY(box);
    QPushButton *cancel = box->button(QDialogButtonBox::Cancel);
    QPushButton *ok = box->button(QDialogButtonBox::Ok);
    // Only the several-days dialog is handed these labels here; the others must bring the same
    // words themselves.
    QCOMPARE(cancel->text(), QStringLiteral("Annuler"));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    // QDialogButtonBox orders its buttons by platform by default, so the positions are compared
    // rather than taken for granted.
    QVERIFY2(cancel->x() < ok->x(), "Annuler | OK");
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY(!dialog || !dialog->isVisible());
}
