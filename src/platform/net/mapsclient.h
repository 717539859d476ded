#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include "platform/net/netreply.h"

// The maps web service. Address and key come from the installation settings;
// replies are handed back as they came, for the caller to decode.
class MapsClient : public QObject
{
    Q_OBJECT
public:
    MapsClient(const QUrl &baseUrl, const QString &key, QObject *parent = nullptr);

    QUrl baseUrl() const { return m_baseUrl; }

    // The place autocompletion of street addresses in Canada, in French:
    // "/maps/api/place/autocomplete/json" with input, key, components,
    // language and types, in that order.
    QUrl autocompleteUrl(const QString &input) const;
    void autocomplete(const QString &input, QObject *context, net::Done done);

    // The road distance from one address to another:
    // "/maps/api/distancematrix/json" with units=metric, origins,
    // destinations and key, in that order; each blank of an address is a "+",
    // anything else a query may not hold is percent-escaped (a "+" of the
    // address included).
    QUrl distanceMatrixUrl(const QString &origin, const QString &destination) const;
    void distanceMatrix(const QString &origin, const QString &destination, QObject *context, net::Done done);

private:
    QString base() const;

    QUrl m_baseUrl;
    QString m_key;
};
