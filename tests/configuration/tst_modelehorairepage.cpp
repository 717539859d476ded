// The weekly schedule template editor driven through its widgets against the
// stand-in: a stored template read back into its rows and chips, the block
// dialog and the removal, the save and its replies, and the guards that keep
// a half-loaded template from being saved over.

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

#include "configuration/modelehorairepage.h"
#include "platform/widgets/chipflow.h"
#include "platform/widgets/loadingoverlay.h"
#include "support/fieldtable.h"
#include "templatefixture.h"

using namespace Qt::StringLiterals;

namespace
{

struct EditorFixture : TemplateFixture {
    EditorFixture()
    {
        store().params.setHreOuverture(u"08:00"_s);
        store().params.setHreFermeture(u"17:00"_s);
    }

    ModeleHorairePageArgs args(const QString &id = u"0"_s, const QString &nom = QString())
    {
        return ModeleHorairePageArgs{.toiletteurs = toiletteurs(),
                                     .nomToiletteur = nom.isEmpty() ? names().first() : nom,
                                     .idModeleHoraire = id,
                                     .params = store().params};
    }

    ModeleHorairePage *page(const QString &id = u"0"_s, const QString &nom = QString())
    {
        return qobject_cast<ModeleHorairePage *>(open(args(id, nom)));
    }

    // A page whose template has loaded.
    ModeleHorairePage *ready(const QString &id = u"0"_s, const QString &nom = QString())
    {
        ModeleHorairePage *p = page(id, nom);
        if (p && !QTest::qWaitFor([p] { return !p->editor().recordLoad().isLoading(); }))
            qWarning("the template did not load");
        return p;
    }

    // A stored template of groomer g (-1: every groomer) with its records
    // ("type debut fin jour label").
    QString addTemplate(const QString &name, int g, const QStringList &records)
    {
        ModeleHoraireInfo m;
        m.setIdModeleHoraire(store().nextId());
        m.setNomModele(name);
        if (g < 0) {
            m.setIdToiletteur(u"-1"_s);
        } else {
            m.setIdToiletteur(store().toiletteurs.at(g).idToiletteur());
            m.setPrenomToiletteur(store().toiletteurs.at(g).prenomToiletteur());
        }
        store().modeles.append(m);
        for (const QString &r : records) {
            const QStringList p = r.split(u' ');
            store().modeleItems.append(ModeleHoraireItemInfo{store().nextId(), m.idModeleHoraire(), p.value(0),
                                                             p.value(1), p.value(2), p.value(3), p.mid(4).join(u' ')});
        }
        return m.idModeleHoraire();
    }

    static QString shown(QWidget *page, const QString &name) { return child<QLineEdit>(page, name)->text(); }

    static QStringList chips(QWidget *page, int day)
    {
        QWidget *strip = child<QWidget>(page, u"blocs%1"_s.arg(day));
        QStringList out;
        if (!strip || !strip->isVisibleTo(page))
            return out;
        for (int i = 0;; ++i) {
            auto *chip = strip->findChild<Chip *>(u"chip%1_%2"_s.arg(day).arg(i));
            if (!chip)
                return out;
            out.append(chip->text());
        }
    }

    static Chip *chip(QWidget *page, int day, int index)
    {
        return page->findChild<Chip *>(u"chip%1_%2"_s.arg(day).arg(index));
    }

    void save(QWidget *page) { child<QToolButton>(page, u"saveText"_s)->click(); }
    static void typeName(QWidget *page, const QString &text)
    {
        QLineEdit *edit = child<QLineEdit>(page, u"nomModele"_s);
        edit->setText(text);
        emit edit->textEdited(text);
    }

    QString posted(const QString &name) { return value(u"updateModeleHoraireSemaineV1.php"_s, name); }
};

using ModeleField = FieldRow<ModeleHoraireEditor>;

// Every field of the week, each with a value of its own: the name, another
// groomer, one day's opening, another day's closing, a third day off and a
// block on a fourth, so a value posted for the wrong day or under another
// name shows.
const QList<ModeleField> &modeleFields()
{
    static const QList<ModeleField> rows{
        {u"nomModele"_s, [](ModeleHoraireEditor &e) { e.setNomModele(u"Semaine d'été"_s); }, u"Semaine d'été"_s},
        {u"idToiletteur"_s, [](ModeleHoraireEditor &e) { e.onSelectToiletteur(u"Marc"_s); }, u"12"_s},
        {u"heuresOuv"_s, [](ModeleHoraireEditor &e) { e.setOuverture(3, u"09:15"_s); },
         u"8.0; 8.0; 8.0; 9.25; 8.0; 8.0; 8.0"_s},
        {u"heuresFerm"_s, [](ModeleHoraireEditor &e) { e.setFermeture(5, u"16:45"_s); },
         u"17.0; 17.0; 17.0; 17.0; 17.0; 16.75; 17.0"_s},
        {u"conges"_s, [](ModeleHoraireEditor &e) { e.setConge(6, true); }, u"0;0;0;0;0;0;1"_s},
        {u"blocs"_s,
         [](ModeleHoraireEditor &e) {
             e.addTag(2);
             QVERIFY(e.confirmBloc(2, 0, u"Dîner"_s, u"12:00"_s, u"13:30"_s));
         },
         u"12.0;13.5;-3;2|"_s},
    };
    return rows;
}

} // namespace

class TestModeleHorairePage : public QObject
{
    Q_OBJECT

private slots:
    // A new template: the settings' hours everywhere, nothing ticked, no
    // strip; saved untouched, it posts the seven fields in order.
    void newModeleHoraire()
    {
        EditorFixture f;
        ModeleHorairePage *page = f.ready();
        QVERIFY2(page, "the registry makes the editor, not a placeholder");
        QCOMPARE(child<QLabel>(page, u"title"_s)->text(), u"Horaire"_s);
        QCOMPARE(f.shown(page, u"nomModele"_s), QString());
        QCOMPARE(f.shown(page, u"nomToiletteur"_s), f.names().first());
        for (int day = 0; day < 7; ++day) {
            QCOMPARE(child<QLabel>(page, u"jourLabel%1"_s.arg(day))->text(),
                     (QStringList{u"DIM"_s, u"LUN"_s, u"MAR"_s, u"MER"_s, u"JEU"_s, u"VEN"_s, u"SAM"_s}.at(day)));
            QCOMPARE(f.shown(page, u"ouverture%1"_s.arg(day)), u"08:00"_s);
            QCOMPARE(f.shown(page, u"fermeture%1"_s.arg(day)), u"17:00"_s);
            QVERIFY(!child<QCheckBox>(page, u"conge%1"_s.arg(day))->isChecked());
            QVERIFY(f.chips(page, day).isEmpty());
        }
        // No field is checked here: the web service refuses the empty name.
        f.save(page);
        QTRY_COMPARE(f.toastText(), u"Erreur de sauvegarde : erreur: descriptif vide"_s);
        QVERIFY(!f.closed.has_value());
        const Fields expected{{u"idModeleHoraire"_s, u"0"_s},
                              {u"idToiletteur"_s, f.ids().first()},
                              {u"nomModele"_s, QString()},
                              {u"heuresOuv"_s, u"8.0; 8.0; 8.0; 8.0; 8.0; 8.0; 8.0"_s},
                              {u"heuresFerm"_s, u"17.0; 17.0; 17.0; 17.0; 17.0; 17.0; 17.0"_s},
                              {u"conges"_s, u"0;0;0;0;0;0;0"_s},
                              {u"blocs"_s, QString()}};
        QCOMPARE(f.fields(u"updateModeleHoraireSemaineV1.php"_s), expected);
    }

    // A stored template shows its hours, its days off and its block chips.
    void storedModeleHoraireShown()
    {
        EditorFixture f;
        const QString id = f.addTemplate(u"Semaine d'hiver"_s, 1,
                                         {u"-1 0 8.5 1"_s, u"-2 17 24 1"_s, u"-3 12 13 1 Dîner"_s,
                                          u"-7 15 15.5 1 Pause"_s, u"-5 9 16 0 Congé"_s, u"-1 0 9 0"_s, u"-2 16 24 0"_s,
                                          u"-5 10 12 6 Congé"_s, u"-3 12 13 7 Dîner"_s});
        ModeleHorairePage *page = f.ready(id);
        QVERIFY(page->editor().recordLoad().isLoaded());
        QCOMPARE(f.shown(page, u"nomModele"_s), u"Semaine d'hiver"_s);
        QCOMPARE(f.shown(page, u"nomToiletteur"_s), f.store().toiletteurs.at(1).prenomToiletteur());
        QCOMPARE(f.shown(page, u"ouverture1"_s), u"08:30"_s);
        QCOMPARE(f.shown(page, u"fermeture1"_s), u"17:00"_s);
        QCOMPARE(f.chips(page, 1), (QStringList{u"Dîner 12:00-13:00"_s, u"Pause 15:00-15:30"_s}));
        QVERIFY(child<QCheckBox>(page, u"conge0"_s)->isChecked());
        QCOMPARE(f.shown(page, u"ouverture0"_s), u"09:00"_s);
        QVERIFY(f.chips(page, 0).isEmpty());
        QVERIFY(!child<QCheckBox>(page, u"conge6"_s)->isChecked());
        QCOMPARE(f.chips(page, 6), QStringList{u"Congé 10:00-12:00"_s});
        QCOMPARE(f.shown(page, u"ouverture3"_s), u"08:00"_s);
    }

    // Saved by the editor and read back, a week comes out as it went in.
    void roundTrip()
    {
        EditorFixture f;
        ModeleHorairePage *page = f.ready(u"0"_s, u"Tous"_s);
        ModeleHoraireEditor &e = page->editor();
        QTRY_VERIFY(!e.typeLabels().isEmpty());
        f.typeName(page, u"Été"_s);
        e.setOuverture(2, u"07:35"_s);
        e.setFermeture(2, u"15:10"_s);
        child<QCheckBox>(page, u"conge6"_s)->click();
        e.addTag(2);
        QVERIFY(e.confirmBloc(2, 0, u"Dîner"_s, u"11:30"_s, u"12:15"_s));
        e.addTag(6);
        QVERIFY(e.confirmBloc(6, 0, u"Pause"_s, u"14:00"_s, u"14:20"_s));
        f.save(page);
        QTRY_COMPARE(*f.closed, std::optional<QString>(u"saved"_s));
        QCOMPARE(f.posted(u"idToiletteur"_s), u"-1"_s);

        const QString id = f.store().modeles.last().idModeleHoraire();
        QCOMPARE(f.store().modeles.last().nomModele(), u"Été"_s);
        f.closed.reset();
        ModeleHorairePage *again = f.ready(id);
        QCOMPARE(f.shown(again, u"nomToiletteur"_s), u"Tous"_s);
        QCOMPARE(f.shown(again, u"ouverture2"_s), u"07:35"_s);
        QCOMPARE(f.shown(again, u"fermeture2"_s), u"15:10"_s);
        QCOMPARE(f.chips(again, 2), QStringList{u"Dîner 11:30-12:15"_s});
        QVERIFY(child<QCheckBox>(again, u"conge6"_s)->isChecked());
        QCOMPARE(f.chips(again, 6), QStringList{u"Pause 14:00-14:20"_s});
        f.save(again);
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(f.posted(u"idModeleHoraire"_s), id);
        QCOMPARE(f.posted(u"blocs"_s), u"11.5;12.25;-3;2|14.0;14.333333333333334;-7;6|"_s);
        QCOMPARE(f.posted(u"conges"_s), u"0;0;0;0;0;0;1"_s);
    }

    // A block through its dialog: "[+]", "annuler", then a type from the
    // menu and twelve presses on the end's plus; then the removal.
    void blockThroughItsDialog()
    {
        EditorFixture f;
        ModeleHorairePage *page = f.ready();
        QTRY_VERIFY(!page->editor().typeLabels().isEmpty());
        child<QPushButton>(page, u"ajout1"_s)->click();
        QCOMPARE(f.chips(page, 1), QStringList{u"éditer"_s});

        QTest::mouseClick(f.chip(page, 1, 0), Qt::LeftButton);
        QTRY_VERIFY(f.shownDialog(u"blocDialog"_s));
        QDialog *d = f.shownDialog(u"blocDialog"_s);
        QCOMPARE(child<QLabel>(d, u"blocTitle"_s)->text(), u"Pause"_s);
        QCOMPARE(child<QLineEdit>(d, u"typeBloc"_s)->text(), QString());
        QCOMPARE(child<QLineEdit>(d, u"heureDebut"_s)->text(), u"12:00"_s);
        QCOMPARE(child<QLineEdit>(d, u"heureFin"_s)->text(), u"12:00"_s);
        QVERIFY(f.press(u"blocDialog"_s, u"annuler"_s));
        QTRY_VERIFY(!f.shownDialog(u"blocDialog"_s));
        QCOMPARE(f.chips(page, 1), QStringList{u"éditer"_s});

        QTest::mouseClick(f.chip(page, 1, 0), Qt::LeftButton);
        QTRY_VERIFY(f.shownDialog(u"blocDialog"_s));
        d = f.shownDialog(u"blocDialog"_s);
        QVERIFY(f.choose(child<QToolButton>(d, u"typeBlocMenu"_s), u"Dîner"_s));
        for (int i = 0; i < 12; ++i)
            child<QToolButton>(d, u"heureFinPlus"_s)->click();
        child<QToolButton>(d, u"heureDebutMoins"_s)->click();
        child<QToolButton>(d, u"heureDebutPlus"_s)->click();
        QVERIFY(f.press(u"blocDialog"_s, u"OK"_s));
        QTRY_COMPARE(f.chips(page, 1), QStringList{u"Dîner 12:00-13:00"_s});
        QCOMPARE(page->editor().jour(1).blocs.first().typeCase(), u"-3"_s);

        // Reopened, it shows what was confirmed.
        QTest::mouseClick(f.chip(page, 1, 0), Qt::LeftButton);
        QTRY_VERIFY(f.shownDialog(u"blocDialog"_s));
        d = f.shownDialog(u"blocDialog"_s);
        QCOMPARE(child<QLineEdit>(d, u"typeBloc"_s)->text(), u"Dîner"_s);
        QCOMPARE(child<QLineEdit>(d, u"heureFin"_s)->text(), u"13:00"_s);
        QVERIFY(f.press(u"blocDialog"_s, u"annuler"_s));
        QTRY_VERIFY(!f.shownDialog(u"blocDialog"_s));

        // Two more chips; the middle one is asked about, kept, then removed.
        child<QPushButton>(page, u"ajout1"_s)->click();
        child<QPushButton>(page, u"ajout1"_s)->click();
        QVERIFY(page->editor().confirmBloc(1, 2, u"Pause"_s, u"15:00"_s, u"15:30"_s));
        QCOMPARE(f.chips(page, 1), (QStringList{u"Dîner 12:00-13:00"_s, u"éditer"_s, u"Pause 15:00-15:30"_s}));
        f.chip(page, 1, 1)->deleteButton()->click();
        QTRY_VERIFY(f.shownDialog(u"doubleActionDialog"_s));
        QCOMPARE(child<QLabel>(f.shownDialog(u"doubleActionDialog"_s), u"dialogTitle"_s)->text(),
                 u"Retirer ce bloc?"_s);
        QVERIFY(f.press(u"doubleActionDialog"_s, u"annuler"_s));
        QTRY_VERIFY(!f.shownDialog(u"doubleActionDialog"_s));
        QCOMPARE(f.chips(page, 1).size(), 3);
        f.chip(page, 1, 1)->deleteButton()->click();
        QTRY_VERIFY(f.shownDialog(u"doubleActionDialog"_s));
        QVERIFY(f.press(u"doubleActionDialog"_s, u"SUPPRIMER"_s));
        QTRY_COMPARE(f.chips(page, 1), (QStringList{u"Dîner 12:00-13:00"_s, u"Pause 15:00-15:30"_s}));

        // The unconfirmed chip was the one removed; an unconfirmed one is not sent.
        child<QPushButton>(page, u"ajout0"_s)->click();
        f.save(page);
        QTRY_VERIFY(f.count(u"updateModeleHoraireSemaineV1.php"_s) == 1);
        QCOMPARE(f.posted(u"blocs"_s), u"12.0;13.0;-3;1|15.0;15.5;-7;1|"_s);
    }

    // "OK" over a type it cannot confirm says why under the type field and
    // stays open with the times picked; the block keeps what it had. Once a
    // listed type is chosen, the same dialog confirms.
    void blockWithoutTypeStaysOpen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("types"); // the slot types: "loaded", "waiting" or "failed"
        QTest::addColumn<QString>("message");
        QTest::newRow("no type") << QString() << u"loaded"_s << u"champ obligatoire"_s;
        QTest::newRow("a label with a trailing blank")
            << u"Dîner "_s << u"loaded"_s << u"Type inexistant : choisissez-en un dans la liste"_s;
        QTest::newRow("types not arrived yet")
            << u"Dîner"_s << u"waiting"_s << u"Chargement des types non-dispo en cours"_s;
        QTest::newRow("types failed") << u"Dîner"_s << u"failed"_s << u"Types non-dispo non chargés : "_s;
    }
    void blockWithoutTypeStaysOpen()
    {
        QFETCH(QString, typed);
        QFETCH(QString, types);
        QFETCH(QString, message);
        EditorFixture f;
        Fault fault;
        if (types == u"waiting"_s)
            fault.delayMs = 1500;
        else if (types == u"failed"_s)
            fault.body = QByteArray("<html>");
        if (types != u"loaded"_s)
            f.service.setFault(u"getTypeCaseNA.php"_s, fault);
        ModeleHorairePage *page = f.ready();
        if (types == u"loaded"_s)
            QTRY_VERIFY(!page->editor().typeLabels().isEmpty());
        else if (types == u"failed"_s)
            QTRY_VERIFY(!f.toastText().isEmpty());
        child<QPushButton>(page, u"ajout2"_s)->click();
        QTest::mouseClick(f.chip(page, 2, 0), Qt::LeftButton);
        QTRY_VERIFY(f.shownDialog(u"blocDialog"_s));
        const QPointer<QDialog> d = f.shownDialog(u"blocDialog"_s);
        child<QLineEdit>(d, u"typeBloc"_s)->setText(typed);
        child<QToolButton>(d, u"heureFinPlus"_s)->click();
        QVERIFY(f.press(u"blocDialog"_s, u"OK"_s));

        QTest::qWait(50);
        QVERIFY2(d && f.shownDialog(u"blocDialog"_s) == d, "the dialog stays open");
        QLabel *error = child<QLabel>(d, u"typeBlocError"_s);
        QVERIFY(error);
        QVERIFY(error->isVisibleTo(d));
        QVERIFY2(error->text().startsWith(message), qPrintable(error->text()));
        QCOMPARE(child<QLineEdit>(d, u"heureFin"_s)->text(), u"12:05"_s);
        QCOMPARE(f.chips(page, 2), QStringList{u"éditer"_s});
        QCOMPARE(page->editor().jour(2).blocs.first().typeCase(), QString());
        if (types != u"loaded"_s) {
            QVERIFY(f.press(u"blocDialog"_s, u"annuler"_s));
            QTRY_VERIFY(!f.shownDialog(u"blocDialog"_s));
            QCOMPARE(f.chips(page, 2), QStringList{u"éditer"_s});
            return;
        }
        QVERIFY(f.choose(child<QToolButton>(d, u"typeBlocMenu"_s), u"Dîner"_s));
        QVERIFY(!error->isVisibleTo(d));
        QVERIFY(f.press(u"blocDialog"_s, u"OK"_s));
        QTRY_VERIFY(!f.shownDialog(u"blocDialog"_s));
        QCOMPARE(f.chips(page, 2), QStringList{u"Dîner 12:00-12:05"_s});
    }

    // On a laptop's window and down to 900x600, the block dialog lies inside
    // the window, centred, its buttons, steppers and type menu in sight;
    // Enter confirms as "OK" does, Escape cancels as "annuler" does.
    void blockDialogInsideTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("1200x800, Enter") << QSize(1200, 800) << int(Qt::Key_Return)
                                         << QStringList{u"Dîner 12:00-12:05"_s};
        QTest::newRow("900x600, Enter") << QSize(900, 600) << int(Qt::Key_Enter) << QStringList{u"Dîner 12:00-12:05"_s};
        QTest::newRow("900x600, Escape") << QSize(900, 600) << int(Qt::Key_Escape) << QStringList{u"éditer"_s};
    }
    void blockDialogInsideTheWindow()
    {
        QFETCH(QSize, window);
        QFETCH(int, key);
        QFETCH(QStringList, chips);
        EditorFixture f;
        f.navigator.resize(window);
        ModeleHorairePage *page = f.ready();
        QTRY_VERIFY(!page->editor().typeLabels().isEmpty());
        f.navigator.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.navigator));
        child<QPushButton>(page, u"ajout1"_s)->click();
        QTest::mouseClick(f.chip(page, 1, 0), Qt::LeftButton);
        QTRY_VERIFY(f.shownDialog(u"blocDialog"_s));
        QDialog *d = f.shownDialog(u"blocDialog"_s);

        const QRect inside = f.navigator.rect();
        const QRect placed(d->mapTo(&f.navigator, QPoint(0, 0)), d->size());
        QVERIFY2(
            inside.contains(placed),
            qPrintable(
                u"dialog at %1,%2 %3x%4"_s.arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
        QVERIFY(qAbs(placed.center().x() - inside.center().x()) <= 1);
        for (const QString &name : {u"blocAnnuler"_s, u"blocOk"_s, u"typeBlocMenu"_s, u"heureDebutMoins"_s,
                                    u"heureDebutPlus"_s, u"heureFinMoins"_s, u"heureFinPlus"_s}) {
            auto *button = child<QAbstractButton>(d, name);
            QVERIFY2(button && button->isVisible(), qPrintable(name));
            const QRect at(button->mapTo(&f.navigator, QPoint(0, 0)), button->size());
            QVERIFY2(inside.contains(at) && placed.contains(at), qPrintable(name));
        }

        QVERIFY(f.choose(child<QToolButton>(d, u"typeBlocMenu"_s), u"Dîner"_s));
        child<QToolButton>(d, u"heureFinPlus"_s)->click();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key(key));
        QTRY_VERIFY(!f.shownDialog(u"blocDialog"_s));
        QCOMPARE(f.chips(page, 1), chips);
    }

    void lastBlockRemovedHidesTheBand()
    {
        EditorFixture f;
        ModeleHorairePage *page = f.ready();
        child<QPushButton>(page, u"ajout4"_s)->click();
        QVERIFY(child<QWidget>(page, u"blocs4"_s)->isVisibleTo(page));
        f.chip(page, 4, 0)->deleteButton()->click();
        QTRY_VERIFY(f.shownDialog(u"doubleActionDialog"_s));
        QVERIFY(f.press(u"doubleActionDialog"_s, u"SUPPRIMER"_s));
        QTRY_VERIFY(!child<QWidget>(page, u"blocs4"_s)->isVisibleTo(page));
        QVERIFY(page->editor().jour(4).blocs.isEmpty());
    }

    // The save's replies: "doublon" and any other text keep the page; the
    // other text follows "Erreur de sauvegarde" directly.
    void saveReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        QTest::newRow("doublon") << QByteArray("doublon") << u"doublon Descriptif Horaire"_s;
        QTest::newRow("other text") << QByteArray("abc") << u"Erreur de sauvegarde : abc"_s;
        QTest::newRow("error status, text kept")
            << QByteArray("erreur: base") << u"Erreur de sauvegarde : erreur: base"_s;
    }
    void saveReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        EditorFixture f;
        Fault fault;
        fault.body = body;
        if (body.startsWith("erreur"))
            fault.status = 500;
        f.service.setFault(u"updateModeleHoraireSemaineV1.php"_s, fault);
        ModeleHorairePage *page = f.ready();
        f.save(page);
        QTRY_COMPARE(f.toastText(), toast);
        QVERIFY(!f.closed.has_value());
        QVERIFY(!child<LoadingOverlay>(page, u"loadingOverlay"_s)->isBusy());
        // Ready for another try.
        f.service.clearFaults();
        f.typeName(page, u"Autre"_s);
        f.save(page);
        QTRY_COMPARE(*f.closed, std::optional<QString>(u"saved"_s));
    }

    // Two presses while the save is under way post once; the overlay covers
    // the form meanwhile and the back arrow still closes with no result.
    void doublePressPostsOnce()
    {
        EditorFixture f;
        Fault slow;
        slow.delayMs = 300;
        f.service.setFault(u"updateModeleHoraireSemaineV1.php"_s, slow);
        ModeleHorairePage *page = f.ready();
        f.typeName(page, u"Deux fois"_s);
        f.save(page);
        child<QToolButton>(page, u"saveIcon"_s)->click();
        f.save(page);
        QVERIFY(child<LoadingOverlay>(page, u"loadingOverlay"_s)->isBusy());
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(f.count(u"updateModeleHoraireSemaineV1.php"_s), 1);
    }

    void transportFailure()
    {
        EditorFixture f;
        Fault drop;
        drop.drop = true;
        f.service.setFault(u"updateModeleHoraireSemaineV1.php"_s, drop);
        ModeleHorairePage *page = f.ready();
        f.save(page);
        QTRY_VERIFY(f.toastText().startsWith(u"Erreur de sauvegarde"_s));
        QVERIFY(!child<LoadingOverlay>(page, u"loadingOverlay"_s)->isBusy());
        QVERIFY(!f.closed.has_value());
        child<QToolButton>(page, u"backButton"_s)->click();
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(*f.closed, std::optional<QString>());
    }

    // A stored template that failed to load, or is still loading, is never
    // saved: the save would replace it with the settings' week.
    void failedLoadBlocksTheSave_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("header status") << u"getModeleHoraireById.php"_s << 500 << QByteArray();
        QTest::newRow("records status") << u"getModeleHoraireItemV1.php"_s << 503 << QByteArray();
        QTest::newRow("records not JSON") << u"getModeleHoraireItemV1.php"_s << 200 << QByteArray("<html>");
        QTest::newRow("header empty") << u"getModeleHoraireById.php"_s << 200 << QByteArray("[]");
    }
    void failedLoadBlocksTheSave()
    {
        QFETCH(QString, script);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        EditorFixture f;
        const QString id = f.addTemplate(u"Stocké"_s, 0, {u"-1 0 9 1"_s, u"-3 12 13 1 Dîner"_s});
        Fault fault;
        fault.status = status;
        if (!body.isEmpty())
            fault.body = body;
        f.service.setFault(script, fault);
        ModeleHorairePage *page = f.ready(id);
        QVERIFY(page->editor().recordLoad().isFailed());
        QTRY_VERIFY(!f.toastText().isEmpty());
        if (status != 200)
            QCOMPARE(f.toastText(), u"Le service a répondu avec le statut %1."_s.arg(status));
        QVERIFY(f.chips(page, 1).isEmpty());
        f.save(page);
        QTRY_VERIFY(f.toastText().startsWith(u"Modèle non chargé"_s));
        QTest::qWait(50);
        QCOMPARE(f.count(u"updateModeleHoraireSemaineV1.php"_s), 0);
        QVERIFY(!f.closed.has_value());
    }

    void saveWaitsForTheLoad()
    {
        EditorFixture f;
        const QString id = f.addTemplate(u"Lent"_s, 0, {u"-1 0 9 1"_s});
        Fault slow;
        slow.delayMs = 300;
        f.service.setFault(u"getModeleHoraireItemV1.php"_s, slow);
        ModeleHorairePage *page = f.page(id);
        QTRY_COMPARE(f.shown(page, u"nomModele"_s), u"Lent"_s);
        f.save(page);
        QCOMPARE(f.toastText(), u"Chargement du modèle en cours"_s);
        QTRY_COMPARE(f.shown(page, u"ouverture1"_s), u"09:00"_s);
        f.save(page);
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(f.count(u"updateModeleHoraireSemaineV1.php"_s), 1);
        QCOMPARE(f.posted(u"heuresOuv"_s), u"8.0; 9.0; 8.0; 8.0; 8.0; 8.0; 8.0"_s);
    }

    // A template whose groomer is no longer listed: a message under the
    // field and nothing sent, until a groomer is chosen. Its header groomer
    // "-1" or "" reads "Tous".
    void toiletteurNotListed()
    {
        EditorFixture f;
        const QString id = f.addTemplate(u"Ancien"_s, 0, {});
        f.store().modeles.last().setPrenomToiletteur(u"Parti"_s);
        ModeleHorairePage *page = f.ready(id);
        QCOMPARE(f.shown(page, u"nomToiletteur"_s), u"Parti"_s);
        f.save(page);
        QLabel *message = child<QLabel>(page, u"nomToiletteurError"_s);
        QTRY_VERIFY(message->isVisibleTo(page));
        QVERIFY(!message->text().isEmpty());
        QTest::qWait(50);
        QCOMPARE(f.count(u"updateModeleHoraireSemaineV1.php"_s), 0);
        QVERIFY(f.choose(child<QToolButton>(page, u"toiletteurMenu"_s), f.names().at(2)));
        QVERIFY(!message->isVisibleTo(page));
        f.save(page);
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(f.posted(u"idToiletteur"_s), f.ids().at(2));
    }

    void headerToiletteurReadsTous_data()
    {
        QTest::addColumn<QString>("idToiletteur");
        QTest::newRow("-1") << u"-1"_s;
        QTest::newRow("empty") << QString();
    }
    void headerToiletteurReadsTous()
    {
        QFETCH(QString, idToiletteur);
        EditorFixture f;
        const QString id = f.addTemplate(u"Pour tous"_s, 0, {});
        f.store().modeles.last().setIdToiletteur(idToiletteur);
        f.store().modeles.last().setPrenomToiletteur(QString());
        ModeleHorairePage *page = f.ready(id);
        QCOMPARE(f.shown(page, u"nomToiletteur"_s), u"Tous"_s);
        f.save(page);
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(f.posted(u"idToiletteur"_s), u"-1"_s);
    }

    // Left by its back arrow or Escape after a change, the page asks first:
    // "Ne pas enregistrer" closes it with no result and sends nothing,
    // "ENREGISTRER" saves it and closes it with "saved". Unchanged, it closes
    // at once with no result.
    void leavingAsksWhenChanged_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("answer"); // "" when nothing is asked
        QTest::addColumn<QString>("result"); // "" for none
        const QString none;
        const QString saved = u"saved"_s;
        for (const bool escape : {false, true}) {
            const char *way = escape ? "Escape" : "back arrow";
            QTest::addRow("%s, a block added, not saved", way)
                << escape << u"bloc"_s << u"Ne pas enregistrer"_s << none;
            QTest::addRow("%s, a block added, saved", way) << escape << u"bloc"_s << u"ENREGISTRER"_s << saved;
            QTest::addRow("%s, a day off ticked, not saved", way)
                << escape << u"congé"_s << u"Ne pas enregistrer"_s << none;
            QTest::addRow("%s, unchanged", way) << escape << QString() << QString() << none;
        }
    }
    void leavingAsksWhenChanged()
    {
        QFETCH(bool, escape);
        QFETCH(QString, change);
        QFETCH(QString, answer);
        QFETCH(QString, result);
        EditorFixture f;
        ModeleHorairePage *page = f.ready(f.addTemplate(u"Semaine"_s, 0, {u"-1 0 9 1"_s}));
        QVERIFY(page->editor().recordLoad().isLoaded());
        if (change == u"bloc"_s)
            child<QPushButton>(page, u"ajout3"_s)->click();
        else if (change == u"congé"_s)
            child<QCheckBox>(page, u"conge3"_s)->click();

        if (escape) {
            f.navigator.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f.navigator));
            child<QLineEdit>(page, u"nomModele"_s)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            child<QToolButton>(page, u"backButton"_s)->click();
        }
        if (answer.isEmpty()) {
            QTRY_VERIFY(f.closed.has_value());
            QVERIFY(UiHelpers::shownDialogTitles().isEmpty());
        } else {
            QTRY_COMPARE(UiHelpers::shownDialogTitles(), QStringList{u"Voulez-vous enregistrer avant de quitter?"_s});
            QVERIFY(!f.closed.has_value());
            UiHelpers::answer(answer);
            QTRY_VERIFY(f.closed.has_value());
        }
        QCOMPARE(*f.closed, result.isEmpty() ? std::optional<QString>() : std::optional<QString>(result));
        QCOMPARE(f.count(u"updateModeleHoraireSemaineV1.php"_s), result.isEmpty() ? 0 : 1);
        if (!result.isEmpty())
            QCOMPARE(f.posted(u"nomModele"_s), u"Semaine"_s);
    }

    // A time field opens the picker on its time; the picked time is written.
    void timeFieldOpensThePicker()
    {
        EditorFixture f;
        ModeleHorairePage *page = f.ready();
        QTest::mouseClick(child<QLineEdit>(page, u"fermeture5"_s), Qt::LeftButton);
        QDialog *picker = nullptr;
        QTRY_VERIFY((picker = f.shownDialog(u"dateTimePicker"_s)));
        picker->reject();
        QTRY_COMPARE(page->editor().jour(5).fermeture, u"17:00"_s);
    }

    // Every field given a value of its own: the save posts each under its
    // own name (one save for all the rows).
    void eachFieldUnderItsName_data() { addFieldRows(modeleFields()); }
    void eachFieldUnderItsName()
    {
        const ModeleField &row = fieldRow(modeleFields());
        EditorFixture &f = m_fields.get();
        const auto &posted = m_fields.postedOnce([&](auto &out) {
            ModeleHorairePage *page = f.ready();
            QVERIFY(page);
            QTRY_VERIFY(!page->editor().typeLabels().isEmpty());
            for (const ModeleField &each : modeleFields())
                each.change(page->editor());
            page->editor().save();
            QTRY_VERIFY(f.closed.has_value());
            out = f.fields(u"updateModeleHoraireSemaineV1.php"_s);
        });
        QCOMPARE(postedValue(posted, row.field), row.posted);
    }

    void init() { m_fields.leaveOthers(); }
    void cleanupTestCase() { m_fields.release(); }

private:
    RowsFixture<EditorFixture> m_fields;
};

QTEST_MAIN(TestModeleHorairePage)
#include "tst_modelehorairepage.moc"
