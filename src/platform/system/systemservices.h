#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

// What the program asks of the desktop: opening a link or a file with its
// default application, and the clipboard. The program reaches the desktop only
// through the installed instance, so tests can record instead of launching.
class SystemServices
{
public:
    virtual ~SystemServices();

    // False when the system cannot open the address.
    virtual bool openUrl(const QUrl &url) = 0;
    // Hands a local file to the default application of its type.
    virtual bool openFile(const QString &path, const QString &mimeType) = 0;
    virtual void setClipboardText(const QString &text) = 0;
    virtual QString clipboardText() const = 0;

    // The installed instance; the desktop one unless a test installed another.
    static SystemServices &instance();
    // Installs services (not owned); nullptr goes back to the desktop.
    static void install(SystemServices *services);
};

// The real desktop: QDesktopServices and the application's clipboard.
class DesktopServices : public SystemServices
{
public:
    bool openUrl(const QUrl &url) override;
    bool openFile(const QString &path, const QString &mimeType) override;
    void setClipboardText(const QString &text) override;
    QString clipboardText() const override;
};

// Launches nothing: keeps what was asked, in order. Installs itself for its
// lifetime.
class RecordingSystemServices : public SystemServices
{
public:
    RecordingSystemServices();
    ~RecordingSystemServices() override;

    bool openUrl(const QUrl &url) override;
    bool openFile(const QString &path, const QString &mimeType) override;
    void setClipboardText(const QString &text) override;
    QString clipboardText() const override;

    QList<QUrl> openedUrls;
    QList<QPair<QString, QString>> openedFiles; // path, MIME type
    QStringList clipboardHistory;
    bool canOpen = true; // what openUrl and openFile answer

private:
    SystemServices *m_previous = nullptr;
    QString m_clipboard;
};
