/*
 * Posts the requests for breeds, services and slot types, each with the license as its first
 * field, and hands the decoded records to done. RaceRequests::search posts exactly what
 * searchRequest builds, so a caller that posts that request itself sends the same form. The breed
 * and service calls keep the default strictLoad, while the slot-type call lets its caller choose
 * the rule.
 */
#include "foundation/requests/catalogrequests.h"

namespace RaceRequests
{

void all(const ServiceAccess &access, QObject *context, RecordsDone<RaceInfo> done)
{
    postRecords<RaceInfo>(access, {QStringLiteral("getRace.php"), access.form()}, context, std::move(done));
}

ServiceRequest searchRequest(const QString &license, const QString &search)
{
    return {QStringLiteral("searchRace.php"), Session::formFor(license, {{QStringLiteral("search"), search}})};
}

void search(const ServiceAccess &access, const QString &search, QObject *context, RecordsDone<RaceInfo> done)
{
    postRecords<RaceInfo>(access, searchRequest(access.license, search), context, std::move(done));
}

} // namespace RaceRequests

namespace SoinsRequests
{

void byRaceToiletteur(const ServiceAccess &access, const QString &idRace, const QString &idToiletteur, QObject *context,
                      RecordsDone<SoinsInfo> done)
{
    postRecords<SoinsInfo>(
        access,
        {QStringLiteral("getSoinsByRaceToiletteur.php"),
         access.form({{QStringLiteral("idRace"), idRace}, {QStringLiteral("idToiletteur"), idToiletteur}})},
        context, std::move(done));
}

} // namespace SoinsRequests

namespace TypeCaseRequests
{

void all(const ServiceAccess &access, QObject *context, RecordsDone<TypeCaseInfo> done, ReplyRule<TypeCaseInfo> rule)
{
    // The rule is passed through untouched; a caller that names none gets strictLoad from the
    // header's default argument.
    postRecords<TypeCaseInfo>(access, {QStringLiteral("getTypeCaseNA.php"), access.form()}, context, std::move(done),
                              rule);
}

} // namespace TypeCaseRequests
