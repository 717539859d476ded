#pragma once

#include "platform/system/screenclock.h"

class WebService;

// What the schedule template screens take from the program besides the
// session: the web service and the clock.
struct ModeleHoraireSeams {
    WebService *webService = nullptr;
    ScreenClock *clock = &ScreenClock::system();
};
