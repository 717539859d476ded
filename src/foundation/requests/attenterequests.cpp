/*
 * Builds and posts the waiting-list requests, and turns a deletion's reply into a verdict and a
 * message. remove posts what removeRequest builds and hands the reply's text to done as a Removal,
 * whose removed and said both ask refused, so the verdict and the message cannot disagree.
 */
#include "foundation/requests/attenterequests.h"

namespace AttenteRequests
{

bool Removal::removed() const
{
    return text && !refused(*text);
}

QString Removal::said() const
{
    // Must come first: the line after it dereferences text, which holds only an error here.
    if (!text)
        return text.errorText();
    return refused(*text) ? *text : QStringLiteral("Supprimé");
}

bool refused(const QString &reply)
{
    return replyErreur(reply);
}

ServiceRequest removeRequest(const QString &license, const QString &idAttente)
{
    return {QStringLiteral("deleteAttente.php"), Session::formFor(license, {{QStringLiteral("idAttente"), idAttente}})};
}

void remove(const ServiceAccess &access, const QString &idAttente, QObject *context,
            std::function<void(const Removal &)> done)
{
    const ServiceRequest request = removeRequest(access.license, idAttente);
    // A reply without text still reaches done, with the error inside the Removal, so done has to
    // ask removed() before treating the entry as gone.
    access.web.post(request.script, request.form, context,
                    [done = std::move(done)](const ServiceReply &reply) { done(Removal{textReply(reply)}); });
}

void byId(const ServiceAccess &access, const QString &idAttente, QObject *context, RecordsDone<AttenteInfo> done)
{
    postRecords<AttenteInfo>(
        access, {QStringLiteral("getAttenteByIdV1.php"), access.form({{QStringLiteral("idAttente"), idAttente}})},
        context, std::move(done));
}

ServiceRequest searchRequest(const QString &license, const QString &search, const QString &idToiletteur)
{
    return {QStringLiteral("searchAttenteV2.php"),
            Session::formFor(license,
                             {{QStringLiteral("search"), search}, {QStringLiteral("idToiletteur"), idToiletteur}})};
}

} // namespace AttenteRequests
