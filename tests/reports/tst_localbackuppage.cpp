// The offline viewer over a fixture backup: the groomer filter, the rows'
// texts, the menu entries and what they hand to the system.

#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest>

#include "foundation/ui/toast.h"
#include "platform/navigation/navigator.h"
#include "platform/system/systemservices.h"
#include "reports/localbackuppage.h"
#include "reports/localbackuprows.h"

using namespace Qt::StringLiterals;

namespace
{

// Two groomers; Marc's first appointment comes between two of Julie's.
const QString backup = uR"([
 {"prenomToiletteur":"Julie","nomToiletteur":"Tremblay","dateJour":"2024-05-16","hreDebut":"9.5","hreFin":"11",
  "prenomClient":"Anne","nomClient":"Roy","telCell":"4505551234","telMaison":"4505550000","noteClient":"allergique",
  "descSoins":"Bain","descSoinsExtras":"Griffes","nomAnimal":"Filou","nomFr":"Caniche","noteAnimal":"mord",
  "noteRDV":"arrive tôt","borderColor":"#e00e0e","couleur":"#8FCE00","codeSoins":"B1","courriel":"anne@exemple.ca",
  "adresseDep":"12 rue des Lilas, Granby"},
 {"prenomToiletteur":"Marc","nomToiletteur":"Gagnon","dateJour":"2024-05-16","hreDebut":"13","hreFin":"13.75",
  "prenomClient":"Luc","nomClient":"Côté","telCell":"","telMaison":"4505559876","descSoins":"Coupe",
  "nomAnimal":"Rex","nomFr":"Berger","borderColor":"","couleur":"#6FA8DC","codeSoins":"C2","courriel":"",
  "adresseDep":""},
 {"prenomToiletteur":"Julie","nomToiletteur":"Tremblay","dateJour":"2024-05-17","hreDebut":"midi","hreFin":"14",
  "prenomClient":"Ève","nomClient":"Paré","telCell":"555","descSoins":"Bain","nomAnimal":"Mimi","nomFr":"Chat",
  "codeSoins":"","couleur":"#000000"}
])"_s;

// findChildren also returns hidden labels, so the counts in filter() hold only if filtered-out
// rows have left the page's object tree by the time trigger() returns. The list follows the order
// of the children, which is how tests match an index here to a row number.
QStringList titles(LocalBackupPage &page)
{
    QStringList out;
    for (QLabel *label : page.findChildren<QLabel *>(u"rowTitle"_s))
        out.append(label->text());
    return out;
}

// Rows are found by object name, row0 upwards in page order. The result is null when the page has
// no such row or the row has no menu.
QMenu *rowMenu(LocalBackupPage &page, int row)
{
    auto *tile = page.findChild<QWidget *>(u"row%1"_s.arg(row));
    return tile ? tile->findChild<QMenu *>(u"rowMenu"_s) : nullptr;
}

// Compares the whole text, case and accents included, and gives null when no action matches.
QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

} // namespace

// Each test builds its own page from the text it needs, so no filter choice or menu state passes
// from one to the next. The toast pace is the one setting they share.
class TestLocalBackupPage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, and the static setting then holds for the
    // whole run.
    void initTestCase() { ToastView::setMillisecondsPerSecond(100); }

    void filter()
    {
        LocalBackupPage page(backup, u"Waze"_s);
        // Julie has two appointments but is listed once. "Tous" comes after the names and is the
        // choice in force when the page opens.
        QCOMPARE(page.toiletteurNames(), (QStringList{u"Julie Tremblay"_s, u"Marc Gagnon"_s, u"Tous"_s}));
        auto *menu = page.findChild<QToolButton *>(u"filterButton"_s)->menu();
        QStringList items;
        for (QAction *a : menu->actions())
            items.append(a->text());
        QCOMPARE(items, page.toiletteurNames());
        QCOMPARE(page.findChild<QLabel *>(u"filterLabel"_s)->text(), u"Tous"_s);
        QCOMPARE(titles(page).size(), 3);

        // trigger() runs the connected slots before it returns, so label and rows are compared
        // without waiting.
        menu->actions().at(0)->trigger();
        QCOMPARE(page.findChild<QLabel *>(u"filterLabel"_s)->text(), u"Julie Tremblay"_s);
        const QStringList julie = titles(page);
        // Julie's appointments are the first and third of the backup with Marc's between them, so
        // the filter has to test every row and not stop at the first change of groomer.
        QCOMPARE(julie.size(), 2);
        QVERIFY(julie.at(1).contains(u"Ève Paré"_s));
        menu->actions().at(1)->trigger();
        QCOMPARE(titles(page).size(), 1);
        // Going from Marc's single row back to three shows that a filter starts from the whole
        // backup, not from the rows still displayed.
        menu->actions().at(2)->trigger();
        QCOMPARE(titles(page).size(), 3);
    }

    // Hours are decimal: 9.5 reads 09:30, and 11 - 9.5 = 1.5 gives 01h30. A ten-digit phone is
    // grouped, while the "555" of the last row stays as it is.
    void rowTexts_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::newRow("every line") << 0
                                    << u"[JULIE T]  2024-05-16 09:30 (01h30)\nAnne Roy (450-555-1234)\nNC: allergique\n"
                                       "Bain  + Griffes\nFilou - Caniche\nNA: mord"_s;
        // The empty cell number gives way to the home phone, and 13.75 - 13 = 0.75 gives 00h45.
        // Absent notes take their NC and NA lines with them; absent extras still leave the space
        // after "Coupe".
        QTest::newRow("home phone, no notes") << 1
                                              << u"[MARC G]  2024-05-16 13:00 (00h45)\nLuc Côté (450-555-9876)\n"
                                                 "Coupe \nRex - Berger"_s;
        // A start that is no number shows midnight, and so does its duration.
        QTest::newRow("hours that are no number") << 2
                                                  << u"[JULIE T]  2024-05-17 00:00 (00h00)\nÈve Paré (555)\nBain \n"
                                                     "Mimi - Chat"_s;
    }
    void rowTexts()
    {
        QFETCH(int, row);
        LocalBackupPage page(backup, u"Waze"_s);
        QTEST(titles(page).at(row), "title");
        auto *tile = page.findChild<QWidget *>(u"row%1"_s.arg(row));
        QLabel *title = tile->findChild<QLabel *>(u"rowTitle"_s);
        // Names and notes come from the backup's text. Under QLabel's default automatic format, a
        // note that looks like markup would be rendered instead of shown as typed.
        QCOMPARE(title->textFormat(), Qt::PlainText);
    }

    void borders()
    {
        LocalBackupPage page(backup, QString());
        const QColor first =
            page.findChild<QWidget *>(u"row0"_s)->findChild<QWidget *>(u"badge"_s)->property("border").value<QColor>();
        const QColor second =
            page.findChild<QWidget *>(u"row1"_s)->findChild<QWidget *>(u"badge"_s)->property("border").value<QColor>();
        QCOMPARE(first, QColor(u"#e00e0e"_s));
        // An empty borderColor must give a transparent border, not the row's couleur. A missing
        // property would fail here too, since an invalid QColor reports alpha 255.
        QCOMPARE(second.alpha(), 0);
    }

    void entries_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<bool>>("enabled"); // Appeler, SMS, courriel, Itinéraire
        QTest::newRow("everything") << 0 << QList<bool>{true, true, true, true};
        // The home phone keeps Appeler enabled, whereas SMS needs a cell number.
        QTest::newRow("no cell, mail or address") << 1 << QList<bool>{true, false, false, false};
    }
    void entries()
    {
        QFETCH(int, row);
        LocalBackupPage page(backup, u"Waze"_s);
        QMenu *menu = rowMenu(page, row);
        QVERIFY(menu);
        QList<bool> enabled;
        QStringList texts;
        for (QAction *a : menu->actions()) {
            texts.append(a->text());
            enabled.append(a->isEnabled());
        }
        // Entries that cannot be used stay in the menu, disabled, so the four texts and their
        // order are the same for both rows.
        QCOMPARE(texts, (QStringList{u"Appeler"_s, u"SMS"_s, u"courriel"_s, u"Itinéraire"_s}));
        QTEST(enabled, "enabled");
    }

    // The mail and map links go to the system; the phone and the greeting
    // to the clipboard, with a toast.
    void handOffs()
    {
        // Declared before the window so that it is destroyed after it, and the page never outlives
        // the services it calls.
        RecordingSystemServices system;
        QWidget window;
        auto *page = new LocalBackupPage(backup, u"Waze"_s, &window);
        window.resize(500, 700);
        page->resize(500, 700);
        window.show();
        QMenu *menu = rowMenu(*page, 0);
        entry(menu, u"courriel"_s)->trigger();
        QCOMPARE(system.openedUrls.size(), 1);
        const QUrl mail = system.openedUrls.first();
        QCOMPARE(mail.scheme(), u"mailto"_s);
        QCOMPARE(mail.path(), u"anne@exemple.ca"_s);
        // Full decoding turns the escaped spaces and line break back into characters, so the
        // greeting can be compared as written.
        QCOMPARE(QUrlQuery(mail).queryItemValue(u"body"_s, QUrl::FullyDecoded), u"Bonjour Anne,\n"_s);

        entry(menu, u"Itinéraire"_s)->trigger();
        QTRY_COMPARE(system.openedUrls.size(), 2);
        QVERIFY(system.openedUrls.last().host().contains(u"waze"_s));
        // The address is also copied on the way to the map. The history is searched because the
        // clipboard may since hold something else.
        QVERIFY(system.clipboardHistory.contains(u"12 rue des Lilas, Granby"_s));

        entry(menu, u"Appeler"_s)->trigger();
        // The copied number is the backup's bare digits, not the grouped form shown in the row.
        QTRY_COMPARE(system.clipboardText(), u"4505551234"_s);
        entry(menu, u"SMS"_s)->trigger();
        QTRY_COMPARE(system.clipboardText(), u"Bonjour Anne,\n"_s);
        QVERIFY(ToastView::current());
        // Row 1 has no cell number, so the call entry falls back to the home phone just as the
        // row's text does.
        entry(rowMenu(*page, 1), u"Appeler"_s)->trigger();
        QTRY_COMPARE(system.clipboardText(), u"4505559876"_s);
    }

    void unreadableBackups_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("message");
        // An empty list is a valid backup with nothing in it, so no message appears; the other
        // three texts do not parse to a list.
        QTest::newRow("empty list") << u"[]"_s << false;
        QTest::newRow("not JSON") << u"<html>"_s << true;
        QTest::newRow("an object, not a list") << uR"({"a":1})"_s << true;
        QTest::newRow("empty file") << u""_s << true;
    }
    void unreadableBackups()
    {
        QFETCH(QString, text);
        LocalBackupPage page(text, QString());
        QCOMPARE(page.toiletteurNames(), QStringList{u"Tous"_s});
        QVERIFY(titles(page).isEmpty());
        // The page is never shown, so isVisible() would be false in every case. isHidden() tells
        // whether the label itself was hidden.
        QTEST(!page.findChild<QLabel *>(u"backupMessage"_s)->isHidden(), "message");
    }

    void backClosesWithoutResult()
    {
        Navigator navigator;
        navigator.push(new QWidget);
        // The outer optional tells whether the callback ran, the inner one whether the page handed
        // back a result. Going back must fill the first and leave the second empty.
        std::optional<std::optional<QString>> closed;
        navigator.push(new LocalBackupPage(backup, QString()), [&](std::optional<QString> r) { closed = r; });
        navigator.show();
        navigator.currentPage()->findChild<QToolButton *>(u"backButton"_s)->click();
        QTRY_VERIFY(closed.has_value());
        QVERIFY(!closed->has_value());
    }
};

QTEST_MAIN(TestLocalBackupPage)
#include "tst_localbackuppage.moc"
