#pragma once

// The road distance between two addresses, as the maps service's distance
// matrix answers it, read the way the expense editor and the mileage export
// both read it.

#include <QByteArray>
#include <QString>

#include "foundation/records/distancematrixinfo.h"
#include "platform/net/netreply.h"

struct DistanceReply {
    enum class Kind {
        NotFound,       // an address was not matched
        InvalidRequest, // the service refused the request
        Distance,       // a first element to read the distance from
        NoElement,      // an answer without any element (a refused key, a spent quota)
        Unreadable,     // no reply, a status other than 2xx, or no JSON of the matrix's shape
    };
    Kind kind = Kind::Unreadable;
    // NotFound: the list holds one empty text; InvalidRequest: the list is empty.
    bool destinationMissing = false;
    bool originMissing = false;
    DistanceMatrixInfo info; // Distance only
    // What went wrong, never the request's address: the service's status
    // word, "HTTP 403", or a fixed text for a lost or unreadable reply.
    QString reason;

    bool hasDistance() const { return kind == Kind::Distance; }
    // The first element's metres; 0 without a distance (no road counts 0).
    qint64 metres() const;
    double kilometres() const { return double(metres()) / 1000.0; }
    QString firstOrigin() const { return info.originAddresses.value(0); }
    QString firstDestination() const { return info.destinationAddresses.value(0); }
};

// Reads a maps reply: "NOT_FOUND" anywhere in the text first, then
// "INVALID_REQUEST", then the matrix itself.
DistanceReply classifyDistanceReply(const NetReply &reply);

// The shortest decimal text of a number of kilometres, always with a point:
// 12345 m gives "12.345", 5000 m "5.0", 0 m "0.0".
QString kilometresText(qint64 metres);
