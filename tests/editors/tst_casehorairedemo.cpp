// The demo's path on the main screen with the stand-in's demo data: a new
// appointment made in the editor shows on the calendar once saved, and
// opened again, its changed end is saved.

#include <QComboBox>
#include <QToolButton>

#include "editors/casehorairepage.h"
#include "editors/editorpages.h"
#include "editors/editorseams.h"
#include "foundation/ui/dureefield.h"
#include "platform/widgets/typeaheadfield.h"
#include "support/groomers.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;

namespace
{

// Gathers the ids whichever way the calendar is laid out, as one view or as columns. A view that
// does not exist is skipped, so the test need not know the layout.
QStringList calendarIds(MainScreenFixture &f)
{
    QStringList ids;
    if (ScheduleView *single = f.singleView())
        ids += MainScreenFixture::shownIds(single);
    for (int i = 0; i < 3; ++i) {
        if (ScheduleView *column = f.columnView(i))
            ids += MainScreenFixture::shownIds(column);
    }
    return ids;
}

} // namespace

// One long test, because its second half opens the appointment that its first half saved, in the
// same fixture and store.
class TestCaseHoraireDemo : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the test, which types into the duration's minutes field and must not depend
    // on a display mode kept from an earlier run.
    void initTestCase() { DureeField::forgetStoredMode(); }

    void newThenEdited()
    {
        MainScreenFixture f(FixtureData::Demo);
        // The editor pages are registered before the screen is opened and asked for one. They
        // share the fixture's web client and service address, so a save from the editor lands in
        // the same store that the calendar reads.
        installEditorPages(f.app.pages, EditorSeams{f.web.get(), f.service.baseUrl(), u"demo-bucket"_s, {}, {}});
        MainCalendar *main = f.open();
        QVERIFY(main);
        const Toiletteurs toiletteurs = main->session().toiletteurs().withTous();
        const QStringList ids = idsOf(toiletteurs);
        const QDateTime start(QDate(2024, 5, 16), QTime(19, 0));
        // The groomer the calendar shows (all of them: the first one).
        const QString toiletteur = main->calendar().state().toiletteurs.idToiletteur == u"1001"_s
                                       ? u"11"_s
                                       : main->calendar().state().toiletteurs.idToiletteur;
        QVERIFY(ids.contains(toiletteur));
        // The id "0" asks for a new appointment. The client list is left empty on purpose: the
        // editor has to load it itself, which the wait below checks.
        main->openCaseHorairePage(CaseHorairePageArgs{.idCaseHoraire = u"0"_s,
                                                      .listClientInfo = {},
                                                      .toiletteurs = toiletteurs,
                                                      .idToiletteur = toiletteur,
                                                      .start = start,
                                                      .params = f.service.store().params,
                                                      .idAttente = u"0"_s,
                                                      .idClient = {},
                                                      .nomAnimal = {},
                                                      .codeSoins = {}});
        auto *page = f.currentPage<CaseHorairePage>();
        QVERIFY(page);
        // Clients and breeds load after the page is shown. Typing before they are there would
        // search an empty list.
        QTRY_COMPARE(page->editor().listClientInfo().size(), f.service.store().clients.size());
        QTRY_VERIFY(!page->editor().listRaceInfo().isEmpty());
        auto *search = page->findChild<TypeAheadField *>(u"rechercheClient"_s);
        QTest::keyClicks(search->lineEdit(), u"Éric"_s);
        QTest::keyClick(search->lineEdit(), Qt::Key_Return);
        // Return takes the client found, and the editor fills in the animal. "Rocky" shows that
        // the accented query reached the right client.
        QTRY_COMPARE(page->editor().text(Champ::nomAnimal), u"Rocky"_s);
        auto *soins = page->findChild<QComboBox *>(u"soinsMenu"_s);
        // The services on offer depend on the animal's breed, so BAIN can be chosen only after a
        // further load.
        QTRY_VERIFY(soins->findText(u"BAIN"_s) >= 0);
        // The signal is emitted by hand because Qt sends textActivated for a user's choice, not
        // when code changes the current index.
        emit soins->textActivated(u"BAIN"_s);
        // Taken before the save, so that a higher count later proves a reload that the save caused
        // and not the loading at the start.
        const int loads = f.count(u"getCaseHoraireByToiletteurV14.php"_s);
        QTest::mouseClick(page->findChild<QToolButton *>(u"saveButton"_s), Qt::LeftButton);
        // Éric is on the waiting list: taken off it.
        const int counts = f.count(u"getNbAttente_V1.php"_s);
        MainScreenFixture::answer(u"Oui"_s);
        // The page closes once the save is through, so the counts and the toast below are read
        // after that point.
        QTRY_VERIFY(!f.currentPage<CaseHorairePage>());
        QCOMPARE(f.count(u"deleteAttente.php"_s), 1);
        QTRY_VERIFY(f.count(u"getNbAttente_V1.php"_s) > counts);
        QCOMPARE(MainScreenFixture::toastText(), u"sauvegardé"_s);

        // The stand-in keeps it and the calendar's reload shows it.
        QString idNew;
        // The new id is chosen by the service, so the appointment is found by day, start and
        // animal. Hours are stored with four decimals: 19:00 is "19.0000".
        for (const CaseHoraire &c : f.service.store().cases) {
            if (c.dateJour() == u"2024-05-16"_s && c.hreDebut() == u"19.0000"_s && c.nomAnimal() == u"Rocky"_s)
                idNew = c.idCaseHoraire();
        }
        QVERIFY(!idNew.isEmpty());
        QTRY_VERIFY(f.count(u"getCaseHoraireByToiletteurV14.php"_s) > loads);
        // The higher count shows that a reload was asked for, not that it is drawn. The calendar
        // is left to settle before its ids are read.
        QVERIFY(f.settle());
        QTRY_VERIFY(calendarIds(f).contains(idNew));

        // Opened again: a new end, saved under the same id.
        main->openCaseHorairePage(CaseHorairePageArgs{.idCaseHoraire = idNew,
                                                      .listClientInfo = {},
                                                      .toiletteurs = toiletteurs,
                                                      .idToiletteur = toiletteur,
                                                      .start = start,
                                                      .params = f.service.store().params,
                                                      .idAttente = u"0"_s,
                                                      .idClient = {},
                                                      .nomAnimal = {},
                                                      .codeSoins = {}});
        // The first page has closed, so the pointer must be taken again from the page now on top.
        page = f.currentPage<CaseHorairePage>();
        QVERIFY(page);
        QTRY_VERIFY(!page->editor().isLoading());
        // The services are awaited along with the appointment, since the save checks the form
        // against that list.
        QTRY_VERIFY(page->editor().listCodeSoins().contains(u"BAIN"_s));
        QCOMPARE(page->findChild<QLineEdit *>(u"dateDebut"_s)->text(), u"2024-05-16 19:00"_s);
        QLineEdit *duree = page->findChild<DureeField *>(u"duree"_s)->minutesModeField();
        // The field already holds the stored duration. Selecting it all makes the typed 45 replace
        // it, not extend it.
        duree->selectAll();
        QTest::keyClicks(duree, u"45"_s);
        QTest::mouseClick(page->findChild<QToolButton *>(u"saveButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!f.currentPage<CaseHorairePage>());
        // The same id shows that the appointment was updated and not saved as a second one.
        QCOMPARE(f.lastValue(u"updateFicheRDV_V9.php"_s, u"idCaseHoraire"_s), idNew);
        // The end is read from the store after the save: 19 + 45 / 60 = 19.75, kept as "19.7500".
        for (const CaseHoraire &c : f.service.store().cases) {
            if (c.idCaseHoraire() == idNew)
                QCOMPARE(c.hreFin(), u"19.7500"_s);
        }
    }
};

QTEST_MAIN(TestCaseHoraireDemo)
#include "tst_casehorairedemo.moc"
