// The stand-in web service on loopback, with demo data.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include "devservice/lib/devservice.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brevane-devservice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in web service for Brevane, on loopback."));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Folder of the stored data."),
                                  QStringLiteral("DIR"));
    QCommandLineOption logOption(QStringLiteral("log"), QStringLiteral("Append every request to this file."),
                                 QStringLiteral("FILE"));
    parser.addOptions({portOption, dataOption, logOption});
    parser.process(app);

    bool ok = false;
    // toUInt() clears ok for text, a negative number or an empty value. The range check must come
    // before the quint16 cast below: 65536 would wrap to 0 and silently ask for any free port.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        QTextStream(stderr) << "brevane-devservice: --port takes a number from 0 to 65535\n";
        return 2;
    }

    // Without --data the service gets an empty string as its folder.
    DevService service(parser.value(dataOption));
    if (parser.isSet(logOption))
        service.setLogFile(parser.value(logOption));
    if (!service.listen(quint16(port))) {
        QTextStream(stderr) << "brevane-devservice: " << service.errorString() << '\n';
        return 1;
    }
    // The port is read back from the service after listen(), so a request for 0 prints the number
    // really in use. Qt::endl flushes, so a process reading this through a pipe gets the line
    // before exec() blocks.
    QTextStream out(stdout);
    out << service.port() << Qt::endl;
    return app.exec();
}
