#include "platform/secrets/secretstore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QLibrary>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <memory>

#include <qt6keychain/keychain.h>

#include "platform/secrets/sessionbus.h"

namespace
{

// Runs fn on the next pass of the event loop, unless context was given and is gone.
void later(QObject *owner, QObject *context, std::function<void()> fn)
{
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QTimer::singleShot(0, owner, [guard, hasContext, fn = std::move(fn)] {
        if (hasContext && !guard)
            return;
        fn();
    });
}

// The keychains of Linux (Secret Service, KWallet) are reached over the
// session bus: where it cannot answer, neither can they.
bool keychainMayAnswer()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return sessionBusMayAnswer(qgetenv("DBUS_SESSION_BUS_ADDRESS"));
#else
    return true;
#endif
}

QThread *g_keychainThread = nullptr;
QObject *g_keychainWorker = nullptr;

void endKeychainThread()
{
    // Ends a call still waiting for the keychain too: its answer is dropped.
    g_keychainThread->quit();
    g_keychainThread->wait();
    delete g_keychainThread;
    g_keychainThread = nullptr;
    g_keychainWorker = nullptr;
}

// QtKeychain keeps one queue of jobs per process, on the thread of its first
// job, so every store speaks to the keychain on one thread, which lives as
// long as the application does.
QObject *keychainWorker()
{
    if (!g_keychainWorker) {
        g_keychainThread = new QThread;
        g_keychainThread->setObjectName(QStringLiteral("keychain"));
        g_keychainWorker = new QObject;
        g_keychainWorker->moveToThread(g_keychainThread);
        QObject::connect(g_keychainThread, &QThread::finished, g_keychainWorker, &QObject::deleteLater);
        g_keychainThread->start();
        qAddPostRoutine(endKeychainThread);
        // QtKeychain opens the Secret Service library at its first job;
        // opened now, it and the GLib libraries under it load beside the
        // rest of the start. Not where no bus could carry a call.
        if (keychainMayAnswer())
            QMetaObject::invokeMethod(g_keychainWorker, [] { QLibrary(QStringLiteral("secret-1"), 0).load(); });
    }
    return g_keychainWorker;
}

} // namespace

SecretStore::~SecretStore() = default;

KeychainSecretStore::KeychainSecretStore(const QString &service, QObject *parent)
    : QObject(parent), m_service(service), m_worker(keychainWorker())
{
}

void KeychainSecretStore::call(Call what, const QString &name, const QString &secret,
                               std::function<void(const Answer &)> answered)
{
    if (!keychainMayAnswer()) {
        // What the keychain library would answer, without loading it.
        const Answer none{int(QKeychain::NoBackendAvailable), QStringLiteral("aucun bus de session ne répond"),
                          QString()};
        later(this, nullptr, [answered, none] { answered(none); });
        return;
    }
    QPointer<KeychainSecretStore> store(this);
    const QString service = m_service;
    QMetaObject::invokeMethod(m_worker, [store, what, service, name, secret, answered] {
        QKeychain::Job *job = nullptr;
        if (what == Call::Read) {
            job = new QKeychain::ReadPasswordJob(service);
        } else if (what == Call::Write) {
            auto *write = new QKeychain::WritePasswordJob(service);
            write->setTextData(secret);
            job = write;
        } else {
            job = new QKeychain::DeletePasswordJob(service);
        }
        job->setAutoDelete(false);
        job->setInsecureFallback(false); // never a plain settings file
        job->setKey(name);
        bool finished = false;
        QEventLoop loop;
        QObject::connect(job, &QKeychain::Job::finished, &loop, [&finished, &loop] {
            finished = true;
            loop.quit();
        });
        job->start();
        if (!finished)
            loop.exec();
        if (!finished)
            return; // the store is going: the job is left to the keychain library, which still holds it
        Answer answer{int(job->error()), job->errorString(), QString()};
        if (what == Call::Read)
            answer.text = static_cast<QKeychain::ReadPasswordJob *>(job)->textData();
        delete job;
        QMetaObject::invokeMethod(store, [store, answered, answer] {
            if (store)
                answered(answer);
        });
    });
}

void KeychainSecretStore::read(const QString &name, QObject *context, ReadDone done)
{
    if (m_session.contains(name)) {
        const QString known = m_session.value(name);
        later(this, context, [done, known] { done(known); });
        return;
    }

    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    auto answered = std::make_shared<bool>(false);
    auto finish = [guard, hasContext, answered, done](const QString &secret) {
        if (*answered)
            return;
        *answered = true;
        if (hasContext && !guard)
            return;
        done(secret);
    };

    call(Call::Read, name, QString(), [this, name, finish](const Answer &answer) {
        // A write or removal made meanwhile is newer than what the keychain had.
        if (m_session.contains(name)) {
            finish(m_session.value(name));
            return;
        }
        if (answer.error == QKeychain::NoError) {
            m_session.insert(name, answer.text);
            finish(answer.text);
            return;
        }
        if (answer.error != QKeychain::EntryNotFound)
            qWarning().noquote()
                << QStringLiteral("Trousseau: lecture de %1 impossible: %2").arg(name, answer.errorString);
        finish(QString());
    });
    QTimer::singleShot(m_readTimeoutMs, this, [name, answered, finish] {
        if (!*answered)
            qWarning().noquote() << QStringLiteral("Trousseau: aucune réponse pour %1").arg(name);
        finish(QString());
    });
}

void KeychainSecretStore::write(const QString &name, const QString &secret, QObject *context, WriteDone done)
{
    m_session.insert(name, secret);
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    call(Call::Write, name, secret, [name, guard, hasContext, done](const Answer &answer) {
        const bool kept = answer.error == QKeychain::NoError;
        if (!kept)
            qWarning().noquote() << QStringLiteral("Trousseau indisponible (%1): %2 gardé pour cette session seulement")
                                        .arg(answer.errorString, name);
        if (done && !(hasContext && !guard))
            done(kept);
    });
}

void KeychainSecretStore::remove(const QString &name, QObject *context, std::function<void()> done)
{
    m_session.insert(name, QString());
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    call(Call::Remove, name, QString(), [name, guard, hasContext, done](const Answer &answer) {
        if (answer.error != QKeychain::NoError && answer.error != QKeychain::EntryNotFound)
            qWarning().noquote()
                << QStringLiteral("Trousseau: effacement de %1 impossible: %2").arg(name, answer.errorString);
        if (done && !(hasContext && !guard))
            done();
    });
}

MemorySecretStore::MemorySecretStore(QObject *parent) : QObject(parent)
{
}

void MemorySecretStore::read(const QString &name, QObject *context, ReadDone done)
{
    later(this, context, [this, name, done] { done(m_values.value(name)); });
}

void MemorySecretStore::write(const QString &name, const QString &secret, QObject *context, WriteDone done)
{
    m_values.insert(name, secret);
    if (done)
        later(this, context, [done] { done(true); });
}

void MemorySecretStore::remove(const QString &name, QObject *context, std::function<void()> done)
{
    m_values.remove(name);
    if (done)
        later(this, context, [done] { done(); });
}
