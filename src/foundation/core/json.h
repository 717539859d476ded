#pragma once

// JSON reading that keeps what the records need: every number's own kind
// (integer or not) so it becomes the text the service meant. Records are read
// in one forward pass (simdjson On Demand) from a reused parser, which keeps a
// year of slots fast and small. Include this only from .cpp files; headers
// forward-declare JsonObject.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>

#include <simdjson.h>

#include "foundation/core/result.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A record's fields in declaration order, as toJson gives them.
using JsonFields = QList<QPair<QString, QString>>;

// One JSON object met while reading a reply; its members can be walked once.
class JsonObject
{
public:
    // escapes: whether the text it lies in may hold a backslash.
    explicit JsonObject(simdjson::ondemand::object object, bool escapes = true) : m_object(object), m_escapes(escapes)
    {
    }
    simdjson::ondemand::object &raw() { return m_object; }
    bool mayHoldEscapes() const { return m_escapes; }

private:
    simdjson::ondemand::object m_object;
    bool m_escapes;
};

// The text a lenient record keeps for one JSON value: strings as they are,
// integers as their digits, other numbers in their shortest decimal form with
// at least one digit after the point ("10.0"; 1e2 gives "100.0"), true/false,
// "" for null, and compact JSON text for arrays and objects. A value JSON
// allows is always kept: an unpaired surrogate escape reads as U+FFFD, a
// number past the doubles' range (1e400) keeps its own text. Fails on a
// value that is not valid JSON.
Result<QString> jsonValueText(simdjson::ondemand::value value);
// The bytes of a number's text, as jsonValueText gives it, when they are the
// reply's own (most numbers); nothing for any other value, which
// jsonValueText then reads.
std::optional<std::string_view> jsonPlainNumber(simdjson::ondemand::value &value);

// The text of a JSON string's body (what stands between its quotes) where the
// parser gives up on it: an unpaired surrogate escape, which JSON allows,
// reads as U+FFFD. Nothing when an escape is malformed or a control
// character stands unescaped.
std::optional<QString> jsonTextReplacing(std::string_view body);

// Checks a value that no field reads, so a malformed reply still fails whole.
bool jsonValidate(simdjson::ondemand::value value, int depth = 0);

// Shortest decimal form of a double with at least one digit after the point,
// never in exponent form.
QString jsonDoubleText(double value);

ServiceError jsonShapeError(const QString &text);
ServiceError jsonSyntaxError(simdjson::error_code code);

// Reads a reply that must be a JSON array of objects, calling
// visit(JsonObject &) -> std::optional<ServiceError> for each in order. Any
// syntax error, a non-array root, a non-object element or an error from visit
// fails the whole reply. A long reply is read in pieces (pieceBytes and more);
// should a piece fail, restart() is called and the reply is read again whole,
// so visit sees every object from the first once more and the error is the
// one the whole reply gives. After the first piece of a long reply, expect(n)
// is told about how many objects the whole reply holds, judged from that
// piece, so the caller can make room once instead of growing step by step.
template <class Visit, class Restart, class Expect>
Result<bool> jsonForEachObject(const QByteArray &utf8, Visit &&visit, Restart &&restart, Expect &&expect);

// jsonForEachObject for a reply that is read as it comes and never held
// whole: feed takes its bytes in order, and each piece of pieceBytes or more
// that ends at a comma between "}" and "{" is read at once and its bytes let
// go. Should a piece not read (the comma lay in a text or in a nested value,
// or the reply is faulty), undo(n) is told how many objects the pieces read
// before gave, and the rest of the reply, that piece on, is kept and read as
// one at the end: the objects are those the whole reply gives, and a faulty
// reply fails at finish. A reply of less than two pieces is read whole at
// finish. total (the reply's length, -1 unknown) lets the first piece tell
// expect(n) about how many objects the whole holds.
class JsonObjectStream
{
public:
    using Visit = std::function<std::optional<ServiceError>(JsonObject &)>;
    using Undo = std::function<void(size_t kept)>;
    using Expect = std::function<void(size_t objects)>;

    JsonObjectStream(Visit visit, Undo undo, Expect expect, qint64 total);
    JsonObjectStream(const JsonObjectStream &) = delete;
    JsonObjectStream &operator=(const JsonObjectStream &) = delete;
    ~JsonObjectStream();

    void feed(QByteArrayView bytes);
    Result<bool> finish();

private:
    void readPieces();
    // Where the pending bytes start past a leading byte-order mark.
    size_t textStart() const;

    Visit m_visit;
    Undo m_undo;
    Expect m_expect;
    qint64 m_total;
    QByteArray m_pending;
    bool m_atStart = true;   // the reply's own "[" is still pending
    bool m_keepRest = false; // a piece did not read
    size_t m_count = 0;      // objects of the pieces read
};

// Writes fields as a JSON object, keys in the given order.
QByteArray jsonObjectText(const JsonFields &fields);
QByteArray jsonArrayText(const QList<JsonFields> &objects);
// A JSON string literal, quotes included.
QByteArray jsonQuoted(const QString &text);

// Text saved with a UTF-8 byte-order mark sends it first; it is no part of the
// data. Only the first one goes: a second is the text's own.
QByteArrayView withoutByteOrderMark(QByteArrayView utf8);

namespace jsondetail
{
// The thread's reused parser.
simdjson::ondemand::parser &parser();
// A padded copy of size bytes at data in the thread's reused buffer, with "["
// put before and "]" after when asked.
simdjson::padded_string_view padded(const char *data, size_t size, bool open = false, bool close = false);
// Makes the thread's parser ready for a text of this length.
simdjson::error_code reserve(size_t length);
// Replies longer than this are read in pieces.
constexpr size_t pieceBytes = size_t(1) << 16;
// Where the piece of a long reply that starts at from ends: a comma between
// "}" and "{" (blanks aside) at least pieceBytes on, or the reply's size when
// the rest is not much longer or has no such comma. The comma may still lie in a text
// or in a nested value: then the piece does not read, and the caller reads
// the reply whole.
size_t pieceEnd(const char *data, size_t size, size_t from);
// The body of the JSON string whose quote opened just before p, in a text
// the parser has found the string's end in.
std::string_view rawTextBody(const char *p);
// Lets go of what a very long piece or reply left the thread's parser and
// buffer holding.
void release();

// JSON's blanks between tokens; a byte past ' ', as the last of most tokens
// is, in one test.
inline bool blank(char c)
{
    return uchar(c) <= ' ' && (c == ' ' || c == '\t' || c == '\n' || c == '\r');
}

// A value's own text in the reply: its raw token runs to the next
// structural character, blanks included.
inline std::string_view tokenOf(simdjson::ondemand::value &value)
{
    std::string_view token = value.raw_json_token();
    while (!token.empty() && blank(token.back()))
        token.remove_suffix(1);
    return token;
}

// Byte tests for text inside a padded parser buffer: each may read up to 15
// bytes past n, which the padding allows.
inline uint64_t loadWord(const char *p)
{
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// The low n bytes of a word read by loadWord (n < 8).
inline uint64_t lowBytes(uint64_t word, size_t n)
{
    return n >= 8 ? word : word & ((uint64_t(1) << (8 * n)) - 1);
}

// The first n bytes at a and b are equal; b is padded as well.
inline bool sameBytes(const char *a, const char *b, size_t n)
{
    for (size_t i = 0; i < n; i += 8) {
        if (lowBytes(loadWord(a + i) ^ loadWord(b + i), n - i))
            return false;
    }
    return true;
}

// Whether the n bytes at p hold c.
inline bool holdsByte(const char *p, size_t n, char c)
{
#if defined(__SSE2__)
    // Sixteen at a time: the padding lets the last load run past n.
    const __m128i pattern = _mm_set1_epi8(c);
    for (size_t i = 0; i < n; i += 16) {
        const unsigned hits = unsigned(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i)), pattern)));
        const size_t left = n - i;
        if (hits & (left >= 16 ? 0xFFFFu : (1u << left) - 1))
            return true;
    }
    return false;
#else
    const uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const uint64_t pattern = ones * uint8_t(c);
    for (size_t i = 0; i < n; i += 8) {
        // A byte of x is zero where the word holds c; a borrow runs only
        // towards later bytes, so masking keeps the test exact.
        const uint64_t x = loadWord(p + i) ^ pattern;
        if (lowBytes((x - ones) & ~x & highs, n - i))
            return true;
    }
    return false;
#endif
}

// Reads one array of objects; a failure or nothing. Adds the objects met to count.
template <class Visit>
std::optional<ServiceError> forEachObject(simdjson::padded_string_view json, Visit &visit, size_t &count)
{
    using namespace simdjson;
    ondemand::document doc;
    if (auto err = reserve(json.length()))
        return jsonSyntaxError(err);
    if (auto err = parser().iterate(json).get(doc))
        return jsonSyntaxError(err);
    // Most replies hold no escape at all: one pass over the text spares
    // looking for one in each of its strings.
    const bool escapes = std::memchr(json.data(), '\\', json.length()) != nullptr;
    ondemand::array array;
    if (auto err = doc.get_array().get(array))
        return err == INCORRECT_TYPE ? jsonShapeError(QStringLiteral("la réponse n'est pas une liste JSON"))
                                     : jsonSyntaxError(err);
    for (auto item : array) {
        ondemand::value value;
        if (auto err = item.get(value))
            return jsonSyntaxError(err);
        ondemand::object object;
        if (auto err = value.get_object().get(object))
            return err == INCORRECT_TYPE
                       ? jsonShapeError(QStringLiteral("un élément de la liste n'est pas un objet JSON"))
                       : jsonSyntaxError(err);
        JsonObject json(object, escapes);
        if (std::optional<ServiceError> failure = visit(json))
            return failure;
        ++count;
    }
    // Past the end the location is out of bounds; anything else is trailing text.
    const char *rest = nullptr;
    if (doc.current_location().get(rest) == SUCCESS)
        return jsonShapeError(QStringLiteral("texte après la liste JSON"));
    return std::nullopt;
}
} // namespace jsondetail

template <class Visit, class Restart, class Expect>
Result<bool> jsonForEachObject(const QByteArray &utf8, Visit &&visit, Restart &&restart, Expect &&expect)
{
    // Pieces keep the parser's indexes and the padded copy small, so a year
    // of slots adds little beyond the records, and they stay in the cache.
    struct Release {
        ~Release() { jsondetail::release(); }
    } release;
    const QByteArrayView text = withoutByteOrderMark(utf8);
    const char *data = text.constData();
    const size_t size = size_t(text.size());
    size_t count = 0;
    for (size_t from = 0;;) {
        const size_t end = jsondetail::pieceEnd(data, size, from);
        const bool whole = from == 0 && end == size;
        auto failure =
            jsondetail::forEachObject(jsondetail::padded(data + from, end - from, from > 0, end < size), visit, count);
        if (failure && whole)
            return *failure;
        if (failure)
            break;
        if (end == size)
            return true;
        if (from == 0 && count > 0) {
            // A little over the first piece's density: falling short means growing once more.
            const double perByte = double(count) / double(end);
            expect(size_t(perByte * double(size) * 1.05) + 16);
        }
        from = end + 1;
    }
    restart();
    count = 0;
    if (auto failure = jsondetail::forEachObject(jsondetail::padded(data, size), visit, count))
        return *failure;
    return true;
}
