#pragma once

#include "foundation/core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How a reply body becomes text: by the charset its content type names
// (UTF-8, ISO-8859-1 or US-ASCII under any registered name; any other name
// counts as ISO-8859-1); without one, UTF-8 for application/json and
// ISO-8859-1 otherwise. Decoding is strict: invalid bytes fail. A UTF-8 body's
// leading byte-order mark is no part of the text.
enum class ReplyCharset { Utf8, Latin1, Ascii };

ReplyCharset replyCharset(const QByteArray &contentType);
Result<QString> decodeReplyBody(const QByteArray &body, const QByteArray &contentType);
// The body as UTF-8 bytes ready for the JSON reader, checked the same way.
Result<QByteArray> replyBodyAsUtf8(const QByteArray &body, const QByteArray &contentType);
// The same, where each sequence the charset cannot read becomes one U+FFFD
// (UTF-8: the longest start of a well-formed sequence, or one byte), so the
// rest of the text stays readable; it never fails.
QByteArray replyBodyAsUtf8Replacing(const QByteArray &body, const QByteArray &contentType);

// replyBodyAsUtf8's check of a UTF-8 body that is read a piece at a time and
// not kept: take each piece in order (a character may be cut between two),
// then finish, which fails as replyBodyAsUtf8 would.
class Utf8BodyCheck
{
public:
    // False once a byte is not UTF-8.
    bool take(QByteArrayView bytes);
    Result<bool> finish() const;

private:
    QByteArray m_carry; // the start of a character cut at the end of a piece
    bool m_valid = true;
};
