#pragma once

struct AppContext;

// Sets the factory of the calendar interactions that the main screen makes.
void installInteractions(AppContext &app);
