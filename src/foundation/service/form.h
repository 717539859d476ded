#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The ordered fields of one web-service request. Every value is text and
// none is ever absent.
class Form
{
public:
    Form() = default;
    Form(std::initializer_list<QPair<QString, QString>> fields) : m_fields(fields) {}

    Form &add(const QString &name, const QString &value)
    {
        m_fields.append({name, value});
        return *this;
    }

    const QList<QPair<QString, QString>> &fields() const { return m_fields; }
    bool isEmpty() const { return m_fields.isEmpty(); }

    // name=value pairs joined by "&"; see encodeComponent.
    QByteArray encode() const;

    // A URL query component over UTF-8: RFC 3986 unreserved characters stay,
    // a blank becomes "+", every other byte "%XX" in upper-case hex.
    static QByteArray encodeComponent(const QString &text);

    static const QByteArray contentType; // "application/x-www-form-urlencoded; charset=utf-8"

private:
    QList<QPair<QString, QString>> m_fields;
};
