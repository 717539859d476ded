// The record page frame over a small editor, against the stand-in: the
// back arrow's question, the overlay of a save, the gate of a record not
// there, the field messages and the model's result.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/shell/recordpage.h"
#include "foundation/ui/recordgate.h"
#include "foundation/ui/theme.h"
#include "platform/widgets/focusring.h"
#include "platform/widgets/loadingoverlay.h"
#include "probeeditor.h"
#include "support/pagefixture.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(LeaveUnchanged)

namespace
{

class ProbePage : public RecordPage
{
public:
    ProbePage(ProbeEditor &editor, bool gated, LeaveUnchanged unchanged, int &saveCount)
        : RecordPage(u"probePage"_s, nullptr), saves(saveCount)
    {
        auto *form = new QWidget(this);
        form->setObjectName(u"form"_s);
        auto *column = new QVBoxLayout(form);
        column->addWidget(fieldMessage(
            u"noteError"_s, form, [&editor] { return editor.note() == u"?"_s ? u"champ obligatoire"_s : QString(); }));
        if (gated)
            setGatedBody(form, [this] { ++retries; });
        else
            setBody(form);
        addOverlay(form);
        Wiring wiring;
        wiring.save = [this, &editor] {
            ++saves;
            editor.saveSimply();
        };
        wiring.unchanged = unchanged;
        setModel(editor, wiring);
        redraw();
    }

    // Kept by the fixture: a closed page is deleted before the test reads it.
    int &saves;
    int retries = 0;
    int refreshes = 0;

private:
    void refresh() override { ++refreshes; }
};

// The probe page on the fixture's page stack.
struct ProbePageFixture : PageFixture<ProbeFixture> {
    int saves = 0;
    ProbePage *page = nullptr;

    explicit ProbePageFixture(bool gated = false, LeaveUnchanged unchanged = LeaveUnchanged::NoResult)
    {
        page = new ProbePage(*editor, gated, unchanged, saves);
        navigator.push(page, [this](std::optional<QString> result) { closed = result; });
    }

    void back() const { QTest::mouseClick(find<QToolButton>(page, u"backButton"_s), Qt::LeftButton); }
};

QString dialogMessages(QDialog *dialog)
{
    QStringList texts;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(u'\n');
}

} // namespace

class TestRecordPage : public QObject
{
    Q_OBJECT
private slots:
    // Unchanged, the arrow closes at once with what the page gives; changed,
    // it asks, and each answer does what it says.
    void backArrow_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<LeaveUnchanged>("unchanged");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<std::optional<QString>>("result");
        QTest::addColumn<int>("saves");

        const std::optional<QString> none;
        QTest::newRow("unchanged") << false << LeaveUnchanged::NoResult << QString() << none << 0;
        QTest::newRow("unchanged, cancel")
            << false << LeaveUnchanged::Cancel << QString() << std::optional<QString>(u"cancel"_s) << 0;
        QTest::newRow("changed, save") << true << LeaveUnchanged::NoResult << u"ENREGISTRER"_s
                                       << std::optional<QString>(u"saved"_s) << 1;
        QTest::newRow("changed, leave") << true << LeaveUnchanged::NoResult << u"Ne pas enregistrer"_s
                                        << std::optional<QString>(u"cancel"_s) << 0;
    }
    void backArrow()
    {
        QFETCH(bool, changed);
        QFETCH(LeaveUnchanged, unchanged);
        QFETCH(QString, answer);
        QFETCH(std::optional<QString>, result);
        QFETCH(int, saves);
        ProbePageFixture f(false, unchanged);
        f.service.setFault(probeScript, bodyFault("succes"));
        if (changed)
            f.editor->setNote(u"x"_s);
        f.back();
        if (changed) {
            QTRY_VERIFY(f.shownDialog());
            QVERIFY(dialogMessages(f.shownDialog()).contains(u"Voulez-vous enregistrer avant de quitter?"_s));
            QVERIFY(!f.closed.has_value());
            f.clickButton(f.shownDialog(), answer);
        }
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(*f.closed, result);
        QCOMPARE(f.saves, saves);
        QCOMPARE(f.count(probeScript), saves);
    }

    // The bar's action saves; the overlay covers the form until the reply,
    // and a refused save leaves the page open with its toast.
    void overlayWhileSaving()
    {
        ProbePageFixture f;
        Fault slow = bodyFault("erreur: base");
        slow.delayMs = 150;
        f.service.setFault(probeScript, slow);
        auto *overlay = f.find<LoadingOverlay>(f.page, u"loadingOverlay"_s);
        QVERIFY(!overlay->isBusy());
        QTest::mouseClick(f.page->appBar()->actionText(), Qt::LeftButton);
        QCOMPARE(f.page->saves, 1);
        QVERIFY(overlay->isBusy());
        QTRY_VERIFY(!overlay->isBusy());
        QVERIFY(!f.closed.has_value());
        QCOMPARE(f.count(probeScript), 1);
    }

    // While the record loads or failed, the form and the bar's action are
    // closed; "Réessayer" asks again; once read, both open.
    void gate()
    {
        ProbePageFixture f(true);
        auto *gate = f.find<RecordGate>(f.page, u"recordGate"_s);
        QVERIFY(gate);
        QWidget *form = f.find<QWidget>(f.page, u"form"_s);
        QToolButton *action = f.page->appBar()->actionText();
        QVERIFY(form->isEnabled() && action->isEnabled());

        f.editor->setRecord(LoadState::loading());
        QVERIFY(!form->isEnabled());
        QVERIFY(!action->isEnabled());
        QVERIFY(!f.page->appBar()->actionIcon()->isEnabled());
        QVERIFY(!f.find<QPushButton>(f.page, u"recordRetry"_s)->isVisibleTo(f.page));

        f.editor->setRecord(LoadState::failed(u"Aucune réponse"_s));
        auto *retry = f.find<QPushButton>(f.page, u"recordRetry"_s);
        QVERIFY(retry->isVisibleTo(f.page));
        QCOMPARE(f.find<QLabel>(f.page, u"recordNoticeWhy"_s)->text(), u"Aucune réponse"_s);
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(f.page->retries, 1);

        f.editor->setRecord(LoadState::loaded());
        QVERIFY(form->isEnabled() && action->isEnabled());
    }

    // "Réessayer" reached from the keyboard shows it holds the focus: a ring
    // of the highlight colour at least three pixels thick on each side,
    // across the white of the notice, in the program's own look.
    void retryFocusShows()
    {
        Theme::applyStyleSheet(*qApp);
        FocusRing::install();
        ProbePageFixture f(true);
        f.editor->setRecord(LoadState::failed(u"Aucune réponse"_s));
        auto *retry = f.find<QPushButton>(f.page, u"recordRetry"_s);
        QTRY_VERIFY(retry->isVisible());
        f.navigator.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.navigator));
        retry->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(FocusRing::instance()->target(), retry);
        const QImage shot = f.navigator.grab().toImage();
        const QColor highlight = retry->palette().color(QPalette::Highlight);
        const QRect at(retry->mapTo(&f.navigator, QPoint(0, 0)), retry->size());
        auto strokeAcross = [&](QPoint from, QPoint step) {
            int longest = 0;
            int run = 0;
            for (int i = 0; i < 12; ++i, from += step) {
                const QColor c = shot.pixelColor(from);
                const bool ring = qAbs(c.red() - highlight.red()) + qAbs(c.green() - highlight.green()) +
                                      qAbs(c.blue() - highlight.blue()) <
                                  90;
                run = ring ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            return longest;
        };
        const QPoint middle = at.center();
        QVERIFY2(strokeAcross(QPoint(at.left() - 1, middle.y()), QPoint(-1, 0)) >= 3, "left");
        QVERIFY2(strokeAcross(QPoint(at.right() + 1, middle.y()), QPoint(1, 0)) >= 3, "right");
        QVERIFY2(strokeAcross(QPoint(middle.x(), at.top() - 1), QPoint(0, -1)) >= 3, "top");
        QVERIFY2(strokeAcross(QPoint(middle.x(), at.bottom() + 1), QPoint(0, 1)) >= 3, "bottom");
    }

    // A retry whose load fails again offers "Réessayer" once more, whether
    // the wait shows in between or the failure comes straight back; each tap
    // asks once.
    void gateRetryFailsAgain_data()
    {
        QTest::addColumn<bool>("waitShown");
        QTest::newRow("after a wait") << true;
        QTest::newRow("straight back") << false;
    }
    void gateRetryFailsAgain()
    {
        QFETCH(bool, waitShown);
        ProbePageFixture f(true);
        auto *retry = f.find<QPushButton>(f.page, u"recordRetry"_s);
        f.editor->setRecord(LoadState::failed(u"Aucune réponse"_s));
        for (int tap = 1; tap <= 2; ++tap) {
            QVERIFY(retry->isVisibleTo(f.page));
            QVERIFY(retry->isEnabled());
            QTest::mouseClick(retry, Qt::LeftButton);
            QTest::mouseClick(retry, Qt::LeftButton); // waits for the answer
            QCOMPARE(f.page->retries, tap);
            if (waitShown)
                f.editor->setRecord(LoadState::loading());
            f.editor->setRecord(LoadState::failed(u"Aucune réponse"_s));
        }
        QVERIFY(retry->isEnabled());
        QCOMPARE(f.find<QLabel>(f.page, u"recordNoticeWhy"_s)->text(), u"Aucune réponse"_s);
        QVERIFY(!f.find<QWidget>(f.page, u"form"_s)->isEnabled());
    }

    // The field messages follow the model at each redraw, after which the
    // page redraws its own fields.
    void fieldMessages()
    {
        ProbePageFixture f;
        auto *message = f.find<QLabel>(f.page, u"noteError"_s);
        QVERIFY(message->isHidden());
        const int before = f.page->refreshes;
        f.editor->setNote(u"?"_s);
        QVERIFY(!message->isHidden());
        QCOMPARE(message->text(), u"champ obligatoire"_s);
        QCOMPARE(f.page->refreshes, before + 1);
        f.editor->setNote(u"ok"_s);
        QVERIFY(message->isHidden());
    }

    // The model's result closes the page only while it is on top.
    void resultClosesTopPage()
    {
        ProbePageFixture f;
        Fault slow = bodyFault("succes~5");
        slow.delayMs = 150;
        f.service.setFault(probeScript, slow);
        f.editor->saveSimply(true);
        auto *cover = new QWidget;
        std::optional<std::optional<QString>> coverClosed;
        f.navigator.push(cover, [&](std::optional<QString> r) { coverClosed = r; });
        QTRY_VERIFY(!f.editor->isSaving());
        QVERIFY(!f.closed.has_value());
        QVERIFY(!coverClosed.has_value());
        f.navigator.pop();
        f.editor->saveSimply(true);
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(*f.closed, std::optional<QString>(u"saved~succes~5"_s));
    }
};

QTEST_MAIN(TestRecordPage)
#include "tst_recordpage.moc"
