#include "installationsettings.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brevane"));
    const InstallationSettings settings = InstallationSettings::load();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Brevane"));
    auto *label = new QLabel(QStringLiteral("Brevane chargement en cours ..."));
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1200, 800);
    window.show();
    return app.exec();
}
