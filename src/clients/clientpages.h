#pragma once

class PageRegistry;
struct AppContext;
struct ClientSeams;

// Installs the client screens' pages (the animal and waiting-list screens) in the registry.
void installClientPages(PageRegistry &pages, const AppContext &app);
// The same from the seams alone, for tests.
void installClientPages(PageRegistry &pages, const ClientSeams &seams);
