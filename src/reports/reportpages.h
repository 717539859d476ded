#pragma once

#include "reports/exportseams.h"

class PageRegistry;
struct AppContext;
struct DepenseSeams;
struct ExportSeams;

// Installs the report pages (exports, expenses, the offline viewer).
void installReportPages(PageRegistry &pages, AppContext &app);
// The exports screen's mileage export, one distance at a time on the maps
// service at mapsBaseUrl.
MileageExportHook mileageExportOn(const QUrl &mapsBaseUrl, const QString &mapsKey);
// The exports screen from its seams alone, for tests.
void installReportPages(PageRegistry &pages, const ExportSeams &seams);
// The expense editor from the seams alone, for tests.
void installReportPages(PageRegistry &pages, const DepenseSeams &seams);
