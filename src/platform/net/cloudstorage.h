#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

// The cloud file storage of the photos, over its REST routes: public download
// address "<base>/v0/b/<bucket>/o/<object path, url-encoded>?alt=media",
// upload by POST to ".../o?name=<object path>", removal by DELETE of the
// object's address. Address and bucket come from the installation settings.
class CloudStorage : public QObject
{
    Q_OBJECT
public:
    // ok false: error says why (transport failure, status, unreadable or
    // unwritable file, refused object path).
    using Done = std::function<void(bool ok, const QString &error)>;

    CloudStorage(const QUrl &baseUrl, const QString &bucket, QObject *parent = nullptr);

    QUrl baseUrl() const { return m_baseUrl; }
    QString bucket() const { return m_bucket; }

    // Slash-separated names, none empty, "." or "..", no backslash or control
    // character.
    static bool isValidObjectPath(const QString &objectPath);

    // The public download address of an object.
    QUrl downloadUrl(const QString &objectPath) const;

    // GETs the object and writes it to localPath; on any failure the file
    // that was there stays as it was.
    void download(const QString &objectPath, const QString &localPath, QObject *context, Done done = {});
    // Stores the local file under objectPath.
    void upload(const QString &localPath, const QString &objectPath, QObject *context, Done done = {});
    void remove(const QString &objectPath, QObject *context, Done done = {});

private:
    QString bucketRoot() const;
    void later(QObject *context, Done done, const QString &error);

    QUrl m_baseUrl;
    QString m_bucket;
};
