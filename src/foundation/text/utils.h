#pragma once

// The shared free functions: numbers, money, hours and dates, taxes, phone
// numbers, accent folding, colours, and a few small text helpers.

#include <QString>
#include <QStringList>

#include "foundation/text/accents.h"
#include "foundation/text/phone.h"
#include "foundation/text/taxes.h"
#include "foundation/text/utils_colors.h"
#include "foundation/text/utils_numbers.h"
#include "foundation/text/utils_time.h"

// Index of the first element equal to value, -1 when absent.
int findInArrayString(const QStringList &list, const QString &value);

// The text as one quoted CSV cell: between double quotes, inner ones doubled.
QString quoteStr(const QString &text);
