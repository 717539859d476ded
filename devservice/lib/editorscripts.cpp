// Scripts of the appointment editor: the records it opens (appointment,
// client, waiting-list entry), the client list, the breeds, a client's
// animals and the services of a breed and groomer. An appointment's extras
// are answered with the actions' scripts.

#include <QImage>
#include <QPainter>

#include "devservice/lib/devservice.h"
#include "foundation/text/accents.h"

namespace
{

template <class R, class Pred> QList<R> editorFirstWhere(const QList<R> &list, Pred pred)
{
    for (const R &record : list) {
        if (pred(record))
            return {record};
    }
    return {};
}

QByteArray photoPng()
{
    QImage image(160, 120, QImage::Format_ARGB32);
    image.fill(QColor(0xFFF3E5F5));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xFF8D6E63));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(50, 30, 60, 60));
    painter.drawEllipse(QRect(40, 20, 25, 35));
    painter.drawEllipse(QRect(95, 20, 25, 35));
    painter.end();
    return encodedImage(image, "PNG");
}

} // namespace

void registerEditorScripts(DevService &service)
{
    DemoStore &store = service.store();

    // The demo animal photo that only the storage holds.
    for (const AnimalInfo &a : std::as_const(store.animaux)) {
        for (const QString &name : {a.image1(), a.image2()}) {
            const QString object = QStringLiteral("brevane/") + store.params.idSalon() + QLatin1Char('/') + name;
            if (!name.isEmpty() && !store.storageObjects.contains(object))
                store.storageObjects.insert(object, DemoStore::StoredObject{photoPng(), "image/png"});
        }
    }

    service.addScript(QStringLiteral("getCaseHoraireByIdV3.php"), [&store](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idCaseHoraire"));
        return jsonList(editorFirstWhere(store.cases, [&id](const CaseHoraire &c) { return c.idCaseHoraire() == id; }));
    });

    service.addScript(QStringLiteral("getClientById.php"), [&store](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idClient"));
        return jsonList(editorFirstWhere(store.clients, [&id](const ClientInfo &c) { return c.idClient() == id; }));
    });

    service.addScript(QStringLiteral("getAttenteByIdV1.php"), [&store](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idAttente"));
        return jsonList(editorFirstWhere(store.attentes, [&id](const AttenteInfo &a) { return a.idAttente() == id; }));
    });

    // Every client, inactive ones too, in the store's order; a search text
    // keeps those whose names, numbers or animals hold it.
    service.addScript(QStringLiteral("searchClientV2.php"), [&store](const DevService::ScriptRequest &r) {
        const QString search = r.value(QStringLiteral("search")).trimmed();
        QList<ClientInfo> found;
        for (const ClientInfo &c : std::as_const(store.clients)) {
            if (search.isEmpty() ||
                foldedContains(c.prenomClient() + QLatin1Char(' ') + c.nomClient() + QLatin1Char(' ') + c.telCell() +
                                   QLatin1Char(' ') + c.telMaison() + QLatin1Char(' ') + c.animaux(),
                               search))
                found.append(c);
        }
        return jsonList(found);
    });

    service.addScript(QStringLiteral("getRace.php"),
                      [&store](const DevService::ScriptRequest &) { return jsonList(store.races); });

    // The client's animals, then (addNew "1") the entry for a new animal,
    // whose id "-1" stands for all of the client's animals.
    service.addScript(QStringLiteral("getAnimalFromClientV2.php"), [&store](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idClient"));
        QList<AnimalInfo> found;
        for (const AnimalInfo &a : std::as_const(store.animaux)) {
            if (a.idClient() == id)
                found.append(a);
        }
        if (r.value(QStringLiteral("addNew")) == QLatin1String("1")) {
            AnimalInfo fresh;
            // "0" asks the appointment lists for all the client's animals;
            // "-1" would read as no animal chosen.
            fresh.setIdAnimal(QStringLiteral("0"));
            fresh.setIdClient(id);
            fresh.setNomAnimal(QStringLiteral("Nouvel animal"));
            fresh.setSoinsTempsExtra(QStringLiteral("0"));
            fresh.setTarifExtra(QStringLiteral("0.00"));
            found.append(fresh);
        }
        return jsonList(found);
    });

    // The services the breed lists, offered by the groomer (a service lists
    // its groomers, "" for all of them). An unknown breed has none.
    service.addScript(QStringLiteral("getSoinsByRaceToiletteur.php"), [&store](const DevService::ScriptRequest &r) {
        const QString idRace = r.value(QStringLiteral("idRace"));
        const QString toiletteur = QLatin1Char('[') + r.value(QStringLiteral("idToiletteur")) + QLatin1Char(']');
        const QList<RaceInfo> race =
            editorFirstWhere(store.races, [&idRace](const RaceInfo &b) { return b.idRace() == idRace; });
        QList<SoinsInfo> found;
        if (race.isEmpty())
            return jsonList(found);
        for (const SoinsInfo &s : std::as_const(store.soins)) {
            const bool forRace = race.first().soins().contains(QLatin1Char('[') + s.codeSoins() + QLatin1Char(']'));
            const bool byToiletteur = s.toiletteurs().isEmpty() || s.toiletteurs().contains(toiletteur);
            if (forRace && byToiletteur)
                found.append(s);
        }
        return jsonList(found);
    });
}
