#pragma once

class PageRegistry;
struct AppContext;
struct EditorSeams;

// Installs the editors' pages (the appointment and non-availability editors) in the registry.
void installEditorPages(PageRegistry &pages, const AppContext &app);
// The same from the seams alone, for tests.
void installEditorPages(PageRegistry &pages, const EditorSeams &seams);
