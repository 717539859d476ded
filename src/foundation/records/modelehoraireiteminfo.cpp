/*
 * Expands the codec macro that defines ModeleHoraireItemInfo's declared members.
 */
#include "foundation/records/modelehoraireiteminfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(ModeleHoraireItemInfo, MODELEHORAIREITEMINFO_FIELDS, "")
