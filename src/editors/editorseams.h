#pragma once

#include <QString>
#include <QUrl>

class WebService;

// What the editors take from the program besides the session: the web
// service and where the photos are stored.
struct EditorSeams {
    WebService *webService = nullptr;
    QUrl storageBaseUrl; // empty: no photo is fetched
    QString storageBucket;
};
