// The keychain store against a real Secret Service of the test's own.

#include "platform/secrets/privatekeyring.h"
#include "platform/secrets/secretstoretest.h"

using namespace Qt::StringLiterals;

namespace
{

// Points at main's local, which outlives the test run.
PrivateKeyring *g_keyring = nullptr;
// Empty when the keyring started; otherwise the reason, which initTestCase hands on before any
// test runs.
QString g_notStarted;

} // namespace

class TestKeychain : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void keptFromOneRunToTheNext();
};

void TestKeychain::initTestCase()
{
    if (!g_notStarted.isEmpty())
        PrivateKeyring::skipOrFail(g_notStarted);
}

void TestKeychain::keptFromOneRunToTheNext()
{
    const QString secret = u"KEY-8d2e-kept-in-the-keyring"_s;
    // Installed before the first store is made, so the final check covers what all three stores
    // log.
    LogCapture log;
    {
        // The block ends this store before the second is made, so nothing held in its memory can
        // answer the later read.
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
    // An empty string means the removal held; a timeout would give "<no answer>" and fail here.
    QCOMPARE(readBack(third, u"licenseKey"_s), QString());

    QCOMPARE(filesContaining(g_keyring->home(), secret), QStringList());
    for (const QString &message : log.messages())
        QVERIFY2(!message.contains(secret), qPrintable(message));
}

int main(int argc, char **argv)
{
    PrivateKeyring keyring;
    g_keyring = &keyring;
    QCoreApplication app(argc, argv);
    // Started before qExec, since initTestCase reads the result.
    g_notStarted = keyring.start();
    TestKeychain test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keychain.moc"
