/*
 * Reads and formats numbers held as text. parseDecimal is the one reader: strToDouble turns commas
 * into points and calls it, and the functions that take a text start from one of the two. On bad
 * input the plain formatters answer a fixed text, the typed ones return what was typed, and the
 * functions returning a Result pass the error on.
 */
#include "foundation/text/utils_numbers.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "foundation/core/json.h"

namespace
{

ServiceError notANumber(const QString &text)
{
    return ServiceError::make(ServiceError::Kind::Format, QStringLiteral("« %1 » n'est pas un nombre").arg(text));
}

// Every comma is replaced, so 1,234 reads as 1.234, and 1,234.5 ends up with two points and is
// refused.
QString commaAsPoint(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

// Nearest whole number, an exact half away from zero, without leaving int.
Result<int> roundedInt(double value, const QString &text)
{
    const double r = std::round(value);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too; casting an out-of-range double to int is undefined.
    if (!(r >= double(std::numeric_limits<int>::min()) && r <= double(std::numeric_limits<int>::max())))
        return notANumber(text);
    return int(r);
}

} // namespace

Result<double> parseDecimal(const QString &text)
{
    static const QRegularExpression grammar(
        QStringLiteral("^[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    const QString t = text.trimmed();
    if (!grammar.match(t).hasMatch())
        return notANumber(text);
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return notANumber(text);
    return value;
}

Result<double> strToDouble(const QString &text)
{
    return parseDecimal(commaAsPoint(text));
}

QString fixedDecimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    // Qt rounds the exact binary value, halves away from zero (printf would
    // round an exact half to even).
    return QString::number(value, 'f', decimals);
}

QString getMoneyFormat(const QString &text)
{
    const Result<double> value = strToDouble(text);
    return value ? fixedDecimals(*value, 2) : QStringLiteral("0.00");
}

QString getIntFormat(const QString &text)
{
    const Result<double> value = strToDouble(text);
    return value ? fixedDecimals(*value, 0) : QStringLiteral("0");
}

QString typedMoneyFormat(const QString &text)
{
    // Validity is tested first because getMoneyFormat gives 0.00 for both a zero and bad input.
    return strToDouble(text) ? getMoneyFormat(text) : text;
}

QString typedDecimalFormat(const QString &text)
{
    return strToDouble(text) ? commaAsPoint(text.trimmed()) : text;
}

QString typedIntFormat(const QString &text)
{
    // A blank field becomes 0 here, while typedMoneyFormat leaves it blank.
    return strToDouble(text) || text.trimmed().isEmpty() ? getIntFormat(text) : text;
}

QString strHourToMinutes(const QString &text)
{
    const Result<double> hours = strToDouble(text);
    if (!hours)
        return QStringLiteral("0");
    const double minutes = *hours * 60;
    // A finite number of hours can still overflow when multiplied by 60.
    if (!std::isfinite(minutes))
        return QStringLiteral("0");
    return getIntFormat(jsonDoubleText(minutes));
}

Result<int> strHeureToMinute(const QString &text)
{
    const Result<double> hours = parseDecimal(text);
    if (!hours)
        return hours.error();
    return roundedInt(*hours * 60, text);
}

QString strMinuteToHour(const QString &text)
{
    const Result<double> minutes = strToDouble(text);
    if (!minutes)
        return QStringLiteral("0");
    return jsonDoubleText(*minutes / 60);
}

QString doubleToTimeStrFormat(double value)
{
    return std::isfinite(value) ? fixedDecimals(value, 4) : QStringLiteral("0");
}
