#include "foundation/records/modelehoraireinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL_LENIENT(ModeleHoraireInfo, MODELEHORAIREINFO_FIELDS, "")
