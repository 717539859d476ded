/*
 * Finds the installation's INI file and copies its keys into a settings object returned by value.
 * load() walks the paths of searchPaths() in order and hands the first that exists to fromFile().
 * Files are not merged: once one is found, a later path is not consulted, even for keys the first
 * one lacks.
 */
#include "foundation/settings/installationsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QStringList InstallationSettings::searchPaths()
{
    QStringList paths;
    // The configuration folder named after the program alone, without the
    // organisation's folder the preferences go under: installations set up
    // before the organisation was named keep their file where it was.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // With an empty name the text would be "/installation.ini", an absolute path that
    // QDir::filePath() returns as it is, outside the configuration folder.
    if (!config.isEmpty() && !QCoreApplication::applicationName().isEmpty())
        paths.append(QDir(config).filePath(QCoreApplication::applicationName() + QStringLiteral("/installation.ini")));
    paths.append(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("installation.ini")));
    return paths;
}

InstallationSettings InstallationSettings::load()
{
    for (const QString &path : searchPaths()) {
        if (QFileInfo::exists(path))
            return fromFile(path);
    }
    return InstallationSettings();
}

InstallationSettings InstallationSettings::fromFile(const QString &path)
{
    QSettings ini(path, QSettings::IniFormat);
    InstallationSettings s;
    auto text = [&](const char *key) { return ini.value(QLatin1String(key)).toString(); };
    auto url = [&](const char *key) { return QUrl(text(key)); };

    s.webserviceBaseUrl = url("webservice/baseUrl");
    // Resolving a relative URL replaces what follows the base's last slash, so the path "/app"
    // becomes "/app/" and an empty path "/". An empty URL stays empty.
    if (!s.webserviceBaseUrl.isEmpty() && !s.webserviceBaseUrl.path().endsWith(QLatin1Char('/')))
        s.webserviceBaseUrl.setPath(s.webserviceBaseUrl.path() + QLatin1Char('/'));
    s.smtpHost = text("smtp/host");
    // Repeats the field's own initialiser, which this assignment overwrites even when the key is
    // missing; change both together.
    s.smtpPort = ini.value(QStringLiteral("smtp/port"), 465).toInt();
    s.smtpRecusAccount = text("smtp/receiptsAccount");
    s.smtpInfoAccount = text("smtp/infoAccount");
    s.smtpNoReplyAccount = text("smtp/noReplyAccount");
    s.smtpPassword = text("smtp/password");
    s.smtpCaFile = text("smtp/caFile");
    s.mapsBaseUrl = url("maps/baseUrl");
    s.mapsKey = text("maps/key");
    s.storageBaseUrl = url("storage/baseUrl");
    s.storageBucket = text("storage/bucket");
    s.downloadUrl = url("links/download");
    s.termsUrl = url("links/terms");
    s.brandImageUrl = url("links/brandImage");
    s.recoveryKey = text("recovery/key");
    s.recoveryToken = text("recovery/token");
    s.placeholderCredential = text("session/placeholderCredential");
    return s;
}
