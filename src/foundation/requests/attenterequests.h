#pragma once

// The waiting list's requests shared by several screens.

#include "foundation/records/attenteinfo.h"
#include "foundation/requests/servicecall.h"

namespace AttenteRequests
{

// What a deletion of an entry came to: the reply text, or why there is none.
struct Removal {
    Result<QString> text;

    // The reply names no failure (an empty reply counts as done).
    bool removed() const;
    // What the user is told: "Supprimé", the reply that refused it, or why
    // no reply came.
    QString said() const;
};

// A deletion's reply names a failure by this word; it is shown whole.
bool refused(const QString &reply);

ServiceRequest removeRequest(const QString &license, const QString &idAttente);
void remove(const ServiceAccess &access, const QString &idAttente, QObject *context,
            std::function<void(const Removal &)> done);

// The entry of one id: none or one record.
void byId(const ServiceAccess &access, const QString &idAttente, QObject *context, RecordsDone<AttenteInfo> done);

// The entries matching search for one groomer (FixedWords::idTous() for all).
ServiceRequest searchRequest(const QString &license, const QString &search, const QString &idToiletteur);

} // namespace AttenteRequests
