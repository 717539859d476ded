/*
 * Checks what a CaseHoraire slot shows: its four text renderings and the fill chosen for its
 * colour. Two builders supply a fully filled appointment and a variant of another type, and the
 * rows alter copies of these before handing them to the test slots. Renderings are passed as
 * pointers to member functions, so one test body serves them all. The slot's type code decides
 * which layout or fill applies, while times or colours that cannot be read must give a Format
 * error whatever the type.
 */
#include <QHash>
#include <QTest>
#include <functional>

#include "foundation/records/casehoraire.h"

namespace
{

using Rendering = Result<QString> (CaseHoraire::*)() const;

// An appointment of Filou, 09:00 to 10:30, on the client's cell phone.
CaseHoraire caseHoraire()
{
    CaseHoraire c;
    c.setTypeCase(QStringLiteral("1"));
    c.setDateJour(QStringLiteral("2024-05-03"));
    // Times are decimal hours held as text: 9.0 is shown as 09:00 and 10.5 as 10:30.
    c.setHreDebut(QStringLiteral("9.0"));
    c.setHreFin(QStringLiteral("10.5"));
    c.setPrenomClient(QStringLiteral("Marie"));
    c.setNomClient(QStringLiteral("Tremblay"));
    c.setNomAnimal(QStringLiteral("Filou"));
    c.setCodeSoins(QStringLiteral("B"));
    // The extras are separated by semicolons. The long text drops these and shows "GO", the
    // timeline keeps "G;O;", and the other two renderings leave the extras out.
    c.setCodeSoinsExtras(QStringLiteral("G;O;"));
    c.setNomFr(QStringLiteral("Caniche"));
    c.setPrixFinal(QStringLiteral("45"));
    c.setPrixAvTx(QStringLiteral("51.74"));
    // The same number as the cell phone below. That equality is what yields the "C" before the
    // phone in the expected texts; a number equal to telMaison yields "M".
    c.setTel(QStringLiteral("5145551234"));
    c.setTelCell(QStringLiteral("5145551234"));
    c.setTelMaison(QStringLiteral("4505550000"));
    c.setCouleur(QStringLiteral("#3366ff"));
    return c;
}

// Any other slot: same times, a label and a note.
CaseHoraire slot(const char *typeCase)
{
    // Starts from the appointment, so client, pet and price remain filled. The expected texts of
    // the other types thereby also prove that no client or pet data leaks into them.
    CaseHoraire c = caseHoraire();
    c.setTypeCase(QLatin1String(typeCase));
    c.setDescFr(QStringLiteral("Dîner"));
    c.setNoteRDV(QStringLiteral("note"));
    return c;
}

using Change = std::function<void(CaseHoraire &)>;

} // namespace

// Both types travel through QTest::addColumn and QFETCH, which need them known to Qt's meta-type
// system. The macro specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(CaseHoraire)
Q_DECLARE_METATYPE(Rendering)

class TestSlotTexts : public QObject
{
    Q_OBJECT

private slots:
    void renderings_data();
    void renderings();
    void unreadableTimesFailEveryText_data();
    void unreadableTimesFailEveryText();
    void colour_data();
    void colour();
};

// Type codes used in the rows: "1" appointment, "0" amount, "-1" opening, "-2" closing, "-3"
// non-availability, "-98" reminder, "-99" note of the day. Where a type has no layout of its own
// for a rendering, the generic one applies: times, label and note, or just label and note on a
// single line.
void TestSlotTexts::renderings_data()
{
    QTest::addColumn<CaseHoraire>("slot");
    QTest::addColumn<Rendering>("rendering");
    QTest::addColumn<QString>("text");

    const Rendering shortText = &CaseHoraire::toStringShort;
    const Rendering longText = &CaseHoraire::toStringLong;
    const Rendering single = &CaseHoraire::toStringSingleLine;
    const Rendering timeline = &CaseHoraire::toStringTimeline;

    CaseHoraire a = caseHoraire();
    // The blank after "45.00$" is part of the expected text, as are the two blanks before the
    // bracket in the long one. Comparison is exact, so trimming the output would break these rows.
    QTest::newRow("appointment short") << a << shortText
                                       << "09:00\n10:30\nMarie Tremblay\nFilou\n[B]\nCaniche\n45.00$ ";
    QTest::newRow("appointment long, no notes")
        << a << longText << "09:00 - 10:30\nC514-555-1234 Marie Tremblay\nFilou\n[B]GO\nCaniche\n45.00$  (51.74$)";
    QTest::newRow("appointment single line, cell phone")
        << a << single << "09:00-10:30  [B] Caniche Filou C514-555-1234";
    // The date is expected with a French month name although the test sets no locale. The dollar
    // sign stands before the price here and after it in the long text.
    QTest::newRow("appointment timeline keeps the extras' separators")
        << a << timeline
        << "3 mai 09:00 - 3 mai 10:30\nMarie Tremblay - Filou (Caniche) 514-555-1234\n[B]G;O;   $45.00 (51.74)";

    // A note made only of blanks counts as no note, so its heading disappears with it. The long
    // text puts an empty line before each note, the timeline a single line break.
    CaseHoraire notes = caseHoraire();
    notes.setNoteRDV(QStringLiteral("  apporter laisse  "));
    notes.setNoteClient(QStringLiteral("   "));
    notes.setNoteAnimal(QStringLiteral("mord"));
    QTest::newRow("long: notes trimmed, blank note left out")
        << notes << longText
        << "09:00 - 10:30\nC514-555-1234 Marie Tremblay\nFilou\n[B]GO\nCaniche\n45.00$  (51.74$)"
           "\n\nNote RDV: apporter laisse\n\nNote animal: mord";
    // Changing the object after a row was added is fine: the row holds its own copy, so the one
    // above still has the blank client note.
    notes.setNoteClient(QStringLiteral("paie comptant"));
    QTest::newRow("long: notes in the order appointment, client, animal")
        << notes << longText
        << "09:00 - 10:30\nC514-555-1234 Marie Tremblay\nFilou\n[B]GO\nCaniche\n45.00$  (51.74$)"
           "\n\nNote RDV: apporter laisse\n\nnote client: paie comptant\n\nNote animal: mord";
    // The same three notes come in another order than in the long text, so the two renderings
    // cannot share one list of notes without breaking a row.
    QTest::newRow("timeline: notes in the order appointment, animal, client")
        << notes << timeline
        << "3 mai 09:00 - 3 mai 10:30\nMarie Tremblay - Filou (Caniche) 514-555-1234\n[B]G;O;   $45.00 (51.74)"
           "\nNote RDV: apporter laisse\nNote animal: mord\nnote client: paie comptant";
    QTest::newRow("single line shows no notes") << notes << single << "09:00-10:30  [B] Caniche Filou C514-555-1234";

    // Setting the phone to the home number switches the prefix from "C" to "M". The price "45,5"
    // shows that the texts accept a decimal comma, which the hours do not.
    CaseHoraire home = caseHoraire();
    home.setTel(home.telMaison());
    home.setPrixFinal(QStringLiteral("45,5"));
    QTest::newRow("long, home phone, comma price")
        << home << longText << "09:00 - 10:30\nM450-555-0000 Marie Tremblay\nFilou\n[B]GO\nCaniche\n45.50$  (51.74$)";
    QTest::newRow("single line, home phone") << home << single << "09:00-10:30  [B] Caniche Filou M450-555-0000";

    // 25.5 hours is 24 + 1.5, so the slot ends at 01:30 on the next day. Only the timeline makes
    // that visible, by dating the end 4 mai; the other renderings show the bare time.
    CaseHoraire night = caseHoraire();
    night.setHreFin(QStringLiteral("25.5"));
    QTest::newRow("end past midnight, short")
        << night << shortText << "09:00\n01:30\nMarie Tremblay\nFilou\n[B]\nCaniche\n45.00$ ";
    QTest::newRow("end past midnight, single line")
        << night << single << "09:00-01:30  [B] Caniche Filou C514-555-1234";
    QTest::newRow("end past midnight, timeline")
        << night << timeline
        << "3 mai 09:00 - 4 mai 01:30\nMarie Tremblay - Filou (Caniche) 514-555-1234\n[B]G;O;   $45.00 (51.74)";

    // Three renderings show just the amount with two decimals, without times, label or note. The
    // timeline does the opposite and leaves the amount out.
    CaseHoraire amount = slot("0");
    amount.setPrixFinal(QStringLiteral("-12,5"));
    QTest::newRow("amount short") << amount << shortText << "-12.50$";
    QTest::newRow("amount long") << amount << longText << "-12.50$";
    QTest::newRow("amount single line") << amount << single << "-12.50$";
    QTest::newRow("amount timeline is generic") << amount << timeline << "09:00 - 10:30\nDîner\nnote";
    // Text that is no number is shown as 0.00$ and the rendering still succeeds, whereas getFill
    // reports an error for such an amount.
    amount.setPrixFinal(QStringLiteral("douze"));
    QTest::newRow("amount that is no number") << amount << shortText << "0.00$";

    // An opening shows the end of its slot, 10:30, and a closing shows the start, 09:00. The
    // single-line form of both ends with a line break, which belongs to the expected text.
    const CaseHoraire opening = slot("-1");
    QTest::newRow("opening short") << opening << shortText << "Ouvert\n10:30\nnote";
    QTest::newRow("opening long") << opening << longText << "Ouvert\n10:30\nnote";
    QTest::newRow("opening single line") << opening << single << "Ouvert 10:30 note\n";
    QTest::newRow("opening timeline") << opening << timeline << "Ouvert - 10:30\nnote";

    const CaseHoraire closing = slot("-2");
    QTest::newRow("closing short") << closing << shortText << "Fermé\n09:00\nnote";
    QTest::newRow("closing long") << closing << longText << "Fermé\n09:00\nnote";
    QTest::newRow("closing single line") << closing << single << "Fermé 09:00 note\n";
    QTest::newRow("closing timeline") << closing << timeline << "Fermé - 09:00\nnote";

    // Only the short text has a form for reminders: a fixed word and the start time, without label
    // or note. The label is changed here so that the generic renderings cannot be confused with
    // that fixed word.
    CaseHoraire reminder = slot("-98");
    reminder.setDescFr(QStringLiteral("Rappel toilettage"));
    QTest::newRow("reminder short") << reminder << shortText << "Rappel\n09:00";
    QTest::newRow("reminder long is generic") << reminder << longText << "09:00 - 10:30\nRappel toilettage\nnote";
    QTest::newRow("reminder single line is generic") << reminder << single << "Rappel toilettage note";
    QTest::newRow("reminder timeline is generic") << reminder << timeline << "09:00 - 10:30\nRappel toilettage\nnote";

    // All four renderings return the note as it is, inner line break included, even on the single
    // line. Times and label are not shown.
    CaseHoraire dayNote = slot("-99");
    dayNote.setNoteRDV(QStringLiteral("Fermé à midi\nlivraison"));
    // The first element spells out std::pair so that the list's element type can be deduced; the
    // remaining braces are then converted to it.
    for (const auto &[name, r] :
         {std::pair{"short", shortText}, {"long", longText}, {"single line", single}, {"timeline", timeline}}) {
        // The formatted name is a temporary that dies at the end of this statement. newRow keeps
        // its own copy, so the pointer need not outlive it.
        QTest::newRow(qPrintable(QStringLiteral("note of the day, %1").arg(QLatin1String(name))))
            << dayNote << r << "Fermé à midi\nlivraison";
    }

    // The generic layout in all its forms: the short text puts each time on its own line, the long
    // text and the timeline join them with a dash, and the single line omits them.
    const CaseHoraire lunch = slot("-3");
    QTest::newRow("non-availability short") << lunch << shortText << "09:00\n10:30\nDîner\nnote";
    QTest::newRow("non-availability long") << lunch << longText << "09:00 - 10:30\nDîner\nnote";
    QTest::newRow("non-availability single line") << lunch << single << "Dîner note";
    QTest::newRow("non-availability timeline") << lunch << timeline << "09:00 - 10:30\nDîner\nnote";
}

void TestSlotTexts::renderings()
{
    QFETCH(CaseHoraire, slot);
    QFETCH(Rendering, rendering);
    QFETCH(QString, text);
    // The parentheses are required, since a call binds tighter than the ".*" operator.
    const Result<QString> r = (slot.*rendering)();
    // Leaves the test with the error text on failure, so the value below is read only from a
    // successful Result.
    QVERIFY2(r.ok(), qPrintable(r.errorText()));
    QCOMPARE(*r, text);
}

// Each type is tried with an empty date, a comma in the start and a word as the end, one fault per
// row. The types that do not show times are included on purpose: a note of the day prints only its
// note, yet it must fail as well.
void TestSlotTexts::unreadableTimesFailEveryText_data()
{
    QTest::addColumn<QString>("typeCase");
    QTest::addColumn<QString>("dateJour");
    QTest::addColumn<QString>("hreDebut");
    QTest::addColumn<QString>("hreFin");
    for (const char *type : {"1", "0", "-1", "-2", "-98", "-99", "-3"}) {
        const QString t = QLatin1String(type);
        QTest::addRow("%s: empty date", type) << t << ""
                                              << "9"
                                              << "10";
        QTest::addRow("%s: start with a comma", type) << t << "2024-05-03"
                                                      << "9,5"
                                                      << "10";
        QTest::addRow("%s: end not a number", type) << t << "2024-05-03"
                                                    << "9"
                                                    << "dix";
    }
}

void TestSlotTexts::unreadableTimesFailEveryText()
{
    QFETCH(QString, typeCase);
    QFETCH(QString, dateJour);
    QFETCH(QString, hreDebut);
    QFETCH(QString, hreFin);
    // The type given here is only a start and is replaced on the next line. The builder is used
    // for its label and note, so the fields under test are the only possible cause of a failure.
    CaseHoraire c = slot("-3");
    c.setTypeCase(typeCase);
    c.setDateJour(dateJour);
    c.setHreDebut(hreDebut);
    c.setHreFin(hreFin);
    for (Rendering r : {&CaseHoraire::toStringShort, &CaseHoraire::toStringLong, &CaseHoraire::toStringSingleLine,
                        &CaseHoraire::toStringTimeline}) {
        const Result<QString> text = (c.*r)();
        // Has to precede the next line, which reads the error and is meaningful only on a failed
        // Result.
        QVERIFY(!text.ok());
        QCOMPARE(text.error().kind, ServiceError::Kind::Format);
    }
}

// Only type "0" depends on the price: below zero is a credit, zero and above a charge. Its number
// is read strictly, so "1,5" is an error here although the texts accept a comma. For the
// non-availability and the note of the day an empty price does no harm.
void TestSlotTexts::colour_data()
{
    QTest::addColumn<QString>("typeCase");
    QTest::addColumn<QString>("couleur");
    QTest::addColumn<QString>("prixFinal");
    QTest::addColumn<QString>("expected"); // "own", "credit", "charge", "dayNote" or "error"
    QTest::newRow("appointment takes its status colour") << "1"
                                                         << "#3366ff"
                                                         << "45"
                                                         << "own";
    // The colour is given without "#" and must be accepted just like the form with it.
    QTest::newRow("non-availability takes the service's colour") << "-3"
                                                                 << "00FF00"
                                                                 << ""
                                                                 << "own";
    QTest::newRow("negative amount") << "0"
                                     << "#3366ff"
                                     << "-1"
                                     << "credit";
    QTest::newRow("zero amount") << "0"
                                 << "#3366ff"
                                 << "0"
                                 << "charge";
    QTest::newRow("positive amount") << "0"
                                     << "#3366ff"
                                     << "12.5"
                                     << "charge";
    QTest::newRow("amount with a comma") << "0"
                                         << "#3366ff"
                                         << "1,5"
                                         << "error";
    QTest::newRow("empty amount") << "0"
                                  << "#3366ff"
                                  << ""
                                  << "error";
    QTest::newRow("amount not a number") << "0"
                                         << "#3366ff"
                                         << "NaN"
                                         << "error";
    // The colour must be valid even where the result does not use it: the price alone would give a
    // charge, but the empty colour still makes the call fail. The note of the day follows the same
    // rule.
    QTest::newRow("amount needs a valid colour too") << "0"
                                                     << ""
                                                     << "5"
                                                     << "error";
    QTest::newRow("note of the day") << "-99"
                                     << "#123456"
                                     << ""
                                     << "dayNote";
    QTest::newRow("note of the day needs a valid colour") << "-99"
                                                          << ""
                                                          << ""
                                                          << "error";
    QTest::newRow("appointment without colour") << "1"
                                                << ""
                                                << "45"
                                                << "error";
    QTest::newRow("colour not hexadecimal") << "1"
                                            << "#zzzzzz"
                                            << "45"
                                            << "error";
}

void TestSlotTexts::colour()
{
    QFETCH(QString, typeCase);
    QFETCH(QString, couleur);
    QFETCH(QString, prixFinal);
    QFETCH(QString, expected);
    CaseHoraire c = caseHoraire();
    c.setTypeCase(typeCase);
    c.setCouleur(couleur);
    c.setPrixFinal(prixFinal);
    const Result<CaseHoraire::Fill> r = c.getFill();
    // Failing rows end here, because the lookup below has no entry for "error".
    if (expected == QLatin1String("error")) {
        QVERIFY(!r.ok());
        QCOMPARE(r.error().kind, ServiceError::Kind::Format);
        return;
    }
    QVERIFY2(r.ok(), qPrintable(r.errorText()));
    // Translates the label of the row into the enum value. A new label in the table needs an entry
    // here too: value() does not fail on a missing key but returns a default-constructed Fill.
    const QHash<QString, CaseHoraire::Fill> fills = {{QStringLiteral("own"), CaseHoraire::Fill::Own},
                                                     {QStringLiteral("credit"), CaseHoraire::Fill::Credit},
                                                     {QStringLiteral("charge"), CaseHoraire::Fill::Charge},
                                                     {QStringLiteral("dayNote"), CaseHoraire::Fill::DayNote}};
    QCOMPARE(*r, fills.value(expected));
}

// As there is no application object, the renderings and getFill have to work without one.
QTEST_APPLESS_MAIN(TestSlotTexts)
#include "tst_slottexts.moc"
