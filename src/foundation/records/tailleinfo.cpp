/*
 * Expands the implementation macro over the header's five-field list.
 */
#include "foundation/records/tailleinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(TailleInfo, TAILLEINFO_FIELDS, "")
