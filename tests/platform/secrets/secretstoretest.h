/*
 * Turns the callback answers of a secret store into plain return values: each helper starts one
 * request, then runs the event loop for up to 15 seconds until its callback has set a local.
 * Beside them, a file search and a log capture let a test check where a secret's text turned up.
 */
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include "platform/secrets/secretstore.h"

// Waits for the store's answer to a read.
inline QString readBack(SecretStore &store, const QString &name)
{
    std::optional<QString> answer;
    // Declared after the answer so that it is destroyed first: a late callback tied to it must not
    // write to a local that is gone.
    QObject context;
    store.read(name, &context, [&answer](const QString &secret) { answer = secret; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 15000))
        return QStringLiteral("<no answer>");
    return *answer;
}

// Empty means no answer in time; otherwise the value is what the store reported.
inline std::optional<bool> writeAndWait(SecretStore &store, const QString &name, const QString &secret)
{
    std::optional<bool> kept;
    QObject context;
    store.write(name, secret, &context, [&kept](bool k) { kept = k; });
    if (!QTest::qWaitFor([&kept] { return kept.has_value(); }, 15000))
        return std::nullopt;
    return kept;
}

inline bool removeAndWait(SecretStore &store, const QString &name)
{
    bool done = false;
    QObject context;
    store.remove(name, &context, [&done] { done = true; });
    return QTest::qWaitFor([&done] { return done; }, 15000);
}

// The files under dir whose bytes hold text.
inline QStringList filesContaining(const QString &dir, const QString &text)
{
    QStringList found;
    // Hidden also lets the search go down into dot folders such as .local.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            found.append(file.fileName());
    }
    return found;
}

// Every message logged while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        s_messages.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    static QStringList messages() { return s_messages; }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message) { s_messages.append(message); }
    // Static because a message handler is a plain function with no object to reach; each new
    // capture empties it.
    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};
