#pragma once

// The login's check of the credentials, asked again by the main screen at
// its start; each reads the reply its own way (a refusal at the login is a
// wrong password, at the start a key the service no longer takes).

#include <optional>

#include "foundation/service/webservice.h"

namespace LicenseValidation
{

// license is "" at the login, before there is a key.
void validate(WebService &web, const QString &license, const QString &username, const QString &password,
              QObject *context, WebService::Handler done, std::optional<int> timeoutMs = std::nullopt);

} // namespace LicenseValidation
