/*
 * Defines ParamAppInfo's declared members and the test for settings not yet loaded.
 */
#include "foundation/records/paramappinfo.h"

#include "foundation/records/recordcodec.h"

BREVANE_RECORD_IMPL(ParamAppInfo, PARAMAPPINFO_FIELDS, "")

bool ParamAppInfo::isEmpty() const
{
    return idkey().isEmpty() && hreOuverture().isEmpty() && hreFermeture().isEmpty();
}
