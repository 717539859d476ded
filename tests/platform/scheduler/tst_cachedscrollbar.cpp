#include <QImage>
#include <QtTest>

#include "platform/scheduler/cachedscrollbar.h"

class TestCachedScrollBar : public QObject
{
    Q_OBJECT
private slots:
    void drawsAsAPlainBar_data();
    void drawsAsAPlainBar();
    void drawsAnewOnlyWhenItChanges();
};

void TestCachedScrollBar::drawsAsAPlainBar_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("vertical, top") << int(Qt::Vertical) << 800 << 0 << true;
    QTest::newRow("vertical, middle") << int(Qt::Vertical) << 800 << 400 << true;
    QTest::newRow("vertical, end") << int(Qt::Vertical) << 800 << 800 << true;
    QTest::newRow("vertical, nothing to scroll") << int(Qt::Vertical) << 0 << 0 << true;
    QTest::newRow("vertical, disabled") << int(Qt::Vertical) << 800 << 200 << false;
    QTest::newRow("horizontal, middle") << int(Qt::Horizontal) << 3000 << 1200 << true;
}

// At rest, the kept drawing is the plain bar's, in every state.
void TestCachedScrollBar::drawsAsAPlainBar()
{
    QFETCH(int, orientation);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(bool, enabled);
    const auto o = Qt::Orientation(orientation);
    const QSize size = o == Qt::Vertical ? QSize(14, 600) : QSize(600, 14);
    QScrollBar plain(o);
    CachedScrollBar cached(o);
    for (QScrollBar *bar : {&plain, static_cast<QScrollBar *>(&cached)}) {
        bar->resize(size);
        bar->setRange(0, maximum);
        bar->setPageStep(500);
        bar->setValue(value);
        bar->setEnabled(enabled);
    }
    const QImage expected = plain.grab().toImage();
    // Twice: drawn, then from what was kept.
    QCOMPARE(cached.grab().toImage(), expected);
    QCOMPARE(cached.grab().toImage(), expected);
    QCOMPARE(cached.drawnCount(), 1);
}

void TestCachedScrollBar::drawsAnewOnlyWhenItChanges()
{
    CachedScrollBar bar(Qt::Vertical);
    bar.resize(14, 600);
    bar.setRange(0, 800);
    bar.setPageStep(500);
    QScrollBar plain(Qt::Vertical);
    plain.resize(14, 600);
    plain.setRange(0, 800);
    plain.setPageStep(500);

    bar.grab();
    bar.grab();
    QCOMPARE(bar.drawnCount(), 1);

    // Each change shows at once, as the plain bar shows it.
    const std::function<void(QScrollBar &)> changes[] = {
        [](QScrollBar &b) { b.setValue(300); },
        [](QScrollBar &b) { b.setRange(0, 2000); },
        [](QScrollBar &b) { b.setPageStep(100); },
        [](QScrollBar &b) {
            QPalette p = b.palette();
            p.setColor(QPalette::Button, Qt::red);
            b.setPalette(p);
        },
        [](QScrollBar &b) { b.resize(14, 400); },
    };
    int drawn = 1;
    for (const auto &change : changes) {
        change(bar);
        change(plain);
        QCOMPARE(bar.grab().toImage(), plain.grab().toImage());
        QCOMPARE(bar.drawnCount(), ++drawn);
    }
}

QTEST_MAIN(TestCachedScrollBar)
#include "tst_cachedscrollbar.moc"
