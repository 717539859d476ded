/*
 * Checks that the colour menu's rows and entries agree by index with the palette and a list of
 * labels. One test reads the swatches and texts of bare row widgets, and the others build menu
 * actions around such rows. Triggering an action must hand back its palette index, even when fewer
 * labels than colours are supplied.
 */
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>
#include <QtTest>

#include "foundation/text/utils_colors.h"
#include "foundation/ui/colormenu.h"

class TestColorMenu : public QObject
{
    Q_OBJECT
private slots:
    void rowsShowPaletteAndLabels();
    void entriesCarryTheirIndex();
    void missingLabelsShowEmpty();
};

namespace
{
const QStringList labels = {
    QStringLiteral("aucun"),           QStringLiteral("Noir"),      QStringLiteral("Rouge"), QStringLiteral("Jaune"),
    QStringLiteral("Courriel envoyé"), QStringLiteral("Turquoise"), QStringLiteral("Vert"),  QStringLiteral("Bleu")};
}

void TestColorMenu::rowsShowPaletteAndLabels()
{
    const QList<QWidget *> rows = getArrayWidgetColor(labels);
    QCOMPARE(rows.size(), 8);
    for (int i = 0; i < 8; ++i) {
        auto *swatch = rows[i]->findChild<QLabel *>(QStringLiteral("colorSwatch"));
        QCOMPARE(swatch->size(), QSize(40, 20));
        QCOMPARE(swatch->property("swatchColor").toString(), getArrayColorHex()[i]);
        // The property alone would not prove the colour was painted, so a pixel inside the 40x20
        // swatch is read too.
        QCOMPARE(swatch->pixmap().toImage().pixelColor(5, 5), HexColor(getArrayColorHex()[i]).value());
        QCOMPARE(rows[i]->findChild<QLabel *>(QStringLiteral("colorLabel"))->text(), labels[i]);
    }
    qDeleteAll(rows);
}

void TestColorMenu::entriesCarryTheirIndex()
{
    QMenu menu;
    const QList<QWidgetAction *> entries = getArrayColorItemBuilder(labels, &menu);
    QCOMPARE(entries.size(), 8);
    for (QWidgetAction *entry : entries)
        menu.addAction(entry);
    QList<int> chosen;
    connect(&menu, &QMenu::triggered, this, [&](QAction *action) { chosen << action->data().toInt(); });
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(entries[i]->defaultWidget()->height(), 48);
        entries[i]->trigger();
    }
    QCOMPARE(chosen, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The chosen number indexes the palette directly: the fifth entry carries 4, which gives
    // #FFA500.
    QCOMPARE(getArrayColorHex()[chosen[4]], QStringLiteral("#FFA500"));
}

void TestColorMenu::missingLabelsShowEmpty()
{
    QObject owner;
    const QList<QWidgetAction *> entries = getArrayColorItemBuilder({QStringLiteral("aucun")}, &owner);
    QCOMPARE(entries.size(), 8);
    // One label is given for eight colours, so index 7 has none and must fall back to empty text.
    QCOMPARE(entries[7]->defaultWidget()->findChild<QLabel *>(QStringLiteral("colorLabel"))->text(), QString());
}

QTEST_MAIN(TestColorMenu)
#include "tst_colormenu.moc"
