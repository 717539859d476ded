#include "reports/reportpages.h"

#include "foundation/shell/appcontext.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "reports/depensepage.h"
#include "reports/expenseseams.h"
#include "reports/localbackuppage.h"

void installReportPages(PageRegistry &pages, const ExpenseSeams &seams)
{
    pages.install<DepensePageArgs>(
        [seams](Session &s, const DepensePageArgs &a) -> QWidget * { return new DepensePage(s, a, seams); });
}

void installReportPages(PageRegistry &pages, AppContext &app)
{
    ExpenseSeams seams;
    seams.webService = app.webService;
    seams.mapsBaseUrl = app.settings.mapsBaseUrl;
    seams.mapsKey = app.settings.mapsKey;
    seams.storageBaseUrl = app.settings.storageBaseUrl;
    seams.storageBucket = app.settings.storageBucket;
    seams.clock = app.clock;
    installReportPages(pages, seams);
    app.makeLocalBackupPage = [](const QString &localBackup, const QString &mapApp) -> QWidget * {
        return new LocalBackupPage(localBackup, mapApp);
    };
}
