/*
 * Expands the codec macro that defines ClientInfo's declared members.
 */
#include "foundation/records/clientinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(ClientInfo, CLIENTINFO_FIELDS, "")
