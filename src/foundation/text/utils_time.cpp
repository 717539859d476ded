/*
 * Converts between decimal hours, time texts and wall-clock date-times, and moves a date-time to a
 * weekday. Texts first pass an anchored grammar that fixes the digit counts, then readTimeOfDay
 * and QDate check the ranges. Decimal hours are rounded to whole minutes as a double and compared
 * with maxMinutes before they become an integer. A text that cannot be read comes back as an
 * error, except in floatToTimeFormat, which falls back to midnight.
 */
#include "foundation/text/utils_time.h"

#include <QRegularExpression>
#include <cmath>

#include "foundation/text/utils_numbers.h"

namespace
{

constexpr qint64 msecsPerDay = 24 * 60 * 60 * 1000;
// Beyond this many minutes (some 190,000 years) an hour text is taken as
// unreadable; it keeps the day arithmetic far inside what QDate handles.
constexpr double maxMinutes = 1e11;

ServiceError badText(const QString &what, const QString &text)
{
    return ServiceError::make(ServiceError::Kind::Format, QStringLiteral("« %1 » n'est pas %2").arg(text, what));
}

// Hours, minutes, seconds and fraction after a two-digit hour, as the
// standard date-time reader takes them; false when out of range.
bool readTimeOfDay(const QRegularExpressionMatch &m, int first, QTime *time)
{
    // The four groups from first on must be hour, minute, second and fraction. The grammars let
    // only digits through, so toInt is there to convert, not to validate.
    const int h = m.captured(first).toInt();
    const int min = m.captured(first + 1).isEmpty() ? 0 : m.captured(first + 1).toInt();
    const int s = m.captured(first + 2).isEmpty() ? 0 : m.captured(first + 2).toInt();
    const QString fraction = m.captured(first + 3);
    // The fraction is cut to milliseconds, not rounded: "5" becomes "500", and "1239" becomes 123.
    const int ms = fraction.isEmpty() ? 0 : fraction.left(3).leftJustified(3, QLatin1Char('0')).toInt();
    if (h > 23 || min > 59 || s > 59)
        return false;
    *time = QTime(h, min, s, ms);
    return time->isValid();
}

QDateTime composeWallClock(const QDate &date, qint64 msecsFromMidnight, Qt::TimeSpec kind)
{
    qint64 days = msecsFromMidnight / msecsPerDay;
    qint64 rest = msecsFromMidnight % msecsPerDay;
    // Division truncates toward zero, so a negative offset needs a borrow: -1,800,000 ms gives 0
    // days and a negative rest, which becomes 84,600,000 ms (23:30) on the day before.
    if (rest < 0) {
        rest += msecsPerDay;
        --days;
    }
    return QDateTime(date.addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest)), kind);
}

QDateTime stepToWeekday(const QDateTime &start, int weekday, int direction)
{
    QDateTime day = start;
    // Seven steps, from 0 to 6, meet every weekday once; step 0 keeps a start that already falls
    // on the wanted day.
    for (int i = 0; i <= 6; ++i) {
        day = start.addDays(qint64(i) * direction); // keeps the wall-clock time
        if (day.date().dayOfWeek() == weekday)
            return day;
    }
    return day;
}

} // namespace

QString floatToTimeFormat(const QString &hours)
{
    const Result<double> value = strToDouble(hours);
    if (!value)
        return QStringLiteral("00:00");
    const double minutes = std::round(*value * 60);
    // Written as a negation so that NaN, which fails every comparison, is turned away too.
    if (!(std::fabs(minutes) <= maxMinutes))
        return QStringLiteral("00:00");
    // fmod keeps the sign of the dividend: -1.5 hours is -90 minutes, raised by 1440 to 1350,
    // hence 22:30.
    double ofDay = std::fmod(minutes, 1440.0);
    if (ofDay < 0)
        ofDay += 1440.0;
    const int m = int(ofDay);
    return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

double timeFloatFormat(const QDateTime &dateTime)
{
    const QTime t = dateTime.time();
    return t.hour() + t.minute() / 60.0;
}

Result<double> strTimeFloatFormat(const QString &text, const QDateTime &now)
{
    if (text.isEmpty())
        return timeFloatFormat(now);
    static const QRegularExpression grammar(
        QStringLiteral("^([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?$"));
    const QRegularExpressionMatch m = grammar.match(text);
    QTime time;
    if (!m.hasMatch() || !readTimeOfDay(m, 1, &time))
        return badText(QStringLiteral("une heure"), text);
    return time.hour() + time.minute() / 60.0;
}

QString getDatePart(const QDateTime &dateTime)
{
    // An invalid date gives "0000-00-00", because QDate then reports 0 for its parts.
    const QDate d = dateTime.date();
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString getTimePart(const QDateTime &dateTime)
{
    return dateTime.time().toString(u"HH:mm");
}

Result<QDateTime> getDateTimeFromStrings(const QString &date, const QString &hours)
{
    // The hours are read first, so when both texts are bad the error speaks of the hours.
    const Result<double> value = parseDecimal(hours);
    if (!value)
        return value.error();
    static const QRegularExpression grammar(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})"
                       "(?:[ T]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?)?$"));
    const QRegularExpressionMatch m = grammar.match(date);
    if (!m.hasMatch())
        return badText(QStringLiteral("une date"), date);
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime start(0, 0);
    // A date without a time leaves group 4 empty, and start stays at midnight.
    if (!day.isValid() || (!m.captured(4).isEmpty() && !readTimeOfDay(m, 4, &start)))
        return badText(QStringLiteral("une date"), date);
    const double minutes = std::round(*value * 60);
    if (!(std::fabs(minutes) <= maxMinutes))
        return badText(QStringLiteral("une heure"), hours);
    // Seconds of the start survive the rounding of the hours: 08:00:15 plus 1.5 gives 09:30:15.
    return composeWallClock(day, start.msecsSinceStartOfDay() + qint64(minutes) * 60000, Qt::LocalTime);
}

QDateTime getNextSaturday(const QDateTime &dateTime)
{
    return stepToWeekday(dateTime, Qt::Saturday, 1);
}

QDateTime getPreviousSunday(const QDateTime &dateTime)
{
    return stepToWeekday(dateTime, Qt::Sunday, -1);
}
