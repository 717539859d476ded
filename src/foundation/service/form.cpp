/*
 * Turns ordered name and value pairs into a URL-encoded body, escaping byte by byte so that a "&"
 * or "=" inside a value cannot be taken for a separator.
 */
#include "foundation/service/form.h"

const QByteArray Form::contentType = QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8");

QByteArray Form::encodeComponent(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // One input byte becomes at most three ("%XX"), so out never has to grow.
    out.reserve(utf8.size() * 3);
    for (char ch : utf8) {
        // Unsigned keeps c >> 4 within 0 to 15 for bytes above 127: "é" is C3 A9 and gives
        // "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

QByteArray Form::encode() const
{
    QByteArray body;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (i)
            body += '&';
        body += encodeComponent(m_fields[i].first);
        body += '=';
        body += encodeComponent(m_fields[i].second);
    }
    return body;
}
