#pragma once

// Numbers as the web service and the records carry them: text with "." (the
// screens also accept ","), money with two decimals, decimal hours (9.5 is
// 09:30) and whole minutes. Each function has one answer to bad input: a
// fixed text, or an error for its caller. Infinite and not-a-number values are
// bad input everywhere.

#include <QString>

#include "foundation/core/result.h"

// A decimal number in the usual notation (sign, digits, one point, exponent),
// white space around it ignored; no comma.
Result<double> parseDecimal(const QString &text);

// The number, a comma counting as a point.
Result<double> strToDouble(const QString &text);

// The number with n decimals, nearest, an exact half away from zero, taken as
// the machine holds it (2.675 gives 2.67). "" when value is not finite.
QString fixedDecimals(double value, int decimals);

// Money text: two decimals and "."; "0.00" on bad input.
QString getMoneyFormat(const QString &text);
// What a typed money field holds once formatted: the money text when it
// reads as a number, otherwise the text as typed, so that the check at save
// sees an empty field or letters instead of "0.00".
QString typedMoneyFormat(const QString &text);
// The same for a typed decimal that keeps its digits (a tax rate): the number
// as typed with "." for "," ("0,09975" gives 0.09975), blanks around it gone.
QString typedDecimalFormat(const QString &text);
// The same for a typed whole number: getIntFormat when it reads or is blank.
QString typedIntFormat(const QString &text);
// Whole number text; "0" on bad, empty or blank input.
QString getIntFormat(const QString &text);
// Decimal hours to whole minutes as text; "0" on bad input.
QString strHourToMinutes(const QString &text);
// Decimal hours (point only) to whole minutes.
Result<int> strHeureToMinute(const QString &text);
// Minutes to decimal hours in their shortest text (90 gives 1.5, 60 gives 1.0); "0" on bad input.
QString strMinuteToHour(const QString &text);
// The number with four decimals (9.5 gives 9.5000); "0" when not finite.
QString doubleToTimeStrFormat(double value);
