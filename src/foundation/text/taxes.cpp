#include "foundation/text/taxes.h"

#include "foundation/text/utils_numbers.h"

#include <cmath>
#include <utility>

namespace
{

__extension__ typedef unsigned __int128 Wide;

// A decimal text as digits and a power of ten: value = digits x 10^-scale.
struct ExactDecimal {
    quint64 digits = 0;
    int scale = 0;
    bool negative = false;
};

// More significant digits than this are dropped: no money or rate text has
// them, and the product of two such numbers still fits in Wide.
constexpr int maxDigits = 18;

ServiceError tooLarge(const QString &text)
{
    return ServiceError::make(ServiceError::Kind::Format, QStringLiteral("« %1 » est hors limites").arg(text));
}

// Read with the grammar of strToDouble (a comma counts as a point), then
// taken digit by digit rather than through a double.
Result<ExactDecimal> exactDecimal(const QString &text)
{
    const Result<double> checked = strToDouble(text);
    if (!checked)
        return checked.error();
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    ExactDecimal out;
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        out.negative = t.at(i++) == QLatin1Char('-');
    int kept = 0;
    int dropped = 0; // digits past maxDigits before the point
    bool afterPoint = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('.')) {
            afterPoint = true;
            continue;
        }
        if (!c.isDigit())
            break;
        const int d = c.digitValue();
        if (kept == 0 && d == 0) {
            if (afterPoint)
                ++out.scale;
            continue;
        }
        if (kept < maxDigits) {
            out.digits = out.digits * 10 + quint64(d);
            ++kept;
            if (afterPoint)
                ++out.scale;
        } else if (!afterPoint) {
            ++dropped;
        }
    }
    long long scale = (long long)out.scale - dropped;
    if (i < t.size()) { // the exponent; the grammar check bounds its text
        bool ok = false;
        const long long exponent = t.mid(i + 1).toLongLong(&ok);
        if (!ok)
            return tooLarge(text);
        scale -= exponent;
    }
    if (out.digits == 0)
        scale = 0;
    if (scale > 1000 || scale < -1000)
        return scale > 0 ? Result<ExactDecimal>(ExactDecimal{}) : Result<ExactDecimal>(tooLarge(text));
    out.scale = int(scale);
    return out;
}

Wide powerOfTen(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// digits(a) x digits(b) has at most 36 digits, below 2^127.
constexpr int wideDigits = 38;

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

Result<QString> taxAmount(const QString &amount, const QString &rate)
{
    const Result<ExactDecimal> a = exactDecimal(amount);
    if (!a)
        return a.error();
    const Result<ExactDecimal> r = exactDecimal(rate);
    if (!r)
        return r.error();
    // Cents = product x 10^(2 - scale); a shift right rounds half away from zero.
    Wide cents = Wide(a->digits) * Wide(r->digits);
    const int shift = a->scale + r->scale - 2;
    if (shift > 0) {
        if (shift > wideDigits) {
            cents = 0;
        } else {
            const Wide unit = powerOfTen(shift);
            cents = (cents + unit / 2) / unit;
        }
    } else if (shift < 0) {
        const Wide limit = Wide(1) << 62;
        for (int n = shift; n < 0 && cents != 0; ++n) {
            if (cents > limit / 10)
                return tooLarge(amount);
            cents *= 10;
        }
    }
    if (cents > (Wide(1) << 62))
        return tooLarge(amount);
    const bool negative = cents != 0 && a->negative != r->negative;
    const quint64 c = quint64(cents);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(c / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0'));
}
