/*
 * Reads hexadecimal colours and supplies the fixed lists of border colours and payment types. The
 * two named border colours have their own functions, which getArrayColorHex calls, so the palette
 * and single uses share one text.
 */
#include "foundation/text/utils_colors.h"

Result<QColor> HexColor(const QString &text)
{
    QString digits = text.toUpper();
    digits.remove(QLatin1Char('#'));
    // #FFA500 becomes FFFFA500, an opaque colour.
    if (digits.size() == 6)
        digits.prepend(QLatin1String("FF"));
    // Sixteen digits fill a quint64, so the conversion below cannot overflow; past eight digits,
    // the leading ones are dropped by the mask.
    bool ok = !digits.isEmpty() && digits.size() <= 16;
    for (const QChar c : digits) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            ok = false;
    }
    if (!ok) {
        return ServiceError::make(ServiceError::Kind::Format,
                                  QStringLiteral("« %1 » n'est pas une couleur hexadécimale").arg(text));
    }
    // A colour keeps the low 32 bits: alpha, red, green, blue.
    const quint64 value = digits.toULongLong(nullptr, 16);
    return QColor::fromRgba(QRgb(value & 0xFFFFFFFFu));
}

QString noBorderColorHex()
{
    return QStringLiteral("#ffffff");
}

QString mailSentBorderColorHex()
{
    return QStringLiteral("#FFA500");
}

QStringList getArrayColorHex()
{
    return {noBorderColorHex(),       QStringLiteral("#000000"), QStringLiteral("#e00e0e"), QStringLiteral("#EDEA63"),
            mailSentBorderColorHex(), QStringLiteral("#25FFFF"), QStringLiteral("#8FCE00"), QStringLiteral("#6FA8DC")};
}

QStringList getArrayTypePaiement()
{
    return {QString(), QStringLiteral("argent"), QStringLiteral("virement"), QStringLiteral("débit"),
            QStringLiteral("crédit")};
}
