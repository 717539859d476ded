#include "clients/clientpages.h"

#include "clients/animalpage.h"
#include "clients/clientseams.h"
#include "clients/waitinglist/attentepage.h"
#include "foundation/shell/appcontext.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"

void installClientPages(PageRegistry &pages, const ClientSeams &seams)
{
    pages.install<AnimalPageArgs>(
        [seams](Session &s, const AnimalPageArgs &a) -> QWidget * { return new AnimalPage(s, a, seams); });
    pages.install<AttentePageArgs>(
        [seams](Session &s, const AttentePageArgs &a) -> QWidget * { return new AttentePage(s, a, seams); });
}

void installClientPages(PageRegistry &pages, const AppContext &app)
{
    ClientSeams seams;
    seams.webService = app.webService;
    seams.storageBaseUrl = app.settings.storageBaseUrl;
    seams.storageBucket = app.settings.storageBucket;
    seams.clock = app.clock;
    seams.mapsBaseUrl = app.settings.mapsBaseUrl;
    seams.mapsKey = app.settings.mapsKey;
    installClientPages(pages, seams);
}
