/*
 * Turns service replies into values, or into errors with a French text for the user. strictInteger
 * builds on strictTrimmedText, which tests failure, then status, then decoding, whereas textReply
 * makes no status test of its own. replyRecordsUtf8 and jsonArrayItems prepare a list's body so
 * that its records can be decoded one by one. The remaining helpers word messages, split "~"
 * fields and check an account key.
 */
#include "foundation/service/replycheck.h"

#include <QStringDecoder>

ServiceError statusError(int status)
{
    return ServiceError::make(ServiceError::Kind::Status,
                              QStringLiteral("Le service a répondu avec le statut %1.").arg(status));
}

Result<QByteArray> replyRecordsUtf8(const ServiceReply &reply, RecordDecoding decoding)
{
    auto utf8 = reply.utf8();
    // Replacement decoding is tried only in lenient mode and when the reply itself did not fail;
    // otherwise the first error is returned.
    if (!utf8 && decoding == RecordDecoding::Lenient && !reply.failed())
        utf8 = replyBodyAsUtf8Replacing(reply.body, reply.contentType);
    return utf8;
}

QString refusedKeyText()
{
    return QStringLiteral("Le service a refusé la clé du compte.");
}

ServiceError unreadableReply(const ServiceReply &reply, const ServiceError &why)
{
    // Only the first bytes are looked at: the body may be megabytes.
    const QByteArray start = reply.body.left(64).trimmed();
    // The kind is kept in both branches, so only the wording depends on the body.
    if (start.startsWith("error"))
        return ServiceError::make(why.kind, refusedKeyText());
    return ServiceError::make(why.kind,
                              QStringLiteral("Le service a répondu quelque chose d'illisible (%1).").arg(why.text));
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // decode() returns a lazy object; converting it to QString runs the decoding and sets the
    // error flag, so this unused variable must stay.
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// Cuts the array at its top-level commas without validating the items: [1,{"a":[2,3]}] gives 1 and
// {"a":[2,3]}. nullopt means the text is not one whole array.
std::optional<QList<QByteArray>> jsonArrayItems(const QByteArray &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
    };
    // Skips the three bytes of a UTF-8 byte order mark.
    if (text.startsWith("\xEF\xBB\xBF"))
        i = 3;
    skipBlanks();
    if (i >= n || text[i] != '[')
        return std::nullopt;
    ++i;
    QList<QByteArray> items;
    skipBlanks();
    // "[]" is a valid empty list; it is handled here because the loop refuses an empty item.
    if (i < n && text[i] == ']') {
        ++i;
    } else {
        for (;;) {
            const qsizetype start = i;
            int depth = 0;
            bool inString = false;
            for (; i < n; ++i) {
                const char c = text[i];
                if (inString) {
                    // Steps over the escaped character, so that \" does not end the string.
                    if (c == '\\')
                        ++i;
                    else if (c == '"')
                        inString = false;
                } else if (c == '"') {
                    inString = true;
                } else if (c == '{' || c == '[') {
                    ++depth;
                } else if (c == '}' || c == ']') {
                    if (depth == 0)
                        break;
                    --depth;
                } else if (c == ',' && depth == 0) {
                    break;
                }
            }
            // An escape at the very end can push i past n, so the bound is tested before text[i]
            // is read.
            if (i >= n || inString || depth != 0 || text[i] == '}')
                return std::nullopt;
            const QByteArray item = text.mid(start, i - start).trimmed();
            // Refuses "[1,]" and "[,1]".
            if (item.isEmpty())
                return std::nullopt;
            items.append(item);
            if (text[i] == ']') {
                ++i;
                break;
            }
            ++i; // the comma
        }
    }
    skipBlanks();
    // Anything but blanks after the closing bracket voids the whole result.
    if (i != n)
        return std::nullopt;
    return items;
}

Result<QString> textReply(const ServiceReply &reply)
{
    return reply.text();
}

Result<QString> strictTrimmedText(const ServiceReply &reply)
{
    if (reply.failed())
        return *reply.failure;
    if (reply.status != 200)
        return statusError(reply.status);
    auto text = reply.text();
    if (!text)
        return text.error();
    return text->trimmed();
}

Result<qint64> strictInteger(const ServiceReply &reply)
{
    auto text = strictTrimmedText(reply);
    if (!text)
        return text.error();
    // toLongLong stops reading at a NUL, so "1\0junk" would pass as 1.
    bool ok = !text->contains(QChar(u'\0'));
    // toLongLong clears ok for empty, non-decimal or out-of-range text, so these end in the same
    // error as a NUL.
    const qint64 value = ok ? text->toLongLong(&ok, 10) : 0;
    if (!ok)
        return ServiceError::make(ServiceError::Kind::Json,
                                  QStringLiteral("« %1 » n'est pas un nombre entier").arg(text->left(40)));
    return value;
}

QString saveErrorText(const QString &why)
{
    const QString detail = why.trimmed();
    const QString head = QStringLiteral("Erreur de sauvegarde");
    return detail.isEmpty() ? head : head + QStringLiteral(" : ") + detail;
}

QStringList splitTilde(const QString &text)
{
    // Empty parts keep later fields at their index: "a~~c" has c at 2.
    return text.split(QLatin1Char('~'), Qt::KeepEmptyParts);
}

std::optional<QString> tildeField(const QStringList &fields, int i)
{
    if (i < 0 || i >= fields.size())
        return std::nullopt;
    return fields[i];
}

Result<QString> checkedAccountKey(const QString &field)
{
    // Outer blanks are dropped before the check, so only a blank inside the key is refused.
    const QString key = field.trimmed();
    if (key.isEmpty())
        return ServiceError::make(ServiceError::Kind::Format,
                                  QStringLiteral("Le service n'a renvoyé aucune clé de compte."));
    const ServiceError unreadable = ServiceError::make(
        ServiceError::Kind::Format, QStringLiteral("La clé de compte renvoyée par le service est illisible."));
    for (qsizetype i = 0; i < key.size(); ++i) {
        char32_t c = key[i].unicode();
        // Joins a surrogate pair so that the tests below judge the real code point, and skips its
        // second half.
        if (QChar::isHighSurrogate(c) && i + 1 < key.size() && key[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(key[i], key[i + 1]);
            ++i;
        }
        // isPrint is false for every control, format, lone surrogate, private
        // and unassigned code point; blanks are printable, so tested apart.
        if (QChar::isSpace(c) || !QChar::isPrint(c))
            return unreadable;
    }
    return key;
}
