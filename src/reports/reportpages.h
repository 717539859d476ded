#pragma once

class PageRegistry;
struct AppContext;
struct ExpenseSeams;

// Installs the report pages (exports, expenses, the offline viewer).
void installReportPages(PageRegistry &pages, AppContext &app);
// The expense editor from the seams alone, for tests.
void installReportPages(PageRegistry &pages, const ExpenseSeams &seams);
