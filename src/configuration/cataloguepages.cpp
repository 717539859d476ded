/*
 * Registers the factories of the service, breed and settings pages, each keyed by its argument
 * type. The overload taking the application context copies the needed services and settings into a
 * CatalogueSeams, then goes through the other overload.
 */
#include "configuration/cataloguepages.h"

#include "configuration/catalogueseams.h"
#include "configuration/paramapppage.h"
#include "configuration/racepage.h"
#include "configuration/soinspage.h"
#include "foundation/shell/appcontext.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"

void installCataloguePages(PageRegistry &pages, const CatalogueSeams &seams)
{
    // Each factory holds its own copy of the seams, so the caller's object may go away after this
    // call; the web service and clock are plain pointers and must outlive the pages.
    pages.install<SoinsPageArgs>(
        [seams](Session &s, const SoinsPageArgs &a) -> QWidget * { return new SoinsPage(s, a, seams); });
    pages.install<RacePageArgs>(
        [seams](Session &s, const RacePageArgs &a) -> QWidget * { return new RacePage(s, a, seams); });
    pages.install<ParamAppPageArgs>(
        [seams](Session &s, const ParamAppPageArgs &a) -> QWidget * { return new ParamAppPage(s, a, seams); });
}

void installCataloguePages(PageRegistry &pages, const AppContext &app)
{
    CatalogueSeams seams;
    seams.webService = app.webService;
    seams.clock = app.clock;
    seams.mapsBaseUrl = app.settings.mapsBaseUrl;
    seams.mapsKey = app.settings.mapsKey;
    installCataloguePages(pages, seams);
}
