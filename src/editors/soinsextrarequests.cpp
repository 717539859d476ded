/*
 * Posts one appointment's id and hands the reply to the caller in two readings, the refusal text
 * and the loaded records.
 */
#include "editors/soinsextrarequests.h"

namespace SoinsExtraRequests
{

void forCase(const ServiceAccess &access, const QString &idCaseHoraire, QObject *context,
             std::function<void(const Extras &)> done)
{
    access.web.post(QStringLiteral("getSoinsExtra.php"),
                    access.form({{QStringLiteral("idCaseHoraire"), idCaseHoraire}}), context,
                    [done = std::move(done)](const ServiceReply &reply) {
                        const Result<QString> text = textReply(reply);
                        // The refusal is kept beside the strict load, so a caller can show the
                        // service's own words instead of a parsing error.
                        std::optional<QString> refusal;
                        if (text && replyError(*text))
                            refusal = *text;
                        done(Extras{refusal, strictLoad<SoinsExtraInfo>(reply)});
                    });
}

} // namespace SoinsExtraRequests
