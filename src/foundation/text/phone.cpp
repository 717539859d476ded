/*
 * Groups ten-character numbers for display and checks typed ones; validateTelClient builds on
 * validateTel and lets one of two fields stay empty.
 */
#include "foundation/text/phone.h"

QString phoneFormat(const QString &tel, const QString &separator)
{
    if (tel.size() != 10)
        return tel;
    return tel.left(3) + separator + tel.mid(3, 3) + separator + tel.mid(6);
}

QString validateTel(const QString &tel)
{
    const QString t = tel.trimmed();
    if (t.isEmpty())
        return QStringLiteral("est vide");
    if (t.size() != 10)
        return QStringLiteral("doit contenir 10 chiffres.");
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QStringLiteral("a des caractères invalides");
    }
    return QString();
}

QString validateTelClient(const QString &tel, const QString &autreTel)
{
    if (tel.trimmed().isEmpty() && autreTel.trimmed().isEmpty())
        return QStringLiteral("au moins un numéro doit être spécifié");
    // The empty case is recognised by validateTel's exact message, so both texts must change
    // together or an empty second phone would be refused.
    const QString message = validateTel(tel);
    return message == QLatin1String("est vide") ? QString() : message;
}
