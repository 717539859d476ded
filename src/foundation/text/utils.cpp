/*
 * Finds a text in a list and quotes a CSV cell, with no Latin-1 conversion or formula guard.
 */
#include "foundation/text/utils.h"

int findInArrayString(const QStringList &list, const QString &value)
{
    return int(list.indexOf(value));
}

QString quoteStr(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}
