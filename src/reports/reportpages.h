#pragma once

class PageRegistry;
struct AppContext;

// Installs the report pages (exports, expenses, the offline viewer).
void installReportPages(PageRegistry &pages, AppContext &app);
