/*
 * Checks a popup menu's grid, its placement around an anchor, and the ways it closes. Each test
 * sets a menu's items, shows it over a fresh 600 x 500 window, and then reads sizes, positions and
 * properties from its panel, cells and arrow. Items are set before show, since the grid is
 * expected right after it. A menu deletes itself once closed, so tests that outlast the closing
 * hold it in a QPointer and poll until that is null.
 */
#include <QPushButton>
#include <QtTest>

#include "foundation/ui/popupmenu.h"

namespace
{

// The number in each title is the item's index, which gridOfItems reads back to work out where the
// cell belongs.
QList<MenuItem> itemsOf(int n)
{
    QList<MenuItem> items;
    for (int i = 0; i < n; ++i)
        items.append(MenuItem(QStringLiteral("item %1").arg(i)));
    return items;
}

QList<QWidget *> cells(PopupMenu *menu)
{
    return menu->panel()->findChildren<QWidget *>(QStringLiteral("popupMenuCell"));
}

} // namespace

class TestPopupMenu : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void gridOfItems_data();
    void gridOfItems();
    void placement_data();
    void placement();
    void cellClickCallsOnceAndCloses();
    void pressOutsideClosesAndReachesBeneath();
    void pressOnPanelOutsideCellsCloses();
    void nothingToOpenOverShowsNothing();
    void opensInTheWindowOfItsWidget();
    void emptyMenuShowsOnlyTheArrow();

private:
    // Menus are parented to the window they open in, so deleting it in cleanup also takes any menu
    // a failed test left behind.
    QWidget *m_window = nullptr;
};

void TestPopupMenu::init()
{
    m_window = new QWidget;
    m_window->resize(600, 500);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestPopupMenu::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

// The expected grids fit one pattern: fewer items than maxColumn take one row; from maxColumn up
// to twice that, two rows of half the items, rounded up; beyond that, full rows of maxColumn.
void TestPopupMenu::gridOfItems_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("maxColumn");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("1 of 4") << 1 << 4 << 1 << 1;
    QTest::newRow("3 of 4") << 3 << 4 << 3 << 1;
    QTest::newRow("4 of 4 make two rows of two") << 4 << 4 << 2 << 2;
    // Half of 5 rounded up gives 3 columns, so the rows hold 3 and 2.
    QTest::newRow("5 of 4") << 5 << 4 << 3 << 2;
    QTest::newRow("6 of 4") << 6 << 4 << 3 << 2;
    QTest::newRow("7 of 4") << 7 << 4 << 4 << 2;
    // 9 is more than twice 4, so the rows fill up as 4, 4 and 1.
    QTest::newRow("9 of 4") << 9 << 4 << 4 << 3;
    QTest::newRow("12 of 3") << 12 << 3 << 3 << 4;
    QTest::newRow("4 of 2") << 4 << 2 << 2 << 2;
    QTest::newRow("3 of 1") << 3 << 1 << 1 << 3;
}

// Row r holds items r*columns up to the next row; lines between cells and rows only.
void TestPopupMenu::gridOfItems()
{
    QFETCH(int, n);
    QFETCH(int, maxColumn);
    QFETCH(int, columns);
    QFETCH(int, rows);
    auto *menu = new PopupMenu;
    menu->items = itemsOf(n);
    menu->maxColumn = maxColumn;
    menu->show(m_window, QRectF(299.5, 399.5, 1, 1));
    QCOMPARE(menu->columnCount(), columns);
    QCOMPARE(menu->rowCount(), rows);
    // A cell is 72 x 65, so 5 items in 3 columns and 2 rows make a panel of 216 x 130.
    QCOMPARE(menu->panel()->size(), QSize(columns * 72, rows * 65));
    const QList<QWidget *> all = cells(menu);
    QCOMPARE(all.size(), n);
    for (QWidget *cell : all) {
        // Skips the five characters of "item " to get the index, so the order in which cells are
        // found does not matter.
        const int index = cell->property("title").toString().mid(5).toInt();
        const QPoint inPanel = cell->mapTo(menu->panel(), QPoint(0, 0));
        // With 3 columns, item 4 is in column 1 of row 1, at (72, 65).
        QCOMPARE(inPanel, QPoint((index % columns) * 72, (index / columns) * 65));
        QCOMPARE(cell->size(), QSize(72, 65));
        // Depends on the column, not on having a neighbour: item 4 of 5 ends its row in column 1
        // of 3 and still has a line.
        QCOMPARE(cell->property("rightLine").toBool(), index % columns < columns - 1);
    }
    const QList<QWidget *> rowWidgets = menu->panel()->findChildren<QWidget *>(QStringLiteral("popupMenuRow"));
    QCOMPARE(rowWidgets.size(), rows);
    for (QWidget *row : rowWidgets)
        QCOMPARE(row->property("bottomLine").toBool(), row->y() / 65 < rows - 1);
    menu->dismiss();
}

void TestPopupMenu::placement_data()
{
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<int>("n");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<bool>("isDown");
    // Window 600 x 500; two items make a panel of 144 x 65.
    QTest::newRow("room above: panel above, arrow down")
        << QPointF(300, 300) << 2 << QPointF(228, 300 - 0.5 - 65 - 10) << true;
    // Centred, the panel would start at 20 - 72 = -52, so it is held 10 from the edge.
    QTest::newRow("20 from the left edge") << QPointF(20, 300) << 2 << QPointF(10, 224.5) << true;
    // Centred, it would run from 518 to 662, past 600, so it is moved left to 446.
    QTest::newRow("near the right edge") << QPointF(590, 300) << 2 << QPointF(600 - 144 - 10, 224.5) << true;
    // Above, the panel would start at 59.5 - 65 - 10 = -15.5, so it goes below the anchor.
    QTest::newRow("near the top: panel below, arrow up") << QPointF(300, 60) << 2 << QPointF(228, 60.5 + 10) << false;
    // Above, it would start at 75 - 65 - 10 = 0 exactly, and that already counts as no room.
    QTest::newRow("top exactly H + 10 below the inset") << QPointF(300, 75.5) << 2 << QPointF(228, 86) << false;
    // In a window 300 wide, four columns of 72 moved left would start at 2: they stay.
    QTest::newRow("too wide to move left")
        << QPointF(250, 300) << 8 << QPointF(250 - 144, 300 - 0.5 - 130 - 10) << true;
}

void TestPopupMenu::placement()
{
    QFETCH(QPointF, pointer);
    QFETCH(int, n);
    QFETCH(QPointF, offset);
    QFETCH(bool, isDown);
    // Centred, 288 wide, the panel runs from 106 to 394, past 300. Moving it would give 300 - 288
    // - 10 = 2, less than the margin of 10, so it stays at 106.
    if (n == 8)
        m_window->resize(300, 500);
    auto *menu = new PopupMenu;
    menu->items = itemsOf(n);
    const QRectF anchor(pointer.x() - 0.5, pointer.y() - 0.5, 1, 1);
    menu->show(m_window, anchor);
    QCOMPARE(menu->offset(), offset);
    QCOMPARE(menu->isDown(), isDown);
    // Widgets sit on whole pixels, so an offset of 224.5 becomes 225.
    QCOMPARE(menu->panel()->pos(), offset.toPoint());
    QWidget *arrow = menu->arrow();
    QCOMPARE(arrow->size(), QSize(15, 10));
    QCOMPARE(arrow->property("isDown").toBool(), isDown);
    // The arrow follows the pointer even when the panel was shifted: for a pointer at 20 it starts
    // at 12.5, rounded to 13.
    QCOMPARE(arrow->x(), qRound(pointer.x() - 7.5));
    // bottom() is the last row inside, so + 1 means touching: a panel from 225 to 289 has its
    // arrow at 290.
    if (isDown)
        QCOMPARE(arrow->y(), menu->panel()->geometry().bottom() + 1);
    else
        QCOMPARE(arrow->geometry().bottom() + 1, menu->panel()->y());
    menu->dismiss();
}

void TestPopupMenu::cellClickCallsOnceAndCloses()
{
    QPointer<PopupMenu> menu = new PopupMenu;
    menu->items = {MenuItem(QStringLiteral("Nouveau\n    RDV")), MenuItem(QStringLiteral("Coller"))};
    QStringList clicked;
    menu->onClickMenu = [&](const MenuItemProvider &item) {
        clicked << item.title;
        QVERIFY(menu && menu->isShown()); // runs before the menu goes
    };
    menu->show(m_window, QRectF(299.5, 299.5, 1, 1));
    QWidget *first = nullptr;
    for (QWidget *cell : cells(menu)) {
        if (cell->property("title").toString() == QLatin1String("Nouveau\n    RDV"))
            first = cell;
    }
    QPointer<QWidget> panel = menu->panel();
    // Press and release are sent apart so that the pressed colour can be read in between.
    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(36, 30));
    QCOMPARE(first->property("fillColor").value<QColor>(), QColor::fromRgba(0x55000000));
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(36, 30));
    QCOMPARE(clicked, QStringList{QStringLiteral("Nouveau\n    RDV")});
    // The panel must be out of sight at once, whether it is already deleted or only hidden.
    QVERIFY(!panel || !panel->isVisible());
    QTRY_VERIFY(!menu);
}

void TestPopupMenu::pressOutsideClosesAndReachesBeneath()
{
    auto *beneath = new QPushButton(QStringLiteral("beneath"), m_window);
    // Well clear of the menu, whose panel spans 192 to 408 across, above the anchor.
    beneath->setGeometry(20, 400, 120, 40);
    beneath->show();
    QSignalSpy pressed(beneath, &QPushButton::pressed);
    QPointer<PopupMenu> menu = new PopupMenu;
    menu->items = itemsOf(3);
    int clicks = 0;
    menu->onClickMenu = [&](const MenuItemProvider &) { ++clicks; };
    menu->show(m_window, QRectF(299.5, 299.5, 1, 1));
    QTest::mouseClick(beneath, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(pressed.count(), 1);
    // Right after the click the menu may still exist but must not be shown; its deletion may come
    // later.
    QVERIFY(!menu || !menu->isShown());
    QTRY_VERIFY(!menu);
    QCOMPARE(clicks, 0);
}

void TestPopupMenu::pressOnPanelOutsideCellsCloses()
{
    QPointer<PopupMenu> menu = new PopupMenu;
    menu->items = itemsOf(5); // 3 + 2: the last row has an empty place
    int clicks = 0;
    menu->onClickMenu = [&](const MenuItemProvider &) { ++clicks; };
    menu->show(m_window, QRectF(299.5, 299.5, 1, 1));
    // The point (174, 95) lies in column 2 of row 1, the place of index 5, while the last item is
    // 4.
    QTest::mouseClick(menu->panel(), Qt::LeftButton, {}, QPoint(72 * 2 + 30, 65 + 30));
    QTRY_VERIFY(!menu);
    QCOMPARE(clicks, 0);
}

void TestPopupMenu::nothingToOpenOverShowsNothing()
{
    QPointer<PopupMenu> menu = new PopupMenu;
    menu->items = itemsOf(2);
    // The expected message must be announced before show; the test fails if it does not come.
    QTest::ignoreMessage(QtDebugMsg, "PopupMenu: no widget to open over");
    menu->show(nullptr, QRectF(10, 10, 1, 1));
    QVERIFY(!menu->isShown());
    QVERIFY(!menu->panel());
    // The menu goes away even though it was never shown, so the caller has nothing to delete.
    QTRY_VERIFY(!menu);
}

// Each menu opens where it is shown over, whatever another menu was shown over
// before it.
void TestPopupMenu::opensInTheWindowOfItsWidget()
{
    QWidget other;
    other.resize(400, 300);
    auto *inside = new QWidget(&other);
    inside->setGeometry(50, 50, 100, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QPointer<PopupMenu> first = new PopupMenu;
    first->items = itemsOf(2);
    first->show(m_window, QRectF(299.5, 299.5, 1, 1));
    QPointer<PopupMenu> second = new PopupMenu;
    second->items = itemsOf(2);
    second->show(inside, QRectF(199.5, 199.5, 1, 1));
    QCOMPARE(first->panel()->parentWidget(), m_window);
    // The menu was shown over a child widget but belongs to that child's window.
    QCOMPARE(second->panel()->parentWidget(), &other);
    QCOMPARE(second->arrow()->parentWidget(), &other);
    QCOMPARE(second->parent(), &other);
    first->dismiss();
    second->dismiss();
    // Both must be gone before the local window, parent of the second menu, is destroyed.
    QTRY_VERIFY(!first && !second);
}

void TestPopupMenu::emptyMenuShowsOnlyTheArrow()
{
    QPointer<PopupMenu> menu = new PopupMenu;
    QTest::ignoreMessage(QtDebugMsg, "error menu items can not be empty");
    // Each announcement covers one message, and showing an empty menu is expected to give two.
    QTest::ignoreMessage(QtDebugMsg, "error menu items can not be empty");
    menu->show(m_window, QRectF(299.5, 299.5, 1, 1));
    QVERIFY(menu->isShown());
    QCOMPARE(menu->panel()->size(), QSize(0, 0));
    QVERIFY(menu->arrow()->isVisible());
    // With no cells to click, a press elsewhere in the window still has to close the menu.
    QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(!menu);
}

QTEST_MAIN(TestPopupMenu)
#include "tst_popupmenu.moc"
