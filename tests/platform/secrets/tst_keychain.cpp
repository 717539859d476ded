// The keychain store against a real Secret Service: a private session bus
// and a keyring of its own in a temporary home, as scripts/run gives the
// program where no desktop session is running.

#include "platform/secrets/secretstoretest.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QTemporaryDir *g_home = nullptr;
QProcess *g_bus = nullptr;
QString g_skip;

// Starts the bus and the keyring; the reason when they cannot run here.
QString startKeyring()
{
    const QString busProgram = QStandardPaths::findExecutable(u"dbus-daemon"_s);
    const QString keyringProgram = QStandardPaths::findExecutable(u"gnome-keyring-daemon"_s);
    if (busProgram.isEmpty() || keyringProgram.isEmpty())
        return u"dbus-daemon or gnome-keyring-daemon is not installed"_s;

    g_bus = new QProcess;
    g_bus->start(busProgram, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    if (!g_bus->waitForStarted() || !g_bus->waitForReadyRead(5000))
        return u"the session bus did not start"_s;
    const QByteArray address = g_bus->readLine().trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    QProcess keyring;
    keyring.start(keyringProgram, {u"--unlock"_s, u"--components=secrets"_s});
    keyring.write("test-keyring-password");
    keyring.closeWriteChannel();
    if (!keyring.waitForFinished(10000) || keyring.exitCode() != 0)
        return u"the keyring did not start"_s;
    return QString();
}

} // namespace

class TestKeychain : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void keptFromOneRunToTheNext();
};

void TestKeychain::initTestCase()
{
    if (!g_skip.isEmpty())
        QSKIP(qPrintable(g_skip));
}

void TestKeychain::keptFromOneRunToTheNext()
{
    const QString secret = u"KEY-8d2e-kept-in-the-keyring"_s;
    LogCapture log;
    {
        KeychainSecretStore first(u"brevane-test"_s);
        QCOMPARE(writeAndWait(first, u"licenseKey"_s, secret), std::optional<bool>(true));
    }
    // A new store knows nothing of the first one's session: the keyring answers.
    {
        KeychainSecretStore second(u"brevane-test"_s);
        QCOMPARE(readBack(second, u"licenseKey"_s), secret);
        QVERIFY(removeAndWait(second, u"licenseKey"_s));
    }
    KeychainSecretStore third(u"brevane-test"_s);
    QCOMPARE(readBack(third, u"licenseKey"_s), QString());

    QCOMPARE(filesContaining(g_home->path(), secret), QStringList());
    for (const QString &message : log.messages())
        QVERIFY2(!message.contains(secret), qPrintable(message));
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    g_home = &home;
    const QDir dir(home.path());
    dir.mkpath(u"runtime"_s);
    QFile::setPermissions(dir.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(u".config"_s).toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath(u".local/share"_s).toUtf8());
    qputenv("XDG_RUNTIME_DIR", dir.filePath(u"runtime"_s).toUtf8());
    qunsetenv("DISPLAY");

    QCoreApplication app(argc, argv);
    g_skip = startKeyring();
    TestKeychain test;
    const int status = QTest::qExec(&test, argc, argv);
    if (g_bus) {
        // The keyring daemon leaves with its bus.
        g_bus->terminate();
        g_bus->waitForFinished(5000);
        delete g_bus;
    }
    return status;
}

#include "tst_keychain.moc"
