#include "foundation/records/statutinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL_LENIENT(StatutInfo, STATUTINFO_FIELDS, "")
