#pragma once

// The four ways a request site reads a reply, and the tilde and word tests.

#include <QList>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>

#include "foundation/records/record.h"
#include "foundation/service/replytext.h"
#include "foundation/service/webservice.h"

// A strict load's status other than 200, said with the status.
ServiceError statusError(int status);

// Why a reply that came could not be read, said to the user: the service
// refused the request (an account key it no longer takes answers "error" to
// every load) or answered something unreadable; why is the reader's detail.
ServiceError unreadableReply(const ServiceReply &reply, const ServiceError &why);
// The service answered "error" where the account key is checked.
QString refusedKeyText();

// A reply's body as UTF-8 for the JSON reader of records decoded that way.
// A lenient record reads a byte its charset cannot read as U+FFFD, as the
// calendar's rows do, so one stray byte neither hides a record nor fails its
// list.
Result<QByteArray> replyRecordsUtf8(const ServiceReply &reply, RecordDecoding decoding);

// The records of a reply's body, or why they could not be read.
template <class R> Result<QList<R>> decodeReplyRecords(const ServiceReply &reply)
{
    const auto utf8 = replyRecordsUtf8(reply, R::decoding);
    if (!utf8)
        return unreadableReply(reply, utf8.error());
    auto list = R::listFromJson(*utf8);
    if (!list)
        return unreadableReply(reply, list.error());
    return list;
}

// Strict load: a status other than 200 fails; 200 decodes the records.
template <class R> Result<QList<R>> strictLoad(const ServiceReply &reply)
{
    if (reply.failed())
        return *reply.failure;
    if (reply.status != 200)
        return statusError(reply.status);
    return decodeReplyRecords<R>(reply);
}

// strictLoad for a reply read as it comes (WebService::BodyReader): the body
// of a 200 reply in UTF-8 is checked and decoded a piece at a time on the
// network thread and never held whole; any other reply is kept and read as
// strictLoad reads it. One load per reply; finish gives what strictLoad
// gives for the whole.
template <class R> class StreamedStrictLoad : public WebService::BodyReader
{
public:
    bool begin(int status, const QByteArray &contentType, qint64 length) override
    {
        if (status != 200 || replyCharset(contentType) != ReplyCharset::Utf8)
            return false;
        m_stream = R::listStream(length);
        return true;
    }
    void read(QByteArrayView bytes) override
    {
        if (m_start.size() < startBytes)
            m_start += bytes.first(std::min(bytes.size(), startBytes - m_start.size()));
        // After a byte that is not UTF-8 the rest of a strict record's reply
        // is not read.
        if (const QByteArrayView ready = m_utf8.take(bytes); !ready.isEmpty())
            m_stream->feed(ready);
    }
    // The reply's records; its body is empty when it was read as it came.
    Result<QList<R>> finish(const ServiceReply &reply)
    {
        if (!m_stream || reply.failed())
            return strictLoad<R>(reply);
        // What unreadableReply looks at.
        ServiceReply start = reply;
        start.body = m_start;
        Result<QList<R>> records = [&]() -> Result<QList<R>> {
            auto rest = m_utf8.finish();
            if (!rest)
                return unreadableReply(start, rest.error());
            if (!rest->isEmpty())
                m_stream->feed(*rest);
            auto list = m_stream->finish();
            if (!list)
                return unreadableReply(start, list.error());
            return list;
        }();
        m_stream.reset();
        return records;
    }

private:
    static constexpr qsizetype startBytes = 64;
    std::unique_ptr<RecordListStream<R>> m_stream;
    Utf8BodyCheck m_utf8{R::decoding == RecordDecoding::Lenient};
    QByteArray m_start; // the body's first bytes
};

// The top-level items of a JSON array, each as its own bytes; nothing when
// the text is not one whole array.
std::optional<QList<QByteArray>> jsonArrayItems(const QByteArray &text);
// Whether the bytes are well-formed UTF-8.
bool isUtf8(const QByteArray &bytes);

// Records of a list with the rows that could not be read left out.
template <class R> struct PartialList {
    QList<R> rows;
    int skipped = 0;
};

// Strict load where one unreadable row (malformed JSON, and for a strict
// record a field of the wrong type or a byte its charset cannot read) is
// left out and counted rather than failing the rest. A lenient record reads
// such a byte as U+FFFD and keeps its row. A reply that is not a JSON list
// still fails whole.
template <class R> Result<PartialList<R>> strictLoadSkippingRows(const ServiceReply &reply)
{
    if (reply.failed())
        return *reply.failure;
    if (reply.status != 200)
        return statusError(reply.status);
    auto utf8 = reply.utf8();
    std::optional<ServiceError> whole;
    QByteArray text;
    if (utf8) {
        text = std::move(utf8).value();
    } else {
        whole = utf8.error();
        if constexpr (R::decoding == RecordDecoding::Strict)
            text = reply.body;
        else
            text = replyBodyAsUtf8Replacing(reply.body, reply.contentType);
    }
    if (!whole || R::decoding != RecordDecoding::Strict) {
        auto list = R::listFromJson(text);
        if (list)
            return PartialList<R>{std::move(list).value(), 0};
        if (!whole)
            whole = list.error();
    }
    // Only a reply that failed as a whole is read again row by row.
    const auto items = jsonArrayItems(text);
    if (!items)
        return unreadableReply(reply, *whole);
    PartialList<R> out;
    for (const QByteArray &item : *items) {
        if (R::decoding == RecordDecoding::Strict && !isUtf8(item)) {
            ++out.skipped;
            continue;
        }
        auto one = R::listFromJson(QByteArray(1, '[') + item + ']');
        if (one && one->size() == 1)
            out.rows.append(one->first());
        else
            ++out.skipped;
    }
    return out;
}

// Lenient load: 200 decodes; any other status gives the empty list.
template <class R> Result<QList<R>> lenientLoad(const ServiceReply &reply)
{
    if (reply.failed())
        return *reply.failure;
    if (reply.status != 200)
        return QList<R>();
    return decodeReplyRecords<R>(reply);
}

// Unchecked load: decoded whatever the status.
template <class R> Result<QList<R>> uncheckedLoad(const ServiceReply &reply)
{
    if (reply.failed())
        return *reply.failure;
    return decodeReplyRecords<R>(reply);
}

// Text reply: the body text whatever the status.
Result<QString> textReply(const ServiceReply &reply);
// Strict load of one text, trimmed (the version check).
Result<QString> strictTrimmedText(const ServiceReply &reply);
// Strict load of one decimal integer from the trimmed text (the waiting-list count).
Result<qint64> strictInteger(const ServiceReply &reply);

// The save failure's heading, then the reply or error that made a save fail,
// set apart from it.
QString saveErrorText(const QString &why);

// Fields of a tilde reply: split at every "~", empty fields kept, nothing trimmed.
QStringList splitTilde(const QString &text);
// Field i of a tilde reply, or nothing when the reply is too short.
std::optional<QString> tildeField(const QStringList &fields, int i);

// The account key a login or re-validation reply carries (its field 5),
// trimmed. Sent with every later request and stored, so a key that is empty
// or holds a blank or an unprintable character (controls, binary bytes) is
// refused rather than kept.
Result<QString> checkedAccountKey(const QString &field);

// Reply words, tested by plain case-sensitive containment on the whole text.
inline bool replySucces(const QString &text)
{
    return text.contains(QLatin1String("succes"));
}
inline bool replyDoublon(const QString &text)
{
    return text.contains(QLatin1String("doublon"));
}
inline bool replyError(const QString &text)
{
    return text.contains(QLatin1String("error"));
}
inline bool replyErreur(const QString &text)
{
    return text.contains(QLatin1String("erreur"));
}
