// The client screen's model against the stand-in: the phone rule and the
// posted fields as tables; the save replies, the way on to a new client's
// first animal, the tab taps of a new client, what leaving returns, the
// loads and their failures, the animals list where only the newest reply
// counts, the merge, and the appointment filter by position.

#include "clientfixture.h"
#include "foundation/records/casehoraire.h"
#include "foundation/service/replycheck.h"
#include "foundation/text/fixedwords.h"
#include "support/fieldtable.h"
#include "support/groomers.h"

using namespace Qt::StringLiterals;

// Each test drives a ClientEditor without widgets: it takes the editor from a ClientFixture, edits
// it through its setters, then starts a save, a tab change, a merge or a filter choice. Results
// are read from the editor's signals, its getters and the requests the fixture's service recorded.
// What the editor settles at once is compared directly, while whatever depends on a reply is
// waited for with the QTRY macros. Faults are set by script name and must be in place before the
// call they are meant to hit. Three table tests share one fixture through m_fields; the others
// build their own, so their request counts start at zero.
Q_DECLARE_METATYPE(Fields)

namespace
{

// A new client that passes every check.
void fillNew(ClientEditor &e)
{
    e.setText(ClientInfo::Field::prenomClient, u"Jean"_s);
    e.setText(ClientInfo::Field::nomClient, u"Roy"_s);
    // One phone number is enough to pass, so telMaison stays empty; the expected fields of a new
    // client therefore carry an empty "telMaison" unless the phones are swapped.
    e.setText(ClientInfo::Field::telCell, u"4505550199"_s);
}

// Expected post of a client filled by fillNew: "Roy" and the empty texts are fixed here, and the
// caller gives only what its row varies. The list is compared pair by pair in order, so the
// position of each name matters as much as its value. It begins at "idClient" and holds fourteen
// pairs; "license" is not among them.
Fields insertFields(const QString &id, const QString &actif, const QString &maison, const QString &cell,
                    const QString &anniv, const QString &disableWeb, const QString &prenom = u"Jean"_s)
{
    return {{u"idClient"_s, id},       {u"actif"_s, actif},          {u"prenom"_s, prenom},
            {u"nom"_s, u"Roy"_s},      {u"telMaison"_s, maison},     {u"telCell"_s, cell},
            {u"courriel"_s, u""_s},    {u"anniversaire"_s, anniv},   {u"adresseDep"_s, u""_s},
            {u"noteClient"_s, u""_s},  {u"noteClient2"_s, u""_s},    {u"noteClient3"_s, u""_s},
            {u"noteClient4"_s, u""_s}, {u"disableWeb"_s, disableWeb}};
}

using ClientField = FieldRow<ClientEditor>;

// Every field of the form, each with a value of its own; the two boxes
// posted as "0" and "1", so a swap of their names shows.
const QList<ClientField> &clientFields()
{
    // The values also differ from those of the client the fixture adds (Rose, Tremblay, 5145550101
    // and so on), otherwise a row could not show that its setter marks the form changed. "actif"
    // is the reverse of its setter: setInactif(true) must post "0", while setDisableWeb(true)
    // posts "1". The list is static so the table builder and the row lookup work on the same
    // entries.
    static const QList<ClientField> rows{
        {u"actif"_s, [](ClientEditor &e) { e.setInactif(true); }, u"0"_s},
        {u"disableWeb"_s, [](ClientEditor &e) { e.setDisableWeb(true); }, u"1"_s},
        {u"prenom"_s, [](ClientEditor &e) { e.setText(ClientInfo::Field::prenomClient, u"Aline"_s); }, u"Aline"_s},
        {u"nom"_s, [](ClientEditor &e) { e.setText(ClientInfo::Field::nomClient, u"Bérubé"_s); }, u"Bérubé"_s},
        {u"telMaison"_s, [](ClientEditor &e) { e.setText(ClientInfo::Field::telMaison, u"4505550122"_s); },
         u"4505550122"_s},
        {u"telCell"_s, [](ClientEditor &e) { e.setText(ClientInfo::Field::telCell, u"5145550111"_s); },
         u"5145550111"_s},
        {u"courriel"_s, [](ClientEditor &e) { e.setText(ClientInfo::Field::courriel, u"aline@exemple.test"_s); },
         u"aline@exemple.test"_s},
        {u"anniversaire"_s, [](ClientEditor &e) { e.setAnniversaire(QDate(1981, 3, 14)); }, u"1981-03-14"_s},
        {u"adresseDep"_s, [](ClientEditor &e) { e.setText(ClientInfo::Field::adresseDep, u"3 rue Cormier, Granby"_s); },
         u"3 rue Cormier, Granby"_s},
        {u"noteClient"_s, [](ClientEditor &e) { e.setText(ClientInfo::Field::note, u"note un"_s); }, u"note un"_s},
        {u"noteClient2"_s, [](ClientEditor &e) { e.setText(ClientInfo::Field::note2, u"note deux"_s); },
         u"note deux"_s},
        {u"noteClient3"_s, [](ClientEditor &e) { e.setText(ClientInfo::Field::note3, u"note trois"_s); },
         u"note trois"_s},
        {u"noteClient4"_s, [](ClientEditor &e) { e.setText(ClientInfo::Field::note4, u"note quatre"_s); },
         u"note quatre"_s},
    };
    return rows;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls a test once for each
// row of the function of the same name ending in _data. A new test should build its own
// ClientFixture unless it can live with a service whose requests and records are shared between
// rows.
class TestClientEditor : public QObject
{
    Q_OBJECT

private slots:
    // The messages under "fixe" and "cellulaire" at a save; nothing is sent
    // while one shows.
    void phoneRule_data()
    {
        QTest::addColumn<QString>("maison");
        QTest::addColumn<QString>("cell");
        // An empty error means no message under that field. A row where both are empty is one the
        // test expects to be inserted.
        QTest::addColumn<QString>("maisonError");
        QTest::addColumn<QString>("cellError");
        // With no number at all the same message stands under both fields, since filling either
        // one would settle it.
        const QString aucun = u"au moins un numéro doit être spécifié"_s;
        QTest::newRow("fixe empty, cellulaire set") << ""
                                                    << "4505550199"
                                                    << ""
                                                    << "";
        QTest::newRow("both set") << "4505550100"
                                  << "4505550199"
                                  << ""
                                  << "";
        QTest::newRow("both empty") << ""
                                    << "" << aucun << aucun;
        // Blanks are no number: the client would be saved without one.
        QTest::newRow("fixe blanks only") << "   "
                                          << "" << aucun << aucun;
        // The hyphens count: "450-555-0199" has ten digits but twelve characters, and it is
        // refused for its length, not for its characters.
        QTest::newRow("two hyphens") << ""
                                     << "450-555-0199"
                                     << ""
                                     << "doit contenir 10 chiffres.";
        // "450555019x" is ten characters long, so a length check alone would let it through. The
        // row also shows that a bad number blocks the save even when the other phone is valid.
        QTest::newRow("nine digits and a letter") << "450555019x"
                                                  << "4505550199"
                                                  << "a des caractères invalides"
                                                  << "";
        // Blanks at the ends do not count against the ten digits: " 4505550100 " is twelve
        // characters long and still passes.
        QTest::newRow("blanks around ten digits") << " 4505550100 "
                                                  << ""
                                                  << ""
                                                  << "";
    }

    void phoneRule()
    {
        QFETCH(QString, maison);
        QFETCH(QString, cell);
        QFETCH(QString, maisonError);
        QFETCH(QString, cellError);
        ClientFixture f;
        auto e = f.ready();
        QSignalSpy toasts(e.get(), &ClientEditor::toast);
        // Both names are filled so that only the phones can refuse the save.
        e->setText(ClientInfo::Field::prenomClient, u"Jean"_s);
        e->setText(ClientInfo::Field::nomClient, u"Roy"_s);
        e->setText(ClientInfo::Field::telMaison, maison);
        e->setText(ClientInfo::Field::telCell, cell);
        e->saveClient();
        // The messages are read right after the call, without waiting: the check is over before
        // saveClient returns.
        QCOMPARE(e->telMaisonError(), maisonError);
        QCOMPARE(e->telCellError(), cellError);
        const bool passes = maisonError.isEmpty() && cellError.isEmpty();
        if (passes) {
            // No id was given to ready(), so a form that passes goes out as an insert. The request
            // needs the event loop to reach the service, hence the wait.
            QTRY_COMPARE(f.count(u"insertClientV2.php"_s), 1);
        } else {
            // One toast covers the whole form, even when both phones have a message of their own.
            QCOMPARE(toasts.count(), 1);
            QCOMPARE(toasts.first().first().toString(), u"Certains champs sont invalides"_s);
            QVERIFY(!e->isBusy());
            QCOMPARE(f.count(u"insertClientV2.php"_s), 0);
        }
    }

    // The fifteen fields, "license" first, of a new client (insert) and of
    // an existing one (update), with the boxes, the swap and "Effacer".
    void postedFields_data()
    {
        QTest::addColumn<bool>("existing");
        // A word the test turns into one setter call; a new word here needs its branch in
        // postedFields, otherwise the form is saved unedited.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("script");
        QTest::addColumn<Fields>("fields");
        QTest::newRow("new, inactive") << false << "inactif"
                                       << "insertClientV2.php"
                                       << insertFields(u"0"_s, u"0"_s, u""_s, u"4505550199"_s, u""_s, u"0"_s);
        QTest::newRow("new, web blocked")
            << false << "disableWeb"
            << "insertClientV2.php" << insertFields(u"0"_s, u"1"_s, u""_s, u"4505550199"_s, u""_s, u"1"_s);
        // fillNew gives only a cell number, so the swap moves 4505550199 to "telMaison" and leaves
        // "telCell" empty. The phone rule still holds, as one number remains.
        QTest::newRow("new, phones swapped")
            << false << "swap"
            << "insertClientV2.php" << insertFields(u"0"_s, u"1"_s, u"4505550199"_s, u""_s, u""_s, u"0"_s);
        // 1980 is a leap year, so 29 February is a valid QDate; it is posted as year, month, day
        // with hyphens.
        QTest::newRow("new, birthday chosen")
            << false << "birthday"
            << "insertClientV2.php" << insertFields(u"0"_s, u"1"_s, u""_s, u"4505550199"_s, u"1980-02-29"_s, u"0"_s);
        // Names are posted as typed: " Jean " keeps its blanks at both ends.
        QTest::newRow("new, blanks kept")
            << false << "blanks"
            << "insertClientV2.php" << insertFields(u"0"_s, u"1"_s, u""_s, u"4505550199"_s, u""_s, u"0"_s, u" Jean "_s);
        // An existing client's id is known only once the fixture has added it, so these rows leave
        // the fields empty and the test fills them in.
        QTest::newRow("existing, first name") << true << "prenom"
                                              << "updateClientV1.php" << Fields{};
        QTest::newRow("existing, birthday cleared") << true << "clear"
                                                    << "updateClientV1.php" << Fields{};
        QTest::newRow("existing, swapped and inactive") << true << "swapInactif"
                                                        << "updateClientV1.php" << Fields{};
    }

    void postedFields()
    {
        QFETCH(bool, existing);
        QFETCH(QString, edit);
        QFETCH(QString, script);
        QFETCH(Fields, fields);
        ClientFixture f;
        const QString id = existing ? f.addClient() : u"0"_s;
        auto e = f.ready(id);
        // The form is filled before the edit: "swap" needs a number to move, and "blanks" has to
        // overwrite the first name set here.
        if (!existing)
            fillNew(*e);
        if (edit == u"inactif"_s)
            e->setInactif(true);
        else if (edit == u"disableWeb"_s)
            e->setDisableWeb(true);
        else if (edit == u"swap"_s)
            e->swapPhones();
        else if (edit == u"birthday"_s)
            e->setAnniversaire(QDate(1980, 2, 29));
        else if (edit == u"blanks"_s)
            e->setText(ClientInfo::Field::prenomClient, u" Jean "_s);
        else if (edit == u"prenom"_s)
            e->setText(ClientInfo::Field::prenomClient, u"Rosalie"_s);
        else if (edit == u"clear"_s)
            e->clearAnniversaire();
        else if (edit == u"swapInactif"_s) {
            // The swap must come first. It moves 5145550101 to the home phone and leaves the cell
            // empty for the new number. The other way round, 4505550111 would replace the loaded
            // number, then move to the home phone, and 5145550101 would be lost.
            e->swapPhones();
            e->setText(ClientInfo::Field::telCell, u"4505550111"_s);
            e->setInactif(true);
        }
        // These are the added client's own values, with only the edited ones replaced: an update
        // posts the whole record, not just the fields that changed. For "clear" the birthday
        // becomes an empty text and everything else stays as loaded.
        if (existing) {
            const bool clear = edit == u"clear"_s;
            const bool swapped = edit == u"swapInactif"_s;
            fields = {{u"idClient"_s, id},
                      {u"actif"_s, swapped ? u"0"_s : u"1"_s},
                      {u"prenom"_s, edit == u"prenom"_s ? u"Rosalie"_s : u"Rose"_s},
                      {u"nom"_s, u"Tremblay"_s},
                      {u"telMaison"_s, swapped ? u"5145550101"_s : u""_s},
                      {u"telCell"_s, swapped ? u"4505550111"_s : u"5145550101"_s},
                      {u"courriel"_s, u"rose@exemple.test"_s},
                      {u"anniversaire"_s, clear ? u""_s : u"1975-04-23"_s},
                      {u"adresseDep"_s, u"12 rue Principale, Granby, QC"_s},
                      {u"noteClient"_s, u"Appeler la veille"_s},
                      {u"noteClient2"_s, u""_s},
                      {u"noteClient3"_s, u"Paie comptant"_s},
                      {u"noteClient4"_s, u""_s},
                      {u"disableWeb"_s, u"0"_s}};
        }
        QSignalSpy finished(e.get(), &ClientEditor::finished);
        e->saveClient();
        // Once "saved" has arrived the request has been answered, so its fields can be read
        // without another wait.
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toString(), u"saved"_s);
        QCOMPARE(f.fields(script), fields);
    }

    // What each save reply does to a plain save; the form and the changed
    // flag stay for every failure, and the busy state ends.
    void saveReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        // An empty result marks a failure row: the test then expects a toast and no finished
        // signal.
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("toast");
        QTest::newRow("succes") << QByteArray("succes") << false << "saved"
                                << "";
        QTest::newRow("doublon") << QByteArray("doublon") << false << ""
                                 << "doublon de téléphone";
        // A reply the editor does not recognise is shown to the user as it came, after the "Erreur
        // de sauvegarde : " prefix. "doublon" has its own wording instead.
        QTest::newRow("other text") << QByteArray("error: base pleine") << false << ""
                                    << "Erreur de sauvegarde : error: base pleine";
        // The star at the end means only the beginning is compared, as the rest of the message
        // describes the broken connection and is not fixed by this test.
        QTest::newRow("connection dropped") << QByteArray() << true << ""
                                            << "Erreur de sauvegarde*";
    }

    void saveReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, result);
        QFETCH(QString, toast);
        ClientFixture f;
        auto e = f.ready(f.addClient());
        Fault fault;
        if (drop)
            fault.drop = true;
        else
            fault.body = body;
        // The client exists, so its save goes through the update script. The fault is set after
        // ready(), and names that script alone.
        f.service.setFault(u"updateClientV1.php"_s, fault);
        QSignalSpy finished(e.get(), &ClientEditor::finished);
        QSignalSpy toasts(e.get(), &ClientEditor::toast);
        e->setText(ClientInfo::Field::nomClient, u"Tremblay-Roy"_s);
        e->saveClient();
        // Busy must already be true when saveClient returns, before any reply, so that a second
        // press finds the save under way.
        QVERIFY(e->isBusy());
        if (!result.isEmpty()) {
            QTRY_COMPARE(finished.count(), 1);
            QCOMPARE(finished.first().first().toString(), result);
            return;
        }
        QTRY_COMPARE(toasts.count(), 1);
        const QString shown = toasts.first().first().toString();
        // The star is cut off before comparing. The 20-character prefix must be followed by at
        // least two more characters, because the shown text has to be longer than the 21 of the
        // pattern: the bare prefix would tell the user nothing.
        if (toast.endsWith(u'*'))
            QVERIFY2(shown.startsWith(toast.chopped(1)) && shown.size() > toast.size(), qPrintable(shown));
        else
            QCOMPARE(shown, toast);
        QVERIFY(!e->isBusy());
        // The form still counts as changed, so leaving now would ask first and the user can try
        // the save again.
        QVERIFY(e->isChanged());
        QCOMPARE(e->client().nomClient(), u"Tremblay-Roy"_s);
        QCOMPARE(finished.count(), 0);
    }

    // A press while a save is in flight sends nothing more.
    void saveIgnoredWhileInFlight()
    {
        ClientFixture f;
        auto e = f.ready();
        Fault slow;
        // The delay keeps the first insert unanswered while the next two calls are made.
        slow.delayMs = 300;
        f.service.setFault(u"insertClientV2.php"_s, slow);
        QSignalSpy finished(e.get(), &ClientEditor::finished);
        fillNew(*e);
        e->saveClient();
        e->saveClient();
        // The save that goes on to an animal obeys the same guard as the plain one.
        e->saveClientAndAddAnimal();
        QTRY_COMPARE(finished.count(), 1);
        // Counted after the single finished signal: three presses, one insert, and so one client.
        QCOMPARE(f.count(u"insertClientV2.php"_s), 1);
    }

    // The floating button on a new client: insert, the animal screen for the
    // new id, then every later save updates that client; leaving returns
    // "saved" since the client now exists.
    void saveAndAddAnimal_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // The id expected in the openAnimal signal. Empty means the reply gives none, and the save
        // must then count as failed.
        QTest::addColumn<QString>("opened");
        QTest::newRow("id after the word") << QByteArray("succes~4321") << "4321";
        // The id is posted again in later updates, so the blank and the line end after it must not
        // become part of it: "4321 \r\n" is read as "4321".
        QTest::newRow("line end trimmed") << QByteArray("succes~4321 \r\n") << "4321";
        QTest::newRow("no id") << QByteArray("succes~") << "";
        // The bare word is a full success for a plain save, but here it is not enough: without an
        // id the animal screen has no client to open for.
        QTest::newRow("no tilde") << QByteArray("succes") << "";
    }

    void saveAndAddAnimal()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, opened);
        ClientFixture f;
        auto e = f.ready();
        Fault fault;
        fault.body = reply;
        f.service.setFault(u"insertClientV2.php"_s, fault);
        QSignalSpy open(e.get(), &ClientEditor::openAnimal);
        QSignalSpy toasts(e.get(), &ClientEditor::toast);
        QSignalSpy finished(e.get(), &ClientEditor::finished);
        fillNew(*e);
        // On a new client the button saves first; the animal screen is asked for only once the
        // reply has given an id.
        e->onPressFab();
        QTRY_VERIFY(!e->isSaving());
        if (opened.isEmpty()) {
            // The animal would belong to no one: an error, the form kept.
            QCOMPARE(open.count(), 0);
            // The service's reply is quoted whole after the prefix, for instance "Erreur de
            // sauvegarde : succes~".
            QCOMPARE(toasts.last().first().toString(), u"Erreur de sauvegarde : "_s + QString::fromUtf8(reply));
            // The editor keeps treating the client as new, so another save is again an insert.
            QVERIFY(e->isNew());
            QCOMPARE(finished.count(), 0);
            return;
        }
        QCOMPARE(open.count(), 1);
        // The signal carries the animal first and the client second: "0" asks for a new animal,
        // and the second value is the id just received.
        QCOMPARE(open.first(), (QVariantList{u"0"_s, opened}));
        // The editor's own id and the one inside its record must change together; the update at
        // the end of this test has to post the new one.
        QCOMPARE(e->idClient(), opened);
        QCOMPARE(e->client().idClient(), opened);
        // The screen stays open behind the animal screen: this save emits no finished signal,
        // unlike saveClient.
        QCOMPARE(finished.count(), 0);
        QVERIFY(e->isChanged());

        // The leave question; "Ne pas enregistrer" still says the client was saved.
        QVERIFY(e->leavePage());
        e->leaveWithoutSaving();
        // In loadAndLeave the same call gives "cancel". Here an insert has already happened, so
        // the opener must be told even though the user declines to save.
        QCOMPARE(finished.last().first().toString(), u"saved"_s);

        // The floating button now opens the animal screen straight away.
        e->onPressFab();
        // The signal is there without waiting, and the insert count below stays at one: the client
        // is not saved again on this path.
        QCOMPARE(open.count(), 2);
        QCOMPARE(f.count(u"insertClientV2.php"_s), 1);

        // The fixed insert reply has done its work; the update that follows gets the service's
        // ordinary answer.
        f.service.clearFaults();
        f.store().clients.last().setIdClient(opened); // the stand-in keeps the id it was told
        e->saveClient();
        QTRY_COMPARE(finished.count(), 2);
        QCOMPARE(finished.last().first().toString(), u"saved"_s);
        QCOMPARE(f.fields(u"updateClientV1.php"_s).first(), qMakePair(u"idClient"_s, opened));
    }

    // Tab taps on a new client: untouched closes with "cancel"; a refused
    // form stays on "Infos"; a valid one is inserted.
    void tabTapOnNewClient_data()
    {
        QTest::addColumn<QString>("nom");
        // False leaves the form exactly as it opened. That differs from a form with a missing
        // name, which has been edited and so must be checked.
        QTest::addColumn<bool>("touched");
        QTest::addColumn<QString>("result");
        // The tab expected right after the tap: 0 is "Infos", 1 is the animals tab that was asked
        // for.
        QTest::addColumn<int>("tab");
        QTest::newRow("untouched") << "" << false << "cancel" << 1;
        QTest::newRow("last name missing") << "" << true << "" << 0;
        QTest::newRow("valid") << "Roy" << true << "" << 1;
    }

    void tabTapOnNewClient()
    {
        QFETCH(QString, nom);
        QFETCH(bool, touched);
        QFETCH(QString, result);
        QFETCH(int, tab);
        ClientFixture f;
        auto e = f.ready();
        QSignalSpy finished(e.get(), &ClientEditor::finished);
        QSignalSpy forced(e.get(), &ClientEditor::tabForced);
        QSignalSpy open(e.get(), &ClientEditor::openAnimal);
        if (touched) {
            e->setText(ClientInfo::Field::prenomClient, u"Jean"_s);
            e->setText(ClientInfo::Field::nomClient, nom);
            e->setText(ClientInfo::Field::telCell, u"4505550199"_s);
        }
        e->selectTab(ClientEditor::Animaux);
        // Read before any reply can arrive: a valid form moves to the animals tab at once, while
        // its insert is still on its way.
        QCOMPARE(e->currentTab(), tab);
        if (!result.isEmpty()) {
            QCOMPARE(finished.count(), 1);
            QCOMPARE(finished.first().first().toString(), result);
            QCOMPARE(f.count(u"insertClientV2.php"_s), 0);
            return;
        }
        if (tab == 0) {
            // The tap was refused, so the editor signals once that the tab is forced, and the tab
            // shown can follow it back to "Infos".
            QCOMPARE(forced.count(), 1);
            QCOMPARE(e->nomError(), u"champ obligatoire"_s);
            QCOMPARE(e->prenomError(), u""_s);
            QCOMPARE(f.count(u"insertClientV2.php"_s), 0);
            return;
        }
        QTRY_COMPARE(open.count(), 1);
        // The second value of the signal is the client's id, which must be the one the editor took
        // from the insert reply.
        QCOMPARE(open.first().at(1).toString(), e->idClient());
        QVERIFY(!e->isNew());
        // Tabs no longer save once the client exists.
        e->selectTab(ClientEditor::Infos);
        // Going through the other tabs sends neither an insert nor an update, although the form
        // came from a client that was new a moment ago.
        e->selectTab(ClientEditor::CaseHoraires);
        QCOMPARE(f.count(u"insertClientV2.php"_s), 1);
        QCOMPARE(f.count(u"updateClientV1.php"_s), 0);
    }

    // The loaded client fills the form without marking it changed; the back
    // arrow then leaves without a result, and after an edit asks first.
    void loadAndLeave()
    {
        ClientFixture f;
        const QString id = f.addClient();
        f.addAnimal(id, u"Rex"_s);
        auto e = f.ready(id);
        // The blanks after the words are part of the title and are compared too.
        QCOMPARE(e->title(), u"Modif. client               "_s);
        QCOMPARE(e->client().prenomClient(), u"Rose"_s);
        QCOMPARE(e->client().anniversaire(), u"1975-04-23"_s);
        QCOMPARE(e->client().note3(), u"Paie comptant"_s);
        QVERIFY(!e->isInactif());
        QVERIFY(!e->isChanged());
        QVERIFY(!e->isBusy());
        // The filter lists the client's animals in order, with "Tous" after them. "Tous" is the
        // choice at opening, and its id is "0".
        QCOMPARE(e->listNomAnimalFiltre(), (QStringList{u"Rex"_s, FixedWords::tous()}));
        QCOMPARE(e->nomAnimalFiltre(), FixedWords::tous());
        QCOMPARE(e->idAnimalFiltre(), u"0"_s);
        QSignalSpy left(e.get(), &ClientEditor::closedWithoutResult);
        QSignalSpy finished(e.get(), &ClientEditor::finished);
        // False means there is nothing to ask: leavePage has already emitted closedWithoutResult
        // by the time it returns. After the edit below it returns true, and leaveWithoutSaving
        // then reports "cancel".
        QVERIFY(!e->leavePage());
        QCOMPARE(left.count(), 1);
        e->setText(ClientInfo::Field::courriel, u"rose@autre.test"_s);
        QVERIFY(e->leavePage());
        e->leaveWithoutSaving();
        QCOMPARE(finished.first().first().toString(), u"cancel"_s);
        QCOMPARE(f.count(u"updateClientV1.php"_s), 0);
    }

    // A saved client's appointments, as the appointment editor reads them,
    // carry the new note and numbers.
    void savedClientReachesItsCaseHoraires()
    {
        ClientFixture f;
        const QString id = f.addClient();
        // The id of the added appointment; the read below asks for this one slot.
        const QString slot = f.addCase(id, f.addAnimal(id, u"Rex"_s), u"1"_s);
        auto e = f.ready(id);
        e->setText(ClientInfo::Field::note, u"Aime les friandises"_s);
        e->setText(ClientInfo::Field::telCell, u"5145550199"_s);
        QSignalSpy finished(e.get(), &ClientEditor::finished);
        e->saveClient();
        // The read must not start before the save has been answered, or it could still find the
        // old note and number.
        QTRY_COMPARE(finished.count(), 1);
        bool done = false;
        QObject context;
        f.web->post(u"getCaseHoraireByIdV3.php"_s,
                    Form{{u"license"_s, f.store().accountKey()}, {u"idCaseHoraire"_s, slot}}, &context,
                    [&done](const ServiceReply &reply) {
                        const Result<QList<CaseHoraire>> list = strictLoad<CaseHoraire>(reply);
                        // A failed check inside the callback leaves only the callback. "done" then
                        // stays false, and the wait below makes the test fail.
                        QVERIFY(list && list->size() == 1);
                        QCOMPARE(list->first().noteClient(), u"Aime les friandises"_s);
                        QCOMPARE(list->first().telCell(), u"5145550199"_s);
                        done = true;
                    });
        // The callback writes to a local variable by reference, so the test must not end before it
        // has run.
        QTRY_VERIFY(done);
    }

    // An id the web service does not know: the screen goes on as for a new
    // client and a save inserts one.
    void unknownClientIsInserted()
    {
        ClientFixture f;
        auto e = f.ready(u"999999"_s);
        QVERIFY(e->isNew());
        // With no client there are no animals to list, so that request is never sent.
        QCOMPARE(f.count(u"getAnimalFromClientV1.php"_s), 0);
        fillNew(*e);
        QSignalSpy finished(e.get(), &ClientEditor::finished);
        e->saveClient();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(f.count(u"insertClientV2.php"_s), 1);
        // The insert posts "0", not the unknown 999999: the id the screen was opened with is
        // dropped.
        QCOMPARE(f.fields(u"insertClientV2.php"_s).first(), qMakePair(u"idClient"_s, u"0"_s));
    }

    // A failed read is said, ends the busy state, and no save goes over the
    // stored client with a form that never held it.
    void failedLoads_data()
    {
        QTest::addColumn<QString>("script");
        // Whether a save may go out after the failed read. Without the client it may not, since
        // the form would overwrite stored values it never showed. Without the filter's animals it
        // may, because the client itself was read.
        QTest::addColumn<bool>("saveAllowed");
        QTest::newRow("client") << "getClientById.php" << false;
        QTest::newRow("animal filter") << "getAnimalFromClientV1.php" << true;
    }

    void failedLoads()
    {
        QFETCH(QString, script);
        QFETCH(bool, saveAllowed);
        ClientFixture f;
        const QString id = f.addClient();
        Fault fault;
        fault.status = 500;
        // The body is a valid empty list, so the status alone must make this a failure. Otherwise
        // the client could pass for an unknown one and be inserted a second time; isNew() is
        // checked below for that reason.
        fault.body = "[]";
        f.service.setFault(script, fault);
        // make() is used instead of ready() so that the toast spy is connected before start()
        // sends the first read.
        auto editor = f.make(id);
        QSignalSpy toasts(editor.get(), &ClientEditor::toast);
        editor->start();
        QTRY_VERIFY(!editor->isLoading());
        QVERIFY(toasts.count() >= 1);
        QCOMPARE(toasts.first().first().toString(), u"Le service a répondu avec le statut 500."_s);
        QVERIFY(!editor->isBusy());
        QVERIFY(!editor->isNew());
        // The service works again from here on. When the save is still refused, it is because the
        // editor remembers the failed read.
        f.service.clearFaults();
        editor->setText(ClientInfo::Field::note2, u"Nouveau chien en juin"_s);
        QSignalSpy finished(editor.get(), &ClientEditor::finished);
        editor->saveClient();
        if (saveAllowed) {
            QTRY_COMPARE(finished.count(), 1);
            QCOMPARE(f.store().clients.last().note2(), u"Nouveau chien en juin"_s);
            // The first name was not edited here; finding "Rose" in the store shows that the
            // loaded values went along with the note.
            QCOMPARE(f.store().clients.last().prenomClient(), u"Rose"_s);
        } else {
            // The refused save leaves the user with the message of the failed read.
            QCOMPARE(toasts.last().first().toString(), u"Le service a répondu avec le statut 500."_s);
            QCOMPARE(f.count(u"updateClientV1.php"_s), 0);
        }
    }

    // Two requests for the animals answered out of order: the older reply
    // arriving last is dropped.
    void newestAnimalsReplyWins()
    {
        ClientFixture f;
        const QString id = f.addClient();
        f.addAnimal(id, u"Rex"_s);
        auto e = f.ready(id);
        QCOMPARE(e->animals().size(), 1);
        // Opening the client has already asked for its animals, so the wait below counts from
        // here.
        const int before = f.count(u"getAnimalFromClientV1.php"_s);
        Fault slow;
        slow.delayMs = 300;
        f.service.setFault(u"getAnimalFromClientV1.php"_s, slow);
        e->loadAnimals();
        // The first request must have reached the service while the delay is still set. Clearing
        // the fault too early would let it be answered at once, and the replies would come in
        // order.
        QVERIFY(f.awaitRequest(u"getAnimalFromClientV1.php"_s, before + 1));
        f.service.clearFaults();
        f.addAnimal(id, u"Max"_s);
        e->loadAnimals();
        QTRY_COMPARE(e->animals().size(), 2);
        // The older reply is held for 300 ms; waiting 600 gives it time to arrive. The checks that
        // follow are the real test, as those before it would pass even if late replies were
        // accepted.
        QVERIFY(f.awaitReplies(600));
        QCOMPARE(e->animals().size(), 2);
        QCOMPARE(e->animals().at(1).nomAnimal(), u"Max"_s);
        QVERIFY(!e->isLoadingAnimals());
    }

    // The merge: keep the first animal pressed, merge the next into it.
    void merge_data()
    {
        // The position pressed second; the first press is always on 0, so 0 here means the same
        // animal twice.
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("goneMeanwhile");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("posted");
        // A merge that fails keeps the first animal chosen, so the user can press another one; a
        // merge that succeeds clears it.
        QTest::addColumn<bool>("stillChosen");
        QTest::newRow("merged") << 1 << false << "Fusion réussie" << true << false;
        QTest::newRow("same animal") << 0 << false << "Fusion impossilble" << false << true;
        // Another workstation removed the second animal: the web service refuses.
        QTest::newRow("refused") << 1 << true << "error: animal introuvable" << true << true;
    }

    void merge()
    {
        QFETCH(int, second);
        QFETCH(bool, goneMeanwhile);
        QFETCH(QString, toast);
        QFETCH(bool, posted);
        QFETCH(bool, stillChosen);
        ClientFixture f;
        const QString id = f.addClient();
        const QString rex = f.addAnimal(id, u"Rex"_s);
        const QString max = f.addAnimal(id, u"Max"_s, u"Beagle"_s);
        // This appointment belongs to the animal that will disappear, so a completed merge has to
        // hand it over to Rex.
        f.addCase(id, max, u"3"_s);
        auto e = f.ready(id);
        QSignalSpy started(e.get(), &ClientEditor::mergeStarted);
        QSignalSpy asked(e.get(), &ClientEditor::mergeAsked);
        QSignalSpy reloads(e.get(), &ClientEditor::caseHorairesReload);
        QSignalSpy toasts(e.get(), &ClientEditor::toast);
        e->pressMerge(0);
        QCOMPARE(started.count(), 1);
        QCOMPARE(e->mergeChoice()->idAnimal(), rex);
        e->pressMerge(second);
        // The second press asks even when it is on the same animal. The refusal comes later, from
        // mergeAnimal, without a request.
        QCOMPARE(asked.count(), 1);
        const auto keep = asked.first().at(0).value<AnimalInfo>();
        const auto other = asked.first().at(1).value<AnimalInfo>();
        // Removed between the question and the answer: the editor still lists Max, so it posts the
        // merge and the service is the one to refuse it.
        if (goneMeanwhile)
            f.store().animaux.removeIf([&max](const AnimalInfo &a) { return a.idAnimal() == max; });
        // Counted just before the merge, so that only the lists it causes are added: two, for a
        // success and for a refusal alike.
        const int lists = f.count(u"getAnimalFromClientV1.php"_s);
        e->mergeAnimal(keep.idAnimal(), other.idAnimal());
        QTRY_COMPARE(toasts.count(), 1);
        QCOMPARE(toasts.first().first().toString(), toast);
        QCOMPARE(e->mergeChoice().has_value(), stillChosen);
        if (stillChosen)
            QCOMPARE(e->mergeChoice()->idAnimal(), rex);
        QCOMPARE(f.count(u"mergeAnimal.php"_s), posted ? 1 : 0);
        if (!posted)
            return;
        // The first animal pressed is the one kept. Mixing up the two ids would delete the wrong
        // animal.
        QCOMPARE(f.fields(u"mergeAnimal.php"_s), (Fields{{u"idAnimalToKeep"_s, rex}, {u"idAnimalToDelete"_s, max}}));
        // Either reply asks for both lists again: the animals tab's and the
        // filter's, whose reply asks for the appointments.
        QTRY_COMPARE(reloads.count(), 1);
        QTRY_COMPARE(f.count(u"getAnimalFromClientV1.php"_s), lists + 2);
        QTRY_VERIFY(!e->isLoadingAnimals());
        // One animal is left in both posted rows, for different reasons: the merge removed Max, or
        // he was already gone and the reload shows it.
        QCOMPARE(e->animals().size(), 1);
        QCOMPARE(e->animals().first().idAnimal(), rex);
        if (!goneMeanwhile)
            QCOMPARE(f.store().cases.last().idAnimal(), rex);
    }

    // "Terminer": the next press starts a new merge instead of asking.
    void endMergeStartsAgain()
    {
        ClientFixture f;
        const QString id = f.addClient();
        f.addAnimal(id, u"Rex"_s);
        f.addAnimal(id, u"Max"_s);
        auto e = f.ready(id);
        QSignalSpy started(e.get(), &ClientEditor::mergeStarted);
        QSignalSpy asked(e.get(), &ClientEditor::mergeAsked);
        e->pressMerge(0);
        // Without this call the next press would ask to merge Max into Rex. With it the choice is
        // empty, and that press counts as a first one.
        e->endMerge();
        QVERIFY(!e->mergeChoice());
        e->pressMerge(1);
        QCOMPARE(started.count(), 2);
        QCOMPARE(asked.count(), 0);
        QCOMPARE(e->mergeChoice()->nomAnimal(), u"Max"_s);
    }

    // The filter chooses by position: two animals of one name stay apart,
    // and the last entry ("Tous") is the new-animal record's id.
    void filterByPosition_data()
    {
        QTest::addColumn<QStringList>("names");
        // A position in the shown list, where the last place is "Tous". With two animals, 2 is
        // that entry and 0 or 1 is an animal.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("second of two Rex")
            << QStringList{u"Rex"_s, u"Rex"_s} << 1 << QStringList{u"Rex"_s, u"Rex"_s, u"Tous"_s};
        // Searching by the name "Tous" would stop at the animal in place 0. Position 2 must give
        // the id "0", and position 0 in the next row must give the animal's own id.
        QTest::newRow("an animal named Tous")
            << QStringList{u"Tous"_s, u"Max"_s} << 2 << QStringList{u"Tous"_s, u"Max"_s, u"Tous"_s};
        QTest::newRow("one named Tous itself")
            << QStringList{u"Tous"_s, u"Max"_s} << 0 << QStringList{u"Tous"_s, u"Max"_s, u"Tous"_s};
    }

    void filterByPosition()
    {
        QFETCH(QStringList, names);
        QFETCH(int, chosen);
        QFETCH(QStringList, shown);
        ClientFixture f;
        const QString id = f.addClient();
        QStringList ids;
        for (const QString &name : names)
            ids << f.addAnimal(id, name);
        // The ids are in the order of the shown names, with "0" for the last entry, so one index
        // serves both lists.
        ids << u"0"_s; // the stand-in's new-animal record
        auto e = f.ready(id);
        QCOMPARE(e->listNomAnimalFiltre(), shown);
        QSignalSpy reloads(e.get(), &ClientEditor::caseHorairesReload);
        e->onSelectAnimalFilter(chosen);
        QCOMPARE(e->idAnimalFiltre(), ids.at(chosen));
        QCOMPARE(e->nomAnimalFiltre(), shown.at(chosen));
        QCOMPARE(reloads.count(), 1);
        // Choosing a filter is not an edit of the client, so leaving afterwards asks nothing.
        QVERIFY(!e->isChanged());
    }

    // After a merge or an animal's save the filter's animals are asked
    // again: the chosen animal stays chosen (at its new place) while it
    // exists, else "Tous"; then the appointments follow the filter. What the
    // user typed stays, changed flag included.
    void filterFollowsTheAnimals_data()
    {
        QTest::addColumn<QString>("event");
        // A position in the list before the event: Rex 0, Max 1, Fido 2, Tous 3. In the first row
        // Fido is chosen at 2 and is found at 1 once Max is gone.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("kept"); // the name chosen afterwards
        QTest::newRow("merge, the chosen one moves up")
            << "merge Max into Rex" << 2 << QStringList{u"Rex"_s, u"Fido"_s, u"Tous"_s} << "Fido";
        QTest::newRow("merge, the chosen one is gone")
            << "merge Max into Rex" << 1 << QStringList{u"Rex"_s, u"Fido"_s, u"Tous"_s} << "Tous";
        QTest::newRow("merge, Tous stays")
            << "merge Max into Rex" << 3 << QStringList{u"Rex"_s, u"Fido"_s, u"Tous"_s} << "Tous";
        QTest::newRow("animal saved, a new one listed")
            << "add Bella" << 0 << QStringList{u"Rex"_s, u"Max"_s, u"Fido"_s, u"Bella"_s, u"Tous"_s} << "Rex";
    }

    void filterFollowsTheAnimals()
    {
        QFETCH(QString, event);
        QFETCH(int, chosen);
        QFETCH(QStringList, shown);
        QFETCH(QString, kept);
        ClientFixture f;
        const QString id = f.addClient();
        const QString rex = f.addAnimal(id, u"Rex"_s);
        const QString max = f.addAnimal(id, u"Max"_s);
        const QString fido = f.addAnimal(id, u"Fido"_s);
        auto e = f.ready(id);
        // Chosen before the reload signal is connected, so the reload caused by this choice is not
        // counted with those of the event.
        e->onSelectAnimalFilter(chosen);
        e->setText(ClientInfo::Field::nomClient, u"Tremblay-Roy"_s);
        QStringList asked; // the filter's id at each appointment reload
        // The id is taken at the moment of the signal, not afterwards: the filter must already
        // point to its final animal when the appointments are asked for, or they would be read for
        // the old one.
        QObject::connect(e.get(), &ClientEditor::caseHorairesReload, e.get(),
                         [&asked, &e] { asked.append(e->idAnimalFiltre()); });
        const int filters = f.count(u"getAnimalFromClientV1.php"_s);
        if (event.startsWith(u"merge"_s)) {
            // Called directly, without the two presses, as only what follows a merge is tested
            // here.
            e->mergeAnimal(rex, max);
        } else {
            // Bella is put in the store first; closing the animal screen with "saved" is what
            // makes the editor ask for the lists again.
            f.addAnimal(id, u"Bella"_s);
            e->animalPageClosed(u"saved"_s);
        }
        QTRY_COMPARE(e->listNomAnimalFiltre(), shown);
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(e->nomAnimalFiltre(), kept);
        // "Tous" is searched from the last place so that only the closing entry can match; other
        // names are searched from the start. For Fido after the merge this gives 1.
        const int at = int(shown.indexOf(kept, kept == u"Tous"_s ? shown.size() - 1 : 0));
        QCOMPARE(e->filterIndex(), at);
        const QString keptId = kept == u"Tous"_s ? u"0"_s : kept == u"Fido"_s ? fido : rex;
        QCOMPARE(e->idAnimalFiltre(), keptId);
        // Exactly one reload, already with the final id; a reload for the old choice followed by a
        // second one would fail here.
        QCOMPARE(asked, QStringList{keptId});
        // The animals tab's list and the filter's: one request each.
        QCOMPARE(f.count(u"getAnimalFromClientV1.php"_s), filters + 2);
        QVERIFY(e->isChanged());
        QCOMPARE(e->client().nomClient(), u"Tremblay-Roy"_s);
        QVERIFY(!e->isBusy());
    }

    // The appointment editor on a row: the boarding lists for a stay.
    void caseHoraireArgs_data()
    {
        QTest::addColumn<QString>("nomToiletteur");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("grooming") << "Tremblay" << QStringList{u"Julie"_s, u"Marc"_s, u"Tous"_s}
                                  << QStringList{u"11"_s, u"12"_s, u"1001"_s};
        // The groomer's name decides: "pension" gives the boarding list. The row's groomer id is
        // 12 in both cases, so the id plays no part in the choice.
        QTest::newRow("boarding") << "pension" << QStringList{u"Pension A"_s} << QStringList{u"21"_s};
    }

    void caseHoraireArgs()
    {
        QFETCH(QString, nomToiletteur);
        QFETCH(QStringList, names);
        QFETCH(QStringList, ids);
        ClientFixture f;
        CaseHoraire row;
        row.setIdCaseHoraire(u"77"_s);
        row.setIdToiletteur(u"12"_s);
        row.setNomToiletteur(nomToiletteur);
        // The editor is never started: the arguments come from the row and the lists it was made
        // with, not from a loaded client.
        const CaseHorairePageArgs a = f.make(u"5"_s)->caseHoraireArgs(row);
        QCOMPARE(a.idCaseHoraire, u"77"_s);
        QCOMPARE(a.toiletteurs.prenoms(), names);
        QCOMPARE(idsOf(a.toiletteurs), ids);
        QCOMPARE(a.idToiletteur, u"12"_s);
        // The row's id tells which appointment to open, so the start is a fixed date and the
        // client, animal and care fields stay empty.
        QCOMPARE(a.start, QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
        QCOMPARE(a.idAttente, u"0"_s);
        QVERIFY(a.listClientInfo.isEmpty());
        QVERIFY(a.idClient.isEmpty() && a.nomAnimal.isEmpty() && a.codeSoins.isEmpty());
    }

    // Each field changed alone on a client read from the service marks it
    // changed, so the save posts it and the back arrow asks first.
    void eachFieldMarksTheClient_data() { addFieldRows(clientFields()); }
    void eachFieldMarksTheClient()
    {
        const ClientField &row = fieldRow(clientFields());
        ClientFixture &f = m_fields.get();
        // The first row adds the client and later rows read the same one. That works because this
        // test never saves: each row starts from the stored values with a fresh editor.
        if (m_fields.record().isEmpty())
            m_fields.record() = f.addClient();
        auto e = f.ready(m_fields.record());
        // Checked before the edit, so that a flag already set by the load cannot pass for the
        // effect of the row's setter.
        QVERIFY(!e->isChanged());
        row.change(*e);
        QVERIFY(e->isChanged());
        QVERIFY(e->leavePage());
    }

    // Every field given a value of its own: the save posts each under its
    // own name (one save for all the rows).
    void eachFieldUnderItsName_data() { addFieldRows(clientFields()); }
    void eachFieldUnderItsName()
    {
        const ClientField &row = fieldRow(clientFields());
        ClientFixture &f = m_fields.get();
        // The block does the save and hands the posted fields over through "out"; each row then
        // looks up its own name in them. A check that fails inside leaves only the block, with
        // "out" unfilled.
        const auto &posted = m_fields.postedOnce([&](auto &out) {
            auto e = f.ready(f.addClient());
            // All edits go into one form, so the values must be valid together: both phones have
            // ten digits and both names are set. A new row with a value the checks refuse would
            // stop the save for every row.
            for (const ClientField &each : clientFields())
                each.change(*e);
            QSignalSpy finished(e.get(), &ClientEditor::finished);
            e->saveClient();
            QTRY_COMPARE(finished.count(), 1);
            QCOMPARE(finished.first().first().toString(), u"saved"_s);
            out = f.fields(u"updateClientV1.php"_s);
        });
        QCOMPARE(postedValue(posted, row.field), row.posted);
    }

    // A required name left empty is refused with its message; nothing is posted.
    void requiredNames_data()
    {
        QTest::addColumn<bool>("prenom");
        QTest::newRow("prenom") << true;
        QTest::newRow("nom") << false;
    }
    void requiredNames()
    {
        QFETCH(bool, prenom);
        // The client is shared by both rows, which is possible because a refused save leaves it as
        // it was. Only the emptied name may get a message; the other one must stay without.
        ClientFixture &f = m_fields.get();
        if (m_fields.record().isEmpty())
            m_fields.record() = f.addClient();
        auto e = f.ready(m_fields.record());
        if (prenom)
            e->setText(ClientInfo::Field::prenomClient, QString());
        else
            e->setText(ClientInfo::Field::nomClient, QString());
        e->saveClient();
        QCOMPARE(e->prenomError(), prenom ? u"champ obligatoire"_s : QString());
        QCOMPARE(e->nomError(), prenom ? QString() : u"champ obligatoire"_s);
        QVERIFY(!e->isBusy());
        QCOMPARE(f.count(u"updateClientV1.php"_s), 0);
    }

    // Qt Test calls this before each row. requiredNames relies on a clean start: it expects no
    // update at all in the shared fixture, although eachFieldUnderItsName, which runs before it,
    // posts one.
    void init() { m_fields.leaveOthers(); }
    // Runs once after the last test, while the application object still exists.
    void cleanupTestCase() { m_fields.release(); }

private:
    // Holds the fixture used by eachFieldMarksTheClient, eachFieldUnderItsName and requiredNames,
    // along with the id of the client their rows read. The id is empty until a row adds that
    // client.
    RowsFixture<ClientFixture> m_fields;
};

// Provides main() with the application object, whose event loop the QTRY waits need for replies to
// arrive. The generated moc code is included after it because the class is declared in this
// source, not in a header.
QTEST_MAIN(TestClientEditor)
#include "tst_clienteditor.moc"
