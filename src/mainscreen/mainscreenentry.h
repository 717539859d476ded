#pragma once

#include <functional>

class QWidget;
struct AppContext;

// Installs the main screen's maker in app: the login opens the main screen
// through it. The main screen's log-out clears the page stack to the screen
// firstScreen makes, which the program chooses.
void installMainScreen(AppContext &app, std::function<QWidget *()> firstScreen);
