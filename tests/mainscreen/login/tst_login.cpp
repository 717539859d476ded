/*
 * Drives the welcome and login pages of the application with Qt Test, against a local service,
 * secret store, mail outcome and dialogs supplied by a MainScreenFixture. Each test function
 * builds its own fixture, sets stored keys, faults or time limits on it, and only then opens a
 * page, acts as the user would and waits for the resulting page or alert. After that it compares
 * what the user sees with what was stored, requested or mailed. Several tests also check where the
 * password must not appear.
 */
#include <QLineEdit>
#include <QTcpServer>

#include "foundation/ui/dialogs.h"
#include "foundation/ui/theme.h"
#include "mainscreen/login/loginpage.h"
#include "mainscreen/login/welcomepage.h"
#include "mainscreen/maincalendar.h"
#include "platform/system/systemservices.h"
#include "platform/widgets/loadingoverlay.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;

namespace
{

// A loopback port with nothing listening on it.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    // Listening on port 0 lets the system pick a free port. The number has to be read before
    // close(), because a server that no longer listens reports port 0.
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

LoginPage *openLogin(MainScreenFixture &f)
{
    auto *login = new LoginPage(f.app);
    f.navigator.push(login);
    return login;
}

// Every text the screen shows, dialogs included.
QStringList shownTexts()
{
    QStringList out;
    // Hidden windows and labels are collected too, as neither call looks at visibility. Both
    // callers check that a password is absent, so the wider search only makes them stricter.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (QLabel *label : top->findChildren<QLabel *>())
            out.append(label->text());
        // Fields with a masking echo mode are left out: a password still sitting in its own field
        // is not shown as text and must not count as a leak.
        for (QLineEdit *field : top->findChildren<QLineEdit *>()) {
            if (field->echoMode() == QLineEdit::Normal)
                out.append(field->text());
        }
    }
    return out;
}

// Whether the widget was painted while it lived.
struct PaintSeen : QObject {
    // Filtering starts at construction, so the object has to be created before the page is pushed
    // or the first paint could be missed.
    explicit PaintSeen(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Once set, the flag stays set whatever events follow. Returning false lets the widget
        // handle each event as usual.
        seen = seen || event->type() == QEvent::Paint;
        return false;
    }
    // Kept outside the watched widget, so it can still be read after the page has been replaced
    // and deleted.
    bool seen = false;
};

} // namespace

// Qt Test calls each private slot by name. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row, so no fixture state passes from one row to the
// next.
class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    void welcomeFollowsStoredKey_data();
    void welcomeFollowsStoredKey();
    void loginStoresKeyAndOpensMain();
    void loginFailures_data();
    void loginFailures();
    void passwordRecovery_data();
    void passwordRecovery();
    void recoveryMailEscapesPassword();
    void termsLink();
};

void TestLogin::welcomeFollowsStoredKey_data()
{
    // Values in each row must follow the order and types of these columns, since QFETCH looks them
    // up by name and type when the test runs.
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("mainKey"); // "" : the login screen

    QTest::newRow("no key") << false << QString() << QString();
    QTest::newRow("blanks only") << true << u"   "_s << QString();
    // Surrounding blanks are cut before the key is used: two leading spaces and a trailing space
    // and newline leave DEMO-KEY as the session's license.
    QTest::newRow("key with blanks around") << true << u"  DEMO-KEY \n"_s << u"DEMO-KEY"_s;
}

void TestLogin::welcomeFollowsStoredKey()
{
    QFETCH(bool, stored);
    QFETCH(QString, key);
    QFETCH(QString, mainKey);

    MainScreenFixture f;
    // The first row leaves the store without an entry, while the second stores three blanks. Both
    // have to end on the login page.
    if (stored)
        f.secrets.setValue(licenseKeyName, key);
    auto *welcome = new WelcomePage(f.app);
    PaintSeen splash(welcome);
    f.navigator.push(welcome);
    if (mainKey.isEmpty()) {
        QTRY_VERIFY(f.currentPage<LoginPage>());
    } else {
        QTRY_VERIFY(f.currentPage<MainCalendar>());
        QCOMPARE(f.currentPage<MainCalendar>()->session().license(), mainKey);
    }
    // The welcome screen gave its place away, once drawn: the keychain's
    // answer may come before the first frame.
    QCOMPARE(f.navigator.depth(), 1);
    QVERIFY(splash.seen);
}

void TestLogin::loginStoresKeyAndOpensMain()
{
    MainScreenFixture f;
    LoginPage *login = openLogin(f);
    QTest::keyClicks(login->usernameField(), u"Demo@Brevane.test"_s);
    QTest::keyClicks(login->passwordField(), u"demo1234"_s);
    login->findChild<QPushButton *>(u"loginButton"_s)->click();
    // Checked straight after the click, before the event loop runs again: the page must be busy
    // from the moment the request starts, not only once a reply arrives.
    QVERIFY(login->isBusy());

    QTRY_VERIFY(f.currentPage<MainCalendar>());
    const QString key = f.service.store().account.key;
    QCOMPARE(f.currentPage<MainCalendar>()->session().license(), key);
    QCOMPARE(f.navigator.depth(), 1);
    QCOMPARE(f.secrets.value(licenseKeyName), key);
    // Never in the preferences.
    QVERIFY(!f.prefs->contains(licenseKeyName));

    // Only the first logged request is examined, so whatever the main page asks for later does not
    // disturb the check.
    const LoggedRequest request = f.service.requestLog().first();
    QCOMPARE(request.script, u"validateLicenseKeyAndOptions.php"_s);
    QCOMPARE(request.names(), (QStringList{u"license"_s, u"username"_s, u"password"_s}));
    // The license parameter is sent even though there is no key yet, with an empty value. The user
    // name goes out with its capitals as typed.
    QCOMPARE(request.value(u"license"_s), QString());
    QCOMPARE(request.value(u"username"_s), u"Demo@Brevane.test"_s);
    QCOMPARE(request.value(u"password"_s), u"demo1234"_s);

    // A restart finds the key and goes straight to the main screen.
    MainScreenFixture::closeDialogs();
    // The restart is imitated by a second navigator on the same f.app, so the key stored by the
    // login above is the only thing that can lead past the login page.
    Navigator again;
    again.show();
    again.push(new WelcomePage(f.app));
    QTRY_VERIFY(qobject_cast<MainCalendar *>(again.currentPage()));
    QCOMPARE(qobject_cast<MainCalendar *>(again.currentPage())->session().license(), key);
}

void TestLogin::loginFailures_data()
{
    QTest::addColumn<QString>("target"); // "service", "closed port" or "https"
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("delayed");
    QTest::addColumn<QByteArray>("body"); // a scripted reply, "" for none
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message"); // "" : the error's own text, not checked
    QTest::addColumn<QString>("colour");

    // Colours are compared by name, as text, which gives readable output on failure. Connection
    // errors expect the alert colour on the button, refused credentials the ordinary dialog
    // colour.
    const QString red = Theme::color(Theme::Role::Alert).name();
    const QString purple = Theme::color(Theme::Role::DialogButton).name();
    const QString refused = u"ÉCHEC D'AUTHENTIFICATION"_s;
    QTest::newRow("time-out") << u"service"_s << u"demo1234"_s << true << QByteArray() << u"TIMEOUT"_s << QString()
                              << red;
    QTest::newRow("nothing listening") << u"closed port"_s << u"demo1234"_s << false << QByteArray()
                                       << u"SOCKET EXCEPTION"_s << QString() << red;
    QTest::newRow("https to the plain port")
        << u"https"_s << u"demo1234"_s << false << QByteArray() << u"SSL ERROR"_s << QString() << red;
    QTest::newRow("wrong password") << u"service"_s << u"wrong"_s << false << QByteArray() << QString() << refused
                                    << purple;
    // The scripted reply begins with "succes", yet its last field, KEY-error-1, contains "error".
    // The login must treat it as a refusal and store nothing.
    QTest::newRow("error inside the key field")
        << u"service"_s << u"demo1234"_s << false << QByteArray("succes~s~e~11~admin~KEY-error-1") << QString()
        << refused << purple;
}

void TestLogin::loginFailures()
{
    QFETCH(QString, target);
    QFETCH(QString, password);
    QFETCH(bool, delayed);
    QFETCH(QByteArray, body);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, colour);

    MainScreenFixture f;
    // Owns the replacement service until the test returns, as f.app receives only a raw pointer to
    // it.
    std::unique_ptr<WebService> other;
    if (target == QLatin1String("closed port"))
        other = std::make_unique<WebService>(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort())));
    if (target == QLatin1String("https"))
        other = std::make_unique<WebService>(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(f.service.port())));
    if (other)
        f.app.webService = other.get();
    // The limit of 300 ms is far below the 3000 given to the fault, so the page gives up well
    // before the service answers.
    if (delayed) {
        f.app.loginTimeoutMs = 300;
        f.service.setFault(u"validateLicenseKeyAndOptions.php"_s,
                           Fault{std::nullopt, 3000, std::nullopt, std::nullopt, false});
    }
    if (!body.isEmpty())
        f.service.setFault(u"validateLicenseKeyAndOptions.php"_s, Fault{200, 0, body, std::nullopt, false});

    LoginPage *login = openLogin(f);
    QTest::keyClicks(login->usernameField(), u"demo@brevane.test"_s);
    QTest::keyClicks(login->passwordField(), password);
    login->logIn();

    // Waits longer than the five seconds QTRY_VERIFY allows by default, since some rows depend on
    // a connection or handshake failing.
    QTRY_VERIFY_WITH_TIMEOUT(MainScreenFixture::shownDialog(u"simpleAlert"_s), 10000);
    QDialog *alert = MainScreenFixture::shownDialog(u"simpleAlert"_s);
    QCOMPARE(MainScreenFixture::labelText(alert, u"dialogTitle"_s), title);
    if (!message.isEmpty())
        QCOMPARE(MainScreenFixture::labelText(alert, u"dialogMessage"_s), message);
    else
        QVERIFY(!MainScreenFixture::labelText(alert, u"dialogMessage"_s).isEmpty());
    QPushButton *close = MainScreenFixture::button(alert, u"Fermer"_s);
    QVERIFY(close);
    QCOMPARE(close->property("colour").value<QColor>().name(), colour);
    // The message leaves the e-mail field it speaks of in sight.
    QWidget *window = login->window();
    // Puts both rectangles in the coordinates of the login's window so that they can be compared.
    // mapTo() requires that window to be an ancestor of the widget, which therefore holds for the
    // alert as well.
    const auto inWindow = [window](QWidget *w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    QTRY_VERIFY(!inWindow(alert).intersects(inWindow(login->usernameField())));

    // Nothing stored, still on the login with its fields, overlay gone.
    QVERIFY(!login->isBusy());
    QVERIFY(!login->findChild<LoadingOverlay *>()->isBusy());
    QCOMPARE(f.currentPage<LoginPage>(), login);
    QVERIFY(!f.secrets.contains(licenseKeyName));
    QCOMPARE(login->usernameField()->text(), u"demo@brevane.test"_s);
    QCOMPARE(login->passwordField()->text(), password);
    // The line above proves the password is still in its field, so this passes only if that field
    // masks its text and no label or plain field repeats it.
    QVERIFY(!shownTexts().contains(password));
}

void TestLogin::passwordRecovery_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("service"); // "" as the stand-in answers, "closed port", or a status
    QTest::addColumn<bool>("mailSends");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("messageStart");
    QTest::addColumn<int>("mails");

    const QString recovery = u"Mot de passe oublié"_s;
    const QString unreached = u"Le service n'a pas pu être joint.\n"_s;
    QTest::newRow("empty field: nothing sent")
        << QString() << QString() << true << u"champ obligatoire"_s << u"Courriel non défini"_s << 0;
    // Whatever the service says of the address, the login screen says the
    // same: it never tells whether an address has an account.
    const QString sent = u"Le mot de passe correspondant à ce courriel a été envoyé à \n"_s;
    QTest::newRow("known address, mail sent")
        << u"demo@brevane.test"_s << QString() << true << recovery << sent + u"demo@brevane.test"_s << 1;
    // One mail is expected although sending fails: the attempt is counted, and the user reads the
    // same message as after a success.
    QTest::newRow("known address, mail fails")
        << u"demo@brevane.test"_s << QString() << false << recovery << sent + u"demo@brevane.test"_s << 1;
    QTest::newRow("address refused by the service")
        << u"nobody@brevane.test"_s << QString() << true << recovery << sent + u"nobody@brevane.test"_s << 0;
    // Status 404 with an error body counts as an answer about the address and gives the neutral
    // message, whereas 503 below is reported as a service failure with its number.
    QTest::newRow("refusal under status 404")
        << u"nobody@brevane.test"_s << u"404"_s << true << recovery << sent + u"nobody@brevane.test"_s << 0;
    // A service that cannot be reached is said as such, and nothing more.
    QTest::newRow("nothing listening") << u"demo@brevane.test"_s << u"closed port"_s << true << recovery << unreached
                                       << 0;
    QTest::newRow("service failing") << u"demo@brevane.test"_s << u"503"_s << true << recovery
                                     << unreached + u"Le service a répondu avec le statut 503."_s << 0;
}

void TestLogin::passwordRecovery()
{
    QFETCH(QString, email);
    QFETCH(QString, service);
    QFETCH(bool, mailSends);
    QFETCH(QString, title);
    QFETCH(QString, messageStart);
    QFETCH(int, mails);

    MainScreenFixture f;
    std::unique_ptr<WebService> other;
    if (service == QLatin1String("closed port")) {
        other = std::make_unique<WebService>(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort())));
        f.app.webService = other.get();
    } else if (!service.isEmpty()) {
        // The column text doubles as the status, so "404" becomes 404. Both status rows share the
        // same refusal body, which leaves the status as the only difference.
        f.service.setFault(u"getCourrier.php"_s,
                           Fault{service.toInt(), 0, QByteArray("error: courriel inconnu"), std::nullopt, false});
    }
    f.mailOutcome = mailSends ? SmtpOutcome{true, QString()} : SmtpOutcome{false, u"connexion SMTP refusée"_s};
    LoginPage *login = openLogin(f);
    QTest::keyClicks(login->usernameField(), email);
    login->findChild<QPushButton *>(u"forgotPasswordLink"_s)->click();

    QTRY_VERIFY(MainScreenFixture::shownDialog(u"simpleAlert"_s));
    QDialog *alert = MainScreenFixture::shownDialog(u"simpleAlert"_s);
    QCOMPARE(MainScreenFixture::labelText(alert, u"dialogTitle"_s), title);
    QVERIFY2(MainScreenFixture::labelText(alert, u"dialogMessage"_s).startsWith(messageStart),
             qPrintable(MainScreenFixture::labelText(alert, u"dialogMessage"_s)));
    QVERIFY(MainScreenFixture::button(alert, u"OK"_s));
    QVERIFY(!login->isBusy());
    // Retried because the mail may be handed over after the alert has appeared.
    QTRY_COMPARE(f.mails.size(), mails);

    // With an empty field nothing is sent, and with a closed port the request goes to the other
    // service. The fixture's log is empty in both cases, so the test must return before first() is
    // called on it.
    if (email.isEmpty() || other) {
        QCOMPARE(f.scripts(), QStringList());
        return;
    }
    const LoggedRequest request = f.service.requestLog().first();
    QCOMPARE(request.script, u"getCourrier.php"_s);
    QCOMPARE(request.names(), (QStringList{u"courriel"_s, u"key"_s, u"token"_s}));
    QCOMPARE(request.value(u"courriel"_s), email);
    QCOMPARE(request.value(u"key"_s), devRecoveryKey());
    QCOMPARE(request.value(u"token"_s), devRecoveryToken());

    // Taken from the service's own account, so the search below is for the real password even in
    // rows where the address is unknown.
    const QString password = f.service.store().account.password;
    if (mails > 0) {
        QCOMPARE(f.mails.first().recipient, email);
        QVERIFY(f.mails.first().html.contains(password));
    }
    // The password goes into the mail only.
    for (const QString &text : shownTexts())
        QVERIFY2(!text.contains(password), qPrintable(text));
}

void TestLogin::recoveryMailEscapesPassword()
{
    // Each special character must be escaped exactly once, in the password and in the image
    // address alike: a<b>&"c becomes a&lt;b&gt;&amp;&quot;c. A second pass would turn &lt; into
    // &amp;lt; and fail the exact comparison.
    const QString html = LoginPage::recoveryMailHtml(u"a<b>&\"c"_s, QUrl(u"https://brevane.test/logo.png?a=1&b=2"_s));
    QCOMPARE(html, u"Bonjour,<br><br>Votre mot de passe Brevane est: <u><b><br>a&lt;b&gt;&amp;&quot;c</u></b><br><br>"
                   "<i>L'équipe</i><br><img src=\"https://brevane.test/logo.png?a=1&amp;b=2\" height=\"45\">"_s);
}

void TestLogin::termsLink()
{
    MainScreenFixture f;
    LoginPage *login = openLogin(f);
    login->findChild<QPushButton *>(u"termsLink"_s)->click();
    // The fixture's system object records the address instead of leaving the test to look for a
    // browser. The empty script list shows that following the link asks nothing of the service.
    QCOMPARE(f.system.openedUrls, QList<QUrl>{f.app.settings.termsUrl});
    QCOMPARE(f.scripts(), QStringList());
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
