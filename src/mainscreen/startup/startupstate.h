#pragma once

#include <QString>
#include <optional>

// What the start-up and the timers keep: the re-validation's credential, the
// version check's answer, the last local backup and the application's state.
struct StartupState {
    // The installation's placeholder credential, for the re-validation only.
    QString username;
    QString password;
    QString latestVersion;
    QString savedBackup = QStringLiteral("2000-01-01 00:00");
    Qt::ApplicationState appLifecycleState = Qt::ApplicationActive;
    // Why the account key could not be re-validated; the screen then offers
    // only the ways on (the offline viewer, another account).
    std::optional<QString> refusal;
};
