// Scripts of the exports screen: the stored queries, the client list, the
// expenses of a period and the stored-query results. The stand-in never runs
// the query text it is sent: it tells which stored query the text was made
// from and answers that query's canned rows.

#include <QRegularExpression>
#include <QStringConverter>
#include <algorithm>

#include "devservice/lib/devservice.h"

namespace
{

// Whether text is the query with its placeholders filled in.
bool filledFrom(const RequeteInfo &query, const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("@param[1-6]"));
    QStringList literal;
    for (const QString &piece : query.requeteSql().split(placeholder))
        literal.append(QRegularExpression::escape(piece));
    const QRegularExpression shape(QStringLiteral("^") + literal.join(QStringLiteral("(.*)")) + QStringLiteral("$"),
                                   QRegularExpression::DotMatchesEverythingOption);
    return shape.match(text).hasMatch();
}

QDate reportDateField(const DevService::ScriptRequest &r, const char *name)
{
    return QDate::fromString(r.value(QLatin1String(name)), Qt::ISODate);
}

} // namespace

void registerReportScripts(DevService &service)
{
    DemoStore &store = service.store();

    service.addScript(QStringLiteral("getRequete.php"),
                      [&store](const DevService::ScriptRequest &) { return jsonList(store.requetes); });

    // Every client for an empty search, else those whose names hold it.
    service.addScript(QStringLiteral("searchClientExtract.php"), [&store](const DevService::ScriptRequest &r) {
        const QString search = r.value(QStringLiteral("search")).trimmed();
        QList<ClientInfo> found;
        for (const ClientInfo &c : store.clients) {
            if (search.isEmpty() || c.nomClient().contains(search, Qt::CaseInsensitive) ||
                c.prenomClient().contains(search, Qt::CaseInsensitive))
                found.append(c);
        }
        return jsonList(found);
    });

    // Oldest first, both dates included.
    service.addScript(QStringLiteral("getStatsDepense.php"), [&store](const DevService::ScriptRequest &r) {
        const QDate from = reportDateField(r, "dateDebut");
        const QDate to = reportDateField(r, "dateFin");
        if (!from.isValid() || !to.isValid())
            return HttpResponse::text(QStringLiteral("error: dates invalides"), 400);
        QList<DepenseInfo> found;
        for (const DepenseInfo &d : store.depenses) {
            const QDate day = QDate::fromString(d.dateDepense().left(10), Qt::ISODate);
            if (day >= from && day <= to)
                found.append(d);
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const DepenseInfo &a, const DepenseInfo &b) { return a.dateDepense() < b.dateDepense(); });
        return jsonList(found);
    });

    // The rows in ISO-8859-1, as the service sends them.
    service.addScript(QStringLiteral("getStatsCustom.php"), [&store](const DevService::ScriptRequest &r) {
        const QString custom = r.value(QStringLiteral("custom"));
        for (const RequeteInfo &q : store.requetes) {
            if (!filledFrom(q, custom))
                continue;
            auto encode = QStringEncoder(QStringConverter::Latin1);
            const QByteArray rows = encode(store.requeteRows.value(q.idRequete()));
            return HttpResponse::bytes(rows, "text/plain; charset=ISO-8859-1");
        }
        return HttpResponse::text(QStringLiteral("error: requête inconnue"), 400);
    });
}
