#include "reports/reportpages.h"

#include "foundation/shell/appcontext.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "reports/exportpage.h"
#include "reports/exportseams.h"

void installReportPages(PageRegistry &pages, const ExportSeams &seams)
{
    pages.install<ExportPageArgs>(
        [seams](Session &s, const ExportPageArgs &a) -> QWidget * { return new ExportPage(s, a, seams); });
}

void installReportPages(PageRegistry &pages, AppContext &app)
{
    ExportSeams seams;
    seams.webService = app.webService;
    seams.storageBaseUrl = app.settings.storageBaseUrl;
    seams.storageBucket = app.settings.storageBucket;
    seams.clock = app.clock;
    // The mileage export's hook: seams.mileageExport, set here by its module.
    installReportPages(pages, seams);
}
