/*
 * Gives ModeleHoraireItemInfo its JSON conversions; unknown keys are skipped.
 */
#include "modelehoraireiteminfo.h"

#include "recordcodec.h"

BREVANE_RECORD_IMPL_LENIENT(ModeleHoraireItemInfo, MODELEHORAIREITEMINFO_FIELDS, "")
