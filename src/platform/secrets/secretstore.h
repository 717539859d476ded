#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

// Small secrets (an account key) kept outside every settings file. Reads and
// writes are asynchronous: their callbacks run later on the calling thread,
// and not at all when the given context is gone by then. Secrets never reach
// a log: failures are logged by name only.
class SecretStore
{
public:
    using ReadDone = std::function<void(const QString &secret)>; // "" when none is kept
    using WriteDone = std::function<void(bool kept)>;            // false: kept for this run only

    virtual ~SecretStore();

    virtual void read(const QString &name, QObject *context, ReadDone done) = 0;
    virtual void write(const QString &name, const QString &secret, QObject *context = nullptr, WriteDone done = {}) = 0;
    virtual void remove(const QString &name, QObject *context = nullptr, std::function<void()> done = {}) = 0;
};

// The system keychain (Secret Service, KWallet, the Windows credential store
// or the macOS keychain) through QtKeychain, under one service name. Where no
// keychain answers, the secret is kept in memory for the running session only;
// nothing is ever written in the clear.
//
// The keychain is spoken to on a thread of its own, one call after the
// other in the order given: the first call loads the Secret Service library
// and its GLib stack and sets up the bus, tens of milliseconds the UI thread
// would otherwise spend before the first page could follow the splash. The
// thread starts with the first store (an application must exist) and makes
// those libraries ready at once. Where the session bus a Linux keychain is
// reached through names only sockets that take no connection, every call
// fails at once and those libraries are not loaded.
class KeychainSecretStore : public QObject, public SecretStore
{
    Q_OBJECT
public:
    explicit KeychainSecretStore(const QString &service, QObject *parent = nullptr);

    void read(const QString &name, QObject *context, ReadDone done) override;
    void write(const QString &name, const QString &secret, QObject *context = nullptr, WriteDone done = {}) override;
    void remove(const QString &name, QObject *context = nullptr, std::function<void()> done = {}) override;

    // How long a read waits for the keychain before it counts as none.
    void setReadTimeoutMs(int ms) { m_readTimeoutMs = ms; }

private:
    struct Answer {
        int error = 0; // QKeychain::Error
        QString errorString;
        QString text;
    };
    enum class Call { Read, Write, Remove };
    // Runs the call on the keychain's thread; answered runs on this store's.
    void call(Call what, const QString &name, const QString &secret, std::function<void(const Answer &)> answered);

    QString m_service;
    QObject *m_worker = nullptr; // lives on the keychain's thread
    int m_readTimeoutMs = 10000;
    // What this run knows for sure: written, removed ("") or read back. It
    // answers before the keychain, so a key removed while the keychain is
    // unreachable stays removed for the run.
    QHash<QString, QString> m_session;
};

// Memory only, for tests and runs without any keychain. Answers on the next
// pass of the event loop, as the keychain would.
class MemorySecretStore : public QObject, public SecretStore
{
    Q_OBJECT
public:
    explicit MemorySecretStore(QObject *parent = nullptr);

    void read(const QString &name, QObject *context, ReadDone done) override;
    void write(const QString &name, const QString &secret, QObject *context = nullptr, WriteDone done = {}) override;
    void remove(const QString &name, QObject *context = nullptr, std::function<void()> done = {}) override;

    // Synchronous access for tests.
    QString value(const QString &name) const { return m_values.value(name); }
    bool contains(const QString &name) const { return m_values.contains(name); }
    void setValue(const QString &name, const QString &secret) { m_values.insert(name, secret); }

private:
    QHash<QString, QString> m_values;
};
