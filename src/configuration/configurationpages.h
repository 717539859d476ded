#pragma once

class PageRegistry;
struct AppContext;

// Installs the salon configuration pages in the registry.
void installConfigurationPages(PageRegistry &pages, AppContext &app);
