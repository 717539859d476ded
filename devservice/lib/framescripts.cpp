// Scripts of the main screen's frame: the boarding slots of a date range.

#include <QSet>

#include "devservice/lib/devservice.h"
#include "foundation/core/json.h"

namespace
{

QDate dateField(const DevService::ScriptRequest &request, const char *name)
{
    return QDate::fromString(request.value(QLatin1String(name)).left(10), Qt::ISODate);
}

// The last day a slot touches: a stay ending past 24 runs into later days.
QDate lastDayOf(const CaseHoraire &slot, const QDate &day)
{
    bool ok = false;
    const double fin = slot.hreFin().toDouble(&ok);
    return ok && fin > 24 ? day.addDays(qint64(fin / 24)) : day;
}

} // namespace

void registerFrameScripts(DevService &service)
{
    DemoStore &store = service.store();

    // Every slot of the boarding groomers that touches the range, stays that
    // began before it included.
    service.addScript(QStringLiteral("getCaseHorairePension_V1.php"), [&store](const DevService::ScriptRequest &r) {
        const QDate from = dateField(r, "dateDebut");
        const QDate to = dateField(r, "dateFin");
        if (!from.isValid() || !to.isValid())
            return HttpResponse::text(QStringLiteral("error: dates invalides"));
        QSet<QString> pension;
        for (const ToiletteurInfo &t : std::as_const(store.toiletteursPension))
            pension.insert(t.idToiletteur());
        QList<JsonFields> objects;
        for (const CaseHoraire &c : std::as_const(store.cases)) {
            if (!pension.contains(c.idToiletteur()))
                continue;
            const QDate day = QDate::fromString(c.dateJour().left(10), Qt::ISODate);
            if (day.isValid() && day <= to && lastDayOf(c, day) >= from)
                objects.append(c.toJson());
        }
        return HttpResponse::json(jsonArrayText(objects));
    });
}
