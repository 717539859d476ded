// The font list read beside the start: the application's first text finds
// it read, and the thread ends on every way out, also when no application
// was made.

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QtTest>
#include <memory>

#include "platform/system/fontwarmup.h"

class TestFontWarmUp : public QObject
{
    Q_OBJECT
private slots:
    void readsBesideTheStart();
    void endsWhenNotAsked();
};

namespace
{
std::unique_ptr<FontWarmUp> g_started; // made before the application, as the program does
}

void TestFontWarmUp::readsBesideTheStart()
{
    g_started->readFontDatabase();
    // Asked while the thread may still be reading: the answer waits for it.
    const QStringList families = QFontDatabase::families();
    QVERIFY(!families.isEmpty());
    QVERIFY(!QFontInfo(QGuiApplication::font()).family().isEmpty());
    g_started->wait();
    g_started->wait(); // a second wait is no fault
    QCOMPARE(QFontDatabase::families(), families);
}

void TestFontWarmUp::endsWhenNotAsked()
{
    // Made and gone with nothing asked of it, or asked once it has ended:
    // it neither hangs nor reads.
    {
        FontWarmUp unused;
    }
    FontWarmUp early;
    early.wait();
    early.readFontDatabase();
}

int main(int argc, char **argv)
{
    {
        // Told to read before any application exists: Qt would abort on a
        // font list asked for then, so it must not read at all.
        FontWarmUp tooEarly;
        tooEarly.readFontDatabase();
    }
    g_started = std::make_unique<FontWarmUp>();
    QGuiApplication app(argc, argv);
    TestFontWarmUp test;
    const int status = QTest::qExec(&test, argc, argv);
    g_started.reset();
    return status;
}

#include "tst_fontwarmup.moc"
