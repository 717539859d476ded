#include "platform/net/httpmodule.h"

#include <QCoreApplication>
#include <QLibrary>
#include <mutex>

namespace
{

MakeHttpTransport maker()
{
    static std::once_flag opened;
    static MakeHttpTransport make = nullptr;
    std::call_once(opened, [] {
        // Beside the executable; a test, which lies elsewhere, is told where
        // the build made it. Never closed: its code runs until the end.
        QString path = qEnvironmentVariable("BREVANE_NET_MODULE");
        if (path.isEmpty())
            path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(netModuleFileName);
        // A QLibrary going out of scope leaves the module open.
        QLibrary module(path);
        make = reinterpret_cast<MakeHttpTransport>(module.resolve(makeHttpTransportSymbol));
        if (!make)
            qWarning("%s", qPrintable(module.errorString()));
    });
    return make;
}

} // namespace

HttpTransport *newHttpTransport(QObject *owner)
{
    const MakeHttpTransport make = maker();
    return make ? make(owner) : nullptr;
}

QString httpModuleError()
{
    return QStringLiteral("réseau indisponible: le module %1 ne peut être chargé")
        .arg(QLatin1String(netModuleFileName));
}
