/*
 * Checks Navigator as a stack of pages. A push may bring a callback for its opener; pop hands that
 * callback an optional text, while replace and clearTo drop pages without telling their openers.
 * The navigator owns the pages it is given and deletes dropped ones a little later, hence the
 * QPointers and the waiting checks. The last two tests follow the keyboard focus, which needs a
 * shown, active window.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QToolButton>
#include <QtTest>

#include "platform/navigation/navigator.h"

using Results = QList<std::optional<QString>>;

namespace
{

// A page as the program makes them: a back arrow first, a field, and Escape
// for the arrow while the keyboard is on the page.
struct KeyedPage {
    // The struct frees nothing: the other three are children of page, and page belongs to the
    // navigator once pushed.
    QWidget *page = new QWidget;
    // Created before the field, so it comes first in the tab order; focusLetGoComesBackToThePage
    // expects the focus to land here.
    QToolButton *back = new QToolButton(page);
    QLineEdit *field = new QLineEdit(page);
    // This context lets the shortcut fire just while the focus is on page or inside it, so an
    // activation proves that the page has the keyboard.
    QShortcut *escape = new QShortcut(QKeySequence::Cancel, page, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);

    KeyedPage()
    {
        back->setObjectName(QStringLiteral("back"));
        field->setObjectName(QStringLiteral("field"));
        field->move(0, 40);
    }
};

// False when nothing has the focus. The page itself is compared apart, since isAncestorOf() does
// not count a widget as its own ancestor.
bool holdsFocus(const QWidget *page)
{
    QWidget *focused = QApplication::focusWidget();
    return focused && (focused == page || page->isAncestorOf(focused));
}

} // namespace

class TestNavigator : public QObject
{
    Q_OBJECT
private slots:
    void popHandsResultToOpener_data();
    void popHandsResultToOpener();
    void firstPageIsNeverPopped();
    void openerMayPushFromItsCallback();
    void replaceTellsOnlyTheNewOpener();
    void clearToLeavesOnePage();
    void ofFindsTheHoldingNavigator();
    void focusLetGoComesBackToThePage_data();
    void focusLetGoComesBackToThePage();
    void pageShownAgainGetsItsControlBack();
};

void TestNavigator::popHandsResultToOpener_data()
{
    QTest::addColumn<std::optional<QString>>("result");
    QTest::newRow("saved") << std::optional<QString>(QStringLiteral("saved"));
    QTest::newRow("cancel") << std::optional<QString>(QStringLiteral("cancel"));
    // An optional that holds an empty string, unlike the back arrow's, which holds nothing; the
    // opener must be able to tell them apart.
    QTest::newRow("empty text is a result") << std::optional<QString>(QString());
    QTest::newRow("back arrow") << std::optional<QString>();
}

void TestNavigator::popHandsResultToOpener()
{
    QFETCH(std::optional<QString>, result);
    Navigator nav;
    auto *home = new QWidget;
    nav.push(home);
    QPointer<QWidget> page = new QWidget;
    Results results;
    QWidget *shownWhenTold = nullptr;
    nav.push(page, [&](std::optional<QString> r) {
        results.append(r);
        // Notes which page is current at the moment of the call: the page under must already be
        // shown when the opener hears the result.
        shownWhenTold = nav.currentPage();
    });
    QCOMPARE(nav.currentPage(), page.data());
    QCOMPARE(nav.currentWidget(), page.data());
    if (result)
        nav.pop(*result);
    else
        nav.pop();
    // Comparing the whole list also proves that the opener was told exactly once.
    QCOMPARE(results, Results{result});
    QCOMPARE(shownWhenTold, home);
    QCOMPARE(nav.currentWidget(), home);
    QCOMPARE(nav.depth(), 1);
    QTRY_VERIFY(!page); // deleted once the opener was told
}

void TestNavigator::firstPageIsNeverPopped()
{
    Navigator nav;
    Results results;
    auto *home = new QWidget;
    // Given a callback so that the test can see that the refused pops do not call it either.
    nav.push(home, [&](std::optional<QString> r) { results.append(r); });
    nav.pop(QStringLiteral("saved"));
    nav.pop();
    QCOMPARE(nav.currentPage(), home);
    QVERIFY(results.isEmpty());
}

void TestNavigator::openerMayPushFromItsCallback()
{
    Navigator nav;
    nav.push(new QWidget);
    auto *next = new QWidget;
    // Runs while pop() is still at work, so the popped page must already be off the stack: a depth
    // of 2 is the first page plus next.
    nav.push(new QWidget, [&](std::optional<QString>) { nav.push(next); });
    nav.pop(QStringLiteral("saved"));
    QCOMPARE(nav.currentPage(), next);
    QCOMPARE(nav.depth(), 2);
}

void TestNavigator::replaceTellsOnlyTheNewOpener()
{
    Navigator nav;
    nav.push(new QWidget);
    Results first;
    Results second;
    QPointer<QWidget> old = new QWidget;
    nav.push(old, [&](std::optional<QString> r) { first.append(r); });
    auto *replacement = new QWidget;
    nav.replace(replacement, [&](std::optional<QString> r) { second.append(r); });
    QCOMPARE(nav.currentPage(), replacement);
    QCOMPARE(nav.depth(), 2);
    QTRY_VERIFY(!old);
    // Pops the replacement, so the result goes to the second callback; the replaced page's opener
    // hears nothing, neither at the replacement nor now.
    nav.pop(QStringLiteral("cancel"));
    QVERIFY(first.isEmpty());
    QCOMPARE(second, Results{QStringLiteral("cancel")});
}

void TestNavigator::clearToLeavesOnePage()
{
    Navigator nav;
    Results told;
    QPointer<QWidget> a = new QWidget;
    QPointer<QWidget> b = new QWidget;
    nav.push(a);
    nav.push(b, [&](std::optional<QString> r) { told.append(r); });
    auto *login = new QWidget;
    // Created after both pushes, so it counts clearTo() alone: two pages go, yet the change is
    // announced once.
    QSignalSpy changed(&nav, &Navigator::currentPageChanged);
    nav.clearTo(login);
    QCOMPARE(nav.depth(), 1);
    QCOMPARE(nav.currentPage(), login);
    QCOMPARE(nav.count(), 1);
    QCOMPARE(changed.count(), 1);
    QTRY_VERIFY(!a && !b);
    QVERIFY(told.isEmpty());
}

void TestNavigator::ofFindsTheHoldingNavigator()
{
    Navigator nav;
    auto *page = new QWidget;
    auto *button = new QWidget(page);
    nav.push(page);
    // Found from a widget inside the page, not just from the page; a widget with no parent gives
    // null.
    QCOMPARE(Navigator::of(button), &nav);
    QWidget loose;
    QCOMPARE(Navigator::of(&loose), nullptr);
}

// A field of the shown page that lets the focus go (a loaded record closing
// the keyboard, a pause before an action) or goes leaves the keyboard on the
// page: its first control takes it, and Escape reaches the page.
void TestNavigator::focusLetGoComesBackToThePage_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("focus cleared") << QStringLiteral("clear");
    QTest::newRow("field deleted") << QStringLiteral("delete");
}

void TestNavigator::focusLetGoComesBackToThePage()
{
    QFETCH(QString, how);
    Navigator nav;
    nav.resize(300, 200);
    nav.push(new QWidget);
    nav.show();
    QVERIFY(QTest::qWaitForWindowActive(&nav));
    KeyedPage shown;
    nav.push(shown.page);
    shown.field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), shown.field);
    // Clearing leaves the focus on no widget, while deleting takes away the very widget that had
    // it; both must end on the back arrow.
    if (how == QLatin1String("clear"))
        shown.field->clearFocus();
    else
        delete shown.field;
    QTRY_COMPARE(QApplication::focusWidget(), shown.back);
    QSignalSpy escaped(shown.escape, &QShortcut::activated);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(escaped.count(), 1);
}

// A page popped while the focus was nowhere hands the page under it the
// control that had the keyboard there.
void TestNavigator::pageShownAgainGetsItsControlBack()
{
    Navigator nav;
    nav.resize(300, 200);
    KeyedPage home;
    nav.push(home.page);
    nav.show();
    QVERIFY(QTest::qWaitForWindowActive(&nav));
    home.field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), home.field);
    KeyedPage top;
    nav.push(top.page);
    // Pushing alone must bring the focus here. The wait also ensures that focusWidget() is not
    // null on the next line.
    QTRY_VERIFY(holdsFocus(top.page));
    QApplication::focusWidget()->clearFocus();
    // Follows at once, with no event loop turn after the focus was cleared.
    nav.pop();
    QTRY_COMPARE(QApplication::focusWidget(), home.field);
    QSignalSpy escaped(home.escape, &QShortcut::activated);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(escaped.count(), 1);
}

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
