/*
 * Expands the implementation macro over the five fields the header lists.
 */
#include "foundation/records/statutinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(StatutInfo, STATUTINFO_FIELDS, "")
