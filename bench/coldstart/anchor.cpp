// The cold-start benchmark's anchor: an empty main window of the program's
// first size, shown; it reports its first paint as the program does, and
// quits.

#include <QApplication>
#include <QMainWindow>

#include "foundation/shell/appwindow.h"
#include "platform/system/firstpaintreport.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    reportFirstPaint(&app, QStringLiteral("emptyWindow"));
    QMainWindow window;
    window.setObjectName(QStringLiteral("emptyWindow"));
    window.resize(windowPreferredSize);
    window.show();
    return app.exec();
}
