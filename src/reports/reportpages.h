#pragma once

class PageRegistry;
struct AppContext;
struct ExpenseSeams;
struct ExportSeams;

// Installs the report pages (exports, expenses, the offline viewer).
void installReportPages(PageRegistry &pages, AppContext &app);
// The exports screen from its seams alone, for tests.
void installReportPages(PageRegistry &pages, const ExportSeams &seams);
// The expense editor from the seams alone, for tests.
void installReportPages(PageRegistry &pages, const ExpenseSeams &seams);
