// The maps service's place autocompletion, on demo street addresses, and its
// distance matrix between street addresses.

#include <QRegularExpression>

#include "devservice/lib/devservice.h"
#include "foundation/core/json.h"

namespace
{

// Street addresses around the demo salon, as the real service writes them.
const QStringList demoAddresses = {
    QStringLiteral("123 Rue Principale, Granby, QC, Canada"),
    QStringLiteral("125 Rue Principale, Granby, QC, Canada"),
    QStringLiteral("45 Rue Saint-Jacques, Montréal, QC, Canada"),
    QStringLiteral("450 Boulevard René-Lévesque Ouest, Montréal, QC, Canada"),
    QStringLiteral("8 Rue du Fort, Québec, QC, Canada"),
    QStringLiteral("1200 Rue King Ouest, Sherbrooke, QC, Canada"),
    QStringLiteral("77 Chemin du Lac, Magog, QC, Canada"),
    QStringLiteral("310 Avenue des Érables, Saint-Hyacinthe, QC, Canada"),
};

QString folded(const QString &text)
{
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c.toLower());
    }
    return out;
}

// Every word of the input must appear in the address, accents and case aside.
bool matches(const QString &address, const QString &input)
{
    const QString haystack = folded(address);
    const QStringList words = folded(input).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        if (!haystack.contains(word.endsWith(QLatin1Char(',')) ? word.chopped(1) : word))
            return false;
    }
    return !words.isEmpty();
}

// A street address the distance matrix knows: a house number, a street and a
// town ("1200 rue Principale, Granby, QC").
struct Place {
    int number = 0;
    QString street;
    QString town;
    QString shown; // as the service spells a matched address
};

std::optional<Place> geocode(const QString &address)
{
    static const QRegularExpression pattern(QString::fromLatin1(R"(^\s*(\d{1,6})\s+([^,]+),\s*([^,]+))"));
    const QRegularExpressionMatch match = pattern.match(address);
    if (!match.hasMatch())
        return std::nullopt;
    Place place;
    place.number = match.captured(1).toInt();
    place.street = folded(match.captured(2).simplified());
    place.town = folded(match.captured(3).simplified());
    place.shown = address.simplified();
    if (!place.shown.endsWith(QLatin1String("Canada")))
        place.shown += QStringLiteral(", Canada");
    return place;
}

// Ten metres a house number along one street; 3 km to another street of the
// same town, 40 km to another town. The same address is 0 m away.
qint64 metresBetween(const Place &a, const Place &b)
{
    const qint64 along = qint64(std::abs(a.number - b.number)) * 10;
    if (a.town != b.town)
        return 40000 + along;
    if (a.street != b.street)
        return 3000 + along;
    return along;
}

// The real service's layout: pretty-printed, a blank on each side of each
// colon, blanks inside non-empty brackets, "[]" for an empty list.
QByteArray addressList(const QStringList &addresses)
{
    if (addresses.isEmpty())
        return "[]";
    QByteArrayList quoted;
    for (const QString &a : addresses)
        quoted.append(jsonQuoted(a));
    return "[ " + quoted.join(", ") + " ]";
}

QByteArray matrixReply(const QStringList &destinations, const QStringList &origins, const QByteArray &element,
                       const QByteArray &status, const QByteArray &errorMessage = QByteArray())
{
    QByteArray out = "{\n   \"destination_addresses\" : " + addressList(destinations) + ",\n";
    if (!errorMessage.isEmpty())
        out += "   \"error_message\" : \"" + errorMessage + "\",\n";
    out += "   \"origin_addresses\" : " + addressList(origins) + ",\n";
    if (element.isEmpty())
        out += "   \"rows\" : [],\n";
    else
        out += "   \"rows\" : [\n      {\n         \"elements\" : [\n" + element + "\n         ]\n      }\n   ],\n";
    return out + "   \"status\" : \"" + status + "\"\n}\n";
}

HttpResponse distanceMatrix(const HttpRequest &request)
{
    if (request.queryValue(QStringLiteral("key")).isEmpty())
        return HttpResponse::json(matrixReply({}, {}, QByteArray(), "REQUEST_DENIED",
                                              "You must use an API key to authenticate each request."));
    const QString originText = request.queryValue(QStringLiteral("origins")).trimmed();
    const QString destinationText = request.queryValue(QStringLiteral("destinations")).trimmed();
    if (originText.isEmpty() || destinationText.isEmpty())
        return HttpResponse::json(matrixReply({}, {}, QByteArray(), "INVALID_REQUEST",
                                              "Invalid request. Missing the 'origins' or 'destinations' parameter."));
    const std::optional<Place> origin = geocode(originText);
    const std::optional<Place> destination = geocode(destinationText);
    const QStringList destinations{destination ? destination->shown : QString()};
    const QStringList origins{origin ? origin->shown : QString()};
    if (!origin || !destination)
        return HttpResponse::json(matrixReply(
            destinations, origins, "            {\n               \"status\" : \"NOT_FOUND\"\n            }", "OK"));
    const qint64 metres = metresBetween(*origin, *destination);
    const QByteArray km = QByteArray::number(double(metres) / 1000.0, 'f', 1) + " km";
    const QByteArray element = "            {\n               \"distance\" : {\n                  \"text\" : \"" + km +
                               "\",\n                  \"value\" : " + QByteArray::number(metres) +
                               "\n               },\n               \"duration\" : {\n                  \"text\" : \"" +
                               QByteArray::number(metres / 800 + 1) +
                               " mins\",\n                  \"value\" : " + QByteArray::number(metres * 3 / 40) +
                               "\n               },\n               \"status\" : \"OK\"\n            }";
    return HttpResponse::json(matrixReply(destinations, origins, element, "OK"));
}

} // namespace

void registerMapsRoutes(DevService &service)
{
    service.addRoute("GET", QStringLiteral("/maps/api/place/autocomplete/json"), [](const HttpRequest &request) {
        // Like the real service: a request without a key is denied, with status 200.
        if (request.queryValue(QStringLiteral("key")).isEmpty())
            return HttpResponse::json(R"({"predictions":[],"status":"REQUEST_DENIED"})");
        QList<QByteArray> predictions;
        int n = 0;
        for (const QString &address : demoAddresses) {
            if (!matches(address, request.queryValue(QStringLiteral("input"))))
                continue;
            predictions.append("{\"description\":" + jsonQuoted(address) + ",\"place_id\":\"demo-place-" +
                               QByteArray::number(++n) + "\"}");
        }
        const QByteArray status = predictions.isEmpty() ? "ZERO_RESULTS" : "OK";
        return HttpResponse::json("{\"predictions\":[" + predictions.join(',') + "],\"status\":\"" + status + "\"}");
    });
    service.addRoute("GET", QStringLiteral("/maps/api/distancematrix/json"), distanceMatrix);
}
