#pragma once

// What the program and its network module share. The program says what to
// send and reads what comes back; the module, which alone links Qt Network
// and the libraries under it (proxies, Kerberos, name resolution), carries it.
// The module is opened with the first transport, so none of those libraries
// loads before the first request. Both sides are built from this tree with
// the same Qt, so Qt's value types cross the boundary.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

class QObject;

struct NetRequest {
    QByteArray method = "GET"; // "GET", "POST" or "DELETE"
    QUrl url;
    QByteArray contentType; // "" : no body type
    QByteArray body;
    // The body goes out once: where a connection closes before the reply,
    // the request ends (failure() ReSend) instead of being sent again.
    bool sendOnce = false;
};

// One reply, on its transport's thread. Its events come from that thread's
// event loop; deleting the reply, also from within one of them, ends it
// (a request still out is aborted) and no event comes after.
class HttpReply
{
public:
    enum class Failure { None, Tls, Socket, ReSend, Other };
    struct Events {
        std::function<void()> headers;  // the status and headers are in
        std::function<void()> data;     // readAll() has more
        std::function<void()> progress; // bytes went out or came in
        std::function<void()> finished;
    };

    virtual ~HttpReply() = default;
    virtual void listen(Events events) = 0;
    virtual int status() const = 0; // 0 while no HTTP status was read
    virtual QByteArray contentType() const = 0;
    virtual qint64 contentLength() const = 0; // -1 unknown
    virtual QByteArray readAll() = 0;
    virtual void setReadBufferSize(qint64 bytes) = 0;
    virtual void abort() = 0;
    virtual Failure failure() const = 0;
    virtual QString errorString() const = 0;
};

// Sends requests from the thread its object() lives on. Keeps no cookies.
class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    virtual HttpReply *send(const NetRequest &request) = 0;
    // The QObject to move to another thread or to delete it by.
    virtual QObject *object() = 0;
};

// The module's one entry, exported under makeHttpTransportSymbol: a transport
// owned by owner (none: by the caller).
using MakeHttpTransport = HttpTransport *(*)(QObject *owner);
inline constexpr char makeHttpTransportSymbol[] = "brevaneMakeHttpTransport";

// The module's file, as the build names it beside the executable.
inline constexpr char netModuleFileName[] = "libbrevane_net.so";
