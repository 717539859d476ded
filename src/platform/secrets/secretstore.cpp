#include "platform/secrets/secretstore.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>
#include <memory>

#include <qt6keychain/keychain.h>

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

} // namespace

SecretStore::~SecretStore() = default;

KeychainSecretStore::KeychainSecretStore(const QString &service, QObject *parent) : QObject(parent), m_service(service)
{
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

    auto *job = new QKeychain::ReadPasswordJob(m_service, this);
    job->setInsecureFallback(false); // never a plain settings file
    job->setKey(name);
    connect(job, &QKeychain::Job::finished, this, [this, name, finish](QKeychain::Job *j) {
        auto *readJob = static_cast<QKeychain::ReadPasswordJob *>(j);
        // A write or removal made meanwhile is newer than what the keychain had.
        if (m_session.contains(name)) {
            finish(m_session.value(name));
            return;
        }
        if (readJob->error() == QKeychain::NoError) {
            m_session.insert(name, readJob->textData());
            finish(readJob->textData());
            return;
        }
        if (readJob->error() != QKeychain::EntryNotFound)
            qWarning().noquote()
                << QStringLiteral("Trousseau: lecture de %1 impossible: %2").arg(name, readJob->errorString());
        finish(QString());
    });
    QTimer::singleShot(m_readTimeoutMs, this, [name, answered, finish] {
        if (!*answered)
            qWarning().noquote() << QStringLiteral("Trousseau: aucune réponse pour %1").arg(name);
        finish(QString());
    });
    job->start();
}

void KeychainSecretStore::write(const QString &name, const QString &secret, QObject *context, WriteDone done)
{
    m_session.insert(name, secret);
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    auto *job = new QKeychain::WritePasswordJob(m_service, this);
    job->setInsecureFallback(false);
    job->setKey(name);
    job->setTextData(secret);
    connect(job, &QKeychain::Job::finished, this, [name, guard, hasContext, done](QKeychain::Job *j) {
        const bool kept = j->error() == QKeychain::NoError;
        if (!kept)
            qWarning().noquote() << QStringLiteral("Trousseau indisponible (%1): %2 gardé pour cette session seulement")
                                        .arg(j->errorString(), name);
        if (done && !(hasContext && !guard))
            done(kept);
    });
    job->start();
}

void KeychainSecretStore::remove(const QString &name, QObject *context, std::function<void()> done)
{
    m_session.insert(name, QString());
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    auto *job = new QKeychain::DeletePasswordJob(m_service, this);
    job->setInsecureFallback(false);
    job->setKey(name);
    connect(job, &QKeychain::Job::finished, this, [name, guard, hasContext, done](QKeychain::Job *j) {
        if (j->error() != QKeychain::NoError && j->error() != QKeychain::EntryNotFound)
            qWarning().noquote()
                << QStringLiteral("Trousseau: effacement de %1 impossible: %2").arg(name, j->errorString());
        if (done && !(hasContext && !guard))
            done();
    });
    job->start();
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
