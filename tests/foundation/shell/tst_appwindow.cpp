// The program's window over a small record page: closing it with changes
// asks the back arrow's question, and it opens inside the screen.

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "foundation/settings/preferences.h"
#include "foundation/shell/appwindow.h"
#include "foundation/shell/recordpage.h"
#include "platform/navigation/navigator.h"
#include "probeeditor.h"
#include "support/uihelpers.h"

using namespace Qt::StringLiterals;

namespace
{

class NotePage : public RecordPage
{
public:
    explicit NotePage(ProbeEditor &editor) : RecordPage(u"notePage"_s, nullptr)
    {
        setBody(new QWidget(this));
        Wiring wiring;
        wiring.save = [&editor] { editor.saveSimply(); };
        setModel(editor, wiring);
        redraw();
    }
};

// The window as main() makes it, with a page of its own preferences, the
// root page and one note page; how the note page closed is kept.
struct WindowFixture : ProbeFixture, UiHelpers {
    QTemporaryDir dir;
    Preferences prefs{dir.filePath(u"brevane.conf"_s)};
    AppWindow window;
    NotePage *page = nullptr;
    std::optional<std::optional<QString>> closed;

    WindowFixture()
    {
        Preferences::install(&prefs);
        window.navigator()->push(new QWidget);
        page = push(*editor);
        window.resize(900, 600);
        window.show();
    }
    ~WindowFixture()
    {
        closeDialogs();
        Preferences::install(nullptr);
    }

    NotePage *push(ProbeEditor &model)
    {
        auto *p = new NotePage(model);
        window.navigator()->push(p, [this](std::optional<QString> result) { closed = result; });
        return p;
    }

    QString question() const
    {
        QDialog *dialog = shownDialog(u"doubleActionDialog"_s);
        return dialog ? labelText(dialog, u"dialogTitle"_s) : QString();
    }
};

} // namespace

class TestAppWindow : public QObject
{
    Q_OBJECT
private slots:
    // A window manager's close: nothing typed closes at once; typed text
    // asks, and the window goes once the page has gone, or stays with it.
    void closeAsksAboutChanges_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("windowClosed");
        QTest::addColumn<QString>("pageResult"); // "<open>" while it stays
        QTest::addColumn<int>("posts");

        QTest::newRow("nothing typed") << false << QString() << QByteArray() << true << u"<open>"_s << 0;
        QTest::newRow("typed, not saved")
            << true << u"Ne pas enregistrer"_s << QByteArray() << true << u"cancel"_s << 0;
        QTest::newRow("typed, saved") << true << u"ENREGISTRER"_s << QByteArray("succes") << true << u"saved"_s << 1;
        QTest::newRow("typed, save refused")
            << true << u"ENREGISTRER"_s << QByteArray("erreur: base") << false << u"<open>"_s << 1;
    }
    void closeAsksAboutChanges()
    {
        QFETCH(bool, changed);
        QFETCH(QString, answer);
        QFETCH(QByteArray, reply);
        QFETCH(bool, windowClosed);
        WindowFixture f;
        Fault slow = bodyFault(reply);
        slow.delayMs = 100;
        f.service.setFault(probeScript, slow);
        if (changed)
            f.editor->setNote(u"Allergique au poulet"_s);

        QVERIFY(!f.window.close() || !changed);
        if (changed) {
            QVERIFY(f.window.isVisible());
            QTRY_COMPARE(f.question(), u"Voulez-vous enregistrer avant de quitter?"_s);
            f.clickButton(f.shownDialog(u"doubleActionDialog"_s), answer);
        }
        QTRY_COMPARE(!f.window.isVisible(), windowClosed);
        f.awaitReplies();
        QCOMPARE(!f.window.isVisible(), windowClosed);
        QTEST(f.closed ? (*f.closed ? **f.closed : u"<no result>"_s) : u"<open>"_s, "pageResult");
        QTEST(f.count(probeScript), "posts");
        if (windowClosed)
            QVERIFY(f.prefs.contains(u"windowGeometry"_s));
        else
            QVERIFY(!f.prefs.contains(u"windowGeometry"_s));
    }

    // After a refused save the close is forgotten: leaving the page later
    // by its back arrow leaves the window open.
    void refusedSaveForgetsTheClose()
    {
        WindowFixture f;
        f.service.setFault(probeScript, bodyFault("erreur: base"));
        f.editor->setNote(u"x"_s);
        f.window.close();
        QTRY_VERIFY(f.shownDialog(u"doubleActionDialog"_s));
        f.clickButton(f.shownDialog(u"doubleActionDialog"_s), u"ENREGISTRER"_s);
        QTRY_COMPARE(f.count(probeScript), 1);
        f.awaitReplies();
        QVERIFY(f.window.isVisible());

        f.page->onLeavePage();
        QTRY_VERIFY(f.shownDialog(u"doubleActionDialog"_s));
        f.clickButton(f.shownDialog(u"doubleActionDialog"_s), u"Ne pas enregistrer"_s);
        QTRY_COMPARE(f.closed, std::optional<std::optional<QString>>(u"cancel"_s));
        QTest::qWait(50);
        QVERIFY(f.window.isVisible());
    }

    // A changed page under an untouched one: the untouched one goes as by
    // its back arrow and the question is asked over the changed page.
    void changedPageUnderAnother()
    {
        WindowFixture f;
        f.editor->setNote(u"x"_s);
        ProbeEditor upper(*f.web, f.key());
        NotePage *top = f.push(upper);
        QPointer<NotePage> topGuard(top);
        f.window.close();
        QVERIFY(f.window.isVisible());
        QCOMPARE(f.window.navigator()->currentPage(), f.page);
        QVERIFY(!f.window.navigator()->contains(topGuard));
        QTRY_COMPARE(f.question(), u"Voulez-vous enregistrer avant de quitter?"_s);
        f.clickButton(f.shownDialog(u"doubleActionDialog"_s), u"Ne pas enregistrer"_s);
        QTRY_VERIFY(!f.window.isVisible());
    }

    // The first place: at most 1200x800, centred in the screen's available
    // area; a kept place is brought inside a smaller screen.
    void places_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("first");
        QTest::addColumn<QRect>("kept");
        QTest::addColumn<QRect>("keptInside");

        const QRect kept(500, 300, 1200, 800);
        QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1040) << QRect(360, 120, 1200, 800) << kept
                                   << QRect(500, 240, 1200, 800);
        QTest::newRow("1366x768, panel at the bottom")
            << QRect(0, 0, 1366, 740) << QRect(83, 0, 1200, 740) << kept << QRect(166, 0, 1200, 740);
        QTest::newRow("1280x720") << QRect(0, 0, 1280, 720) << QRect(40, 0, 1200, 720) << kept
                                  << QRect(80, 0, 1200, 720);
        QTest::newRow("900x600") << QRect(0, 0, 900, 600) << QRect(0, 0, 900, 600) << kept << QRect(0, 0, 900, 600);
        QTest::newRow("second screen, panel at the top")
            << QRect(1920, 28, 1366, 740) << QRect(2003, 28, 1200, 740) << kept << QRect(1920, 28, 1200, 740);
    }
    void places()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, kept);
        QTEST(firstWindowPlace(available), "first");
        QTEST(windowPlaceInside(kept, available), "keptInside");
    }

    // The window reopens at the size and place it was closed at, and can be
    // made as small as the smallest screen the pages are laid out for.
    void reopensWhereLeft()
    {
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(u"brevane.conf"_s));
        Preferences::install(&prefs);
        const auto restore = qScopeGuard([] { Preferences::install(nullptr); });
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QRect left;
        {
            AppWindow window;
            window.restorePlace();
            QCOMPARE(window.geometry(), firstWindowPlace(available));
            QCOMPARE(window.minimumSize(), windowSmallestSize.boundedTo(available.size()));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            left = window.geometry();
            QVERIFY(window.close());
        }
        QVERIFY(prefs.contains(u"windowGeometry"_s));
        AppWindow again;
        again.restorePlace();
        QCOMPARE(again.geometry().size(), left.size());
    }
};

QTEST_MAIN(TestAppWindow)
#include "tst_appwindow.moc"
