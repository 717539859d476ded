/*
 * Posts forms through a real WebService to a DevService started by the test, then checks both
 * ends: the reply the caller gets and the request the service logged. init() makes a new pair
 * before each test function and data row, so faults, log entries and deleted records do not carry
 * over. postAndWait() turns the callback interface into a blocking call by running the event loop;
 * tests about a callback's thread, a context's lifetime or a body reader call post() or
 * postOffThread() themselves. Faults are keyed by script name and set before the post they are
 * meant for.
 */
#include <QTcpServer>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

#include "devservice/lib/devservice.h"
#include "foundation/records/statutinfo.h"
#include "foundation/records/toiletteurinfo.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/webservice.h"

namespace
{

// Posts and waits for the reply on the event loop; offThread: through the
// network thread, the reply handed back by the work's continuation.
ServiceReply postAndWait(WebService &ws, const QString &script, const Form &form, std::optional<int> timeoutMs = {},
                         bool offThread = false)
{
    // Written by reference from the callback, so it must outlive any callback. The context is
    // declared after it and therefore destroyed first, which ends the calls before this goes away.
    std::optional<ServiceReply> got;
    QObject context;
    if (offThread) {
        ws.postOffThread(
            script, form, &context,
            [&got](ServiceReply &&r) -> WebService::Continuation {
                // The work runs on another thread and leaves got alone: it moves the reply to the
                // heap, and the continuation, which shares it, does the writing.
                auto reply = std::make_shared<ServiceReply>(std::move(r));
                return [&got, reply] { got = *reply; };
            },
            timeoutMs);
    } else {
        ws.post(
            script, form, &context, [&](const ServiceReply &r) { got = r; }, timeoutMs);
    }
    // The wait outlasts the longest fault delay used here, 5000 ms. If a 300 ms limit failed to
    // act, the late reply would still arrive and fail the row's own checks instead of ending the
    // run. With no reply at all there is nothing to return, so the process aborts.
    if (!QTest::qWaitFor([&] { return got.has_value(); }, 20000))
        qFatal("no reply from %s", qPrintable(script));
    return *got;
}

// Port 0 lets the system pick an unused port. The probe closes on return, so nothing is listening
// on the port handed back and a connection to it is refused.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// Qt Test calls the private slots as tests. A slot ending in _data runs first and fills the rows
// that the slot of the same name reads with QFETCH, once per row.
class TestWebService : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void postsFormInOrderWithContentType();
    void emptyFormSendsEmptyBody();
    void wrongKeyIsRefusedWithError();
    void faultsReachTheChecks();
    void transportFailures_data();
    void transportFailures();
    void goneContextIsNotCalledBack();
    void offThreadPostWorksOffTheUiThread();
    void offThreadBodyReadAsItComes();
    void offThreadReplyNoLongerWantedIsDropped();
    void serviceGoesWithPostsOut();
    void onePostPerCallOnDrops_data();
    void onePostPerCallOnDrops();
    void startupScriptsDecode_data();
    void startupScriptsDecode();
    void loginAndRevalidation_data();
    void loginAndRevalidation();

private:
    // Declared ahead of m_ws, so on destruction the client goes first, while the service it talks
    // to still exists.
    std::unique_ptr<DevService> m_service;
    std::unique_ptr<WebService> m_ws;
    // Read from the store at each call, so the key sent is the one the current service holds.
    QString key() const { return m_service->store().accountKey(); }
};

void TestWebService::init()
{
    m_service = std::make_unique<DevService>();
    // Listening comes before the base URL is read for the client. If it fails, QVERIFY leaves
    // init() and Qt Test does not run the test function, so no test meets a client without a
    // service.
    QVERIFY(m_service->listen());
    m_ws = std::make_unique<WebService>(m_service->baseUrl());
}

void TestWebService::postsFormInOrderWithContentType()
{
    // The note holds what form encoding must escape: a bare & would start a new field, a bare +
    // would be read back as a space, and é is two bytes in UTF-8.
    const Form form{{QStringLiteral("license"), key()},
                    {QStringLiteral("idToiletteur"), QStringLiteral("1001")},
                    {QStringLiteral("note"), QStringLiteral("Côté & fils + 1")}};
    const ServiceReply reply = postAndWait(*m_ws, QStringLiteral("getStatut.php"), form);
    QCOMPARE(reply.status, 200);
    QVERIFY(!reply.failed());

    // The count comes first because QCOMPARE leaves the test on a mismatch, so first() is not
    // called on an empty log. It also shows that one call made one request.
    QCOMPARE(m_service->requestLog().size(), 1);
    const LoggedRequest &logged = m_service->requestLog().first();
    QCOMPARE(logged.script, QStringLiteral("getStatut.php"));
    QCOMPARE(logged.method, QByteArray("POST"));
    QCOMPARE(logged.contentType, QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
    // The decoded fields check names, values and order; the raw body below checks the exact
    // encoding, which two different encoders could get different and still decode alike.
    QCOMPARE(logged.fields, form.fields());
    QCOMPARE(logged.body, form.encode());
}

// With no fields the body has zero bytes, yet the form content type is still announced.
void TestWebService::emptyFormSendsEmptyBody()
{
    const ServiceReply reply = postAndWait(*m_ws, QStringLiteral("getLatestVersionWindows.php"), Form());
    const auto version = strictTrimmedText(reply);
    QVERIFY2(version.ok(), qPrintable(version.errorText()));
    QCOMPARE(version.value(), m_service->store().latestVersion);
    const LoggedRequest &logged = m_service->requestLog().first();
    QCOMPARE(logged.body, QByteArray());
    QCOMPARE(logged.contentType, QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
}

void TestWebService::wrongKeyIsRefusedWithError()
{
    for (const QString &script : {QStringLiteral("getToiletteurBySessionV3.php"), QStringLiteral("getParam_V10.php"),
                                  QStringLiteral("getNbAttente_V1.php")}) {
        const ServiceReply reply =
            postAndWait(*m_ws, script, Form{{QStringLiteral("license"), QStringLiteral("nope")}});
        // A refusal arrives as readable text, not as a failed transfer: textReply() yields a value
        // and replyError() finds the error in it. The strict loader must then give an error, not
        // an empty list that would pass for no records.
        QVERIFY(replyError(textReply(reply).value()));
        QVERIFY(!strictLoad<ToiletteurInfo>(reply).ok());
    }
    // A key check sends empty credentials beside the key. Only the text is checked, since this
    // script answers with tilde-separated fields and not with records.
    const ServiceReply revalidation = postAndWait(*m_ws, QStringLiteral("validateLicenseKeyAndOptions.php"),
                                                  Form{{QStringLiteral("license"), QStringLiteral("nope")},
                                                       {QStringLiteral("username"), QString()},
                                                       {QStringLiteral("password"), QString()}});
    QVERIFY(replyError(textReply(revalidation).value()));
}

void TestWebService::faultsReachTheChecks()
{
    const Form form{{QStringLiteral("license"), key()}};
    // The values of Fault used here are, in order, status, delay in milliseconds, body, content
    // type and whether to drop the connection; std::nullopt leaves a part unset.
    m_service->setFault(QStringLiteral("getStatut.php"),
                        Fault{500, 0, QByteArray("<h1>Erreur</h1>"), QByteArray("text/html"), false});
    ServiceReply reply = postAndWait(*m_ws, QStringLiteral("getStatut.php"), form);
    QCOMPARE(reply.status, 500);
    QCOMPARE(reply.contentType, QByteArray("text/html"));
    // The same error page goes through three loaders. The lenient one yields an empty list, the
    // strict one an error that names the status, and the unchecked one an error too.
    QVERIFY(lenientLoad<StatutInfo>(reply)->isEmpty());
    QCOMPARE(strictLoad<StatutInfo>(reply).errorText(), QStringLiteral("Le service a répondu avec le statut 500."));
    QVERIFY(!uncheckedLoad<StatutInfo>(reply).ok());

    // Bytes that are not UTF-8 under a JSON type make the reply no text, even
    // with status 200; a lenient record reads such a byte as U+FFFD.
    m_service->setFault(QStringLiteral("getStatut.php"),
                        Fault{200, 0, QByteArray("[{\"statut\":\"\xe9\"}]"), QByteArray("application/json"), false});
    reply = postAndWait(*m_ws, QStringLiteral("getStatut.php"), form);
    QCOMPARE(reply.text().error().kind, ServiceError::Kind::Decode);
    // 0xE9 opens a three-byte UTF-8 sequence, but the closing quote follows at once. The byte
    // alone becomes one U+FFFD and the quote still ends the string, so the record keeps its shape.
    QCOMPARE(lenientLoad<StatutInfo>(reply).value().first().statut(), QString(QChar(0xFFFD)));

    // With the fault gone the same client gets the full list, so the empty one above came from the
    // fault and not from an empty store.
    m_service->clearFaults();
    reply = postAndWait(*m_ws, QStringLiteral("getStatut.php"), form);
    QCOMPARE(lenientLoad<StatutInfo>(reply)->size(), m_service->store().statuts.size());
}

void TestWebService::transportFailures_data()
{
    QTest::addColumn<QString>("how");
    // The error kind travels as an int, so the enum needs no meta-type registration; the test
    // casts the reply's kind the same way before comparing.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("offThread");
    // Five failures on two routes make ten rows: both routes must report the same kind for the
    // same failure. The suffix keeps the row names apart.
    for (const bool offThread : {false, true}) {
        const char *where = offThread ? " (network thread)" : "";
        QTest::addRow("time-out%s", where) << QStringLiteral("delay") << int(ServiceError::Kind::Timeout) << offThread;
        QTest::addRow("silent service, no time limit%s", where)
            << QStringLiteral("silence") << int(ServiceError::Kind::Timeout) << offThread;
        QTest::addRow("dropped connection%s", where)
            << QStringLiteral("drop") << int(ServiceError::Kind::Socket) << offThread;
        QTest::addRow("nothing listening%s", where)
            << QStringLiteral("closed") << int(ServiceError::Kind::Socket) << offThread;
        QTest::addRow("https to a plain port%s", where)
            << QStringLiteral("tls") << int(ServiceError::Kind::Tls) << offThread;
    }
}

void TestWebService::transportFailures()
{
    QFETCH(QString, how);
    QFETCH(int, kind);
    QFETCH(bool, offThread);
    const QString script = QStringLiteral("validateLicenseKeyAndOptions.php");
    // Stays null for the delay and drop rows, which use m_ws; the others need a different address
    // or setting.
    std::unique_ptr<WebService> ws;
    // Far below the 5000 ms delay, so the limit ends the request long before the service would
    // answer.
    std::optional<int> timeoutMs = 300;
    if (how == QLatin1String("delay")) {
        m_service->setFault(script, Fault{std::nullopt, 5000, std::nullopt, std::nullopt, false});
    } else if (how == QLatin1String("silence")) {
        // A request with no limit of its own still ends once the service
        // has said nothing for the service's silence limit.
        m_service->setFault(script, Fault{std::nullopt, 5000, std::nullopt, std::nullopt, false});
        // A client of its own at the same address, so the shorter silence limit does not touch
        // m_ws. Dropping the per-request limit leaves silence as the only thing that can end the
        // request.
        ws = std::make_unique<WebService>(m_ws->baseUrl());
        ws->setSilenceMs(300);
        timeoutMs.reset();
    } else if (how == QLatin1String("drop")) {
        m_service->setFault(script, Fault{std::nullopt, 0, std::nullopt, std::nullopt, true});
    } else if (how == QLatin1String("closed")) {
        ws = std::make_unique<WebService>(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(freePort())));
    } else {
        // The port does accept connections, but speaks plain HTTP. Connecting works and the TLS
        // handshake fails, which is why this row expects Tls where the closed port gives Socket.
        ws = std::make_unique<WebService>(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(m_service->port())));
    }
    const ServiceReply reply =
        postAndWait(ws ? *ws : *m_ws, script, Form{{QStringLiteral("license"), QString()}}, timeoutMs, offThread);
    QVERIFY(reply.failed());
    QCOMPARE(int(reply.failure->kind), kind);
    // Both time-out rows report the kind Timeout; only the wording shows that it was the silence
    // limit that ended this one.
    if (how == QLatin1String("silence"))
        QVERIFY2(reply.failure->text.contains(QStringLiteral("ne répond plus")), qPrintable(reply.failure->text));
    QVERIFY(!reply.failure->text.isEmpty());
    QVERIFY(!textReply(reply).ok());
}

void TestWebService::goneContextIsNotCalledBack()
{
    // The delay keeps the reply out while the context is deleted, so the deletion falls between
    // post and reply.
    m_service->setFault(QStringLiteral("getStatut.php"), Fault{std::nullopt, 200, std::nullopt, std::nullopt, false});
    bool called = false;
    auto *context = new QObject;
    m_ws->post(QStringLiteral("getStatut.php"), Form{{QStringLiteral("license"), key()}}, context,
               [&](const ServiceReply &) { called = true; });
    // Set up before the event loop runs again, so the signal cannot be missed.
    QSignalSpy replied(m_ws.get(), &WebService::replied);
    delete context;
    // Checking the flag straight after the deletion would prove nothing, as no reply would have
    // come yet.
    QVERIFY(replied.wait(5000)); // the request still completes
    QVERIFY(!called);
}

void TestWebService::offThreadPostWorksOffTheUiThread()
{
    const Form form{{QStringLiteral("license"), key()}, {QStringLiteral("note"), QStringLiteral("Côté & fils + 1")}};
    QSignalSpy replied(m_ws.get(), &WebService::replied);
    // This and the nice value are written on the network thread without a lock. They are read only
    // once worked is set, and the continuation that sets it follows the work that wrote them.
    QThread *workedOn = nullptr;
    // Outside the nice range of -20 to 19, so a value never written cannot match the expected one.
    int workedAtNice = -100;
    std::optional<int> worked;
    int repliesBeforeContinuation = -1;
    QObject context;
    m_ws->postOffThread(QStringLiteral("getStatut.php"), form, &context,
                        [&](ServiceReply &&reply) -> WebService::Continuation {
                            workedOn = QThread::currentThread();
                            // Linux keeps a nice value per thread, so the thread's own id is
                            // passed; the process id would give the main thread's.
                            workedAtNice = getpriority(PRIO_PROCESS, id_t(gettid()));
                            const auto statuts = strictLoad<StatutInfo>(reply);
                            // A failed load becomes -1, which no list size equals, so it shows up
                            // as a mismatch below.
                            const int count = statuts ? int(statuts->size()) : -1;
                            return [&, count] {
                                worked = count;
                                repliesBeforeContinuation = int(replied.size());
                            };
                        });
    QTRY_VERIFY(worked.has_value());
    QVERIFY(workedOn && workedOn != QThread::currentThread());
    // Behind the screen: the UI thread gets the core first.
    QCOMPARE(workedAtNice, qMin(getpriority(PRIO_PROCESS, id_t(gettid())) + 5, 19));
    QCOMPARE(*worked, int(m_service->store().statuts.size()));
    // Told as the reply came, ahead of the continuation.
    QCOMPARE(repliesBeforeContinuation, 1);
    QCOMPARE(replied.first().at(1).toInt(), 200);
    QCOMPARE(m_service->requestLog().size(), 1);
    QCOMPARE(m_service->requestLog().first().fields, form.fields());
    QCOMPARE(m_service->requestLog().first().contentType,
             QByteArray("application/x-www-form-urlencoded; charset=utf-8"));

    // A gone context gets no continuation; the work still ran.
    m_service->setFault(QStringLiteral("getStatut.php"), Fault{std::nullopt, 200, std::nullopt, std::nullopt, false});
    // Atomic because this thread polls it while the network thread may be writing it; here no
    // continuation comes to order the two.
    std::atomic<bool> ran = false;
    bool continued = false;
    auto *gone = new QObject;
    m_ws->postOffThread(QStringLiteral("getStatut.php"), form, gone, [&](ServiceReply &&) -> WebService::Continuation {
        ran = true;
        return [&continued] { continued = true; };
    });
    delete gone;
    // Removes the first post's signal, so the spy holds only what the second one brings.
    replied.clear();
    QVERIFY(replied.wait(5000));
    QTRY_VERIFY(ran.load());
    // Gives a continuation queued for this thread its chance to run before the check that none
    // did.
    QCoreApplication::processEvents();
    QVERIFY(!continued);
}

namespace
{

// Keeps what the web service hands it, on the network thread.
class RecordingBodyReader : public WebService::BodyReader
{
public:
    bool begin(int status, const QByteArray &contentType, qint64 length) override
    {
        // The optional stays empty until begin() is called, so a test can tell a reader that was
        // never started from one that got an empty body.
        began = {status, length};
        type = contentType;
        return true;
    }
    void read(QByteArrayView bytes) override
    {
        // The view owns nothing, so the bytes are copied out during the call. A plain append keeps
        // arrival order, so comparing the whole body also reveals lost, repeated or swapped
        // pieces.
        body += bytes;
        ++pieces;
    }
    std::optional<std::pair<int, qint64>> began;
    QByteArray type;
    QByteArray body;
    int pieces = 0;
};

} // namespace

// A body reader gets a reply of megabytes piece by piece, in order, and the
// reply handed to the work carries none of it.
void TestWebService::offThreadBodyReadAsItComes()
{
    // The array is 43 bytes, é counting as two, so 146313 copies make 6291459 bytes, just past 6
    // MiB. That is too much to arrive in one piece. The joined arrays are no single JSON document,
    // but nothing here parses them.
    QByteArray body;
    while (body.size() < 6 * 1024 * 1024)
        body += "[{\"idStatut\":\"1\",\"descStatut\":\"Confirmé\"}]";
    m_service->setFault(QStringLiteral("getStatut.php"), Fault{200, 0, body, std::nullopt, false});
    auto reader = std::make_shared<RecordingBodyReader>();
    // Empty until the continuation runs, which keeps "not finished" apart from the expected size
    // of 0.
    std::optional<qsizetype> handedBody;
    QObject context;
    // No time limit, a check that says the reply is still wanted, and the reader, which the test
    // shares so it can look inside afterwards.
    m_ws->postOffThread(
        QStringLiteral("getStatut.php"), Form{{QStringLiteral("license"), key()}}, &context,
        [&handedBody](ServiceReply &&reply) -> WebService::Continuation {
            const qsizetype size = reply.body.size();
            return [&handedBody, size] { handedBody = size; };
        },
        std::nullopt, [] { return true; }, reader);
    QTRY_VERIFY(handedBody.has_value());
    QCOMPARE(*handedBody, 0);
    QCOMPARE(reader->began, (std::pair<int, qint64>{200, body.size()}));
    QVERIFY(reader->body == body);
    QVERIFY(reader->pieces > 1);
}

// A reply no longer wanted when it comes reaches neither the body reader nor
// the work, and nothing is handed back; it is still told as replied.
void TestWebService::offThreadReplyNoLongerWantedIsDropped()
{
    auto reader = std::make_shared<RecordingBodyReader>();
    std::atomic<bool> worked = false;
    bool continued = false;
    QSignalSpy replied(m_ws.get(), &WebService::replied);
    QObject context;
    // The check answers that the reply is not wanted, while context and reader both stay alive, so
    // only that answer can be what holds the reply back.
    m_ws->postOffThread(
        QStringLiteral("getStatut.php"), Form{{QStringLiteral("license"), key()}}, &context,
        [&](ServiceReply &&) -> WebService::Continuation {
            worked = true;
            return [&continued] { continued = true; };
        },
        std::nullopt, [] { return false; }, reader);
    // The signal is the only sign that the reply came, since neither the work nor a continuation
    // will report it.
    QVERIFY(replied.wait(5000));
    QCOMPARE(replied.first().at(1).toInt(), 200);
    QCOMPARE(m_service->requestLog().size(), 1); // posted all the same
    QCoreApplication::processEvents();
    QVERIFY(!worked);
    QVERIFY(!continued);
    QVERIFY(!reader->began);
    QVERIFY(reader->body.isEmpty());
}

void TestWebService::serviceGoesWithPostsOut()
{
    // The service is closed while a reply is still awaited on its network
    // thread: nothing is called back and nothing hangs.
    m_service->setFault(QStringLiteral("getStatut.php"), Fault{std::nullopt, 3000, std::nullopt, std::nullopt, false});
    bool continued = false;
    QObject context;
    m_ws->postOffThread(
        QStringLiteral("getStatut.php"), Form{{QStringLiteral("license"), key()}}, &context,
        [&continued](ServiceReply &&) -> WebService::Continuation { return [&continued] { continued = true; }; });
    // Waits until the request has reached the service, so the client is closed with a reply truly
    // pending and not before anything was sent. The 3000 ms delay keeps the reply away meanwhile.
    QTRY_COMPARE(m_service->requestLog().size(), 1);
    m_ws.reset();
    // Runs anything still queued for this thread, so a stray continuation would show up before the
    // check.
    QCoreApplication::processEvents();
    QVERIFY(!continued);
}

void TestWebService::onePostPerCallOnDrops_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("reused");   // a first request leaves the connection kept alive
    QTest::addColumn<QString>("fault"); // "drop": read, run, closed unanswered; "expired": closed under the reuse
    QTest::addColumn<int>("reached");   // times the script ran

    // One script changes the store and one does not. Each gets the same three cases, so the rule
    // does not depend on what the script does.
    const QString write = QStringLiteral("deleteAttente.php");
    const QString login = QStringLiteral("validateLicenseKeyAndOptions.php");
    // "expired" appears only with reuse: it is the warm-up's reply that closes the connection, so
    // without a warm-up there is no old connection to lose.
    QTest::newRow("write dropped on a new connection") << write << false << QStringLiteral("drop") << 1;
    QTest::newRow("write dropped on a kept-alive connection") << write << true << QStringLiteral("drop") << 1;
    QTest::newRow("write on a kept-alive connection closed under it")
        << write << true << QStringLiteral("expired") << 0;
    QTest::newRow("login dropped on a new connection") << login << false << QStringLiteral("drop") << 1;
    QTest::newRow("login dropped on a kept-alive connection") << login << true << QStringLiteral("drop") << 1;
    QTest::newRow("login on a kept-alive connection closed under it")
        << login << true << QStringLiteral("expired") << 0;
}

void TestWebService::onePostPerCallOnDrops()
{
    QFETCH(QString, script);
    QFETCH(bool, reused);
    QFETCH(QString, fault);
    QFETCH(int, reached);
    const QString warmUp = QStringLiteral("getStatut.php");
    const Form keyOnly{{QStringLiteral("license"), key()}};
    // The fault goes on a different script in each case. For "expired" the warm-up is answered
    // normally and its connection closed afterwards; for "drop" the tested script itself is cut
    // off.
    if (fault == QLatin1String("expired")) {
        Fault expire;
        expire.closeAfterReply = true;
        m_service->setFault(warmUp, expire);
    } else {
        m_service->setFault(script, Fault{std::nullopt, 0, std::nullopt, std::nullopt, true});
    }
    if (reused)
        QCOMPARE(postAndWait(*m_ws, warmUp, keyOnly).status, 200);

    // Counted before the post, because a dropped delete has still been carried out.
    const qsizetype entries = m_service->store().attentes.size();
    // One form serves both scripts: idAttente is for the delete, the user name and password for
    // the login.
    const Form form{{QStringLiteral("license"), key()},
                    {QStringLiteral("idAttente"), m_service->store().attentes.first().idAttente()},
                    {QStringLiteral("username"), QStringLiteral("demo@brevane.test")},
                    {QStringLiteral("password"), QStringLiteral("demo1234")}};
    const ServiceReply reply = postAndWait(*m_ws, script, form);

    // The network layer would send the body again on a new connection; the
    // caller is told instead, and nothing reaches the server twice.
    QCOMPARE(m_service->loggedScripts().count(script), reached);
    QVERIFY(reply.failed());
    QCOMPARE(reply.failure->kind, ServiceError::Kind::Socket);
    QVERIFY(!reply.failure->text.isEmpty());
    if (script == QLatin1String("deleteAttente.php"))
        QCOMPARE(m_service->store().attentes.size(), entries - reached);

    // The next call opens a new connection and goes through once.
    m_service->clearFaults();
    // Emptied so that the log can be compared whole: a second copy of the next request would make
    // the list too long.
    m_service->clearLog();
    QCOMPARE(postAndWait(*m_ws, warmUp, keyOnly).status, 200);
    QCOMPARE(m_service->loggedScripts(), QStringList{warmUp});
}

void TestWebService::startupScriptsDecode_data()
{
    QTest::addColumn<QString>("script");
    // The order matters for the calendar rows: after the license at 0, the test reads the groomer
    // at 1 and the two dates at 2 and 3 by position.
    QTest::addColumn<QStringList>("extra"); // name, value pairs after the license
    QTest::addColumn<QString>("kind");
    QTest::newRow("settings") << QStringLiteral("getParam_V10.php") << QStringList() << QStringLiteral("params");
    QTest::newRow("statuses") << QStringLiteral("getStatut.php") << QStringList() << QStringLiteral("statuts");
    QTest::newRow("groomers") << QStringLiteral("getToiletteurBySessionV3.php")
                              << QStringList{QStringLiteral("idToiletteur"), QStringLiteral("11"),
                                             QStringLiteral("typeCompte"), QStringLiteral("admin")}
                              << QStringLiteral("toiletteurs");
    QTest::newRow("boarding groomers") << QStringLiteral("getToiletteurPension.php") << QStringList()
                                       << QStringLiteral("toiletteurs");
    QTest::newRow("waiting count") << QStringLiteral("getNbAttente_V1.php") << QStringList() << QStringLiteral("count");
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString nextWeek = QDate::currentDate().addDays(7).toString(Qt::ISODate);
    // For idToiletteur 1001 the slots may belong to different groomers, so the test checks only
    // their dates; the row with 12 also checks whose they are.
    QTest::newRow("calendar all groomers") << QStringLiteral("getCaseHoraireByToiletteurV14.php")
                                           << QStringList{QStringLiteral("idToiletteur"), QStringLiteral("1001"),
                                                          QStringLiteral("dateDebut"),    today,
                                                          QStringLiteral("dateFin"),      nextWeek}
                                           << QStringLiteral("cases");
    QTest::newRow("calendar one groomer") << QStringLiteral("getCaseHoraireByToiletteurV14.php")
                                          << QStringList{QStringLiteral("idToiletteur"), QStringLiteral("12"),
                                                         QStringLiteral("dateDebut"),    today,
                                                         QStringLiteral("dateFin"),      nextWeek}
                                          << QStringLiteral("cases");
    QTest::newRow("local backup") << QStringLiteral("getCaseHoraireByToiletteurV14_localBackup.php")
                                  << QStringList{QStringLiteral("idToiletteur"), QStringLiteral("1001"),
                                                 QStringLiteral("dateDebut"),    today,
                                                 QStringLiteral("dateFin"),      nextWeek}
                                  << QStringLiteral("cases");
}

void TestWebService::startupScriptsDecode()
{
    QFETCH(QString, script);
    QFETCH(QStringList, extra);
    QFETCH(QString, kind);
    Form form{{QStringLiteral("license"), key()}};
    // Takes two entries at a time, i being 0, 2 and 4 for six of them; the i + 1 test stops before
    // a name without a value.
    for (qsizetype i = 0; i + 1 < extra.size(); i += 2)
        form.add(extra[i], extra[i + 1]);
    const ServiceReply reply = postAndWait(*m_ws, script, form);
    QCOMPARE(reply.status, 200);
    if (kind == QLatin1String("params")) {
        const auto list = lenientLoad<ParamAppInfo>(reply);
        QVERIFY(list.ok());
        QCOMPARE(list->size(), 1);
        QVERIFY(!list->first().isEmpty());
    } else if (kind == QLatin1String("statuts")) {
        const auto list = lenientLoad<StatutInfo>(reply);
        QVERIFY(list.ok());
        QCOMPARE(list->first().idStatut(), QStringLiteral("1"));
    } else if (kind == QLatin1String("toiletteurs")) {
        const auto list = strictLoad<ToiletteurInfo>(reply);
        QVERIFY(list.ok());
        QVERIFY(!list->isEmpty());
    } else if (kind == QLatin1String("count")) {
        // This script answers with a bare number instead of records, and it must match the waiting
        // list in the store.
        QCOMPARE(strictInteger(reply).value(), m_service->store().attentes.size());
    } else {
        const auto list = lenientLoad<CaseHoraire>(reply);
        QVERIFY2(list.ok(), qPrintable(list.errorText()));
        QVERIFY(!list->isEmpty());
        const QString toiletteur = form.fields().at(1).second;
        for (const CaseHoraire &slot : *list) {
            // ISO dates are zero-padded and run from year to day, so comparing them as strings
            // orders them by date. Both end days are allowed.
            QVERIFY(slot.dateJour() >= form.fields().at(2).second && slot.dateJour() <= form.fields().at(3).second);
            if (toiletteur != QLatin1String("1001"))
                QCOMPARE(slot.idToiletteur(), toiletteur);
        }
    }
}

void TestWebService::loginAndRevalidation_data()
{
    QTest::addColumn<QString>("license");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("login") << QString() << QStringLiteral("demo@brevane.test") << QStringLiteral("demo1234") << true;
    QTest::newRow("login, e-mail in capitals")
        << QString() << QStringLiteral("Demo@Brevane.test") << QStringLiteral("demo1234") << true;
    QTest::newRow("wrong password") << QString() << QStringLiteral("demo@brevane.test") << QStringLiteral("x") << false;
    // The star stands for the service's real key. Rows are built before init() makes the service
    // they will run against, so the test puts the key in later.
    QTest::newRow("re-validation by key") << QStringLiteral("*") << QString() << QString() << true;
    QTest::newRow("unknown key") << QStringLiteral("old-key") << QString() << QString() << false;
}

void TestWebService::loginAndRevalidation()
{
    QFETCH(QString, license);
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    if (license == QLatin1String("*"))
        license = key();
    const ServiceReply reply = postAndWait(*m_ws, QStringLiteral("validateLicenseKeyAndOptions.php"),
                                           Form{{QStringLiteral("license"), license},
                                                {QStringLiteral("username"), username},
                                                {QStringLiteral("password"), password}});
    const QString text = textReply(reply).value();
    // A refusal is recognised by its text alone, as an error found by replyError().
    QCOMPARE(!replyError(text), accepted);
    if (accepted) {
        const QStringList fields = splitTilde(text);
        // Login and key check must return the same account. Comparing with an optional makes a
        // missing field a plain mismatch. The last one is the key itself, so a login sent without
        // a key learns the one that a later check sends.
        QCOMPARE(tildeField(fields, 3), std::optional<QString>(m_service->store().account.idToiletteur));
        QCOMPARE(tildeField(fields, 4), std::optional<QString>(QStringLiteral("admin")));
        QCOMPARE(tildeField(fields, 5), std::optional<QString>(key()));
    }
}

// Supplies main() with the application object that the event loop needs. As the Q_OBJECT class
// lives in a source file, its moc output is included right after.
QTEST_MAIN(TestWebService)
#include "tst_webservice.moc"
