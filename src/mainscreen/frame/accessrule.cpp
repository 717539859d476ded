/*
 * Turns the account type's text into an access level by exact, case-sensitive match; an empty or
 * unlisted type gives Access::Nothing.
 */
#include "mainscreen/frame/accessrule.h"

Access accessFor(const QString &typeCompte)
{
    if (typeCompte == QLatin1String("admin") || typeCompte == QLatin1String("autonome"))
        return Access::Open;
    if (typeCompte == QLatin1String("public"))
        return Access::AskPassword;
    if (typeCompte == QLatin1String("user") || typeCompte == QLatin1String("single"))
        return Access::Refused;
    return Access::Nothing;
}
