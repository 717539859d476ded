/*
 * Instantiates the shared record macro for EspeceInfo over its field list.
 */
#include "especeinfo.h"

#include "recordcodec.h"

BREVANE_RECORD_IMPL_LENIENT(EspeceInfo, ESPECEINFO_FIELDS, "")
