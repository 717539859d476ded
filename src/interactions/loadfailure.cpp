/*
 * Puts error.text behind one of two French prefixes, and reply.failed() alone picks which.
 */
#include "interactions/loadfailure.h"

#include "foundation/core/result.h"
#include "foundation/service/webservice.h"

QString loadFailureText(const ServiceReply &reply, const ServiceError &error)
{
    return reply.failed() ? QStringLiteral("Erreur de connexion : ") + error.text
                          : QStringLiteral("Erreur de chargement : ") + error.text;
}
