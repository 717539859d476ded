// Where the program finds its installation.ini, with the names main() gives
// the application.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "foundation/settings/installationsettings.h"

using namespace Qt::StringLiterals;

// Points the configuration folder at a temporary one, writes an installation file at the first
// search path and checks what loads from it. main() sets the environment and the names before the
// test runs, since the checked paths depend on both.
class TestInstallationSettings : public QObject
{
    Q_OBJECT
private slots:
    void foundInTheProgramsOwnFolder();
};

void TestInstallationSettings::foundInTheProgramsOwnFolder()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString path = QDir(config).filePath(u"brevane/installation.ini"_s);
    QCOMPARE(InstallationSettings::searchPaths().value(0), path);

    // Opening a QFile for writing creates the file but not its parent folders.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[webservice]\nbaseUrl=http://127.0.0.1:8123/api\n[smtp]\nhost=mail.brevane.test\n");
    file.close();
    const InstallationSettings settings = InstallationSettings::load();
    // The file's "/api" comes back as "/api/", with a closing slash.
    QCOMPARE(settings.webserviceBaseUrl, QUrl(u"http://127.0.0.1:8123/api/"_s));
    QCOMPARE(settings.smtpHost, u"mail.brevane.test"_s);
    // The file gives no port, so 465 is what load() falls back on.
    QCOMPARE(settings.smtpPort, 465);

    // The preferences, unlike the installation file, go under the organisation.
    QCOMPARE(QSettings().fileName(), QDir(config).filePath(u"Brevane/brevane.conf"_s));
}

int main(int argc, char **argv)
{
    // Declared first, so the folder outlives the application and the test, and is removed when
    // main() returns.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(u".config"_s).toUtf8());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(u"Brevane"_s);
    QCoreApplication::setApplicationName(u"brevane"_s);
    TestInstallationSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_installationsettings.moc"
