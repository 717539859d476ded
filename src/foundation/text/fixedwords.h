#pragma once

#include <QString>

#include <QLatin1String>

// The words the web service and every screen agree on, written once.
namespace FixedWords
{

// The entry of a groomer list that stands for every groomer, and its id.
inline QString tous()
{
    return QStringLiteral("Tous");
}
inline QString idTous()
{
    return QStringLiteral("1001");
}
// "Tous" among the boarding groomers.
inline QString idTousPension()
{
    return QStringLiteral("1002");
}
// No groomer chosen yet.
inline QString idAucun()
{
    return QStringLiteral("-1");
}

// Account types.
inline QLatin1String compteAdmin()
{
    return QLatin1String("admin");
}
inline QLatin1String compteAutonome()
{
    return QLatin1String("autonome");
}
inline QLatin1String comptePublic()
{
    return QLatin1String("public");
}
inline QLatin1String compteUser()
{
    return QLatin1String("user");
}
inline QLatin1String compteSingle()
{
    return QLatin1String("single");
}

// The result text of a page that saved.
inline QLatin1String saved()
{
    return QLatin1String("saved");
}
inline QLatin1String cancel()
{
    return QLatin1String("cancel");
}

} // namespace FixedWords
