/*
 * Builds the addresses of two map lookups by hand and sends each as a plain GET through net::get.
 * The URL methods send nothing and can be called alone; the request methods add only the sending,
 * so failures too reach the caller's done. Both addresses start from base() and carry the key as
 * an escaped query value.
 */
#include "platform/net/mapsclient.h"

MapsClient::MapsClient(const QUrl &baseUrl, const QString &key, QObject *parent)
    : QObject(parent), m_baseUrl(baseUrl), m_key(key)
{
}

QString MapsClient::base() const
{
    QString base = m_baseUrl.toString(QUrl::FullyEncoded);
    // The paths added later begin with a slash, so each trailing one goes: a base ending in
    // "/proxy//" ends in "/proxy".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QUrl MapsClient::autocompleteUrl(const QString &input) const
{
    const QList<QPair<QString, QString>> query = {
        {QStringLiteral("input"), input},
        {QStringLiteral("key"), m_key},
        {QStringLiteral("components"), QStringLiteral("country:ca")},
        {QStringLiteral("language"), QStringLiteral("fr")},
        {QStringLiteral("types"), QStringLiteral("address")},
    };
    QByteArray encoded;
    for (const auto &[name, value] : query) {
        if (!encoded.isEmpty())
            encoded += '&';
        // Escaped piece by piece, so an "&" or "=" typed in the input cannot split the query:
        // "a&b" goes out as "a%26b".
        encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return QUrl(base() + QStringLiteral("/maps/api/place/autocomplete/json?") + QString::fromLatin1(encoded),
                QUrl::StrictMode);
}

void MapsClient::autocomplete(const QString &input, QObject *context, net::Done done)
{
    net::get(autocompleteUrl(input), context, std::move(done));
}

QUrl MapsClient::distanceMatrixUrl(const QString &origin, const QString &destination) const
{
    // Blanks become "+" after escaping, so a "+" typed in an address stays %2B.
    const auto address = [](const QString &text) {
        // The blank is spared by the escaping, then replaced: "12 rue É" gives "12+rue+%C3%89".
        return QUrl::toPercentEncoding(text, QByteArray(" ")).replace(' ', '+');
    };
    const QByteArray query = "units=metric&origins=" + address(origin) + "&destinations=" + address(destination) +
                             "&key=" + QUrl::toPercentEncoding(m_key);
    return QUrl(base() + QStringLiteral("/maps/api/distancematrix/json?") + QString::fromLatin1(query),
                QUrl::StrictMode);
}

void MapsClient::distanceMatrix(const QString &origin, const QString &destination, QObject *context, net::Done done)
{
    net::get(distanceMatrixUrl(origin, destination), context, std::move(done));
}
