/*
 * Expands the lenient record macro over the field list of StatutInfo.
 */
#include "statutinfo.h"

#include "recordcodec.h"

BREVANE_RECORD_IMPL_LENIENT(StatutInfo, STATUTINFO_FIELDS, "")
