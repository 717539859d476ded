#include "platform/secrets/sessionbus.h"

#include <QList>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

// The keys of one "unix:" entry: does its socket take a connection?
bool unixSocketAnswers(const QByteArray &keys)
{
    QByteArray path;
    bool abstract = false;
    for (const QByteArray &pair : keys.split(',')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = pair.left(equals);
        if (key == "path" || key == "abstract") {
            path = QByteArray::fromPercentEncoding(pair.mid(equals + 1));
            abstract = key == "abstract";
        }
    }
    // tmpdir, dir, runtime: a socket found by the bus library, not here.
    if (path.isEmpty())
        return true;
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0; // an abstract name starts with a 0 byte
    if (size_t(path.size()) + offset >= sizeof where.sun_path)
        return true;
    std::memcpy(where.sun_path + offset, path.constData(), size_t(path.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + size_t(path.size()) + (abstract ? 0 : 1));
    // Not blocking: a bus whose queue is full is still there.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return true;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr *>(&where), length) == 0 || errno == EAGAIN ||
                         errno == EINPROGRESS;
    ::close(fd);
    return answers;
}

} // namespace
#endif

bool sessionBusMayAnswer(const QByteArray &address)
{
#ifndef Q_OS_UNIX
    Q_UNUSED(address);
    return true;
#else
    if (address.trimmed().isEmpty())
        return true;
    for (const QByteArray &entry : address.split(';')) {
        if (entry.isEmpty())
            continue;
        const qsizetype colon = entry.indexOf(':');
        if (colon < 0 || entry.left(colon) != "unix" || unixSocketAnswers(entry.mid(colon + 1)))
            return true;
    }
    return false;
#endif
}
