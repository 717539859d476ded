// Every page the program opens, made by the registry as the program makes
// it, in the window at a laptop's sizes and the smallest one: each of its
// fields and buttons can be reached, inside the window or by scrolling its
// scroll area.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

#include "clients/clientpages.h"
#include "configuration/configurationpages.h"
#include "editors/editorpages.h"
#include "foundation/shell/appwindow.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "reports/reportpages.h"
#include "support/groomers.h"
#include "support/mainscreenfixture.h"
#include "support/newcasehoraire.h"

using namespace Qt::StringLiterals;

namespace
{

using MakePage = std::function<QWidget *(MainScreenFixture &)>;

// The page made with every screen's pages installed, pushed on the window.
QWidget *pushPage(MainScreenFixture &f, const MakePage &make)
{
    // The four installs come before make(f), since a page from maker() is asked of f.app.pages and
    // has to be registered there by then.
    installEditorPages(f.app.pages, f.app);
    installClientPages(f.app.pages, f.app);
    installConfigurationPages(f.app.pages, f.app);
    installReportPages(f.app.pages, f.app);
    QWidget *page = make(f);
    // A null page is not pushed but still returned, so the calling test stops on its own
    // QVERIFY(page) with the row's name.
    if (page)
        f.navigator.push(page);
    return page;
}

// Defers the making of a page: the arguments are copied into the closure, so a data row can be
// built before any fixture exists and be run later against the test's own one. The type of Args
// goes through to pages.make() unchanged.
template <class Args> MakePage maker(Args args)
{
    return [args](MainScreenFixture &f) { return f.app.pages.make(f.session, args); };
}

// Decides by class, so subclasses count too: check boxes and tool buttons are QAbstractButton.
// Both text editors are listed because neither derives from the other.
bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

// Tests the Tab bit alone: Qt::StrongFocus and Qt::WheelFocus contain it, Qt::ClickFocus and
// Qt::NoFocus do not. isVisible() is false as well when a parent is hidden, so a field on a closed
// section is passed over.
bool takesTab(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled();
}

// True for a text editor whose tabChangesFocus is off, Qt's default, where Tab is typed into the
// text and the focus stays. Other widgets give false.
bool keepsTab(const QWidget *w)
{
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return !plain->tabChangesFocus();
    if (auto *rich = qobject_cast<const QTextEdit *>(w))
        return !rich->tabChangesFocus();
    return false;
}

// Gives the nearest enclosing scroll area, or null when there is none. The walk starts at the
// parent, so a scroll area is not taken as its own.
QScrollArea *scrollOf(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(p))
            return scroll;
    }
    return nullptr;
}

} // namespace

// Declares the std::function alias as a meta type for the "make" column that addColumn and QFETCH
// use. The macro specialises a Qt template, so it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(MakePage)

class TestPagesFit : public QObject
{
    Q_OBJECT

private slots:
    // Crosses 11 pages with 3 screens into 33 rows, named like "settings 1366x768".
    // tabKeepsFieldInSight() runs on the same rows, so a page added here is checked by both tests.
    void everyControlReachable_data()
    {
        QTest::addColumn<MakePage>("make");
        QTest::addColumn<QSize>("screen");
        // A fixed date and time, so that the pages that take a start show the same thing whatever
        // the day the test runs.
        const QDateTime start(QDate(2024, 5, 15), QTime(9, 0));
        const QList<std::pair<const char *, MakePage>> pages = {
            {"settings", maker(ParamAppPageArgs{})},
            {"template", maker(ModeleHorairePageArgs{.toiletteurs = groomers({{u"11"_s, u"Julie"_s}}),
                                                     .nomToiletteur = u"Julie"_s,
                                                     .idModeleHoraire = u"0"_s,
                                                     .params = {}})},
            {"service", maker(SoinsPageArgs{.idSoins = u"0"_s, .codeSoins = {}})},
            {"breed", maker(RacePageArgs{u"0"_s})},
            {"expense", maker(DepensePageArgs{.idDepense = u"0"_s, .params = {}})},
            {"exports",
             maker(ExportPageArgs{.toiletteurs = groomers({{u"11"_s, u"Julie"_s}}).withTous(), .params = {}})},
            {"client", maker(ClientPageArgs{.idClient = u"0"_s, .params = {}})},
            {"waiting list", maker(AttentePageArgs{.idAttente = u"0"_s,
                                                   .listClientInfo = {},
                                                   .toiletteurs = groomers({{u"11"_s, u"Julie"_s}}),
                                                   .idToiletteur = u"11"_s,
                                                   .params = {},
                                                   .idCaseHoraire = u"0"_s})},
            {"appointment", maker(newCaseHoraireArgs(start))},
            {"non-availability",
             maker(CaseNaPageArgs{.idCaseHoraire = u"0"_s, .idToiletteur = u"11"_s, .dateDebut = start, .params = {}})},
            {"apply a template",
             maker(HorairePageArgs{
                 .toiletteurs = groomers({{u"11"_s, u"Julie"_s}}), .nomToiletteur = u"Julie"_s, .date = start})},
        };
        // These are sizes of the screen, not of the window: the tests pass them through
        // firstWindowPlace() and use the size it returns.
        for (const QSize &screen : {QSize(1366, 768), QSize(1280, 720), QSize(900, 600)}) {
            for (const auto &[name, make] : pages)
                QTest::newRow(
                    qPrintable(u"%1 %2x%3"_s.arg(QLatin1String(name)).arg(screen.width()).arg(screen.height())))
                    << make << screen;
        }
    }
    // Qt Test finds a test's rows by the _data suffix, so this name is what lends the rows to the
    // Tab test.
    void tabKeepsFieldInSight_data() { everyControlReachable_data(); }
    // Tab onto a field scrolls its page until the whole field shows (as
    // much of it as the view holds), not only its text cursor's line.
    void tabKeepsFieldInSight()
    {
        QFETCH(MakePage, make);
        QFETCH(QSize, screen);
        MainScreenFixture f;
        QWidget *page = pushPage(f, make);
        QVERIFY(page);
        const QSize size = firstWindowPlace(QRect(QPoint(0, 0), screen)).size();
        f.navigator.resize(size);
        // Keyboard focus needs an active window: without it QApplication::focusWidget() would not
        // follow setFocus() and the Tab key, and the fields would be skipped as not reached.
        f.navigator.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.navigator));
        // Replies that arrive later could still change the form, so nothing is measured before
        // they are in and the window has the asked size.
        QVERIFY(f.awaitReplies());
        QTRY_COMPARE(f.navigator.size(), size);
        // scrolled counts the visible controls inside a scroll area, reached those that a Tab
        // press really landed on. Together they tell, at the end, a page with nothing to scroll
        // from one where the loop skipped everything.
        int reached = 0;
        int scrolled = 0;
        for (QWidget *w : page->findChildren<QWidget *>()) {
            QScrollArea *scroll = scrollOf(w);
            if (scroll && isControl(w) && w->isVisible())
                ++scrolled;
            // Leaves out a control held directly by another, such as the line edit of a spin box:
            // the outer one takes the Tab for both.
            if (!scroll || !isControl(w) || !takesTab(w) || (w->parentWidget() && isControl(w->parentWidget())))
                continue;
            // Looks for the widget from which one Tab leads to w. The focus chain is a ring that
            // also holds labels and hidden widgets, so those are stepped over, and coming back to
            // w means that no other widget takes Tab.
            QWidget *before = w->previousInFocusChain();
            while (before != w && !takesTab(before))
                before = before->previousInFocusChain();
            // A text box that types its Tab is left by the mouse.
            if (before == w || keepsTab(before))
                continue;
            // The focus is placed for another reason than Tab, then moved by a real key press, so
            // that the arrival on w goes through the page's own handling of Tab.
            before->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(before, Qt::Key_Tab);
            // Tab can end elsewhere than the chain suggests, for instance through a focus proxy;
            // such a field is not counted as reached.
            if (QApplication::focusWidget() != w)
                continue;
            ++reached;
            // The place is taken in the viewport's coordinates after the key press, so it includes
            // the scrolling done: a field still above the view has a negative y.
            QWidget *view = scroll->viewport();
            const QRect at(w->mapTo(view, QPoint(0, 0)), w->size());
            // Cuts the field down to the view's size, from its top left corner. A field of 500x400
            // in a view of 400x300 needs 400x300, which fits only when the field's corner is
            // exactly at 0,0; a field of 200x30 must show whole.
            const QRect needed(at.topLeft(),
                               QSize(std::min(at.width(), view->width()), std::min(at.height(), view->height())));
            QVERIFY2(view->rect().contains(needed), qPrintable(u"%1 at %2,%3 %4x%5 in %6x%7"_s.arg(w->objectName())
                                                                   .arg(at.x())
                                                                   .arg(at.y())
                                                                   .arg(at.width())
                                                                   .arg(at.height())
                                                                   .arg(view->width())
                                                                   .arg(view->height())));
        }
        // A page that does not scroll shows every field in the window.
        QVERIFY(reached > 0 || scrolled == 0);
    }

    // Rows for pages with a note box that can be edited: the test fails on a page where it finds
    // none. There is no screen column, as the window size is the same for each row.
    void noteBoxesMoveOnTab_data()
    {
        QTest::addColumn<MakePage>("make");
        const QDateTime start(QDate(2024, 5, 15), QTime(9, 0));
        QTest::newRow("settings") << maker(ParamAppPageArgs{});
        QTest::newRow("expense") << maker(DepensePageArgs{.idDepense = u"0"_s, .params = {}});
        QTest::newRow("client") << maker(ClientPageArgs{.idClient = u"0"_s, .params = {}});
        // Written as a lambda because its arguments come from the fixture's store, the first
        // client's id and the params, and maker() would need them before a fixture exists.
        QTest::newRow("animal") << MakePage([](MainScreenFixture &f) {
            return f.app.pages.make(f.session,
                                    AnimalPageArgs{.idAnimal = u"0"_s,
                                                   .idClient = f.store().clients.first().idClient(),
                                                   .toiletteurs = groomers({{u"11"_s, u"Julie"_s}}).withTous(),
                                                   .params = f.store().params});
        });
        QTest::newRow("waiting list") << maker(AttentePageArgs{.idAttente = u"0"_s,
                                                               .listClientInfo = {},
                                                               .toiletteurs = groomers({{u"11"_s, u"Julie"_s}}),
                                                               .idToiletteur = u"11"_s,
                                                               .params = {},
                                                               .idCaseHoraire = u"0"_s});
        QTest::newRow("appointment") << maker(newCaseHoraireArgs(start));
        QTest::newRow("non-availability") << maker(
            CaseNaPageArgs{.idCaseHoraire = u"0"_s, .idToiletteur = u"11"_s, .dateDebut = start, .params = {}});
    }
    // Tab in a note box goes on to the next field, as in every other field:
    // a box that typed it kept the keyboard user in it.
    void noteBoxesMoveOnTab()
    {
        QFETCH(MakePage, make);
        MainScreenFixture f;
        QWidget *page = pushPage(f, make);
        QVERIFY(page);
        f.navigator.resize(firstWindowPlace(QRect(QPoint(0, 0), QSize(1366, 768))).size());
        f.navigator.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.navigator));
        QVERIFY(f.awaitReplies());
        int boxes = 0;
        // Only boxes that a user could type in are tried: a hidden, disabled or read-only one is
        // left out of the count too.
        for (QPlainTextEdit *box : page->findChildren<QPlainTextEdit *>()) {
            if (!box->isVisible() || !box->isEnabled() || box->isReadOnly())
                continue;
            ++boxes;
            box->setFocus(Qt::OtherFocusReason);
            // Retried until the box has the focus. Otherwise the check after the key press, that
            // the focus is elsewhere, could pass without Tab having done anything.
            QTRY_COMPARE(QApplication::focusWidget(), box);
            // The text is kept to prove the second half: a box could pass the focus on and still
            // have typed the tab character.
            const QString before = box->toPlainText();
            QTest::keyClick(box, Qt::Key_Tab);
            QVERIFY2(QApplication::focusWidget() != box, qPrintable(box->objectName()));
            QCOMPARE(box->toPlainText(), before);
        }
        // Keeps a page whose boxes are all missing or hidden from passing with nothing tried.
        QVERIFY(boxes > 0);
    }

    // At 900x600 a template with a break on each day runs below the window:
    // a block added on the last day, the first and those that wrap onto a
    // line of their own, is scrolled into sight with the "[+]" that added it.
    void newTemplateBlockInSight()
    {
        // Does without pushPage(): the template page needs just the configuration pages, and its
        // params are taken from this fixture's store.
        MainScreenFixture f;
        installConfigurationPages(f.app.pages, f.app);
        QWidget *page =
            f.app.pages.make(f.session, ModeleHorairePageArgs{.toiletteurs = groomers({{u"11"_s, u"Julie"_s}}),
                                                              .nomToiletteur = u"Julie"_s,
                                                              .idModeleHoraire = u"0"_s,
                                                              .params = f.store().params});
        QVERIFY(page);
        f.navigator.push(page);
        const QSize size = firstWindowPlace(QRect(QPoint(0, 0), QSize(900, 600))).size();
        f.navigator.resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(&f.navigator));
        QVERIFY(f.awaitReplies());
        QTRY_COMPARE(f.navigator.size(), size);
        // Days are numbered from 0 in the object names, so "ajout6" is the add button of the
        // seventh and last day.
        auto *scroll = page->findChild<QScrollArea *>(u"formScroll"_s);
        auto *add = page->findChild<QAbstractButton *>(u"ajout6"_s);
        QVERIFY(scroll && add);
        QWidget *view = scroll->viewport();
        // Asks for the whole widget inside the viewport, without the cut to the view's size made
        // in tabKeepsFieldInSight(). A null widget counts as out of sight, which lets the loop
        // below wait for a block that is not there yet.
        auto inSight = [view](const QWidget *w) {
            return w && w->isVisible() && view->rect().contains(QRect(w->mapTo(view, QPoint(0, 0)), w->size()));
        };
        // A break on each other day: the week fills the window.
        for (int day = 0; day < 6; ++day)
            page->findChild<QAbstractButton *>(u"ajout%1"_s.arg(day))->click();
        // Waits for the first block of day 5, the last of the six clicked, so that the page has
        // its full height before the scrolling starts.
        QTRY_VERIFY(page->findChild<QWidget *>(u"chip5_0"_s));
        // The test scrolls by itself this once, with no margin, to start with the button in sight.
        // From here on the page has to do the scrolling.
        scroll->ensureWidgetVisible(add, 0, 0);
        QVERIFY(inSight(add));
        for (int i = 0; i < 10; ++i) {
            add->click();
            // The block is looked up again at each try, as it may be made or placed after the
            // click. Names count from 0, so the first is "chip6_0" and the tenth "chip6_9".
            QTRY_VERIFY2(inSight(page->findChild<QWidget *>(u"chip6_%1"_s.arg(i))), qPrintable(u"block %1"_s.arg(i)));
            // Checked without a wait: the scroll that brought the block must have kept the button
            // in the same view.
            QVERIFY(inSight(add));
        }
    }

    // Exposure is enough here, where tabKeepsFieldInSight() needs an active window: no key is
    // sent, just places are compared.
    void everyControlReachable()
    {
        QFETCH(MakePage, make);
        QFETCH(QSize, screen);
        MainScreenFixture f;
        QWidget *page = pushPage(f, make);
        QVERIFY(page);
        const QSize size = firstWindowPlace(QRect(QPoint(0, 0), screen)).size();
        f.navigator.resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(&f.navigator));
        QVERIFY(f.awaitReplies());
        QTRY_COMPARE(f.navigator.size(), size);
        checkReachable(page, &f.navigator);
    }

    // Makes 27 rows, 9 tabs on 3 screens. The last four share tab 5 and differ by their sub page,
    // 6 to 9; the other five pass sub page 0.
    void mainScreenReachable_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("subPage");
        QTest::addColumn<QSize>("screen");
        const QList<std::tuple<const char *, int, int>> tabs = {
            {"calendar", 0, 0},     {"clients", 1, 0},   {"breeds", 2, 0},   {"services", 3, 0}, {"boarding", 4, 0},
            {"waiting list", 5, 6}, {"templates", 5, 7}, {"expenses", 5, 8}, {"receipts", 5, 9},
        };
        for (const QSize &screen : {QSize(1366, 768), QSize(1280, 720), QSize(900, 600)}) {
            for (const auto &[name, tab, subPage] : tabs)
                QTest::newRow(
                    qPrintable(u"%1 %2x%3"_s.arg(QLatin1String(name)).arg(screen.width()).arg(screen.height())))
                    << tab << subPage << screen;
        }
    }
    // The main screen's tabs, their bars and lists, the bottom navigation
    // and the floating buttons.
    void mainScreenReachable()
    {
        QFETCH(int, tab);
        QFETCH(int, subPage);
        QFETCH(QSize, screen);
        MainScreenFixture f(FixtureData::Demo);
        // The window gets its size before the main screen opens, so the screen is laid out for it
        // from the start.
        f.navigator.resize(firstWindowPlace(QRect(QPoint(0, 0), screen)).size());
        MainCalendar *main = f.open();
        QVERIFY(f.settle());
        // The sub page is set before the tab, so that tab 5 is entered with its sub page already
        // chosen. The second settle() lets what the choice starts come to rest before the
        // measuring.
        main->setSelectedSubPage(SubPage(subPage));
        main->setSelectedTab(MainTab(tab));
        QVERIFY(f.settle());
        checkReachable(main, &f.navigator);
    }

private:
    // Every visible field and button under root lies inside what its scroll
    // bars reach, or inside the window.
    static QList<QWidget *> shownControls(QWidget *root)
    {
        QList<QWidget *> controls;
        for (QWidget *w : root->findChildren<QWidget *>()) {
            // isVisibleTo(root) asks whether w would show if root did, so it looks at the parents
            // between the two and not at those above root. A control without width has no place to
            // check.
            if (!isControl(w) || !w->isVisibleTo(root) || !w->isEnabled() || w->width() <= 0)
                continue;
            // A control inside another (a spin box's field, a picker's own)
            // goes with it.
            if (w->parentWidget() && isControl(w->parentWidget()))
                continue;
            controls.append(w);
        }
        return controls;
    }

    // A failed check returns from this function alone, not from the test that called it. Both
    // callers have it as their last step, so nothing runs on after a failure.
    static void checkReachable(QWidget *root, QWidget *window)
    {
        // A busy machine may still be opening the form once the replies are in.
        QTRY_VERIFY_WITH_TIMEOUT(shownControls(root).size() > 2, 10000);
        // The list is made afresh after the wait, so it holds the controls of the opened form.
        for (QWidget *w : shownControls(root)) {
            QWidget *view = window;
            QScrollArea *scroll = scrollOf(w);
            if (scroll) {
                view = scroll->viewport();
                // The viewport must itself lie in the window: a field brought into a viewport that
                // runs past the window's edge would still be out of sight.
                QVERIFY2(window->rect().contains(QRect(view->mapTo(window, QPoint(0, 0)), view->size())),
                         qPrintable(w->objectName() + u": its scroll area runs past the window"_s));
            }
            // Inside what its scroll bars reach (or the window), once the
            // layout has settled.
            QRect at;
            // Measures anew at each try, as the layout may still move. at is declared outside so
            // that the failure message can give the last place measured.
            auto shows = [&] {
                QRect reach = view->rect();
                if (scroll) {
                    // Taken in the content's coordinates, which stay the same wherever the area is
                    // scrolled. The reach is the view plus what the bars can still move: a view of
                    // 400x300 with a vertical maximum of 400 reaches 400x700, so a field 40 high
                    // at y 680 ends at 720 and fails.
                    at = QRect(w->mapTo(scroll->widget(), QPoint(0, 0)), w->size());
                    reach.setSize(view->size() + QSize(scroll->horizontalScrollBar()->maximum(),
                                                       scroll->verticalScrollBar()->maximum()));
                } else {
                    // With no scroll area nothing can be moved, so the field must lie in the
                    // window as it stands.
                    at = QRect(w->mapTo(view, QPoint(0, 0)), w->size());
                }
                // A field wider than its view shows its start; one taller, its top.
                const QRect needed(at.topLeft(),
                                   QSize(std::min(at.width(), view->width()), std::min(at.height(), view->height())));
                return reach.contains(needed);
            };
            QTRY_VERIFY2_WITH_TIMEOUT(shows(),
                                      qPrintable(u"%1 (%2) at %3,%4 %5x%6, view %7x%8"_s
                                                     .arg(w->objectName(), QLatin1String(w->metaObject()->className()))
                                                     .arg(at.x())
                                                     .arg(at.y())
                                                     .arg(at.width())
                                                     .arg(at.height())
                                                     .arg(view->width())
                                                     .arg(view->height())),
                                      5000);
        }
    }
};

// Supplies a main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestPagesFit)
#include "tst_pagesfit.moc"
