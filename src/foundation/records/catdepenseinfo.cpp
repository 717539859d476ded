/*
 * Expands the codec macro that defines CatDepenseInfo's declared members.
 */
#include "foundation/records/catdepenseinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(CatDepenseInfo, CATDEPENSEINFO_FIELDS, "")
