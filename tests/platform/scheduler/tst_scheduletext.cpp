// How an entry's text is laid out in its tile: wrapped at blanks, words too
// wide cut with "…", as many lines as the tile holds and at least the first.
// A monospaced font makes every width a whole number of characters.

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "platform/scheduler/scheduletextcache.h"

using namespace Qt::StringLiterals;

namespace
{

QFont fixedFont()
{
    QFont font(u"DejaVu Sans Mono"_s);
    font.setPixelSize(12);
    font.setStyleHint(QFont::Monospace);
    return font;
}

// The rows of the image holding any text (white) pixel: first and last, or -1.
QPair<int, int> inkRows(const QImage &image)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qRed(image.pixel(x, y)) > 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

class TestScheduleText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lines_data();
    void lines();
    void shortTileShowsItsFirstLine();
    void tallerTileShowsMoreLines();

private:
    qreal m_char = 0;
    qreal m_line = 0;
};

void TestScheduleText::initTestCase()
{
    const QFont font = fixedFont();
    const QFontInfo info(font);
    QVERIFY2(info.fixedPitch() && info.family() == u"DejaVu Sans Mono"_s, qPrintable(info.family()));
    const QFontMetricsF metrics(font);
    m_char = metrics.horizontalAdvance(u'0');
    m_line = metrics.height();
    // The ellipsis takes one character's place like any other.
    QCOMPARE(metrics.horizontalAdvance(u"…"_s), m_char);
}

void TestScheduleText::lines_data()
{
    QTest::addColumn<double>("columns"); // width in characters
    QTest::addColumn<double>("rows");    // height in lines
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("time range wraps at its blank")
        << 8.5 << 5.0 << u"08:30 - 09:30"_s << QStringList{u"08:30 -"_s, u"09:30"_s};
    QTest::newRow("a time just fitting stays whole") << 5.0 << 5.0 << u"08:30"_s << QStringList{u"08:30"_s};
    QTest::newRow("a time too wide is cut, not wrapped") << 4.5 << 5.0 << u"08:30"_s << QStringList{u"08:…"_s};
    QTest::newRow("a phone number too wide is cut") << 8.5 << 5.0 << u"C450-555-1629"_s << QStringList{u"C450-55…"_s};
    QTest::newRow("a name too wide is cut, the next word goes on")
        << 8.5 << 5.0 << u"Geneviève Tremblay"_s << QStringList{u"Geneviè…"_s, u"Tremblay"_s};
    QTest::newRow("one long word") << 8.5 << 5.0 << u"Annulation"_s << QStringList{u"Annulat…"_s};
    QTest::newRow("words fill each line") << 9.5 << 5.0 << u"Bob Smith Jr"_s << QStringList{u"Bob Smith"_s, u"Jr"_s};
    QTest::newRow("the text's own lines are kept")
        << 20.0 << 5.0 << u"08:30\n09:30\nBob Smith"_s << QStringList{u"08:30"_s, u"09:30"_s, u"Bob Smith"_s};
    QTest::newRow("blanks inside a line stay, at a break they go")
        << 5.5 << 5.0 << u"a  b\naaaa   bbbb"_s << QStringList{u"a  b"_s, u"aaaa"_s, u"bbbb"_s};
    QTest::newRow("an empty line inside stays, at the end it goes")
        << 20.0 << 5.0 << u"Annulation\n\nBob\n"_s << QStringList{u"Annulation"_s, QString(), u"Bob"_s};
    QTest::newRow("separator line") << 8.5 << 5.0 << u"==========\nBob"_s << QStringList{u"=======…"_s, u"Bob"_s};
    QTest::newRow("as many lines as the height holds") << 20.0 << 2.0 << u"a\nb\nc"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("a part line does not count") << 20.0 << 2.9 << u"a b\nc\nd"_s << QStringList{u"a b"_s, u"c"_s};
    QTest::newRow("wrapped lines count against the height")
        << 8.5 << 2.0 << u"08:30 - 09:30\nBob"_s << QStringList{u"08:30 -"_s, u"09:30"_s};
    QTest::newRow("too short for one line: the first one still")
        << 20.0 << 0.4 << u"08:30\n09:00"_s << QStringList{u"08:30"_s};
    QTest::newRow("nothing to show") << 20.0 << 5.0 << QString() << QStringList();
}

void TestScheduleText::lines()
{
    QFETCH(double, columns);
    QFETCH(double, rows);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);

    const QFontMetricsF metrics(fixedFont());
    QCOMPARE(scheduleTextLines(text, metrics, columns * m_char, rows * m_line), shown);
}

// A 30-minute entry in a compressed day: the tile is taller than a line, but
// the area inside its border is not.
void TestScheduleText::shortTileShowsItsFirstLine()
{
    ScheduleTextCache cache;
    cache.setFont(fixedFont());
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QRectF tile(10, 20, 100, m_line + 4);
    const QRectF area = tile.adjusted(6, 6, -6, -6);
    {
        QPainter painter(&image);
        cache.draw(painter, 1, u"08:30 Bob\n09:00"_s, area, Qt::white, tile);
    }
    const QPair<int, int> ink = inkRows(image);
    QVERIFY2(ink.first >= 0, "nothing drawn");
    // Within the tile, and most of a line high: the text reads.
    QVERIFY2(ink.first >= tile.top() && ink.second < tile.bottom(),
             qPrintable(u"%1-%2"_s.arg(ink.first).arg(ink.second)));
    QVERIFY2(ink.second - ink.first >= m_line / 2, qPrintable(u"%1-%2"_s.arg(ink.first).arg(ink.second)));
}

// The same entry laid out short, then drawn taller: the kept layout must not
// hold it to its first lines.
void TestScheduleText::tallerTileShowsMoreLines()
{
    ScheduleTextCache cache;
    cache.setFont(fixedFont());
    const QString text = u"08:30\n09:00\nBob"_s;
    auto draw = [&](qreal lines) {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        const QRectF area(0, 0, 100, lines * m_line);
        cache.draw(painter, 7, text, area, Qt::white, area);
        painter.end();
        return inkRows(image).second;
    };
    const int oneLine = draw(1);
    const int threeLines = draw(3);
    QVERIFY(oneLine > 0);
    QVERIFY2(oneLine < m_line, qPrintable(QString::number(oneLine)));
    QVERIFY2(threeLines > 2 * m_line, qPrintable(QString::number(threeLines)));
    QVERIFY2(draw(1) < m_line, "the shorter tile again");
}

QTEST_MAIN(TestScheduleText)
#include "tst_scheduletext.moc"
