#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

#include "foundation/core/result.h"
#include "foundation/records/statutinfo.h"
#include "foundation/records/toiletteurinfo.h"
#include "mainscreen/calendar/calendardisplay.h"
#include "mainscreen/startup/startupstate.h"
#include "platform/system/screenclock.h"

class Form;
class SecretStore;
class ServiceReply;
class Session;
class WebService;

// The main screen's start-up and what keeps it current: the re-validation of
// the account key, then the settings, statuses, groomers and boarding
// groomers side by side, the waiting-list count, the display preferences and
// the first calendar load; the local backup, the version check, the refresh
// timer and the application's state; the log-out and the offline viewer. The
// account, groomers and settings it loads go into the screen's Session; what
// the other areas take from it, it says by signals the screen wires.
// A refused re-validation leaves the screen saying why, with the offline
// viewer and another account as its only ways on.
class StartupFlow : public QObject
{
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs() { return 5 * 60 * 1000; }
    static constexpr int resumeDelayMs() { return 500; }

    // What the start-up reaches outside the screen.
    struct Services {
        WebService &webService;
        ScreenClock &clock;
        SecretStore &secrets;
        // The installation's placeholder credential, for the re-validation only.
        QString placeholderCredential;
        QUrl brandImageUrl;
        std::function<QWidget *(const QString &localBackup, const QString &mapApp)> makeLocalBackupPage;
    };

    // screen: what its requests live with and its dialogs open over; display:
    // the calendar's, which the preferences start from.
    StartupFlow(Services services, Session &session, const CalendarDisplay &display, QWidget &screen);
    ~StartupFlow() override;

    const StartupState &state() const { return m_startup; }
    const ClockTimer *refreshTimer() const { return m_refreshTimer.get(); }

    // The re-validation of the account key, and every load after it.
    void start();
    void reloadSettings();
    void reloadAttenteCount();
    void saveLocalBackup();
    void checkLatestVersion();
    // The platform's lifecycle notifications; tests call it directly.
    void didChangeAppLifecycleState(Qt::ApplicationState state);

    void logout();
    // The offline viewer on the local backup; says so when there is none to read.
    void openLocalBackupPage();
    // The ways on after a refused re-validation.
    void openOfflineAfterRefusal();
    void askOtherAccount();

signals:
    // The account key is gone: whoever opened the screen takes over.
    void loggedOut();
    // Its state changed: the screen shows it again.
    void changed();
    // Nothing more will load: no reply will end the calendar's overlay.
    void loadingAbandoned();
    void statutsLoaded(const QList<StatutInfo> &statuts);
    // The groomers, before the session holds them, then the one to show.
    void toiletteursLoaded(const QList<ToiletteurInfo> &toiletteurs);
    void toiletteurChosen(const QString &prenom, const QString &id);
    // The display the preferences give, shown first with the view it had;
    // then the view last chosen (by its stored name) and the groomer.
    void preferencesRead(const CalendarDisplay &display, const QString &viewName, const QString &nomToiletteur);
    void attenteCountLoaded(int count);
    // The settings' load ended, either way: the calendar's hours follow the
    // settings held. Then checkLatestVersion() when they changed.
    void settingsLoadEnded();
    // Every refresh interval; the refresh itself is the shown tab's.
    void refreshDue();
    // The application came back to the foreground.
    void resumed();

private:
    void post(const QString &script, const Form &form, std::function<void(const ServiceReply &)> done);
    void applyValidation(const QStringList &fields);
    void loadToiletteurs();
    void loadToiletteursPension();
    void loadStatuts();
    void readPreferences();
    void showConnectionProblem(const QString &why);
    // The dialog after a refused re-validation: why, then the choices.
    void showConnectionChoices(const QString &why);
    // The text of the local backup, or why there is none to show.
    Result<QString> readLocalBackup() const;
    void showLocalBackup(const QString &text);
    // The backup's list of slots, as UTF-8, over the previous file.
    void writeLocalBackup(const QByteArray &utf8);

    Services m_services;
    Session &m_session;
    const CalendarDisplay &m_display;
    QWidget &m_screen;
    StartupState m_startup;
    std::unique_ptr<ClockTimer> m_refreshTimer;
};
