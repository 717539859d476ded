#pragma once

// Amounts whose tax sits exactly on half a cent, for every table that checks
// how a tax is rounded (receipt, day total, revenue export): each must give
// the cent above. Many of these products are held by a double just below the
// half, which is where a rounding through binary numbers loses the cent.

#include <QString>
#include <QTest>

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
