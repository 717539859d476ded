#pragma once

// Amounts whose tax sits exactly on half a cent, for every table that checks
// how a tax is rounded (receipt, day total, revenue export): each must give
// the cent above. Many of these products are held by a double just below the
// half, which is where a rounding through binary numbers loses the cent.

#include <QString>
#include <QStringList>
#include <QTest>

#include "foundation/records/casehoraire.h"

inline void addHalfCentRows()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("tax");
    QTest::newRow("43.50 at 0.05") << QStringLiteral("43.50") << QStringLiteral("0.05") << QStringLiteral("2.18");
    QTest::newRow("2.90 at 0.05") << QStringLiteral("2.90") << QStringLiteral("0.05") << QStringLiteral("0.15");
    QTest::newRow("0.70 at 0.05") << QStringLiteral("0.70") << QStringLiteral("0.05") << QStringLiteral("0.04");
    QTest::newRow("21.50 at 0.05") << QStringLiteral("21.50") << QStringLiteral("0.05") << QStringLiteral("1.08");
    QTest::newRow("250.90 at 0.05") << QStringLiteral("250.90") << QStringLiteral("0.05") << QStringLiteral("12.55");
    QTest::newRow("100.00 at 0.09975") << QStringLiteral("100.00") << QStringLiteral("0.09975")
                                       << QStringLiteral("9.98");
    QTest::newRow("140.00 at 0.09975") << QStringLiteral("140.00") << QStringLiteral("0.09975")
                                       << QStringLiteral("13.97");
    QTest::newRow("180.00 at 0.09975") << QStringLiteral("180.00") << QStringLiteral("0.09975")
                                       << QStringLiteral("17.96");
}

// Bills at the demo's rates (TPS 0.05, TVQ 0.09975) whose taxes sit on or near
// half a cent: the price before taxes, each tax to the cent, and the total,
// their sum. The price times 1.14975 rounded once misses each total by a cent.
inline void addHalfCentBillRows()
{
    QTest::addColumn<QString>("prix");
    QTest::addColumn<QString>("tps");
    QTest::addColumn<QString>("tvq");
    QTest::addColumn<QString>("total");
    const auto row = [](const char *prix, const char *tps, const char *tvq, const char *total) {
        QTest::newRow(prix) << QString::fromLatin1(prix) << QString::fromLatin1(tps) << QString::fromLatin1(tvq)
                            << QString::fromLatin1(total);
    };
    row("43.50", "2.18", "4.34", "50.02");
    row("100.00", "5.00", "9.98", "114.98");
    row("2.90", "0.15", "0.29", "3.34");
    row("250.90", "12.55", "25.03", "288.48");
    row("600.50", "30.03", "59.90", "690.43");
    row("12.08", "0.60", "1.20", "13.88"); // both taxes go down, the one-step total up
}

// The sum of money texts, worked out on their digits: what a reader of the
// lines gets when adding them.
inline QString sumOfLines(const QStringList &lines)
{
    qint64 cents = 0;
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char('.'));
        const bool negative = line.startsWith(QLatin1Char('-'));
        const qint64 whole = parts.value(0).toLongLong();
        const qint64 part = parts.value(1).leftJustified(2, QLatin1Char('0')).left(2).toLongLong();
        cents += whole * 100 + (negative ? -part : part);
    }
    const qint64 m = cents < 0 ? -cents : cents;
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(m / 100) + QLatin1Char('.') +
           QString::number(m % 100).rightJustified(2, QLatin1Char('0'));
}

// One bill of addHalfCentBillRows made twice from `base`: with the taxes added
// (a price of `prix`) and with the taxes included (a price of `total`, both
// rates negative), each beside a stored second amount that is not its total.
struct BillBothWays {
    CaseHoraire added;
    CaseHoraire included;
};
inline BillBothWays billBothWays(CaseHoraire base, const QString &prix, const QString &total)
{
    base.setPrixFinal(prix);
    base.setPrixAvTx(QStringLiteral("999.99"));
    CaseHoraire included = base;
    included.setPrixFinal(total);
    included.setTauxTPS(QStringLiteral("-0.05"));
    included.setTauxTVQ(QStringLiteral("-0.09975"));
    return {base, included};
}
