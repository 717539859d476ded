/*
 * Posts two list requests whose forms hold nothing beyond what access.form() supplies, and hands
 * the records to the caller's callback.
 */
#include "configuration/configurationrequests.h"

namespace TailleRequests
{

void all(const ServiceAccess &access, QObject *context, RecordsDone<TailleInfo> done)
{
    postRecords<TailleInfo>(access, {QStringLiteral("getTaille.php"), access.form()}, context, std::move(done));
}

} // namespace TailleRequests

namespace ModeleHoraireRequests
{

void all(const ServiceAccess &access, QObject *context, RecordsDone<ModeleHoraireInfo> done)
{
    // The loader passed last is the one difference from the sizes request, which keeps
    // postRecords' default.
    postRecords<ModeleHoraireInfo>(access, {QStringLiteral("getModeleHoraire.php"), access.form()}, context,
                                   std::move(done), &uncheckedLoad<ModeleHoraireInfo>);
}

} // namespace ModeleHoraireRequests
