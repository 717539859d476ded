#pragma once

class PageRegistry;
struct AppContext;
struct EditorSeams;

// Installs the editors' pages (the appointment and non-availability
// editors, the appointment lists) in the registry and the editors' actions
// in the context.
void installEditorPages(PageRegistry &pages, AppContext &app);
// The same from the seams alone, for tests.
void installEditorPages(PageRegistry &pages, const EditorSeams &seams);
// The functions that are not pages: the day total and the appointment
// action menu, each reaching the main screen's Session from its context.
void installEditorActions(AppContext &app);
