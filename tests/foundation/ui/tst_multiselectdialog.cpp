/*
 * Opens a MultiSelectDialog over a fixed list of three names, works its check boxes and buttons
 * with mouse clicks, and looks at what reaches the callback. The callback takes an optional list:
 * OK passes the chosen values, which may be an empty list, while CANCEL passes no value at all.
 * The chosen values keep the order in which they were selected, not the order of the rows on
 * screen.
 */
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include "foundation/ui/multiselectdialog.h"

namespace
{

using Items = QList<MultiSelectDialogItem<QString>>;

// The row order matters: the tests address the check boxes by index, 0 for Julie, 1 for Marc and 2
// for Zoé. Value and label are the same text throughout.
Items toiletteurs()
{
    return {{QStringLiteral("Julie"), QStringLiteral("Julie")},
            {QStringLiteral("Marc"), QStringLiteral("Marc")},
            {QStringLiteral("Zoé"), QStringLiteral("Zoé")}};
}

// Finds a button by its exact label, anywhere below the dialog. It gives nullptr when there is
// none, and the callers use the result unchecked, so a renamed button would crash the test instead
// of failing it.
QPushButton *button(QDialog *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

class TestMultiSelectDialog : public QObject
{
    Q_OBJECT
private slots:
    void showsChoicesInOrderWithTicks();
    void okKeepsInsertionOrder_data();
    void okKeepsInsertionOrder();
    void cancelGivesNoResult();
};

void TestMultiSelectDialog::showsChoicesInOrderWithTicks()
{
    QWidget window;
    window.show();
    std::optional<QStringList> result;
    auto *dialog = MultiSelectDialog<QString>::open(&window, toiletteurs(), {QStringLiteral("Marc")},
                                                    QStringLiteral("Toiletteurs à afficher"),
                                                    [&](std::optional<QStringList> r) { result = r; });
    QCOMPARE(dialog->title(), QStringLiteral("Toiletteurs à afficher"));
    QStringList labels;
    QList<bool> ticks;
    for (QCheckBox *box : dialog->checkBoxes()) {
        labels << box->text();
        ticks << box->isChecked();
    }
    QCOMPARE(labels, (QStringList{QStringLiteral("Julie"), QStringLiteral("Marc"), QStringLiteral("Zoé")}));
    QCOMPARE(ticks, (QList<bool>{false, true, false}));
    // x() is relative to the parent widget, so this holds as a left-to-right check while both
    // buttons share one parent.
    QVERIFY(button(dialog, QStringLiteral("CANCEL"))->x() < button(dialog, QStringLiteral("OK"))->x());
}

void TestMultiSelectDialog::okKeepsInsertionOrder_data()
{
    QTest::addColumn<QStringList>("initial");
    // Row indexes to click, in this order; the same index twice unticks and ticks again.
    QTest::addColumn<QList<int>>("toggles");
    QTest::addColumn<QStringList>("expected");
    // Zoé stays ahead of Julie although her row comes last.
    QTest::newRow("untouched") << QStringList{QStringLiteral("Zoé"), QStringLiteral("Julie")} << QList<int>{}
                               << QStringList{QStringLiteral("Zoé"), QStringLiteral("Julie")};
    // Rows 1 and 0 are clicked in that order, so Marc is appended before Julie.
    QTest::newRow("ticked ones come after the initial ones")
        << QStringList{QStringLiteral("Zoé")} << QList<int>{1, 0}
        << QStringList{QStringLiteral("Zoé"), QStringLiteral("Marc"), QStringLiteral("Julie")};
    // The first click removes Julie and leaves only Marc; the second appends her after him.
    QTest::newRow("unticked and ticked again goes last")
        << QStringList{QStringLiteral("Julie"), QStringLiteral("Marc")} << QList<int>{0, 0}
        << QStringList{QStringLiteral("Marc"), QStringLiteral("Julie")};
    // Ancien has no row, so no click can remove it; unticking Marc leaves it alone in the result.
    QTest::newRow("a value with no choice stays") << QStringList{QStringLiteral("Ancien"), QStringLiteral("Marc")}
                                                  << QList<int>{1} << QStringList{QStringLiteral("Ancien")};
    QTest::newRow("nothing ticked gives an empty set")
        << QStringList{QStringLiteral("Marc")} << QList<int>{1} << QStringList{};
}

void TestMultiSelectDialog::okKeepsInsertionOrder()
{
    QFETCH(QStringList, initial);
    QFETCH(QList<int>, toggles);
    QFETCH(QStringList, expected);
    QWidget window;
    window.show();
    std::optional<QStringList> result;
    int calls = 0;
    auto *dialog = MultiSelectDialog<QString>::open(&window, toiletteurs(), initial, QStringLiteral("t"),
                                                    [&](std::optional<QStringList> r) {
                                                        result = r;
                                                        ++calls;
                                                    });
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The click goes near the left edge because a check box reacts only over its indicator and
    // label, which the centre of a stretched box can miss.
    for (int row : toggles)
        QTest::mouseClick(dialog->checkBoxes()[row], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(button(dialog, QStringLiteral("OK")), Qt::LeftButton);
    // The click is handled before mouseClick() returns, so the callback must have run by now, and
    // only once.
    QCOMPARE(calls, 1);
    QVERIFY(result.has_value());
    QCOMPARE(*result, expected);
}

void TestMultiSelectDialog::cancelGivesNoResult()
{
    QWidget window;
    window.show();
    // Starts with a value, so the empty optional at the end can only come from the callback.
    std::optional<QStringList> result = QStringList{QStringLiteral("untouched")};
    int calls = 0;
    auto *dialog = MultiSelectDialog<QString>::open(&window, toiletteurs(), {QStringLiteral("Julie")},
                                                    QStringLiteral("t"), [&](std::optional<QStringList> r) {
                                                        result = r;
                                                        ++calls;
                                                    });
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Unticks Julie and ticks Zoé, so there are real changes for CANCEL to drop.
    QTest::mouseClick(dialog->checkBoxes()[0], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(dialog->checkBoxes()[2], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(button(dialog, QStringLiteral("CANCEL")), Qt::LeftButton);
    QCOMPARE(calls, 1);
    QVERIFY(!result.has_value());
}

QTEST_MAIN(TestMultiSelectDialog)
#include "tst_multiselectdialog.moc"
