#include "platform/net/httpmodule.h"

#include <QCoreApplication>
#include <QFile>
#include <mutex>

#include <dlfcn.h>

namespace
{

MakeHttpTransport maker()
{
    static std::once_flag opened;
    static MakeHttpTransport make = nullptr;
    std::call_once(opened, [] {
        // Beside the executable, else where the build's programs find it
        // (their run path). Never closed: its code runs until the end.
        const QByteArray beside = QFile::encodeName(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                                    QLatin1String(netModuleFileName));
        void *module = dlopen(beside.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            module = dlopen(netModuleFileName, RTLD_NOW | RTLD_LOCAL);
        if (module)
            make = reinterpret_cast<MakeHttpTransport>(dlsym(module, makeHttpTransportSymbol));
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
