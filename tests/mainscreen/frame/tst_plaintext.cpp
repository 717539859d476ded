#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>

#include "foundation/ui/elidedlabel.h"
#include "foundation/ui/plaintext.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;

namespace
{

// A name as a hostile or careless service could hand it back.
const QString kPayload = u"<b>X</b><img src=\"http://127.0.0.1:1/x.png\"><font size=\"7\" color=\"red\">Y</font>"_s;

// The shown labels under root that the toolkit would draw as markup.
QStringList richLabels(const QWidget *root)
{
    QStringList found;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->isVisible())
            continue;
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (rich)
            found.append(label->objectName() + u": "_s + label->text());
    }
    return found;
}

// A name far wider than any window.
const QString kLongName =
    u"Marie-Ève-Geneviève-Anne-Sophie Tremblay-Bouchard-Gagnon-Côté-Lavoie-Pelletier "_s.repeated(6);

// What the label's tooltip shows when the pointer rests on it; "" for none.
QString restingToolTip(QLabel *label)
{
    QToolTip::hideText();
    const QPoint at = label->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, label->mapToGlobal(at));
    QApplication::sendEvent(label, &help);
    if (!QToolTip::isVisible())
        return QString();
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    // The tip is a label of its own, drawn as markup on purpose: gone before the next look.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return u"<the tip stays>"_s;
    return shown.toPlainText();
}

QStringList shownTexts(const QWidget *root)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisible())
            texts.append(label->text());
    }
    return texts;
}

} // namespace

class TestPlainText : public QObject
{
    Q_OBJECT
private slots:
    void serviceTextIsNeverMarkup_data();
    void serviceTextIsNeverMarkup();
    void toolTipsAndActionTexts_data();
    void toolTipsAndActionTexts();
    void longServerTextKeepsTheWindow_data();
    void longServerTextKeepsTheWindow();
    void cutToRoom_data();
    void cutToRoom();
    void elidedLabelOfAHugeText();
};

void TestPlainText::serviceTextIsNeverMarkup_data()
{
    QTest::addColumn<QString>("toiletteur"); // the one chosen, the payload itself or every groomer
    QTest::addColumn<QString>("titleName");

    QTest::newRow("one groomer: the app bar") << kPayload << u"groomerName"_s;
    QTest::newRow("Tous: the column titles") << u"Tous"_s << u"calendarColumnTitle"_s;
}

void TestPlainText::serviceTextIsNeverMarkup()
{
    QFETCH(QString, toiletteur);
    QFETCH(QString, titleName);

    MainScreenFixture f(FixtureData::NoSlots);
    QVERIFY(!f.service.store().toiletteurs.isEmpty());
    QVERIFY(!f.service.store().statuts.isEmpty());
    f.service.store().toiletteurs.first().setPrenomToiletteur(kPayload);
    f.service.store().statuts.first().setStatut(kPayload);
    MainPrefs::nomToiletteur.write(*f.prefs, toiletteur);

    MainCalendar *main = f.open();
    QTRY_COMPARE(main->calendar().state().toiletteurs.nomToiletteur, toiletteur);
    QTRY_VERIFY(!main->calendar().state().isRefreshing);

    QCOMPARE(richLabels(main), QStringList());
    QVERIFY2(shownTexts(main).contains(kPayload), qPrintable(shownTexts(main).join(u" | "_s)));
    bool titled = false;
    for (const QLabel *label : main->findChildren<QLabel *>(titleName))
        titled = titled || (label->isVisible() && label->text() == kPayload);
    QVERIFY(titled);

    f.openSideMenu();
    QTest::mouseClick(f.find(u"menuLegende"_s), Qt::LeftButton);
    QTRY_VERIFY(MainScreenFixture::shownDialog(u"legendDialog"_s));
    QDialog *legend = MainScreenFixture::shownDialog(u"legendDialog"_s);
    QCOMPARE(richLabels(legend), QStringList());
    QVERIFY(shownTexts(legend).contains(kPayload));
    QCOMPARE(richLabels(main), QStringList());
    QTest::mouseClick(legend->findChild<QWidget *>(u"legendClose"_s), Qt::LeftButton);
    QTRY_VERIFY(!MainScreenFixture::shownDialog(u"legendDialog"_s));
}

void TestPlainText::toolTipsAndActionTexts_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("markup") << kPayload;
    QTest::newRow("ampersand and entities") << u"Chien & Chat &amp; <3"_s;
    QTest::newRow("lines") << u"Julie\n10:00 - 11:00"_s;
}

void TestPlainText::toolTipsAndActionTexts()
{
    QFETCH(QString, text);

    // A tooltip is drawn as markup whatever we pass: what it shows is the text itself.
    QTextDocument shown;
    shown.setHtml(plainToolTip(text));
    QCOMPARE(shown.toPlainText(), text);

    // A menu entry shows the '&' it was given, with no mnemonic made of it.
    QAction action(plainActionText(text));
    QCOMPARE(QKeySequence::mnemonic(action.text()), QKeySequence());
}

void TestPlainText::longServerTextKeepsTheWindow_data()
{
    QTest::addColumn<QString>("name");        // the first groomer's name, as the service sends it
    QTest::addColumn<bool>("allToiletteurs"); // "Tous": the column titles; otherwise the app bar

    QTest::newRow("app bar: a long name") << kLongName << false;
    QTest::newRow("app bar: a long name in markup") << kPayload.repeated(8) << false;
    QTest::newRow("Tous: one long column title among short ones") << kLongName << true;
    QTest::newRow("Tous: a long title in markup") << kPayload.repeated(8) << true;
    // Wider than a third of the window, narrower than the window: room it could take from the others.
    QTest::newRow("Tous: a title wider than its share")
        << u"Marie-Ève-Geneviève-Anne-Sophie Tremblay-Bouchard-Gagnon"_s << true;
}

void TestPlainText::longServerTextKeepsTheWindow()
{
    QFETCH(QString, name);
    QFETCH(bool, allToiletteurs);

    MainScreenFixture f(FixtureData::NoSlots);
    QVERIFY(f.service.store().toiletteurs.size() >= 3);
    f.service.store().toiletteurs.first().setPrenomToiletteur(name);
    const QString selected = allToiletteurs ? u"Tous"_s : name;
    MainPrefs::nomToiletteur.write(*f.prefs, selected);
    const QSize window = f.navigator.size();

    MainCalendar *main = f.open();
    QTRY_COMPARE(main->calendar().state().toiletteurs.nomToiletteur, selected);
    QTRY_VERIFY(!main->calendar().state().isRefreshing);
    QApplication::processEvents();

    // The window keeps its size and could be made no wider than it was.
    QCOMPARE(f.navigator.size(), window);
    QVERIFY2(f.navigator.minimumSizeHint().width() <= window.width(),
             qPrintable(QString::number(f.navigator.minimumSizeHint().width())));
    QVERIFY(f.navigator.minimumWidth() <= window.width());

    // The right-hand buttons stay whole inside the window.
    for (const char *button : {"clientSearchButton", "jumpButton", "nextButton", "viewMenuButton"}) {
        QWidget *shown = f.findIn(u"calendarBar"_s, QString::fromUtf8(button));
        QVERIFY2(shown && shown->isVisible(), button);
        const QRect inWindow(shown->mapTo(&f.navigator, QPoint(0, 0)), shown->size());
        QVERIFY2(f.navigator.rect().contains(inWindow), button);
    }

    // The cut text is whole in its tooltip; shown text is never markup.
    QList<QLabel *> cut;
    if (allToiletteurs) {
        QList<QWidget *> columns;
        for (int i = 0; QWidget *column = main->calendar().getCalendarToiletteur(i); ++i) {
            if (column->isVisible())
                columns.append(column);
        }
        QCOMPARE(columns.size(), f.service.store().toiletteurs.size());
        // Every column keeps its share of the width.
        const int share = columns.first()->width();
        for (QWidget *column : std::as_const(columns))
            QVERIFY2(qAbs(column->width() - share) <= 1, qPrintable(column->objectName()));
        QVERIFY2(share * columns.size() >= window.width() - 16, qPrintable(QString::number(share)));
        for (QWidget *column : std::as_const(columns)) {
            auto *title = column->findChild<ElidedLabel *>(u"calendarColumnTitle"_s);
            QVERIFY(title);
            QCOMPARE(title->isElided(), column == columns.first());
            if (title->isElided())
                cut.append(title);
            else
                QCOMPARE(restingToolTip(title), QString());
        }
    } else {
        cut.append(f.findIn<QLabel>(u"calendarBar"_s, u"groomerName"_s));
    }
    for (QLabel *label : std::as_const(cut)) {
        auto *elided = qobject_cast<ElidedLabel *>(label);
        QVERIFY2(elided && elided->isElided(), qPrintable(label->objectName()));
        QCOMPARE(label->text(), name);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(elided->shownText().endsWith(u'…'));
        QVERIFY(label->fontMetrics().horizontalAdvance(elided->shownText()) <= label->contentsRect().width());
        QCOMPARE(restingToolTip(label), name);
    }
    QCOMPARE(richLabels(main).join(u" | "_s), QString());
}

void TestPlainText::cutToRoom_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("lineChars");
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<QString>("shown");

    QTest::newRow("fits") << u"abc\nde"_s << 2 << 5 << true << u"abc\nde"_s;
    QTest::newRow("empty") << QString() << 1 << 1 << true << QString();
    QTest::newRow("ends with a line break") << u"ab\n"_s << 2 << 5 << true << u"ab\n"_s;
    QTest::newRow("one line past the room") << u"abcdefghij"_s << 2 << 3 << true << u"abcdef…"_s;
    QTest::newRow("more lines than the room") << u"a\nb\nc"_s << 2 << 10 << true << u"a\nb…"_s;
    QTest::newRow("a long line takes its lines") << u"abcdef\nxy\nz"_s << 3 << 3 << true << u"abcdef\nxy…"_s;
    QTest::newRow("unwrapped: each line cut alone") << u"abcdef\nxy\nzzzz"_s << 3 << 3 << false << u"abc…\nxy\nzzz…"_s;
    QTest::newRow("unwrapped: more lines than the room") << u"a\nb\nc"_s << 2 << 5 << false << u"a\nb…"_s;
    QTest::newRow("never half a surrogate pair")
        << (u"ab"_s + QString::fromUcs4(U"\U0001F600") + u"cd"_s) << 1 << 3 << true << u"ab…"_s;
}

void TestPlainText::cutToRoom()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(int, lineChars);
    QFETCH(bool, wrapped);
    QFETCH(QString, shown);
    QCOMPARE(::cutToRoom(text, lines, lineChars, wrapped), shown);
}

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"

// A name of hundreds of thousands of characters: the label asks for no more
// than its screen's width, draws the start of it with "…", and its tooltip
// holds what a screen shows; the label keeps the whole text.
void TestPlainText::elidedLabelOfAHugeText()
{
    const QString huge = u"Marie-Ève Tremblay "_s.repeated(16000);
    QWidget host;
    auto *label = new ElidedLabel(huge, &host);
    label->setGeometry(0, 0, 300, 30);
    host.resize(320, 40);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const int screenWidth = label->screen()->availableSize().width();
    QVERIFY2(label->sizeHint().width() <= screenWidth + 2 * label->fontMetrics().horizontalAdvance(u'W'),
             qPrintable(QString::number(label->sizeHint().width())));
    QVERIFY(label->minimumSizeHint().width() < 60);
    const QString shown = label->shownText();
    QVERIFY(shown.endsWith(u'…'));
    QVERIFY(huge.startsWith(shown.chopped(1)));
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
    QCOMPARE(label->text(), huge);
    const QString tip = restingToolTip(label);
    QVERIFY(tip.startsWith(huge.left(200)));
    QVERIFY2(tip.size() < huge.size() / 4, qPrintable(QString::number(tip.size())));
}
