#pragma once

#include "platform/net/netreply.h"

#include <QObject>
#include <QString>
#include <QUrl>

// The maps web service. Address and key come from the installation settings;
// replies are handed back as they came, for the caller to decode.
class MapsClient : public QObject {
    Q_OBJECT
public:
    MapsClient(const QUrl &baseUrl, const QString &key, QObject *parent = nullptr);

    QUrl baseUrl() const { return m_baseUrl; }

    // The place autocompletion of street addresses in Canada, in French:
    // "/maps/api/place/autocomplete/json" with input, key, components,
    // language and types, in that order.
    QUrl autocompleteUrl(const QString &input) const;
    void autocomplete(const QString &input, QObject *context, net::Done done);

private:
    QUrl m_baseUrl;
    QString m_key;
};
