/*
 * Writes a calendar event and a contact card as plain text. Values inserted into either one pass
 * through escapeCalendarText(), so a separator or line break inside them cannot split a field. The
 * card also strips accents and formats phone numbers first, while the calendar keeps accents.
 */
#include "foundation/text/calendartext.h"

#include <QStringList>

#include "foundation/text/accents.h"
#include "foundation/text/phone.h"

QString escapeCalendarText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    // A single pass over the input, so the backslashes it adds are not escaped again.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case ';':
            out += QLatin1String("\\;");
            break;
        case ',':
            out += QLatin1String("\\,");
            break;
        case '\r':
            // A CR LF pair counts as one line break: the LF is skipped, and a lone CR gives the
            // same result.
            if (i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("\\n");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The dates and hours are inserted without checking. The hours must come without seconds, since
// "00" is added: day 20240105 and hour 0930 give 20240105T093000. The title only names the
// calendar; the event's summary, its description and the alarm text all come from desc.
QString getIcsText(const QString &title, const QString &date, const QString &hrDeb, const QString &hrFin,
                   const QString &desc, const QString &idCaseHoraire, const QString &idSalon, const QString &endDate)
{
    const QString t = escapeCalendarText(title);
    const QString d = escapeCalendarText(desc);
    const QString day = escapeCalendarText(date);
    // Without an end date the event ends on the day it starts.
    const QString endDay = endDate.isEmpty() ? day : escapeCalendarText(endDate);
    // Built from the two ids alone, so the same pair gives the same UID even when the title or the
    // hours change. Both are filled in by one arg() call, so a "%2" inside the first id is not
    // replaced.
    const QString uid = escapeCalendarText(QStringLiteral("brevane-%1-%2").arg(idSalon, idCaseHoraire));
    // The order matters, as each BEGIN needs its matching END. The TZID on the start and end times
    // must equal the one in the VTIMEZONE block. The trigger sets the alarm one hour before the
    // start.
    const QStringList lines = {
        QStringLiteral("BEGIN:VCALENDAR"),
        QStringLiteral("VERSION:2.0"),
        QStringLiteral("X-WR-CALNAME:") + t,
        QStringLiteral("NAME:") + t,
        QStringLiteral("CALSCALE:GREGORIAN"),
        QStringLiteral("BEGIN:VTIMEZONE"),
        QStringLiteral("TZID:America/New_York"),
        QStringLiteral("LAST-MODIFIED:20201011T015911Z"),
        QStringLiteral("TZURL:http://tzurl.org/zoneinfo-outlook/America/New_York"),
        QStringLiteral("X-LIC-LOCATION:America/New_York"),
        QStringLiteral("BEGIN:DAYLIGHT"),
        QStringLiteral("TZNAME:EDT"),
        QStringLiteral("TZOFFSETFROM:-0500"),
        QStringLiteral("TZOFFSETTO:-0400"),
        QStringLiteral("DTSTART:19700308T020000"),
        QStringLiteral("RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU"),
        QStringLiteral("END:DAYLIGHT"),
        QStringLiteral("BEGIN:STANDARD"),
        QStringLiteral("TZNAME:EST"),
        QStringLiteral("TZOFFSETFROM:-0400"),
        QStringLiteral("TZOFFSETTO:-0500"),
        QStringLiteral("DTSTART:19701101T020000"),
        QStringLiteral("RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU"),
        QStringLiteral("END:STANDARD"),
        QStringLiteral("END:VTIMEZONE"),
        QStringLiteral("BEGIN:VEVENT"),
        QStringLiteral("DTSTAMP:20221007T190120Z"),
        QStringLiteral("UID:") + uid,
        QStringLiteral("DTSTART;TZID=America/New_York:") + day + QLatin1Char('T') + escapeCalendarText(hrDeb) +
            QLatin1String("00"),
        QStringLiteral("DTEND;TZID=America/New_York:") + endDay + QLatin1Char('T') + escapeCalendarText(hrFin) +
            QLatin1String("00"),
        QStringLiteral("SUMMARY:") + d,
        QStringLiteral("DESCRIPTION:") + d,
        // The location is always empty, and an empty LOCATION is a parse
        // error for strict readers, so the line is left out.
        QStringLiteral("BEGIN:VALARM"),
        QStringLiteral("ACTION:DISPLAY"),
        QStringLiteral("DESCRIPTION:") + d,
        QStringLiteral("TRIGGER:-PT1H"),
        QStringLiteral("END:VALARM"),
        QStringLiteral("END:VEVENT"),
        QStringLiteral("END:VCALENDAR"),
    };
    return lines.join(QLatin1Char('\n'));
}

QString getVcfText(const QString &prenom, const QString &nom, const QString &telCell, const QString &telMaison,
                   const QString &animal, const QString &race, const QString &adresse, const QString &courriel)
{
    // Accents go first, then the escaping is applied to the final characters.
    auto folded = [](const QString &v) { return escapeCalendarText(removeAccent(v)); };
    const QString p = folded(prenom);
    const QString n = folded(nom);
    const QString a = folded(animal);
    const QString r = folded(race);
    const QString cell = phoneFormat(telCell, QStringLiteral("-"));
    const QString home = phoneFormat(telMaison, QStringLiteral("-"));
    // The animal and breed sit within the family name, as in "Roy (Rex, Labrador)", so they show
    // in both the N and FN lines.
    const QString family = n + QLatin1String(" (") + a + QLatin1String(", ") + r + QLatin1Char(')');

    QString text = QStringLiteral("BEGIN:VCARD\nVERSION:2.1\n");
    // N has five fields separated by semicolons; the last three stay empty.
    text += QLatin1String("N:") + family + QLatin1Char(';') + p + QLatin1String(";;;\n");
    text += QLatin1String("FN:") + p + QLatin1Char(' ') + family + QLatin1Char('\n');
    // The test is on the formatted number, so the line is left out when phoneFormat() returns
    // nothing.
    if (!cell.isEmpty())
        text += QLatin1String("TEL;CELL:") + escapeCalendarText(cell) + QLatin1Char('\n');
    if (!home.isEmpty())
        text += QLatin1String("TEL;HOME:") + escapeCalendarText(home) + QLatin1Char('\n');
    if (!courriel.isEmpty())
        text += QLatin1String("EMAIL;HOME:") + folded(courriel) + QLatin1Char('\n');
    // The whole address goes into the third of the seven ADR fields, the street; the two before it
    // and the four after it stay empty.
    if (!adresse.isEmpty())
        text += QLatin1String("ADR;HOME:;;") + folded(adresse) + QLatin1String(";;;;\n");
    text += QLatin1String("END:VCARD");
    return text;
}
