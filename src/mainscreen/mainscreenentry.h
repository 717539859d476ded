#pragma once

struct AppContext;

// Installs the main screen's maker in app: the login opens the main screen
// through it, and the main screen's log-out goes back to the welcome screen.
void installMainScreen(AppContext &app);
