// The non-availability editor's model against the stand-in: the defaults of
// a new slot, the type rules as the save posts them, an existing slot read
// back and saved again, the replies of the save, failed loads and the one
// post per press.

#include "casenafixture.h"
#include "foundation/text/utils_colors.h"
#include "support/fieldtable.h"

using namespace Qt::StringLiterals;

namespace
{

// The editor once its loads have ended.
std::unique_ptr<CaseNaEditor> ready(CaseNaFixture &f, const CaseNaPageArgs &s)
{
    // The page comes back while its loads are still running, so the event loop has to turn before
    // the form can be read.
    auto e = f.open(s);
    // qWaitFor gives up after its timeout and returns false. The QVERIFY macros cannot be used
    // here, as they leave with a bare return and this function returns a value; a stuck load
    // therefore only warns, and the caller's own checks fail.
    if (!QTest::qWaitFor([&] { return !e->isBusy(); }))
        qWarning("the editor stayed busy");
    return e;
}

using CaseNaField = FieldRow<CaseNaEditor>;

// Every field of the form, each with a value of its own, on a lunch slot
// of 2024-05-02 from 12:00 to 13:00.
const QList<CaseNaField> &slotFields()
{
    // Each row holds the posted field name, the change made through the editor and the text the
    // save must send. One start string feeds two fields: "2024-05-03 14:15" is posted as dateJour
    // 2024-05-03 and hreDebut 14.25, since 15 / 60 = 0.25. The type goes out as its id, not its
    // label. Each value differs from what the lunch slot holds, otherwise the row could not mark
    // the form changed.
    static const QList<CaseNaField> rows{
        {u"typeCaseHoraire"_s, [](CaseNaEditor &e) { e.onSelectTypeCase(u"Pause"_s); }, u"-7"_s},
        {u"dateJour"_s, [](CaseNaEditor &e) { e.setDateDebut(u"2024-05-03 14:15"_s); }, u"2024-05-03"_s},
        {u"hreDebut"_s, [](CaseNaEditor &e) { e.setDateDebut(u"2024-05-03 14:15"_s); }, u"14.25"_s},
        {u"hreFin"_s, [](CaseNaEditor &e) { e.setHeureFin(u"15:45"_s); }, u"15.75"_s},
        {u"noteRDV"_s, [](CaseNaEditor &e) { e.setNote(u"note du bloc"_s); }, u"note du bloc"_s},
        {u"borderColor"_s, [](CaseNaEditor &e) { e.onSelectBorder(5); }, u"#25FFFF"_s},
    };
    return rows;
}

// Gives the id of the one lunch slot that the rows of a test share.
QString lunchSlot(RowsFixture<CaseNaFixture> &rows)
{
    // Only the first call adds the slot; later calls find the id already recorded, so further rows
    // do not pile up duplicates in the store.
    if (rows.record().isEmpty())
        rows.record() = rows.get().addSlot(u"-3"_s, u"Dîner"_s, u"2024-05-02"_s, u"12"_s, u"13"_s);
    return rows.record();
}

} // namespace

// Checks the editor from the outside: each test opens a page, drives its setters and then compares
// its properties, its signals and the fields the service received. Most tests build their own
// fixture, so their request counts start at zero; the three field tests near the end share
// m_fields instead.
class TestCaseNaEditor : public QObject
{
    Q_OBJECT

private slots:
    // Opens the page without ready(), because the busy state can only be seen before the event
    // loop has run the loads.
    void newCaseNa()
    {
        CaseNaFixture f;
        auto e = f.open(f.start());
        QVERIFY(e->isBusy());
        QCOMPARE(e->title(), u"Nouvel non-dispo      "_s);
        QTRY_VERIFY(!e->isBusy());
        // The type list is asked for without any field.
        QCOMPARE(f.fields(u"getTypeCaseNA.php"_s), Fields{});
        QCOMPARE(e->listTypeCase().size(), f.store().typesCase.size());
        // The default type is the third of the list, index 2, whatever its label; requiredFields()
        // covers a shorter list.
        QCOMPARE(e->typeCase(), f.store().typesCase.at(2).typeCase());
        QCOMPARE(e->dateDebut(), u"2024-05-01 09:00"_s);
        QCOMPARE(e->heureFin(), u"09:30"_s);
        QCOMPARE(e->note(), QString());
        // White is how the form shows "no colour"; the save sends it as an empty text.
        QCOMPARE(e->borderColor(), u"#ffffff"_s);
        // A new slot counts as changed from the start, so saving it untouched posts it instead of
        // closing with "cancel".
        QVERIFY(e->isChanged());
        QVERIFY(e->isEndEditable());
        // The position in this list is the index onSelectBorder() takes: 0 is no colour and 7 the
        // last valid choice.
        QCOMPARE(e->listColorName(), (QStringList{u"aucun"_s, u"Mordeur"_s, u"Urgent"_s, u"Nouveau client"_s,
                                                  u"Courriel envoyé"_s, u"Chat"_s, u"Payé"_s, u"Pension"_s}));
        // A new slot has nothing to read back, so no slot request may go out.
        QCOMPARE(f.count(u"getCaseHoraireById_V1.php"_s), 0);
    }

    // The save's fields for each type rule, from a new slot whose type,
    // start and end are then chosen.
    void typeRules_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("debut"); // "" keeps the default
        QTest::addColumn<QString>("fin");   // "" keeps the shown end
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("finAffichee");
        QTest::addColumn<Fields>("posted");

        // Adds one row. The expected post is built with id "0", the id under which a new slot is
        // saved.
        const auto row = [](const char *name, const QString &label, const QString &debut, const QString &fin,
                            bool editable, const QString &shown, const QString &date, const QString &hd,
                            const QString &hf, const QString &type) {
            QTest::newRow(name) << label << debut << fin << editable << shown
                                << CaseNaFixture::saveFields(u"0"_s, date, hd, hf, type);
        };
        // Hours travel as decimals of an hour: 09:00 is "9.0" and 09:30 is 9 + 30 / 60 = "9.5".
        row("third type as it opens", QString(), QString(), QString(), true, u"09:30"_s, u"2024-05-01"_s, u"9.0"_s,
            u"9.5"_s, u"-3"_s);
        // Choosing this type replaces the default end 09:30 by 23:59 and locks it. 17:20 is 17 +
        // 20 / 60 = 17.333333333333332 and 23:59 is 23 + 59 / 60 = 23.983333333333334, both
        // written with full double precision.
        row("closing: to 23:59", u"Fermeture"_s, u"2024-05-01 17:20"_s, QString(), false, u"23:59"_s, u"2024-05-01"_s,
            u"17.333333333333332"_s, u"23.983333333333334"_s, u"-2"_s);
        // The chosen start becomes the posted end: 08:30 gives 0.0 to 8.5. The form still shows
        // 09:30, the default computed from the first start, because moving the start does not move
        // the end.
        row("opening: from midnight to the start", u"Ouverture"_s, u"2024-05-03 08:30"_s, QString(), false, u"09:30"_s,
            u"2024-05-03"_s, u"0.0"_s, u"8.5"_s, u"-1"_s);
        // Neither 14:10 nor 16:00 reaches the service for this type: the post spans 0.0 to 23:59.
        // The form still keeps and shows the 16:00 it was given.
        row("note of the day: the whole day", u"Note du jour"_s, u"2024-05-01 14:10"_s, u"16:00"_s, false, u"16:00"_s,
            u"2024-05-01"_s, u"0.0"_s, u"23.983333333333334"_s, u"-99"_s);
        row("other: start and chosen end", u"Vacances"_s, u"2024-05-01 09:20"_s, u"10:15"_s, true, u"10:15"_s,
            u"2024-05-01"_s, u"9.333333333333334"_s, u"10.25"_s, u"-4"_s);
        row("other: quarter and third of an hour", u"Pause"_s, u"2024-05-01 00:15"_s, u"00:20"_s, true, u"00:20"_s,
            u"2024-05-01"_s, u"0.25"_s, u"0.3333333333333333"_s, u"-7"_s);
        // No order is enforced between start and end, so 15:00 to 10:00 goes out as 15.0 and 10.0.
        row("other: an end before the start is sent as chosen", u"Pause"_s, u"2024-05-01 15:00"_s, u"10:00"_s, true,
            u"10:00"_s, u"2024-05-01"_s, u"15.0"_s, u"10.0"_s, u"-7"_s);
        // The id is looked up by label in the loaded list; a label that is not found is no error
        // and is posted as "0".
        row("a label the list lacks: type 0, times as chosen", u"Ancien type"_s, QString(), u"11:00"_s, true,
            u"11:00"_s, u"2024-05-01"_s, u"9.0"_s, u"11.0"_s, u"0"_s);
        // Spring forward: 02:00 to 03:00 does not exist that night in Toronto.
        row("other on the day clocks spring forward", u"Vacances"_s, u"2024-03-10 01:30"_s, u"03:30"_s, true,
            u"03:30"_s, u"2024-03-10"_s, u"1.5"_s, u"3.5"_s, u"-4"_s);
    }
    // Applies the choices of a row, checks the end as shown, then saves and compares the whole
    // list of posted fields, including their order.
    void typeRules()
    {
        QFETCH(QString, label);
        QFETCH(QString, debut);
        QFETCH(QString, fin);
        QFETCH(bool, editable);
        QFETCH(QString, finAffichee);
        QFETCH(Fields, posted);

        CaseNaFixture f;
        auto e = ready(f, f.start());
        // The order is start, type, end: choosing a type may rewrite the end, as closing does with
        // 23:59, so an end set before it could be lost.
        if (!debut.isEmpty())
            e->setDateDebut(debut);
        if (!label.isEmpty())
            e->onSelectTypeCase(label);
        if (!fin.isEmpty())
            e->setHeureFin(fin);
        QCOMPARE(e->isEndEditable(), editable);
        QCOMPARE(e->heureFin(), finAffichee);
        e->saveFiche();
        // The request arrives through the event loop, so the count is polled; the fields are read
        // only once the post is there.
        QTRY_COMPARE(f.count(u"updateCaseNA_V5.php"_s), 1);
        QCOMPARE(f.fields(u"updateCaseNA_V5.php"_s), posted);
    }

    // A slot of the store read back: what the form shows, that an unchanged
    // save posts nothing, and that a changed note posts the same times.
    void existingCaseNa_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("hd");
        QTest::addColumn<QString>("hf");
        QTest::addColumn<QString>("border");
        QTest::addColumn<QString>("debutAffiche");
        QTest::addColumn<QString>("finAffichee");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("couleur");
        QTest::addColumn<QString>("hdPostee");
        QTest::addColumn<QString>("hfPostee");

        // An opening is stored from midnight to its start, so reading it back takes the stored
        // end, 9, as the start shown. Saving turns it round again to 0.0 and 9.0; showing the
        // stored 0 would move the opening to midnight at the next save.
        QTest::newRow("opening 00:00-09:00 shows 09:00")
            << u"-1"_s << u"Ouverture"_s << u"2024-05-02"_s << u"0"_s << u"9"_s << QString() << u"2024-05-02 09:00"_s
            << u"09:00"_s << false << u"#ffffff"_s << u"0.0"_s << u"9.0"_s;
        QTest::newRow("closing shows 23:59")
            << u"-2"_s << u"Fermeture"_s << u"2024-05-02"_s << u"17.5"_s << u"23.983333333333334"_s << u"#e00e0e"_s
            << u"2024-05-02 17:30"_s << u"23:59"_s << false << u"#e00e0e"_s << u"17.5"_s << u"23.983333333333334"_s;
        // The form shows the stored end, 01:00, yet a save widens the slot to the whole day, so
        // the hours posted differ from those read.
        QTest::newRow("note of the day") << u"-99"_s << u"Note du jour"_s << u"2024-05-02"_s << u"0"_s << u"1"_s
                                         << QString() << u"2024-05-02 00:00"_s << u"01:00"_s << false << u"#ffffff"_s
                                         << u"0.0"_s << u"23.983333333333334"_s;
        // 0.0833 of an hour is 4.998 minutes. Rounding gives 12:05, where cutting off would give
        // 12:04. The save computes from the rounded minutes, so 12.0833 goes back as 12 + 5 / 60 =
        // 12.083333333333334.
        QTest::newRow("lunch, minutes rounded")
            << u"-3"_s << u"Dîner"_s << u"2024-05-02"_s << u"12.0833"_s << u"13.25"_s << u"#6FA8DC"_s
            << u"2024-05-02 12:05"_s << u"13:15"_s << true << u"#6FA8DC"_s << u"12.083333333333334"_s << u"13.25"_s;
        // Hours are read on the wall clock. Three elapsed hours after midnight would be 02:00 on
        // this day, as one hour is repeated; the form must show 03:00 and post 3.0.
        QTest::newRow("fall back day, after the repeated hour")
            << u"-4"_s << u"Vacances"_s << u"2024-11-03"_s << u"0.5"_s << u"3"_s << QString() << u"2024-11-03 00:30"_s
            << u"03:00"_s << true << u"#ffffff"_s << u"0.5"_s << u"3.0"_s;
        // The label comes from the slot's own description, so it shows even though the list has no
        // such type.
        QTest::newRow("type no longer listed")
            << u"-6"_s << u"Formation"_s << u"2024-05-02"_s << u"10"_s << u"11"_s << QString() << u"2024-05-02 10:00"_s
            << u"11:00"_s << true << u"#ffffff"_s << u"10.0"_s << u"11.0"_s;
    }
    // Saves twice from the same page: first untouched, which must close without a post, then with
    // only the note changed, which must carry all the other fields through unaltered.
    void existingCaseNa()
    {
        QFETCH(QString, type);
        QFETCH(QString, desc);
        QFETCH(QString, date);
        QFETCH(QString, hd);
        QFETCH(QString, hf);
        QFETCH(QString, border);
        QFETCH(QString, debutAffiche);
        QFETCH(QString, finAffichee);
        QFETCH(bool, editable);
        QFETCH(QString, couleur);
        QFETCH(QString, hdPostee);
        QFETCH(QString, hfPostee);

        CaseNaFixture f;
        const QString id = f.addSlot(type, desc, date, hd, hf, u"Note\nsur deux lignes"_s, border);
        auto e = ready(f, f.start(id));
        QCOMPARE(e->title(), u"Modif. non-dispo        "_s);
        // The slot is requested by its id and nothing else.
        QCOMPARE(f.fields(u"getCaseHoraireById_V1.php"_s), (Fields{{u"idCaseHoraire"_s, id}}));
        QCOMPARE(e->typeCase(), desc);
        QCOMPARE(e->dateDebut(), debutAffiche);
        QCOMPARE(e->heureFin(), finAffichee);
        QCOMPARE(e->isEndEditable(), editable);
        QCOMPARE(e->borderColor(), couleur);
        QCOMPARE(e->note(), u"Note\nsur deux lignes"_s);
        // Filling the form from the service must not count as an edit, or every opened slot would
        // be posted on leaving.
        QVERIFY(!e->isChanged());

        QSignalSpy finished(e.get(), &CaseNaEditor::finished);
        e->saveFiche();
        // Closing with "cancel" needs no request, so the signal has already been sent when
        // saveFiche() returns; no waiting is needed.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), u"cancel"_s);
        QCOMPARE(f.count(u"updateCaseNA_V5.php"_s), 0);

        e->setNote(u"Autre note"_s);
        e->saveFiche();
        QTRY_COMPARE(f.count(u"updateCaseNA_V5.php"_s), 1);
        // The id is looked up again from the label at save time, so the unlisted type -6 leaves as
        // "0".
        const QString typeSent = type == u"-6"_s ? u"0"_s : type;
        // The white shown for a slot without a colour must go back as an empty text, not as
        // "#ffffff".
        QCOMPARE(f.fields(u"updateCaseNA_V5.php"_s),
                 CaseNaFixture::saveFields(id, date, hdPostee, hfPostee, typeSent, u"Autre note"_s,
                                           couleur == u"#ffffff"_s ? QString() : couleur));
    }

    // Covers a colour index out of range, a valid one and the return to none, each seen in the
    // last posted field.
    void borderColour()
    {
        CaseNaFixture f;
        const QString id = f.addSlot(u"-3"_s, u"Dîner"_s, u"2024-05-02"_s, u"12"_s, u"13"_s);
        auto e = ready(f, f.start(id));
        e->onSelectBorder(8); // past the palette: nothing happens
        QVERIFY(!e->isChanged());
        e->onSelectBorder(4);
        QVERIFY(e->isChanged());
        QCOMPARE(e->borderColor(), u"#FFA500"_s);
        e->saveFiche();
        QTRY_COMPARE(f.count(u"updateCaseNA_V5.php"_s), 1);
        QCOMPARE(f.fields(u"updateCaseNA_V5.php"_s).last(), qMakePair(u"borderColor"_s, u"#FFA500"_s));
        // Back to none: sent as "".
        QTRY_VERIFY(!e->isBusy());
        // The editor stays usable after a save; the page has to be idle first, because a press
        // during a running save posts nothing.
        e->onSelectBorder(0);
        e->saveFiche();
        QTRY_COMPARE(f.count(u"updateCaseNA_V5.php"_s), 2);
        QCOMPARE(f.fields(u"updateCaseNA_V5.php"_s).last(), qMakePair(u"borderColor"_s, QString()));
    }

    // What each reply of the save does to the page's result and its toasts.
    void saveReplies_data()
    {
        QTest::addColumn<QByteArray>("body"); // empty: the stand-in's own reply
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("result"); // "" : the page stays open
        QTest::addColumn<QString>("toast");

        // The reply is handed on whole behind "saved~", so the opener can read the id and the
        // times from it.
        QTest::newRow("succes and five values") << QByteArray("succes~4321~2024-05-01~9.0~9.5~-3") << false
                                                << u"saved~succes~4321~2024-05-01~9.0~9.5~-3"_s << QString();
        QTest::newRow("doublon") << QByteArray("doublon") << false << QString() << u"doublon de téléphone"_s;
        QTest::newRow("an error text") << QByteArray("Table locked") << false << QString()
                                       << u"Erreur de sauvegarde : Table locked"_s;
        // Only the beginning of the toast is fixed for a dropped connection; saveReplies()
        // compares the full text for the other failures.
        QTest::newRow("connection dropped") << QByteArray() << true << QString() << u"Erreur de sauvegarde"_s;
    }
    // A success closes the page without a toast. A failure leaves it open and idle with the input
    // kept, and a second press must then work.
    void saveReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, result);
        QFETCH(QString, toast);

        CaseNaFixture f;
        auto e = ready(f, f.start());
        e->setNote(u"gardée"_s);
        Fault fault;
        fault.drop = drop;
        // An unset body lets the service answer by itself, so an empty column must not be copied
        // into the fault.
        if (!body.isEmpty())
            fault.body = body;
        f.service.setFault(u"updateCaseNA_V5.php"_s, fault);
        QSignalSpy finished(e.get(), &CaseNaEditor::finished);
        QSignalSpy toasts(e.get(), &CaseNaEditor::toast);
        e->saveFiche();
        // The busy state begins inside saveFiche(), before any reply can arrive.
        QVERIFY(e->isBusy());
        if (!result.isEmpty()) {
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(finished.at(0).at(0).toString(), result);
            QVERIFY(toasts.isEmpty());
            return;
        }
        QTRY_COMPARE(toasts.size(), 1);
        QVERIFY2(toasts.at(0).at(0).toString().startsWith(toast), qPrintable(toasts.at(0).at(0).toString()));
        if (!drop)
            QCOMPARE(toasts.at(0).at(0).toString(), toast);
        QVERIFY(finished.isEmpty());
        QVERIFY(!e->isBusy());
        // A failed save must not clear the changed mark, or the next press would close with
        // "cancel" and lose the input.
        QVERIFY(e->isChanged());
        QCOMPARE(e->note(), u"gardée"_s);
        QCOMPARE(e->typeCase(), f.store().typesCase.at(2).typeCase());
        // The user may press again: one more post.
        f.service.clearFaults();
        e->saveFiche();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(f.count(u"updateCaseNA_V5.php"_s), 2);
    }

    // Presses save three times while the first post is still under way; the later ones must be
    // ignored, not queued.
    void onePressOnePost()
    {
        CaseNaFixture f;
        auto e = ready(f, f.start());
        Fault slow;
        // The delay keeps the reply out until all three presses are made.
        slow.delayMs = 300;
        f.service.setFault(u"updateCaseNA_V5.php"_s, slow);
        QSignalSpy finished(e.get(), &CaseNaEditor::finished);
        e->saveFiche();
        e->saveFiche();
        QVERIFY(e->isSaving());
        e->saveFiche();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(finished.at(0).at(0).toString().startsWith(u"saved~succes~"_s));
        QCOMPARE(f.count(u"updateCaseNA_V5.php"_s), 1);
    }

    // A saved slot is in the store the calendar reads.
    void savedCaseNaReachesTheCalendar()
    {
        // Follows one slot from the form into the store and back, then uses the same store to
        // provoke a duplicate.
        CaseNaFixture f;
        auto e = ready(f, f.start());
        e->onSelectTypeCase(u"Vacances"_s);
        e->setNote(u"Congrès"_s);
        e->onSelectBorder(2);
        QSignalSpy finished(e.get(), &CaseNaEditor::finished);
        e->saveFiche();
        QTRY_COMPARE(finished.size(), 1);
        const QStringList reply = finished.at(0).at(0).toString().split(u'~');
        // Guards the index below: "saved" is at 0, "succes" at 1 and the new id at 2.
        QVERIFY(reply.size() >= 7); // "saved" and at least six fields
        const QString id = reply.at(2);
        const QList<CaseHoraire> day = f.store().casesBetween(u"12"_s, QDate(2024, 5, 1), QDate(2024, 5, 1));
        QCOMPARE(day.size(), 1);
        QCOMPARE(day.first().idCaseHoraire(), id);
        QCOMPARE(day.first().typeCase(), u"-4"_s);
        QCOMPARE(day.first().descFr(), u"Vacances"_s);
        QCOMPARE(day.first().hreDebut(), u"9.0"_s);
        QCOMPARE(day.first().hreFin(), u"9.5"_s);
        QCOMPARE(day.first().noteRDV(), u"Congrès"_s);
        QCOMPARE(day.first().borderColor(), u"#e00e0e"_s);
        QVERIFY(HexColor(day.first().couleur()).ok());

        // Opened again, it reads back as saved; a second opening that day is a duplicate.
        auto again = ready(f, f.start(id));
        QCOMPARE(again->typeCase(), u"Vacances"_s);
        QCOMPARE(again->heureFin(), u"09:30"_s);
        auto opening = ready(f, f.start());
        opening->onSelectTypeCase(u"Ouverture"_s);
        opening->saveFiche();
        // Both conditions are needed: the count shows that the post arrived, the idle state that
        // its reply was handled. The second opening may only be saved after that.
        QTRY_VERIFY(f.count(u"updateCaseNA_V5.php"_s) == 2 && !opening->isBusy());
        auto second = ready(f, f.start());
        QSignalSpy toasts(second.get(), &CaseNaEditor::toast);
        second->onSelectTypeCase(u"Ouverture"_s);
        second->saveFiche();
        QTRY_COMPARE(toasts.size(), 1);
        QCOMPARE(toasts.at(0).at(0).toString(), u"doublon de téléphone"_s);
    }

    // A failed load ends the busy state and says why; nothing is filled.
    void failedLoad_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("status"); // 0: as the script answers
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");

        QTest::newRow("types: status 500") << u"getTypeCaseNA.php"_s << false << 500 << QByteArray() << false;
        // JSON types are checked strictly: the number -1 is refused where the text "-1" is
        // expected.
        QTest::newRow("types: a number where a text belongs")
            << u"getTypeCaseNA.php"_s << false << 0 << QByteArray(R"([{"idTypeCase":-1,"typeCase":"Ouverture"}])")
            << false;
        QTest::newRow("types: a missing label")
            << u"getTypeCaseNA.php"_s << true << 0 << QByteArray(R"([{"idTypeCase":"-1"}])") << false;
        QTest::newRow("types: connection dropped") << u"getTypeCaseNA.php"_s << true << 0 << QByteArray() << true;
        QTest::newRow("slot: status 404") << u"getCaseHoraireById_V1.php"_s << true << 404 << QByteArray() << false;
        QTest::newRow("slot: not JSON") << u"getCaseHoraireById_V1.php"_s << true << 0 << QByteArray("<html>oops")
                                        << false;
        // This reply is well-formed JSON, so the load must fail on the conversion of "midi" to
        // hours and not fill the form with a zero.
        QTest::newRow("slot: unreadable hours")
            << u"getCaseHoraireById_V1.php"_s << true << 0
            << QByteArray(R"([{"idCaseHoraire":"5","dateJour":"2024-05-02","hreDebut":"midi","hreFin":"13",)"
                          R"("descFr":"Dîner"}])")
            << false;
    }
    // Breaks one of the two loads and expects a single toast, an empty unchanged form and a save
    // that merely closes.
    void failedLoad()
    {
        QFETCH(QString, script);
        QFETCH(bool, existing);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);

        CaseNaFixture f;
        const QString id = existing ? f.addSlot(u"-3"_s, u"Dîner"_s, u"2024-05-02"_s, u"12"_s, u"13"_s) : u"0"_s;
        Fault fault;
        // A zero status leaves the fault's default in place, so only the body or the drop acts.
        if (status)
            fault.status = status;
        fault.drop = drop;
        if (!body.isEmpty())
            fault.body = body;
        f.service.setFault(script, fault);
        // Uses open() and not ready(), so the spy is connected before the load fails; a toast sent
        // earlier would go uncounted.
        auto e = f.open(f.start(id));
        QSignalSpy toasts(e.get(), &CaseNaEditor::toast);
        QTRY_VERIFY(!e->isBusy());
        QCOMPARE(toasts.size(), 1);
        QVERIFY(!toasts.at(0).at(0).toString().isEmpty());
        QCOMPARE(e->typeCase(), QString());
        QCOMPARE(e->dateDebut(), QString());
        QVERIFY(!e->isChanged());
        // Nothing to save: leaving by the save closes with "cancel".
        QSignalSpy finished(e.get(), &CaseNaEditor::finished);
        e->saveFiche();
        QCOMPARE(finished.at(0).at(0).toString(), u"cancel"_s);
        QCOMPARE(f.count(u"updateCaseNA_V5.php"_s), 0);
    }

    // Gone from the service: the form starts as a new slot and the save creates one.
    void goneCaseNaOpensNew()
    {
        // An id the service does not know is replaced by "0", which also brings back the title and
        // defaults of a new slot. Keeping the old id would make the save address a slot that does
        // not exist.
        CaseNaFixture f;
        auto e = ready(f, f.start(u"987654"_s));
        QCOMPARE(e->idCaseHoraire(), u"0"_s);
        QCOMPARE(e->title(), u"Nouvel non-dispo      "_s);
        QCOMPARE(e->dateDebut(), u"2024-05-01 09:00"_s);
        QVERIFY(e->isChanged());
        e->saveFiche();
        QTRY_COMPARE(f.count(u"updateCaseNA_V5.php"_s), 1);
        QCOMPARE(f.fields(u"updateCaseNA_V5.php"_s).first(), qMakePair(u"idCaseHoraire"_s, u"0"_s));
    }

    // Fewer than three types: no default type; the save asks for one.
    void requiredFields()
    {
        CaseNaFixture f;
        // Two types leave index 2 empty, so the default has nothing to take.
        f.store().typesCase = f.store().typesCase.mid(0, 2);
        auto e = ready(f, f.start());
        QCOMPARE(e->typeCase(), QString());
        e->saveFiche();
        QCOMPARE(e->typeCaseError(), u"champ obligatoire"_s);
        // The end was filled by default, so only the type may carry a message.
        QCOMPARE(e->heureFinError(), QString());
        QVERIFY(!e->isBusy());
        QCOMPARE(f.count(u"updateCaseNA_V5.php"_s), 0);
        e->onSelectTypeCase(u"Fermeture"_s);
        // Choosing a type clears its message at once, without waiting for the next save.
        QCOMPARE(e->typeCaseError(), QString());
        e->saveFiche();
        QTRY_COMPARE(f.count(u"updateCaseNA_V5.php"_s), 1);

        // An opener that gave no start: start and end are asked for, nothing is posted.
        CaseNaPageArgs s = f.start();
        // An invalid QDateTime is how the opener says that it has no start.
        s.dateDebut = QDateTime();
        auto blank = ready(f, s);
        QCOMPARE(blank->dateDebut(), QString());
        blank->onSelectTypeCase(u"Fermeture"_s);
        blank->saveFiche();
        QCOMPARE(blank->dateDebutError(), u"champ obligatoire"_s);
        // The one post is that of the first page; the refused save has added none.
        QCOMPARE(f.count(u"updateCaseNA_V5.php"_s), 1);
    }

    // The end of a new slot is thirty minutes later on the wall clock.
    void defaultEnd_data()
    {
        QTest::addColumn<QDateTime>("debut");
        QTest::addColumn<QString>("fin");
        QTest::newRow("plain day") << QDateTime(QDate(2024, 5, 1), QTime(9, 45)) << u"10:15"_s;
        // 01:45 plus thirty elapsed minutes would read 03:15 in Toronto that night. The form
        // counts on the wall clock and shows 02:15, although that time is skipped.
        QTest::newRow("spring forward") << QDateTime(QDate(2024, 3, 10), QTime(1, 45)) << u"02:15"_s;
        // Only a time of day is kept for the end, so 23:45 plus thirty minutes shows 00:15 without
        // any sign of the next day.
        QTest::newRow("late evening wraps") << QDateTime(QDate(2024, 5, 1), QTime(23, 45)) << u"00:15"_s;
    }
    void defaultEnd()
    {
        QFETCH(QDateTime, debut);
        QFETCH(QString, fin);
        CaseNaFixture f;
        CaseNaPageArgs s = f.start();
        s.dateDebut = debut;
        auto e = ready(f, s);
        QCOMPARE(e->heureFin(), fin);
    }

    // Each field changed alone on a stored slot marks it changed.
    void eachFieldMarksTheCaseNa_data() { addFieldRows(slotFields()); }
    // Stops short of a save on purpose: the rows share the stored slot, and each expects to find
    // its lunch values unchanged.
    void eachFieldMarksTheCaseNa()
    {
        const CaseNaField &row = fieldRow(slotFields());
        CaseNaFixture &f = m_fields.get();
        auto e = ready(f, f.start(lunchSlot(m_fields)));
        QCOMPARE(e->typeCase(), u"Dîner"_s);
        QVERIFY(!e->isChanged());
        row.change(*e);
        QVERIFY(e->isChanged());
    }

    // Every field given a value of its own: the save posts each under its
    // own name (one save for all the rows).
    void eachFieldUnderItsName_data() { addFieldRows(slotFields()); }
    void eachFieldUnderItsName()
    {
        const CaseNaField &row = fieldRow(slotFields());
        CaseNaFixture &f = m_fields.get();
        // The first row to get here makes the save and the others read the kept fields. All
        // changes go into one form, with Pause as the type because its start and end are posted as
        // chosen; a type with fixed hours would hide the two times.
        const auto &posted = m_fields.postedOnce([&](auto &out) {
            auto e = ready(f, f.start(lunchSlot(m_fields)));
            for (const CaseNaField &each : slotFields())
                each.change(*e);
            QSignalSpy finished(e.get(), &CaseNaEditor::finished);
            e->saveFiche();
            // On a timeout this macro returns from the lambda only. The output then stays empty,
            // so the comparison after it is what fails the row.
            QTRY_COMPARE(finished.count(), 1);
            out = f.fields(u"updateCaseNA_V5.php"_s);
        });
        QCOMPARE(postedValue(posted, row.field), row.posted);
    }

    // Each required field left empty is refused with its message, and only
    // it; nothing is posted.
    void requiredFieldLeftEmpty_data()
    {
        // The number is the position of the field in the errors list that requiredFieldLeftEmpty()
        // builds; the two must keep the same order.
        QTest::addColumn<int>("field");
        QTest::newRow("type") << 0;
        QTest::newRow("debut") << 1;
        QTest::newRow("fin") << 2;
    }
    void requiredFieldLeftEmpty()
    {
        QFETCH(int, field);
        CaseNaFixture &f = m_fields.get();
        auto e = ready(f, f.start(lunchSlot(m_fields)));
        if (field == 0)
            e->onSelectTypeCase(QString());
        else if (field == 1)
            e->setDateDebut(QString());
        else
            e->setHeureFin(QString());
        e->saveFiche();
        const QStringList errors{e->typeCaseError(), e->dateDebutError(), e->heureFinError()};
        // Checks the other two messages as well, so a save that flagged every field would fail
        // here.
        for (int i = 0; i < errors.size(); ++i)
            QCOMPARE(errors.at(i), i == field ? u"champ obligatoire"_s : QString());
        QVERIFY(!e->isSaving());
        // The fixture is shared, so this holds only while it carries no save posted by an earlier
        // test.
        QCOMPARE(f.count(u"updateCaseNA_V5.php"_s), 0);
    }

    // Qt Test calls init() before each data row, not just once per test function, so it must not
    // discard what the rows of one test share.
    void init() { m_fields.leaveOthers(); }
    // Runs once after the last test, when no row needs the shared fixture any more.
    void cleanupTestCase() { m_fields.release(); }

private:
    // Shared by the rows of the three field tests, together with the id of their lunch slot, so a
    // row does not have to set up its own service.
    RowsFixture<CaseNaFixture> m_fields;
};

// Provides main(). The moc output has to be included after it because the Q_OBJECT class is
// defined in a source file, not in a header.
QTEST_MAIN(TestCaseNaEditor)
#include "tst_casenaeditor.moc"
