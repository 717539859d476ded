/*
 * Gives ParamAppInfo lenient JSON conversions and an emptiness test.
 */
#include "paramappinfo.h"

#include "recordcodec.h"

BREVANE_RECORD_IMPL_LENIENT(ParamAppInfo, PARAMAPPINFO_FIELDS, "")

bool ParamAppInfo::isEmpty() const
{
    // Other fields are not looked at, so they may still hold text.
    return idkey.isEmpty() && hreOuverture.isEmpty() && hreFermeture.isEmpty();
}
