/*
 * Generates RequeteInfo's JSON decoding and encoding from its field list, and finds an id by
 * scanning titles in order.
 */
#include "foundation/records/requeteinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(RequeteInfo, REQUETEINFO_FIELDS, "")

QString getIdRequeteInList(const QList<RequeteInfo> &list, const QString &title)
{
    for (const RequeteInfo &query : list) {
        if (query.titreRequete() == title)
            return query.idRequete();
    }
    return QStringLiteral("-1");
}
