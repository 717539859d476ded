// The login driven from the keyboard: Enter in a field posts the login, Enter
// on a focused link or button presses it, and a second Enter while the
// request runs posts nothing more.

#include <QLineEdit>

#include "mainscreen/login/loginpage.h"
#include "mainscreen/maincalendar.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;

namespace
{

LoginPage *openLogin(MainScreenFixture &f)
{
    auto *login = new LoginPage(f.app);
    f.navigator.push(login);
    f.navigator.activateWindow();
    return login;
}

// Where the key goes: a field by its object name, or a button.
QWidget *target(LoginPage *login, const QString &name)
{
    if (auto *field = login->findChild<QLineEdit *>(name))
        return field;
    return login->findChild<QPushButton *>(name);
}

} // namespace

class TestLoginKeys : public QObject
{
    Q_OBJECT
private slots:
    void enterSubmits_data();
    void enterSubmits();
    void secondEnterWhileBusyPostsNothing();
};

void TestLoginKeys::enterSubmits_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("script");

    const QString login = u"validateLicenseKeyAndOptions.php"_s;
    QTest::newRow("Return in the password") << u"passwordField"_s << int(Qt::Key_Return) << login;
    QTest::newRow("keypad Enter in the password") << u"passwordField"_s << int(Qt::Key_Enter) << login;
    QTest::newRow("Return in the e-mail address") << u"usernameField"_s << int(Qt::Key_Return) << login;
    QTest::newRow("Return on Connexion") << u"loginButton"_s << int(Qt::Key_Return) << login;
    QTest::newRow("Return on the forgotten password")
        << u"forgotPasswordLink"_s << int(Qt::Key_Return) << u"getCourrier.php"_s;
}

void TestLoginKeys::enterSubmits()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, script);

    MainScreenFixture f;
    LoginPage *login = openLogin(f);
    QTest::keyClicks(login->usernameField(), u"demo@brevane.test"_s);
    QTest::keyClicks(login->passwordField(), u"demo1234"_s);
    QWidget *widget = target(login, focus);
    QVERIFY(widget);
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());
    QTest::keyClick(widget, Qt::Key(key));

    // The main screen posts its own requests once it opens: only the first
    // is the key's.
    QTRY_VERIFY(!f.scripts().isEmpty());
    const LoggedRequest request = f.service.requestLog().first();
    QCOMPARE(request.script, script);
    if (script == u"getCourrier.php"_s) {
        QCOMPARE(request.value(u"courriel"_s), u"demo@brevane.test"_s);
        QTRY_VERIFY(MainScreenFixture::shownDialog(u"simpleAlert"_s));
        QCOMPARE(f.mails.size(), 1);
        QCOMPARE(f.scripts(), QStringList{script});
        return;
    }
    QCOMPARE(request.value(u"username"_s), u"demo@brevane.test"_s);
    QCOMPARE(request.value(u"password"_s), u"demo1234"_s);
    QTRY_VERIFY(f.currentPage<MainCalendar>());
    qsizetype logins = 0;
    for (const LoggedRequest &sent : f.service.requestLog())
        logins += sent.script == script && sent.value(u"username"_s) == u"demo@brevane.test"_s;
    QCOMPARE(logins, 1);
}

// Enter typed again and again while the reply is awaited: the overlay holds
// the keyboard, one post only, and the time-out alert once.
void TestLoginKeys::secondEnterWhileBusyPostsNothing()
{
    MainScreenFixture f;
    f.app.loginTimeoutMs = 400;
    f.service.setFault(u"validateLicenseKeyAndOptions.php"_s,
                       Fault{std::nullopt, 3000, std::nullopt, std::nullopt, false});
    LoginPage *login = openLogin(f);
    QTest::keyClicks(login->passwordField(), u"demo1234"_s);
    login->passwordField()->setFocus();
    QTRY_VERIFY(login->passwordField()->hasFocus());
    QTest::keyClick(login->passwordField(), Qt::Key_Return);
    QVERIFY(login->isBusy());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QTRY_VERIFY(MainScreenFixture::shownDialog(u"simpleAlert"_s));
    QCOMPARE(MainScreenFixture::labelText(MainScreenFixture::shownDialog(u"simpleAlert"_s), u"dialogTitle"_s),
             u"TIMEOUT"_s);
    QVERIFY(!login->isBusy());
    QCOMPARE(f.scripts(), QStringList{u"validateLicenseKeyAndOptions.php"_s});
    QCOMPARE(login->passwordField()->text(), u"demo1234"_s);
}

QTEST_MAIN(TestLoginKeys)
#include "tst_loginkeys.moc"
