/*
 * Adds two tax rates to a price or takes them back out, stopping at the first text that fails to
 * parse.
 */
#include "taxes.h"

#include "utils_numbers.h"

#include <cmath>

namespace {

// Cents as the fixed-decimal writer rounds them, read back as a number.
double toCents(double value)
{
    if (!std::isfinite(value))
        return value;
    return fixedDecimals(value, 2).toDouble();
}

} // namespace

Result<double> calculateApresTaxes(const QString &price, const QString &rate1, const QString &rate2)
{
    const Result<double> p = strToDouble(price);
    if (!p)
        return p;
    const Result<double> t1 = strToDouble(rate1);
    if (!t1)
        return t1;
    const Result<double> t2 = strToDouble(rate2);
    if (!t2)
        return t2;
    // Both rates are fractions of the bare price, not compounded: 200 at 0.05 and 0.09975 gives
    // 229.95.
    return toCents(*t1 * *p + *p + *p * *t2);
}

Result<double> calculateAvantTaxes(const QString &total, const QString &rate1, const QString &rate2)
{
    const Result<double> p = strToDouble(total);
    if (!p)
        return p;
    const Result<double> t1 = strToDouble(rate1);
    if (!t1)
        return t1;
    const Result<double> t2 = strToDouble(rate2);
    if (!t2)
        return t2;
    // Undoes the sum above: 229.95 / 1.14975 gives 200.
    return toCents(*p / ((*t1 + 1) + *t2));
}
