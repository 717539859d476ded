#pragma once

// The two tax computations of an appointment's price. Rates are decimal
// fractions ("0.05", "0.09975"); "," counts as "." in every text.

#include "foundation/core/result.h"

#include <QString>

// price + first rate x price + price x second rate, summed in that order and
// only then brought to cents (100 at 0.05 and 0.09975 gives 114.97).
Result<double> calculateApresTaxes(const QString &price, const QString &rate1, const QString &rate2);

// total / (first rate + 1 + second rate), brought to cents. A divisor of 0
// gives an infinite result (not a number for a total of 0); nothing is raised.
Result<double> calculateAvantTaxes(const QString &total, const QString &rate1, const QString &rate2);

// One tax of an amount: rate x amount to the nearest cent, half a cent away
// from zero, worked out on the two decimal texts themselves (43.50 at 0.05 is
// 2.175 and gives 2.18). A binary product can sit just below the half and lose
// the cent, so no double takes part. Money text ("2.18", "-0.35"); the error of
// the number reader for an unreadable text, and a format error for a value too
// large to be money.
Result<QString> taxAmount(const QString &amount, const QString &rate);
