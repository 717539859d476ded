#pragma once

// A test against the stand-in: the stand-in in-process with a WebService, a
// cloud storage and a Session on it, and a Documents folder of its own; all
// undone when it goes. Beside them, what the stand-in was asked, the one wait
// for replies, and how long a toast stays.

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "devservice/lib/devservice.h"
#include "foundation/io/files.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "platform/net/cloudstorage.h"

using Fields = QList<QPair<QString, QString>>;

class ServiceFixture
{
public:
    ServiceFixture();
    ~ServiceFixture();
    ServiceFixture(const ServiceFixture &) = delete;
    ServiceFixture &operator=(const ServiceFixture &) = delete;

    QTemporaryDir dir;
    DevService service;
    std::unique_ptr<WebService> web;
    std::unique_ptr<CloudStorage> storage;
    Session session{service.store().accountKey()};

    DemoStore &store() { return service.store(); }
    QString key() { return store().accountKey(); }

    // --- Files ---
    // A file at the top of the Documents folder, where the exports land.
    QString documentsFile(const QString &name) const;
    // The program's own data folder, and a file in it.
    static QString dataFolder() { return utilLocalPath(); }
    static QString dataFile(const QString &name);

    // --- Toasts ---
    // How many milliseconds a toast's second lasts until the fixture goes
    // (1000 as the program has it; a large pace keeps a toast until the next).
    static void setToastPace(int millisecondsPerSecond);

    // --- Requests ---
    QStringList scripts() const { return service.loggedScripts(); }
    QList<LoggedRequest> requests(const QString &script) const;
    int count(const QString &script) const { return int(requests(script).size()); }
    // A field of the last request of script; "<none>" before any.
    QString lastValue(const QString &script, const QString &name) const;
    // The fields of the last (or first) request of script, the account key
    // first and left out.
    Fields fields(const QString &script);
    Fields firstFields(const QString &script);
    // A field of the last request of script; "<absent>" when it has none.
    QString value(const QString &script, const QString &name);
    // The cloud storage requests of that method.
    int storageRequests(const QByteArray &method) const;

    // Posts a request of its own, answered after delayMs, and waits for its
    // reply: what was posted before has reached the stand-in by then, and a
    // reply due before it has come back. False when it did not come.
    bool awaitReplies(int delayMs = 0);
    // Until the stand-in has had n requests of script.
    bool awaitRequest(const QString &script, int n);

private:
    Fields withoutKey(const LoggedRequest &request);
};

// a is posted before b.
inline bool postedBefore(const QStringList &scripts, const QString &a, const QString &b)
{
    const qsizetype ia = scripts.indexOf(a);
    const qsizetype ib = scripts.indexOf(b);
    return ia >= 0 && ib >= 0 && ia < ib;
}

// The position of the first logged request of script, -1 when none.
inline int firstIndex(const QStringList &scripts, const QString &script)
{
    return int(scripts.indexOf(script));
}
