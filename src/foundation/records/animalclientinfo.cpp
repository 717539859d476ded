/*
 * Generates the record code of AnimalClientInfo from its field list.
 */
#include "foundation/records/animalclientinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(AnimalClientInfo, ANIMALCLIENTINFO_FIELDS, "")
