#pragma once

#include <QString>
#include <QUrl>

// What this installation must not hard-wire: service addresses, mail
// accounts, keys and fixed credentials. Read once at start from
// installation.ini in the application's configuration folder, or beside the
// executable. Secrets read here are never logged or shown.
class InstallationSettings
{
public:
    QUrl webserviceBaseUrl;

    QString smtpHost;
    int smtpPort = 465;
    QString smtpRecusAccount;   // sender of receipts
    QString smtpInfoAccount;    // sender of appointment mails
    QString smtpNoReplyAccount; // sender of the password-recovery mail
    QString smtpPassword;
    QString smtpCaFile; // extra CA certificates, for tests

    QUrl mapsBaseUrl;
    QString mapsKey;

    QUrl storageBaseUrl;
    QString storageBucket;

    QUrl downloadUrl;
    QUrl termsUrl;
    QUrl brandImageUrl;

    QString recoveryKey;   // the password recovery's fixed "key"
    QString recoveryToken; // and its fixed "token"

    // Sent as "username" and "password" by the session re-validation, which
    // is decided by the account key alone.
    QString placeholderCredential;

    // Reads the first installation.ini found; missing keys keep their defaults.
    static InstallationSettings load();
    static InstallationSettings fromFile(const QString &path);
    // Where load() looks, in order.
    static QStringList searchPaths();
};
