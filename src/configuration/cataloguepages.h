#pragma once

class PageRegistry;
struct AppContext;
struct CatalogueSeams;

// Installs the service editor, the breed editor and the settings screen.
void installCataloguePages(PageRegistry &pages, const AppContext &app);
// The same from the seams alone, for tests.
void installCataloguePages(PageRegistry &pages, const CatalogueSeams &seams);
