// The pages the list tabs' tiles open, made by the registry as the program
// makes them: each takes the keyboard as it opens and keeps it once its
// record is there, so Escape is its back arrow before anything is clicked.
// (What the arrow then does, close or ask, is each page's own.)

#include <QApplication>

#include "clients/clientpages.h"
#include "configuration/configurationpages.h"
#include "editors/editorpages.h"
#include "foundation/shell/editormodel.h"
#include "foundation/shell/recordpage.h"
#include "reports/reportpages.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;

class TestTilePages : public QObject
{
    Q_OBJECT
private slots:
    void escapeIsTheBackArrowOnceLoaded_data();
    void escapeIsTheBackArrowOnceLoaded();
};

void TestTilePages::escapeIsTheBackArrowOnceLoaded_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("client") << 1;
    QTest::newRow("breed") << 2;
    QTest::newRow("service") << 3;
    QTest::newRow("waiting list entry") << 6;
    QTest::newRow("schedule template") << 7;
    QTest::newRow("expense") << 8;
    QTest::newRow("receipt's appointment") << 9;
}

void TestTilePages::escapeIsTheBackArrowOnceLoaded()
{
    QFETCH(int, index);
    MainScreenFixture f(FixtureData::Demo);
    installEditorPages(f.app.pages, f.app);
    installClientPages(f.app.pages, f.app);
    installConfigurationPages(f.app.pages, f.app);
    installReportPages(f.app.pages, f.app);
    MainCalendar *main = f.open();
    f.navigator.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.navigator));
    ListTab *tab = f.showTab(index);
    QVERIFY(tab->list()->tileCount() > 0);
    f.clickTile(tab, 0);
    QTRY_VERIFY(f.navigator.currentPage() != main);
    auto *page = qobject_cast<RecordPage *>(f.navigator.currentPage());
    QVERIFY(page);
    // The stored record is read, and the page has done what follows.
    QTRY_VERIFY(!page->model()->isLoading() && !page->model()->isBusy());
    QVERIFY(f.settle());
    QTRY_VERIFY(page->isAncestorOf(QApplication::focusWidget()));
    QSignalSpy back(page->appBar(), &PageAppBar::back);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(back.count(), 1);
}

QTEST_MAIN(TestTilePages)
#include "tst_tilepages.moc"
