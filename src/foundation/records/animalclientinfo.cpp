#include "foundation/records/animalclientinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL_LENIENT(AnimalClientInfo, ANIMALCLIENTINFO_FIELDS, "")
