/*
 * Registers one factory per argument type, so that animal, waiting-list or client arguments lead
 * to the matching page. The overload taking the application context just fills a ClientSeams and
 * passes it to the other overload, which does the installing.
 */
#include "clients/clientpages.h"

#include "clients/animalpage.h"
#include "clients/attente/attentepage.h"
#include "clients/clientpage.h"
#include "clients/clientseams.h"
#include "foundation/shell/appcontext.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"

void installClientPages(PageRegistry &pages, const ClientSeams &seams)
{
    pages.install<AnimalPageArgs>(
        [seams](Session &s, const AnimalPageArgs &a) -> QWidget * { return new AnimalPage(s, a, seams); });
    pages.install<AttentePageArgs>(
        [seams](Session &s, const AttentePageArgs &a) -> QWidget * { return new AttentePage(s, a, seams); });
    // The client screen opens the animal screen, the appointment list and
    // the appointment editor through the same registry.
    const PageRegistry *registry = &pages;
    // ClientPage keeps the registry by reference, so the registry must outlive the pages built
    // here; the seams are copied into the factory.
    pages.install<ClientPageArgs>([seams, registry](Session &s, const ClientPageArgs &a) -> QWidget * {
        return new ClientPage(s, a, seams, *registry);
    });
}

void installClientPages(PageRegistry &pages, const AppContext &app)
{
    // pickImage stays empty, which selects the system's dialog.
    ClientSeams seams;
    seams.webService = app.webService;
    seams.storageBaseUrl = app.settings.storageBaseUrl;
    seams.storageBucket = app.settings.storageBucket;
    seams.mapsBaseUrl = app.settings.mapsBaseUrl;
    seams.mapsKey = app.settings.mapsKey;
    seams.clock = app.clock;
    installClientPages(pages, seams);
}
