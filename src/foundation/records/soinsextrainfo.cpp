/*
 * Expands the record's field list and joins code and description with one blank.
 */
#include "foundation/records/soinsextrainfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(SoinsExtraInfo, SOINSEXTRAINFO_FIELDS, "")

QString SoinsExtraInfo::toString() const
{
    return codeSoinsExtra() + QLatin1Char(' ') + descSoinsExtra();
}
