#pragma once

// What a benchmark of the program's screens sets up around them: the web
// service at the stand-in's address, a memory secret store, a manual clock,
// preferences and a Documents folder in a folder of the benchmark's own,
// and the context the screens get. Undone when it goes.

#include <QDateTime>
#include <QDir>
#include <QUrl>

#include "foundation/io/files.h"
#include "foundation/service/webservice.h"
#include "foundation/settings/preferences.h"
#include "foundation/shell/appcontext.h"
#include "mainscreen/maincalendar.h"
#include "platform/secrets/secretstore.h"
#include "platform/system/processstart.h"
#include "platform/system/screenclock.h"
#include "support/benchsupport.h"

namespace bench
{

class AppSetup
{
public:
    AppSetup(const QUrl &baseUrl, const QString &folder, const QDateTime &now)
        : web(baseUrl), clock(now), prefs(QDir(folder).filePath(QStringLiteral("prefs.ini")))
    {
        // As the program's main() does.
        prepareProcess();
        Preferences::install(&prefs);
        setDocumentsFolder(QDir(folder).filePath(QStringLiteral("Documents")));
        app.webService = &web;
        app.secrets = &secrets;
        app.clock = &clock;
        app.followApplicationState = false;
        app.settings.webserviceBaseUrl = baseUrl;
        app.sendRecoveryMail = [](const QString &, const QString &, QObject *, MailSenders::Done) {};
    }
    ~AppSetup()
    {
        Preferences::install(nullptr);
        setDocumentsFolder(QString());
    }
    AppSetup(const AppSetup &) = delete;
    AppSetup &operator=(const AppSetup &) = delete;

    WebService web;
    MemorySecretStore secrets;
    ManualClock clock;
    Preferences prefs;
    AppContext app;
};

// Runs the event loop until the main screen has its groomers and statuses
// and its first calendar load has ended; false when ms pass first.
inline bool mainScreenStarted(MainCalendar *main, int ms)
{
    return waitFor(
        [main] {
            return !main->session().toiletteurs().isEmpty() && !main->calendar().state().listStatut.isEmpty() &&
                   !main->calendar().state().isLoading && !main->calendar().state().isRefreshing;
        },
        ms);
}

} // namespace bench
