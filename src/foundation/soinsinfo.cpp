/*
 * Expands the strict record macro for SoinsInfo; its text joins code and description.
 */
#include "soinsinfo.h"

#include "recordcodec.h"

BREVANE_RECORD_IMPL_STRICT(SoinsInfo, SOINSINFO_FIELDS)

QString SoinsInfo::toString() const
{
    return codeDisplay + QLatin1Char(' ') + descSoins;
}
