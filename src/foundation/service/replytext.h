#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "foundation/core/result.h"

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

// A UTF-8 body that is read a piece at a time and not kept, checked as
// replyBodyAsUtf8 checks it or, replacing, mended as
// replyBodyAsUtf8Replacing mends it: take each piece in order and read the
// bytes it gives back (a character cut between two pieces waits for the
// next), then finish, which fails as replyBodyAsUtf8 would or gives what was
// left waiting.
class Utf8BodyCheck
{
public:
    explicit Utf8BodyCheck(bool replacing = false) : m_replacing(replacing) {}

    // The piece's bytes ready to read, valid UTF-8; nothing once a checked
    // body held a byte that is not UTF-8. Good until the next call.
    QByteArrayView take(QByteArrayView bytes);
    Result<QByteArray> finish() const;

private:
    bool m_replacing;
    bool m_valid = true;
    QByteArray m_carry;  // the start of a character cut at the end of a piece
    QByteArray m_joined; // the carry and the piece after it
    QByteArray m_mended;
};
