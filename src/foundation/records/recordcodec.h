#pragma once

// The one implementation of record decoding and encoding, shared by every
// record's .cpp through BREVANE_RECORD_IMPL_*.

#include <QStringDecoder>
#include <QStringList>

#include "foundation/core/json.h"
#include "foundation/records/record.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

template <class R> struct FieldTable {
    struct Entry {
        std::string_view key;
        typename R::Field field;
    };
    std::vector<Entry> entries;
    std::unordered_map<std::string_view, int> index;
    std::string_view omitFromJson; // a key decoded but left out of toJson
    int count;                     // entries.size(), without its division in the loop that reads a record

    FieldTable(std::initializer_list<Entry> list, std::string_view omit = {})
        : entries(list), omitFromJson(omit), count(int(entries.size()))
    {
        quoted.resize(entries.size());
        wanted.resize(entries.size());
        for (int i = 0; i < int(entries.size()); ++i) {
            const std::string_view key = entries[size_t(i)].key;
            index.emplace(key, i);
            // No key of ours holds a backslash or a quote, so the key as it
            // stands in a reply is its text and a closing quote.
            Q_ASSERT(key.find_first_of("\\\"") == std::string_view::npos);
            quoted[size_t(i)] = std::string(key) + '"' + std::string(keyPadding, '\0');
            const size_t n = key.size() + 1;
            wanted[size_t(i)] = n < 32 ? (uint32_t(1) << n) - 1 : 0;
        }
    }

    // Replies usually list the keys in our order, so try the next one first.
    int find(std::string_view key, int expected) const
    {
        if (expected < int(entries.size()) && entries[size_t(expected)].key == key)
            return expected;
        auto it = index.find(key);
        return it == index.end() ? -1 : it->second;
    }

    // The index of a field's key, or -1 for a key the record does not have.
    // The expected key is compared with the reply's bytes as they stand,
    // which spares unescaping it.
    Q_ALWAYS_INLINE simdjson::simdjson_result<int> find(simdjson::ondemand::field &field, int expected) const
    {
        if (expected < count) {
            const char *raw = field.key().raw();
            if (sameKey(raw, size_t(expected)))
                return expected;
            // A reply that leaves one field out goes on with the next.
            if (expected + 1 < count && sameKey(raw, size_t(expected) + 1))
                return expected + 1;
        }
        return findUnescaped(field, expected);
    }

private:
    // Each quoted key's padding: room for whole-block loads.
    static constexpr size_t keyPadding = 32;

    // Whether the reply's key at raw is the expected one, its closing quote
    // included. Keys of up to 31 bytes, all of ours, are compared 32 bytes at
    // once, as the padding of the parser's buffer and of quoted allow: no
    // branch on a key's length, which changes from one field to the next and
    // would be guessed wrong about as often.
    Q_ALWAYS_INLINE bool sameKey(const char *raw, size_t expected) const
    {
        const std::string &key = quoted[expected];
#if defined(__SSE2__)
        if (const uint32_t want = wanted[expected]) {
            const auto at = [](const char *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); };
            const uint32_t same = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(at(raw), at(key.data())))) |
                                  uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(at(raw + 16), at(key.data() + 16)))) << 16;
            return (same & want) == want;
        }
#endif
        return jsondetail::sameBytes(raw, key.data(), key.size() - keyPadding);
    }

    // Out of the loop that reads a record: most keys come in our order.
    Q_NEVER_INLINE simdjson::simdjson_result<int> findUnescaped(simdjson::ondemand::field &field, int expected) const
    {
        // Unescaping lets go of the raw key.
        const char *raw = field.key().raw();
        std::string_view key;
        if (auto err = field.unescaped_key().get(key)) {
            // An unpaired surrogate escape is JSON, and no key of ours.
            if (jsonTextReplacing(jsondetail::rawTextBody(raw)))
                return -1;
            return err;
        }
        return find(key, expected);
    }

    std::vector<std::string> quoted; // each key, a quote, and padding for sameBytes
    std::vector<uint32_t> wanted;    // by key, a bit for each of its quoted bytes when under 32, else 0
};

// A text value's bytes when it holds no escape, read without copying; the
// value is then consumed. Anything else is left for the caller to read.
Q_ALWAYS_INLINE std::optional<std::string_view> plainText(simdjson::ondemand::value &value, bool mayHoldEscapes)
{
    const std::string_view token = jsondetail::tokenOf(value);
    if (token.size() < 2 || token.front() != '"' || token.back() != '"')
        return std::nullopt;
    const std::string_view text(token.data() + 1, token.size() - 2); // no bounds check: size >= 2
    if (mayHoldEscapes && jsondetail::holdsByte(text.data(), text.size(), '\\'))
        return std::nullopt;
    simdjson::ondemand::raw_json_string raw;
    if (value.get_raw_json_string().get(raw))
        return std::nullopt;
    return text;
}

// Gathers the texts of one record as it is read, widened to UTF-16 at once
// (while the reply's bytes are in the cache) into a buffer reused from one
// record to the next, then writes them into the record's one block
// (PackedTexts) in a single allocation. A record whose keys come in the
// order of its fields, each once, as replies send them, has its texts laid
// out in the buffer as its block holds them: the block is one copy of it.
class RecordTexts
{
public:
    explicit RecordTexts(size_t fields) : m_spans(fields), m_starts(fields + 1) {}

    // Forgets what a record that failed half-way left.
    void begin()
    {
        m_at = 0;
        m_last = -1;
        m_inOrder = true;
    }

    // Bytes of the padded parser buffer.
    Q_ALWAYS_INLINE void plain(int field, std::string_view text)
    {
        char16_t *start = room(text.size());
        placed(field, widen(start, text.data(), qsizetype(text.size())));
    }
    void converted(int field, const QString &text)
    {
        char16_t *start = room(size_t(text.size()));
        placed(field, std::copy_n(reinterpret_cast<const char16_t *>(text.constData()), text.size(), start));
    }

    // Writes the gathered texts into the record.
    template <class R> void giveTo(R &record)
    {
        if (m_inOrder) {
            std::fill(m_starts.begin() + (m_last + 1), m_starts.end(), uint32_t(m_at));
            record.setTexts(PackedTexts::ofLaidOut(R::fieldCount, m_buffer.get(), m_at, m_starts.data()));
            return;
        }
        // A key met out of order, or twice (which keeps its last value).
        qsizetype units = 0;
        for (const Span &s : m_spans)
            units += s.units + (s.units != 0);
        PackedTexts::Writer writer(R::fieldCount, units);
        for (size_t field = 0; field < m_spans.size(); ++field)
            writer.add(int(field), QStringView(m_buffer.get() + m_spans[field].start, m_spans[field].units));
        record.setTexts(writer.finish());
    }

private:
    struct Span {
        uint32_t start; // in m_buffer
        uint32_t units; // without a '\0'
    };

    // Room in the buffer for a text of size UTF-8 bytes, widened: never more
    // units than bytes, its '\0', and the whole-block writes past its end.
    Q_ALWAYS_INLINE char16_t *room(size_t size)
    {
        const size_t need = size_t(m_at) + size + 1 + widenBlock;
        if (Q_UNLIKELY(need > m_capacity))
            grow(need);
        return m_buffer.get() + m_at;
    }
    Q_NEVER_INLINE void grow(size_t need)
    {
        const size_t capacity = std::max(need, 2 * m_capacity);
        auto buffer = std::make_unique_for_overwrite<char16_t[]>(capacity);
        std::copy_n(m_buffer.get(), m_at, buffer.get());
        m_buffer = std::move(buffer);
        m_capacity = capacity;
    }

    // The field's text was written from m_at to end. Only texts that are not
    // empty take room; without a branch on it, as whether a field is empty
    // changes from one to the next.
    Q_ALWAYS_INLINE void placed(int field, char16_t *end)
    {
        const qsizetype start = m_at;
        const qsizetype units = end - (m_buffer.get() + start);
        *end = u'\0';
        m_at = start + units + qsizetype(units != 0);
        if (Q_LIKELY(m_inOrder && field > m_last)) {
            // Fields skipped up to this one are empty: they start where it does.
            std::fill(m_starts.begin() + (m_last + 1), m_starts.begin() + (field + 1), uint32_t(start));
            m_last = field;
        } else {
            placedAside(field, start, units);
        }
    }

    // A key met out of order, or twice: from here on each field's text is
    // where its span says. The fields met before lie in order, the last of
    // them ending where this text starts.
    Q_NEVER_INLINE void placedAside(int field, qsizetype start, qsizetype units)
    {
        if (m_inOrder) {
            m_inOrder = false;
            m_starts[size_t(m_last + 1)] = uint32_t(start);
            for (size_t f = 0; f <= size_t(m_last); ++f) {
                const uint32_t size = m_starts[f + 1] - m_starts[f];
                m_spans[f] = Span{m_starts[f], size - uint32_t(size != 0)};
            }
            std::fill(m_spans.begin() + (m_last + 1), m_spans.end(), Span{0, 0});
        }
        m_spans[size_t(field)] = Span{uint32_t(start), uint32_t(units)};
    }

    static constexpr qsizetype widenBlock = 16;

    // ASCII sixteen bytes at a time, as the padding of the parser's buffer
    // and of the block allow, and two-byte letters (the accents of French
    // names) one at a time between runs of ASCII; anything else through the
    // UTF-8 decoder, which never writes more units than it reads bytes. The
    // parser has checked the UTF-8 already, so a two-byte sequence here is
    // always a whole letter.
    Q_ALWAYS_INLINE char16_t *widen(char16_t *out, const char *data, qsizetype size)
    {
#if defined(__SSE2__)
        // Most texts: ASCII, and one block at most.
        if (size <= widenBlock) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data));
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(bytes, zero));
            if ((unsigned(_mm_movemask_epi8(bytes)) & ((1u << size) - 1)) == 0)
                return out + size;
        }
#endif
        return widenAny(out, data, size);
    }
    Q_NEVER_INLINE char16_t *widenAny(char16_t *out, const char *data, qsizetype size)
    {
        qsizetype i = 0;
        char16_t *to = out;
        while (i < size) {
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128();
            for (;;) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
                const qsizetype left = size - i;
                const unsigned high = unsigned(_mm_movemask_epi8(bytes)) & (left >= 16 ? 0xffffu : (1u << left) - 1);
                // Units past the ASCII are written over by what follows, or
                // fall in the room kept past the texts.
                _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_unpacklo_epi8(bytes, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(to + 8), _mm_unpackhi_epi8(bytes, zero));
                if (high) {
                    const int ascii = std::countr_zero(high);
                    to += ascii;
                    i += ascii;
                    break;
                }
                if (left <= widenBlock)
                    return to + left;
                to += widenBlock;
                i += widenBlock;
            }
#else
            for (; i < size && uchar(data[i]) < 0x80; ++i)
                *to++ = char16_t(uchar(data[i]));
            if (i >= size)
                return to;
#endif
            const uchar lead = uchar(data[i]);
            if (lead < 0xC2 || lead > 0xDF || i + 1 >= size || (uchar(data[i + 1]) & 0xC0) != 0x80)
                break;
            *to++ = char16_t(((lead & 0x1F) << 6) | (uchar(data[i + 1]) & 0x3F));
            i += 2;
        }
        if (i >= size)
            return to;
        // QString::fromUtf8 drops a byte-order mark only at the very start.
        if (i == 0 && size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
            i = 3;
        return reinterpret_cast<char16_t *>(
            m_decoder.appendToBuffer(reinterpret_cast<QChar *>(to), QByteArrayView(data + i, size - i)));
    }

    std::vector<Span> m_spans;      // by field, for a record out of order
    std::vector<uint32_t> m_starts; // by field, and the end of the texts last
    std::unique_ptr<char16_t[]> m_buffer;
    size_t m_capacity = 0;
    qsizetype m_at = 0;    // the end of the texts in m_buffer
    int m_last = -1;       // the last field met
    bool m_inOrder = true; // every field met came after the one before
    // Nothing carries over from one text to the next, and a byte-order mark
    // inside a text stays, as QString::fromUtf8 reads them.
    QStringDecoder m_decoder{QStringDecoder::Utf8,
                             QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
};

// Lenient: any value becomes its text; unknown keys are ignored (but their
// values must still be valid JSON).
template <class R>
std::optional<ServiceError> decodeLenient(R &record, JsonObject &json, const FieldTable<R> &table, RecordTexts &texts)
{
    using namespace simdjson;
    texts.begin();
    int expected = 0;
    for (auto item : json.raw()) {
        // The field is used where it lies: copying it out costs a stalled
        // load per field.
        if (auto err = item.error())
            return jsonSyntaxError(err);
        ondemand::field &field = item.value_unsafe();
        int i = -1;
        if (auto err = table.find(field, expected).get(i))
            return jsonSyntaxError(err);
        ondemand::value &value = field.value();
        if (i < 0) {
            if (!jsonValidate(value))
                return jsonSyntaxError(TAPE_ERROR);
            continue;
        }
        if (const std::optional<std::string_view> text = plainText(value, json.mayHoldEscapes())) {
            texts.plain(i, *text);
        } else if (const std::optional<std::string_view> number = jsonPlainNumber(value)) {
            texts.plain(i, *number);
        } else {
            auto converted = jsonValueText(value);
            if (!converted)
                return converted.error();
            texts.converted(i, *converted);
        }
        expected = i + 1;
    }
    texts.giveTo(record);
    return std::nullopt;
}

// Strict: every key of the record must be there and hold a text; the first
// faulty key in the record's order is named.
template <class R>
std::optional<ServiceError> decodeStrict(R &record, JsonObject &json, const FieldTable<R> &table, RecordTexts &texts)
{
    using namespace simdjson;
    texts.begin();
    std::vector<char> state(table.entries.size(), 0); // 0 missing, 1 text, 2 not a text
    int expected = 0;
    for (auto item : json.raw()) {
        // The field is used where it lies: copying it out costs a stalled
        // load per field.
        if (auto err = item.error())
            return jsonSyntaxError(err);
        ondemand::field &field = item.value_unsafe();
        int i = -1;
        if (auto err = table.find(field, expected).get(i))
            return jsonSyntaxError(err);
        ondemand::value &value = field.value();
        std::optional<std::string_view> text = i >= 0 ? plainText(value, json.mayHoldEscapes()) : std::nullopt;
        std::string_view unescaped;
        std::optional<QString> mended;
        if (i >= 0 && !text) {
            const std::string_view token = jsondetail::tokenOf(value);
            if (value.get_string().get(unescaped) == SUCCESS)
                text = unescaped;
            else if (token.size() >= 2 && token.front() == '"' &&
                     !(mended = jsonTextReplacing(token.substr(1, token.size() - 2))))
                return jsonSyntaxError(STRING_ERROR);
        }
        if (text || mended) {
            if (mended)
                texts.converted(i, *mended);
            else
                texts.plain(i, *text);
            state[size_t(i)] = 1;
            expected = i + 1;
            continue;
        }
        if (!jsonValidate(value))
            return jsonSyntaxError(TAPE_ERROR);
        if (i >= 0)
            state[size_t(i)] = 2;
    }
    for (size_t i = 0; i < state.size(); ++i) {
        if (state[i] != 1) {
            const auto &key = table.entries[i].key;
            return ServiceError::make(ServiceError::Kind::Type,
                                      QStringLiteral("la valeur de \"%1\" n'est pas un texte")
                                          .arg(QString::fromLatin1(key.data(), qsizetype(key.size()))));
        }
    }
    texts.giveTo(record);
    return std::nullopt;
}

template <class R>
std::optional<ServiceError> decodeRecord(R &record, JsonObject &json, const FieldTable<R> &table, RecordTexts &texts)
{
    if constexpr (R::decoding == RecordDecoding::Strict)
        return decodeStrict(record, json, table, texts);
    else
        return decodeLenient(record, json, table, texts);
}

template <class R> JsonFields encodeFields(const R &record, const FieldTable<R> &table)
{
    JsonFields out;
    out.reserve(qsizetype(table.entries.size()));
    for (const auto &entry : table.entries) {
        if (entry.key == table.omitFromJson)
            continue;
        out.append({QString::fromLatin1(entry.key.data(), qsizetype(entry.key.size())), record.text(entry.field)});
    }
    return out;
}

template <class R> QStringList fieldKeys(const FieldTable<R> &table)
{
    QStringList keys;
    for (const auto &entry : table.entries)
        keys.append(QString::fromLatin1(entry.key.data(), qsizetype(entry.key.size())));
    return keys;
}

// A JSON array of objects into records; one failing object fails the whole list.
template <class R> Result<QList<R>> decodeRecordList(const QByteArray &utf8, const FieldTable<R> &table)
{
    // Relocatable records let the list grow by realloc, not field by field.
    static_assert(QTypeInfo<R>::isRelocatable);
    QList<R> list;
    RecordTexts texts(table.entries.size());
    auto visit = [&](JsonObject &object) -> std::optional<ServiceError> {
        R &record = list.emplaceBack();
        return decodeRecord(record, object, table, texts);
    };
    auto done = jsonForEachObject(
        utf8, visit, [&] { list.clear(); }, [&](size_t expected) { list.reserve(qsizetype(expected)); });
    if (!done)
        return done.error();
    return list;
}

// decodeRecordList for a reply read as it comes.
template <class R> class DecodingListStream final : public RecordListStream<R>
{
public:
    DecodingListStream(const FieldTable<R> &table, qint64 total)
        : m_table(table), m_texts(table.entries.size()),
          m_json([this](JsonObject &object) { return visit(object); },
                 [this](size_t kept) { m_list.resize(qsizetype(kept)); },
                 [this](size_t expected) { m_list.reserve(qsizetype(expected)); }, total)
    {
    }
    void feed(QByteArrayView utf8) override { m_json.feed(utf8); }
    Result<QList<R>> finish() override
    {
        auto done = m_json.finish();
        if (!done)
            return done.error();
        return std::move(m_list);
    }

private:
    std::optional<ServiceError> visit(JsonObject &object)
    {
        R &record = m_list.emplaceBack();
        return decodeRecord(record, object, m_table, m_texts);
    }

    const FieldTable<R> &m_table;
    QList<R> m_list;
    RecordTexts m_texts;
    JsonObjectStream m_json;
};

#define BREVANE_FIELD_ENTRY(name, Name) {#name, Self::Field::name},

// Defines the members BREVANE_RECORD declares from the record's field list
// macro. OMIT names a key that toJson leaves out ("" for none).
#define BREVANE_RECORD_IMPL(R, FIELDS, OMIT)                                                                           \
    static const FieldTable<R> &R##_table()                                                                            \
    {                                                                                                                  \
        using Self = R;                                                                                                \
        static const FieldTable<R> table({FIELDS(BREVANE_FIELD_ENTRY)}, OMIT);                                         \
        return table;                                                                                                  \
    }                                                                                                                  \
    Result<QList<R>> R::listFromJson(const QByteArray &utf8)                                                           \
    {                                                                                                                  \
        return decodeRecordList<R>(utf8, R##_table());                                                                 \
    }                                                                                                                  \
    std::unique_ptr<RecordListStream<R>> R::listStream(qint64 total)                                                   \
    {                                                                                                                  \
        return std::make_unique<DecodingListStream<R>>(R##_table(), total);                                            \
    }                                                                                                                  \
    JsonFields R::toJson() const                                                                                       \
    {                                                                                                                  \
        return encodeFields(*this, R##_table());                                                                       \
    }                                                                                                                  \
    QByteArray R::toJsonText() const                                                                                   \
    {                                                                                                                  \
        return jsonObjectText(toJson());                                                                               \
    }                                                                                                                  \
    QStringList R::jsonKeys()                                                                                          \
    {                                                                                                                  \
        return fieldKeys(R##_table());                                                                                 \
    }                                                                                                                  \
    Result<R> R::fromJson(JsonObject &json)                                                                            \
    {                                                                                                                  \
        R record;                                                                                                      \
        RecordTexts texts(R##_table().entries.size());                                                                 \
        if (auto failure = decodeRecord(record, json, R##_table(), texts))                                             \
            return *failure;                                                                                           \
        return record;                                                                                                 \
    }
