#pragma once

#include "foundation/core/result.h"
#include "mainscreen/startup/startupstate.h"
#include "platform/system/screenclock.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Form;
class MainCalendar;
class ServiceReply;

// The main screen's start-up and what keeps it current: the re-validation of
// the account key, then the settings, statuses, groomers and boarding
// groomers side by side, the waiting-list count, the display preferences and
// the first calendar load; the local backup, the version check, the refresh
// timer and the application's state; the log-out and the offline viewer. The
// account, groomers and settings it loads go into the screen's Session.
// A refused re-validation leaves the screen saying why, with the offline
// viewer and another account as its only ways on.
class StartupFlow : public QObject
{
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs() { return 5 * 60 * 1000; }
    static constexpr int resumeDelayMs() { return 500; }

    explicit StartupFlow(MainCalendar &screen);
    ~StartupFlow() override;

    const StartupState &state() const { return m_startup; }
    void setLatestVersion(const QString &version) { m_startup.latestVersion = version; }
    void setAppLifecycleState(Qt::ApplicationState state) { m_startup.appLifecycleState = state; }
    const ClockTimer *refreshTimer() const { return m_refreshTimer.get(); }

    void getData_validateLicenseKey();
    void getData_fillListToiletteuse();
    void getData_fillListToiletteurPension();
    void getStatut();
    void getNbListeAttente();
    void loadSharedPref();
    void getParamApp();
    void createLocalBackup();
    void getLatestVersion();

    void refreshTick();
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

private:
    void post(const QString &script, const Form &form, std::function<void(const ServiceReply &)> done);
    void showConnectionProblem(const QString &why);
    // The dialog after a refused re-validation: why, then the choices.
    void showConnectionChoices(const QString &why);
    // The text of the local backup, or why there is none to show.
    Result<QString> readLocalBackup() const;
    void showLocalBackup(const QString &text);
    void applyValidation(const QStringList &fields);
    // The backup's list of slots, as UTF-8, over the previous file.
    void writeLocalBackup(const QByteArray &utf8);

    MainCalendar &m_screen;
    StartupState m_startup;
    std::unique_ptr<ClockTimer> m_refreshTimer;
};
