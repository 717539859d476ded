/*
 * Generates CatDepenseInfo's record code from its field list, in the lenient form.
 */
#include "catdepenseinfo.h"

#include "recordcodec.h"

BREVANE_RECORD_IMPL_LENIENT(CatDepenseInfo, CATDEPENSEINFO_FIELDS, "")
