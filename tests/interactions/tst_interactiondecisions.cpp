// The calendar interactions' decisions: the openers' results, the tap
// decision over sequences of taps, the cell menu's items and the fields of
// each day action.

#include <QtTest>

#include "foundation/service/session.h"
#include "interactions/dayactions.h"
#include "interactions/infopaneltext.h"
#include "interactions/openeroutcome.h"
#include "interactions/tapdecision.h"

using namespace Qt::StringLiterals;

// Checks the calendar's decision functions as plain calls with no window: each data-driven slot
// reads a row, builds small inputs and compares the returned decision with the row's expectation.
// Outcomes and requests are flattened to one line of text, so a row states the whole result and an
// extra effect fails it as surely as a missing one. Tap rows are replayed in order against a
// single TapMemory, because the meaning of a tap depends on the taps before it. The dates hang on
// one fixed day or are written out, so results don't depend on when the tests run.
Q_DECLARE_METATYPE(OpenedPage)
Q_DECLARE_METATYPE(TapAction)
Q_DECLARE_METATYPE(ScheduleViewKind)

namespace
{

// "refresh" words of an outcome, for compact rows.
QString describe(const OpenerOutcome &o)
{
    // Words are appended in this fixed order whatever the decision code does first, so an expected
    // string must follow it: toast, calendar, pension, clientPanel, history, infoPanel, count,
    // list. An outcome with no flag set gives an empty string, which is how rows say that nothing
    // happens.
    QStringList words;
    if (o.toast)
        words << u"toast"_s;
    if (o.reloadCalendar)
        words << u"calendar"_s;
    if (o.reloadPension)
        words << u"pension"_s;
    if (o.dismissClientPanel)
        words << u"clientPanel"_s;
    if (o.loadHistory)
        words << u"history"_s;
    if (o.dismissInfoPanel)
        words << u"infoPanel"_s;
    if (o.refreshAttenteListCount)
        words << u"count"_s;
    if (o.reloadShownList)
        words << u"list"_s;
    return words.join(u' ');
}

// Base date for the tap inputs and the day actions. The expected dateJour=2024-05-14 texts repeat
// it literally, so changing it means changing those rows too.
const QDate day(2024, 5, 14); // a Tuesday

// The offset moves the calendar date and keeps the wall-clock time: at("10:15", -20) is 24 April
// 2024 at 10:15, with no elapsed-hour arithmetic that a clock change could shift.
QDateTime at(const QString &hhmm, int dayOffset = 0)
{
    return QDateTime(day.addDays(dayOffset), QTime::fromString(hhmm, u"HH:mm"_s));
}

// "cell HH:mm G [+days]" or "entry ID TYPE [note]".
TapInput tap(const QString &text, const TapInput &base)
{
    // Starts from a copy of the base, so tab, view, account type and clock stay the row's own and
    // each tap replaces just what was touched.
    TapInput in = base;
    const QStringList w = text.split(u' ');
    if (w.at(0) == u"cell"_s) {
        in.touch.onEntry = false;
        // "none" gives a null date, standing for a tap that carries no time. A fourth word is a
        // day offset: "cell 10:15 11 -3" is 10:15 three days before the base day, in column 11.
        in.touch.date = w.at(1) == u"none"_s ? QDateTime() : at(w.at(1), w.size() > 3 ? w.at(3).toInt() : 0);
        in.toiletteur = w.at(2);
    } else {
        in.touch.onEntry = true;
        // The text is split on single spaces, so a group's ids must be written without any, as in
        // "7;8;", to stay one word. The type is set on both the entry and its record so that the
        // two agree.
        CalendarCaseHoraire e;
        e.idCaseHoraire = w.at(1);
        e.typeCase = w.at(2);
        e.from = at(u"09:00"_s);
        auto record = std::make_shared<CaseHoraire>();
        record->setTypeCase(w.at(2));
        // Words from the fourth on are joined again with spaces, so a note may hold several words.
        // Without them the note is a null string, which the rows about slots without a note depend
        // on.
        record->setNoteRDV(w.size() > 3 ? w.mid(3).join(u' ') : QString());
        e.caseHoraire = record;
        in.touch.entries = {e};
        // Every entry sits at 09:00 in column 11, whatever its id. Two entries in one sequence
        // therefore share date and column and differ by id, so the "X then Y" row can pass only if
        // entries are told apart by more than their time.
        in.touch.date = e.from;
        in.toiletteur = u"11"_s;
    }
    return in;
}

// Joins the session's own fields and then the request's as name=value, in order and without
// percent-encoding. The leading license=KEY comes from Session::formFor, since the request
// builders are never given the key. Field order is part of what is compared.
QString formText(const DayRequest &r)
{
    QStringList parts;
    const Form form = Session::formFor(u"KEY"_s, {});
    for (const auto &[name, value] : form.fields())
        parts << name + u'=' + value;
    for (const auto &[name, value] : r.fields)
        parts << name + u'=' + value;
    return parts.join(u'&');
}

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data, calling it once per row. Renaming one of a pair without the other breaks the link, and
// QFETCH then finds no data.
class TestInteractionDecisions : public QObject
{
    Q_OBJECT

private slots:
    void openers_data();
    void openers();
    void taps_data();
    void taps();
    void cellMenu();
    void dayActions_data();
    void dayActions();
    void panelTexts_data();
    void panelTexts();
};

void TestInteractionDecisions::openers_data()
{
    QTest::addColumn<OpenedPage>("page");
    QTest::addColumn<QString>("result"); // "<none>": left by the back arrow
    // Cast to MainTab in the test. As the row names show, 0 is the calendar, 1 the clients tab and
    // 4 boarding; the tab decides which view is reloaded, and on tab 1 neither is.
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("dispo");
    QTest::addColumn<QString>("outcome");
    const auto CH = OpenedPage::CaseHoraire;
    QTest::newRow("appointment saved, calendar")
        << CH << u"saved~succes~1~2~3~4~no"_s << 0 << false << u"toast calendar infoPanel list"_s;
    // Same result text as the row above with dispo set: clientPanel takes the place of the
    // calendar reload, while the toast, info panel and list effects stay.
    QTest::newRow("appointment saved with availabilities: the panel closes instead")
        << CH << u"saved~succes~1~2~3~4~no"_s << 0 << true << u"toast clientPanel infoPanel list"_s;
    QTest::newRow("appointment saved, boarding")
        << CH << u"saved~succes~1~2~3~4~no"_s << 4 << false << u"toast pension infoPanel list"_s;
    QTest::newRow("from the waiting list on the clients tab")
        << CH << u"saved~succes~1~2~3~4~updateAttente"_s << 1 << false << u"toast infoPanel count list"_s;
    // The waiting-list flag is the third part here and the seventh in the row above, and both give
    // "count". It must therefore not be read at a fixed position, nor may a short result be
    // rejected.
    QTest::newRow("short saved result still refreshes, flag last")
        << CH << u"saved~succes~updateAttente"_s << 0 << false << u"toast calendar infoPanel count list"_s;
    QTest::newRow("appointment cancel") << CH << u"cancel"_s << 0 << false << u"infoPanel"_s;
    QTest::newRow("appointment back arrow") << CH << u"<none>"_s << 0 << false << QString();
    QTest::newRow("appointment other text") << CH << u"nothing"_s << 0 << false << QString();
    // dispo is true here and the calendar is still reloaded, so the availability exception belongs
    // to appointments and not to this page. The list isn't refreshed either.
    QTest::newRow("non-availability saved")
        << OpenedPage::CaseNa << u"saved~succes~1~2~3~4~5"_s << 0 << true << u"toast calendar infoPanel"_s;
    QTest::newRow("non-availability saved, boarding")
        << OpenedPage::CaseNa << u"saved~succes"_s << 4 << false << u"toast pension infoPanel"_s;
    QTest::newRow("non-availability cancel leaves the panel")
        << OpenedPage::CaseNa << u"cancel"_s << 0 << false << QString();
    QTest::newRow("client saved on the calendar")
        << OpenedPage::Client << u"saved"_s << 0 << false << u"toast calendar list"_s;
    QTest::newRow("client saved on boarding: no reload")
        << OpenedPage::Client << u"saved"_s << 4 << false << u"toast list"_s;
    // For a client the result must equal "saved" exactly, unlike the appointment pages, whose
    // saved result carries further parts after "~".
    QTest::newRow("client saved~x is not a save") << OpenedPage::Client << u"saved~x"_s << 0 << false << QString();
    QTest::newRow("animal saved on the calendar")
        << OpenedPage::Animal << u"saved"_s << 0 << false << u"toast history list"_s;
    QTest::newRow("animal saved elsewhere") << OpenedPage::Animal << u"saved"_s << 2 << false << u"toast list"_s;
    QTest::newRow("animal cancel") << OpenedPage::Animal << u"cancel"_s << 0 << false << QString();
    QTest::newRow("waiting-list entry saved")
        << OpenedPage::Attente << u"saved"_s << 0 << false << u"toast count list"_s;
    QTest::newRow("template opened on boarding")
        << OpenedPage::Horaire << u"saved"_s << 4 << false << u"toast pension"_s;
    QTest::newRow("template opened on the calendar")
        << OpenedPage::Horaire << u"saved"_s << 0 << false << u"toast calendar"_s;
    QTest::newRow("template back arrow") << OpenedPage::Horaire << u"<none>"_s << 0 << false << QString();
}

void TestInteractionDecisions::openers()
{
    QFETCH(OpenedPage, page);
    QFETCH(QString, result);
    QFETCH(int, tab);
    QFETCH(bool, dispo);
    QFETCH(QString, outcome);
    // Leaving by the back arrow is a missing result, not an empty text. The marker becomes nullopt
    // so that the decision function sees that difference.
    const std::optional<QString> text = result == u"<none>"_s ? std::nullopt : std::optional<QString>(result);
    QCOMPARE(describe(openerOutcome(page, text, MainTab(tab), dispo)), outcome);
}

void TestInteractionDecisions::taps_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<int>("tab");
    QTest::addColumn<ScheduleViewKind>("view");
    QTest::addColumn<QString>("typeCompte");
    QTest::addColumn<TapAction>("last");  // what the last tap does
    QTest::addColumn<bool>("remembered"); // a cell is still remembered after it
    const auto W = ScheduleViewKind::Week;
    const QString admin = u"admin"_s;
    // A first tap on a cell does nothing visible but is remembered, which is what gives the second
    // tap its meaning.
    QTest::newRow("first tap on a cell") << QStringList{u"cell 10:15 11"_s} << 0 << W << admin << TapAction::Nothing
                                         << true;
    // Opening the appointment also forgets the cell, so one more tap would count as a first tap
    // again.
    QTest::newRow("second tap on the same cell opens a new appointment")
        << QStringList{u"cell 10:15 11"_s, u"cell 10:15 11"_s} << 0 << W << admin << TapAction::NewCaseHoraire << false;
    QTest::newRow("same time in another groomer's column is a first tap")
        << QStringList{u"cell 10:15 11"_s, u"cell 10:15 12"_s} << 0 << W << admin << TapAction::Nothing << true;
    // Just the latest cell is remembered: the tap on B replaces A, so returning to A doesn't
    // complete a pair.
    QTest::newRow("A, B, A: a first tap on A")
        << QStringList{u"cell 10:15 11"_s, u"cell 11:00 11"_s, u"cell 10:15 11"_s} << 0 << W << admin
        << TapAction::Nothing << true;
    // On boarding the cell isn't forgotten after the second tap, so the third finds it still there
    // and opens again. On the calendar tab the third tap would have been a first one.
    QTest::newRow("boarding: the tap stays, a third opens another")
        << QStringList{u"cell 10:15 11"_s, u"cell 10:15 11"_s, u"cell 10:15 11"_s} << 4 << W << admin
        << TapAction::NewCaseHoraire << true;
    QTest::newRow("month view: second tap shows the day")
        << QStringList{u"cell 10:00 11"_s, u"cell 10:00 11"_s} << 0 << ScheduleViewKind::Month << admin
        << TapAction::MonthToDay << false;
    // A cell at 00:00 stands for the day's header. It acts on the first tap and leaves nothing
    // remembered.
    QTest::newRow("week view: a day header switches to the day")
        << QStringList{u"cell 00:00 11"_s} << 0 << W << admin << TapAction::SwitchView << false;
    QTest::newRow("more menu: a cell only toasts")
        << QStringList{u"cell 10:15 11"_s, u"cell 10:15 11"_s} << 5 << W << admin << TapAction::Nothing << false;
    QTest::newRow("appointment: panel, then its editor")
        << QStringList{u"entry 5 1"_s, u"entry 5 1"_s} << 0 << W << admin << TapAction::OpenCaseHoraire << false;
    // The entry's memory is separate from the cell's: the cell tap in between doesn't erase X, so
    // the next tap on X counts as its second.
    QTest::newRow("X, a cell, X again opens X") << QStringList{u"entry 5 1"_s, u"cell 10:15 11"_s, u"entry 5 1"_s} << 0
                                                << W << admin << TapAction::OpenCaseHoraire << false;
    // Remembered is true after an entry tap as well, because the entry's own 09:00 is stored as
    // the cell date.
    QTest::newRow("X then Y shows Y's panel")
        << QStringList{u"entry 5 1"_s, u"entry 6 1"_s} << 0 << W << admin << TapAction::CaseHorairePanel << true;
    // Types -1000 and -2000 have no first and second tap: the list opens each time and the memory
    // ends empty.
    QTest::newRow("cancellations open their list every time")
        << QStringList{u"entry 7;8; -1000"_s, u"entry 7;8; -1000"_s} << 0 << W << admin << TapAction::CancellationList
        << false;
    QTest::newRow("a group opens its list every time") << QStringList{u"entry 7;8; -2000"_s, u"entry 7;8; -2000"_s} << 0
                                                       << W << admin << TapAction::GroupList << false;
    QTest::newRow("an empty note of the day still shows its panel")
        << QStringList{u"entry 9 -99"_s} << 0 << W << admin << TapAction::NotePanel << true;
    // Nothing is shown, yet the tap is remembered. That is why the second tap on the same kind of
    // slot, two rows below, can open the editor without a panel ever having appeared.
    QTest::newRow("a slot without a note shows nothing")
        << QStringList{u"entry 9 -7"_s} << 0 << W << admin << TapAction::Nothing << true;
    QTest::newRow("a slot with a note shows its panel")
        << QStringList{u"entry 9 -7 rappel"_s} << 0 << W << admin << TapAction::UnavailablePanel << true;
    QTest::newRow("second tap on a slot opens its editor")
        << QStringList{u"entry 9 -7"_s, u"entry 9 -7"_s} << 0 << W << admin << TapAction::OpenUnavailable << false;
    QTest::newRow("second tap on a reminder opens the animal")
        << QStringList{u"entry 9 -98 note"_s, u"entry 9 -98 note"_s} << 0 << W << admin << TapAction::OpenAnimal
        << false;
    QTest::newRow("second tap on an availability opens a new appointment")
        << QStringList{u"entry 9 -100"_s, u"entry 9 -100"_s} << 0 << W << admin << TapAction::NewCaseHoraire << false;
    QTest::newRow("an amount entry does nothing, twice")
        << QStringList{u"entry 9 0"_s, u"entry 9 0"_s} << 0 << W << admin << TapAction::Nothing << false;
}

void TestInteractionDecisions::taps()
{
    QFETCH(QStringList, taps);
    QFETCH(int, tab);
    QFETCH(ScheduleViewKind, view);
    QFETCH(QString, typeCompte);
    QFETCH(TapAction, last);
    QFETCH(bool, remembered);
    TapInput base;
    base.tab = MainTab(tab);
    base.view = view;
    // Now is 15 May at 10:00 and the start date 45 days earlier, 31 March. Taps on 14 May fall
    // after that start, so the history guard stays out of these rows.
    base.now = at(u"10:00"_s, 1);
    base.dateDebut = base.now.addDays(-45);
    base.typeCompte = typeCompte;
    // Declared outside the loop because decideTap reads and updates it; a fresh memory for each
    // tap would turn every tap into a first one.
    TapMemory memory;
    TapOutcome outcome;
    for (const QString &t : taps)
        outcome = decideTap(tap(t, base), memory);
    // Just the last tap's action is compared. Earlier taps count through what they leave in the
    // memory, so each row has to end on the tap it is about.
    QCOMPARE(outcome.action, last);
    QCOMPARE(memory.cellDate.isValid(), remembered);
}

// The history guard, the switch's date and the boarding lists, on single taps.
void TestInteractionDecisions::cellMenu()
{
    const QList<CellMenuItem> &items = cellMenuItems();
    QCOMPARE(items.size(), 12);
    QStringList titles;
    for (const CellMenuItem &item : items) {
        titles << item.title;
        // The title is the key from which the action is found, so this round trip also fails if
        // two items with different actions share a title.
        QCOMPARE(cellMenuAction(item.title), item.action);
    }
    QCOMPARE(titles, (QStringList{u"Nouveau\n    RDV"_s, u"Non dispo."_s, u"Ouverture\nfermeture"_s, u"Vacances"_s,
                                  u"  Jour\nCongé"_s, u"Pause"_s, u"Dîner"_s, u"Horaire"_s, u"note du jour"_s,
                                  u"  Liste\nattente"_s, u"Recalcul\n Dispos"_s, u"Coller"_s}));
    // Titles are compared character for character.
    QCOMPARE(cellMenuAction(u"Jour\nCongé"_s), CellAction::None);
    // The real title has a line break and padding between the two words. A version tidied to a
    // single space matches no item and gives None.
    QCOMPARE(cellMenuAction(u"Nouveau RDV"_s), CellAction::None);

    TapInput in;
    in.now = at(u"10:00"_s);
    in.dateDebut = at(u"10:00"_s, -10);
    // The tap lands on 24 April, ten days before the start date of 4 May, which is what brings the
    // history guard into play.
    in.touch.date = at(u"10:00"_s, -20);
    in.toiletteur = u"11"_s;
    TapMemory memory;
    in.typeCompte = u"user"_s;
    QCOMPARE(decideTap(in, memory).history, HistoryStep::Refused);
    in.typeCompte = u"single"_s;
    // Cleared so that the second account type is judged on a first tap, whatever the refused tap
    // left behind.
    memory = TapMemory();
    QCOMPARE(decideTap(in, memory).history, HistoryStep::Refused);
    in.typeCompte = u"admin"_s;
    // A different time makes this a new cell, so the memory needn't be cleared again before the
    // admin's tap.
    in.touch.date = at(u"10:15"_s, -20);
    const TapOutcome older = decideTap(in, memory);
    QCOMPARE(older.history, HistoryStep::LoadFrom);
    // The new start is the tapped moment less 45 days: 20 days back plus 45 is 65, so 24 April
    // 10:15 becomes 10 March 10:15. It is counted from the tap, not from now or from the old
    // start.
    QCOMPARE(older.newDateDebut, at(u"10:15"_s, -65));
    // Across the November change, a day header still lands at noon.
    in.view = ScheduleViewKind::Day;
    // Midnight on a day that lasts 25 hours where clocks change on this date. Adding twelve
    // elapsed hours would land on 11:00 there, so noon has to be set as a wall-clock time.
    in.touch.date = QDateTime(QDate(2024, 11, 3), QTime(0, 0));
    in.dateDebut = QDateTime();
    const TapOutcome header = decideTap(in, memory);
    QCOMPARE(header.action, TapAction::SwitchView);
    // A header tapped in the day view leads out to the work week, whereas in the week view it
    // leads into the day.
    QCOMPARE(header.newView, ScheduleViewKind::WorkWeek);
    QCOMPARE(header.selectedDate, QDateTime(QDate(2024, 11, 3), QTime(12, 0)));
    // A tap without a time uses now and shows no toast.
    in.touch.date = QDateTime();
    const TapOutcome none = decideTap(in, memory);
    QCOMPARE(none.selectedDate, in.now);
    QVERIFY(!none.cellToast);
}

void TestInteractionDecisions::dayActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QString>("script"); // "" refused
    QTest::addColumn<QString>("fields");
    // Hours travel as decimals: 11:45 is 11.75, and 30 minutes later is 12.25. Whole hours keep
    // one decimal, as in the 12.0 of the next row.
    QTest::newRow("pause at 11:45") << u"pause"_s << u"11:45"_s << QString() << QString() << u"updateCaseNA_V3.php"_s
                                    << u"license=KEY&idCaseHoraire=0&dateJour=2024-05-14&hreDebut=11.75&hreFin=12.25"
                                       u"&typeCaseHoraire=-7&idToiletteur=12&noteRDV="_s;
    QTest::newRow("lunch at 12:00") << u"lunch"_s << u"12:00"_s << QString() << QString() << u"updateCaseNA_V3.php"_s
                                    << u"license=KEY&idCaseHoraire=0&dateJour=2024-05-14&hreDebut=12.0&hreFin=13.0"
                                       u"&typeCaseHoraire=-3&idToiletteur=12&noteRDV="_s;
    // 20 minutes is a third of an hour, so the text must be the shortest one that reads back as
    // the same double, 9.333333333333334, and not a value rounded to a few places.
    QTest::newRow("pause at 09:20: shortest decimals")
        << u"pause"_s << u"09:20"_s << QString() << QString() << u"updateCaseNA_V3.php"_s
        << u"license=KEY&idCaseHoraire=0&dateJour=2024-05-14&hreDebut=9.333333333333334&hreFin=9.833333333333334"
           u"&typeCaseHoraire=-7&idToiletteur=12&noteRDV="_s;
    // 23:30 plus 60 minutes ends at 00:30 the next day. One dateJour can't express that, so no
    // request is built.
    QTest::newRow("lunch past midnight is refused")
        << u"lunch"_s << u"23:30"_s << QString() << QString() << QString() << QString();
    // Empty opening and closing hours fall back to 9.0 and 18.0. The cell's 10:00 plays no part,
    // since the whole day is covered.
    QTest::newRow("holidays with unset hours")
        << u"holidays"_s << u"10:00"_s << QString() << QString() << u"insertJourneeConge.php"_s
        << u"license=KEY&dateJour=2024-05-14&hreOuverture=9.0"
           u"&hreFermeture=18.0&idToiletteur=12&typeCaseHoraire=-4"_s;
    QTest::newRow("day off closing 17:30")
        << u"dayoff"_s << u"10:00"_s << u"08:00"_s << u"17:30"_s << u"insertJourneeConge.php"_s
        << u"license=KEY&dateJour=2024-05-14&hreOuverture=8.0"
           u"&hreFermeture=17.5&idToiletteur=12&typeCaseHoraire=-5"_s;
    // Text that can't be read as a time isn't treated like an unset one: "8h" gives no request at
    // all instead of the 9.0 default.
    QTest::newRow("unreadable opening stops")
        << u"holidays"_s << u"10:00"_s << u"8h"_s << QString() << QString() << QString();
    // Each bound falls back separately: the opening is read as 9.5 while the unset closing becomes
    // 18.0.
    QTest::newRow("opening and closing") << u"open"_s << u"10:00"_s << u"09:30"_s << QString()
                                         << u"insertOuvertureFermeture.php"_s
                                         << u"license=KEY&dateJour=2024-05-14&hreOuverture=9.5"
                                            u"&hreFermeture=18.0&idToiletteur=12"_s;
    // The hours are a fixed 0 to 1 whatever cell was tapped, and idCaseHoraire is sent empty,
    // where the pause and lunch rows send 0.
    QTest::newRow("note of the day") << u"note"_s << u"10:00"_s << QString() << QString() << u"updateCaseNA_V5.php"_s
                                     << u"license=KEY&idCaseHoraire=&dateJour=2024-05-14&hreDebut=0&hreFin=1"
                                        u"&typeCaseHoraire=-99&idToiletteur=12&noteRDV=Note&borderColor="_s;
    QTest::newRow("recomputed availabilities")
        << u"dispo"_s << u"10:00"_s << QString() << QString() << u"calculateDispo.php"_s
        << u"license=KEY&idToiletteur=12&dateJour=2024-05-14"_s;
}

void TestInteractionDecisions::dayActions()
{
    QFETCH(QString, action);
    QFETCH(QString, cell);
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    QFETCH(QString, script);
    QFETCH(QString, fields);
    ParamAppInfo params;
    params.setHreOuverture(opening);
    params.setHreFermeture(closing);
    const QDateTime when = at(cell);
    const QString g = u"12"_s;
    // Stays empty when a builder refuses. The last branch below takes whatever action isn't named
    // before it, so a mistyped action in a row would be tested as "dispo".
    std::optional<DayRequest> r;
    if (action == u"pause"_s)
        r = pauseRequest(when, 30, u"-7"_s, g);
    else if (action == u"lunch"_s)
        r = pauseRequest(when, 60, u"-3"_s, g);
    else if (action == u"holidays"_s)
        r = congeRequest(when, params, u"-4"_s, g);
    else if (action == u"dayoff"_s)
        r = congeRequest(when, params, u"-5"_s, g);
    else if (action == u"open"_s)
        r = ouvertureFermetureRequest(when, params, g);
    else if (action == u"note"_s)
        r = noteJourRequest(when, g);
    else
        r = calculateDispoRequest(g, u"2024-05-14"_s);
    // A refused request is compared as an empty script, so a row expecting a refusal fails if a
    // request is built, and the reverse.
    QCOMPARE(r ? r->script : QString(), script);
    if (r) {
        QCOMPARE(formText(*r), fields);
        // Every request sets the overlay flag except the recomputation of availabilities.
        QCOMPARE(r->overlay, action != u"dispo"_s);
    }
    // Pasting uses a fixed four decimals, unlike the shortest form in the requests above: 10:20
    // gives 10.3333 and a whole hour keeps its zeros. These checks don't depend on the row and
    // simply repeat with each one.
    QCOMPARE(pasteHours(QTime(8, 45)), u"8.7500"_s);
    QCOMPARE(pasteHours(QTime(10, 20)), u"10.3333"_s);
    QCOMPARE(pasteHours(QTime(14, 0)), u"14.0000"_s);
}

void TestInteractionDecisions::panelTexts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("pension");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("notes");
    // Both phone fields hold the same number, and it appears once, with the C prefix. The price 85
    // gains two decimals, with the 73.93 amount in brackets after it. Of the three notes, the null
    // client note and the blank appointment note vanish, leaving the trimmed animal note behind
    // "NA:".
    QTest::newRow("appointment") << u"1"_s << false
                                 << u"09:30 - 10:45\nC514-555-1234\nAnne Roy\nRex  Caniche\n[TOIL]+GRIF 85.00$  "
                                    u"(73.93$)"_s
                                 << u"NA: calme"_s;
    // Same record as above; the pension flag alone puts the date before each hour. Both ends read
    // 3 nov. because the record is given a single day.
    QTest::newRow("boarding stay carries its days")
        << u"1"_s << true
        << u"3 nov. 09:30 - 3 nov. 10:45\nC514-555-1234\nAnne Roy\nRex  Caniche\n[TOIL]+GRIF 85.00$  (73.93$)"_s
        << u"NA: calme"_s;
    // This type gets a fixed heading without hours, although the record has them. Its notes are
    // just the trimmed "x": the animal's note is set too but must not appear.
    QTest::newRow("note of the day") << u"-99"_s << false << u"note du jour"_s << u"x"_s;
    QTest::newRow("other slot") << u"-7"_s << false << u"09:30 - 10:45"_s << u"x"_s;
}

void TestInteractionDecisions::panelTexts()
{
    QFETCH(QString, type);
    QFETCH(bool, pension);
    QFETCH(QString, heading);
    QFETCH(QString, notes);
    CaseHoraire r;
    r.setTypeCase(type);
    // The day the clocks go back: hours still read on the wall clock.
    r.setDateJour(u"2024-11-03"_s);
    // Decimal hours again: 9.5 reads 09:30 and 10.75 reads 10:45. Counted as elapsed time from
    // midnight on a day when the clocks go back early in the morning, 9.5 would show as 08:30.
    r.setHreDebut(u"9.5"_s);
    r.setHreFin(u"10.75"_s);
    r.setTel(u"5145551234"_s);
    r.setTelCell(u"5145551234"_s);
    r.setPrenomClient(u"Anne"_s);
    r.setNomClient(u"Roy"_s);
    r.setNomAnimal(u"Rex"_s);
    r.setNomFr(u"Caniche"_s);
    r.setCodeSoins(u"TOIL"_s);
    r.setCodeSoinsExtras(u"+GRIF"_s);
    r.setPrixFinal(u"85"_s);
    r.setPrixAvTx(u"73.93"_s);
    r.setNoteClient(QString());
    r.setNoteAnimal(u" calme "_s);
    // An appointment gets a blank note, to check that it leaves no empty line or label; the other
    // types get a padded one, to check the trimming.
    r.setNoteRDV(type == u"1"_s ? u" "_s : u" x "_s);
    const InfoPanelText text = infoPanelText(r, pension);
    QCOMPARE(text.heading, heading);
    QCOMPARE(text.notes, notes);
}

// Runs with a QCoreApplication, so no display is needed. The moc file has to be included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestInteractionDecisions)
#include "tst_interactiondecisions.moc"
