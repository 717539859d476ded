#pragma once

#include <QString>
#include <utility>
#include <variant>

// Why a request, a decode or a lookup failed. The kinds let the login tell
// transport failures apart; every other caller only shows or logs the text.
struct ServiceError {
    enum class Kind {
        Timeout,   // the request's own time limit ran out
        Socket,    // no connection, refused, reset, host not found
        Tls,       // handshake or certificate failure
        Transport, // any other failure on the way
        Decode,    // the body is not valid in its charset
        Status,    // a strict load got a status other than 200
        Json,      // the body is not JSON of the expected shape
        Type,      // a strict record or typed reader found the wrong JSON type
        Range,     // a lookup had nothing to return
        Format,    // a number, date, time or colour text could not be read
    };
    Kind kind = Kind::Transport;
    QString text;

    static ServiceError make(Kind kind, const QString &text) { return ServiceError{kind, text}; }
};

// A value or the error that prevented it.
template <class T> class Result
{
public:
    Result(T value) : m_data(std::in_place_index<0>, std::move(value)) {}
    Result(ServiceError error) : m_data(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<0>(m_data); }
    T &value() & { return std::get<0>(m_data); }
    T &&value() && { return std::get<0>(std::move(m_data)); }
    const T &operator*() const & { return value(); }
    const T *operator->() const { return &value(); }

    const ServiceError &error() const { return std::get<1>(m_data); }
    QString errorText() const { return ok() ? QString() : error().text; }

private:
    std::variant<T, ServiceError> m_data;
};
