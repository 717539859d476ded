#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "platform/system/screenclock.h"

class WebService;

// What the client screens take from the program besides the session: the
// web service, where the photos are stored, the clock, and the image file
// picker (tests give the picked path instead of a dialog).
struct ClientSeams {
    WebService *webService = nullptr;
    QUrl storageBaseUrl; // empty: no photo goes to or comes from the cloud
    QString storageBucket;
    QUrl mapsBaseUrl; // empty: the address field offers no suggestions
    QString mapsKey;
    ScreenClock *clock = &ScreenClock::system();
    // The picked image file, "" when cancelled; empty: the system's dialog.
    std::function<QString(QWidget *parent)> pickImage;
};
