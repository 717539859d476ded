#pragma once

#include <QString>
#include <QUrl>

#include "platform/system/screenclock.h"

class WebService;

// What the service, breed and settings screens take from the program
// besides the session: the web service, the clock (today's date of the time
// picker) and the maps service of the address row.
struct CatalogueSeams {
    WebService *webService = nullptr;
    ScreenClock *clock = &ScreenClock::system();
    QUrl mapsBaseUrl; // empty: the address row suggests nothing
    QString mapsKey;
};
