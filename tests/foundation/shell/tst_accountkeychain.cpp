// The account key where the program keeps it: the login's name, under the
// program's service, in a real Secret Service of the test's own.

#include "foundation/shell/appcontext.h"
#include "platform/secrets/privatekeyring.h"
#include "platform/secrets/secretstoretest.h"

using namespace Qt::StringLiterals;

namespace
{

QString g_notStarted;

} // namespace

class TestAccountKeychain : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void storedReadAndDeleted();
};

void TestAccountKeychain::initTestCase()
{
    if (!g_notStarted.isEmpty())
        PrivateKeyring::skipOrFail(g_notStarted);
}

void TestAccountKeychain::storedReadAndDeleted()
{
    // What the store itself guarantees (nothing in the clear, nothing in a
    // log) is tested with the platform; here, the names the program uses.
    const QString key = u"0F3A-account-key-77c1"_s;
    {
        KeychainSecretStore login(keychainService);
        QCOMPARE(writeAndWait(login, licenseKeyName, key), std::optional<bool>(true));
    }
    // The next start of the program reads it back, and a logout deletes it.
    {
        KeychainSecretStore nextStart(keychainService);
        QCOMPARE(readBack(nextStart, licenseKeyName), key);
        QVERIFY(removeAndWait(nextStart, licenseKeyName));
    }
    KeychainSecretStore afterLogout(keychainService);
    QCOMPARE(readBack(afterLogout, licenseKeyName), QString());
}

int main(int argc, char **argv)
{
    PrivateKeyring keyring;
    QCoreApplication app(argc, argv);
    g_notStarted = keyring.start();
    TestAccountKeychain test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accountkeychain.moc"
