// The maps service's place autocompletion, on demo street addresses.

#include "devservice/lib/devservice.h"

#include "foundation/core/json.h"

namespace {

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
            predictions.append("{\"description\":" + jsonQuoted(address) + ",\"place_id\":\"demo-place-"
                               + QByteArray::number(++n) + "\"}");
        }
        const QByteArray status = predictions.isEmpty() ? "ZERO_RESULTS" : "OK";
        return HttpResponse::json("{\"predictions\":[" + predictions.join(',') + "],\"status\":\"" + status + "\"}");
    });
}
