/*
 * Generates AttenteInfo's record code and joins the client's names for display.
 */
#include "foundation/records/attenteinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(AttenteInfo, ATTENTEINFO_FIELDS, "")

QString AttenteInfo::toString() const
{
    return prenomClient() + QLatin1Char(' ') + nomClient();
}
