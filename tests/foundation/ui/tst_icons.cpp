// The icons: each draws a picture of its own, every mode keeps the drawing,
// an app-bar button hovered or pressed still shows its white icon on the
// purple bar, and the clear button's cross shows through its disc. Rendered
// offscreen with the program's style and palette.

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPalette>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include "foundation/ui/iconbuttons.h"
#include "foundation/ui/theme.h"
#include "support/pixels.h"

using namespace Qt::StringLiterals;

namespace
{

const QColor kBar(0x80, 0x00, 0x80);

QList<Theme::Icon> allIcons()
{
    QList<Theme::Icon> out;
    for (int i = int(Theme::Icon::AccountCircle); i <= int(Theme::Icon::Loading); ++i)
        out.append(Theme::Icon(i));
    return out;
}

// Pixels of the rect that are the white icon, and those that are the bar
// (or a wash of white over it) around it.
QPair<int, int> whiteAndBar(const QImage &image, const QRect &rect)
{
    int white = 0;
    int bar = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qGreen(p) > 220 && qRed(p) > 220 && qBlue(p) > 220)
                ++white;
            else if (qGreen(p) < 120 && qRed(p) > qGreen(p) + 40 && qBlue(p) > qGreen(p) + 40)
                ++bar;
        }
    }
    return {white, bar};
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyIconIsAPictureOfItsOwn();
    void everyModeKeepsTheDrawing_data();
    void everyModeKeepsTheDrawing();
    void barButtonUnderThePointer_data();
    void barButtonUnderThePointer();
    void clearCrossShowsTheBar();
};

void TestIcons::initTestCase()
{
    // The program's look: Fusion with white buttons.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::Highlight, kBar);
    QApplication::setPalette(palette);
    // The bar buttons' look is the application style sheet's.
    Theme::applyStyleSheet(*qApp);
}

// A name whose glyph the font lacks, or two names for one glyph, would show
// a bare item or the wrong picture; at any size.
void TestIcons::everyIconIsAPictureOfItsOwn()
{
    for (const int size : {18, 24, 40}) {
        QHash<QByteArray, int> seen;
        for (Theme::Icon icon : allIcons()) {
            const QImage fixed = Theme::icon(icon, Qt::black, size).pixmap(size, size).toImage();
            const QImage scalable = Theme::scalableIcon(icon, Qt::black).pixmap(size, size).toImage();
            QVERIFY2(opaquePixels(fixed) > 10, qPrintable(u"icon %1 at %2"_s.arg(int(icon)).arg(size)));
            QVERIFY2(opaquePixels(scalable) > 10, qPrintable(u"scalable icon %1 at %2"_s.arg(int(icon)).arg(size)));
            const QImage argb = fixed.convertToFormat(QImage::Format_ARGB32);
            const QByteArray drawing(reinterpret_cast<const char *>(argb.constBits()), argb.sizeInBytes());
            const int other = seen.value(drawing, -1);
            QVERIFY2(other < 0, qPrintable(u"icons %1 and %2 at %3"_s.arg(other).arg(int(icon)).arg(size)));
            seen.insert(drawing, int(icon));
        }
    }
}

void TestIcons::everyModeKeepsTheDrawing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("state");
    QTest::newRow("hovered") << int(QIcon::Active) << int(QIcon::Off);
    QTest::newRow("selected") << int(QIcon::Selected) << int(QIcon::Off);
    QTest::newRow("hovered, on") << int(QIcon::Active) << int(QIcon::On);
    QTest::newRow("selected, on") << int(QIcon::Selected) << int(QIcon::On);
}

void TestIcons::everyModeKeepsTheDrawing()
{
    QFETCH(int, mode);
    QFETCH(int, state);
    const auto check = [&](const QIcon &icon, const QString &what) {
        const QImage normal = icon.pixmap(QSize(24, 24), QIcon::Normal, QIcon::Off).toImage();
        const QImage shown = icon.pixmap(QSize(24, 24), QIcon::Mode(mode), QIcon::State(state)).toImage();
        QVERIFY2(opaquePixels(shown) > 10, qPrintable(what + u" is blank"_s));
        QVERIFY2(shown.convertToFormat(QImage::Format_ARGB32) == normal.convertToFormat(QImage::Format_ARGB32),
                 qPrintable(what + u" changes"_s));
    };
    for (Theme::Icon icon : allIcons()) {
        check(Theme::scalableIcon(icon, Qt::white), u"scalable icon %1"_s.arg(int(icon)));
        if (QTest::currentTestFailed())
            return;
        check(Theme::icon(icon, Qt::white), u"icon %1"_s.arg(int(icon)));
        if (QTest::currentTestFailed())
            return;
    }
}

void TestIcons::barButtonUnderThePointer_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("menu, hovered") << int(Theme::Icon::Menu) << false;
    QTest::newRow("menu, pressed") << int(Theme::Icon::Menu) << true;
    QTest::newRow("search, hovered") << int(Theme::Icon::Search) << false;
    QTest::newRow("person, pressed") << int(Theme::Icon::AccountCircle) << true;
}

void TestIcons::barButtonUnderThePointer()
{
    QFETCH(int, icon);
    QFETCH(bool, pressed);

    QWidget bar;
    bar.setObjectName(u"bar"_s);
    bar.setAttribute(Qt::WA_StyledBackground);
    bar.setStyleSheet(u"QWidget#bar { background: #800080; }"_s);
    auto *layout = new QHBoxLayout(&bar);
    QToolButton *other = frameIconButton(&bar, Theme::Icon::Check, Qt::white, 24, u"other"_s);
    QToolButton *button = frameIconButton(&bar, Theme::Icon(icon), Qt::white, 24, u"button"_s);
    layout->addWidget(other);
    layout->addWidget(button);
    bar.resize(200, 56);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    QTest::mouseMove(button, button->rect().center());
    QTRY_VERIFY(button->underMouse());
    if (pressed) {
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(button->isDown());
    }
    const QImage image = bar.grab().toImage();
    if (pressed)
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());

    // The icon's square, in bar coordinates.
    const QRect iconRect(button->geometry().center() - QPoint(11, 11), QSize(22, 22));
    const auto [white, around] = whiteAndBar(image, iconRect);
    QVERIFY2(white >= 20, qPrintable(u"icon strokes: %1"_s.arg(white)));
    QVERIFY2(around >= 100, qPrintable(u"bar around them: %1"_s.arg(around)));
}

void TestIcons::clearCrossShowsTheBar()
{
    const QImage image = Theme::scalableIcon(Theme::Icon::Cancel, Qt::white).pixmap(QSize(48, 48)).toImage();
    // The crossing of the strokes is cut out; the disc beside them is not.
    QCOMPARE(qAlpha(image.pixel(24, 24)), 0);
    QCOMPARE(qAlpha(image.pixel(21, 21)), 0);
    QVERIFY(qAlpha(image.pixel(24, 10)) > 200);
    QVERIFY(qAlpha(image.pixel(10, 24)) > 200);

    QWidget bar;
    bar.setObjectName(u"bar"_s);
    bar.setAttribute(Qt::WA_StyledBackground);
    bar.setStyleSheet(u"QWidget#bar { background: #800080; }"_s);
    QToolButton *clear = frameIconButton(&bar, Theme::Icon::Cancel, Qt::white, 24, u"clearButton"_s);
    clear->move(10, 10);
    bar.resize(60, 60);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QImage shown = bar.grab().toImage();
    const QPoint centre = clear->geometry().center();
    // The bar's purple at the crossing, white on the disc around it.
    const auto [white, purple] = whiteAndBar(shown, QRect(centre - QPoint(2, 2), QSize(5, 5)));
    QVERIFY2(purple >= 3, qPrintable(QString::number(purple)));
    QVERIFY2(whiteAndBar(shown, QRect(centre - QPoint(1, 8), QSize(3, 3))).first == 9, "the disc");
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
