/*
 * Table-driven Qt tests that pin how hours, amounts, dates and lists are converted to and from
 * text by the functions of utils.h. Two styles of conversion are held apart: the formatting
 * helpers turn unreadable input into a zero text, while the ones returning a Result must report
 * failure. Each slot whose name ends in _data fills the table for the slot without that ending,
 * which Qt Test then runs once per row. initTestCase runs before them and records whether the
 * local zone has the clock changes that some cases rely on; without it those cases are skipped.
 */
#include <QTest>
#include <cmath>

#include "foundation/text/utils.h"

namespace
{

// A date-time as "yyyy-MM-dd HH:mm", or "error".
QString shown(const Result<QDateTime> &r)
{
    // Folds value and failure into one string, so a single "expected" column can hold either.
    // Seconds are not printed, so comparisons made through this text are exact only to the minute.
    return r ? r->toString(u"yyyy-MM-dd HH:mm") : QStringLiteral("error");
}

// No time spec is passed, so the result is in the zone of the running process. Its UTC offset
// therefore depends on the machine, which is what initTestCase probes.
QDateTime local(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

} // namespace

// Several slots bear the same name as the global function they test. Inside the class the member
// name hides the global one, so those calls need the leading "::".
class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void moneyFormat_data();
    void moneyFormat();
    void intFormat_data();
    void intFormat();
    void hoursAndMinutes_data();
    void hoursAndMinutes();
    void strHeureToMinute_data();
    void strHeureToMinute();
    void floatToTimeFormat_data();
    void floatToTimeFormat();
    void doubleToTimeStrFormat();
    void strTimeFloatFormat_data();
    void strTimeFloatFormat();
    void dateTimeFromStrings_data();
    void dateTimeFromStrings();
    void daylightSavingDays_data();
    void daylightSavingDays();
    void weekBounds_data();
    void weekBounds();
    void weekBoundsKeepTheirKind();
    void dateTimeParts();
    void findInArrayString();

private:
    // Written once in initTestCase and only read afterwards. It stays false in other zones, which
    // makes the clock-change checks skip instead of fail.
    bool m_zoneWithDst = false;
};

// Both seasons are probed because one is not enough: a zone fixed at -5 h all year would pass the
// January check and fail the July one. Offsets are compared, not the zone's name, so another zone
// with the same two offsets is accepted as well.
void TestNumbers::initTestCase()
{
    // The daylight-saving cases need a zone that has them.
    m_zoneWithDst = local(2024, 1, 15, 12, 0).offsetFromUtc() == -5 * 3600 &&
                    local(2024, 7, 15, 12, 0).offsetFromUtc() == -4 * 3600;
}

// getMoneyFormat returns plain text with no error channel, so refused input can only be seen as
// "0.00", the same text a real zero gives.
void TestNumbers::moneyFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("money");
    QTest::newRow("comma") << "12,5"
                           << "12.50";
    QTest::newRow("point") << "12.5"
                           << "12.50";
    QTest::newRow("blanks around") << " 7 "
                                   << "7.00";
    // 0.125 has an exact binary form, so this is a true tie and must round away from zero, to
    // 0.13. Rounding half to even would give 0.12.
    QTest::newRow("exact tie up") << "0.125"
                                  << "0.13";
    QTest::newRow("exact tie negative") << "-0.125"
                                        << "-0.13";
    // The double nearest to 2.675 lies slightly below it, so there is no tie and the result is
    // 2.67. A change that rounds the decimal digits of the text instead would give 2.68 and break
    // this row.
    QTest::newRow("held below the tie") << "2.675"
                                        << "2.67";
    QTest::newRow("exponent") << "1e2"
                              << "100.00";
    QTest::newRow("empty") << ""
                           << "0.00";
    QTest::newRow("letters") << "abc"
                             << "0.00";
    // A comma stands for the decimal point, never for a thousands separator, so a text holding
    // both is refused as a whole instead of being read as 1234.5.
    QTest::newRow("thousands and decimals") << "1,234.5"
                                            << "0.00";
    QTest::newRow("two points") << "12.5.3"
                                << "0.00";
    // Qt's number parsing accepts words such as "inf" and "nan", so a successful parse is not
    // enough: the value must also be finite. 1e400 belongs here too, as it exceeds the largest
    // double, about 1.8e308.
    QTest::newRow("inf") << "inf"
                         << "0.00";
    QTest::newRow("Infinity") << "Infinity"
                              << "0.00";
    QTest::newRow("nan") << "nan"
                         << "0.00";
    QTest::newRow("overflow") << "1e400"
                              << "0.00";
}

void TestNumbers::moneyFormat()
{
    QFETCH(QString, text);
    QFETCH(QString, money);
    QCOMPARE(getMoneyFormat(text), money);
}

// The ties are picked to rule out other roundings: half to even would turn 12.5 into 12, and half
// towards plus infinity would turn -2.5 into -2.
void TestNumbers::intFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("whole");
    QTest::newRow("half up") << "12.5"
                             << "13";
    QTest::newRow("half away from zero") << "-2.5"
                                         << "-3";
    QTest::newRow("comma") << "2,5"
                           << "3";
    QTest::newRow("blanks") << "   "
                            << "0";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("letters") << "douze"
                             << "0";
    QTest::newRow("nan") << "NaN"
                         << "0";
}

void TestNumbers::intFormat()
{
    QFETCH(QString, text);
    QFETCH(QString, whole);
    QCOMPARE(getIntFormat(text), whole);
}

// Each row carries two independent cases, one per direction. The second is not always the inverse
// of the first: the "comma" row checks 1,5 h to 90 min, then 45 min to 0.75 h.
void TestNumbers::hoursAndMinutes_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("minutesIn");
    QTest::addColumn<QString>("hoursOut");
    // strHourToMinutes(hours) == minutes; strMinuteToHour(minutesIn) == hoursOut
    QTest::newRow("one and a half") << "1.5"
                                    << "90"
                                    << "90"
                                    << "1.5";
    QTest::newRow("comma") << "1,5"
                           << "90"
                           << "45"
                           << "0.75";
    // 0.13 * 60 is about 7.8, so the minutes must be rounded to 8 where truncation would give 7.
    // The way back, 20 / 60, must keep 16 digits and not be cut to a few decimals.
    QTest::newRow("product not exact") << "0.13"
                                       << "8"
                                       << "20"
                                       << "0.3333333333333333";
    QTest::newRow("whole hour keeps a decimal") << "1"
                                                << "60"
                                                << "60"
                                                << "1.0";
    QTest::newRow("zero") << "0"
                          << "0"
                          << "0"
                          << "0.0";
    // An empty text gives "0" while a real zero gives "0.0" in the row above, so the two remain
    // distinguishable in the hours text.
    QTest::newRow("empty") << ""
                           << "0"
                           << ""
                           << "0";
    QTest::newRow("not finite") << "inf"
                                << "0"
                                << "nan"
                                << "0";
}

void TestNumbers::hoursAndMinutes()
{
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, minutesIn);
    QFETCH(QString, hoursOut);
    QCOMPARE(strHourToMinutes(hours), minutes);
    QCOMPARE(strMinuteToHour(minutesIn), hoursOut);
}

// The strict counterpart of strHourToMinutes: a comma or an empty text is an error here, not a
// value or a zero. 0.0125 h is 0.75 min and rounds to 1, and its negative mirrors it to -1. 1e12 h
// would be 6e13 minutes, far above the int limit of 2147483647. The 0 in the failing rows is a
// filler that is not compared.
void TestNumbers::strHeureToMinute_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("minutes");
    QTest::newRow("quarter") << "0.25" << true << 15;
    QTest::newRow("nearest minute") << "0.0125" << true << 1;
    QTest::newRow("nearest minute below 0") << "-0.0125" << true << -1;
    QTest::newRow("negative") << "-1.5" << true << -90;
    QTest::newRow("comma refused") << "1,5" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("beyond an int") << "1e12" << false << 0;
    QTest::newRow("nan") << "nan" << false << 0;
}

void TestNumbers::strHeureToMinute()
{
    QFETCH(QString, hours);
    QFETCH(bool, ok);
    QFETCH(int, minutes);
    const Result<int> r = ::strHeureToMinute(hours);
    // Must come before the value or the error is read: QCOMPARE leaves the function on a mismatch,
    // so neither branch below touches the wrong side of the Result.
    QCOMPARE(r.ok(), ok);
    if (ok)
        QCOMPARE(*r, minutes);
    else
        QCOMPARE(r.error().kind, ServiceError::Kind::Format);
}

// The hours are rounded to whole minutes and then wrapped into one day. 23.999 h is 1439.94 min,
// rounds to 1440 and so shows 00:00; 49.5 loses 48 and shows 01:30; -24.25 gains 48 to become
// 23.75 and shows 23:45.
void TestNumbers::floatToTimeFormat_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("time");
    QTest::newRow("half hour") << "9.5"
                               << "09:30";
    QTest::newRow("comma") << "9,75"
                           << "09:45";
    QTest::newRow("rounds to a full day") << "23.999"
                                          << "00:00";
    QTest::newRow("24 wraps") << "24"
                              << "00:00";
    QTest::newRow("past 24") << "25.25"
                             << "01:15";
    QTest::newRow("two days on") << "49.5"
                                 << "01:30";
    QTest::newRow("below 0") << "-0.5"
                             << "23:30";
    QTest::newRow("a day and more below 0") << "-24.25"
                                            << "23:45";
    QTest::newRow("empty") << ""
                           << "00:00";
    QTest::newRow("letters") << "neuf"
                             << "00:00";
    QTest::newRow("nan") << "nan"
                         << "00:00";
    // Finite, so a check for infinity does not catch it, yet its minutes fit no integer type. It
    // must end as 00:00 like unreadable text.
    QTest::newRow("huge but finite") << "1e300"
                                     << "00:00";
}

void TestNumbers::floatToTimeFormat()
{
    QFETCH(QString, hours);
    QFETCH(QString, time);
    QCOMPARE(::floatToTimeFormat(hours), time);
}

// Despite the name, the result is a decimal number with four places and no clock time. Values that
// are not finite give a bare "0", without decimals.
void TestNumbers::doubleToTimeStrFormat()
{
    QCOMPARE(::doubleToTimeStrFormat(9.5), QStringLiteral("9.5000"));
    QCOMPARE(::doubleToTimeStrFormat(1.23456), QStringLiteral("1.2346"));
    QCOMPARE(::doubleToTimeStrFormat(qInf()), QStringLiteral("0"));
    QCOMPARE(::doubleToTimeStrFormat(qQNaN()), QStringLiteral("0"));
}

// Hours and minutes need two digits each and must lie in clock range; seconds are accepted but do
// not count, so 09:45:59 is 9 + 45 / 60 = 9.75.
void TestNumbers::strTimeFloatFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("hours");
    QTest::newRow("quarter to ten") << "09:45" << true << 9.75;
    QTest::newRow("hour only") << "09" << true << 9.0;
    QTest::newRow("seconds ignored") << "09:45:59" << true << 9.75;
    QTest::newRow("empty is now") << "" << true << 14.5;
    QTest::newRow("one-digit hour") << "9:45" << false << 0.0;
    QTest::newRow("hour 24") << "24:00" << false << 0.0;
    QTest::newRow("minute 60") << "09:60" << false << 0.0;
    QTest::newRow("leading blank") << " 09:45" << false << 0.0;
    QTest::newRow("decimal hours") << "9.75" << false << 0.0;
}

void TestNumbers::strTimeFloatFormat()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, hours);
    // The current time is passed in, which makes the "empty is now" row repeatable: 14:30:59 must
    // give 14.5. The 59 added seconds would show up as about 0.016 h if they were counted.
    const Result<double> r = ::strTimeFloatFormat(text, local(2024, 5, 3, 14, 30).addSecs(59));
    QCOMPARE(r.ok(), ok);
    if (ok)
        QCOMPARE(*r, hours);
}

// Hours count from midnight of the given date and may leave that day in both directions: 49.5 is
// two days plus 01:30, -0.5 is 23:30 the day before. 9.9999 h is 599.994 min, rounds to 600 and
// gives 10:00. Unlike the formatting helpers, this function refuses a comma in the hours.
void TestNumbers::dateTimeFromStrings_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("expected");
    QTest::newRow("morning") << "2024-05-03"
                             << "9.5"
                             << "2024-05-03 09:30";
    QTest::newRow("two days on") << "2024-05-03"
                                 << "49.5"
                                 << "2024-05-05 01:30";
    QTest::newRow("past midnight") << "2024-05-03"
                                   << "25.5"
                                   << "2024-05-04 01:30";
    QTest::newRow("before midnight") << "2024-05-03"
                                     << "-0.5"
                                     << "2024-05-02 23:30";
    QTest::newRow("nearest minute") << "2024-05-03"
                                    << "9.9999"
                                    << "2024-05-03 10:00";
    QTest::newRow("date with a time of day") << "2024-05-03 00:00:00"
                                             << "9.5"
                                             << "2024-05-03 09:30";
    QTest::newRow("comma in hours") << "2024-05-03"
                                    << "9,5"
                                    << "error";
    QTest::newRow("empty hours") << "2024-05-03"
                                 << ""
                                 << "error";
    QTest::newRow("nan hours") << "2024-05-03"
                               << "nan"
                               << "error";
    QTest::newRow("empty date") << ""
                                << "9"
                                << "error";
    QTest::newRow("no such day") << "2024-02-30"
                                 << "9"
                                 << "error";
    QTest::newRow("other date order") << "03/05/2024"
                                      << "9"
                                      << "error";
}

void TestNumbers::dateTimeFromStrings()
{
    QFETCH(QString, date);
    QFETCH(QString, hours);
    QFETCH(QString, expected);
    const Result<QDateTime> r = getDateTimeFromStrings(date, hours);
    QCOMPARE(shown(r), expected);
    // The text from shown() carries neither the time spec nor the kind of error, so both are
    // checked separately.
    if (r)
        QCOMPARE(r->timeSpec(), Qt::LocalTime);
    else
        QCOMPARE(r.error().kind, ServiceError::Kind::Format);
}

// Hours are wall-clock time, not time elapsed since midnight. On 10 March 2024 an hour is skipped,
// so adding 9.5 elapsed hours to midnight would give 10:30; on 3 November an hour repeats and it
// would give 08:30. Both must be 09:30. For the night stay, 33.5 is one day plus 9.5.
void TestNumbers::daylightSavingDays_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("expected");
    QTest::newRow("spring forward day") << "2024-03-10"
                                        << "9.5"
                                        << "2024-03-10 09:30";
    QTest::newRow("fall back day") << "2024-11-03"
                                   << "9.5"
                                   << "2024-11-03 09:30";
    QTest::newRow("night stay over the change") << "2024-03-09"
                                                << "33.5"
                                                << "2024-03-10 09:30";
    QTest::newRow("end of the fall back day") << "2024-11-03"
                                              << "23.75"
                                              << "2024-11-03 23:45";
}

void TestNumbers::daylightSavingDays()
{
    if (!m_zoneWithDst)
        QSKIP("the America/Toronto zone is not available");
    QFETCH(QString, date);
    QFETCH(QString, hours);
    QFETCH(QString, expected);
    QCOMPARE(shown(getDateTimeFromStrings(date, hours)), expected);
}

// Saturday is searched forwards and Sunday backwards, each counting the starting day itself, and
// the time of day is kept. From Sunday 5 May the Sunday is the same day and the Saturday is 11
// May.
void TestNumbers::weekBounds_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("saturday");
    QTest::addColumn<QDateTime>("sunday");
    QTest::newRow("wednesday") << local(2024, 5, 1, 10, 15) << local(2024, 5, 4, 10, 15) << local(2024, 4, 28, 10, 15);
    QTest::newRow("saturday is its own") << local(2024, 5, 4, 8, 0) << local(2024, 5, 4, 8, 0)
                                         << local(2024, 4, 28, 8, 0);
    QTest::newRow("sunday is its own") << local(2024, 5, 5, 8, 0) << local(2024, 5, 11, 8, 0)
                                       << local(2024, 5, 5, 8, 0);
}

void TestNumbers::weekBounds()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, saturday);
    QFETCH(QDateTime, sunday);
    QCOMPARE(getNextSaturday(from), saturday);
    QCOMPARE(getPreviousSunday(from), sunday);
}

// Stepping must be done in calendar days. From Sunday 10 March 01:00 to Saturday 16 March 01:00
// only 143 hours pass, so adding 6 * 24 hours would end at 02:00.
void TestNumbers::weekBoundsKeepTheirKind()
{
    const QDateTime utc(QDate(2024, 5, 1), QTime(23, 30), Qt::UTC);
    QCOMPARE(getNextSaturday(utc), QDateTime(QDate(2024, 5, 4), QTime(23, 30), Qt::UTC));
    // QDateTime equality compares instants and not their kind, so the time spec needs its own
    // check.
    QCOMPARE(getPreviousSunday(utc).timeSpec(), Qt::UTC);
    // Placed after the UTC checks so that those run in every zone.
    if (!m_zoneWithDst)
        QSKIP("the America/Toronto zone is not available");
    // Across a clock change the time of day stays where it was.
    QCOMPARE(getNextSaturday(local(2024, 3, 10, 1, 0)), local(2024, 3, 16, 1, 0));
    QCOMPARE(getPreviousSunday(local(2024, 3, 13, 9, 30)), local(2024, 3, 10, 9, 30));
}

// The year 987 shows that years are padded to four digits. The 59 seconds show that time is cut to
// the minute, not rounded: 09:05:59 stays 09:05.
void TestNumbers::dateTimeParts()
{
    const QDateTime t(QDate(987, 5, 3), QTime(9, 5, 59));
    QCOMPARE(getDatePart(t), QStringLiteral("0987-05-03"));
    QCOMPARE(getTimePart(t), QStringLiteral("09:05"));
    QCOMPARE(timeFloatFormat(local(2024, 5, 3, 9, 45).addSecs(59)), 9.75);
}

// The result is the index of the first match, so the second "Julie" is not reported, and -1 stands
// for no match or an empty list. Case matters.
void TestNumbers::findInArrayString()
{
    const QStringList names = {QStringLiteral("Julie"), QStringLiteral("Marc"), QStringLiteral("Julie")};
    QCOMPARE(::findInArrayString({}, QStringLiteral("Julie")), -1);
    QCOMPARE(::findInArrayString(names, QStringLiteral("Julie")), 0);
    QCOMPARE(::findInArrayString(names, QStringLiteral("Marc")), 1);
    QCOMPARE(::findInArrayString(names, QStringLiteral("julie")), -1);
}

// Generates a main() without an application object, so tests added here cannot rely on one. The
// include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
