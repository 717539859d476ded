#pragma once

class PageRegistry;
struct AppContext;
struct ModeleHoraireSeams;

// Installs the salon configuration pages in the registry.
void installConfigurationPages(PageRegistry &pages, AppContext &app);
// The schedule template editor and the template application screen from
// their seams alone, for tests.
void installModeleHorairePages(PageRegistry &pages, const ModeleHoraireSeams &seams);
