#include <QPointer>
#include <QtTest>

#include "platform/navigation/navigator.h"

using Results = QList<std::optional<QString>>;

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
};

void TestNavigator::popHandsResultToOpener_data()
{
    QTest::addColumn<std::optional<QString>>("result");
    QTest::newRow("saved") << std::optional<QString>(QStringLiteral("saved"));
    QTest::newRow("cancel") << std::optional<QString>(QStringLiteral("cancel"));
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
        shownWhenTold = nav.currentPage();
    });
    QCOMPARE(nav.currentPage(), page.data());
    QCOMPARE(nav.currentWidget(), page.data());
    if (result)
        nav.pop(*result);
    else
        nav.pop();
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
    QCOMPARE(Navigator::of(button), &nav);
    QWidget loose;
    QCOMPARE(Navigator::of(&loose), nullptr);
}

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
