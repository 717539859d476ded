#include "foundation/text/csv.h"

#include <QList>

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
    QString value = latin1Text(text);
    if (!value.isEmpty()) {
        const QChar first = value.at(0);
        if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
            first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r'))
            value.prepend(QLatin1Char('\''));
    }
    value.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}
