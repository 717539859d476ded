#pragma once

// The taxes of an appointment's price. Rates are decimal fractions ("0.05",
// "0.09975"); "," counts as "." in every text.

#include <QString>

#include "foundation/core/result.h"

// One tax of an amount: rate x amount to the nearest cent, half a cent away
// from zero, worked out on the two decimal texts themselves (43.50 at 0.05 is
// 2.175 and gives 2.18). A binary product can sit just below the half and lose
// the cent, so no double takes part. Money text ("2.18", "-0.35"); the error of
// the number reader for an unreadable text, and a format error for a value too
// large to be money.
Result<QString> taxAmount(const QString &amount, const QString &rate);

// An appointment's bill in cents: the amount before taxes, its two taxes, and
// the total, which is always their sum.
struct TaxLines {
    bool taxesIncluded = false; // both rates negative: the price holds the taxes
    qint64 beforeTaxes = 0;
    qint64 tax1 = 0;
    qint64 tax2 = 0;
    qint64 total = 0;
};

// The bill of a price at two rates, each line as a receipt shows it. Taxes
// added (not both rates negative): the price to the cent, each tax on it as
// taxAmount gives it (a negative rate lowers the total), the total their sum.
// Taxes included (both negative): the total is the price to the cent, and the
// amount before taxes the one that, with its taxes at the rates without their
// sign, makes it up (near price / (1 + the rates)); where no amount does, the
// taxes are those of the nearest amount and the amount before taxes is what
// they leave, a cent from it. Errors as for taxAmount.
Result<TaxLines> taxLines(const QString &price, const QString &rate1, const QString &rate2);

// Cents as money text: "2.18", "-0.35".
QString centsText(qint64 cents);
