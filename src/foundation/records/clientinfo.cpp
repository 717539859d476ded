#include "foundation/records/clientinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL_LENIENT(ClientInfo, CLIENTINFO_FIELDS, "")
