/*
 * Ties argument types to screens: the registry is given a factory for each schedule page, and the
 * catalogue pages come from their own installer.
 */
#include "configuration/configurationpages.h"

#include "configuration/cataloguepages.h"
#include "configuration/configurationseams.h"
#include "configuration/horairepage.h"
#include "configuration/modelehorairepage.h"
#include "foundation/shell/appcontext.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"

void installModeleHorairePages(PageRegistry &pages, const ModeleHoraireSeams &seams)
{
    // Captured by copy, since the caller passes a temporary; the service and clock it points to
    // must outlive the registered factories.
    pages.install<ModeleHorairePageArgs>([seams](Session &s, const ModeleHorairePageArgs &a) -> QWidget * {
        return new ModeleHorairePage(s, a, seams);
    });
    pages.install<HorairePageArgs>(
        [seams](Session &s, const HorairePageArgs &a) -> QWidget * { return new HorairePage(s, a, seams); });
}

void installConfigurationPages(PageRegistry &pages, AppContext &app)
{
    installCataloguePages(pages, app);
    installModeleHorairePages(pages, ModeleHoraireSeams{app.webService, app.clock});
}
