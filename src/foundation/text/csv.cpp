/*
 * Turns values into CSV cells. Text cells first go through latin1Text, and the formula guard and
 * the quoting work on that converted text, so they also catch characters that only become a quote
 * or a dash in the conversion. csvBareField adds quotes only where the cell needs them, while
 * money cells skip both steps and rely on getMoneyFormat for their text.
 */
#include "foundation/text/csv.h"

#include <QList>

#include "foundation/text/utils_numbers.h"

namespace
{

const char *latin1Fallback(char32_t c)
{
    switch (c) {
    case U'\u2018':
    case U'\u2019':
        return "'";
    case U'\u201C':
    case U'\u201D':
        return "\"";
    case U'\u2013':
    case U'\u2014':
        return "-";
    case U'\u2026':
        return "...";
    case U'\u0153':
        return "oe";
    case U'\u0152':
        return "OE";
    case U'\u20AC':
        return "EUR";
    default:
        return "?";
    }
}

// Looked at after the conversion to Latin-1, where a dash has become "-".
bool runsAsFormula(const QString &latin1)
{
    if (latin1.isEmpty())
        return false;
    const QChar first = latin1.at(0);
    return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
           first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
}

// The guard goes in before the quotes, so it is the cell's first character: -5 becomes '-5 between
// quotes.
QString quotedLatin1(const QString &latin1)
{
    QString value = latin1;
    if (runsAsFormula(value))
        value.prepend(QLatin1Char('\''));
    value.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

} // namespace

QString latin1Text(const QString &text)
{
    bool plain = true;
    for (const QChar c : text)
        plain = plain && c.unicode() <= 0xFF;
    if (plain)
        return text;
    QString out;
    out.reserve(text.size());
    // Walking code points rather than UTF-16 units makes an emoji stored as a surrogate pair one
    // "?" instead of two.
    for (const char32_t c : text.toUcs4()) {
        if (c <= 0xFF)
            out.append(QChar(char16_t(c)));
        else
            out.append(QLatin1String(latin1Fallback(c)));
    }
    return out;
}

QString csvTextField(const QString &text)
{
    return quotedLatin1(latin1Text(text));
}

QString csvBareField(const QString &text)
{
    const QString value = latin1Text(text);
    // A semicolon counts as the separator here; a comma does not force quotes.
    const bool splits = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('"')) ||
                        value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
    return splits || runsAsFormula(value) ? quotedLatin1(value) : value;
}

QString csvMoneyField(const QString &number)
{
    return QLatin1Char('"') + getMoneyFormat(number) + QLatin1Char('"');
}
