// One post per press, for each record editor against the stand-in: presses
// while its save is on its way post nothing more, whatever the editor does
// before it hands the save to the shared tail.

#include <QtTest>
#include <functional>
#include <memory>

#include "clients/animalfixture.h"
#include "clients/attente/attentefixture.h"
#include "clients/clientfixture.h"
#include "configuration/cataloguefixture.h"
#include "configuration/horaireeditor.h"
#include "configuration/paramappeditor.h"
#include "configuration/raceeditor.h"
#include "configuration/soinseditor.h"
#include "editors/casenafixture.h"
#include "reports/depenseeditor.h"
#include "reports/reportsfixture.h"
#include "support/groomers.h"

using namespace Qt::StringLiterals;

namespace
{

// Waits until the editor's loads are over and its form is open; false when
// they never end.
bool loaded(const EditorModel &e)
{
    // The wait spins the event loop, which lets replies arrive. Both flags have to be down at the
    // same poll, and Qt's default limit of five seconds turns a load that hangs into false.
    return QTest::qWaitFor([&e] { return !e.isLoading() && !e.isBusy(); });
}

// Three presses of press, the first one's reply held back: one post of
// script, and the editor done with it.
void pressThrice(ServiceFixture &f, EditorModel &e, const QString &script, const std::function<void()> &press)
{
    // Shows that the caller's edit took hold before the first press. A failing QVERIFY returns
    // from this helper alone, so callers make it their last step.
    QVERIFY(e.isChanged());
    Fault slow;
    // The reply has to be later than the second and third press, or the save would be over and
    // they would no longer test anything. The delay of 200 ms gives them that time.
    slow.delayMs = 200;
    f.service.setFault(script, slow);
    press();
    // The flag has to be up as soon as the first press returns, since the next two follow with no
    // turn of the event loop in between here.
    QVERIFY(e.isSaving());
    press();
    press();
    // The count is read last, once the save is over and the replies are in, so that a late extra
    // post is counted too: three posts for three presses would give 3 here, not 1.
    QTRY_VERIFY(!e.isSaving());
    QVERIFY(f.awaitReplies());
    QCOMPARE(f.count(script), 1);
}

} // namespace

class TestEditorSaves : public QObject
{
    Q_OBJECT
private slots:
    // Each name becomes a row of its own and has to match a branch of onePressOnePost().
    void onePressOnePost_data()
    {
        QTest::addColumn<QString>("editor");
        for (const char *name :
             {"client", "animal", "attente", "casena", "soins", "race", "paramapp", "horaire", "depense"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void onePressOnePost()
    {
        // In the branches that build their editor here, the fixture is declared first, so the
        // editor is destroyed before the web object it was built on.
        QFETCH(QString, editor);
        if (editor == u"client"_s) {
            ClientFixture f;
            auto e = f.ready(f.addClient());
            e->setText(ClientInfo::Field::note, u"Appeler le matin"_s);
            pressThrice(f, *e, u"updateClientV1.php"_s, [&] { e->saveClient(); });
        } else if (editor == u"animal"_s) {
            AnimalFixture f;
            auto e = f.ready(f.addAnimal(u"Rex"_s));
            e->setText(AnimalInfo::Field::note, u"gentil"_s);
            pressThrice(f, *e, u"updateAnimal_V4.php"_s, [&] { e->saveAnimal(); });
        } else if (editor == u"attente"_s) {
            AttenteFixture f;
            auto e = f.ready(f.start(u"801"_s));
            e->setText(AttenteChamp::NoteAnimal, u"nerveux"_s);
            pressThrice(f, *e, u"updateAttenteV1.php"_s, [&] { e->saveFiche(); });
        } else if (editor == u"casena"_s) {
            CaseNaFixture f;
            auto e = f.open(f.start(f.addSlot(u"-3"_s, u"Pause"_s, u"2024-05-01"_s, u"12"_s, u"13"_s)));
            // The note is set only once no load is under way, so the presses that follow meet an
            // editor at rest.
            QVERIFY(loaded(*e));
            e->setNote(u"dîner"_s);
            pressThrice(f, *e, u"updateCaseNA_V5.php"_s, [&] { e->saveFiche(); });
        } else if (editor == u"soins"_s) {
            CatalogueFixture f;
            auto e = std::make_unique<SoinsEditor>(
                *f.web, f.key(), SoinsPageArgs{.idSoins = f.soins(u"BAIN"_s)->idSoins(), .codeSoins = {}});
            e->start();
            // This wait differs from loaded(): it also asks that the lists of races and groomers
            // are held before the edit.
            QVERIFY(
                QTest::qWaitFor([&] { return !e->isLoading() && e->races().isHeld() && e->toiletteurs().isHeld(); }));
            e->setDescSoins(u"Bain complet"_s);
            pressThrice(f, *e, u"updateSoins_V2.php"_s, [&] { e->saveSoins(); });
        } else if (editor == u"race"_s) {
            CatalogueFixture f;
            auto e = std::make_unique<RaceEditor>(*f.web, f.key(), RacePageArgs{.idRace = u"1"_s});
            e->start();
            QVERIFY(loaded(*e));
            e->setPrix(u"30"_s);
            pressThrice(f, *e, u"insertRace.php"_s, [&] { e->saveRace(); });
        } else if (editor == u"paramapp"_s) {
            CatalogueFixture f;
            auto e = std::make_unique<ParamAppEditor>(*f.web, f.key());
            e->start();
            QVERIFY(loaded(*e));
            // The row is tapped before the time is picked, and both calls name it through the same
            // paramRowOf() value.
            e->tapTimeRow(paramRowOf(u"heureFermeture"_s));
            e->pickTime(paramRowOf(u"heureFermeture"_s), u"19:00"_s);
            pressThrice(f, *e, u"updateParam_V8.php"_s, [&] { e->saveFiche(); });
        } else if (editor == u"horaire"_s) {
            ServiceFixture f;
            const HorairePageArgs args{.toiletteurs =
                                           groomers({{u"11"_s, u"Julie"_s}, {u"12"_s, u"Marc"_s}}).withTous(),
                                       .nomToiletteur = u"Julie"_s,
                                       .date = QDateTime(QDate(2024, 5, 15), QTime(0, 0))};
            auto e = std::make_unique<HoraireEditor>(*f.web, f.key(), args);
            e->start();
            QVERIFY(f.awaitReplies());
            // The selection is the only edit made here, so it is what pressThrice() finds changed,
            // and the save is then expected at the deletion script.
            e->onSelectModele(suppressionCasesGrises());
            pressThrice(f, *e, u"deleteCaseNaByDates_V4.php"_s, [&] { e->save(); });
        } else if (editor == u"depense"_s) {
            ReportsFixture f;
            // The date is passed in, so the form does not hang on the day of the run. Storage and
            // maps are lent as raw pointers and stay with the fixture.
            auto e = std::make_unique<DepenseEditor>(*f.web, f.key(),
                                                     DepensePageArgs{.idDepense = u"0"_s, .params = f.store().params},
                                                     QDate(2024, 5, 15), f.storage.get(), f.maps.get());
            e->start();
            QVERIFY(loaded(*e));
            e->setText(DepenseInfo::Field::descDepense, u"Ciseaux"_s);
            e->setText(DepenseInfo::Field::montantDepense, u"20"_s);
            e->setText(DepenseInfo::Field::km, u"0"_s);
            pressThrice(f, *e, u"updateDepense_V1.php"_s, [&] { e->saveDepense(); });
        } else {
            // A row without a branch fails here instead of passing with nothing tested.
            QFAIL("no such editor");
        }
    }
};

QTEST_MAIN(TestEditorSaves)
#include "tst_editorsaves.moc"
