/*
 * Brings up an in-process service, points a web client and a storage client at it, and answers
 * questions about what they sent. The query methods read the service's request log: requests()
 * picks out one script's entries, and the field lookups build on that. Missing data comes back as
 * a marker in angle brackets, so a failed comparison shows what was absent. The toast pace and the
 * Documents folder are process-wide settings, which the destructor puts back.
 */
#include "support/servicefixture.h"

#include <QDir>

#include "foundation/io/files.h"
#include "foundation/service/form.h"
#include "foundation/ui/toast.h"

ServiceFixture::ServiceFixture()
{
    // Listen first: both clients take the base URL once, when they are made.
    service.listen();
    web = std::make_unique<WebService>(service.baseUrl());
    storage = std::make_unique<CloudStorage>(service.baseUrl(), QStringLiteral("demo-bucket"));
    setDocumentsFolder(dir.filePath(QStringLiteral("Documents")));
}

ServiceFixture::~ServiceFixture()
{
    // Runs before the members are destroyed, so the Documents setting is cleared before the
    // temporary folder it points into is removed.
    ToastView::dismiss();
    ToastView::setMillisecondsPerSecond(1000);
    setDocumentsFolder(QString());
}

QString ServiceFixture::documentsFile(const QString &name) const
{
    return QDir(dir.filePath(QStringLiteral("Documents"))).filePath(name);
}

QString ServiceFixture::dataFile(const QString &name)
{
    return QDir(utilLocalPath()).filePath(name);
}

void ServiceFixture::setToastPace(int millisecondsPerSecond)
{
    ToastView::setMillisecondsPerSecond(millisecondsPerSecond);
}

QList<LoggedRequest> ServiceFixture::requests(const QString &script) const
{
    QList<LoggedRequest> out;
    for (const LoggedRequest &request : service.requestLog()) {
        if (request.script == script)
            out.append(request);
    }
    return out;
}

QString ServiceFixture::lastValue(const QString &script, const QString &name) const
{
    const QList<LoggedRequest> sent = requests(script);
    return sent.isEmpty() ? QStringLiteral("<none>") : sent.last().value(name);
}

Fields ServiceFixture::withoutKey(const LoggedRequest &request)
{
    Fields out = request.fields;
    // The account key must be the first field. With key K, [license=K, id=7] gives [id=7], while
    // [id=7, license=K] gives the marker pair.
    if (out.isEmpty() || out.first() != qMakePair(QStringLiteral("license"), service.store().accountKey()))
        return {{QStringLiteral("license"), QStringLiteral("<not first or wrong>")}};
    out.removeFirst();
    return out;
}

Fields ServiceFixture::fields(const QString &script)
{
    const QList<LoggedRequest> sent = requests(script);
    return sent.isEmpty() ? Fields{{QStringLiteral("<not posted>"), script}} : withoutKey(sent.last());
}

Fields ServiceFixture::firstFields(const QString &script)
{
    const QList<LoggedRequest> sent = requests(script);
    return sent.isEmpty() ? Fields{{QStringLiteral("<not posted>"), script}} : withoutKey(sent.first());
}

QString ServiceFixture::value(const QString &script, const QString &name)
{
    // A request that was not posted also ends in "<absent>", since its marker field has another
    // name.
    for (const auto &[field, text] : fields(script)) {
        if (field == name)
            return text;
    }
    return QStringLiteral("<absent>");
}

int ServiceFixture::storageRequests(const QByteArray &method) const
{
    int n = 0;
    for (const LoggedRequest &r : service.requestLog())
        n += r.script.startsWith(QLatin1String("v0/b/")) && r.method == method;
    return n;
}

bool ServiceFixture::awaitReplies(int delayMs)
{
    // A script of its own, so no test counts it among the screen's requests.
    static int serial = 0;
    const QString marker = QStringLiteral("settle-%1.php").arg(++serial);
    Fault slow;
    slow.delayMs = delayMs;
    service.setFault(marker, slow);
    bool done = false;
    QObject context;
    web->post(marker, Form(), &context, [&done](const ServiceReply &) { done = true; });
    // The limit grows with the delay: a delay of 200 waits up to 5200 ms.
    return QTest::qWaitFor([&done] { return done; }, 5000 + delayMs);
}

bool ServiceFixture::awaitRequest(const QString &script, int n)
{
    // The whole log counts, so requests made before this call count toward n.
    return QTest::qWaitFor([this, script, n] { return count(script) >= n; }, 5000);
}
