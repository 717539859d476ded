/*
 * Checks how a page on a Navigator is left, and how its app bar and tabs are laid out and painted.
 * Before a test, a window is built with two pages; the upper one is m_page, whose closing callback
 * appends to m_results. Tests of leaving call leavePage or closePage, answer the question dialog
 * if one comes up, then compare m_results, the navigator's state and the Saver's count. Tests of
 * looks grab widgets into images and measure pixels, which relies on the application style sheet
 * being applied first.
 */
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "foundation/ui/elidedlabel.h"
#include "foundation/ui/pageappbar.h"
#include "foundation/ui/pageframe.h"
#include "foundation/ui/pagetabs.h"
#include "foundation/ui/theme.h"
#include "platform/navigation/navigator.h"

using namespace Qt::StringLiterals;

namespace
{

// Searches the application's widgets by object name, because leavePage hands no dialog back to the
// tests. Hidden dialogs do not count, so null means no question is on screen.
QDialog *shownDialog()
{
    for (QWidget *w : QApplication::allWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (dialog && dialog->objectName() == u"doubleActionDialog"_s && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Needs the dialog to be up already. A failed check returns only from this helper: the failure is
// recorded, but the calling test runs on.
void clickDialogButton(const QString &text)
{
    QDialog *dialog = shownDialog();
    QVERIFY(dialog);
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == text) {
            // Returns straight after the click, so the loop touches no other button once the
            // dialog has reacted.
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    QFAIL("no such button");
}

// Counts the saves of a page's editor.
class Saver : public QObject
{
public:
    void save() { ++saves; }
    int saves = 0;
};

// The share of the image's pixels that are nearly white.
double whiteShare(const QImage &image)
{
    int white = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            white += image.pixelColor(x, y).lightness() > 200;
    }
    // The cast avoids integer division, which would give 0 for any partly white image. The image
    // must have pixels.
    return double(white) / (image.width() * image.height());
}

} // namespace

// Qt Test calls init and cleanup around each data row as well, so no row sees the pages or results
// of another.
class TestPageFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void leaveUnchanged_data();
    void leaveUnchanged();
    void leaveChangedAsksFirst();
    void saveAfterEditorGoneDoesNothing();
    void coveredPageIsNotClosed();
    void escapeIsTheBackArrow_data();
    void escapeIsTheBackArrow();
    void barButtonsInOrder();
    void actionTextReadableUnderPointer_data();
    void actionTextReadableUnderPointer();
    void pageTabsWhiteOnPurple();
    void longTitleKeepsTheWindow_data();
    void longTitleKeepsTheWindow();

private:
    // Owns the navigator through the QObject parent, so resetting it ends the navigator too.
    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;
    QWidget *m_page = nullptr;
    // One entry per call of m_page's callback. An empty list means the page has not closed; an
    // entry of nullopt means it closed without a result.
    QList<std::optional<QString>> m_results;
};

void TestPageFrame::initTestCase()
{
    // The app bar's and the tabs' look is the application style sheet's.
    Theme::applyStyleSheet(*qApp);
}

void TestPageFrame::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 300);
    m_navigator = new Navigator(m_window.get());
    // No layout manages the navigator, so it has to be given the window's size by hand.
    m_navigator->resize(m_window->size());
    // A page below m_page gives leaving somewhere to return to: the depth goes from 2 to 1.
    m_navigator->push(new QWidget);
    m_page = new QWidget;
    // The test object lives through the whole run, so results of the previous test would still be
    // here.
    m_results.clear();
    m_navigator->push(m_page, [this](std::optional<QString> result) { m_results.append(result); });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPageFrame::cleanup()
{
    // A failed test can leave its question open, and shownDialog looks at the whole application,
    // so the next test would find it.
    if (QDialog *dialog = shownDialog())
        dialog->close();
    m_window.reset();
}

void TestPageFrame::leaveUnchanged_data()
{
    QTest::addColumn<LeaveUnchanged>("how");
    QTest::addColumn<std::optional<QString>>("result");
    QTest::newRow("no result") << LeaveUnchanged::NoResult << std::optional<QString>();
    QTest::newRow("cancel") << LeaveUnchanged::Cancel << std::optional<QString>(u"cancel"_s);
}

// With nothing changed the page closes at once, without a question, and the chosen way of leaving
// decides the result its callback gets.
void TestPageFrame::leaveUnchanged()
{
    QFETCH(LeaveUnchanged, how);
    QFETCH(std::optional<QString>, result);
    Saver saver;
    leavePage(m_page, false, &saver, &Saver::save, how);
    QCOMPARE(m_results, (QList<std::optional<QString>>{result}));
    QCOMPARE(m_navigator->depth(), 1);
    QCOMPARE(saver.saves, 0);
}

// Answers the question both ways on the same page: saving runs the save and keeps the page open,
// while declining closes it.
void TestPageFrame::leaveChangedAsksFirst()
{
    Saver saver;
    leavePage(m_page, true, &saver, &Saver::save);
    // Polls, so the test does not depend on the dialog being up when leavePage returns.
    QTRY_VERIFY(shownDialog());
    QVERIFY(m_results.isEmpty());
    clickDialogButton(u"ENREGISTRER"_s);
    QCOMPARE(saver.saves, 1);
    // The save does not close the page by itself, which is why the question can be asked a second
    // time below.
    QCOMPARE(m_navigator->currentPage(), m_page);

    leavePage(m_page, true, &saver, &Saver::save);
    QTRY_VERIFY(shownDialog());
    clickDialogButton(u"Ne pas enregistrer"_s);
    // Dropping changes gives "cancel", although the same call on an unchanged page gives no
    // result, as the Escape test checks.
    QCOMPARE(m_results, (QList<std::optional<QString>>{u"cancel"_s}));
    QCOMPARE(saver.saves, 1);
}

void TestPageFrame::saveAfterEditorGoneDoesNothing()
{
    // On the heap, so that it can be destroyed while the question is still open.
    auto *saver = new Saver;
    leavePage(m_page, true, saver, &Saver::save);
    QTRY_VERIFY(shownDialog());
    // Must come before the click: the answer then finds its receiver gone, and the page must stay
    // open without a result.
    delete saver;
    clickDialogButton(u"ENREGISTRER"_s);
    QVERIFY(m_results.isEmpty());
    QCOMPARE(m_navigator->currentPage(), m_page);
}

// Escape on a page does what its back arrow does, with the question when
// something changed, whether or not anything on the page was clicked first.
void TestPageFrame::escapeIsTheBackArrow_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("inField");
    QTest::newRow("unchanged, nothing clicked") << false << false;
    QTest::newRow("unchanged, from a field") << false << true;
    QTest::newRow("changed: asks first") << true << true;
}

void TestPageFrame::escapeIsTheBackArrow()
{
    QFETCH(bool, changed);
    QFETCH(bool, inField);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *bar = new PageAppBar(page, PageAppBarOptions{u"Client"_s});
    auto *field = new QLineEdit(page);
    column->addWidget(bar);
    column->addWidget(field);
    Saver saver;
    // The page is the connection's context, so the connection ends with the page.
    connect(bar, &PageAppBar::back, page, [page, changed, &saver] { leavePage(page, changed, &saver, &Saver::save); });
    m_navigator->push(page, [this](std::optional<QString> result) { m_results.append(result); });
    m_window->activateWindow();
    // Without an active window there may be no focus widget to send the key to.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    if (inField)
        field->setFocus();
    // isAncestorOf is false for the widget itself, so focus on the page needs its own test.
    QTRY_VERIFY(page->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == page);
    // Goes to whichever widget has the focus, as a typed key would, not straight to the page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    if (!changed) {
        QCOMPARE(m_results, (QList<std::optional<QString>>{std::nullopt}));
        // This test's page lies over m_page, so closing it uncovers m_page.
        QCOMPARE(m_navigator->currentPage(), m_page);
        return;
    }
    QTRY_VERIFY(shownDialog());
    QVERIFY(m_results.isEmpty());
    // Escape on the question is its cancel: the page stays, nothing saved.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!shownDialog());
    QCOMPARE(m_navigator->currentPage(), page);
    QCOMPARE(saver.saves, 0);
    QVERIFY(m_results.isEmpty());
}

// Ending a page that is not on top must close neither it nor the page above it, and must report no
// result.
void TestPageFrame::coveredPageIsNotClosed()
{
    // A reply that ends a page after another was opened over it.
    auto *above = new QWidget;
    QList<std::optional<QString>> aboveResults;
    m_navigator->push(above, [&](std::optional<QString> result) { aboveResults.append(result); });
    closePage(m_page, u"saved"_s);
    leavePage(m_page, false, [] {});
    QCOMPARE(m_navigator->currentPage(), above);
    QVERIFY(aboveResults.isEmpty());
    QVERIFY(m_results.isEmpty());

    m_navigator->pop();
    closePage(m_page, u"saved"_s);
    // Exactly one entry shows that the earlier call, made while the page was covered, was not kept
    // and carried out later.
    QCOMPARE(m_results, (QList<std::optional<QString>>{u"saved"_s}));
}

void TestPageFrame::barButtonsInOrder()
{
    auto *menu = new QToolButton;
    menu->setObjectName(u"extra"_s);
    auto *tabs = new QTabBar;
    PageAppBarOptions options;
    options.title = u"<b>Rex</b>"_s;
    options.below = tabs;
    auto *bar = new PageAppBar(m_page, options);
    bar->insertBeforeTitle(menu);
    bar->resize(400, 80);
    bar->show();
    QSignalSpy back(bar, &PageAppBar::back);
    QSignalSpy triggered(bar, &PageAppBar::triggered);

    QStringList order;
    // Listed in the expected order from left to right; the loop compares each x with its left
    // neighbour's. Strictly less also fails for widgets that still share one position.
    QList<QWidget *> row{bar->findChild<QToolButton *>(u"backButton"_s), menu, bar->title(), bar->actionText(),
                         bar->actionIcon()};
    for (int i = 1; i < row.size(); ++i)
        QVERIFY2(row.at(i - 1)->x() < row.at(i)->x(), qPrintable(row.at(i)->objectName()));
    QVERIFY(tabs->y() > bar->title()->y());
    // The title holds markup on purpose: a name from a record must be shown as typed, not rendered
    // as bold.
    QCOMPARE(bar->title()->textFormat(), Qt::PlainText);
    QCOMPARE(bar->actionText()->objectName(), u"saveText"_s);
    QCOMPARE(bar->actionIcon()->objectName(), u"saveIcon"_s);

    QTest::mouseClick(row.first(), Qt::LeftButton);
    QTest::mouseClick(bar->actionText(), Qt::LeftButton);
    QTest::mouseClick(bar->actionIcon(), Qt::LeftButton);
    QCOMPARE(back.count(), 1);
    // The word and the icon both raise the same signal, hence 2 from one click on each.
    QCOMPARE(triggered.count(), 2);

    bar->setActionEnabled(false);
    QTest::mouseClick(bar->actionIcon(), Qt::LeftButton);
    QCOMPARE(triggered.count(), 2);

    PageAppBarOptions bare;
    // Without an action the bar makes no save buttons, and setActionEnabled below must cope with
    // their absence.
    bare.action.reset();
    auto *plain = new PageAppBar(m_page, bare);
    QVERIFY(!plain->actionText());
    QVERIFY(!plain->findChild<QToolButton *>(u"saveIcon"_s));
    plain->setActionEnabled(false);
}

// A record's name as a page's title, as long as the service may send it.
void TestPageFrame::longTitleKeepsTheWindow_data()
{
    QTest::addColumn<bool>("later"); // set once the record has loaded, not when the bar is made
    QTest::newRow("title given to the bar") << false;
    QTest::newRow("title set after the load") << true;
}

void TestPageFrame::longTitleKeepsTheWindow()
{
    QFETCH(bool, later);
    // 58 characters eight times make 464, far more than fit in a window 400 wide.
    const QString title = u"<b>Rex</b> Tremblay-Bouchard-Gagnon-Côté-Lavoie-Pelletier "_s.repeated(8);

    // The navigator is itself the window here, so a title that raised the minimum width would
    // widen it directly.
    Navigator window;
    window.resize(400, 300);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    PageAppBarOptions options;
    options.title = later ? u"Client"_s : title;
    auto *bar = new PageAppBar(page, options);
    layout->addWidget(bar);
    layout->addStretch(1);
    window.push(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (later)
        bar->setTitle(title);
    // Lets pending layout work run before anything is measured.
    QApplication::processEvents();

    QCOMPARE(window.size(), QSize(400, 300));
    QVERIFY(window.minimumSizeHint().width() <= 400);
    for (QWidget *button : {static_cast<QWidget *>(bar->actionText()), static_cast<QWidget *>(bar->actionIcon())}) {
        // A button's own position is relative to its parent, so it is mapped to the window before
        // the comparison.
        const QRect inWindow(button->mapTo(&window, QPoint(0, 0)), button->size());
        QVERIFY2(window.rect().contains(inWindow), qPrintable(button->objectName()));
    }
    auto *shown = qobject_cast<ElidedLabel *>(bar->title());
    QVERIFY(shown && shown->isElided());
    // text() keeps the full title, while shownText() is the shortened form that is drawn.
    QCOMPARE(shown->text(), title);
    QVERIFY(shown->fontMetrics().horizontalAdvance(shown->shownText()) <= shown->contentsRect().width());

    // A short title is drawn whole.
    bar->setTitle(u"Rex"_s);
    QVERIFY(!shown->isElided());
    QCOMPARE(shown->shownText(), u"Rex"_s);
}

// Tests run from the slots declared in the class, so those defined below this line run too.
QTEST_MAIN(TestPageFrame)
#include "tst_pageframe.moc"

// Under the pointer the word stays white on the bar's purple, not on a
// white panel of the style's own.
void TestPageFrame::actionTextReadableUnderPointer_data()
{
    QTest::addColumn<int>("points"); // 0: the bar's own size
    QTest::newRow("bar's own size") << 0;
    QTest::newRow("size set by the page") << 12;
}

// Grabs the button before and after a simulated hover and compares the white shares, so a panel
// painted behind the word shows up as a jump.
void TestPageFrame::actionTextReadableUnderPointer()
{
    QFETCH(int, points);
    auto *bar = new PageAppBar(m_page, PageAppBarOptions{});
    if (points > 0)
        bar->setActionPointSize(points);
    bar->resize(400, 56);
    bar->show();
    QToolButton *text = bar->actionText();
    QTRY_VERIFY(text->isVisible());
    // Grabs the bar rather than the button, so the bar's background behind the word is in the
    // picture.
    const double away = whiteShare(bar->grab(text->geometry()).toImage());
    // No real pointer is moved: the attribute and the enter event together stand for the hover.
    text->setAttribute(Qt::WA_UnderMouse, true);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), text->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(text, &enter);
    const QImage hovered = bar->grab(text->geometry()).toImage();
    const double under = whiteShare(hovered);
    QVERIFY2(under > 0.01, "the word shows");
    QVERIFY2(under < 0.5, qPrintable(QStringLiteral("%1 of the button is white under the pointer").arg(under)));
    QVERIFY(qAbs(under - away) < 0.2);
    // The left edge at half height lies beside the word, so it shows the background, which must
    // stay dark.
    QVERIFY(hovered.pixelColor(1, hovered.height() / 2).lightness() < 160);
}

void TestPageFrame::pageTabsWhiteOnPurple()
{
    auto *tabs = new QTabWidget(m_page);
    stylePageTabs(tabs);
    tabs->addTab(new QWidget, u"Infos"_s);
    tabs->addTab(new QWidget, u"Toiletteur"_s);
    tabs->resize(400, 200);
    tabs->show();
    QTRY_VERIFY(tabs->isVisible());
    QTabBar *bar = tabs->tabBar();
    const QImage shot = bar->grab().toImage();
    const QRect chosen = bar->tabRect(0);
    const QRect other = bar->tabRect(1);
    // Two pixels in from the corner is clear of the label, so this reads the tab's background.
    QCOMPARE(shot.pixelColor(other.left() + 2, other.top() + 2), QColor(0x80, 0x00, 0x80));
    // QRect::bottom() is the last row inside the rectangle, so this reads the row above it, where
    // the chosen tab is marked in white.
    QCOMPARE(shot.pixelColor(chosen.center().x(), chosen.bottom() - 1), QColor(Qt::white));
    QVERIFY(whiteShare(shot.copy(chosen)) > 0.0);
}
