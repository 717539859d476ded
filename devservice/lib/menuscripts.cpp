// Scripts of the calendar entry menus: the reminder of an animal, sent or
// cancelled. The status changes and messages are the appointment actions'.
// Refusals answer with a text holding "error", the word the menu tests.

#include "devservice/lib/devservice.h"

void registerMenuScripts(DevService &service)
{
    DemoStore &store = service.store();
    DevService *svc = &service;

    // deltaDate moves the reminder's date by that many days: "-365" puts it
    // a year back (cancelled), "0" keeps it (sent).
    service.addScript(QStringLiteral("updateAnimalRappel.php"), [&store, svc](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idAnimal"));
        const auto animal = std::find_if(store.animaux.begin(), store.animaux.end(),
                                         [&](const AnimalInfo &a) { return a.idAnimal() == id; });
        if (animal == store.animaux.end())
            return HttpResponse::text(QStringLiteral("error: animal introuvable"));
        const QString aEnvoyer = r.value(QStringLiteral("rappelAEnvoyer"));
        if (aEnvoyer != QLatin1String("0") && aEnvoyer != QLatin1String("1"))
            return HttpResponse::text(QStringLiteral("error: rappelAEnvoyer invalide"));
        bool ok = false;
        const int days = r.value(QStringLiteral("deltaDate")).toInt(&ok);
        if (!ok)
            return HttpResponse::text(QStringLiteral("error: deltaDate invalide"));
        animal->setRappelAEnvoyer(aEnvoyer);
        const QDate date = QDate::fromString(animal->dateRappel().left(10), Qt::ISODate);
        if (date.isValid())
            animal->setDateRappel(date.addDays(days).toString(Qt::ISODate));
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes"));
    });
}
