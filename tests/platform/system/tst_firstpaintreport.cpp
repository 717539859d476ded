#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QtTest>

#include <unistd.h>

#include "platform/system/firstpaintreport.h"

namespace
{

// Sends what the process writes on stdout to a file while it lives.
class CapturedStdout
{
public:
    CapturedStdout()
    {
        m_file.open();
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~CapturedStdout() { restore(); }
    QByteArrayList lines()
    {
        std::fflush(stdout);
        QFile read(m_file.fileName());
        read.open(QIODevice::ReadOnly);
        QByteArrayList all = read.readAll().split('\n');
        all.removeAll(QByteArray());
        return all;
    }
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

class PaintSeen : public QWidget
{
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent *) override { painted = true; }
};

QByteArrayList startingWith(const QByteArrayList &lines, const QByteArray &word)
{
    QByteArrayList found;
    for (const QByteArray &line : lines) {
        if (line.startsWith(word + ' '))
            found.append(line);
    }
    return found;
}

} // namespace

class TestFirstPaintReport : public QObject
{
    Q_OBJECT
private slots:
    void reportsThePaintOfTheNamedWidget_data();
    void reportsThePaintOfTheNamedWidget();
};

void TestFirstPaintReport::reportsThePaintOfTheNamedWidget_data()
{
    QTest::addColumn<bool>("covered");
    QTest::addColumn<bool>("otherPageFirst");
    QTest::newRow("painting itself") << false << false;
    // Its own paint event never comes: an opaque child fills it.
    QTest::newRow("covered by its children") << true << false;
    QTest::newRow("after another page was painted") << true << true;
}

// The named widget's first paint, and only its, is reported: the window's
// mapping first, then the paint and the libraries it counts. (The report
// then quits the application, which Qt Test's own loop does not follow.)
void TestFirstPaintReport::reportsThePaintOfTheNamedWidget()
{
    QFETCH(bool, covered);
    QFETCH(bool, otherPageFirst);
    CapturedStdout out;

    QStackedWidget window;
    window.resize(300, 200);
    auto *other = new PaintSeen;
    window.addWidget(other);
    auto *watched = new QWidget;
    watched->setObjectName(QStringLiteral("watched"));
    if (covered) {
        auto *layout = new QVBoxLayout(watched);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *child = new QWidget(watched);
        child->setAutoFillBackground(true);
        layout->addWidget(child);
    }
    window.addWidget(watched);
    window.setCurrentWidget(otherPageFirst ? static_cast<QWidget *>(other) : watched);

    reportFirstPaint(qApp, QStringLiteral("watched"));
    window.show();
    // Qt Test writes its verdicts to stdout too: nothing is checked before
    // the capture ends.
    bool otherPainted = true, reportedEarly = false;
    if (otherPageFirst) {
        otherPainted = QTest::qWaitFor([other] { return other->painted; });
        QCoreApplication::processEvents();
        reportedEarly = !startingWith(out.lines(), "painted").isEmpty();
        window.setCurrentWidget(watched);
    }
    const bool reported = QTest::qWaitFor([&out] { return !startingWith(out.lines(), "painted").isEmpty(); });
    const QByteArrayList lines = out.lines();
    out.restore();

    QVERIFY(otherPainted);
    QVERIFY(!reportedEarly);
    QVERIFY(reported);
    // Qt Test's warnings may come between; the report's own lines are in order.
    QByteArrayList report;
    for (const QByteArray &line : lines) {
        if (line.startsWith("mapped ") || line.startsWith("painted ") || line.startsWith("library "))
            report.append(line);
    }
    QVERIFY(report.size() > 2);
    QVERIFY2(report.at(0).startsWith("mapped cpu_ms=") && report.at(0).contains(" faults="), report.at(0));
    QVERIFY2(report.at(1).startsWith("painted cpu_ms=") && report.at(1).contains(" faults="), report.at(1));
    const QByteArrayList libraries = report.mid(2);
    QCOMPARE(startingWith(libraries, "library"), libraries);
    QVERIFY2(report.at(1).endsWith(" libraries=" + QByteArray::number(libraries.size())), report.at(1));
    // Each file once, though the loader maps it in several pieces.
    QCOMPARE(QSet<QByteArray>(libraries.begin(), libraries.end()).size(), libraries.size());
    QVERIFY(std::any_of(libraries.begin(), libraries.end(),
                        [](const QByteArray &l) { return l.contains("/libQt6Widgets.so"); }));
}

QTEST_MAIN(TestFirstPaintReport)
#include "tst_firstpaintreport.moc"
