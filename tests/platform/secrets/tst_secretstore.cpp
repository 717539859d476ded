// The keychain store where no keychain answers: here the session bus points
// nowhere, so every keychain call fails, and the keychain's libraries are
// not loaded for it.

#include <QTemporaryDir>

#include "platform/secrets/secretstoretest.h"
#include "platform/system/firstpaintreport.h"

using namespace Qt::StringLiterals;

class TestSecretStore : public QObject
{
    Q_OBJECT
private slots:
    void sessionOnlyWithoutKeychain();
    void memoryStore();
};

void TestSecretStore::sessionOnlyWithoutKeychain()
{
    const QString secret = u"KEY-5f1c-never-in-the-clear"_s;
    LogCapture log;
    {
        KeychainSecretStore store(u"brevane-test"_s);
        QCOMPARE(readBack(store, u"licenseKey"_s), QString());
        QCOMPARE(writeAndWait(store, u"licenseKey"_s, secret), std::optional<bool>(false));
        // Kept for this run...
        QCOMPARE(readBack(store, u"licenseKey"_s), secret);
        QVERIFY(removeAndWait(store, u"licenseKey"_s));
        QCOMPARE(readBack(store, u"licenseKey"_s), QString());
        QCOMPARE(writeAndWait(store, u"licenseKey"_s, secret), std::optional<bool>(false));
    }
    // ...and gone with it: nothing was written anywhere.
    KeychainSecretStore next(u"brevane-test"_s);
    QCOMPARE(readBack(next, u"licenseKey"_s), QString());
    QCOMPARE(filesContaining(qEnvironmentVariable("HOME"), secret), QStringList());

    QVERIFY(!log.messages().isEmpty()); // the failures are reported...
    for (const QString &message : log.messages())
        QVERIFY2(!message.contains(secret), qPrintable(message)); // ...by name only

    for (const QString &library : loadedLibraries())
        QVERIFY2(!library.contains(u"libsecret"_s) && !library.contains(u"libgio"_s), qPrintable(library));
}

void TestSecretStore::memoryStore()
{
    MemorySecretStore store;
    QCOMPARE(readBack(store, u"licenseKey"_s), QString());
    QCOMPARE(writeAndWait(store, u"licenseKey"_s, u"K"_s), std::optional<bool>(true));
    QCOMPARE(readBack(store, u"licenseKey"_s), u"K"_s);

    // A reader that is gone hears nothing.
    bool called = false;
    {
        QObject context;
        store.read(u"licenseKey"_s, &context, [&called](const QString &) { called = true; });
    }
    // Answers come in order: once a later read is answered, the first one's turn has passed.
    QCOMPARE(readBack(store, u"licenseKey"_s), u"K"_s);
    QVERIFY(!called);

    QVERIFY(removeAndWait(store, u"licenseKey"_s));
    QVERIFY(!store.contains(u"licenseKey"_s));
}

int main(int argc, char **argv)
{
    // A home of its own, and no session bus: no keychain can answer.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(u".config"_s).toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(u".local/share"_s).toUtf8());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brevane-test-bus");
    qunsetenv("DISPLAY");
    QCoreApplication app(argc, argv);
    TestSecretStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_secretstore.moc"
