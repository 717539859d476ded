/*
 * Sends requests for links, files and the clipboard to the installed SystemServices, or to a
 * single DesktopServices when none is. The pointer is shared by the whole process and not owned,
 * so an installed object must live until it is replaced. RecordingSystemServices sees to that
 * itself, installing in its constructor and stepping back in its destructor.
 */
#include "platform/system/systemservices.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace
{

SystemServices *installed = nullptr;

} // namespace

SystemServices::~SystemServices() = default;

SystemServices &SystemServices::instance()
{
    static DesktopServices desktop;
    return installed ? *installed : desktop;
}

void SystemServices::install(SystemServices *services)
{
    installed = services;
}

bool DesktopServices::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopServices::openFile(const QString &path, const QString &)
{
    // The desktop picks the application from the file itself.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopServices::setClipboardText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text, QClipboard::Clipboard);
}

QString DesktopServices::clipboardText() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text(QClipboard::Clipboard) : QString();
}

// m_previous takes the old pointer before install() overwrites it, so recorders can nest: when the
// inner one ends, the outer one records again.
RecordingSystemServices::RecordingSystemServices() : m_previous(installed)
{
    install(this);
}

RecordingSystemServices::~RecordingSystemServices()
{
    // An instance installed after this one stays in place.
    if (installed == this)
        install(m_previous);
}

bool RecordingSystemServices::openUrl(const QUrl &url)
{
    openedUrls.append(url);
    return canOpen;
}

bool RecordingSystemServices::openFile(const QString &path, const QString &mimeType)
{
    openedFiles.append({path, mimeType});
    return canOpen;
}

void RecordingSystemServices::setClipboardText(const QString &text)
{
    m_clipboard = text;
    clipboardHistory.append(text);
}

QString RecordingSystemServices::clipboardText() const
{
    return m_clipboard;
}
