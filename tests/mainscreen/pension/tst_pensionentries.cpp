/*
 * Feeds hand-made time slots to makePensionEntries and compares the calendar entries that come
 * back, without a window or a service. Most tests build slots with slot() and settings with
 * salonHours(), and several reduce the result to short strings with pieces(). They pin down how a
 * stay over nights is cut into daily pieces, which cancelled slots are dropped, drawn or set
 * aside, and how unreadable input is skipped and counted. The last tests cover the helpers around
 * it: row colours, rows made from groomers, and the id list of cancelled stays.
 */
#include <QtTest>

#include "foundation/ui/theme.h"
#include "mainscreen/pension/pensionentries.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;

namespace
{

// On Chenil A's row, with what its texts and colour need.
CaseHoraire slot(const QString &type, const QString &status, const QString &date, const QString &debut,
                 const QString &fin, const QString &id = QStringLiteral("501"))
{
    // Hours are text, counted from midnight of the given date, and may pass 24: "64" is 16:00 two
    // days later. The row id is fixed at "21", which stayPiecesShareTheSlot expects back.
    return fixtureSlot(id, QStringLiteral("21"), date, debut, fin, type, status);
}

// Two ranges matter here. The timeline's hours, 6 to 21 by default, bound the opening and closing
// entries, while the salon's 08:00 to 18:00 bound the daily pieces of a stay over nights.
PensionSettings salonHours(double startHour = 6, double endHour = 21)
{
    PensionSettings s;
    s.startHour = startHour;
    s.endHour = endHour;
    s.hreOuverture = QStringLiteral("08:00");
    s.hreFermeture = QStringLiteral("18:00");
    return s;
}

// "(k/N) from - to" with the number left out of unnumbered entries.
QStringList pieces(const QList<CalendarCaseHoraire> &entries)
{
    QStringList out;
    // The trailing space belongs to the match, so the captured number can be put straight before
    // the dates. An entry without a number adds nothing, which lets the expected strings show
    // whether one was given.
    static const QRegularExpression number(QStringLiteral("^\\(\\d+/\\d+\\) "));
    for (const CalendarCaseHoraire &e : entries) {
        const auto match = number.match(e.texte);
        out.append((match.hasMatch() ? match.captured() : QString()) +
                   e.from.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(" - ") +
                   e.fin.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    }
    return out;
}

} // namespace

// Each slot with a _data partner runs once per row, and the rest run once. The tests share no
// state, so their order does not matter.
class TestPensionEntries : public QObject
{
    Q_OBJECT
private slots:
    void entriesBySlot_data();
    void entriesBySlot();
    void stayPiecesShareTheSlot();
    void cancelledStaysSetAside();
    void unreadableStayLeftOut_data();
    void unreadableStayLeftOut();
    void stayWithoutSalonHours_data();
    void stayWithoutSalonHours();
    void rowColours_data();
    void rowColours();
    void rowsFollowTheToiletteurs();
    void cancelledIds_data();
    void cancelledIds();
};

void TestPensionEntries::entriesBySlot_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("debut");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QStringList>("expected");

    // The end hour 64 is 2 × 24 + 16, so the stay ends on the third day at 16:00. The first piece
    // runs from 14:00 to closing, the middle one from opening to closing, and the last from
    // opening to 16:00.
    QTest::newRow("stay over two nights")
        << u"1"_s << u"3"_s << u"14"_s << u"64"_s
        << QStringList{u"(1/3) 2024-05-01 14:00 - 2024-05-01 18:00"_s, u"(2/3) 2024-05-02 08:00 - 2024-05-02 18:00"_s,
                       u"(3/3) 2024-05-03 08:00 - 2024-05-03 16:00"_s};
    // 81 is 3 × 24 + 9, which gives four pieces, the last being the hour from 08:00 to 09:00 on
    // the fourth day.
    QTest::newRow("stay over three nights")
        << u"1"_s << u"3"_s << u"9"_s << u"81"_s
        << QStringList{u"(1/4) 2024-05-01 09:00 - 2024-05-01 18:00"_s, u"(2/4) 2024-05-02 08:00 - 2024-05-02 18:00"_s,
                       u"(3/4) 2024-05-03 08:00 - 2024-05-03 18:00"_s, u"(4/4) 2024-05-04 08:00 - 2024-05-04 09:00"_s};
    // Exactly 24 does not count as a night: the slot stays whole and unnumbered, is not cut at
    // closing time, and ends at 00:00 of the next date.
    QTest::newRow("stay ending at exactly 24")
        << u"1"_s << u"3"_s << u"14"_s << u"24"_s << QStringList{u"2024-05-01 14:00 - 2024-05-02 00:00"_s};
    // The decimals are fractions of an hour: .25 is 15 minutes and .75 is 45.
    QTest::newRow("appointment within its day")
        << u"1"_s << u"1"_s << u"9.25"_s << u"10.75"_s << QStringList{u"2024-05-01 09:15 - 2024-05-01 10:45"_s};
    // Status 99 does not remove a slot of type 0. It is drawn like any other, and it is not set
    // aside among the cancelled either.
    QTest::newRow("cancelled amount entry is drawn")
        << u"0"_s << u"99"_s << u"10"_s << u"10.5"_s << QStringList{u"2024-05-01 10:00 - 2024-05-01 10:30"_s};
    // A start at hour 0 lies before the timeline, so the entry begins at its first hour, 6. The
    // closing row below is the mirror case, with 24 brought back to 21.
    QTest::newRow("opening from the first hour")
        << u"-1"_s << u""_s << u"0"_s << u"9"_s << QStringList{u"2024-05-01 06:00 - 2024-05-01 09:00"_s};
    QTest::newRow("closing to the last hour")
        << u"-2"_s << u""_s << u"18"_s << u"24"_s << QStringList{u"2024-05-01 18:00 - 2024-05-01 21:00"_s};
    QTest::newRow("cancelled opening") << u"-1"_s << u"99"_s << u"0"_s << u"9"_s << QStringList();
    QTest::newRow("cancelled closing") << u"-2"_s << u"99"_s << u"18"_s << u"24"_s << QStringList();
    // Its hours are readable, so it is left out because of its type. With empty hours the same
    // type counts as skipped, as unreadableStayLeftOut shows.
    QTest::newRow("note of the day") << u"-99"_s << u""_s << u"0"_s << u"0"_s << QStringList();
    QTest::newRow("non-availability") << u"-3"_s << u""_s << u"12"_s << u"13"_s
                                      << QStringList{u"2024-05-01 12:00 - 2024-05-01 13:00"_s};
    QTest::newRow("cancelled non-availability") << u"-3"_s << u"99"_s << u"12"_s << u"13"_s << QStringList();
}

void TestPensionEntries::entriesBySlot()
{
    QFETCH(QString, type);
    QFETCH(QString, status);
    QFETCH(QString, debut);
    QFETCH(QString, fin);
    QFETCH(QStringList, expected);

    const auto made = makePensionEntries({slot(type, status, QStringLiteral("2024-05-01"), debut, fin)}, salonHours());
    // The result is checked before it is dereferenced, so a failure prints its error text instead
    // of reading a value that is not there.
    QVERIFY2(made.ok(), qPrintable(made.errorText()));
    QCOMPARE(pieces(made->entries), expected);
    // Holds for the rows with status 99 too: none of them is of type 1, the type whose cancelled
    // slots cancelledStaysSetAside finds in this list.
    QVERIFY(made->cancelled.isEmpty());
}

void TestPensionEntries::stayPiecesShareTheSlot()
{
    const CaseHoraire stay = slot(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2024-05-01"),
                                  QStringLiteral("14"), QStringLiteral("64"), QStringLiteral("812"));
    const auto made = makePensionEntries({stay}, salonHours());
    QVERIFY(made.ok());
    QCOMPARE(made->entries.size(), 3);
    // The text is built once from the whole slot, so each piece must show the stay's full text
    // after its own number, not just the hours of that day.
    const QString timeline = *stay.toStringTimeline();
    for (int k = 0; k < 3; ++k) {
        const CalendarCaseHoraire &e = made->entries[k];
        QCOMPARE(e.texte, QStringLiteral("(%1/3) ").arg(k + 1) + timeline);
        QCOMPARE(e.idsRessource, std::optional<QStringList>(QStringList{QStringLiteral("21")}));
        QCOMPARE(e.idCaseHoraire, QStringLiteral("812"));
        QCOMPARE(e.typeCase, QStringLiteral("1"));
        QCOMPARE(e.couleurFond, QColor(0x90, 0xbe, 0x6d));
        QVERIFY(!e.journeeEntiere);
        // Compares addresses, not contents: the three pieces must point to one slot object, so
        // whichever piece is picked leads to the same stay.
        QCOMPARE(e.caseHoraire.get(), made->entries[0].caseHoraire.get());
    }
}

void TestPensionEntries::cancelledStaysSetAside()
{
    // The first stay ends at 33, which is 09:00 the next day, and makes two pieces. The two
    // cancelled ones cover both shapes: 9 to 57 would span three days, and 10 to 11 lies within
    // one.
    const QList<CaseHoraire> stays{
        slot(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2024-05-01"), QStringLiteral("9"),
             QStringLiteral("33"), QStringLiteral("700")),
        slot(QStringLiteral("1"), QStringLiteral("99"), QStringLiteral("2024-05-02"), QStringLiteral("9"),
             QStringLiteral("57"), QStringLiteral("812")),
        slot(QStringLiteral("1"), QStringLiteral("99"), QStringLiteral("2024-05-03"), QStringLiteral("10"),
             QStringLiteral("11"), QStringLiteral("815")),
    };
    const auto made = makePensionEntries(stays, salonHours());
    QVERIFY(made.ok());
    // Only the two pieces of the stay that holds.
    QCOMPARE(made->entries.size(), 2);
    for (const CalendarCaseHoraire &e : made->entries)
        QCOMPARE(e.idCaseHoraire, QStringLiteral("700"));
    // Cancelled stays are kept as whole slots in input order. 812 would have made three pieces but
    // is listed once.
    QCOMPARE(made->cancelled.size(), 2);
    QCOMPARE(made->cancelled[0].idCaseHoraire(), QStringLiteral("812"));
    QCOMPARE(made->cancelled[1].idCaseHoraire(), QStringLiteral("815"));
}

void TestPensionEntries::unreadableStayLeftOut_data()
{
    QTest::addColumn<CaseHoraire>("bad");

    const QString day = QStringLiteral("2024-05-01");
    // One unreadable value per row: a date that is a word, then an end hour that is a word.
    QTest::newRow("date") << slot(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("mai"), QStringLiteral("9"),
                                  QStringLiteral("10"));
    QTest::newRow("end hour") << slot(QStringLiteral("1"), QStringLiteral("3"), day, QStringLiteral("9"),
                                      QStringLiteral("dix"));
    // Hours are read before the type, so even a note of the day fails.
    QTest::newRow("note with no hours") << slot(QStringLiteral("-99"), QString(), day, QString(), QString());
}

void TestPensionEntries::unreadableStayLeftOut()
{
    QFETCH(CaseHoraire, bad);
    const PensionSettings settings = salonHours();
    const CaseHoraire good = slot(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2024-05-01"),
                                  QStringLiteral("9"), QStringLiteral("10"));
    // The bad stay is left out whole and counted; the good one is drawn,
    // wherever the bad one stands.
    for (const QList<CaseHoraire> &stays : {QList<CaseHoraire>{good, bad}, QList<CaseHoraire>{bad, good}}) {
        const auto made = makePensionEntries(stays, settings);
        QVERIFY(made.ok());
        // The call still succeeds when a slot is unreadable. The skipped count is what reports the
        // loss, so a caller that looks at ok() alone would not notice it.
        QCOMPARE(made->skipped, 1);
        QCOMPARE(made->entries.size(), 1);
        QCOMPARE(made->entries.first().from, QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    }

    // A colour that is no colour is no reason to hide a stay.
    CaseHoraire orange = slot(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2024-05-01"),
                              QStringLiteral("9"), QStringLiteral("10"));
    // QColor would accept "orange" as a colour name, yet this slot is expected to fall back to the
    // theme's neutral colour. The name is not looked up.
    orange.setCouleur(QStringLiteral("orange"));
    const auto drawn = makePensionEntries({good, orange}, settings);
    QVERIFY(drawn.ok());
    QCOMPARE(drawn->skipped, 0);
    QCOMPARE(drawn->entries.size(), 2);
    // The coloured slot was passed second, so taking the last entry also relies on entries
    // following input order.
    QCOMPARE(drawn->entries.last().couleurFond, Theme::color(Theme::Role::Neutral));
}

// A stay over nights is drawn whatever the salon's hours read: one that
// cannot be read gives way to the timeline's first or last hour.
void TestPensionEntries::stayWithoutSalonHours_data()
{
    QTest::addColumn<QString>("hreOuverture");
    QTest::addColumn<QString>("hreFermeture");
    QTest::addColumn<double>("endHour");
    QTest::addColumn<QStringList>("expected");

    // Only the pieces that begin at opening time change, from 08:00 to 06:00. The first still
    // starts at the stay's own hour, 14:00.
    QTest::newRow("no opening hour") << QString() << u"18:00"_s << 21.0
                                     << QStringList{u"(1/3) 2024-05-01 14:00 - 2024-05-01 18:00"_s,
                                                    u"(2/3) 2024-05-02 06:00 - 2024-05-02 18:00"_s,
                                                    u"(3/3) 2024-05-03 06:00 - 2024-05-03 16:00"_s};
    QTest::newRow("a closing hour that is no time")
        << u"08:00"_s << u"18h"_s << 21.0
        << QStringList{u"(1/3) 2024-05-01 14:00 - 2024-05-01 21:00"_s, u"(2/3) 2024-05-02 08:00 - 2024-05-02 21:00"_s,
                       u"(3/3) 2024-05-03 08:00 - 2024-05-03 16:00"_s};
    // QTime has no 24:00, so a timeline that ends at midnight closes the day's piece at 23:59, on
    // the same date.
    QTest::newRow("neither, the timeline to midnight")
        << QString() << QString() << 24.0
        << QStringList{u"(1/3) 2024-05-01 14:00 - 2024-05-01 23:59"_s, u"(2/3) 2024-05-02 06:00 - 2024-05-02 23:59"_s,
                       u"(3/3) 2024-05-03 06:00 - 2024-05-03 16:00"_s};
}

void TestPensionEntries::stayWithoutSalonHours()
{
    QFETCH(QString, hreOuverture);
    QFETCH(QString, hreFermeture);
    QFETCH(double, endHour);
    QFETCH(QStringList, expected);
    // The start hour stays 6 in every row and serves as the fallback for a missing opening. The
    // default salon hours set by this call are replaced just below.
    PensionSettings settings = salonHours(6, endHour);
    settings.hreOuverture = hreOuverture;
    settings.hreFermeture = hreFermeture;
    const CaseHoraire stay = slot(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2024-05-01"),
                                  QStringLiteral("14"), QStringLiteral("64"));
    const auto made = makePensionEntries({stay}, settings);
    QVERIFY(made.ok());
    QCOMPARE(made->skipped, 0);
    QCOMPARE(pieces(made->entries), expected);
}

void TestPensionEntries::rowColours_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("groomer 0") << 0 << QRgb(0xFF235F21);
    QTest::newRow("groomer 1") << 1 << QRgb(0xFF2D8484);
    // Between groomers 0 and 1 red, green and blue rise by 10, 37 and 99. Five such steps from 35,
    // 95 and 33 give 85, 280 and 528, and the expected 0x55, 0x19 and 0x12 are these values modulo
    // 255, not 256.
    QTest::newRow("groomer 5, components wrap") << 5 << QRgb(0xFF551912);
}

void TestPensionEntries::rowColours()
{
    QFETCH(int, row);
    QFETCH(QRgb, expected);
    // rgba() carries the alpha too, so the leading FF in each expected value also requires an
    // opaque colour.
    QCOMPARE(pensionRowColour(row).rgba(), expected);
}

void TestPensionEntries::rowsFollowTheToiletteurs()
{
    QList<ToiletteurInfo> toiletteurs;
    // Six groomers are needed to reach index 5, the first row whose colour is known to wrap from
    // rowColours. Ids run from 21 to 26.
    for (int i = 0; i < 6; ++i) {
        ToiletteurInfo t;
        t.setIdToiletteur(QString::number(21 + i));
        t.setPrenomToiletteur(QStringLiteral("Chenil %1").arg(i));
        toiletteurs.append(t);
    }
    const QList<ScheduleResource> rows = pensionRows(toiletteurs);
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows[5].id, QStringLiteral("26"));
    QCOMPARE(rows[5].name, QStringLiteral("Chenil 5"));
    // Same value as for row 5 in rowColours: the colour follows the position in the list, not the
    // groomer's id.
    QCOMPARE(rows[5].colour.rgba(), QRgb(0xFF551912));
    QVERIFY(pensionRows({}).isEmpty());

    // With no row at all the entries are still made; they fall on no row.
    const auto made = makePensionEntries({slot(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2024-05-01"),
                                               QStringLiteral("9"), QStringLiteral("10"))},
                                         salonHours());
    // makePensionEntries is never given the rows, so it cannot drop an entry whose row is missing.
    // Matching the two is left to whoever displays them.
    QCOMPARE(made->entries.size(), 1);
}

void TestPensionEntries::cancelledIds_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    // The ids are joined with commas in input order, and -999 closes the list. With no cancelled
    // stay it stands alone, so the result is not empty.
    QTest::newRow("three") << QStringList{u"812"_s, u"815"_s, u"901"_s} << 3 << u"812,815,901,-999"_s;
    QTest::newRow("none") << QStringList() << 0 << u"-999"_s;
    // The count sets how many ids are taken from the front: with 1, 815 is left out and the
    // closing -999 still follows.
    QTest::newRow("fewer counted than listed") << QStringList{u"812"_s, u"815"_s} << 1 << u"812,-999"_s;
}

void TestPensionEntries::cancelledIds()
{
    QFETCH(QStringList, ids);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QList<CaseHoraire> cancelled;
    for (const QString &id : ids)
        cancelled.append(slot(QStringLiteral("1"), QStringLiteral("99"), QStringLiteral("2024-05-01"),
                              QStringLiteral("9"), QStringLiteral("10"), id));
    // The count is passed separately from the list, so the two can disagree, as in the last data
    // row.
    QCOMPARE(cancelledStayIds(cancelled, count), expected);
}

// Runs on a core application without a GUI, so a test added here must not create widgets. Anything
// that needs a window calls for QTEST_MAIN instead.
QTEST_GUILESS_MAIN(TestPensionEntries)
#include "tst_pensionentries.moc"
