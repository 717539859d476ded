/*
 * Defines DepenseInfo's declared members and its one-line label, such as "Essence (45.00)".
 */
#include "foundation/records/depenseinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(DepenseInfo, DEPENSEINFO_FIELDS, "")

QString DepenseInfo::toString() const
{
    return descDepense() + QLatin1String(" (") + montantDepense() + QLatin1Char(')');
}
