#pragma once

// The revenue file "Revenu-Service.csv": one line per appointment with its
// receipt, price, taxes, total and tip, the totals, then the takings by
// payment type. The day total and the exports screen write the same file.

#include <QList>
#include <QString>

#include "foundation/core/result.h"
#include "foundation/records/casehoraire.h"

inline const QString revenueFileName = QStringLiteral("Revenu-Service.csv");

// What a rate, price or tip that does not read as a number does.
enum class UnreadableAmount {
    Fails,      // the whole text fails, naming the appointment (an empty price or tip counts 0)
    CountsZero, // it counts 0
};

// Where the two writers differ: the day total keeps its sums unquoted and
// stops at an unreadable amount, the exports screen quotes its sums.
struct RevenueCsvStyle {
    UnreadableAmount unreadable = UnreadableAmount::Fails;
    bool quotedSums = false;
};

// The whole text, line ends "\n", no line end after the last payment line.
// Text cells go through csvTextField; a line's amounts are quoted money.
Result<QString> revenueCsv(const QList<CaseHoraire> &records, const RevenueCsvStyle &style);
