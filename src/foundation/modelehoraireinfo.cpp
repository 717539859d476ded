/*
 * Gives ModeleHoraireInfo its JSON conversions; wrongly typed values become text.
 */
#include "modelehoraireinfo.h"

#include "recordcodec.h"

BREVANE_RECORD_IMPL_LENIENT(ModeleHoraireInfo, MODELEHORAIREINFO_FIELDS, "")
