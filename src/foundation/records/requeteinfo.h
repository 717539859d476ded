#pragma once

#include "foundation/records/record.h"

// clang-format off
#define REQUETEINFO_FIELDS(X) X(idRequete) X(titreRequete) X(descRequete) X(requeteSql) \
     X(colEntetes) X(param1) X(param2) X(param3) X(param4) X(param5) X(param6)
// clang-format on

class RequeteInfo
{
public:
    REQUETEINFO_FIELDS(BREVANE_DECLARE_FIELD)

    BREVANE_RECORD_LENIENT(RequeteInfo)
};
Q_DECLARE_TYPEINFO(RequeteInfo, Q_RELOCATABLE_TYPE);

// idRequete of the first query titled exactly title; "-1" when none is.
QString getIdRequeteInList(const QList<RequeteInfo> &list, const QString &title);
