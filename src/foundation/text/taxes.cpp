#include "foundation/text/taxes.h"

#include "foundation/text/utils_numbers.h"

#include <cmath>
#include <utility>

namespace {

// Cents as the fixed-decimal writer rounds them, read back as a number.
double toCents(double value)
{
    if (!std::isfinite(value))
        return value;
    return fixedDecimals(value, 2).toDouble();
}

struct Amounts {
    double amount;
    double rate1;
    double rate2;
};

// The three texts in order; the first unreadable one gives the error.
Result<Amounts> readAmounts(const QString &amount, const QString &rate1, const QString &rate2)
{
    Amounts out{};
    for (auto [text, value] : {std::pair{&amount, &out.amount}, {&rate1, &out.rate1}, {&rate2, &out.rate2}}) {
        const Result<double> r = strToDouble(*text);
        if (!r)
            return r.error();
        *value = *r;
    }
    return out;
}

} // namespace

Result<double> calculateApresTaxes(const QString &price, const QString &rate1, const QString &rate2)
{
    const Result<Amounts> a = readAmounts(price, rate1, rate2);
    if (!a)
        return a.error();
    return toCents(a->rate1 * a->amount + a->amount + a->amount * a->rate2);
}

Result<double> calculateAvantTaxes(const QString &total, const QString &rate1, const QString &rate2)
{
    const Result<Amounts> a = readAmounts(total, rate1, rate2);
    if (!a)
        return a.error();
    return toCents(a->amount / ((a->rate1 + 1) + a->rate2));
}
