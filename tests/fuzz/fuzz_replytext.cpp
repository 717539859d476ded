// A reply body turned into text by the charset of its content type.
//
// Input: the content-type header up to the first newline, then the body.
//
// Properties: the charset does not depend on letter case; ISO-8859-1 never
// fails; UTF-8 and US-ASCII fail exactly on bytes that are not valid in them
// and otherwise give back the same bytes; the JSON reader's bytes agree. The
// replacing reader gives well-formed UTF-8 for any body: the strict reader's
// bytes where that one reads, else the body's ASCII bytes in their order;
// read a piece at a time, the check and the mending give what they give whole.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "foundation/service/replytext.h"
#include "fuzzcheck.h"

namespace
{

bool allAscii(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) > 127)
            return false;
    }
    return true;
}

// Well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing past U+10FFFF.
bool validUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned c = *p;
        int more = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

QByteArray asciiOf(const QByteArray &bytes)
{
    QByteArray out;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) <= 127)
            out += c;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    const QByteArray contentType = newline < 0 ? input : input.left(newline);
    const QByteArray body = newline < 0 ? QByteArray() : input.mid(newline + 1);

    const ReplyCharset charset = replyCharset(contentType);
    FUZZ_CHECK(replyCharset(contentType.toUpper()) == charset);
    FUZZ_CHECK(replyCharset(contentType.toLower()) == charset);

    const Result<QString> text = decodeReplyBody(body, contentType);
    switch (charset) {
    case ReplyCharset::Latin1:
        FUZZ_CHECK(text.ok());
        FUZZ_CHECK(*text == QString::fromLatin1(body));
        break;
    case ReplyCharset::Ascii:
        FUZZ_CHECK(text.ok() == allAscii(body));
        if (text.ok())
            FUZZ_CHECK(text->toLatin1() == body);
        break;
    case ReplyCharset::Utf8:
        FUZZ_CHECK(text.ok() == validUtf8(body));
        // Qt drops a byte-order mark at the start, and only there.
        if (text.ok())
            FUZZ_CHECK(text->toUtf8() == (body.startsWith("\xef\xbb\xbf") ? body.mid(3) : body));
        break;
    }
    if (!text.ok())
        FUZZ_CHECK(text.error().kind == ServiceError::Kind::Decode);

    // The JSON reader gets UTF-8 bodies as they came, the others converted.
    const Result<QByteArray> utf8 = replyBodyAsUtf8(body, contentType);
    FUZZ_CHECK(utf8.ok() == text.ok());
    if (utf8.ok())
        FUZZ_CHECK(*utf8 == (charset == ReplyCharset::Utf8 ? body : text->toUtf8()));

    const QByteArray replaced = replyBodyAsUtf8Replacing(body, contentType);
    FUZZ_CHECK(validUtf8(replaced));
    if (utf8.ok())
        FUZZ_CHECK(replaced == *utf8);
    else
        FUZZ_CHECK(asciiOf(replaced) == asciiOf(body));

    // Read a piece at a time, however it is cut, a UTF-8 body is checked and
    // mended as it is whole.
    if (charset != ReplyCharset::Utf8)
        return 0;
    for (const qsizetype piece : {qsizetype(1), qsizetype(1 + body.size() % 7), qsizetype(body.size() / 2 + 1)}) {
        for (const bool replacing : {false, true}) {
            Utf8BodyCheck check(replacing);
            QByteArray read;
            for (qsizetype at = 0; at < body.size(); at += piece)
                read += check.take(QByteArrayView(body).sliced(at, std::min(piece, body.size() - at)));
            const Result<QByteArray> rest = check.finish();
            FUZZ_CHECK(rest.ok() == (replacing || utf8.ok()));
            if (rest.ok())
                FUZZ_CHECK(read + *rest == (replacing ? replaced : body));
        }
    }
    return 0;
}
