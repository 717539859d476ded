// Login and re-validation against a service that fails or answers what the
// login script cannot have meant.

#include <QLineEdit>

#include "foundation/ui/dialogs.h"
#include "mainscreen/login/loginpage.h"
#include "mainscreen/maincalendar.h"
#include "platform/widgets/loadingoverlay.h"
#include "support/mainscreenfixture.h"

// Fault travels as a test data column here: addColumn, newRow and QFETCH pass it through Qt's
// meta-type system.
Q_DECLARE_METATYPE(Fault)

using namespace Qt::StringLiterals;

namespace
{

// Both the first login and the main screen's re-validation post to this script, so the name
// selects the fault to inject and also identifies the posts counted in the request log.
const QString kLogin = u"validateLicenseKeyAndOptions.php"_s;

// Fields not set here keep Fault's defaults, including drop. Callers with raw bytes in the key
// pass ISO-8859-1, where each byte stands for one character; a lone 0x89 or 0x85 would be
// malformed in the default UTF-8.
Fault replyFault(int status, const QByteArray &body, const QByteArray &contentType = "text/html; charset=UTF-8")
{
    Fault fault;
    fault.status = status;
    fault.body = body;
    fault.contentType = contentType;
    return fault;
}

// "succes~salon~e-mail~own groomer~account type~" with the demo account, then key.
QByteArray sessionReply(MainScreenFixture &f, const QByteArray &key)
{
    const DemoStore::Account &account = f.service.store().account;
    // The key goes last and unmodified, so a line end appended to it is also the end of the whole
    // reply.
    return "succes~Salon~" + account.email.toUtf8() + '~' + account.idToiletteur.toUtf8() + "~admin~" + key;
}

// Fills in the form and clicks as a user would, then returns without waiting for the reply. A
// fault must therefore be set before this call, and the caller has to wait for the outcome with a
// QTRY macro.
LoginPage *loginWith(MainScreenFixture &f, const QString &password)
{
    auto *login = new LoginPage(f.app);
    f.navigator.push(login);
    QTest::keyClicks(login->usernameField(), u"demo@brevane.test"_s);
    QTest::keyClicks(login->passwordField(), password);
    login->findChild<QPushButton *>(u"loginButton"_s)->click();
    return login;
}

} // namespace

// QtTest pairs slots by name: X_data runs first and X then runs once for each of its rows.
// Renaming one of a pair without the other breaks the link.
class TestLoginFaults : public QObject
{
    Q_OBJECT
private slots:
    void refusedWithoutStoring_data();
    void refusedWithoutStoring();
    void keyIsTrimmed();
    void revalidationKeepsUnusableKeyOut_data();
    void revalidationKeepsUnusableKeyOut();
};

// Transport and format failures have their own title and a message that starts with the cause.
// Replies with an unusable key have an empty title, and their message starts with the refusal text
// instead.
void TestLoginFaults::refusedWithoutStoring_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("messageStart");
    QTest::addColumn<QString>("messagePart"); // "" : not checked

    const QString problem = u"Problème de connexion"_s;
    const QString status = u"Le service a répondu avec le statut "_s;
    const QString unreadable = u"Le service a répondu quelque chose d'illisible"_s;
    const QString refused = u"ÉCHEC D'AUTHENTIFICATION"_s;
    // A complete six-field answer. Sent with status 500 it must still be reported as a status
    // problem, so a body that looks right cannot outweigh the status.
    const QByteArray good = "succes~Salon~demo@brevane.test~11~admin~DEMO-KEY";

    // The service is down or failing: not the user's password.
    QTest::newRow("503 error page") << replyFault(503, "<h1>Service Unavailable</h1><p>error</p>") << problem << status
                                    << u"503"_s;
    QTest::newRow("500 carrying a login reply") << replyFault(500, good) << problem << status << u"500"_s;
    // A reply that is no login answer is said to be unreadable, not a
    // service "down" with status 200.
    QTest::newRow("200 maintenance page")
        << replyFault(200, "<html>Maintenance en cours</html>") << problem << unreadable << QString();
    QTest::newRow("200 empty body") << replyFault(200, QByteArray()) << problem << unreadable << QString();
    const QString notLogin = u"ce n'est pas une réponse de connexion"_s;
    // Five fields, with no separator after "admin". The "empty key" row differs only by that last
    // "~", which makes a sixth, empty field and moves the case from unreadable to refused.
    QTest::newRow("too few fields") << replyFault(200, "succes~Salon~demo@brevane.test~11~admin") << problem
                                    << unreadable << notLogin;
    // Said as what it is, not as a reply too short.
    QTest::newRow("50 MB of something else")
        << replyFault(200, QByteArray(50 * 1024 * 1024, 'x')) << problem << unreadable << notLogin;
    // Only drop is set and both message columns are empty, so this row checks the title and the
    // state left behind, not the wording.
    Fault dropped;
    dropped.drop = true;
    QTest::newRow("connection dropped after the body") << dropped << u"SOCKET EXCEPTION"_s << QString() << QString();

    // A login reply whose key could not be sent back.
    QTest::newRow("binary key") << replyFault(200,
                                              "succes~Salon~demo@brevane.test~11~admin~" +
                                                  QByteArray("\x89PNG\r\n\x1a\n\0\x01", 10),
                                              "text/html; charset=ISO-8859-1")
                                << QString() << refused << u"illisible"_s;
    QTest::newRow("empty key") << replyFault(200, "succes~Salon~demo@brevane.test~11~admin~") << QString() << refused
                               << u"aucune clé"_s;
    // Trimming leaves nothing of these blanks, so the message is the one for an empty key. The
    // blank in "DEMO KEY" below survives trimming and makes the key unreadable instead.
    QTest::newRow("blanks for a key") << replyFault(200, "succes~Salon~demo@brevane.test~11~admin~ \r\n") << QString()
                                      << refused << u"aucune clé"_s;
    QTest::newRow("blank inside the key") << replyFault(200, "succes~Salon~demo@brevane.test~11~admin~DEMO KEY")
                                          << QString() << refused << u"illisible"_s;
}

void TestLoginFaults::refusedWithoutStoring()
{
    QFETCH(Fault, fault);
    QFETCH(QString, title);
    QFETCH(QString, messageStart);
    QFETCH(QString, messagePart);

    // A new fixture for each row starts with an empty request log and no stored key, which the
    // checks at the end rely on.
    MainScreenFixture f;
    f.service.setFault(kLogin, fault);
    LoginPage *login = loginWith(f, u"demo1234"_s);

    QTRY_VERIFY(MainScreenFixture::shownDialog(u"simpleAlert"_s));
    // The QTRY macro only waits for the condition and hands nothing back, so the dialog is looked
    // up again.
    QDialog *alert = MainScreenFixture::shownDialog(u"simpleAlert"_s);
    QCOMPARE(MainScreenFixture::labelText(alert, u"dialogTitle"_s), title);
    const QString message = MainScreenFixture::labelText(alert, u"dialogMessage"_s);
    QVERIFY2(message.startsWith(messageStart), qPrintable(message));
    // Every string contains the empty string, so rows with an empty messagePart pass here whatever
    // the message says.
    QVERIFY2(message.contains(messagePart), qPrintable(message));
    QVERIFY(MainScreenFixture::button(alert, u"Fermer"_s));

    // Posted once, nothing stored, still on the login with its fields.
    QCOMPARE(f.scripts(), QStringList{kLogin});
    QVERIFY(!login->isBusy());
    QVERIFY(!login->findChild<LoadingOverlay *>()->isBusy());
    // Compares pointers: a fresh login page pushed in place of the first would fail, even if it
    // looked the same.
    QCOMPARE(f.currentPage<LoginPage>(), login);
    QVERIFY(!f.secrets.contains(licenseKeyName));
    QCOMPARE(login->passwordField()->text(), u"demo1234"_s);
}

void TestLoginFaults::keyIsTrimmed()
{
    MainScreenFixture f;
    const QString key = f.service.store().account.key;
    f.service.setFault(kLogin, replyFault(200, sessionReply(f, key.toUtf8() + "\r\n")));
    loginWith(f, u"demo1234"_s);

    QTRY_VERIFY(f.currentPage<MainCalendar>());
    // The stored copy and the session's copy are checked separately, since trimming just one of
    // them would leave the line end in the other.
    QCOMPARE(f.secrets.value(licenseKeyName), key);
    QCOMPARE(f.currentPage<MainCalendar>()->session().license(), key);
    // The re-validation sends the key as stored.
    QTRY_COMPARE(f.scripts().count(kLogin), 2);
    // The index found in scripts() is used in requestLog(), so both must list the same requests in
    // the same order. The last login post is the re-validation.
    QCOMPARE(f.service.requestLog().at(f.scripts().lastIndexOf(kLogin)).value(u"license"_s), key);
}

void TestLoginFaults::revalidationKeepsUnusableKeyOut_data()
{
    QTest::addColumn<QByteArray>("replyKey");
    QTest::addColumn<bool>("accepted");

    // The asterisk stands for the demo account's key, which is known only once the test has its
    // fixture. The other rows contain none and pass through the replacement unchanged.
    QTest::newRow("trailing CR LF") << QByteArray("*\r\n") << true;
    QTest::newRow("binary bytes") << QByteArray("\x01\x02\x7f\x85", 4) << false;
    QTest::newRow("blank inside") << QByteArray("DEMO KEY") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestLoginFaults::revalidationKeepsUnusableKeyOut()
{
    QFETCH(QByteArray, replyKey);
    QFETCH(bool, accepted);

    MainScreenFixture f;
    const QString key = f.service.store().account.key;
    replyKey.replace("*", key.toUtf8());
    f.service.setFault(kLogin, replyFault(200, sessionReply(f, replyKey), "text/html; charset=ISO-8859-1"));
    // The main screen starts with a key already in hand and no login page, so the one login post
    // expected below is its re-validation.
    auto *main = f.makeMain(key);
    f.navigator.push(main);

    // Waiting for a load that follows the re-validation ensures the log holds requests made after
    // the reply was taken in, not just the login post.
    if (accepted) {
        // The next loads carry the key without its line end.
        QTRY_VERIFY(f.scripts().contains(u"getToiletteurBySessionV3.php"_s));
        QCOMPARE(main->session().license(), key);
        for (const LoggedRequest &request : f.service.requestLog()) {
            if (request.names().contains(u"license"_s))
                QCOMPARE(request.value(u"license"_s), key);
        }
        return;
    }
    QTRY_VERIFY(MainScreenFixture::shownDialog(u"doubleActionDialog"_s));
    QCOMPARE(MainScreenFixture::labelText(MainScreenFixture::shownDialog(u"doubleActionDialog"_s), u"dialogTitle"_s),
             u"Problème de connexion"_s);
    // Nothing loaded with it, and the key held is still the one it had.
    QCOMPARE(f.scripts(), QStringList{kLogin});
    QCOMPARE(main->session().license(), key);
    // The key was handed over through makeMain and not through the secrets, so an entry here could
    // only come from the refused reply.
    QVERIFY(!f.secrets.contains(licenseKeyName));
    QVERIFY(!main->calendar().state().isLoading);
}

// These tests drive real widgets, so they need the full application object this macro creates. The
// moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestLoginFaults)
#include "tst_loginfaults.moc"
