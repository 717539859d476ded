#include "foundation/records/typecaseinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL_STRICT(TypeCaseInfo, TYPECASEINFO_FIELDS)
