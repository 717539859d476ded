// The waiting-list screen driven through its widgets against the stand-in:
// the page the registry makes, the title's groomer, the name search and its
// suggestion, the phones' close button, the save and leave paths, and, on
// the main screen, a saved entry in the waiting-list tab and its count.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

#include "attentefixture.h"
#include "clients/attente/attentepage.h"
#include "clients/clientpages.h"
#include "clients/clientseams.h"
#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "foundation/ui/toast.h"
#include "platform/navigation/navigator.h"
#include "platform/widgets/loadingoverlay.h"
#include "platform/widgets/typeaheadfield.h"
#include "support/loadfaults.h"
#include "support/mainscreenfixture.h"
#include "support/pagefixture.h"

using namespace Qt::StringLiterals;

namespace
{

struct AttentePageFixture : PageFixture<AttenteFixture> {
    AttentePageFixture()
    {
        ClientSeams seams;
        seams.webService = web.get();
        installClientPages(pages, seams);
        navigator.resize(700, 1000);
        setToastPace(50);
    }

    // The page on top, its loads still on their way.
    AttentePage *push(const QString &idAttente = u"0"_s) { return PageFixture::push<AttentePage>(start(idAttente)); }

    AttentePage *open(const QString &idAttente = u"0"_s)
    {
        AttentePage *attente = push(idAttente);
        if (attente)
            settle(attente->editor());
        return attente;
    }

    static QStringList entries(QWidget *page, const QString &menu)
    {
        QStringList out;
        for (QAction *a : find<QMenu>(page, menu)->actions())
            out.append(a->text());
        return out;
    }
};

} // namespace

class TestAttentePage : public QObject
{
    Q_OBJECT

private slots:
    // Another groomer's entry: its name in the title, the plain "fixe" field
    // with the swap button, and no search.
    void existingEntry()
    {
        AttentePageFixture f;
        AttentePage *page = f.open(u"801"_s);
        QVERIFY(page);
        QCOMPARE(AttentePageFixture::find<QLabel>(page, u"title"_s)->text(), u"Marc"_s);
        QVERIFY(!AttentePageFixture::find<TypeAheadField>(page, u"rechercheClient"_s)->isVisible());
        QVERIFY(!AttentePageFixture::find<TypeAheadField>(page, u"telCellTypeAhead"_s)->isVisible());
        QLineEdit *fixe = AttentePageFixture::find<QLineEdit>(page, u"telMaison"_s);
        QVERIFY(fixe->isVisible());
        QCOMPARE(fixe->text(), QString());
        QTest::mouseClick(AttentePageFixture::find<QToolButton>(page, u"inverserTel"_s), Qt::LeftButton);
        QCOMPARE(fixe->text(), f.entry(u"801"_s).telCell());
        QVERIFY(page->editor().isChanged());
        // The client note is labelled by the settings.
        QCOMPARE(AttentePageFixture::find<QPlainTextEdit>(page, u"noteClient"_s)->placeholderText(),
                 f.store().params.labelNote1());
        // The address rows follow the settings.
        QCOMPARE(AttentePageFixture::find<QWidget>(page, u"adresse"_s)->isVisible(),
                 f.store().params.afficherAdresse() == u"1"_s);
    }

    // "hel" offers the demo client; choosing her fills the band, her first
    // animal and its services; the close button brings the new client back.
    void searchChooseAndClear()
    {
        AttentePageFixture f;
        AttentePage *page = f.open();
        QVERIFY(page);
        auto *search = AttentePageFixture::find<TypeAheadField>(page, u"rechercheClient"_s);
        QVERIFY(search->isVisible());
        QCOMPARE(AttentePageFixture::find<QLabel>(page, u"bandeauClient"_s)->text(), u" INFO CLIENT"_s);
        QTest::keyClicks(search->lineEdit(), u"h"_s);
        QCOMPARE(search->suggestions(), QStringList{});
        QCOMPARE(search->emptyRow(), u"Aucun résultat"_s);
        QTest::keyClicks(search->lineEdit(), u"el"_s);
        QCOMPARE(search->suggestions(), QStringList{u"Hélène Gauthier\nM:  C:4505559876"_s});
        QListWidget *list = search->suggestionList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTRY_COMPARE(AttentePageFixture::find<QLineEdit>(page, u"nomAnimal"_s)->text(), u"Pompon"_s);
        QCOMPARE(AttentePageFixture::find<QLabel>(page, u"bandeauClient"_s)->text(), u" CLIENT TROUVÉ"_s);
        QCOMPARE(AttentePageFixture::find<QLineEdit>(page, u"prenomClient"_s)->text(), u"Hélène"_s);
        QCOMPARE(AttentePageFixture::find<TypeAheadField>(page, u"telCellTypeAhead"_s)->text(), u"4505559876"_s);
        QVERIFY(AttentePageFixture::find<QLineEdit>(page, u"nomAnimal"_s)->isReadOnly());
        QCOMPARE(AttentePageFixture::find<QLineEdit>(page, u"tempsExtra"_s)->text(), u"15"_s);
        QCOMPARE(AttentePageFixture::find<TypeAheadField>(page, u"raceTypeAhead"_s)->text(), u"Shih Tzu"_s);
        QTRY_COMPARE(AttentePageFixture::entries(page, u"soinsMenuEntries"_s),
                     (QStringList{u"BAIN"_s, u"TOIL"_s, u"GRIF"_s}));
        QCOMPARE(AttentePageFixture::entries(page, u"animalMenuEntries"_s),
                 (QStringList{u"Pompon"_s, u"Cannelle"_s, u"Nouvel animal"_s}));
        QVERIFY(!page->findChild<LoadingOverlay *>(u"loadingOverlay"_s)->isVisible());

        QTest::mouseClick(AttentePageFixture::find<QToolButton>(page, u"telCellTypeAheadClose"_s), Qt::LeftButton);
        QCOMPARE(AttentePageFixture::find<QLabel>(page, u"bandeauClient"_s)->text(), u" NOUVEAU CLIENT"_s);
        QCOMPARE(AttentePageFixture::find<QLineEdit>(page, u"prenomClient"_s)->text(), QString());
        QCOMPARE(AttentePageFixture::find<TypeAheadField>(page, u"telCellTypeAhead"_s)->text(), QString());
        QCOMPARE(AttentePageFixture::find<QLineEdit>(page, u"nomAnimal"_s)->text(), QString());
        QVERIFY(!AttentePageFixture::find<QLineEdit>(page, u"nomAnimal"_s)->isReadOnly());
        QCOMPARE(page->editor().idClient(), u"0"_s);
    }

    // The name search of a new entry never says "Aucun résultat" of a
    // client list it does not have.
    void searchWithoutTheList_data() { addClientListRows(); }

    void searchWithoutTheList()
    {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        AttentePageFixture f;
        f.service.setFault(u"searchClientV2.php"_s, clientListFault(fault));
        AttentePage *page = f.push();
        searchWhileListMissing(f.service, AttentePageFixture::find<TypeAheadField>(page, u"rechercheClient"_s),
                               u"hel"_s, 1, fault, said);
    }

    // An entry that could not be read shows no empty form to fill in and
    // save over it, until "Réessayer" has read it.
    void unreadEntry()
    {
        AttentePageFixture f;
        f.service.setFault(u"getAttenteByIdV1.php"_s, loadFault(u"status 500"_s, 200));
        AttentePage *page = f.push(u"801"_s);
        auto *fixe = AttentePageFixture::find<QLineEdit>(page, u"telMaison"_s);
        failThenRetry(f.service, page, u"getAttenteByIdV1.php"_s, fixe,
                      AttentePageFixture::find<QWidget>(page, u"saveText"_s));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(AttentePageFixture::find<QLabel>(page, u"title"_s)->text(), u"Marc"_s);
        QCOMPARE(AttentePageFixture::find<QPlainTextEdit>(page, u"noteDispo"_s)->toPlainText(),
                 f.entry(u"801"_s).noteDispo());
    }

    // Enter in a phone field fills the first client whose number holds the
    // digits, short as they are.
    void phoneSubmitted()
    {
        AttentePageFixture f;
        AttentePage *page = f.open();
        auto *fixe = AttentePageFixture::find<TypeAheadField>(page, u"telMaisonTypeAhead"_s);
        QTest::keyClicks(fixe->lineEdit(), u"987"_s);
        QCOMPARE(fixe->suggestions(), QStringList{});
        QTest::keyClick(fixe->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(page->editor().idClient(), u"140"_s);
        QCOMPARE(fixe->text(), QString()); // her home number: none
    }

    // Leaving "prix sup" or "min. sup" settles its text; what is no number
    // stays as typed, for the save's check to refuse.
    void extrasSettled_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("price left empty") << u"tarifExtra"_s << QString() << QString();
        QTest::newRow("price with a comma") << u"tarifExtra"_s << u"12,5"_s << u"12.50"_s;
        QTest::newRow("price not a number") << u"tarifExtra"_s << u"abc"_s << u"abc"_s;
        QTest::newRow("minutes left empty") << u"tempsExtra"_s << QString() << u"0"_s;
        QTest::newRow("minutes, a half rounds up") << u"tempsExtra"_s << u"22.5"_s << u"23"_s;
        QTest::newRow("minutes not a number") << u"tempsExtra"_s << u"abc"_s << u"abc"_s;
    }

    void extrasSettled()
    {
        AttentePageFixture f;
        AttentePage *page = f.open();
        QFETCH(QString, field);
        QFETCH(QString, typed);
        auto *edit = AttentePageFixture::find<QLineEdit>(page, field);
        QVERIFY(edit->text().isEmpty());
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QTEST(edit->text(), "shown");
    }

    // The save icon posts and closes with "saved"; an unchanged page closes
    // from the back arrow with no result; a changed one asks first.
    void saveAndLeave_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("result");
        QTest::newRow("save icon") << u"saveIcon"_s << u"saved"_s;
        QTest::newRow("enreg.") << u"saveText"_s << u"saved"_s;
        QTest::newRow("back arrow, unchanged") << u"back"_s << u"<none>"_s;
        QTest::newRow("back arrow, changed: do not save") << u"Ne pas enregistrer"_s << u"cancel"_s;
        QTest::newRow("back arrow, changed: save") << u"ENREGISTRER"_s << u"saved"_s;
    }

    void saveAndLeave()
    {
        AttentePageFixture f;
        AttentePage *page = f.open(u"801"_s);
        QVERIFY(page);
        QFETCH(QString, path);
        if (path.startsWith(u"save"_s)) {
            QTest::mouseClick(AttentePageFixture::find<QToolButton>(page, path), Qt::LeftButton);
        } else {
            if (path != u"back"_s) {
                auto *dispo = AttentePageFixture::find<QPlainTextEdit>(page, u"noteDispo"_s);
                dispo->moveCursor(QTextCursor::End);
                QTest::keyClicks(dispo, u" le soir"_s);
            }
            QTest::mouseClick(AttentePageFixture::find<QToolButton>(page, u"backButton"_s), Qt::LeftButton);
            if (path != u"back"_s)
                UiHelpers::answer(path);
        }
        QTRY_VERIFY(f.closed.has_value());
        QFETCH(QString, result);
        QCOMPARE(f.closed->value_or(u"<none>"_s), result);
        const bool posted = result == u"saved"_s;
        QCOMPARE(f.count(u"updateAttenteV1.php"_s), posted ? 1 : 0);
        if (path == u"ENREGISTRER"_s)
            QCOMPARE(f.entry(u"801"_s).noteDispo(), u"Disponible en semaine le soir"_s);
    }

    // On the main screen: an entry for a new client and one for a demo
    // client, saved from the waiting-list tab's add button, show in the tab
    // and its count.
    void savedEntriesShowInTheTab()
    {
        MainScreenFixture f(FixtureData::Demo);
        ClientSeams seams;
        seams.webService = f.web.get();
        installClientPages(f.app.pages, seams);
        MainCalendar *main = f.open();
        QVERIFY(main);
        ListTab *tab = f.showTab(6);
        QVERIFY(tab);
        const int before = int(tab->list()->tiles().size());
        QCOMPARE(main->listActions().state().nbListeAttente, before);

        const auto add = [&](const std::function<void(AttentePage *)> &fill) {
            main->openAttentePage(AttentePageArgs{.idAttente = u"0"_s,
                                                  .listClientInfo = main->listActions().state().listClientInfo,
                                                  .toiletteurs = main->session().toiletteurs().withTous(),
                                                  .idToiletteur = u"11"_s,
                                                  .params = main->session().params(),
                                                  .idCaseHoraire = u"0"_s});
            auto *page = f.currentPage<AttentePage>();
            QVERIFY(page);
            QTRY_VERIFY(!page->editor().isLoading());
            fill(page);
            QTest::mouseClick(page->findChild<QToolButton *>(u"saveIcon"_s), Qt::LeftButton);
            QTRY_VERIFY(!f.currentPage<AttentePage>());
            QCOMPARE(UiHelpers::toastText(), u"sauvegardé"_s);
        };
        add([](AttentePage *page) {
            AttenteEditor &e = page->editor();
            e.setText(AttenteChamp::TelCell, u"4505550101"_s);
            e.setText(AttenteChamp::Prenom, u"Rose"_s);
            e.setText(AttenteChamp::Nom, u"Nouvelle"_s);
            e.setText(AttenteChamp::NomAnimal, u"Bouboule"_s);
            e.setText(AttenteChamp::TarifExtra, u"0"_s);
            e.setText(AttenteChamp::TempsExtra, u"0"_s);
            QVERIFY(e.submitRace(u"caniche"_s));
            QTRY_VERIFY(!e.codesSoins().isEmpty());
            e.onSelectSoins(u"BAIN"_s);
        });
        add([](AttentePage *page) {
            auto *search = page->findChild<TypeAheadField *>(u"rechercheClient"_s);
            QTest::keyClicks(search->lineEdit(), u"hel"_s);
            search->chooseSuggestion(0);
            QTRY_VERIFY(!page->editor().codesSoins().isEmpty());
            AttentePageFixture::find<QMenu>(page, u"soinsMenuEntries"_s)->actions().at(1)->trigger();
        });
        QTRY_COMPARE(int(tab->list()->tiles().size()), before + 2);
        QTRY_COMPARE(main->listActions().state().nbListeAttente, before + 2);
        const QString shown = MainScreenFixture::tileTexts(tab, before + 1).join(u' ');
        QVERIFY2(shown.contains(u"Hélène"_s), qPrintable(shown));
    }
};

QTEST_MAIN(TestAttentePage)
#include "tst_attentepage.moc"
