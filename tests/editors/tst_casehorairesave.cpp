// The editor's save driven through its page against the stand-in: the form
// posted field by field, each answer of the free-slot check, the save's
// replies and the page's result, the waiting-list question and its move
// notice, one post per press, the photos' storage calls and a failed request.

#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

#include "foundation/service/replycheck.h"
#include "foundation/ui/dureefield.h"
#include "pagefixture.h"
#include "platform/widgets/loadingoverlay.h"
#include "support/fieldtable.h"
#include "support/halfcents.h"

using namespace Qt::StringLiterals;

// Lets a Fault be stored in a QTest data column and fetched again, as photosAfterSuccess does with
// its "fault" column.
Q_DECLARE_METATYPE(Fault)

namespace
{

// The script names serve both to set a fault on a request and to count or read it in the service's
// log, so a changed script name has to be changed here as well.
const QString check = u"getToiletteursLibresPension.php"_s;
const QString save = u"updateFicheRDV_V9.php"_s;

// "name=value" of each field of the first request to script.
QStringList posted(CaseHorairePageFixture &f, const QString &script)
{
    // The order of the request is kept, so a comparison with an expected list checks the order of
    // the fields as well as their values. The "license" field is not among them: savedFields
    // expects 38 entries here and counts 39 in the raw log.
    QStringList out;
    for (const auto &[name, value] : f.firstFields(script))
        out.append(name + u'=' + value);
    return out;
}

Fault bodyFault(const QByteArray &body)
{
    Fault fault;
    fault.body = body;
    return fault;
}

Fault delayFault(int ms)
{
    Fault fault;
    fault.delayMs = ms;
    return fault;
}

Fault dropFault()
{
    Fault fault;
    fault.drop = true;
    return fault;
}

void setDuree(CaseHorairePage *page, const QString &minutes)
{
    // The duration is typed in the field's minutes editor, so the argument is a number of minutes:
    // "40" on a 9:20 start ends at 10:00. Selecting all first makes the keys replace the old value
    // instead of adding to it.
    QLineEdit *field = CaseHorairePageFixture::find<DureeField>(page, u"duree"_s)->minutesModeField();
    field->selectAll();
    QTest::keyClicks(field, minutes);
}

// The index is the entry's position in the menu. Entry 0 takes the border off (the label reads
// "Bordure" and an empty colour is posted) and entry 3 is "Nouveau client", posted as #EDEA63.
// Reordering the menu breaks the tests that use these numbers.
void chooseBorder(CaseHorairePage *page, int index)
{
    auto *menu = CaseHorairePageFixture::find<QToolButton>(page, u"borderMenu"_s)->menu();
    menu->actions().at(index)->trigger();
}

// Returns right after the click, while the free-slot check and the save are still to come. Callers
// wait for the page to close, for a dialog or for a request count before they check a result.
void pressSave(CaseHorairePage *page)
{
    QTest::mouseClick(CaseHorairePageFixture::find<QToolButton>(page, u"saveButton"_s), Qt::LeftButton);
}

// A new appointment for Marie Bouchard's Filou, a bath, from the client panel.
CaseHorairePage *openReady(CaseHorairePageFixture &f,
                           const QDateTime &start = QDateTime(QDate(2024, 5, 15), QTime(9, 20)))
{
    // The start has to be set before the page opens. The client is given by id but the animal by
    // name alone, and the page finds the animal's id itself: savedFields expects idAnimal=500 for
    // Filou.
    CaseHorairePageArgs a = f.args();
    a.start = start;
    a.idClient = u"100"_s;
    a.nomAnimal = u"Filou"_s;
    a.codeSoins = u"BAIN"_s;
    CaseHorairePage *page = f.open(a);
    // On failure the QTRY macros leave the enclosing function with a plain return, which does not
    // compile in a function that returns a pointer. The lambda gives them a void function to
    // leave. A failed wait therefore still returns the page, with the test already marked as
    // failed.
    [&] {
        // Three things arrive on their own: the chosen service, the rest of the load and the
        // photo's local file. A save pressed before all three are in could post a half-filled
        // form, such as one without image1.
        QTRY_COMPARE(page->editor().text(Champ::codeSoins), u"BAIN"_s);
        QTRY_VERIFY(!page->editor().isLoading());
        QTRY_VERIFY(!page->editor().imagePath1().isEmpty());
    }();
    return page;
}

// Marie Bouchard's Filou (a Caniche), a bath on 2024-05-15 from 9:30 to
// 11:15 with Sophie, bordered "Urgent": the appointment the field tables edit.
QString fieldsCaseHoraire(EditorFixture &f)
{
    const ClientInfo marie = f.store().clients.first();
    CaseHoraire &slot = f.store().cases.first();
    slot.setIdClient(marie.idClient());
    slot.setPrenomClient(marie.prenomClient());
    slot.setNomClient(marie.nomClient());
    slot.setTelCell(marie.telCell());
    slot.setTelMaison(QString());
    slot.setIdAnimal(u"500"_s);
    slot.setNomAnimal(u"Filou"_s);
    slot.setDateJour(u"2024-05-15"_s);
    // Hours are stored as decimal numbers: 9.5 is 9:30 and 11.25 is 11:15, a span of 1.75 hours or
    // 105 minutes.
    slot.setHreDebut(u"9.5"_s);
    slot.setHreFin(u"11.25"_s);
    slot.setCodeDisplay(u"BAIN"_s);
    slot.setPrixFinal(u"80"_s);
    slot.setTip(u"2"_s);
    slot.setBorderColor(u"#e00e0e"_s);
    slot.setIdToiletteur(u"13"_s);
    slot.setPrenomToiletteur(u"Sophie"_s);
    return slot.idCaseHoraire();
}

// The appointment read whole: the record, its animals, services and extras.
std::unique_ptr<CaseHoraireEditor> readCaseHoraire(EditorFixture &f)
{
    // Each call writes the stored appointment again before reading it, so a row starts from the
    // same values even when an earlier row saved its own into the shared store.
    CaseHorairePageArgs s = f.start(fieldsCaseHoraire(f));
    s.idToiletteur = u"13"_s;
    auto editor = f.open(s);
    CaseHoraireEditor *e = editor.get();
    // The record and the list of services come in separate replies, so the end of loading alone is
    // not enough. On a timeout only a warning is printed and the editor is returned as it stands,
    // leaving the caller's own checks to fail.
    if (!QTest::qWaitFor(
            [e] { return !e->isLoading() && e->recordLoad().isLoaded() && e->listCodeSoins().contains(u"TOIL"_s); }))
        qWarning("the appointment was not read");
    return editor;
}

// The appointment of fieldsCaseHoraire as a grooming at 97.00, opened with
// the client panel's choices (Chantal Lavoie's Moka, a bath) or without them,
// once its services are in (when a chosen service would be applied).
CaseHorairePage *openToilettage(CaseHorairePageFixture &f, bool panel)
{
    // The reference and fieldsCaseHoraire reach the same stored appointment, so the two setters
    // below replace the bath at 80 that the helper has just written. The times stay at 9:30 to
    // 11:15.
    CaseHoraire &slot = f.store().cases.first();
    fieldsCaseHoraire(f);
    slot.setCodeDisplay(u"TOIL"_s);
    slot.setPrixFinal(u"97"_s);
    CaseHorairePageArgs a = f.args(slot.idCaseHoraire());
    a.idToiletteur = u"13"_s;
    // These choices differ from the stored appointment in client, animal and service. If one of
    // them were applied, it would show as client 102, Moka or BAIN instead of 100, Filou and TOIL.
    if (panel) {
        a.idClient = u"102"_s;
        a.nomAnimal = u"Moka"_s;
        a.codeSoins = u"BAIN"_s;
    }
    CaseHorairePage *page = f.open(a);
    CaseHoraireEditor *e = &page->editor();
    if (!QTest::qWaitFor([e] {
            return !e->isLoading() && e->recordLoad().isLoaded() && e->listCodeSoins().contains(u"TOIL"_s) &&
                   !e->imagePath1().isEmpty();
        }))
        qWarning("the appointment was not read");
    return page;
}

using CaseField = FieldRow<CaseHoraireEditor>;

// The expected value is the typed one unless another is given. The test is on a null string, not
// an empty one, so a row can still expect an empty field by passing an empty literal. The lambda
// holds copies because the rows outlive this call.
CaseField typed(const QString &field, Champ champ, const QString &value, const QString &posted = QString())
{
    return {field, [champ, value](CaseHoraireEditor &e) { e.edit(champ, value); }, posted.isNull() ? value : posted};
}

// Every field of the form the save posts, each with a value of its own.
const QList<CaseField> &caseHoraireFields()
{
    // Rows whose posted form differs from the typed one give both: 15 minutes go as 0.25 hour, a
    // start at 13:10 as 13.1667 (13 + 10/60), and 50 minutes from there as an end of 14.0000. Race
    // and service are chosen by name or code and posted by id. eachFieldUnderItsName applies all
    // the rows to one editor in this order, so the end hour depends on the date rows too. A new
    // row needs a value unlike the stored one, or eachFieldMarksTheCaseHoraire sees no change.
    static const QList<CaseField> rows{
        typed(u"telCell"_s, Champ::telCell, u"5145550111"_s),
        typed(u"telMaison"_s, Champ::telMaison, u"4505550122"_s),
        typed(u"prenomClient"_s, Champ::prenomClient, u"Aline"_s),
        typed(u"nomClient"_s, Champ::nomClient, u"Bérubé"_s),
        typed(u"adresseDep"_s, Champ::adresse, u"3 rue Cormier, Granby"_s),
        typed(u"courriel"_s, Champ::courriel, u"aline@exemple.test"_s),
        typed(u"noteClient"_s, Champ::noteClient, u"note un"_s),
        typed(u"noteClient2"_s, Champ::noteClient2, u"note deux"_s),
        typed(u"noteClient3"_s, Champ::noteClient3, u"note trois"_s),
        typed(u"noteClient4"_s, Champ::noteClient4, u"note quatre"_s),
        typed(u"nomAnimal"_s, Champ::nomAnimal, u"Bijou"_s),
        typed(u"idRace"_s, Champ::race, u"Golden Retriever"_s, u"3"_s),
        typed(u"noteAnimal"_s, Champ::noteAnimal, u"note animal"_s),
        {u"toiletteurPref"_s, [](CaseHoraireEditor &e) { e.onSelectToiletteur(u"Julie"_s); }, u"Julie"_s},
        typed(u"tarifExtra"_s, Champ::tarifExtra, u"6.75"_s),
        typed(u"soinsTempsExtra"_s, Champ::tempsExtra, u"15"_s, u"0.25"_s),
        typed(u"idSoins"_s, Champ::codeSoins, u"TOIL"_s, u"2"_s),
        typed(u"prixFinal"_s, Champ::prixFinal, u"71.50"_s),
        typed(u"dateJour"_s, Champ::dateDebut, u"2024-05-16 13:10"_s, u"2024-05-16"_s),
        typed(u"hreDebut"_s, Champ::dateDebut, u"2024-05-16 13:10"_s, u"13.1667"_s),
        typed(u"hreFin"_s, Champ::duree, u"50"_s, u"14.0000"_s),
        typed(u"noteRDV"_s, Champ::noteRdv, u"note rdv"_s),
        {u"typePaiement"_s, [](CaseHoraireEditor &e) { e.onSelectTypePaiement(u"crédit"_s); }, u"crédit"_s},
        typed(u"tip"_s, Champ::tip, u"3.25"_s),
        {u"borderColor"_s, [](CaseHoraireEditor &e) { e.onSelectBorder(3); }, u"#EDEA63"_s},
    };
    return rows;
}

} // namespace

// The page tests build a fixture per row, or two where they compare two openings, so no store, log
// or fault passes between them. The field-table tests work on the editor without its page and
// share m_fields.
class TestCaseHoraireSave : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, so a mode kept by an earlier run does not decide how the
    // duration fields open.
    void initTestCase() { DureeField::forgetStoredMode(); }

    void init()
    {
        // The toast outlives the page that raised it. One left by the row before would be read by
        // saveReplies, which expects no toast after a plain success, or would end the wait for a
        // toast in photosAfterSuccess too early.
        ToastView::dismiss();
        m_fields.leaveOthers();
    }

    // The 39 fields in order, for a new and for an existing appointment.
    void savedFields_data()
    {
        // The two rows take different ways in: the new appointment is filled from the client panel
        // and the client's file, the existing one from its own stored record.
        QTest::addColumn<bool>("existant");
        QTest::newRow("new") << false;
        QTest::newRow("existing") << true;
    }
    void savedFields()
    {
        QFETCH(bool, existant);
        CaseHorairePageFixture f;
        const ClientInfo marie = f.store().clients.first();
        CaseHorairePage *page = nullptr;
        QString idCase = u"0"_s;
        if (!existant) {
            page = openReady(f);
            // 9:20 plus 40 minutes ends at 10:00, posted as 9.3333 and 10.0000. The typed duration
            // replaces whatever the bath would have set.
            setDuree(page, u"40"_s);
            chooseBorder(page, 3);
            QCOMPARE(f.find<QLabel>(page, u"borderColorName"_s)->text(), u"Nouveau client"_s);
        } else {
            CaseHoraire &slot = f.store().cases.first();
            idCase = slot.idCaseHoraire();
            slot.setIdClient(marie.idClient());
            slot.setPrenomClient(marie.prenomClient());
            slot.setNomClient(marie.nomClient());
            slot.setTelCell(marie.telCell());
            slot.setTelMaison(u""_s);
            slot.setCourriel(marie.courriel());
            slot.setAdresseDep(marie.adresseDep());
            // An existing appointment carries its own client notes, which are posted from the
            // record. The new one posts the note of the client's file as noteClient.
            slot.setNoteClient(u"Client fidèle"_s);
            slot.setNoteClient2(u"Allergique"_s);
            slot.setNoteClient3(QString());
            slot.setNoteClient4(QString());
            slot.setIdAnimal(u"500"_s);
            slot.setNomAnimal(u"Filou"_s);
            slot.setDateJour(u"2024-05-15"_s);
            slot.setHreDebut(u"9.5"_s);
            slot.setHreFin(u"11.25"_s);
            slot.setCodeDisplay(u"BAIN"_s);
            slot.setPrixFinal(u"80"_s);
            slot.setTip(u"2"_s);
            slot.setTypePaiement(u"débit"_s);
            slot.setNoteRDV(u"Calme\nà l'arrivée"_s);
            slot.setBorderColor(u"#e00e0e"_s);
            slot.setIdToiletteur(u"13"_s);
            slot.setPrenomToiletteur(u"Sophie"_s);
            // Extras of this appointment already in the store are removed first, so the single
            // "Parfum" is the whole of listSoinsExtra and the wait for a size of 1 below can be
            // exact.
            f.store().soinsExtras.removeIf([&](const SoinsExtraInfo &e) { return e.idCaseHoraire() == idCase; });
            f.store().soinsExtras.append({u"9001"_s, idCase, u"Parfum"_s, u"+"_s, u"5.00"_s, u"0"_s});
            CaseHorairePageArgs a = f.args(idCase);
            a.idToiletteur = u"13"_s;
            page = f.open(a);
            // The record, the services, the photo and the extras each have their own wait. Saving
            // before the extras are in could post an empty listSoinsExtra.
            QTRY_VERIFY(!page->editor().isLoading());
            QTRY_VERIFY(page->editor().listCodeSoins().contains(u"BAIN"_s));
            QTRY_VERIFY(!page->editor().imagePath1().isEmpty());
            QTRY_COMPARE(page->editor().listSoinsExtraInfo().size(), 1);
            // The stored colour #e00e0e has to be recognised as "Urgent" first. Otherwise taking
            // the border off would prove nothing, as the label might have read "Bordure" from the
            // start.
            QCOMPARE(f.find<QLabel>(page, u"borderColorName"_s)->text(), u"Urgent"_s);
            chooseBorder(page, 0);
            QCOMPARE(f.find<QLabel>(page, u"borderColorName"_s)->text(), u"Bordure"_s);
        }
        // Read while the page is still open and before the save, so the posted amount is compared
        // with what the user had on screen.
        const QString avTx = shown(page, u"prixAvTx"_s);
        pressSave(page);
        // The page's result is an optional inside an optional: the outer one tells that the page
        // closed, the inner one holds the text it closed with, if there is one.
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(f.count(check), 1);
        QCOMPARE(f.count(save), 1);

        // The fields are compared in posting order. In the existing row prixAvTx is the price with
        // its taxes: 80.00 x (1 + 0.05 + 0.09975) = 91.98, so the animal's 5.00 and the 5.00 extra
        // are posted on their own and not added in. The extra goes as sign, name, price and a last
        // field, closed by "~". In the new row 60.00 comes to 68.985, halfway between two cents,
        // so the amount shown on the page is used; recuAmounts covers such prices.
        const QStringList expected = existant ? QStringList{u"idCaseHoraire="_s + idCase,
                                                            u"dateJour=2024-05-15"_s,
                                                            u"hreDebut=9.5000"_s,
                                                            u"hreFin=11.2500"_s,
                                                            u"idAnimal=500"_s,
                                                            u"idRace=1"_s,
                                                            u"nomAnimal=Filou"_s,
                                                            u"noteAnimal="_s,
                                                            u"codeDifficulte="_s,
                                                            u"codeDeg="_s,
                                                            u"soinsTempsExtra=0.0"_s,
                                                            u"tarifExtra=5.00"_s,
                                                            u"idClient=100"_s,
                                                            u"prenomClient=Marie"_s,
                                                            u"nomClient=Bouchard"_s,
                                                            u"telMaison="_s,
                                                            u"telCell="_s + marie.telCell(),
                                                            u"noteClient=Client fidèle"_s,
                                                            u"noteClient2=Allergique"_s,
                                                            u"noteClient3="_s,
                                                            u"noteClient4="_s,
                                                            u"courriel="_s + marie.courriel(),
                                                            u"adresseDep="_s + marie.adresseDep(),
                                                            u"idToiletteur=13"_s,
                                                            u"noteRDV=Calme\nà l'arrivée"_s,
                                                            u"prixFinal=80.00"_s,
                                                            u"prixAvTx=91.98"_s,
                                                            u"tauxTPS=0.05"_s,
                                                            u"tauxTVQ=0.09975"_s,
                                                            u"proprioPresent=0"_s,
                                                            u"idSoins=1"_s,
                                                            u"toiletteurPref="_s,
                                                            u"listSoinsExtra=+;Parfum;5.00;0~"_s,
                                                            u"borderColor="_s,
                                                            u"image1=filou-1.png"_s,
                                                            u"image2="_s,
                                                            u"typePaiement=débit"_s,
                                                            u"tip=2.00"_s}
                                              : QStringList{u"idCaseHoraire=0"_s,
                                                            u"dateJour=2024-05-15"_s,
                                                            u"hreDebut=9.3333"_s,
                                                            u"hreFin=10.0000"_s,
                                                            u"idAnimal=500"_s,
                                                            u"idRace=1"_s,
                                                            u"nomAnimal=Filou"_s,
                                                            u"noteAnimal="_s,
                                                            u"codeDifficulte="_s,
                                                            u"codeDeg="_s,
                                                            u"soinsTempsExtra=0.0"_s,
                                                            u"tarifExtra=5.00"_s,
                                                            u"idClient=100"_s,
                                                            u"prenomClient=Marie"_s,
                                                            u"nomClient=Bouchard"_s,
                                                            u"telMaison="_s + marie.telMaison(),
                                                            u"telCell="_s + marie.telCell(),
                                                            u"noteClient="_s + marie.note(),
                                                            u"noteClient2="_s,
                                                            u"noteClient3="_s,
                                                            u"noteClient4="_s,
                                                            u"courriel="_s + marie.courriel(),
                                                            u"adresseDep="_s + marie.adresseDep(),
                                                            u"idToiletteur=12"_s,
                                                            u"noteRDV="_s,
                                                            u"prixFinal=60.00"_s,
                                                            u"prixAvTx="_s + avTx,
                                                            u"tauxTPS=0.05"_s,
                                                            u"tauxTVQ=0.09975"_s,
                                                            u"proprioPresent=0"_s,
                                                            u"idSoins=1"_s,
                                                            u"toiletteurPref="_s,
                                                            u"listSoinsExtra="_s,
                                                            u"borderColor=#EDEA63"_s,
                                                            u"image1=filou-1.png"_s,
                                                            u"image2="_s,
                                                            u"typePaiement="_s,
                                                            u"tip=0.00"_s};
        // One comparison of whole lists, so a field added, dropped, renamed or moved in the form
        // fails here, and both lists above have to follow the change.
        QCOMPARE(posted(f, save), expected);
        // "license" first, then the 38 fields above, and nothing else.
        QList<LoggedRequest> saves = f.service.requestLog();
        // Works on a copy of the log, so dropping the other scripts' requests does not disturb the
        // fixture's own counts.
        saves.removeIf([](const LoggedRequest &r) { return r.script != save; });
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves.first().fields.size(), 39);
        QCOMPARE(saves.first().fields.first().first, u"license"_s);
        // The new row's expected list is built from avTx itself, so an amount that was never
        // computed would match its own zero. This line rules that out.
        QVERIFY(avTx != u"0.00"_s);
        // The stand-in keeps it: the calendar's load of that day shows it.
        const QList<CaseHoraire> day =
            f.store().casesBetween(existant ? u"13"_s : u"12"_s, QDate(2024, 5, 15), QDate(2024, 5, 15));
        // The query is limited to the groomer the save was posted under and to that one day, so an
        // appointment stored under another groomer or date would be missing here.
        QCOMPARE(day.size(), 1);
        QCOMPARE(day.first().nomAnimal(), u"Filou"_s);
    }

    // "Av Taxes" and the second amount a save posts: the price and its taxes
    // as the receipt prints them, and where prices include the taxes, the
    // amount before taxes that with them makes up the price.
    void recuAmounts_data() { addHalfCentBillRows(); }
    void recuAmounts()
    {
        QFETCH(QString, prix);
        QFETCH(QString, total);
        // Both directions use the same pair of amounts. With taxes added, prix is typed and total
        // is shown; with taxes included, total is typed and prix is shown. With 80.00 and 91.98,
        // for example, typing 91.98 in the second pass has to give 80.00.
        for (const bool included : {false, true}) {
            // A fresh fixture for each pass: the rates must be in the store before the page opens,
            // and the first pass has already closed its page.
            CaseHorairePageFixture f;
            // A negative rate is how the settings say that prices include the taxes. Its size is
            // still the rate, 5 % and 9.975 %.
            if (included) {
                f.store().params.setTauxTPS(u"-0.05"_s);
                f.store().params.setTauxTVQ(u"-0.09975"_s);
            }
            CaseHorairePage *page = openReady(f);
            auto *field = f.find<QLineEdit>(page, u"prixFinal"_s);
            // Focus is granted through the event loop, so the test waits for it before typing.
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            field->selectAll();
            QTest::keyClicks(field, included ? total : prix);
            // Leaving the price field commits the typed text, after which the second amount can be
            // read from the page. commasPostedAsPoints covers the save pressed without leaving the
            // field.
            auto *other = f.find<QLineEdit>(page, u"prenomClient"_s);
            other->setFocus();
            QTRY_VERIFY(other->hasFocus());
            QCOMPARE(shown(page, u"prixAvTx"_s), included ? prix : total);
            pressSave(page);
            QTRY_VERIFY(f.closed.has_value());
            // The typed price has to go out unchanged in both passes. Working the price back from
            // the computed amount could move it by a cent.
            QCOMPARE(f.lastValue(save, u"prixFinal"_s), included ? total : prix);
            QCOMPARE(f.lastValue(save, u"prixAvTx"_s), included ? prix : total);
        }
    }

    // A number typed with a comma goes with "." even when the save is pressed
    // with the focus still in its field, and so do the settings' rates of a
    // record kept with a comma.
    void commasPostedAsPoints_data()
    {
        // "name" is the widget typed into and "field" the name posted, which differ for the
        // animal's minutes (tempsExtra and soinsTempsExtra). A row without a name types nothing
        // and checks a value that comes from the settings.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("posted");
        QTest::newRow("price") << u"prixFinal"_s << u"43,50"_s << u"prixFinal"_s << u"43.50"_s;
        QTest::newRow("tip") << u"tip"_s << u"5,25"_s << u"tip"_s << u"5.25"_s;
        QTest::newRow("animal's price") << u"tarifExtra"_s << u"6,5"_s << u"tarifExtra"_s << u"6.50"_s;
        // The minutes are converted as well as rewritten: "30,0" is thirty minutes and is posted
        // as 0.5 hour.
        QTest::newRow("animal's minutes") << u"tempsExtra"_s << u"30,0"_s << u"soinsTempsExtra"_s << u"0.5"_s;
        QTest::newRow("settings' TPS rate") << QString() << QString() << u"tauxTPS"_s << u"0.06"_s;
        QTest::newRow("settings' TVQ rate") << QString() << QString() << u"tauxTVQ"_s << u"0.09975"_s;
    }
    void commasPostedAsPoints()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        CaseHorairePageFixture f;
        // The rates are kept with a comma for all the rows, so the typed-number rows also run with
        // such settings.
        f.store().params.setTauxTPS(u"0,06"_s);
        f.store().params.setTauxTVQ(u"0,09975"_s);
        CaseHorairePage *page = openReady(f);
        if (!name.isEmpty()) {
            auto *duration = f.find<DureeField>(page, name);
            // A duration is not a plain line edit, so the DureeField lookup is tried first. It
            // gives null for the other names, and the line edit of that name is then used.
            QLineEdit *edit = duration ? duration->minutesModeField() : f.find<QLineEdit>(page, name);
            QVERIFY(edit);
            edit->setFocus();
            QTRY_VERIFY(edit->hasFocus());
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            // The field still shows the comma, so the change to a point happens on the way to the
            // save and not while typing.
            QCOMPARE(edit->text(), typed);
        }
        pressSave(page);
        QTRY_VERIFY(f.closed.has_value());
        // QTEST compares with the row's "posted" column directly, which is why that column is not
        // fetched above.
        QTEST(f.lastValue(save, field), "posted");
    }

    // The client panel's choices fill in a new appointment only: an existing
    // one opens as stored and leaves without the question.
    void panelChoiceLeavesAnExistingCaseHoraire()
    {
        CaseHorairePageFixture f;
        // Opened with client 102, Moka and a bath, all of which the stored appointment has to
        // withstand.
        CaseHorairePage *page = openToilettage(f, true);
        const CaseHoraireEditor &e = page->editor();
        QCOMPARE(e.text(Champ::codeSoins), u"TOIL"_s);
        QCOMPARE(e.text(Champ::prixFinal), u"97.00"_s);
        // 105 is the stored span, 9:30 to 11:15, and not a duration taken from the chosen bath.
        QCOMPARE(e.text(Champ::duree), u"105"_s);
        QCOMPARE(e.idClient(), u"100"_s);
        QCOMPARE(e.text(Champ::nomAnimal), u"Filou"_s);
        // Equal values are not enough: a choice applied and then put back could leave the
        // appointment marked as changed, and going back would then ask its question.
        QVERIFY(!e.isChanged());
        // The panel's client is not even requested, so no late reply can fill in its name or phone
        // after these checks.
        QVERIFY(!f.scripts().contains(u"getClientById.php"_s));
        QTest::mouseClick(f.find<QToolButton>(page, u"backButton"_s), Qt::LeftButton);
        // Waits for the close before looking for a dialog, since a question would hold the page
        // open and this wait would fail.
        QTRY_COMPARE(f.closedWith(), u"cancel"_s);
        QVERIFY(!f.shownDialog(u"doubleActionDialog"_s));
    }

    // Only its note changed, the appointment opened with the panel's choices
    // posts every other field as the same appointment opened without them.
    void onlyNoteChangedAfterThePanel()
    {
        // Kept outside the inner block so that the first fixture, with its page and store, is gone
        // before the second is built. Each save then starts from its own fresh store.
        QStringList own;
        {
            CaseHorairePageFixture f;
            CaseHorairePage *page = openToilettage(f, false);
            page->editor().edit(Champ::noteRdv, u"Arrive en retard"_s);
            pressSave(page);
            QTRY_VERIFY(f.closed.has_value());
            own = posted(f, save);
        }
        CaseHorairePageFixture f;
        CaseHorairePage *page = openToilettage(f, true);
        page->editor().edit(Champ::noteRdv, u"Arrive en retard"_s);
        pressSave(page);
        QTRY_VERIFY(f.closed.has_value());
        const QStringList sent = posted(f, save);
        // The whole form is compared, so a panel choice that reached any field, such as
        // idClient=102, shows up as a difference.
        QCOMPARE(sent, own);
        // Equality alone would also hold if both saves were wrong in the same way, so the fields
        // the panel could have replaced are checked against the stored values, and the note
        // against the one typed.
        for (const QString &field : {u"prixFinal=97.00"_s, u"hreFin=11.2500"_s, u"idSoins=2"_s, u"idClient=100"_s,
                                     u"idAnimal=500"_s, u"noteRDV=Arrive en retard"_s})
            QVERIFY2(sent.contains(field), qPrintable(field));
    }

    // Two groomers named Julie (11 Julie Tremblay, 13 Julie Roy): the bar's
    // menu names them apart, and the one chosen, or the stored appointment's,
    // is the one checked and saved, by a second press after a failed save too.
    void twoToiletteursOfOneFirstName_data()
    {
        // The existing row saves twice, since a groomer looked up again by first name after a
        // failure would be found as the first Julie, 11, instead of 13.
        QTest::addColumn<bool>("existant");
        QTest::newRow("chosen in the bar's menu") << false;
        QTest::newRow("the stored appointment's, saved again") << true;
    }
    void twoToiletteursOfOneFirstName()
    {
        QFETCH(bool, existant);
        CaseHorairePageFixture f;
        // Index 2 is groomer 13, Roy. The session gets the changed list as well, and both steps
        // come before the page's arguments are built from it.
        f.store().toiletteurs[2].setPrenomToiletteur(u"Julie"_s);
        f.session.setToiletteurs(f.store().toiletteurs);
        // fieldsCaseHoraire gives the appointment to 13 under the name Sophie, so the name is
        // changed to Julie just below. The record's first name then fits two groomers and only its
        // id tells which one.
        CaseHorairePageArgs a = f.args(existant ? fieldsCaseHoraire(f) : u"0"_s);
        a.toiletteurs = f.session.toiletteurs().withTous();
        if (existant) {
            f.store().cases.first().setPrenomToiletteur(u"Julie"_s);
            a.idToiletteur = u"13"_s;
        } else {
            a.idToiletteur = u"11"_s;
            a.idClient = u"100"_s;
            a.nomAnimal = u"Filou"_s;
            a.codeSoins = u"BAIN"_s;
        }
        CaseHorairePage *page = f.open(a);
        const CaseHoraireEditor &e = page->editor();
        QTRY_VERIFY(!e.isLoading() && e.recordLoad().isLoaded() && e.listCodeSoins().contains(u"BAIN"_s));
        QTRY_VERIFY(!e.imagePath1().isEmpty());
        // Marc is shown by his first name alone. The last name is added only where the first name
        // is shared, and the entry "all groomers" that withTous() brings is not offered.
        QMenu *menu = f.find<QToolButton>(page, u"toiletteurMenu"_s)->menu();
        QStringList entries;
        for (const QAction *action : menu->actions())
            entries.append(action->text());
        QCOMPARE(entries, (QStringList{u"Julie Tremblay"_s, u"Marc"_s, u"Julie Roy"_s}));
        auto *bar = f.find<QLabel>(page, u"nomToiletteur"_s);
        if (existant) {
            QCOMPARE(bar->text(), u"Julie Roy"_s);
            // The reply is neither a success nor a known refusal, so the page stays open. The
            // second press waits for the end of the saving state, because a press during a save is
            // ignored.
            f.service.setFault(save, bodyFault("Erreur SQL"));
            pressSave(page);
            QTRY_COMPARE(f.count(save), 1);
            QTRY_VERIFY(!e.isSaving());
            QVERIFY(!f.closed.has_value());
            f.service.clearFaults();
            f.service.setFault(check, bodyFault("isRdv"));
        } else {
            QCOMPARE(bar->text(), u"Julie Tremblay"_s);
            // Entry 2 is Julie Roy, as the list checked above shows.
            menu->actions().at(2)->trigger();
            QCOMPARE(bar->text(), u"Julie Roy"_s);
        }
        pressSave(page);
        QTRY_VERIFY(f.closed.has_value());
        // Both requests are checked: a check made for one Julie and a save made for the other
        // would test the wrong groomer's calendar.
        QCOMPARE(f.value(check, u"idToiletteur"_s), u"13"_s);
        QCOMPARE(f.value(save, u"idToiletteur"_s), u"13"_s);
    }

    // What the check is asked: the span past midnight ends the next day.
    void checkFields()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = openReady(f, QDateTime(QDate(2024, 5, 15), QTime(22, 0)));
        // 22:00 plus 240 minutes is 2:00 the next day. The end hour goes on counting from the
        // first day's midnight, 22 + 4 = 26.0000, while dateDepart names the next day. An end of
        // 2.0000 would lie before the start.
        setDuree(page, u"240"_s);
        pressSave(page);
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(posted(f, check),
                 (QStringList{u"dateJour=2024-05-15"_s, u"dateDepart=2024-05-16"_s, u"heureArrivee=22.0000"_s,
                              u"heureDepart=26.0000"_s, u"idToiletteur=12"_s, u"idSoins=1"_s, u"idCaseHoraire=0"_s}));
        // The save has no end date of its own among its fields, so it relies on the same 26.0000
        // to tell that the appointment runs past midnight.
        QCOMPARE(f.lastValue(save, u"hreFin"_s), u"26.0000"_s);
    }

    // Each answer of the check: its dialog, the button pressed and the
    // groomer saved under (none: nothing saved, the page stays open).
    void freeSlotCheck_data()
    {
        // An empty "dialog" means the save goes on without a question, and an empty "toiletteur"
        // means it is given up. The appointment starts with groomer 12, so 12 in the last column
        // means it was not moved.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("toiletteur");
        // A list of ids offers the first one the page knows: "11 13" proposes Julie (11), while
        // "99 13" passes over 99 and proposes Sophie (13). When 12 itself is in the list, as in "4
        // 12", nothing is asked. A list with no known id is treated like an empty answer.
        const QString propose = u"Voulez-vous déplacer le RDV dans l'horaire de "_s;
        QTest::newRow("isRdv") << u"isRdv\n"_s << QString() << QString() << QString() << u"12"_s;
        QTest::newRow("its groomer free") << u"4 12"_s << QString() << QString() << QString() << u"12"_s;
        QTest::newRow("none free, proceed anyway") << u"\n"_s << u"confirmDialog"_s << u"Aucune autre option possible"_s
                                                   << u"Procéder quand même"_s << u"12"_s;
        QTest::newRow("none free, annuler")
            << u""_s << u"confirmDialog"_s << u"Aucune autre option possible"_s << u"annuler"_s << QString();
        QTest::newRow("move") << u"11 13"_s << u"doubleActionDialog"_s << propose + u"Julie"_s
                              << u"Déplacer dans Julie"_s << u"11"_s;
        QTest::newRow("keep") << u"11 13"_s << u"doubleActionDialog"_s << propose + u"Julie"_s << u"Conserver"_s
                              << u"12"_s;
        QTest::newRow("move, annuler") << u"11 13"_s << u"doubleActionDialog"_s << propose + u"Julie"_s << u"annuler"_s
                                       << QString();
        QTest::newRow("unknown groomer skipped")
            << u"99 13"_s << u"doubleActionDialog"_s << propose + u"Sophie"_s << u"Déplacer dans Sophie"_s << u"13"_s;
        QTest::newRow("none known") << u"98 99"_s << u"confirmDialog"_s << u"Aucune autre option possible"_s
                                    << u"Procéder quand même"_s << u"12"_s;
    }
    void freeSlotCheck()
    {
        QFETCH(QString, answer);
        QFETCH(QString, dialog);
        QFETCH(QString, message);
        QFETCH(QString, button);
        QFETCH(QString, toiletteur);
        CaseHorairePageFixture f;
        CaseHorairePage *page = openReady(f);
        f.service.setFault(check, bodyFault(answer.toUtf8()));
        pressSave(page);
        if (!dialog.isEmpty()) {
            QTRY_VERIFY(f.shownDialog(dialog));
            // The two dialogs share this title, so the message is what tells the proposal of
            // another groomer from the notice that none is free.
            QCOMPARE(f.labelText(f.shownDialog(dialog), u"dialogTitle"_s), u"Conflit d'horaire"_s);
            QCOMPARE(f.labelText(f.shownDialog(dialog), u"dialogMessage"_s), message);
            QVERIFY(f.press(dialog, button));
        }
        // Annuler gives up the whole save, not just the move: no save request goes out and the
        // page stays open.
        if (toiletteur.isEmpty()) {
            QTRY_VERIFY(!f.shownDialog(dialog));
            QVERIFY(!page->editor().isSaving());
            QCOMPARE(f.count(save), 0);
            QVERIFY(!f.closed.has_value());
            // Nothing is held: the next press asks again.
            pressSave(page);
            // A second check proves that giving up also ended the state that blocks repeated
            // presses. Were it still held, this press would be ignored and the count would stay at
            // 1.
            QTRY_COMPARE(f.count(check), 2);
            return;
        }
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(f.count(save), 1);
        QCOMPARE(f.lastValue(save, u"idToiletteur"_s), toiletteur);
    }

    // The save's reply: a refusal keeps the page as typed, a success closes
    // it with its exact result, after the waiting-list question when the
    // reply names an entry.
    void saveReplies_data()
    {
        // An empty "result" marks a refusal. An empty "button" marks a reply that raises no
        // question.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("removals");
        // The second field of the reply is the waiting-list entry: 0 means none and no question
        // follows, while 801 raises it. The page's result is "saved~", the reply unchanged, then
        // "~no" or "~updateAttente".
        const QString ok = u"succes~0~55~100~500"_s;
        const QString listed = u"succes~801~55~100~500"_s;
        QTest::newRow("doublon") << u"doublon"_s << QString() << u"doublon de téléphone"_s << QString() << 0;
        QTest::newRow("erreur") << u"erreur: base"_s << QString() << u"Erreur de sauvegarde : erreur: base"_s
                                << QString() << 0;
        QTest::newRow("success") << ok << QString() << QString() << u"saved~"_s + ok + u"~no"_s << 0;
        QTest::newRow("attente, Non") << listed << u"Non"_s << QString() << u"saved~"_s + listed + u"~no"_s << 0;
        // Escape is the question's "Non": the saved page closes.
        QTest::newRow("attente, Escape") << listed << u"Escape"_s << QString() << u"saved~"_s + listed + u"~no"_s << 0;
        QTest::newRow("attente, Oui") << listed << u"Oui"_s << u"Supprimé"_s
                                      << u"saved~"_s + listed + u"~updateAttente"_s << 1;
        // The removal is asked for but fails. The appointment is saved by then, so the page still
        // closes with "updateAttente", and the failure shows only in the toast.
        QTest::newRow("attente not found")
            << u"succes~999~55~100~500"_s << u"Oui"_s << u"erreur: entrée introuvable 999"_s
            << u"saved~succes~999~55~100~500~updateAttente"_s << 1;
    }
    void saveReplies()
    {
        QFETCH(QString, reply);
        QFETCH(QString, button);
        QFETCH(QString, toast);
        QFETCH(QString, result);
        QFETCH(int, removals);
        CaseHorairePageFixture f;
        CaseHorairePage *page = openReady(f);
        // One key is added at the end of "Marie". It marks the page as changed and leaves "Mariee"
        // as proof that a refusal keeps what was typed.
        QTest::keyClicks(f.find<QLineEdit>(page, u"prenomClient"_s), u"e"_s);
        f.service.setFault(save, bodyFault(reply.toUtf8()));
        pressSave(page);
        if (result.isEmpty()) {
            // The toast is the last sign of a refusal to wait for; the checks below then read a
            // settled page.
            QTRY_COMPARE(f.toastText(), toast);
            QVERIFY(!f.closed.has_value());
            QVERIFY(!page->editor().isLoading());
            // The page must still count as changed, or leaving it after a refused save would lose
            // the typed data without a question.
            QVERIFY(page->editor().isChanged());
            QCOMPARE(shown(page, u"prenomClient"_s), u"Mariee"_s);
            // The user may save again (the stand-in ran the refused save too,
            // so its slot is no longer free: the check is told it is).
            f.service.clearFaults();
            f.service.setFault(check, bodyFault("isRdv"));
            pressSave(page);
            QTRY_VERIFY(f.closed.has_value());
            QCOMPARE(f.count(save), 2);
            QVERIFY(f.closed->value_or(QString()).startsWith(u"saved~succes~"_s));
            return;
        }
        if (!button.isEmpty()) {
            QTRY_VERIFY(f.shownDialog(u"doubleActionDialog"_s));
            // The question is the dialog's title and its message stays empty. moveNotice puts its
            // text in front of the same title.
            QCOMPARE(f.labelText(f.shownDialog(u"doubleActionDialog"_s), u"dialogTitle"_s),
                     u"Ce client figure sur la liste d'attente.\n\nVoulez-vous le retirer de la liste?"_s);
            QCOMPARE(f.labelText(f.shownDialog(u"doubleActionDialog"_s), u"dialogMessage"_s), QString());
            if (button == u"Escape"_s)
                QTest::keyClick(f.shownDialog(u"doubleActionDialog"_s), Qt::Key_Escape);
            else
                QVERIFY(f.press(u"doubleActionDialog"_s, button));
        }
        QTRY_VERIFY(f.closed.has_value());
        // Answering the question does not send the save again: the appointment was stored before
        // the question was shown.
        QCOMPARE(f.count(save), 1);
        QCOMPARE(*f.closed, std::optional<QString>(result));
        QCOMPARE(f.count(u"deleteAttente.php"_s), removals);
        // The entry removed must be the one the reply named, field 1 counting from 0: "801" in
        // "succes~801~55~100~500".
        if (removals)
            QCOMPARE(f.lastValue(u"deleteAttente.php"_s, u"idAttente"_s), tildeField(splitTilde(reply), 1).value());
        QCOMPARE(f.toastText(), toast);
    }

    // An appointment opened from a waiting-list entry and moved: the question
    // starts with where it was and where it goes.
    void moveNotice()
    {
        CaseHorairePageFixture f;
        CaseHoraire &slot = f.store().cases.first();
        slot.setDateJour(u"2024-05-15"_s);
        slot.setHreDebut(u"9.5"_s);
        slot.setHreFin(u"10.5"_s);
        slot.setIdAnimal(u"500"_s);
        slot.setNomAnimal(u"Filou"_s);
        slot.setIdClient(u"100"_s);
        slot.setCodeDisplay(u"BAIN"_s);
        // The entry is given the appointment's stored day, so both refer to the same place in the
        // calendar before the move.
        f.store().attentes[1].setDateJourCase(u"2024-05-15"_s);
        // The record is an existing one, yet a start is passed too. The page shows that start
        // instead of the stored one, and this difference makes the save a move.
        CaseHorairePageArgs a = f.args(slot.idCaseHoraire());
        a.idAttente = f.store().attentes[1].idAttente();
        a.start = QDateTime(QDate(2024, 5, 20), QTime(14, 0));
        CaseHorairePage *page = f.open(a);
        // The waiting-list entry comes in its own reply. Saving before it is in would ask the
        // question without the notice of the move.
        QTRY_VERIFY(page->editor().attenteInfo().has_value());
        QTRY_VERIFY(!page->editor().isLoading());
        QTRY_VERIFY(page->editor().listCodeSoins().contains(u"BAIN"_s));
        QCOMPARE(shown(page, u"dateDebut"_s), u"2024-05-20 14:00"_s);
        // The reply names the same entry the page was opened from, which brings up the question.
        // The stored start, 9.5, is shown in the notice as 09:30.
        f.service.setFault(save, bodyFault("succes~" + a.idAttente.toUtf8() + "~1~2~3"));
        pressSave(page);
        QTRY_VERIFY(f.shownDialog(u"doubleActionDialog"_s));
        const QString line(24, u'-');
        QCOMPARE(f.labelText(f.shownDialog(u"doubleActionDialog"_s), u"dialogTitle"_s),
                 u"\nDÉPLACEMENT DE RDV\n"_s + line +
                     u"\n  Le RDV de\n    2024-05-15 09:30\n  a été MODIFIÉ pour\n"
                     u"    2024-05-20 14:00\n"_s +
                     line + u"\n\nCe client figure sur la liste d'attente.\n\nVoulez-vous le retirer de la liste?"_s);
        // The new date and hour are already posted when the question appears, so the answer
        // affects the waiting list and not the move. The test ends with the dialog unanswered.
        QCOMPARE(f.lastValue(save, u"dateJour"_s), u"2024-05-20"_s);
        QCOMPARE(f.lastValue(save, u"hreDebut"_s), u"14.0000"_s);
    }

    // A double click, and a press during the save: one check, one save.
    void onePressOnePost()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = openReady(f);
        // Both replies are held back so that the presses below fall inside the check and then
        // inside the save. With immediate replies the page could close before the later presses.
        f.service.setFault(check, delayFault(200));
        f.service.setFault(save, delayFault(300));
        auto *button = f.find<QToolButton>(page, u"saveButton"_s);
        // The double click gives two clicks on the button and pressSave a third, all sent before
        // the check has been answered.
        QTest::mouseDClick(button, Qt::LeftButton);
        pressSave(page);
        // The save is on its way (its reply is held back): one more press.
        QTRY_VERIFY(page->editor().isLoading());
        // This press goes through the other save button, so the guard has to cover the save itself
        // and not only the button that started it.
        QTest::mouseClick(f.find<QToolButton>(page, u"saveIconButton"_s), Qt::LeftButton);
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(f.count(check), 1);
        QCOMPARE(f.count(save), 1);
    }

    // The photo is stored again only once the appointment is saved; a
    // refused or lost save touches no stored photo.
    void photosAfterSuccess_data()
    {
        QTest::addColumn<bool>("succes");
        // The two failures differ in kind: one is a reply that says no, the other is no reply at
        // all. Both must leave the page usable and the storage untouched.
        QTest::addColumn<Fault>("fault");
        QTest::newRow("success") << true << Fault{};
        QTest::newRow("refused") << false << bodyFault("erreur");
        QTest::newRow("connection lost") << false << dropFault();
    }
    void photosAfterSuccess()
    {
        QFETCH(bool, succes);
        QFETCH(Fault, fault);
        CaseHorairePageFixture f;
        CaseHorairePage *page = openReady(f);
        // The local copy has to exist. Without it there would be nothing to send, and the zero
        // POSTs of the failure rows would prove nothing.
        QVERIFY(QFileInfo::exists(page->editor().imagePath1()));
        f.service.setFault(save, fault);
        pressSave(page);
        if (succes) {
            // Waits for the upload and then checks, without waiting again, that the page has
            // closed, so an upload sent ahead of the save's success fails here.
            QTRY_COMPARE(f.storageRequests("POST"), 1);
            QVERIFY(f.closed.has_value());
        } else {
            QTRY_VERIFY(!f.toastText().isEmpty());
            QTRY_VERIFY(!page->editor().isSaving());
            // After a lost connection no reply will come to end the wait, so the page has to lift
            // its overlay itself or the user could not try again.
            QVERIFY(!f.find<LoadingOverlay>(page, QString())->isBusy());
            QVERIFY(!f.closed.has_value());
            QCOMPARE(f.storageRequests("POST"), 0);
        }
        // Even a successful save removes nothing here, because the photo is stored again under the
        // same name. Deleting the old name would delete the new photo.
        QCOMPARE(f.storageRequests("DELETE"), 0);
        QCOMPARE(f.store().storageObjects.contains(u"brevane/demo-salon/filou-1.png"_s), true);
    }

    // Which stored photos a save removes.
    void photosToDelete_data()
    {
        // Each list holds the two photo names of an appointment, with an empty name for no photo.
        // A name that was stored and is no longer saved is deleted, under the salon's folder.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QStringList>("deleted");
        QTest::newRow("same") << QStringList{u"a.png"_s, u"b.png"_s} << QStringList{u"a.png"_s, u"b.png"_s}
                              << QStringList{};
        QTest::newRow("changed") << QStringList{u"a.png"_s, u""_s} << QStringList{u"c.png"_s, u""_s}
                                 << QStringList{u"brevane/salon/a.png"_s};
        QTest::newRow("removed") << QStringList{u""_s, u"b.png"_s} << QStringList{u""_s, u""_s}
                                 << QStringList{u"brevane/salon/b.png"_s};
        QTest::newRow("none") << QStringList{u""_s, u""_s} << QStringList{u"a.png"_s, u""_s} << QStringList{};
        // "../x.png" would lead out of the salon's folder, so it is left alone although the saved
        // names no longer hold it.
        QTest::newRow("name outside the folder")
            << QStringList{u"../x.png"_s, u""_s} << QStringList{u""_s, u""_s} << QStringList{};
    }
    void photosToDelete()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, saved);
        QFETCH(QStringList, deleted);
        QCOMPARE(photoObjectsToDelete(u"salon"_s, stored, saved), deleted);
    }

    // Each field changed alone marks the appointment read as changed.
    void eachFieldMarksTheCaseHoraire_data() { addFieldRows(caseHoraireFields()); }
    void eachFieldMarksTheCaseHoraire()
    {
        const CaseField &row = fieldRow(caseHoraireFields());
        // A new editor for each row, since a change made by the row before would already have
        // marked it. Only the fixture behind it is shared.
        auto e = readCaseHoraire(m_fields.get());
        // Reading the record must not count as a change; otherwise the last check would pass
        // whatever the row did.
        QVERIFY(!e->isChanged());
        row.change(*e);
        QVERIFY(e->isChanged());
    }

    // Every field given a value of its own: the save posts each under its
    // own name (one save for all the rows).
    void eachFieldUnderItsName_data() { addFieldRows(caseHoraireFields()); }
    void eachFieldUnderItsName()
    {
        const CaseField &row = fieldRow(caseHoraireFields());
        EditorFixture &f = m_fields.get();
        // The lambda runs for one row and the fields it stores serve the others, so the rows read
        // one request instead of saving again. A failed QVERIFY leaves only the lambda, and the
        // comparison at the end then finds no posted value.
        const auto &posted = m_fields.postedOnce([&](auto &out) {
            auto e = readCaseHoraire(f);
            for (const CaseField &each : caseHoraireFields())
                each.change(*e);
            // saveFiche is called directly here, without the page, so the test itself makes sure
            // the form is acceptable. An empty result means no field is refused.
            QVERIFY(e->validateForSave(e->text(Champ::race)).isEmpty());
            // The spy is set up before the save starts, so the signal cannot be missed.
            QSignalSpy saved(e.get(), &CaseHoraireEditor::finished);
            // The groomer is passed as an argument because on the page the free-slot check decides
            // it. 13 is the one the appointment already has.
            e->saveFiche(u"13"_s);
            QVERIFY(saved.wait(5000));
            out = f.fields(save);
        });
        QCOMPARE(postedValue(posted, row.field), row.posted);
    }

    // A required field left empty is refused with its message, and only it.
    void requiredFieldLeftEmpty_data()
    {
        // The column holds the field as an int, which QTest can store without a declared metatype.
        // It is cast back before use.
        QTest::addColumn<int>("champ");
        QTest::addColumn<QString>("message");
        const QList<QPair<const char *, Champ>> required{{"prenomClient", Champ::prenomClient},
                                                         {"nomClient", Champ::nomClient},
                                                         {"nomAnimal", Champ::nomAnimal},
                                                         {"codeSoins", Champ::codeSoins},
                                                         {"prixFinal", Champ::prixFinal},
                                                         {"tarifExtra", Champ::tarifExtra},
                                                         {"tip", Champ::tip}};
        for (const auto &[name, c] : required)
            QTest::newRow(name) << int(c) << u"champ obligatoire"_s;
    }
    void requiredFieldLeftEmpty()
    {
        QFETCH(int, champ);
        QFETCH(QString, message);
        auto e = readCaseHoraire(m_fields.get());
        // The appointment is complete before the field is emptied, so any refusal below comes from
        // that one change.
        QVERIFY(e->validateForSave(e->text(Champ::race)).isEmpty());
        e->edit(Champ(champ), QString());
        const QHash<Champ, QString> refused = e->validateForSave(e->text(Champ::race));
        // The size shows that no other field is refused. The next line shows it is the right one,
        // and its "<accepted>" default makes a missing entry plain in the failure message.
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.value(Champ(champ), u"<accepted>"_s), message);
    }

    // The shared fixture is released once the last row has run, not by the row that used it last.
    void cleanupTestCase() { m_fields.release(); }

private:
    // Keeps one fixture for the rows of the field-table tests: eachFieldMarksTheCaseHoraire,
    // eachFieldUnderItsName and requiredFieldLeftEmpty. The rows thus share its store and its
    // request log.
    RowsFixture<EditorFixture> m_fields;
};

// Creates the QApplication the widgets need and runs the private slots. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestCaseHoraireSave)
#include "tst_casehorairesave.moc"
