// The appointment tiles' texts and menus, the day-total file (a golden file,
// read back by Python's csv module), the list of future appointments and the
// contact card and personal invitation (read back by libical).

#include <QFile>
#include <QProcess>
#include <QtTest>
#include <memory>

#include <libical/ical.h>

#include "editors/lists/casehoraireactionmenu.h"
#include "editors/lists/casehorairetiles.h"
#include "editors/lists/daytotal.h"
#include "foundation/io/files.h"
#include "foundation/text/csv.h"
#include "support/golden.h"
#include "support/halfcents.h"

using namespace Qt::StringLiterals;

namespace
{

// A complete appointment that can be paid and has every contact field filled. Tests take a fresh
// copy and change only the fields they are about, so a value changed here shifts the expected
// texts of many tests at once.
CaseHoraire caseHoraire()
{
    CaseHoraire c;
    c.setIdCaseHoraire(u"9001"_s);
    c.setTypeCase(u"1"_s);
    c.setIdStatut(u"3"_s);
    c.setCouleur(u"#00AA00"_s);
    c.setCodeSoins(u"BAIN"_s);
    c.setCodeDisplay(u"B1"_s);
    c.setDescSoins(u"Bain"_s);
    c.setPrenomClient(u"Zoé"_s);
    c.setNomClient(u"Roy"_s);
    c.setTel(u"4505551234"_s);
    // The mobile repeats the main number while the home number differs, so a text showing
    // 450-555-0000 can only have come from the home field.
    c.setTelCell(u"4505551234"_s);
    c.setTelMaison(u"4505550000"_s);
    c.setCourriel(u"zoe@exemple.test"_s);
    c.setAdresseDep(u"12 rue des Érables, Granby"_s);
    c.setIdClient(u"100"_s);
    c.setIdAnimal(u"200"_s);
    c.setNomAnimal(u"Filou"_s);
    c.setNomFr(u"Caniche"_s);
    c.setPrenomToiletteur(u"Julie"_s);
    c.setNomToiletteur(u"Tremblay"_s);
    c.setDateJour(u"2024-05-15"_s);
    // Hours are decimal text: 9.5 is 09:30 and 11 is 11:00, which gives the 01h30 that the tiles
    // show.
    c.setHreDebut(u"9.5"_s);
    c.setHreFin(u"11"_s);
    // The outer blanks and the line break matter: the editor tile keeps the blanks, the main tile
    // trims each line.
    c.setNoteRDV(u"  Nerveux\nMuselière  "_s);
    c.setPrixFinal(u"50"_s);
    // The price with both taxes: 50 x 1.14975 = 57.4875, rounded to 57.49.
    c.setPrixAvTx(u"57.49"_s);
    c.setTauxTPS(u"0.05"_s);
    c.setTauxTVQ(u"0.09975"_s);
    c.setTip(u"5"_s);
    c.setTypePaiement(u"débit"_s);
    c.setIdRecu(u"3001"_s);
    return c;
}

// One payment of a day, all text as the appointment stores it. The fixture fills it by position,
// so a field moved or inserted here silently shifts the values after it.
struct Payment {
    QString idRecu, toiletteur, client, animal, service, type, prixFinal, prixAvTx, tps, tvq, tip;
};

// Starts from the standard appointment, so date, hours and ids not given in the payment stay the
// same on every row. Both names need a blank: without one, indexOf gives -1 and the whole name
// would land in the first and in the last name.
CaseHoraire paid(const Payment &p)
{
    CaseHoraire c = caseHoraire();
    c.setIdRecu(p.idRecu);
    const qsizetype blank = p.toiletteur.indexOf(u' ');
    c.setPrenomToiletteur(p.toiletteur.left(blank));
    c.setNomToiletteur(p.toiletteur.mid(blank + 1));
    // The client is cut at the last blank, not the first, so that a nickname stays with the first
    // name: Marie "Mimi" Roy becomes Marie "Mimi" and Roy.
    const qsizetype last = p.client.lastIndexOf(u' ');
    c.setPrenomClient(p.client.left(last));
    c.setNomClient(p.client.mid(last + 1));
    c.setNomAnimal(p.animal);
    c.setDescSoins(p.service);
    c.setTypePaiement(p.type);
    c.setPrixFinal(p.prixFinal);
    c.setPrixAvTx(p.prixAvTx);
    c.setTauxTPS(p.tps);
    c.setTauxTVQ(p.tvq);
    c.setTip(p.tip);
    return c;
}

// Each payment type, taxes added and included, an accent, a quote and
// texts a spreadsheet would run.
QList<CaseHoraire> dayFixture()
{
    // The order counts, since dayTotalGolden picks its rows by position. The second payment has
    // negative rates: its 57.49 already holds the taxes, where the first one adds them to 50.00.
    return {
        paid({u"3001"_s, u"Éloïse Côté"_s, u"Marie \"Mimi\" Roy"_s, u"Filou"_s, u"Bain & coupe"_s, u"débit"_s,
              u"50.00"_s, u"57.49"_s, u"0.05"_s, u"0.09975"_s, u"5"_s}),
        paid({u"3002"_s, u"Marc Gagnon"_s, u"=1+1 Roy"_s, u"-Rex"_s, u"Coupe"_s, u"argent"_s, u"57.49"_s, u"50.00"_s,
              u"-0.05"_s, u"-0.09975"_s, u""_s}),
        paid({u"3003"_s, u"Julie Tremblay"_s, u"Léa Dubé"_s, u"Pompon"_s, u"Griffes"_s, u"crédit"_s, u"20"_s,
              u"22.99"_s, u"0.05"_s, u"0.09975"_s, u"2.5"_s}),
        paid({u"3004"_s, u"Julie Tremblay"_s, u"Paul Roy"_s, u"Tobi"_s, u"Bain"_s, u"virement"_s, u"10"_s, u"11.50"_s,
              u"0.05"_s, u"0.09975"_s, u"0"_s}),
        paid({u"3005"_s, u"Julie Tremblay"_s, u"Anne Roy"_s, u"Mini"_s, u"Bain"_s, u""_s, u"5"_s, u"5.75"_s, u"0.05"_s,
              u"0.09975"_s, u"1"_s}),
    };
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A missing file gives a marker instead of empty bytes, so that it can't pass for an empty
    // file in a comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The rows as Python's csv module reads the file (";" separated, Latin-1),
// one row per line, fields joined by "|".
QStringList pythonCsvRows(const QByteArray &bytes)
{
    // The file is removed when this object goes out of scope, so it has to live until Python has
    // finished.
    QTemporaryFile file;
    if (!file.open())
        return {u"<no file>"_s};
    // Closing after the write flushes the bytes to disk before the other process opens the file;
    // the name stays usable after close().
    file.write(bytes);
    file.close();
    QProcess python;
    // With newline='' Python leaves the CRLF to the csv module, which then splits the rows itself.
    // The path goes in as an argument, so it needs no quoting inside the script.
    python.start(u"/usr/bin/python3"_s, {u"-c"_s,
                                         u"import csv, sys\n"
                                         "with open(sys.argv[1], newline='', encoding='latin-1') as f:\n"
                                         "    for row in csv.reader(f, delimiter=';'):\n"
                                         "        sys.stdout.write('|'.join(row) + '\\n')\n"_s,
                                         file.fileName()});
    // A Python that doesn't start, runs over 30 seconds or ends with an error gives one marker
    // row, which can't match the row count the caller expects.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {u"<python: "_s + QString::fromUtf8(python.readAllStandardError()) + u">"_s};
    // The script ends every row with a newline, so the split leaves an empty last piece; skipping
    // it keeps the list's size equal to the number of rows.
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Lets a unique_ptr release a libical tree. A failed QVERIFY returns from the test at once, and
// the tree is then still freed.
struct IcalFree {
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Ical = std::unique_ptr<icalcomponent, IcalFree>;

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. QTEST compares a value with the column it names.
class TestCaseHoraireTexts : public QObject
{
    Q_OBJECT
private slots:
    void duree_data()
    {
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QString>("expected");
        QTest::newRow("an hour and a half") << "9.5"
                                            << "11"
                                            << "01h30";
        QTest::newRow("a quarter past") << "9"
                                        << "9.25"
                                        << "00h15";
        // 47.5 - 22 = 25.5 hours. An end above 24 lies on a later day, and the duration isn't
        // wrapped back to 01h30.
        QTest::newRow("past midnight keeps its hours") << "22"
                                                       << "47.5"
                                                       << "25h30";
        QTest::newRow("a stay of 40 hours") << "8"
                                            << "48"
                                            << "40h00";
        // A decimal comma is read like a point: 9,5 to 10 is half an hour.
        QTest::newRow("comma decimals") << "9,5"
                                        << "10"
                                        << "00h30";
        QTest::newRow("end unreadable") << "9"
                                        << ""
                                        << "--h--";
        // An end before the start gives dashes, not a negative duration.
        QTest::newRow("end before start") << "10"
                                          << "9"
                                          << "--h--";
    }
    void duree()
    {
        QFETCH(QString, debut);
        QFETCH(QString, fin);
        CaseHoraire c = caseHoraire();
        c.setHreDebut(debut);
        c.setHreFin(fin);
        QTEST(dureeTexte(c), "expected");
    }

    void editorTile_data()
    {
        QTest::addColumn<QString>("extras");
        QTest::addColumn<QString>("nomToiletteur");
        QTest::addColumn<QStringList>("texts");
        // The texts come in the tile's own order, starting with the badge letter. Blanks are
        // compared too: the service keeps a trailing one, and the groomer is the first name with
        // the initial of the last name.
        QTest::newRow("no extras") << ""
                                   << "Tremblay" << QStringList{u"B"_s,
                                                                u"Bain "_s,
                                                                u"Filou / Julie T"_s,
                                                                u"2024-05-15 09:30 (01h30)"_s,
                                                                u"  Nerveux"_s,
                                                                u"Muselière  "_s,
                                                                u"50.00"_s};
        // Two blanks before the plus sign: the one that already follows the service, then the one
        // that belongs to the separator.
        QTest::newRow("extras, no groomer name")
            << "Griffes"
            << ""
            << QStringList{u"B"_s,         u"Bain  + Griffes"_s, u"Filou / Julie "_s, u"2024-05-15 09:30 (01h30)"_s,
                           u"  Nerveux"_s, u"Muselière  "_s,     u"50.00"_s};
    }
    // Goes through both steps the editor uses: the texts are made first, then put into a tile with
    // the badge's colours and the menu button.
    void editorTile()
    {
        QFETCH(QString, extras);
        QFETCH(QString, nomToiletteur);
        CaseHoraire c = caseHoraire();
        c.setDescSoinsExtras(extras);
        c.setNomToiletteur(nomToiletteur);
        const Tile tile = caseHoraireTile(c, editorTileTexts(c));
        QTEST(tile.texts(), "texts");
        QCOMPARE(tile.avatarColor, QColor(0xFF00AA00));
        // The standard appointment sets no border colour, and an invalid QColor stands for no
        // frame.
        QVERIFY(!tile.avatarFrameColor.isValid());
        // The row's menu is found by its dots.
        QCOMPARE(tile.buttons.size(), 1);
        // The size is compared first because a failed QCOMPARE leaves the test, so first() is
        // never called on an empty list.
        QVERIFY(!tile.buttons.first().icon.isNull());
    }

    void mainTile_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("title");
        QTest::addColumn<QStringList>("subtitle");
        // The telephone is a title line in this mode and is missing from the calendar group below.
        // In both, the note is cut at its line break and each part is trimmed.
        QTest::newRow("cancellations of a day")
            << 888 << QStringList{u"Zoé Roy"_s, u"Filou (Caniche) [B1]"_s, u"450-555-1234"_s}
            << QStringList{u"09:30-11:00"_s, u"Nerveux"_s, u"Muselière"_s};
        QTest::newRow("a calendar group") << 777 << QStringList{u"Zoé Roy"_s, u"Filou (Caniche) [B1]"_s}
                                          << QStringList{u"09:30-11:00"_s, u"Nerveux"_s, u"Muselière"_s};
        // A mode without a layout gives empty lists, not an error.
        QTest::newRow("unknown mode") << 5 << QStringList() << QStringList();
    }
    void mainTile()
    {
        QFETCH(int, mode);
        const TileTexts texts = mainTileTexts(caseHoraire(), mode);
        QTEST(texts.title, "title");
        QTEST(texts.subtitle, "subtitle");
        QCOMPARE(texts.trailing, QString());
    }

    // In this mode, with the groomer's last name set to pension, the title is the timeline text
    // cut into lines: joined again with line breaks, it must equal toStringTimeline(). The result
    // is checked before it is dereferenced.
    void pensionTileIsTheTimelineText()
    {
        CaseHoraire c = caseHoraire();
        c.setNomToiletteur(u"pension"_s);
        const TileTexts texts = mainTileTexts(c, 734);
        const Result<QString> timeline = c.toStringTimeline();
        QVERIFY(timeline);
        QCOMPARE(texts.title.join(u'\n'), *timeline);
        QVERIFY(texts.subtitle.isEmpty());
    }

    void badge_data()
    {
        QTest::addColumn<QString>("codeSoins");
        QTest::addColumn<QString>("couleur");
        QTest::addColumn<QString>("border");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("frame");
        QTest::newRow("plain") << "BAIN"
                               << "#00AA00"
                               << "#e00e0e"
                               << "B" << QColor(0xFF00AA00) << QColor(0xFFE00E0E);
        // The colour is read without its # as well.
        QTest::newRow("no code, no border") << ""
                                            << "00AA00"
                                            << ""
                                            << " " << QColor(0xFF00AA00) << QColor();
        // The two colours fail differently: an unreadable fill turns gray, so the badge stays
        // visible, while an unreadable border gives an invalid colour and so no frame.
        QTest::newRow("unreadable colours") << "C"
                                            << "vert"
                                            << "rouge"
                                            << "C" << QColor(Qt::gray) << QColor();
    }
    void badge()
    {
        CaseHoraire c = caseHoraire();
        QFETCH(QString, codeSoins);
        QFETCH(QString, couleur);
        QFETCH(QString, border);
        c.setCodeSoins(codeSoins);
        c.setCouleur(couleur);
        c.setBorderColor(border);
        QTEST(badgeText(c), "text");
        QTEST(badgeColor(c), "fill");
        QTEST(badgeFrameColor(c), "frame");
    }

    void counts()
    {
        // Builds an appointment that differs from the standard one only in its type and status,
        // the two fields the counts are checked on.
        auto with = [](const QString &type, const QString &statut) {
            CaseHoraire c = caseHoraire();
            c.setTypeCase(type);
            c.setIdStatut(statut);
            return c;
        };
        // All six count as appointments. Statuses 4 and 99 count only with type 1 here: the entry
        // of type 0 with status 4 isn't a third no-show, and the one of type -4 with status 99
        // isn't a second cancellation.
        const CaseHoraireCounts n =
            countCaseHoraires({with(u"1"_s, u"4"_s), with(u"1"_s, u"4"_s), with(u"1"_s, u"99"_s), with(u"1"_s, u"3"_s),
                               with(u"-4"_s, u"99"_s), with(u"0"_s, u"4"_s)});
        QCOMPARE(n.nbRdv, 6);
        QCOMPARE(n.nbNoShow, 2);
        QCOMPARE(n.nbAnnulation, 1);
    }

    // Which entries can be chosen, by what the client lacks.
    void menuItems_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("lacks");
        QTest::addColumn<QStringList>("disabled");
        QTest::newRow("status, all there") << "statut"
                                           << "" << QStringList();
        // Two entries depend on the mobile in this menu, the confirmation and the end of the care.
        QTest::newRow("status, no cell") << "statut"
                                         << "telCell" << QStringList{u"smsConfirmation"_s, u"soinsTermines"_s};
        // Nothing in the status menu depends on the mail address.
        QTest::newRow("status, no mail") << "statut"
                                         << "courriel" << QStringList();
        QTest::newRow("editor, no cell") << "editor"
                                         << "telCell" << QStringList{u"smsConfirmation"_s, u"sms"_s};
        QTest::newRow("editor, no mail") << "editor"
                                         << "courriel" << QStringList{u"courrielRDV"_s};
        // The client screen also has the receipt depend on the mail address; the editor's row
        // above loses only the appointment mail.
        QTest::newRow("client screen, no mail") << "client"
                                                << "courriel" << QStringList{u"courrielRDV"_s, u"recu"_s};
        QTest::newRow("main, no cell") << "main"
                                       << "telCell" << QStringList{u"sms"_s};
        QTest::newRow("main, no mail") << "main"
                                       << "courriel" << QStringList{u"courriel"_s};
        QTest::newRow("main, no address") << "main"
                                          << "adresseDep" << QStringList{u"itineraire"_s};
    }
    void menuItems()
    {
        QFETCH(QString, menu);
        QFETCH(QString, lacks);
        CaseHoraire c = caseHoraire();
        if (lacks == u"telCell"_s)
            c.setTelCell(QString());
        else if (lacks == u"courriel"_s)
            c.setCourriel(QString());
        else if (lacks == u"adresseDep"_s)
            c.setAdresseDep(QString());
        // Any other name falls through to the main menu, so a new menu needs its own branch here
        // as well as its rows.
        const QList<TileMenuEntry> entries = menu == u"statut"_s   ? getStatutMenuItems(c)
                                             : menu == u"editor"_s ? getRdvMenuItems(c, ActionScreen::Editor)
                                             : menu == u"client"_s ? getRdvMenuItems(c, ActionScreen::ClientScreen)
                                                                   : mainCaseHoraireMenuItems(c);
        QStringList disabled;
        // The values are collected in menu order, so the expected lists have to follow that order
        // too.
        for (const TileMenuEntry &e : entries) {
            if (!e.enabled)
                disabled.append(e.value);
        }
        QTEST(disabled, "disabled");
    }

    // Each entry shows its icon in the colour of its menu: the darkest
    // opaque pixel of the picture is that colour.
    void menuIcons_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("colours"); // one per entry, in order
        QTest::newRow("status") << u"statut"_s << QStringList{u"#009900"_s, u"#2f1a2f"_s, u"#cc8400"_s, u"#3baee5"_s,
                                                              u"#d21919"_s, u"#800080"_s, u"#7e3f12"_s, u"#006b33"_s};
        // Entries shared with the status menu keep their colour although their places differ: No
        // show is fifth there and sixth here, #d21919 in both. The labels in menuLabels follow the
        // same order.
        QTest::newRow("editor") << u"editor"_s
                                << QStringList{u"#009900"_s, u"#2f1a2f"_s, u"#cc8400"_s, u"#cc8400"_s, u"#7e3f12"_s,
                                               u"#d21919"_s, u"#800080"_s, u"#808080"_s, u"#cc8400"_s};
        // Seven entries share one colour; only the last is black.
        QTest::newRow("main") << u"main"_s << QStringList{u"#800080"_s, u"#800080"_s, u"#800080"_s, u"#800080"_s,
                                                          u"#800080"_s, u"#800080"_s, u"#800080"_s, u"#000000"_s};
        QTest::newRow("sms") << u"sms"_s << QStringList(4, u"#cc8400"_s);
    }
    void menuIcons()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, colours);
        const QList<TileMenuEntry> entries = menu == u"statut"_s ? getStatutMenuItems(caseHoraire())
                                             : menu == u"editor"_s
                                                 ? getRdvMenuItems(caseHoraire(), ActionScreen::Editor)
                                             : menu == u"main"_s ? mainCaseHoraireMenuItems(caseHoraire())
                                                                 : getSmsMenuItems();
        QStringList shown;
        for (const TileMenuEntry &e : entries) {
            // The loops below use the size of the image, not 24, because the pixmap returned may
            // differ in size from the one asked for.
            const QImage image = e.icon.pixmap(24, 24).toImage();
            QColor found;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor p = image.pixelColor(x, y);
                    // Half-transparent pixels at the edges of a shape are skipped, since their
                    // colour can be off through rounding. Among the opaque ones the darkest wins,
                    // so lighter details in the picture don't count.
                    if (p.alpha() == 255 && (!found.isValid() || p.lightness() < found.lightness()))
                        found = p;
                }
            }
            // An entry without an icon, or with no opaque pixel, still adds a word. The list thus
            // keeps one item per entry and a difference points to the right place.
            shown.append(e.icon.isNull() ? u"none"_s : found.isValid() ? found.name() : u"blank"_s);
        }
        QCOMPARE(shown, colours);
    }

    void menuLabels()
    {
        QStringList statut;
        for (const TileMenuEntry &e : getStatutMenuItems(caseHoraire()))
            statut.append(e.label);
        // The extra parentheses are needed: without them the preprocessor would take the commas
        // between the braces as separators of macro arguments.
        QCOMPARE(statut, (QStringList{u"Confirmer"_s, u"Annuler"_s, u"Sms conf."_s, u"Client arrivé"_s, u"No show"_s,
                                      u"Inscrit"_s, u"Msg laissé"_s, u"Soins terminés"_s}));
        QStringList rdvLabels;
        for (const TileMenuEntry &e : getRdvMenuItems(caseHoraire(), ActionScreen::Editor))
            rdvLabels.append(e.label);
        // The three blanks in the mail entry are part of its label.
        QCOMPARE(rdvLabels, (QStringList{u"Confirmer"_s, u"Annuler"_s, u"Sms conf."_s, u"Courriel   RDV"_s,
                                         u"Msg laissé"_s, u"No show"_s, u"Inscrit"_s, u"Envoyer reçu"_s, u"SMS"_s}));
        QStringList sms;
        for (const TileMenuEntry &e : getSmsMenuItems())
            sms.append(e.label + u'=' + e.value);
        // Label and value are compared together because they differ: the label is one line, the
        // value carries line breaks and padding. Only the first entry has the same text in both.
        QCOMPARE(sms, (QStringList{u"Sms conf.=Sms conf."_s, u"Soins terminés=  Soins\nterminés"_s,
                                   u"Message 1=Message\n       1"_s, u"Message 2=Message\n       2"_s}));
    }

    void csvField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Roy"
                               << "\"Roy\"";
        QTest::newRow("quote") << "Marie \"Mimi\""
                               << "\"Marie \"\"Mimi\"\"\"";
        // The apostrophe goes inside the quotes. Quoting alone doesn't keep a spreadsheet from
        // running a formula, as it drops the quotes before it looks at the text.
        QTest::newRow("formula") << "=SUM(A1)"
                                 << "\"'=SUM(A1)\"";
        QTest::newRow("plus") << "+1"
                              << "\"'+1\"";
        QTest::newRow("minus") << "-Rex"
                               << "\"'-Rex\"";
        QTest::newRow("at") << "@cmd"
                            << "\"'@cmd\"";
        QTest::newRow("tab") << "\tx"
                             << "\"'\tx\"";
        QTest::newRow("carriage return") << "\rx"
                                         << "\"'\rx\"";
        // Only the first character decides; an equals sign further on is left alone.
        QTest::newRow("inside is fine") << "a=b"
                                        << "\"a=b\"";
        QTest::newRow("empty") << ""
                               << "\"\"";
        // Brought to Latin-1 before quoting: the quote it becomes is doubled,
        // the dash it becomes is guarded.
        QTest::newRow("typographic quotes") << u"Dit “Lou”"_s << u"\"Dit \"\"Lou\"\"\""_s;
        // Here the order of the steps shows: a guard placed before the conversion would see a long
        // dash, let it pass, and the file would then start the field with a plain minus.
        QTest::newRow("leading dash") << u"–1"_s << u"\"'-1\""_s;
    }
    void csvField()
    {
        QFETCH(QString, text);
        QTEST(csvTextField(text), "field");
    }

    // The file's bytes for a small day: each payment type, taxes added and
    // included, an accent and a quote; CRLF, nothing after the last amount.
    void dayTotalGolden()
    {
        const Result<QString> text = dayTotalCsv(dayFixture());
        QVERIFY2(text, qPrintable(text.errorText()));
        // The text has plain line feeds, as dayTotalEmptyDay shows; the CRLF ends and the Latin-1
        // bytes come in with this step.
        const QByteArray bytes = csvBytes(*text);
        const QByteArray golden = readAll(goldenPath(u"Revenu-Service.csv"_s));
        QCOMPARE(bytes, golden);

        const QStringList rows = pythonCsvRows(bytes);
        // One heading, five payments, the totals row and four rows by payment type.
        QCOMPARE(rows.size(), 11);
        // TVQ stands before TPS. 50 x 0.09975 = 4.9875 gives 4.99, 50 x 0.05 gives 2.50, and 50.00
        // + 4.99 + 2.50 = 57.49. The tip has its own column and isn't in the amount.
        QCOMPARE(
            rows.at(1),
            u"3001|Eloise Cote|2024-05-15|Marie \"Mimi\" Roy|Filou|Bain & coupe|debit|50.00|4.99|2.50|57.49|5.00"_s);
        // Prices that include taxes give the same row as those that add them.
        QCOMPARE(rows.at(2).section(u'|', 7), u"50.00|4.99|2.50|57.49|0.00"_s);
        // The doubled quotes are gone after reading, but the apostrophe stays: it is part of the
        // field's value.
        QCOMPARE(rows.at(2).section(u'|', 3, 4), u"'=1+1 Roy|'-Rex"_s);
        // Stored as 22.99 (20 x 1.14975 rounded once): the line adds its own taxes.
        QCOMPARE(rows.at(3).section(u'|', 7), u"20.00|2.00|1.00|23.00|2.50"_s);
        // The totals add the rounded lines: 50 + 50 + 20 + 10 + 5 = 135.00 and 57.49 + 57.49 +
        // 23.00 + 11.50 + 5.75 = 155.23.
        QCOMPARE(rows.at(6), u"||||||TOTAL:|135.00|13.48|6.75|155.23|8.50"_s);
        // Rows by payment type fill only the amount and the tip. The 23.00 is the line's own total
        // for payment 3003, not its stored 22.99.
        QCOMPARE(rows.at(10), u"||||||CREDIT:||||23.00|2.50"_s);
    }

    void dayTotalEmptyDay()
    {
        const Result<QString> text = dayTotalCsv({});
        QVERIFY(text);
        // A day without payments still gets its whole frame, with every sum at 0.00. Headings and
        // sums are unquoted, and no line break follows the last amount.
        QCOMPARE(*text, u"# Recu;TOILETTEUR;DATE;CLIENT;ANIMAL;SERVICE;Paye par;PRIX;TVQ;TPS;MONTANT;Tip\n"
                        ";;;;;;TOTAL:;0.00;0.00;0.00;0.00;0.00\n"
                        ";;;;;;ARGENT:;;;;0.00;0.00\n;;;;;;VIREMENT:;;;;0.00;0.00\n"
                        ";;;;;;DEBIT:;;;;0.00;0.00\n;;;;;;CREDIT:;;;;0.00;0.00"_s);
    }

    void dayTotalTaxOnHalfCent_data() { addHalfCentRows(); }
    // Both taxes at the row's rate, taxes added and then included: the
    // rounded taxes of the line and of the totals row.
    void dayTotalTaxOnHalfCent()
    {
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(QString, tax);
        // Both taxes use the same rate, so one expected tax serves for the two columns.
        CaseHoraire added = caseHoraire();
        added.setPrixFinal(amount);
        added.setTauxTPS(rate);
        added.setTauxTVQ(rate);
        CaseHoraire included = added;
        // The same bill with taxes included: the price becomes the amount plus both rounded taxes,
        // and the minus before the rates marks it as such. Working back from it must give the same
        // taxes.
        included.setPrixFinal(sumOfLines({amount, tax, tax}));
        // A stored amount that fits nothing, so that a tax worked out from it would show.
        included.setPrixAvTx(u"999.99"_s);
        included.setTauxTPS(u'-' + rate);
        included.setTauxTVQ(u'-' + rate);
        for (const CaseHoraire &c : {added, included}) {
            const Result<QString> text = dayTotalCsv({c});
            QVERIFY2(text, qPrintable(text.errorText()));
            const QStringList lines = text->split(u'\n');
            // Fields 8 and 9 are TVQ and TPS, quoted on the payment's line and bare on the totals
            // row below. Cutting at semicolons works because no text of this appointment holds
            // one.
            QCOMPARE(lines.at(1).split(u';').mid(8, 2), (QStringList{u'"' + tax + u'"', u'"' + tax + u'"'}));
            QCOMPARE(lines.at(2).split(u';').mid(8, 2), (QStringList{tax, tax}));
        }
    }

    void dayTotalAddsUp_data() { addHalfCentBillRows(); }
    // A day of the same bill with taxes added and with taxes included, each
    // beside a stored second amount that is not its total: every line and
    // the totals row read PRIX + TVQ + TPS = MONTANT.
    void dayTotalAddsUp()
    {
        QFETCH(QString, prix);
        QFETCH(QString, tps);
        QFETCH(QString, tvq);
        QFETCH(QString, total);
        const auto [added, included] = billBothWays(caseHoraire(), prix, total);
        const Result<QString> text = dayTotalCsv({added, included});
        QVERIFY2(text, qPrintable(text.errorText()));
        const QStringList lines = text->split(u'\n');
        for (int at : {1, 2}) {
            // The four fields from 7 on are PRIX, TVQ, TPS and MONTANT; the quotes are taken off
            // first so they compare as plain amounts.
            const QStringList amounts = QString(lines.at(at)).remove(u'"').split(u';').mid(7, 4);
            QCOMPARE(amounts, (QStringList{prix, tvq, tps, total}));
        }
        const QStringList sums = lines.at(3).split(u';').mid(7, 4);
        // Each sum is twice the rounded line. Taxing the summed price again could differ by a cent
        // when a tax falls on a half cent.
        QCOMPARE(sums, (QStringList{sumOfLines({prix, prix}), sumOfLines({tvq, tvq}), sumOfLines({tps, tps}),
                                    sumOfLines({total, total})}));
        QCOMPARE(sumOfLines(sums.mid(0, 3)), sums.at(3));
    }

    void dayTotalUnreadable_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("price") << "prixFinal";
        QTest::newRow("rate") << "tauxTPS";
        QTest::newRow("empty rate") << "tauxTVQ";
        QTest::newRow("tip") << "tip";
    }
    void dayTotalUnreadable()
    {
        QFETCH(QString, field);
        CaseHoraire c = caseHoraire();
        if (field == u"prixFinal"_s)
            c.setPrixFinal(u"cinquante"_s);
        else if (field == u"tauxTPS"_s)
            c.setTauxTPS(u"x"_s);
        else if (field == u"tauxTVQ"_s)
            c.setTauxTVQ(QString());
        else
            c.setTip(u"5$"_s);
        // The first appointment is good: one unreadable payment fails the whole file, it isn't
        // left out of the totals. The error has to carry the appointment's id.
        const Result<QString> text = dayTotalCsv({caseHoraire(), c});
        QVERIFY(!text);
        QVERIFY(text.errorText().contains(u"9001"_s));
    }

    // Yesterday, today, tomorrow (cancelled) and next week: one line, next
    // week's; the recipient comes from the reply's last record.
    void futureList()
    {
        ParamAppInfo p;
        p.setNomSalon(u"Salon <Poil>"_s);
        // The words starting with v are placeholders. The last one is unknown on purpose and must
        // come through unchanged.
        p.setHtmlListRdv(u"<h1>vNomSalon</h1><p>vPrenomClient vNomClient</p><ul>vListRDV</ul><p id='last'>vRDV</p>"
                         "[vLieu][vTelSalon][vInconnu]"_s);
        p.setTelSalon(u"4505551234"_s);
        auto on = [](const QString &date, const QString &statut) {
            CaseHoraire c = caseHoraire();
            c.setDateJour(date);
            c.setIdStatut(statut);
            c.setDescSoins(u"Bain & coupe"_s);
            return c;
        };
        // Dated yesterday, so it adds no line, yet its mail address and first name are the ones
        // used for the recipient.
        CaseHoraire last = on(u"2024-05-14"_s, u"3"_s);
        last.setCourriel(u"dernier@exemple.test"_s);
        last.setPrenomClient(u"A&B"_s);
        // A fixed moment keeps the result independent of the clock. Today's appointment began at
        // 09:30, half an hour before it, and isn't listed.
        const QDateTime now(QDate(2024, 5, 15), QTime(10, 0));
        const FutureList list = futureListHtml(p,
                                               {on(u"2024-05-14"_s, u"3"_s), on(u"2024-05-15"_s, u"3"_s),
                                                on(u"2024-05-16"_s, u"99"_s), on(u"2024-05-22"_s, u"1"_s), last},
                                               now);
        QCOMPARE(list.lines, 1);
        QCOMPARE(list.listRecord.courriel(), u"dernier@exemple.test"_s);
        const QString line = u"2024-05-22 à 09:30 (Bain &amp; coupe pour Filou avec Julie)"_s;
        // Values put into the page are escaped, as with the salon's name and the client's, while
        // the template's own tags stay as they are. The single line appears twice, in the list and
        // as the last appointment.
        QCOMPARE(list.html,
                 u"<h1>Salon &lt;Poil&gt;</h1><p>A&amp;B Roy</p><ul>\n<p style=\"font-size: 14px; line-height: "
                 "150%;\"><span style=\"font-size: 16px; line-height: 24px;\">"_s +
                     line + u"</span></p></ul><p id='last'>"_s + line + u"</p>[][450-555-1234][vInconnu]"_s);
        // An empty reply has no last record to take a recipient from; the page is still made, with
        // nothing in the list.
        QCOMPARE(futureListHtml(p, {}, now).html.contains(u"<ul></ul><p id='last'></p>"_s), true);
    }

    // The card: vCard lines, Latin-1 and CRLF, no mobile line without a mobile.
    void contactCard()
    {
        CaseHoraire c = caseHoraire();
        c.setTelCell(QString());
        const QByteArray bytes = contactCardBytes(c);
        const QStringList lines = QString::fromLatin1(bytes).split(u"\r\n"_s);
        QCOMPARE(lines.first(), u"BEGIN:VCARD"_s);
        QCOMPARE(lines.last(), u"END:VCARD"_s);
        // Line ends converted twice would show as two carriage returns in a row, and an empty line
        // as two line feeds.
        QVERIFY(!bytes.contains("\n\n") && !bytes.contains("\r\r"));
        // Equal counts mean that no line feed stands without its carriage return.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QVERIFY(lines.contains(u"TEL;HOME:450-555-0000"_s));
        QVERIFY(lines.contains(u"FN:Zoe Roy (Filou, Caniche)"_s));
        // A comma inside a value is escaped with a backslash in a vCard, and the accented capital
        // loses its accent.
        QVERIFY(lines.contains(u"ADR;HOME:;;12 rue des Erables\\, Granby;;;;"_s));
        for (const QString &line : lines)
            QVERIFY2(!line.startsWith(u"TEL;CELL"_s), qPrintable(line));
    }

    // The personal calendar file: UTF-8 (an "œ" survives), CRLF, read back
    // by libical; an end past midnight falls on the next day.
    void personalInvitation_data()
    {
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QString>("dtend");
        QTest::newRow("same day") << "10.75"
                                  << "20240501T104500";
        // 25.5 is 24 + 1.5, so the end is 01:30 on the day after 1 May.
        QTest::newRow("past midnight") << "25.5"
                                       << "20240502T013000";
    }
    void personalInvitation()
    {
        QFETCH(QString, fin);
        ParamAppInfo p;
        p.setNomSalon(u"Salon Poil"_s);
        p.setIdSalon(u"42"_s);
        CaseHoraire c = caseHoraire();
        c.setDateJour(u"2024-05-01"_s);
        c.setHreFin(fin);
        c.setNomAnimal(u"Cœur"_s);
        const Result<QByteArray> bytes = personalInvitationBytes(p, c);
        QVERIFY2(bytes, qPrintable(bytes.errorText()));
        QCOMPARE(bytes->count('\n'), bytes->count("\r\n"));
        QVERIFY(!bytes->endsWith("\r\n"));
        // The parser reads up to a null byte, which QByteArray keeps after its data. The tree now
        // belongs to cal.
        Ical cal(icalparser_parse_string(bytes->constData()));
        QVERIFY(cal);
        // The event is part of the calendar's tree: it is valid only while cal lives and must not
        // be freed on its own.
        icalcomponent *event = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT);
        QVERIFY(event);
        QCOMPARE(QString::fromUtf8(icalcomponent_get_summary(event)), u"RDV Cœur Bain"_s);
        // The string belongs to libical, which reuses its buffers, so it is copied into a QString
        // at once. The time carries no Z: it is local time, not UTC.
        QCOMPARE(QString::fromLatin1(icaltime_as_ical_string(icalcomponent_get_dtstart(event))), u"20240501T093000"_s);
        QTEST(QString::fromLatin1(icaltime_as_ical_string(icalcomponent_get_dtend(event))), "dtend");

        // A date that can't be read gives a failed result, not a file with a wrong day.
        CaseHoraire bad = c;
        bad.setDateJour(u"mai"_s);
        QVERIFY(!personalInvitationBytes(p, bad));
    }
};

// The icon tests draw pixmaps, which need a GUI application object, so the macro for tests without
// a GUI wouldn't do. The include after it is needed because the Q_OBJECT class is defined in a
// source file.
QTEST_MAIN(TestCaseHoraireTexts)
#include "tst_casehorairetexts.moc"
