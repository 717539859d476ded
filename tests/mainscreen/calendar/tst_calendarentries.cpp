/*
 * Checks how salon slots become calendar entries: their times, columns, grouping, colours and
 * text. The helpers turn short literals into slots and settings, and the tests pass these to
 * buildCalendarEntries, usually through build(), then inspect the single list and the per-groomer
 * columns it returns. Grouping, publishing and slot colours are also tested by calling their
 * functions directly. The tests share no state, because each one builds its own slots and
 * settings. Most expected values depend on the defaults in slot() and settings(), so changing a
 * default there changes what many tests assert.
 */
#include <QtTest>

#include "foundation/ui/theme.h"
#include "mainscreen/calendar/calendarentries.h"
#include "support/groomers.h"

namespace
{

// Hours are decimal text counted from midnight of the date, so "9.25" is 09:15 and "49.5" is 01:30
// two days later. The defaults describe a confirmed appointment for Julie; a test that needs
// several entries must pass distinct ids to tell them apart.
std::shared_ptr<CaseHoraire> slot(const char *type, const char *date, const char *debut, const char *fin,
                                  const char *toiletteur = "Julie", const char *status = "3", const char *id = "1")
{
    auto c = std::make_shared<CaseHoraire>();
    c->setTypeCase(QLatin1String(type));
    c->setDateJour(QLatin1String(date));
    c->setHreDebut(QLatin1String(debut));
    c->setHreFin(QLatin1String(fin));
    c->setPrenomToiletteur(QLatin1String(toiletteur));
    c->setIdStatut(QLatin1String(status));
    c->setIdCaseHoraire(QLatin1String(id));
    // Deliberately absent from the colours in statuses(), so a test can tell a slot's own colour
    // from one looked up in the status list.
    c->setCouleur(QStringLiteral("#90be6d"));
    // Slots share one client unless a test changes this, which matters for groups: the same client
    // gives type "-2001", different clients give "-2000".
    c->setIdClient(QStringLiteral("100"));
    c->setPrenomClient(QStringLiteral("Marie"));
    c->setNomClient(QStringLiteral("Côté"));
    c->setNomAnimal(QStringLiteral("Filou"));
    c->setCodeSoins(QStringLiteral("BAIN"));
    c->setTel(QStringLiteral("4505551234"));
    // Both phone fields hold the same number, and the cancellation text is expected to show it
    // once.
    c->setTelCell(c->tel());
    c->setPrixFinal(QStringLiteral("45"));
    return c;
}

// Each status gets its own colour, so a colour comparison reveals exactly which status row was
// used. Rows 101 and 102 are the ones expected for groups that contain registered appointments.
QList<StatutInfo> statuses()
{
    QList<StatutInfo> list;
    for (const auto &[id, colour] :
         {std::pair{"1", "#111111"}, std::pair{"2", "#222222"}, std::pair{"3", "#333333"}, std::pair{"4", "#444444"},
          std::pair{"5", "#555555"}, std::pair{"6", "#666666"}, std::pair{"99", "#999999"}, std::pair{"101", "#a1a1a1"},
          std::pair{"102", "#a2a2a2"}}) {
        StatutInfo st;
        st.setIdStatut(QLatin1String(id));
        st.setCouleur(QLatin1String(colour));
        list.append(st);
    }
    return list;
}

// The groomers' order fixes the column order when tous is true: Julie is column 0, Marc column 1
// and Sophie column 2. The grouping options are not set here; tests that need them switch them on
// themselves.
EntryBuilderSettings settings(ScheduleViewKind view = ScheduleViewKind::Week, bool tous = false)
{
    EntryBuilderSettings s;
    s.view = view;
    s.tous = tous;
    s.toiletteurs = groomers({{QStringLiteral("11"), QStringLiteral("Julie")},
                              {QStringLiteral("12"), QStringLiteral("Marc")},
                              {QStringLiteral("13"), QStringLiteral("Sophie")}});
    // The visible day runs from 07:00 to 21:00. These bounds produce the clipped times in
    // timesOfOneEntry_data() and the day boundaries in staysSplitIntoDays().
    s.startHour = 7;
    s.endHour = 21;
    // In minutes, and also the shortest length an entry may have: with 30, a slot from 9 to 9.25
    // is drawn until 09:30.
    s.timeInterval = 30;
    s.listStatut = statuses();
    return s;
}

// The text must follow the pattern exactly, with two-digit months, days and hours; otherwise
// fromString() returns an invalid QDateTime.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// For tests that expect the build to succeed. Tests that read the skipped count or the last id
// call buildCalendarEntries themselves.
CalendarEntries build(const SlotList &list, const EntryBuilderSettings &s)
{
    // QVERIFY cannot be used here, since on failure it returns without a value and this function
    // must return one. qFatal ends the whole run instead and prints the error text.
    auto built = buildCalendarEntries(list, s);
    if (!built)
        qFatal("build failed: %s", qPrintable(built.errorText()));
    return built.value();
}

} // namespace

// Qt Test finds the tests through the private slots and runs them in the order declared. A slot
// whose name ends in _data is not a test itself: it fills the table for the slot of the same name,
// which then runs once per row.
class TestCalendarEntries : public QObject
{
    Q_OBJECT
private slots:
    void timesOfOneEntry_data();
    void timesOfOneEntry();
    void staysSplitIntoDays();
    void cancellationsMergePerDate();
    void routingToColumns();
    void columnOfTheSlotsToiletteur_data();
    void columnOfTheSlotsToiletteur();
    void groupsOfCaseHoraires_data();
    void groupsOfCaseHoraires();
    void groupEntryInTheCalendar();
    void dropsAndAllDay();
    void unreadableSlotLeftOut_data();
    void unreadableSlotLeftOut();
    void publishReplacesOrAppends();
    void fillOfASlot_data();
    void fillOfASlot();
};

// The rows cover three adjustments: stretching to the grid interval, clipping to the visible
// hours, and leaving an end at midnight whole. Appointments ("1") and amounts ("0") keep hours
// outside 07:00 to 21:00, while the negative types listed here are clipped.
void TestCalendarEntries::timesOfOneEntry_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("debut");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::newRow("short appointment stretched to 30 min")
        << QStringLiteral("1") << QStringLiteral("9") << QStringLiteral("9.25") << 30 << at("2024-05-01 09:00")
        << at("2024-05-01 09:30");
    // Same slot as the row above. With a 15-minute interval its 15 minutes already reach the
    // minimum, so the end stays at 09:15.
    QTest::newRow("15-minute grid keeps it") << QStringLiteral("1") << QStringLiteral("9") << QStringLiteral("9.25")
                                             << 15 << at("2024-05-01 09:00") << at("2024-05-01 09:15");
    // The given end is ignored when it precedes the start: the entry runs one interval from 10:00,
    // to 10:30.
    QTest::newRow("end before start stretched") << QStringLiteral("1") << QStringLiteral("10") << QStringLiteral("9")
                                                << 30 << at("2024-05-01 10:00") << at("2024-05-01 10:30");
    // 24 is midnight at the end of the same day, so this remains one entry ending on May 2 at
    // 00:00. It also runs past 21:00 uncut, unlike the first day of a longer stay.
    QTest::newRow("end of exactly 24 not split") << QStringLiteral("1") << QStringLiteral("20") << QStringLiteral("24")
                                                 << 30 << at("2024-05-01 20:00") << at("2024-05-02 00:00");
    QTest::newRow("lunch inside the hours") << QStringLiteral("-3") << QStringLiteral("12") << QStringLiteral("13")
                                            << 30 << at("2024-05-01 12:00") << at("2024-05-01 13:00");
    // Both ends lie outside the visible day, so 6 to 23 becomes 07:00 to 21:00.
    QTest::newRow("blocking slot clipped to the hours")
        << QStringLiteral("-4") << QStringLiteral("6") << QStringLiteral("23") << 30 << at("2024-05-01 07:00")
        << at("2024-05-01 21:00");
    QTest::newRow("opening from midnight clipped") << QStringLiteral("-1") << QStringLiteral("0") << QStringLiteral("8")
                                                   << 30 << at("2024-05-01 07:00") << at("2024-05-01 08:00");
    // Exactly 30 minutes long, so stretching plays no part and the row tests only that an amount
    // before 07:00 is left where it is.
    QTest::newRow("amount entry not clipped") << QStringLiteral("0") << QStringLiteral("6") << QStringLiteral("6.5")
                                              << 30 << at("2024-05-01 06:00") << at("2024-05-01 06:30");
    QTest::newRow("reminder clipped") << QStringLiteral("-98") << QStringLiteral("5") << QStringLiteral("5.25") << 30
                                      << at("2024-05-01 07:00") << at("2024-05-01 05:30");
    QTest::newRow("appointment not clipped") << QStringLiteral("1") << QStringLiteral("6") << QStringLiteral("7") << 30
                                             << at("2024-05-01 06:00") << at("2024-05-01 07:00");
}

void TestCalendarEntries::timesOfOneEntry()
{
    QFETCH(QString, type);
    QFETCH(QString, debut);
    QFETCH(QString, fin);
    QFETCH(int, interval);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    auto s = settings();
    s.timeInterval = interval;
    // The temporary byte arrays from toLatin1() live until the end of this statement, which is
    // long enough because slot() stores their text in the slot before build() runs.
    const auto entries = build({slot(type.toLatin1(), "2024-05-01", debut.toLatin1(), fin.toLatin1())}, s);
    // Checked before first() is called, because a failed QCOMPARE ends the test function and so
    // keeps first() off an empty list.
    QCOMPARE(entries.single.size(), 1);
    QCOMPARE(entries.single.first().from, from);
    QCOMPARE(entries.single.first().fin, to);
    QCOMPARE(entries.single.first().typeCase, type);
}

// An appointment running past midnight becomes one entry per calendar day. Each part carries the
// text and id of the whole stay, so whichever day is looked at describes all of it.
void TestCalendarEntries::staysSplitIntoDays()
{
    for (ScheduleViewKind view : {ScheduleViewKind::Day, ScheduleViewKind::Week, ScheduleViewKind::Month}) {
        // 49.5 hours from midnight on May 1 is 48 + 1.5, so the stay ends on May 3 at 01:30 and
        // touches three dates. The split must be the same in all three views; only the text
        // differs.
        const auto entries = build({slot("1", "2024-05-01", "20", "49.5", "Julie", "3", "77")}, settings(view));
        QCOMPARE(entries.single.size(), 3);
        QCOMPARE(entries.single[0].from, at("2024-05-01 20:00"));
        // The first day stops at the closing hour, and the day in between fills the whole visible
        // range from 07:00 to 21:00.
        QCOMPARE(entries.single[0].fin, at("2024-05-01 21:00"));
        QCOMPARE(entries.single[1].from, at("2024-05-02 07:00"));
        QCOMPARE(entries.single[1].fin, at("2024-05-02 21:00"));
        QCOMPARE(entries.single[2].from, at("2024-05-03 07:00"));
        QCOMPARE(entries.single[2].fin, at("2024-05-03 01:30"));
        for (const auto &e : entries.single) {
            QCOMPARE(e.texte, entries.single[0].texte);
            // The parts share the slot's plain id, with no suffix to mark the day.
            QCOMPARE(e.idCaseHoraire, QStringLiteral("77"));
            QVERIFY(!e.journeeEntiere);
        }
        const QStringList lines = entries.single[0].texte.split(QLatin1Char('\n'));
        // The month view puts both times on one line and leaves out the dates; the other views
        // give start and end a line each, with a French date.
        if (view == ScheduleViewKind::Month) {
            QVERIFY(lines.first().startsWith(QStringLiteral("20:00-01:30")));
        } else {
            QCOMPARE(lines[0], QStringLiteral("1 mai 20:00"));
            QCOMPARE(lines[1], QStringLiteral("3 mai 01:30"));
            // The detail follows without its own time line.
            const QString detail = entries.single[0].texte.section(QLatin1Char('\n'), 2);
            QVERIFY2(detail.contains(QStringLiteral("Marie Côté")), qPrintable(entries.single[0].texte));
            QVERIFY(!detail.contains(QStringLiteral("20:00")));
        }
    }
    // Stays are never grouped, even at the same start.
    auto s = settings(ScheduleViewKind::Week);
    s.groupRdvWeek = true;
    // 30 hours is 06:00 the next day, so each stay gives two parts. Two ungrouped stays make four
    // entries; grouping them would give fewer.
    const auto two = build({slot("1", "2024-05-01", "20", "30", "Julie", "3", "1"),
                            slot("1", "2024-05-01", "20", "30", "Julie", "3", "2")},
                           s);
    QCOMPARE(two.single.size(), 4);
}

// Cancelled appointments, status "99", are collapsed into one all-day entry per date, of type
// "-1000", instead of being drawn at their own times.
void TestCalendarEntries::cancellationsMergePerDate()
{
    // The kept appointment sits between cancelled ones, and one cancellation falls on another
    // date, so the list tests both the merging and the order of the result.
    const SlotList list = {
        slot("1", "2024-05-01", "9", "10", "Julie", "99", "1"), slot("1", "2024-05-01", "11", "12", "Julie", "99", "2"),
        slot("1", "2024-05-01", "10", "11", "Julie", "3", "3"), slot("1", "2024-05-01", "13", "14", "Julie", "99", "4"),
        slot("1", "2024-05-02", "9", "10", "Julie", "99", "5")};
    const auto entries = build(list, settings());
    QCOMPARE(entries.single.size(), 3); // the kept appointment, then the two cancellation entries
    QCOMPARE(entries.single[0].idCaseHoraire, QStringLiteral("3"));
    const CalendarCaseHoraire &may1 = entries.single[1];
    QCOMPARE(may1.typeCase, QStringLiteral("-1000"));
    // A merged entry joins the ids in list order and ends each with a semicolon, including the
    // last. Code that splits this string gets an empty final piece.
    QCOMPARE(may1.idCaseHoraire, QStringLiteral("1;2;4;"));
    QCOMPARE(may1.couleurFond, QColor(0xF4, 0x43, 0x36));
    QVERIFY(may1.journeeEntiere);
    // The heading comes first, then one block per appointment: separator, client, phone, start and
    // end.
    QVERIFY(may1.texte.startsWith(QStringLiteral("Annulation\n==========\nMarie Côté\n450-555-1234\n09:00\n10:00\n")));
    // One separator for each of the slots 1, 2 and 4.
    QCOMPARE(may1.texte.count(QStringLiteral("\n==========\n")), 3);
    // A merged entry still refers to a single slot, the first one cancelled on that date, and
    // takes its start time from it.
    QCOMPARE(may1.caseHoraire, list[0]);
    QCOMPARE(may1.from, at("2024-05-01 09:00"));
    // A lone cancellation goes through the same merging, so it too has the trailing semicolon.
    QCOMPARE(entries.single[2].idCaseHoraire, QStringLiteral("5;"));
    // Amounts and negative slots marked cancelled give nothing.
    QVERIFY(
        build({slot("0", "2024-05-01", "9", "10", "Julie", "99"), slot("-3", "2024-05-01", "12", "13", "Julie", "99")},
              settings())
            .single.isEmpty());
}

// With tous set, entries go to their groomer's column, notes of the day ("-99") are repeated in
// each column, and reminders ("-98") go to the single list. Without it, the single list receives
// them all.
void TestCalendarEntries::routingToColumns()
{
    // The slots have no groomer id here, so their columns are found by first name. The note and
    // the reminder have no groomer at all.
    const SlotList list = {slot("1", "2024-05-01", "9", "10", "Marc", "3", "1"),
                           slot("-3", "2024-05-01", "12", "13", "Sophie", "", "2"),
                           slot("-99", "2024-05-01", "0", "0", "", "", "3"),
                           slot("-98", "2024-05-01", "9", "9", "", "", "4"),
                           slot("1", "2024-05-01", "9", "10", "Julie", "99", "5"),
                           slot("0", "2024-05-01", "15", "15.5", "Julie", "1", "6")};
    const auto tous = build(list, settings(ScheduleViewKind::Week, true));
    QCOMPARE(tous.columns.size(), 3);
    auto ids = [](const EntryList &l) {
        QStringList out;
        for (const auto &e : l)
            out.append(e.idCaseHoraire);
        return out;
    };
    // Cancellations are added after the other entries, which is why "5;" follows "6" although slot
    // 5 comes earlier in the list.
    QCOMPARE(ids(tous.columns[0]), (QStringList{QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("5;")}));
    QCOMPARE(ids(tous.columns[1]), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    QCOMPARE(ids(tous.columns[2]), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    QCOMPARE(ids(tous.single), QStringList{QStringLiteral("4")}); // reminders only there
    QVERIFY(tous.columns[0].first().journeeEntiere);

    // One groomer: everything in the single list.
    const auto one = build(list, settings(ScheduleViewKind::Week, false));
    // Six slots give six entries: the note is not repeated, and the single cancellation still
    // makes one entry.
    QCOMPARE(one.single.size(), 6);
    // The column list keeps at least one, empty, column in this mode; at(0) depends on that.
    QVERIFY(one.columns.at(0).isEmpty());

    // A groomer who is not among the columns is drawn in the first one in
    // "Tous" mode, not hidden.
    QString last;
    // The third argument is an output that receives a slot id; after this one-slot build it holds
    // "42".
    auto stranger = buildCalendarEntries({slot("1", "2024-05-01", "9", "10", "Inconnu", "3", "42")},
                                         settings(ScheduleViewKind::Week, true), &last);
    QVERIFY(stranger.ok());
    QCOMPARE(stranger->skipped, 0);
    QCOMPARE(ids(stranger->columns.at(0)), QStringList{QStringLiteral("42")});
    QVERIFY(stranger->columns.at(1).isEmpty() && stranger->columns.at(2).isEmpty());
    QCOMPARE(last, QStringLiteral("42"));
}

// The rows set the order of lookup: a usable id decides the column, and the first name is
// consulted only when the id is missing or "0". Names in the list or slot may therefore be
// outdated or contain markup without moving the slot.
void TestCalendarEntries::columnOfTheSlotsToiletteur_data()
{
    QTest::addColumn<QStringList>("names");  // the groomer list's first names for the ids 11, 12 and 13
    QTest::addColumn<QString>("toiletteur"); // the slot's first name and id
    QTest::addColumn<QString>("toiletteurId");
    QTest::addColumn<int>("column"); // -1: none, so drawn in the first

    const QStringList plain = {QStringLiteral("Julie"), QStringLiteral("Marc"), QStringLiteral("Sophie")};
    const QStringList twoJulies = {QStringLiteral("Julie"), QStringLiteral("Julie"), QStringLiteral("Sophie")};
    QTest::newRow("the second of two Julies") << twoJulies << QStringLiteral("Julie") << QStringLiteral("12") << 1;
    QTest::newRow("the first of two Julies") << twoJulies << QStringLiteral("Julie") << QStringLiteral("11") << 0;
    // The slot still carries the old name "Marc", but id 12 matches the second groomer, so it
    // lands in column 1.
    QTest::newRow("renamed groomer") << QStringList{QStringLiteral("Julie"), QStringLiteral("Marc-André"),
                                                    QStringLiteral("Sophie")}
                                     << QStringLiteral("Marc") << QStringLiteral("12") << 1;
    QTest::newRow("markup in the list's name")
        << QStringList{QStringLiteral("Julie"), QStringLiteral("<b>Marc</b>"), QStringLiteral("Sophie")}
        << QStringLiteral("Marc") << QStringLiteral("12") << 1;
    QTest::newRow("markup in the slot's name") << plain << QStringLiteral("<i>Sophie</i>") << QStringLiteral("13") << 2;
    // Without an id, the first name still places it.
    QTest::newRow("no id") << plain << QStringLiteral("Sophie") << QString() << 2;
    QTest::newRow("id 0") << plain << QStringLiteral("Sophie") << QStringLiteral("0") << 2;
    // With nothing but the name to go by, the first matching groomer wins, here column 0.
    QTest::newRow("no id, a shared first name") << twoJulies << QStringLiteral("Julie") << QString() << 0;
    QTest::newRow("no id, an unknown name") << plain << QStringLiteral("Zoé") << QString() << -1;
    // An id decides alone: a name that matches does not place a groomer who has left.
    QTest::newRow("an id no column has") << plain << QStringLiteral("Julie") << QStringLiteral("14") << -1;
    QTest::newRow("the id of Tous") << plain << QStringLiteral("Julie") << QStringLiteral("1001") << -1;
}

void TestCalendarEntries::columnOfTheSlotsToiletteur()
{
    QFETCH(QStringList, names);
    QFETCH(QString, toiletteur);
    QFETCH(QString, toiletteurId);
    QFETCH(int, column);

    EntryBuilderSettings s = settings(ScheduleViewKind::Week, true);
    // The names given, with the ids 11, 12, 13 in order.
    QList<ToiletteurInfo> records;
    for (const QString &name : names) {
        ToiletteurInfo t;
        // The list's size before the append gives the ids: 11 for the first name, then 12 and 13.
        t.setIdToiletteur(QString::number(11 + records.size()));
        t.setPrenomToiletteur(name);
        records.append(t);
    }
    s.toiletteurs = Toiletteurs(records);
    // Every kind that goes to its groomer's column goes by the same rule.
    const struct {
        const char *type, *status, *shownAs;
    } kinds[] = {{"1", "3", "1"}, {"1", "99", "-1000"}, {"0", "3", "0"}, {"-3", "", "-3"}};
    for (const auto &kind : kinds) {
        auto one = slot(kind.type, "2024-05-01", "12", "13", "", kind.status, "7");
        // The fetched name is already a QString, so it goes through the setter rather than
        // slot()'s const char * parameter. The id has no parameter there.
        one->setPrenomToiletteur(toiletteur);
        one->setIdToiletteur(toiletteurId);
        const auto built = buildCalendarEntries({one}, s);
        QVERIFY(built.ok());
        QCOMPARE(built->columns.size(), 3);
        QCOMPARE(built->skipped, 0);
        // Turns the table's -1 into column 0, where a slot without a matching groomer is drawn.
        const int drawnIn = std::max(column, 0);
        // Checks all three columns, so an entry that is duplicated or put in a second column fails
        // as well as a missing one.
        for (int i = 0; i < 3; ++i) {
            const EntryList &shown = built->columns.at(i);
            QCOMPARE(shown.size(), i == drawnIn ? 1 : 0);
            if (i == drawnIn)
                QCOMPARE(shown.first().typeCase, QLatin1String(kind.shownAs));
        }
        QVERIFY(built->single.isEmpty());
    }
}

// The group's type depends on the clients, its colour on the combination of statuses. Repeated
// values such as #a1a1a1 and #222222 come from statuses(), and the rows are chosen so that each
// rule gives a different colour.
void TestCalendarEntries::groupsOfCaseHoraires_data()
{
    QTest::addColumn<QStringList>("clients");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QColor>("colour");
    const QStringList one = {QStringLiteral("100"), QStringLiteral("100")};
    const QStringList two = {QStringLiteral("100"), QStringLiteral("200")};
    QTest::newRow("one client, both registered") << one << QStringList{QStringLiteral("1"), QStringLiteral("1")}
                                                 << QStringLiteral("-2001") << QColor(0xa2, 0xa2, 0xa2);
    // The expected colour is the one slot() gives the appointment, not #333333 from the status
    // list. With two clients, the same statuses 1 and 3 give row 101's colour instead, as the next
    // row shows.
    QTest::newRow("one client, mixed: highest status's own colour")
        << one << QStringList{QStringLiteral("1"), QStringLiteral("3")} << QStringLiteral("-2001")
        << QColor(0x90, 0xbe, 0x6d);
    QTest::newRow("two clients, one registered") << two << QStringList{QStringLiteral("1"), QStringLiteral("3")}
                                                 << QStringLiteral("-2000") << QColor(0xa1, 0xa1, 0xa1);
    QTest::newRow("two clients, both confirmed") << two << QStringList{QStringLiteral("3"), QStringLiteral("3")}
                                                 << QStringLiteral("-2000") << QColor(0x33, 0x33, 0x33);
    // This colour is in neither the status list nor the slots: the combination of statuses 4 and 5
    // has a fixed colour of its own. Two slots with status 4 simply take that status's colour.
    QTest::newRow("two clients, no-show and message") << two << QStringList{QStringLiteral("4"), QStringLiteral("5")}
                                                      << QStringLiteral("-2000") << QColor(0x42, 0x06, 0x9F);
    QTest::newRow("two clients, both no-show") << two << QStringList{QStringLiteral("4"), QStringLiteral("4")}
                                               << QStringLiteral("-2000") << QColor(0x44, 0x44, 0x44);
    // Mixed statuses 2 and 3 take the colour of status 2, so confirmed is not shown until both
    // appointments are.
    QTest::newRow("two clients, SMS sent and confirmed") << two << QStringList{QStringLiteral("2"), QStringLiteral("3")}
                                                         << QStringLiteral("-2000") << QColor(0x22, 0x22, 0x22);
}

// Calls the grouping function directly, so the view and the grouping options play no part.
void TestCalendarEntries::groupsOfCaseHoraires()
{
    QFETCH(QStringList, clients);
    // This local variable hides the statuses() helper, which is why the status list is taken from
    // settings() below.
    QFETCH(QStringList, statuses);
    QFETCH(QString, type);
    QFETCH(QColor, colour);
    auto a = slot("1", "2024-05-01", "10", "11", "Julie", statuses[0].toLatin1(), "1");
    auto b = slot("1", "2024-05-01", "10", "11.5", "Julie", statuses[1].toLatin1(), "2");
    a->setIdClient(clients[0]);
    b->setIdClient(clients[1]);
    const auto group = getInfosFromListCaseHoraire({a, b}, settings().listStatut);
    QVERIFY2(group.ok(), qPrintable(group.errorText()));
    QCOMPARE(group->typeCase, type);
    QCOMPARE(group->couleurFond, colour);
    QCOMPARE(group->idCaseHoraire, QStringLiteral("1;2;"));
    // The group ends with its latest member: the slots end at 11:00 and 11:30, so 11:30 is
    // expected.
    QCOMPARE(group->fin, at("2024-05-01 11:30"));
    QCOMPARE(group->caseHoraire, a);
    // The client's name appears only when the whole group belongs to one client. Both texts count
    // the services, so two baths read "2[BAIN]".
    if (type == QLatin1String("-2001"))
        QCOMPARE(group->texte, QStringLiteral("GROUPE CLIENT\n10:00\n11:30\nMarie Côté\n2[BAIN]\n"));
    else
        QCOMPARE(group->texte, QStringLiteral("GROUPE\n10:00\n11:30\n2[BAIN]\n"));
}

// Tests when grouping happens during a full build: the option for the current view must be on, and
// the appointments must start together in the same column.
void TestCalendarEntries::groupEntryInTheCalendar()
{
    auto s = settings(ScheduleViewKind::Day);
    auto a = slot("1", "2024-05-01", "10", "11", "Julie", "3", "1");
    auto b = slot("1", "2024-05-01", "10", "10.5", "Julie", "3", "2");
    // Overlaps the other two but starts at 09:00, so it stays separate: sharing time is not enough
    // to join a group.
    auto c = slot("1", "2024-05-01", "9", "12", "Julie", "3", "3");
    b->setCodeSoins(QStringLiteral("COUPE"));
    b->setIdClient(QStringLiteral("300"));
    s.groupRdvDay = true;
    const auto grouped = build({a, b, c}, s);
    QCOMPARE(grouped.single.size(), 2);
    // The group takes the place of its first member, ahead of the 09:00 appointment that comes
    // later in the list. Clients 100 and 300 differ, hence "-2000".
    QCOMPARE(grouped.single[0].typeCase, QStringLiteral("-2000"));
    // The end stays at 11:00 although the last slot to join ends at 10:30. Different services get
    // a line each with their own count.
    QCOMPARE(grouped.single[0].texte, QStringLiteral("GROUPE\n10:00\n11:00\n1[BAIN]\n1[COUPE]\n"));
    QCOMPARE(grouped.single[0].from, at("2024-05-01 10:00"));
    QCOMPARE(grouped.single[0].caseHoraire, a);
    s.groupRdvDay = false;
    QCOMPARE(build({a, b}, s).single.size(), 2);
    // Week grouping follows its own option.
    s.view = ScheduleViewKind::Week;
    // The day option is on but the view is Week, so nothing is grouped until groupRdvWeek is set
    // as well.
    s.groupRdvDay = true;
    QCOMPARE(build({a, b}, s).single.size(), 2);
    s.groupRdvWeek = true;
    QCOMPARE(build({a, b}, s).single.size(), 1);
    // In "Tous" each column groups its own: another groomer's appointment at
    // the same start stays in its own column.
    auto tous = settings(ScheduleViewKind::Day, true);
    tous.groupRdvDay = true;
    auto m = slot("1", "2024-05-01", "10", "11", "Marc", "3", "4");
    const auto columns = build({a, b, m}, tous);
    QCOMPARE(columns.columns.size(), 3);
    QCOMPARE(columns.columns[0].size(), 1);
    QCOMPARE(columns.columns[0][0].idCaseHoraire, QStringLiteral("1;2;"));
    QCOMPARE(columns.columns[1].size(), 1);
    // The plain "4" without a semicolon shows that a lone appointment is not turned into a group
    // of one.
    QCOMPARE(columns.columns[1][0].idCaseHoraire, QStringLiteral("4"));
    QCOMPARE(columns.columns[1][0].caseHoraire, m);
    QVERIFY(columns.columns[2].isEmpty());
    // A group with no status list draws the joining slot on its own instead
    // of guessing the group's colour.
    s.listStatut.clear();
    const auto unguessed = buildCalendarEntries({a, b}, s);
    QVERIFY(unguessed.ok());
    QCOMPARE(unguessed->skipped, 0);
    QCOMPARE(unguessed->single.size(), 2);
    QCOMPARE(unguessed->single.at(1).caseHoraire, b);
}

// A note of the day fills the all-day area in the week view but is an ordinary entry in the month
// view, so the flag depends on the view as well as the type.
void TestCalendarEntries::dropsAndAllDay()
{
    const SlotList list = {slot("5", "2024-05-01", "9", "10"), slot("-99", "2024-05-01", "0", "0"),
                           slot("-3", "2024-05-01", "12", "13")};
    const auto week = build(list, settings(ScheduleViewKind::Week));
    QCOMPARE(week.single.size(), 2); // a positive type other than "0" is dropped
    QVERIFY(week.single[0].journeeEntiere);
    // Notes have a fixed colour; the slot's own #90be6d is ignored.
    QCOMPARE(week.single[0].couleurFond, QColor(0xDE, 0xC7, 0x42));
    const auto month = build(list, settings(ScheduleViewKind::Month));
    QVERIFY(!month.single[0].journeeEntiere);
}

// Separates two kinds of bad data: an unreadable date or hour leaves the slot out and counts it as
// skipped, while an unreadable type, colour or price still gives an entry.
void TestCalendarEntries::unreadableSlotLeftOut_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("drawn"); // only a date or an hour that cannot be read hides the slot
    QTest::newRow("date") << QStringLiteral("dateJour") << QStringLiteral("demain") << false;
    QTest::newRow("start") << QStringLiteral("hreDebut") << QStringLiteral("9h") << false;
    QTest::newRow("end") << QStringLiteral("hreFin") << QStringLiteral("") << false;
    QTest::newRow("type") << QStringLiteral("typeCase") << QStringLiteral("x") << true;
    QTest::newRow("colour") << QStringLiteral("couleur") << QStringLiteral("vert") << true;
    QTest::newRow("1,500 characters of colour") << QStringLiteral("couleur") << QString(1500, QLatin1Char('a')) << true;
    QTest::newRow("an amount's price") << QStringLiteral("prixFinal") << QStringLiteral("45,00") << true;
}

void TestCalendarEntries::unreadableSlotLeftOut()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, drawn);
    // The price affects the colour of amounts only, so that row needs type "0". The other rows use
    // "-3", whose fill comes from the slot's colour field.
    auto bad = slot(field == QLatin1String("prixFinal") ? "0" : "-3", "2024-05-01", "12", "13", "Julie", "3", "bad");
    if (field == QLatin1String("dateJour"))
        bad->setDateJour(value);
    else if (field == QLatin1String("hreDebut"))
        bad->setHreDebut(value);
    else if (field == QLatin1String("hreFin"))
        bad->setHreFin(value);
    else if (field == QLatin1String("typeCase"))
        bad->setTypeCase(value);
    else if (field == QLatin1String("prixFinal"))
        bad->setPrixFinal(value);
    else
        bad->setCouleur(value);
    QString last;
    // The bad slot stands between two good ones, so the test also shows that the build carries on
    // after it and keeps the order of the rest.
    const auto built = buildCalendarEntries({slot("1", "2024-05-01", "9", "10", "Julie", "3", "ok"), bad,
                                             slot("1", "2024-05-02", "9", "10", "Julie", "3", "ok2")},
                                            settings(), &last);
    QVERIFY(built.ok());
    QCOMPARE(built->skipped, drawn ? 0 : 1);
    QStringList shown;
    for (const CalendarCaseHoraire &e : built->single)
        shown.append(e.idCaseHoraire);
    QCOMPARE(shown, drawn ? (QStringList{QStringLiteral("ok"), QStringLiteral("bad"), QStringLiteral("ok2")})
                          : (QStringList{QStringLiteral("ok"), QStringLiteral("ok2")}));
    // The type row keeps a readable colour, so the neutral fill is checked for the colour and
    // price rows only.
    if (drawn && field != QLatin1String("typeCase"))
        QCOMPARE(built->single.at(1).couleurFond, Theme::color(Theme::Role::Neutral));
}

// The flag chooses between adding to the lists on display and replacing them. The three calls run
// on the same lists, each starting from what the previous one left.
void TestCalendarEntries::publishReplacesOrAppends()
{
    // The placeholders stand for entries already shown. They make it visible whether a publish
    // kept or removed what was there.
    EntryList single{CalendarCaseHoraire::placeholder()};
    QList<EntryList> columns{EntryList{CalendarCaseHoraire::placeholder()}, EntryList{}};
    // Appending an empty result must leave both placeholders in place.
    publishCalendarEntries(CalendarEntries{{}, {EntryList{}, EntryList{}}}, false, &single, &columns);
    QCOMPARE(single.size(), 1);
    QCOMPARE(columns[0].size(), 1);
    publishCalendarEntries(build({slot("1", "2024-05-01", "9", "10", "Marc")}, settings(ScheduleViewKind::Week, true)),
                           false, &single, &columns);
    QCOMPARE(columns[1].size(), 1);
    // The lists began with two columns and the result has three, so publishing must add the
    // missing one.
    QCOMPARE(columns.size(), 3);
    // With the flag set, even an empty result clears what was displayed.
    publishCalendarEntries(CalendarEntries{{}, {EntryList{}, EntryList{}, EntryList{}}}, true, &single, &columns);
    QVERIFY(single.isEmpty());
    QVERIFY(columns[0].isEmpty() && columns[1].isEmpty());
}

// For most types the fill is the slot's colour field, but amounts are coloured by the sign of
// their price and notes have a fixed colour. Plain literals work in these rows because Qt Test
// stores a const char * as a QString.
void TestCalendarEntries::fillOfASlot_data()
{
    QTest::addColumn<QString>("typeCase");
    QTest::addColumn<QString>("couleur");
    QTest::addColumn<QString>("prixFinal");
    QTest::addColumn<QString>("expected");
    QTest::newRow("appointment takes its status colour") << "1"
                                                         << "#3366ff"
                                                         << "45"
                                                         << "#3366ff";
    // The colour has no leading # and uses capitals, yet it must be accepted.
    QTest::newRow("non-availability takes the service's colour") << "-3"
                                                                 << "00FF00"
                                                                 << ""
                                                                 << "#00ff00";
    QTest::newRow("negative amount") << "0"
                                     << "#3366ff"
                                     << "-1"
                                     << "#92ca2c";
    // Zero counts with the positive amounts: only a price below zero gets the other colour.
    QTest::newRow("zero amount") << "0"
                                 << "#3366ff"
                                 << "0"
                                 << "#ca2c92";
    QTest::newRow("positive amount") << "0"
                                     << "#3366ff"
                                     << "12.5"
                                     << "#ca2c92";
    QTest::newRow("note of the day") << "-99"
                                     << "#123456"
                                     << ""
                                     << "#dec742";
    // The decimal comma makes the price unreadable, so the amount gets the neutral grey instead of
    // being read as 1 or 1.5.
    QTest::newRow("unreadable amount") << "0"
                                       << "#3366ff"
                                       << "1,5"
                                       << "#9e9e9e";
    QTest::newRow("unreadable colour") << "-99"
                                       << ""
                                       << ""
                                       << "#9e9e9e";
}

void TestCalendarEntries::fillOfASlot()
{
    QFETCH(QString, typeCase);
    QFETCH(QString, couleur);
    QFETCH(QString, prixFinal);
    QFETCH(QString, expected);
    // Starts from a valid appointment, then replaces just the three fields that the table varies.
    auto c = slot("1", "2024-05-01", "9", "10");
    c->setTypeCase(typeCase);
    c->setCouleur(couleur);
    c->setPrixFinal(prixFinal);
    const QColor fill = slotFill(*c);
    // QColor::name() gives lower-case #rrggbb without transparency, so the expected values are
    // written that way and opacity is checked separately.
    QCOMPARE(fill.name(), expected);
    QCOMPARE(fill.alpha(), 255);
}

// Runs the tests without creating an application object, so the code they call must not need one.
// The generated moc file has to be included after this because the Q_OBJECT class is defined in a
// source file.
QTEST_APPLESS_MAIN(TestCalendarEntries)
#include "tst_calendarentries.moc"
