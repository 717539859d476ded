#pragma once

#include <QString>
#include <QUrl>

class WebService;

// What the editors take from the program besides the session: the web
// service, where the photos are stored and the maps service.
struct EditorSeams {
    WebService *webService = nullptr;
    QUrl storageBaseUrl; // empty: no photo is fetched
    QString storageBucket;
    QUrl mapsBaseUrl; // empty: the address field suggests nothing
    QString mapsKey;
};
