/*
 * Generates ClientInfo's record code from its field list, in the lenient form.
 */
#include "clientinfo.h"

#include "recordcodec.h"

BREVANE_RECORD_IMPL_LENIENT(ClientInfo, CLIENTINFO_FIELDS, "")
