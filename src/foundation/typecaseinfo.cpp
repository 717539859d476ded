/*
 * Expands the strict record implementation of TypeCaseInfo from its field list.
 */
#include "typecaseinfo.h"

#include "recordcodec.h"

BREVANE_RECORD_IMPL_STRICT(TypeCaseInfo, TYPECASEINFO_FIELDS)
