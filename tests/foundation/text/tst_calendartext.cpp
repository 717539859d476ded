/*
 * Checks the text of calendar invitations and contact cards. Invitations from getIcsText() are
 * parsed again with libical, so their fields are judged as a calendar reader sees them, and one
 * test also compares exact lines. Cards from getVcfText() are compared as whole lists of lines.
 * Small helpers build a standard invitation, parse it and convert libical's strings, so that a
 * test varies just the value it is about. The tests share no state and can run in any order.
 */
#include <QTest>
#include <memory>

#include <libical/ical.h>

#include "foundation/text/calendartext.h"

namespace
{

// Freeing the root component also frees the components and properties inside it. Pointers taken
// from an Ical are therefore borrowed and end with it.
struct IcalFree {
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Ical = std::unique_ptr<icalcomponent, IcalFree>;

Ical parse(const QString &text)
{
    // The UTF-8 bytes are a temporary that lives until the call returns, which is enough because
    // the parser builds its own component. Text it can make nothing of gives an empty Ical.
    return Ical(icalparser_parse_string(text.toUtf8().constData()));
}

QString text(const char *s)
{
    // libical answers null for a property that is absent. Here that becomes an empty string, so an
    // absent field and an empty one compare alike.
    return QString::fromUtf8(s ? s : "");
}

// The title, day and hours are fixed; the defaults are slot 812 and salon 42.
QString invitation(const QString &desc, const QString &slot = QStringLiteral("812"),
                   const QString &salon = QStringLiteral("42"))
{
    return getIcsText(QStringLiteral("RDV Filou"), QStringLiteral("20240503"), QStringLiteral("0930"),
                      QStringLiteral("1030"), desc, slot, salon);
}

QString uidOf(const QString &ics)
{
    // The component needs a name here: the UID is read from memory it owns and copied into a
    // QString before it is freed.
    const Ical cal = parse(ics);
    return text(icalcomponent_get_uid(icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT)));
}

} // namespace

class TestCalendarText : public QObject
{
    Q_OBJECT

private slots:
    void invitationParsesWithItsFields();
    void invitationLayout();
    void invitationValuesAreEscaped_data();
    void invitationValuesAreEscaped();
    void invitationUidPerCaseHoraire();
    void contactCard_data();
    void contactCard();
};

void TestCalendarText::invitationParsesWithItsFields()
{
    const Ical cal = parse(invitation(QStringLiteral("RDV Filou Bain complet")));
    QVERIFY(cal);
    QCOMPARE(icalcomponent_isa(cal.get()), ICAL_VCALENDAR_COMPONENT);
    // libical can return a component even for faulty text and records the faults inside it, so a
    // non-null result alone would prove too little.
    QCOMPARE(icalcomponent_count_errors(cal.get()), 0);

    icalcomponent *zone = icalcomponent_get_first_component(cal.get(), ICAL_VTIMEZONE_COMPONENT);
    QVERIFY(zone);
    // The zone has to carry the same name that the start and end refer to below, or their TZID
    // would point to nothing.
    QCOMPARE(text(icalproperty_get_tzid(icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY))),
             QStringLiteral("America/New_York"));

    icalcomponent *event = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT);
    QVERIFY(event);
    // The summary comes from the description argument, not from the title "RDV Filou", which goes
    // into the calendar's name instead.
    QCOMPARE(text(icalcomponent_get_summary(event)), QStringLiteral("RDV Filou Bain complet"));
    QCOMPARE(text(icalcomponent_get_description(event)), QStringLiteral("RDV Filou Bain complet"));
    QCOMPARE(text(icalcomponent_get_location(event)), QString());
    // The salon comes before the slot, hence 42 and then 812.
    QCOMPARE(text(icalcomponent_get_uid(event)), QStringLiteral("brevane-42-812"));

    // The inputs 0930 and 1030 differ in the hour alone, so one loop checks both ends against
    // hours 9 and 10 and the shared minute 30.
    for (auto [kind, hour] : {std::pair{ICAL_DTSTART_PROPERTY, 9}, {ICAL_DTEND_PROPERTY, 10}}) {
        icalproperty *p = icalcomponent_get_first_property(event, kind);
        QVERIFY(p);
        const icaltimetype t = kind == ICAL_DTSTART_PROPERTY ? icalproperty_get_dtstart(p) : icalproperty_get_dtend(p);
        QCOMPARE(t.year, 2024);
        QCOMPARE(t.month, 5);
        QCOMPARE(t.day, 3);
        QCOMPARE(t.hour, hour);
        QCOMPARE(t.minute, 30);
        QCOMPARE(t.second, 0);
        icalparameter *tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
        // A missing zone parameter becomes an empty string and fails the comparison, where reading
        // it directly would go through a null pointer.
        QCOMPARE(text(tzid ? icalparameter_get_tzid(tzid) : nullptr), QStringLiteral("America/New_York"));
    }

    icalcomponent *alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
    QVERIFY(alarm);
    QCOMPARE(icalproperty_get_action(icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY)),
             ICAL_ACTION_DISPLAY);
    const icaltriggertype trigger =
        icalproperty_get_trigger(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY));
    // The trigger is a duration relative to the start: minus 3600 seconds is one hour before, the
    // same value that invitationLayout() finds as -PT1H.
    QCOMPARE(icaldurationtype_as_int(trigger.duration), -3600);
    QCOMPARE(text(icalcomponent_get_description(alarm)), QStringLiteral("RDV Filou Bain complet"));
}

void TestCalendarText::invitationLayout()
{
    const QString ics = invitation(QStringLiteral("RDV Filou Bain"));
    QVERIFY(!ics.contains(QLatin1Char('\r')));
    // No line break follows the last line, so the split below yields no empty piece at the end and
    // 39 counts real lines.
    QVERIFY(ics.endsWith(QLatin1String("\nEND:VCALENDAR")));
    const QStringList lines = ics.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 39);
    // Indexes start at 0, so this is the third line. A line added to or dropped from the layout
    // shifts the positions checked after it.
    QCOMPARE(lines.at(2), QStringLiteral("X-WR-CALNAME:RDV Filou"));
    QCOMPARE(lines.at(3), QStringLiteral("NAME:RDV Filou"));
    QVERIFY(lines.at(8).startsWith(QLatin1String("TZURL:")));
    QVERIFY(lines.at(8).endsWith(QLatin1String("/zoneinfo-outlook/America/New_York")));
    // The stamp is constant, not the time of the run, so the same arguments give the same text.
    QCOMPARE(lines.at(26), QStringLiteral("DTSTAMP:20221007T190120Z"));
    QCOMPARE(lines.at(28), QStringLiteral("DTSTART;TZID=America/New_York:20240503T093000"));
    QCOMPARE(lines.at(29), QStringLiteral("DTEND;TZID=America/New_York:20240503T103000"));
    QCOMPARE(lines.at(30), QStringLiteral("SUMMARY:RDV Filou Bain"));
    QCOMPARE(lines.at(31), QStringLiteral("DESCRIPTION:RDV Filou Bain"));
    QCOMPARE(lines.at(35), QStringLiteral("TRIGGER:-PT1H"));
    // The leading line break ties the match to the start of a line; the word inside a value would
    // not count.
    QVERIFY(!ics.contains(QLatin1String("\nLOCATION")));
}

void TestCalendarText::invitationValuesAreEscaped_data()
{
    QTest::addColumn<QString>("desc");
    QTest::newRow("comma and semicolon") << "RDV Rex, bain; coupe";
    QTest::newRow("line breaks") << "RDV Rex\nbain\r\ncoupe";
    QTest::newRow("backslash") << "RDV C:\\chien";
    // Unescaped, this value would close the event and open a second one. Escaped, its breaks stay
    // inside one line and the event count remains 1.
    QTest::newRow("a line of its own") << "RDV\nEND:VEVENT\nBEGIN:VEVENT";
    // These words have to come out as they were given, wherever in the text the value is placed.
    QTest::newRow("placeholder words stay") << "vLieu vHrDeb vHrFin vDate vOrganisateur vTitle";
}

void TestCalendarText::invitationValuesAreEscaped()
{
    QFETCH(QString, desc);
    const QString ics = invitation(desc);
    // The same 39 lines as for a plain description: a raw line break in a value would add to them.
    QCOMPARE(ics.split(QLatin1Char('\n')).size(), 39);
    const Ical cal = parse(ics);
    QCOMPARE(icalcomponent_count_errors(cal.get()), 0);
    QCOMPARE(icalcomponent_count_components(cal.get(), ICAL_VEVENT_COMPONENT), 1);
    icalcomponent *event = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT);
    QString expected = desc;
    // Both kinds of line break are read back as a single one, so "bain\r\ncoupe" is expected as
    // "bain\ncoupe".
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QCOMPARE(text(icalcomponent_get_summary(event)), expected);
    QCOMPARE(text(icalcomponent_get_description(event)), expected);
    // The row containing vLieu depends on this too: the word must not turn up as a location.
    QCOMPARE(text(icalcomponent_get_location(event)), QString());
}

void TestCalendarText::invitationUidPerCaseHoraire()
{
    // The UID is how a calendar recognises an event it already has. New text for slot 812
    // therefore keeps it, while slot 813, or the same slot in salon 43, has to give another.
    const QString first = uidOf(invitation(QStringLiteral("RDV Filou"), QStringLiteral("812")));
    QCOMPARE(uidOf(invitation(QStringLiteral("RDV Filou, repris"), QStringLiteral("812"))), first);
    QVERIFY(uidOf(invitation(QStringLiteral("RDV Filou"), QStringLiteral("813"))) != first);
    QVERIFY(uidOf(invitation(QStringLiteral("RDV Filou"), QStringLiteral("812"), QStringLiteral("43"))) != first);
}

void TestCalendarText::contactCard_data()
{
    QTest::addColumn<QStringList>("args"); // prenom, nom, telCell, telMaison, animal, race, adresse, courriel
    QTest::addColumn<QStringList>("lines");
    // Accents are dropped, so "Côté" becomes "Cote", and ten digits are grouped 3-3-4: 5145551234
    // becomes 514-555-1234.
    QTest::newRow("everything given")
        << QStringList{QStringLiteral("Hélène"),       QStringLiteral("Côté"),
                       QStringLiteral("5145551234"),   QStringLiteral("4505550000"),
                       QStringLiteral("Rex"),          QStringLiteral("Caniche"),
                       QStringLiteral("12 rue Élise"), QStringLiteral("helene@exemple.test")}
        << QStringList{QStringLiteral("BEGIN:VCARD"),
                       QStringLiteral("VERSION:2.1"),
                       QStringLiteral("N:Cote (Rex, Caniche);Helene;;;"),
                       QStringLiteral("FN:Helene Cote (Rex, Caniche)"),
                       QStringLiteral("TEL;CELL:514-555-1234"),
                       QStringLiteral("TEL;HOME:450-555-0000"),
                       QStringLiteral("EMAIL;HOME:helene@exemple.test"),
                       QStringLiteral("ADR;HOME:;;12 rue Elise;;;;"),
                       QStringLiteral("END:VCARD")};
    // An empty value removes its whole line instead of leaving a bare label, which brings the card
    // from nine lines to five.
    QTest::newRow("no phones, e-mail or address")
        << QStringList{QStringLiteral("Marc"),   QStringLiteral("Roy"),    {}, {},
                       QStringLiteral("Tigrou"), QStringLiteral("Persan"), {}, {}}
        << QStringList{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:2.1"),
                       QStringLiteral("N:Roy (Tigrou, Persan);Marc;;;"), QStringLiteral("FN:Marc Roy (Tigrou, Persan)"),
                       QStringLiteral("END:VCARD")};
    // Seven digits do not fit the grouping and stay as given.
    QTest::newRow("home phone only, not grouped when not ten")
        << QStringList{QStringLiteral("Marc"),   QStringLiteral("Roy"),    {}, QStringLiteral("5551234"),
                       QStringLiteral("Tigrou"), QStringLiteral("Persan"), {}, {}}
        << QStringList{QStringLiteral("BEGIN:VCARD"),
                       QStringLiteral("VERSION:2.1"),
                       QStringLiteral("N:Roy (Tigrou, Persan);Marc;;;"),
                       QStringLiteral("FN:Marc Roy (Tigrou, Persan)"),
                       QStringLiteral("TEL;HOME:5551234"),
                       QStringLiteral("END:VCARD")};
    // A backslash goes before semicolons, commas and backslashes that belong to a value, and a
    // line break becomes \n. Separators of the card itself stay bare, as the comma between animal
    // and race shows. The first name vNom has to survive although it looks like a placeholder.
    QTest::newRow("values escaped, placeholder words kept")
        << QStringList{QStringLiteral("vNom"),
                       QStringLiteral("Roy; Gagnon"),
                       {},
                       {},
                       QStringLiteral("Rex, fils"),
                       QStringLiteral("vRace"),
                       QStringLiteral("12 rue A\nApp. 3\\B"),
                       {}}
        << QStringList{QStringLiteral("BEGIN:VCARD"),
                       QStringLiteral("VERSION:2.1"),
                       QStringLiteral("N:Roy\\; Gagnon (Rex\\, fils, vRace);vNom;;;"),
                       QStringLiteral("FN:vNom Roy\\; Gagnon (Rex\\, fils, vRace)"),
                       QStringLiteral("ADR;HOME:;;12 rue A\\nApp. 3\\\\B;;;;"),
                       QStringLiteral("END:VCARD")};
}

void TestCalendarText::contactCard()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, lines);
    // A row with a wrong number of values stops here, before the indexes 0 to 7 are used.
    QCOMPARE(args.size(), 8);
    const QString card = getVcfText(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7]);
    // Comparing whole lists also catches a line that is extra, missing or out of order, and a line
    // break at the end, which would add an empty piece.
    QCOMPARE(card.split(QLatin1Char('\n')), lines);
}

// Nothing here needs an event loop or an application object, so the main without one is enough.
QTEST_APPLESS_MAIN(TestCalendarText)
#include "tst_calendartext.moc"
