#include "configuration/configurationpages.h"

#include "foundation/shell/appcontext.h"
#include "foundation/shell/pageregistry.h"

void installConfigurationPages(PageRegistry &pages, AppContext &app)
{
    (void)pages;
    (void)app;
}
