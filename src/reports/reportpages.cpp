/*
 * Connects the report screens to the application. The overloads that take seams register a factory
 * which builds a page from its arguments, and the AppContext overload fills those seams from the
 * application's services and settings before calling them. mileageExportOn turns the mileage run
 * into the hook that the exports screen gets through its seams.
 */
#include "reports/reportpages.h"

#include "foundation/shell/appcontext.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "reports/depensepage.h"
#include "reports/depenseseams.h"
#include "reports/exportpage.h"
#include "reports/exportseams.h"
#include "reports/localbackuppage.h"
#include "reports/mileageexport.h"

void installReportPages(PageRegistry &pages, const ExportSeams &seams)
{
    // The factory keeps its own copy of the seams, as it runs long after the caller's object is
    // gone.
    pages.install<ExportPageArgs>(
        [seams](Session &s, const ExportPageArgs &a) -> QWidget * { return new ExportPage(s, a, seams); });
}

void installReportPages(PageRegistry &pages, const DepenseSeams &seams)
{
    pages.install<DepensePageArgs>(
        [seams](Session &s, const DepensePageArgs &a) -> QWidget * { return new DepensePage(s, a, seams); });
}

MileageExportHook mileageExportOn(const QUrl &mapsBaseUrl, const QString &mapsKey)
{
    // The address and the key are copied into the hook, which outlives this call. A job must carry
    // a web service, since the pointer is dereferenced unchecked.
    return [mapsBaseUrl, mapsKey](const MileageJob &job, std::function<void(const MileageOutcome &)> done) {
        mileageExportText(*job.webService, mapsBaseUrl, mapsKey, job.license, job.params.adresseInitiale(),
                          job.dateDebut, job.dateFin, job.idToiletteur, job.context, job.progress,
                          [done](const MileageExport::Outcome &o) {
                              MileageOutcome out;
                              // This run never writes a file, so the last branch stands for
                              // Failed. Exactly one of the three texts is set from the result.
                              if (o.kind == MileageExport::Outcome::Kind::Text)
                                  out.text = o.text;
                              else if (o.kind == MileageExport::Outcome::Kind::AddressErrors)
                                  out.addressErrors = o.text;
                              else
                                  out.failure = o.text;
                              done(out);
                          });
    };
}

void installReportPages(PageRegistry &pages, AppContext &app)
{
    // The settings are copied at this moment; a later change to them does not reach pages opened
    // afterwards.
    ExportSeams seams;
    seams.webService = app.webService;
    seams.storageBaseUrl = app.settings.storageBaseUrl;
    seams.storageBucket = app.settings.storageBucket;
    seams.clock = app.clock;
    seams.mileageExport = mileageExportOn(app.settings.mapsBaseUrl, app.settings.mapsKey);
    installReportPages(pages, seams);

    DepenseSeams depenses;
    depenses.webService = app.webService;
    depenses.mapsBaseUrl = app.settings.mapsBaseUrl;
    depenses.mapsKey = app.settings.mapsKey;
    depenses.storageBaseUrl = app.settings.storageBaseUrl;
    depenses.storageBucket = app.settings.storageBucket;
    depenses.clock = app.clock;
    installReportPages(pages, depenses);
    // The offline viewer is not registered by an argument type: it needs just two texts, so the
    // application gets a function that builds it.
    app.makeLocalBackupPage = [](const QString &localBackup, const QString &mapApp) -> QWidget * {
        return new LocalBackupPage(localBackup, mapApp);
    };
}
