#include "support/mainscreenfixture.h"

#include "foundation/ui/plaintext.h"

#include <QLabel>
#include <QTextDocument>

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
};

void TestPlainText::serviceTextIsNeverMarkup_data()
{
    QTest::addColumn<QString>("groomer"); // the one chosen, the payload itself or every groomer
    QTest::addColumn<QString>("titleName");

    QTest::newRow("one groomer: the app bar") << kPayload << u"groomerName"_s;
    QTest::newRow("Tous: the column titles") << u"Tous"_s << u"calendarColumnTitle"_s;
}

void TestPlainText::serviceTextIsNeverMarkup()
{
    QFETCH(QString, groomer);
    QFETCH(QString, titleName);

    MainScreenFixture f(FixtureData::NoSlots);
    QVERIFY(!f.service.store().toiletteurs.isEmpty());
    QVERIFY(!f.service.store().statuts.isEmpty());
    f.service.store().toiletteurs.first().prenomToiletteur = kPayload;
    f.service.store().statuts.first().statut = kPayload;
    MainPrefs::nomToiletteur.write(*f.prefs, groomer);

    MainCalendar *main = f.open();
    QTRY_COMPARE(main->groomers().nomToiletteur, groomer);
    QTRY_VERIFY(!main->calendarState().isRefreshing);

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

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
