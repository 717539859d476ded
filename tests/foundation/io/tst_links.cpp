/*
 * Checks the helpers for directions, mail and web addresses by reading what they would have copied
 * or opened. Before each data row, init builds a new recorder and a visible window. The slot then
 * calls one helper and inspects the recorder's lists, and cleanup removes both. Since nothing
 * carries over, a count of one opened address belongs to the current row alone.
 */
#include <QtTest>

#include "foundation/io/links.h"
#include "foundation/ui/toast.h"
#include "platform/system/systemservices.h"

class TestLinks : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void directionsCopyThenOpen_data();
    void directionsCopyThenOpen();
    void mailtoEncoding_data();
    void mailtoEncoding();
    void mailtoRefusesAddressesThatAddFields_data();
    void mailtoRefusesAddressesThatAddFields();
    void launchFailsWithTheAddress_data();
    void launchFailsWithTheAddress();

private:
    // Both are made by init and deleted by cleanup: neither has a parent that would free it.
    QWidget *m_window = nullptr;
    RecordingSystemServices *m_system = nullptr;
};

void TestLinks::init()
{
    // No helper is handed the recorder, so it has to exist before the first call that it must see.
    m_system = new RecordingSystemServices;
    m_window = new QWidget;
    m_window->resize(400, 300);
    m_window->show();
}

void TestLinks::cleanup()
{
    // Dismissed while its window still exists, and so that the next row's check of current()
    // cannot be met by this row's toast.
    ToastView::dismiss();
    delete m_window;
    delete m_system;
}

void TestLinks::directionsCopyThenOpen_data()
{
    QTest::addColumn<QString>("mapApp");
    QTest::addColumn<QString>("url");
    // The escaped form of the address used below: é becomes its two UTF-8 bytes, %C3%A9. A bare &
    // would end the parameter and a bare # would start the fragment, losing "B".
    const QString query = QStringLiteral("45%20Rue%20Saint-Jacques%2C%20Montr%C3%A9al%20%26%20%23B");
    QTest::newRow("Waze") << QStringLiteral("Waze") << QStringLiteral("https://waze.com/ul?q=") + query;
    QTest::newRow("Apple map") << QStringLiteral("Apple map") << QStringLiteral("https://maps.apple.com/?q=") + query;
    QTest::newRow("Google maps") << QStringLiteral("Google maps")
                                 << QStringLiteral("https://www.google.com/maps/search/?api=1&query=") + query;
    // A null map name falls back to the Google address.
    QTest::newRow("none chosen") << QString()
                                 << QStringLiteral("https://www.google.com/maps/search/?api=1&query=") + query;
}

void TestLinks::directionsCopyThenOpen()
{
    QFETCH(QString, mapApp);
    QFETCH(QString, url);
    const QString address = QStringLiteral("45 Rue Saint-Jacques, Montréal & #B");
    showDirection(address, mapApp, m_window);
    // The clipboard gets the address as typed, unescaped, and only once.
    QCOMPARE(m_system->clipboardHistory, QStringList{address});
    QVERIFY(ToastView::current());
    QCOMPARE(ToastView::current()->text(), QStringLiteral("Message copié dans presse-papier"));
    QCOMPARE(m_system->openedUrls.size(), 1);
    // FullyEncoded keeps the escapes; the default form would turn %20 back into a blank and not
    // match.
    QCOMPARE(m_system->openedUrls.first().toString(QUrl::FullyEncoded), url);
    QCOMPARE(m_system->openedUrls.first().query(QUrl::FullyDecoded).endsWith(address), true);
}

void TestLinks::mailtoEncoding_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");
    QTest::newRow("blanks are %20") << QStringLiteral("Bonjour Julie") << QStringLiteral("julie@exemple.ca")
                                    << QStringLiteral("mailto:julie@exemple.ca?subject=&body=Bonjour%20Julie");
    QTest::newRow("empty body keeps both fields")
        << QString() << QStringLiteral("a@b.ca") << QStringLiteral("mailto:a@b.ca?subject=&body=");
    // A bare % would read as the start of an escape, so "50%" becomes "50%25"; the + becomes %2B.
    QTest::newRow("reserved characters") << QStringLiteral("1+1=2 & 50% #ok?") << QStringLiteral("a@b.ca")
                                         << QStringLiteral(
                                                "mailto:a@b.ca?subject=&body=1%2B1%3D2%20%26%2050%25%20%23ok%3F");
    // The line feed becomes %0A alone, with no carriage return added.
    QTest::newRow("line breaks and accents") << QStringLiteral("RDV\nà 9h") << QStringLiteral("a@b.ca")
                                             << QStringLiteral("mailto:a@b.ca?subject=&body=RDV%0A%C3%A0%209h");
}

void TestLinks::mailtoRefusesAddressesThatAddFields_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("question mark") << QStringLiteral("a@b.ca?cc=c@d.ca");
    QTest::newRow("ampersand") << QStringLiteral("a@b.ca&bcc=c@d.ca");
    QTest::newRow("carriage return") << QStringLiteral("a@b.ca\rBcc: c@d.ca");
    QTest::newRow("line feed") << QStringLiteral("a@b.ca\nBcc: c@d.ca");
}

void TestLinks::mailtoRefusesAddressesThatAddFields()
{
    QFETCH(QString, address);
    // The refusal holds at three levels: the check says no, the builder gives an empty URL, and
    // the launcher returns false without opening anything.
    QVERIFY(!mailtoAddressAllowed(address));
    QVERIFY(mailtoUrl(QStringLiteral("x"), address).isEmpty());
    QVERIFY(!mailtoMultiPlatform(QStringLiteral("x"), address));
    QVERIFY(m_system->openedUrls.isEmpty());
}

void TestLinks::mailtoEncoding()
{
    QFETCH(QString, body);
    QFETCH(QString, address);
    QFETCH(QString, url);
    QVERIFY(mailtoMultiPlatform(body, address));
    QCOMPARE(m_system->openedUrls.size(), 1);
    QCOMPARE(m_system->openedUrls.first().toString(QUrl::FullyEncoded), url);
}

void TestLinks::launchFailsWithTheAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("systemCanOpen");
    QTest::addColumn<bool>("ok");
    QTest::newRow("opened") << QStringLiteral("https://brevane.test/conditions") << true << true;
    QTest::newRow("system cannot open it") << QStringLiteral("https://brevane.test/conditions") << false << false;
    // The system would accept this row and the next, so their failure comes from the address
    // itself.
    QTest::newRow("no scheme") << QStringLiteral("brevane test") << true << false;
    QTest::newRow("empty") << QString() << true << false;
}

void TestLinks::launchFailsWithTheAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, systemCanOpen);
    QFETCH(bool, ok);
    m_system->canOpen = systemCanOpen;
    const Result<bool> launched = launchURL(address);
    QCOMPARE(launched.ok(), ok);
    // A failure carries the address it was given as its error text, even when that is empty.
    if (!ok)
        QCOMPARE(launched.errorText(), address);
}

// Widgets need a QApplication, so a guiless main would not do.
QTEST_MAIN(TestLinks)
#include "tst_links.moc"
