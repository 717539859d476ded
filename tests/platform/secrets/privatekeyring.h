#pragma once

// A Secret Service of the test's own: a private session bus and a
// gnome-keyring daemon unlocked with a test password, in a temporary home,
// as scripts/run gives the program where no desktop session is running.
// Nothing reaches the desktop's bus or keyring.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class PrivateKeyring
{
public:
    // Points HOME, the XDG folders and the session bus at the temporary home.
    // Call before the application object exists.
    PrivateKeyring()
    {
        const QDir dir(m_home.path());
        dir.mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral(".config")).toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral(".local/share")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("runtime")).toUtf8());
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brevane-test-bus");
        qunsetenv("DISPLAY");
    }

    ~PrivateKeyring()
    {
        // The keyring daemon leaves with its bus.
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            m_bus.waitForFinished(5000);
        }
    }

    QString home() const { return m_home.path(); }

    // Starts the bus and the keyring; the reason when they cannot run here.
    QString start()
    {
        const QString busProgram = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString keyringProgram = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (busProgram.isEmpty() || keyringProgram.isEmpty())
            return QStringLiteral("dbus-daemon or gnome-keyring-daemon is not installed (scripts/deps installs them)");

        m_bus.start(busProgram,
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(5000))
            return QStringLiteral("the session bus did not start");
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.readLine().trimmed());

        QProcess keyring;
        keyring.setProcessChannelMode(QProcess::MergedChannels);
        keyring.start(keyringProgram, {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        keyring.write("test-keyring-password");
        keyring.closeWriteChannel();
        if (!keyring.waitForFinished(10000) || keyring.exitStatus() != QProcess::NormalExit || keyring.exitCode() != 0)
            return QStringLiteral("the keyring did not start: ") + QString::fromLocal8Bit(keyring.readAll());
        return QString();
    }

    // Where no keyring could start: a skip, except under CI, where every
    // test must run.
    static void skipOrFail(const QString &why)
    {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL(qPrintable(QStringLiteral("no keyring under CI: ") + why));
        QSKIP(qPrintable(why));
    }

private:
    QTemporaryDir m_home;
    QProcess m_bus;
};
