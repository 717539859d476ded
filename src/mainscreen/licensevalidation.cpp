/*
 * Posts the credentials together with the session's form fields for the given key, and hands the
 * reply to the caller's handler without reading it.
 */
#include "mainscreen/licensevalidation.h"

#include "foundation/service/session.h"

namespace LicenseValidation
{

void validate(WebService &web, const QString &license, const QString &username, const QString &password,
              QObject *context, WebService::Handler done, std::optional<int> timeoutMs)
{
    web.post(
        QStringLiteral("validateLicenseKeyAndOptions.php"),
        Session::formFor(license, {{QStringLiteral("username"), username}, {QStringLiteral("password"), password}}),
        context, std::move(done), timeoutMs);
}

} // namespace LicenseValidation
