/*
 * Expands the implementation macro over the header's two-field list.
 */
#include "foundation/records/typecaseinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(TypeCaseInfo, TYPECASEINFO_FIELDS, "")
