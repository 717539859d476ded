// The text replies: "~"-separated fields, the reply words, the trimmed text
// and the single integer.
//
// Input: byte 0 picks the content type (contentTypes[] below), byte 1 the
// status (bit 0 set: 500, else 200); the rest is the body.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/service/replycheck.h"
#include "foundation/service/replytext.h"
#include "fuzzcheck.h"

namespace
{

const QByteArray contentTypes[] = {
    QByteArrayLiteral("text/html; charset=UTF-8"),
    QByteArrayLiteral("text/html"),
    QByteArrayLiteral("application/json"),
    QByteArrayLiteral("text/plain; charset=us-ascii"),
    QByteArrayLiteral(""),
};

bool containsWord(const QString &text, std::u16string_view word)
{
    const std::u16string_view all(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
    return all.find(word) != std::u16string_view::npos;
}

// An optional sign and decimal digits, nothing else.
bool plainInteger(const QString &text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    }
    return true;
}

void checkTilde(const QString &text)
{
    const QStringList fields = splitTilde(text);
    FUZZ_CHECK(fields.size() == text.count(QLatin1Char('~')) + 1);
    FUZZ_CHECK(fields.join(QLatin1Char('~')) == text);
    FUZZ_CHECK(!tildeField(fields, -1));
    FUZZ_CHECK(!tildeField(fields, int(fields.size())));
    for (int i = 0; i < fields.size(); ++i) {
        const std::optional<QString> field = tildeField(fields, i);
        FUZZ_CHECK(field && *field == fields[i]);
    }
}

void checkWords(const QString &text)
{
    FUZZ_CHECK(replySucces(text) == containsWord(text, u"succes"));
    FUZZ_CHECK(replyDoublon(text) == containsWord(text, u"doublon"));
    FUZZ_CHECK(replyError(text) == containsWord(text, u"error"));
    FUZZ_CHECK(replyErreur(text) == containsWord(text, u"erreur"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    ServiceReply reply;
    reply.contentType = contentTypes[data[0] % (sizeof contentTypes / sizeof contentTypes[0])];
    reply.status = (data[1] & 1) ? 500 : 200;
    reply.body = QByteArray(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    // The text reply does not look at the status.
    const Result<QString> text = textReply(reply);
    const Result<QString> decoded = decodeReplyBody(reply.body, reply.contentType);
    FUZZ_CHECK(text.ok() == decoded.ok());
    if (!text.ok())
        return 0;
    FUZZ_CHECK(*text == *decoded);
    checkTilde(*text);
    checkWords(*text);

    const Result<QString> trimmed = strictTrimmedText(reply);
    const Result<qint64> count = strictInteger(reply);
    if (reply.status != 200) {
        FUZZ_CHECK(!trimmed.ok() && trimmed.error().kind == ServiceError::Kind::Status);
        FUZZ_CHECK(!count.ok() && count.error().kind == ServiceError::Kind::Status);
        return 0;
    }
    FUZZ_CHECK(trimmed.ok() && *trimmed == text->trimmed());
    // A count is read only from a plain decimal integer, and every plain
    // integer that fits is read.
    if (count.ok())
        FUZZ_CHECK(plainInteger(*trimmed));
    if (plainInteger(*trimmed) && trimmed->size() <= 18)
        FUZZ_CHECK(count.ok());
    return 0;
}
