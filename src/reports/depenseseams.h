#pragma once

#include <QString>
#include <QUrl>

#include "platform/system/screenclock.h"

class WebService;

// What the expense editor and the mileage export take from the program
// besides the session: the web service, the maps service, where the photos
// are stored, and the clock.
struct DepenseSeams {
    WebService *webService = nullptr;
    QUrl mapsBaseUrl; // empty: no suggestion and no distance is asked
    QString mapsKey;
    QUrl storageBaseUrl; // empty: no photo goes to or comes from the cloud
    QString storageBucket;
    ScreenClock *clock = &ScreenClock::system();
};
