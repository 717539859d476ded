#pragma once

// Times of day, decimal hours and dates as the records carry them. Dates and
// hours are composed on the wall clock (date, plus whole days, plus a time of
// day), never by adding elapsed seconds, so a daylight-saving change never
// moves an appointment: 9.5 is 09:30 on every day of the year.

#include <QDateTime>
#include <QString>

#include "foundation/core/result.h"

// Decimal hours ("," counts as ".") to "HH:mm" of the nearest whole minute,
// modulo one day (25.25 gives 01:15, -0.5 gives 23:30); "00:00" on bad input.
QString floatToTimeFormat(const QString &hours);

// Decimal hours of a date-time's time of day; seconds are ignored.
double timeFloatFormat(const QDateTime &dateTime);

// Decimal hours of an "HH:mm" text (two-digit hour; minutes and seconds
// optional). "" reads the time of day of now.
Result<double> strTimeFloatFormat(const QString &text, const QDateTime &now = QDateTime::currentDateTime());

// "yyyy-MM-dd" and "HH:mm" (24 hours, whatever the UI locale).
QString getDatePart(const QDateTime &dateTime);
QString getTimePart(const QDateTime &dateTime);

// The local date-time of a date text ("yyyy-MM-dd", optionally followed by a
// time of day) at decimal hours ("." only) past its start, to the nearest
// minute. Hours past 24 fall on later days: 2024-05-03 with 49.5 gives
// 2024-05-05 01:30.
Result<QDateTime> getDateTimeFromStrings(const QString &date, const QString &hours);

// The Saturday on or after, and the Sunday on or before, the given
// date-time, at the same time of day and of the same kind (local or UTC).
QDateTime getNextSaturday(const QDateTime &dateTime);
QDateTime getPreviousSunday(const QDateTime &dateTime);
