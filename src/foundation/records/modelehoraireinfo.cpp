/*
 * Expands the codec macro that defines ModeleHoraireInfo's declared members.
 */
#include "foundation/records/modelehoraireinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(ModeleHoraireInfo, MODELEHORAIREINFO_FIELDS, "")
