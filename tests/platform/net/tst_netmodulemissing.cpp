// A program whose network module cannot be opened (here: its file is not
// where the program is told to look) answers every request, later and once,
// as a failure that says so in French; it does not hang or end.

#include <QCoreApplication>
#include <QtTest>

#include "platform/net/httpmodule.h"
#include "platform/net/netreply.h"

using namespace Qt::StringLiterals;

class TestNetModuleMissing : public QObject
{
    Q_OBJECT

private slots:
    void requestsFailInFrench();
};

void TestNetModuleMissing::requestsFailInFrench()
{
    QVERIFY(!QFile::exists(qEnvironmentVariable("BREVANE_NET_MODULE")));
    QCOMPARE(newHttpTransport(this), nullptr);
    QCOMPARE(httpModuleError(), u"réseau indisponible: le module libbrevane_net.so ne peut être chargé"_s);

    // Twice: the second request finds the module missing again, not a
    // transport left half made.
    for (int round = 0; round < 2; ++round) {
        int calls = 0;
        std::optional<NetReply> answer;
        QObject context;
        net::get(QUrl(u"http://127.0.0.1:9/"_s), &context, [&](const NetReply &reply) {
            ++calls;
            answer = reply;
        });
        QVERIFY(!answer.has_value()); // as a reply would: on the event loop
        QTRY_VERIFY(answer.has_value());
        QVERIFY(answer->failed());
        QCOMPARE(*answer->failure, httpModuleError());
        QCOMPARE(answer->errorText(), httpModuleError());
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }
}

QTEST_GUILESS_MAIN(TestNetModuleMissing)
#include "tst_netmodulemissing.moc"
