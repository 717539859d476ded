#include "foundation/service/replytext.h"

#include <QList>
#include <algorithm>

#include <simdjson.h>

namespace
{

QByteArray lowerTrimmed(QByteArray text)
{
    text = text.trimmed().toLower();
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.mid(1, text.size() - 2);
    return text;
}

ServiceError decodeError(const char *charset)
{
    return ServiceError::make(
        ServiceError::Kind::Decode,
        QStringLiteral("la réponse contient des octets invalides en %1").arg(QLatin1String(charset)));
}

const char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

bool continuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Appends bytes with each ill-formed sequence replaced, as the Unicode
// standard advises: a lead byte with the longest run of continuation bytes
// that can still follow it counts as one, any other byte alone.
void appendReplacing(QByteArray &out, const char *data, qsizetype size)
{
    qsizetype i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(data[i]);
        if (lead < 0x80) {
            out += char(lead);
            ++i;
            continue;
        }
        int more = 0;
        unsigned char low = 0x80, high = 0xBF; // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong form
            high = lead == 0xED ? 0x9F : 0xBF; // no surrogate
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;  // no overlong form
            high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
        }
        qsizetype end = i + 1;
        int read = 0;
        while (read < more && end < size) {
            const auto next = static_cast<unsigned char>(data[end]);
            if (next < low || next > high)
                break;
            low = 0x80;
            high = 0xBF;
            ++end;
            ++read;
        }
        if (more > 0 && read == more)
            out.append(data + i, end - i);
        else
            out.append(kReplacement, 3);
        i = end;
    }
}

// Valid stretches are copied whole, so a stray byte in a reply of megabytes
// costs about a copy of it.
QByteArray utf8Replacing(const QByteArray &body)
{
    constexpr qsizetype stretch = 64 * 1024;
    QByteArray out;
    out.reserve(body.size() + 16);
    const char *data = body.constData();
    const qsizetype size = body.size();
    for (qsizetype from = 0; from < size;) {
        qsizetype to = std::min(size, from + stretch);
        // A stretch ends before a lead byte or an ASCII one, never inside a
        // sequence. Past three continuation bytes in a row, the next belongs
        // to no sequence: the stretch may end there as well.
        qsizetype cut = to;
        for (int back = 0; back < 3 && cut < size && continuationByte(data[cut]); ++back)
            --cut;
        if (cut < size && !continuationByte(data[cut]))
            to = cut;
        if (simdjson::validate_utf8(data + from, size_t(to - from)))
            out.append(data + from, to - from);
        else
            appendReplacing(out, data + from, to - from);
        from = to;
    }
    return out;
}

} // namespace

ReplyCharset replyCharset(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mediaType = lowerTrimmed(parts.value(0));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts[i].trimmed();
        const qsizetype eq = param.indexOf('=');
        if (eq < 0 || lowerTrimmed(param.left(eq)) != "charset")
            continue;
        const QByteArray name = lowerTrimmed(param.mid(eq + 1));
        static const QList<QByteArray> utf8 = {"utf-8",         "utf8",          "csutf8",         "unicode-1-1-utf-8",
                                               "unicode11utf8", "unicode20utf8", "x-unicode20utf8"};
        static const QList<QByteArray> ascii = {
            "us-ascii", "ansi_x3.4-1968", "iso-ir-6", "ansi_x3.4-1986", "iso_646.irv:1991", "iso646-us", "us",
            "ibm367",   "cp367",          "csascii",  "ascii"};
        if (utf8.contains(name))
            return ReplyCharset::Utf8;
        if (ascii.contains(name))
            return ReplyCharset::Ascii;
        // ISO-8859-1 under its own names, and every charset we do not know.
        return ReplyCharset::Latin1;
    }
    return mediaType == "application/json" ? ReplyCharset::Utf8 : ReplyCharset::Latin1;
}

Result<QString> decodeReplyBody(const QByteArray &body, const QByteArray &contentType)
{
    switch (replyCharset(contentType)) {
    case ReplyCharset::Utf8: {
        if (!simdjson::validate_utf8(body.constData(), size_t(body.size())))
            return decodeError("UTF-8");
        // fromUtf8 drops a leading byte-order mark, and only that one.
        return QString::fromUtf8(body);
    }
    case ReplyCharset::Ascii:
        for (char c : body) {
            if (static_cast<unsigned char>(c) > 127)
                return decodeError("US-ASCII");
        }
        return QString::fromLatin1(body);
    case ReplyCharset::Latin1:
        return QString::fromLatin1(body);
    }
    return QString::fromLatin1(body);
}

Result<QByteArray> replyBodyAsUtf8(const QByteArray &body, const QByteArray &contentType)
{
    if (replyCharset(contentType) == ReplyCharset::Utf8) {
        if (!simdjson::validate_utf8(body.constData(), size_t(body.size())))
            return decodeError("UTF-8");
        // As they came: the JSON reader skips a leading byte-order mark itself.
        return body;
    }
    auto text = decodeReplyBody(body, contentType);
    if (!text)
        return text.error();
    return text->toUtf8();
}

QByteArray replyBodyAsUtf8Replacing(const QByteArray &body, const QByteArray &contentType)
{
    switch (replyCharset(contentType)) {
    case ReplyCharset::Utf8:
        if (simdjson::validate_utf8(body.constData(), size_t(body.size())))
            return body;
        return utf8Replacing(body);
    case ReplyCharset::Ascii: {
        QByteArray out;
        out.reserve(body.size());
        for (char c : body) {
            if (static_cast<unsigned char>(c) > 127)
                out.append(kReplacement, 3);
            else
                out += c;
        }
        return out;
    }
    case ReplyCharset::Latin1:
        break;
    }
    return QString::fromLatin1(body).toUtf8();
}

QByteArrayView Utf8BodyCheck::take(QByteArrayView bytes)
{
    if (!m_valid)
        return {};
    QByteArrayView view = bytes;
    if (!m_carry.isEmpty()) {
        m_joined = m_carry;
        m_joined.append(bytes);
        view = m_joined;
    }
    // Up to the last whole character: a lead byte among the last three whose
    // character is not complete waits for the next piece. A cut before a lead
    // byte never falls inside what the mending reads as one sequence.
    qsizetype cut = view.size();
    for (qsizetype back = 1; back <= 3 && back <= view.size(); ++back) {
        const uchar c = uchar(view[view.size() - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        if (c >= 0xC0 && (c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2) > back)
            cut = view.size() - back;
        break;
    }
    const QByteArrayView ready = view.first(cut);
    const bool valid = simdjson::validate_utf8(ready.data(), size_t(ready.size()));
    m_carry = view.sliced(cut).toByteArray();
    if (valid)
        return ready;
    if (!m_replacing) {
        m_valid = false;
        return {};
    }
    m_mended.clear();
    appendReplacing(m_mended, ready.data(), ready.size());
    return m_mended;
}

Result<QByteArray> Utf8BodyCheck::finish() const
{
    if (!m_valid || (!m_replacing && !m_carry.isEmpty()))
        return decodeError("UTF-8");
    QByteArray rest;
    appendReplacing(rest, m_carry.constData(), m_carry.size());
    return rest;
}
