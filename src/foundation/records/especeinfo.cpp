/*
 * Expands the codec macro that defines EspeceInfo's declared members.
 */
#include "foundation/records/especeinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(EspeceInfo, ESPECEINFO_FIELDS, "")
