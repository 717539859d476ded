#pragma once

#include "foundation/records/record.h"

// clang-format off
#define REQUETEINFO_FIELDS(X) X(idRequete, IdRequete) X(titreRequete, TitreRequete) X(descRequete, DescRequete) \
    X(requeteSql, RequeteSql) X(colEntetes, ColEntetes) X(param1, Param1) X(param2, Param2) X(param3, Param3) \
    X(param4, Param4) X(param5, Param5) X(param6, Param6)
// clang-format on

class RequeteInfo
{
public:
    BREVANE_RECORD(RequeteInfo, REQUETEINFO_FIELDS, Lenient)
};
Q_DECLARE_TYPEINFO(RequeteInfo, Q_RELOCATABLE_TYPE);

// idRequete of the first query titled exactly title; "-1" when none is.
QString getIdRequeteInList(const QList<RequeteInfo> &list, const QString &title);
