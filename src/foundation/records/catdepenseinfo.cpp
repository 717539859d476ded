#include "foundation/records/catdepenseinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL_LENIENT(CatDepenseInfo, CATDEPENSEINFO_FIELDS, "")
