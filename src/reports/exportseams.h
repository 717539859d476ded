#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/records/paramappinfo.h"
#include "platform/system/screenclock.h"

class WebService;

// What the mileage export is given: the period, the groomer's id ("1001" all
// of them), the settings (their initial address is not empty), where to post,
// the object its replies are tied to, and what hears the legs done of all
// legs (after the appointments' load, then after each leg).
struct MileageJob {
    WebService *webService = nullptr;
    QString license;
    QString dateDebut;
    QString dateFin;
    QString idToiletteur;
    ParamAppInfo params;
    QObject *context = nullptr;
    std::function<void(int done, int total)> progress;
};

// How it ended: the file's text; or the addresses the maps service did not
// match (shown in the address dialog); or a failure, toasted. No file in the
// last two cases.
struct MileageOutcome {
    std::optional<QString> text;
    QString addressErrors;
    QString failure;
};

using MileageExportHook = std::function<void(const MileageJob &job, std::function<void(const MileageOutcome &)> done)>;

// What the exports screen takes from the program besides the session.
struct ExportSeams {
    WebService *webService = nullptr;
    QUrl storageBaseUrl; // empty: the expense file has no image links
    QString storageBucket;
    ScreenClock *clock = &ScreenClock::system();
    // The date picker: the chosen day, none when closed without one; empty:
    // the program's own dialog.
    std::function<void(QWidget *parent, const QDate &initial, const QString &help,
                       std::function<void(std::optional<QDate>)> done)>
        pickDate;
    // "Calcul Kilométrage": runs the export and calls done once, on the UI
    // thread. Empty until the mileage export is installed.
    MileageExportHook mileageExport;
};
