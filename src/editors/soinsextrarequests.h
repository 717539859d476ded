#pragma once

// An appointment's extras, read by its editor and by the appointment actions.

#include <optional>

#include "foundation/records/soinsextrainfo.h"
#include "foundation/requests/servicecall.h"

namespace SoinsExtraRequests
{

struct Extras {
    // The reply's text when it says "error" (the actions show it whole).
    std::optional<QString> refusal;
    Result<QList<SoinsExtraInfo>> records;
};

void forCase(const ServiceAccess &access, const QString &idCaseHoraire, QObject *context,
             std::function<void(const Extras &)> done);

} // namespace SoinsExtraRequests
