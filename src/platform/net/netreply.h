#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "platform/net/httptransport.h"

// What an outside service answered: a status and the body, or the transport
// failure that stopped the request.
struct NetReply {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    std::optional<QString> failure; // set when no HTTP reply was read

    bool failed() const { return failure.has_value(); }
    bool isOk() const { return !failure && status >= 200 && status < 300; }
    // The failure, or "HTTP <status>" for a reply outside 2xx; "" when ok.
    QString errorText() const;
};

namespace net
{

using Done = std::function<void(const NetReply &)>;

// Sends request on the outside-service clients' one transport (UI thread)
// and calls done with its reply, unless context was given and is gone by
// then.
void send(const NetRequest &request, QObject *context, Done done);

// A plain GET with no headers of our own.
void get(const QUrl &url, QObject *context, Done done);

} // namespace net
