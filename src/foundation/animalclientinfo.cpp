/*
 * Generates AnimalClientInfo's record code from its field list, in the lenient form.
 */
#include "animalclientinfo.h"

#include "recordcodec.h"

BREVANE_RECORD_IMPL_LENIENT(AnimalClientInfo, ANIMALCLIENTINFO_FIELDS, "")
