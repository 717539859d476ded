#include "foundation/text/taxes.h"

#include <cmath>
#include <utility>

#include "foundation/text/utils_numbers.h"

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

// The largest money amount, in cents: a sum of three stays inside qint64.
constexpr qint64 maxCents = qint64(1) << 61;

// rate x amount in cents, nearest, half away from zero; an error naming text
// when it is too large to be money.
Result<qint64> productCents(const ExactDecimal &a, const ExactDecimal &r, const QString &text)
{
    // Cents = product x 10^(2 - scale); a shift right rounds half away from zero.
    Wide cents = Wide(a.digits) * Wide(r.digits);
    const int shift = a.scale + r.scale - 2;
    if (shift > 0) {
        if (shift > wideDigits) {
            cents = 0;
        } else {
            const Wide unit = powerOfTen(shift);
            cents = (cents + unit / 2) / unit;
        }
    } else if (shift < 0) {
        for (int n = shift; n < 0 && cents != 0; ++n) {
            if (cents > Wide(maxCents) / 10)
                return tooLarge(text);
            cents *= 10;
        }
    }
    if (cents > Wide(maxCents))
        return tooLarge(text);
    const qint64 c = qint64(cents);
    return a.negative != r.negative ? -c : c;
}

ExactDecimal fromCents(qint64 cents)
{
    return ExactDecimal{quint64(cents < 0 ? -cents : cents), 2, cents < 0};
}

const ExactDecimal unitRate{1, 0, false};

ExactDecimal unsignedRate(ExactDecimal rate)
{
    rate.negative = false;
    return rate;
}

bool isNegative(const ExactDecimal &value)
{
    return value.negative && value.digits != 0;
}

struct Taxes {
    qint64 tax1 = 0;
    qint64 tax2 = 0;
    qint64 sum = 0; // amount + tax1 + tax2
};

Result<Taxes> taxesOf(qint64 amount, const ExactDecimal &rate1, const ExactDecimal &rate2, const QString &text)
{
    const Result<qint64> t1 = productCents(fromCents(amount), rate1, text);
    if (!t1)
        return t1.error();
    const Result<qint64> t2 = productCents(fromCents(amount), rate2, text);
    if (!t2)
        return t2.error();
    Taxes out{*t1, *t2, amount + *t1 + *t2};
    if (out.sum > maxCents || out.sum < -maxCents)
        return tooLarge(text);
    return out;
}

// Prices that include the taxes: the amount before taxes that, with its
// taxes, makes up the price. That sum grows by one to three cents for each
// cent of the amount, so the quotient's estimate is a step or two from it; a
// price that falls between two such sums takes the taxes of the nearer of the
// two amounts, and the amount before taxes is the cent they leave.
Result<TaxLines> includedTaxLines(qint64 price, const ExactDecimal &r1, const ExactDecimal &r2, double divisor,
                                  const QString &text)
{
    const qint64 magnitude = price < 0 ? -price : price;
    qint64 amount = qint64(std::llround(double(magnitude) / divisor));
    Result<Taxes> taxes = taxesOf(amount, r1, r2, text);
    while (taxes && taxes->sum > magnitude && amount > 0)
        taxes = taxesOf(--amount, r1, r2, text);
    while (taxes && taxes->sum < magnitude) {
        const Result<Taxes> next = taxesOf(amount + 1, r1, r2, text);
        if (!next)
            return next.error();
        if (next->sum > magnitude) {
            // Between two sums: the taxes of the nearer amount.
            if (next->sum - magnitude < magnitude - taxes->sum)
                taxes = next;
            break;
        }
        ++amount;
        taxes = next;
    }
    if (!taxes)
        return taxes.error();
    const qint64 sign = price < 0 ? -1 : 1;
    TaxLines out;
    out.taxesIncluded = true;
    out.tax1 = sign * taxes->tax1;
    out.tax2 = sign * taxes->tax2;
    out.total = price;
    out.beforeTaxes = price - out.tax1 - out.tax2;
    return out;
}

} // namespace

Result<QString> taxAmount(const QString &amount, const QString &rate)
{
    const Result<ExactDecimal> a = exactDecimal(amount);
    if (!a)
        return a.error();
    const Result<ExactDecimal> r = exactDecimal(rate);
    if (!r)
        return r.error();
    const Result<qint64> cents = productCents(*a, *r, amount);
    if (!cents)
        return cents.error();
    return centsText(*cents);
}

Result<TaxLines> taxLines(const QString &price, const QString &rate1, const QString &rate2)
{
    const Result<ExactDecimal> p = exactDecimal(price);
    if (!p)
        return p.error();
    const Result<ExactDecimal> r1 = exactDecimal(rate1);
    if (!r1)
        return r1.error();
    const Result<ExactDecimal> r2 = exactDecimal(rate2);
    if (!r2)
        return r2.error();
    const Result<qint64> cents = productCents(*p, unitRate, price);
    if (!cents)
        return cents.error();
    if (isNegative(*r1) && isNegative(*r2)) {
        const double divisor = 1 + std::fabs(*strToDouble(rate1)) + std::fabs(*strToDouble(rate2));
        return includedTaxLines(*cents, unsignedRate(*r1), unsignedRate(*r2), divisor, price);
    }
    const Result<Taxes> taxes = taxesOf(*cents, *r1, *r2, price);
    if (!taxes)
        return taxes.error();
    return TaxLines{false, *cents, taxes->tax1, taxes->tax2, taxes->sum};
}

QString centsText(qint64 cents)
{
    const quint64 c = quint64(cents < 0 ? -cents : cents);
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(c / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0'));
}
