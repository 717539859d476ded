/*
 * Joins the display code and the description; codeSoins plays no part.
 */
#include "foundation/records/soinsinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(SoinsInfo, SOINSINFO_FIELDS, "")

QString SoinsInfo::toString() const
{
    return codeDisplay() + QLatin1Char(' ') + descSoins();
}
