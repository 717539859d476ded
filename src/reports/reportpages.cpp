#include "reports/reportpages.h"

#include "foundation/shell/appcontext.h"
#include "foundation/shell/pageregistry.h"

void installReportPages(PageRegistry &pages, AppContext &app)
{
    (void)pages;
    (void)app;
}
