/*
 * Builds mailto and map-search links from free text and hands them to the system, and copies text
 * to the clipboard. Text is percent-encoded before it enters a link, and links are parsed
 * strictly, so a malformed one is refused instead of repaired. An empty QUrl is how mailtoUrl
 * tells mailtoMultiPlatform that the address was refused.
 */
#include "foundation/io/links.h"

#include <QDebug>

#include "foundation/ui/toast.h"
#include "platform/system/systemservices.h"

namespace
{

QString component(const QString &text)
{
    // The text is encoded as UTF-8 first: "é & b" becomes "%C3%A9%20%26%20b". The result is pure
    // ASCII, so fromLatin1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

bool mailtoAddressAllowed(const QString &address)
{
    for (const QChar c : address) {
        if (c == QLatin1Char('?') || c == QLatin1Char('&') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    }
    // An empty address passes, which gives a message with no recipient filled in.
    return true;
}

QUrl mailtoUrl(const QString &body, const QString &address)
{
    if (!mailtoAddressAllowed(address))
        return QUrl();
    // "@" stays readable; everything that could end the address is encoded.
    const QString path = QString::fromLatin1(QUrl::toPercentEncoding(address, "@"));
    return QUrl(QStringLiteral("mailto:") + path + QStringLiteral("?subject=&body=") + component(body),
                QUrl::StrictMode);
}

bool mailtoMultiPlatform(const QString &body, const QString &address)
{
    const QUrl url = mailtoUrl(body, address);
    if (url.isEmpty()) {
        qWarning().noquote() << "Adresse de courriel refusée";
        return false;
    }
    if (!SystemServices::instance().openUrl(url)) {
        qWarning().noquote() << "Le programme de courriel n'a pas pu être ouvert";
        return false;
    }
    return true;
}

QUrl mapSearchUrl(const QString &address, const QString &mapApp)
{
    const QString query = component(address);
    QString link;
    if (mapApp == QLatin1String("Waze"))
        link = QStringLiteral("https://waze.com/ul?q=") + query;
    else if (mapApp == QLatin1String("Apple map"))
        link = QStringLiteral("https://maps.apple.com/?q=") + query;
    else
        link = QStringLiteral("https://www.google.com/maps/search/?api=1&query=") + query;
    return QUrl(link, QUrl::StrictMode);
}

void showDirection(const QString &address, const QString &mapApp, QWidget *context)
{
    // Copied before the launch, so the address can still be pasted when no map opens.
    copyToClipboard(context, address);
    // FullyEncoded keeps the query's escapes as they are, so launchURL's strict parse sees the
    // address as one component again.
    const Result<bool> launched = launchURL(mapSearchUrl(address, mapApp).toString(QUrl::FullyEncoded));
    if (!launched.ok())
        qWarning().noquote() << "Impossible d'ouvrir" << launched.errorText();
}

Result<bool> launchURL(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    // The scheme needs its own test: "salon.html" is a valid URL, but a relative one that names
    // nothing to open.
    if (!url.isValid() || url.scheme().isEmpty() || !SystemServices::instance().openUrl(url))
        return ServiceError::make(ServiceError::Kind::Transport, address);
    return true;
}

void copyToClipboard(QWidget *context, const QString &text)
{
    textToast(context, QStringLiteral("Message copié dans presse-papier"));
    SystemServices::instance().setClipboardText(text);
}
