#include "configuration/configurationpages.h"

#include "configuration/cataloguepages.h"
#include "foundation/shell/appcontext.h"
#include "foundation/shell/pageregistry.h"

void installConfigurationPages(PageRegistry &pages, AppContext &app)
{
    installCataloguePages(pages, app);
}
