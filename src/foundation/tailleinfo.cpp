/*
 * Expands the lenient record macro over the field list of TailleInfo.
 */
#include "tailleinfo.h"

#include "recordcodec.h"

BREVANE_RECORD_IMPL_LENIENT(TailleInfo, TAILLEINFO_FIELDS, "")
