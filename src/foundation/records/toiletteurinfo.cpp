#include "foundation/records/toiletteurinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(ToiletteurInfo, TOILETTEURINFO_FIELDS, "")

QString ToiletteurInfo::toString() const
{
    return prenomToiletteur() + QLatin1Char(' ') + nomToiletteur();
}
