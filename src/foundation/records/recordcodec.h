#pragma once

// The one implementation of record decoding and encoding, shared by every
// record's .cpp through BREVANE_RECORD_IMPL_*.

#include "foundation/core/json.h"
#include "foundation/records/record.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

template <class R> struct FieldTable {
    struct Entry {
        std::string_view key;
        QString R::*member;
    };
    std::vector<Entry> entries;
    std::unordered_map<std::string_view, int> index;
    std::string_view omitFromJson; // a key decoded but left out of toJson

    FieldTable(std::initializer_list<Entry> list, std::string_view omit = {}) : entries(list), omitFromJson(omit)
    {
        quoted.resize(entries.size());
        for (int i = 0; i < int(entries.size()); ++i) {
            const std::string_view key = entries[size_t(i)].key;
            index.emplace(key, i);
            // No key of ours holds a backslash or a quote, so the key as it
            // stands in a reply is its text and a closing quote.
            Q_ASSERT(key.find_first_of("\\\"") == std::string_view::npos);
            quoted[size_t(i)] = std::string(key) + '"' + std::string(8, '\0');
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
        if (expected < int(entries.size())) {
            const std::string &key = quoted[size_t(expected)];
            if (jsondetail::sameBytes(field.key().raw(), key.data(), key.size() - 8))
                return expected;
        }
        std::string_view key;
        if (auto err = field.unescaped_key().get(key))
            return err;
        return find(key, expected);
    }

private:
    std::vector<std::string> quoted; // each key, a quote, and padding for sameBytes
};

// A text value's bytes when it holds no escape, read without copying; the
// value is then consumed. Anything else is left for the caller to read.
Q_ALWAYS_INLINE std::optional<std::string_view> plainText(simdjson::ondemand::value &value)
{
    const std::string_view token = value.raw_json_token();
    if (token.empty() || token.front() != '"')
        return std::nullopt;
    // The token runs to the next structural character, blanks included.
    size_t end = token.size();
    while (end > 1 &&
           (token[end - 1] == ' ' || token[end - 1] == '\t' || token[end - 1] == '\n' || token[end - 1] == '\r'))
        --end;
    if (end < 2 || token[end - 1] != '"')
        return std::nullopt;
    const std::string_view text = token.substr(1, end - 2);
    if (jsondetail::holdsByte(text.data(), text.size(), '\\'))
        return std::nullopt;
    simdjson::ondemand::raw_json_string raw;
    if (value.get_raw_json_string().get(raw))
        return std::nullopt;
    return text;
}

// Shares one QString between the records of a list for values that repeat
// in a column (status ids, colours, dates, names): far fewer allocations and
// far less memory for a year of slots. A column with too many distinct values
// stops being shared. The cache owns copies of its keys, so it does not
// depend on the parser's buffers. Each column first tries the value it met
// last, then a small open-addressed table. The texts given to text() lie in
// a padded parser buffer, so keys are compared a word at a time.
class TextInterner
{
public:
    explicit TextInterner(size_t columns) : m_columns(columns) {}

    // The common cases inline: nothing, not shared, or the value met last.
    Q_ALWAYS_INLINE QString text(size_t column, std::string_view view)
    {
        if (view.empty())
            return QString();
        Column &c = m_columns[column];
        if (c.full || view.size() > maxLength)
            return fromUtf8(view);
        if (c.last >= 0 && c.entries[size_t(c.last)].holds(view))
            return c.entries[size_t(c.last)].text;
        return lookUp(column, view);
    }

private:
    Q_NEVER_INLINE QString lookUp(size_t column, std::string_view view)
    {
        Column &c = m_columns[column];
        if (c.entries.empty()) {
            // Many columns hold one value throughout: no table for them.
            c.entries.push_back(Entry::make(view));
            c.last = 0;
            return c.entries.front().text;
        }
        if (c.table.empty()) {
            c.table.assign(slotCount, -1);
            const Entry &only = c.entries.front();
            c.table[hashOf(only.key.data(), only.size) & (slotCount - 1)] = 0;
        }
        for (size_t slot = hashOf(view.data(), view.size()) & (slotCount - 1);; slot = (slot + 1) & (slotCount - 1)) {
            const int at = c.table[slot];
            if (at < 0) {
                if (c.entries.size() >= maxDistinct) {
                    c = Column();
                    c.full = true;
                    return fromUtf8(view);
                }
                c.table[slot] = c.last = int(c.entries.size());
                c.entries.push_back(Entry::make(view));
                return c.entries.back().text;
            }
            if (c.entries[size_t(at)].holds(view)) {
                c.last = at;
                return c.entries[size_t(at)].text;
            }
        }
    }

    static constexpr size_t maxLength = 48;
    static constexpr size_t maxDistinct = 512;
    static constexpr size_t slotCount = 1024; // a power of two, twice maxDistinct

    // Most texts are plain ASCII, which Latin-1 widening reads faster than
    // the UTF-8 decoder.
    static QString fromUtf8(std::string_view view)
    {
        const qsizetype size = qsizetype(view.size());
        if (jsondetail::isAscii(view.data(), view.size()))
            return QString::fromLatin1(view.data(), size);
        return QString::fromUtf8(view.data(), size);
    }

    // Reads whole words, as the padding of both sides allows.
    static size_t hashOf(const char *data, size_t size)
    {
        uint64_t h = uint64_t(size) * 0x9e3779b97f4a7c15ull;
        for (size_t i = 0; i < size; i += 8) {
            h = (h ^ jsondetail::lowBytes(jsondetail::loadWord(data + i), size - i)) * 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        return size_t(h);
    }

    struct Entry {
        std::string key; // the bytes, then 8 zero bytes for word reads
        size_t size = 0;
        QString text;

        static Entry make(std::string_view view)
        {
            Entry e;
            e.key.reserve(view.size() + 8);
            e.key.append(view).append(8, '\0');
            e.size = view.size();
            e.text = fromUtf8(view);
            return e;
        }
        bool holds(std::string_view view) const
        {
            return size == view.size() && jsondetail::sameBytes(view.data(), key.data(), size);
        }
    };
    struct Column {
        std::vector<Entry> entries;
        std::vector<int> table; // index into entries, -1 for a free slot
        int last = -1;
        bool full = false;
    };
    std::vector<Column> m_columns;
};

// Lenient: any value becomes its text; unknown keys are ignored (but their
// values must still be valid JSON).
template <class R>
std::optional<ServiceError> decodeLenient(R &record, JsonObject &json, const FieldTable<R> &table,
                                          TextInterner *interner = nullptr)
{
    using namespace simdjson;
    int expected = 0;
    for (auto item : json.raw()) {
        ondemand::field field;
        if (auto err = std::move(item).get(field))
            return jsonSyntaxError(err);
        int i = -1;
        if (auto err = table.find(field, expected).get(i))
            return jsonSyntaxError(err);
        ondemand::value &value = field.value();
        if (i < 0) {
            if (!jsonValidate(value))
                return jsonSyntaxError(TAPE_ERROR);
            continue;
        }
        QString &target = record.*(table.entries[size_t(i)].member);
        if (const std::optional<std::string_view> text = plainText(value)) {
            target =
                interner ? interner->text(size_t(i), *text) : QString::fromUtf8(text->data(), qsizetype(text->size()));
        } else {
            auto converted = jsonValueText(value);
            if (!converted)
                return converted.error();
            target = std::move(converted).value();
        }
        expected = i + 1;
    }
    return std::nullopt;
}

// Strict: every key of the record must be there and hold a text; the first
// faulty key in the record's order is named.
template <class R> std::optional<ServiceError> decodeStrict(R &record, JsonObject &json, const FieldTable<R> &table)
{
    using namespace simdjson;
    std::vector<char> state(table.entries.size(), 0); // 0 missing, 1 text, 2 not a text
    int expected = 0;
    for (auto item : json.raw()) {
        ondemand::field field;
        if (auto err = std::move(item).get(field))
            return jsonSyntaxError(err);
        int i = -1;
        if (auto err = table.find(field, expected).get(i))
            return jsonSyntaxError(err);
        ondemand::value &value = field.value();
        std::optional<std::string_view> text = i >= 0 ? plainText(value) : std::nullopt;
        std::string_view unescaped;
        if (i >= 0 && !text && value.get_string().get(unescaped) == SUCCESS)
            text = unescaped;
        if (text) {
            record.*(table.entries[size_t(i)].member) = QString::fromUtf8(text->data(), qsizetype(text->size()));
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
    return std::nullopt;
}

template <class R> JsonFields encodeFields(const R &record, const FieldTable<R> &table)
{
    JsonFields out;
    out.reserve(qsizetype(table.entries.size()));
    for (const auto &entry : table.entries) {
        if (entry.key == table.omitFromJson)
            continue;
        out.append({QString::fromLatin1(entry.key.data(), qsizetype(entry.key.size())), record.*(entry.member)});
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
    TextInterner interner(table.entries.size());
    auto visit = [&](JsonObject &object) -> std::optional<ServiceError> {
        R &record = list.emplaceBack();
        if constexpr (R::strictDecoding)
            return decodeStrict(record, object, table);
        else
            return decodeLenient(record, object, table, &interner);
    };
    auto done = jsonForEachObject(
        utf8, visit, [&] { list.clear(); }, [&](size_t expected) { list.reserve(qsizetype(expected)); });
    if (!done)
        return done.error();
    return list;
}

#define BREVANE_FIELD_ENTRY(name) {#name, &Self::name},

// Defines listFromJson, toJson, toJsonText, jsonKeys, firstField and
// secondField of a record from its field list macro. OMIT names a key that
// toJson leaves out ("" for none).
#define BREVANE_RECORD_TABLE(R, FIELDS, OMIT)                                                                          \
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
    const QString &R::firstField() const                                                                               \
    {                                                                                                                  \
        return this->*(R##_table().entries[0].member);                                                                 \
    }                                                                                                                  \
    const QString &R::secondField() const                                                                              \
    {                                                                                                                  \
        return this->*(R##_table().entries[1].member);                                                                 \
    }

#define BREVANE_RECORD_IMPL_LENIENT(R, FIELDS, OMIT)                                                                   \
    BREVANE_RECORD_TABLE(R, FIELDS, OMIT)                                                                              \
    Result<R> R::fromJson(JsonObject &json)                                                                            \
    {                                                                                                                  \
        R record;                                                                                                      \
        if (auto failure = decodeLenient(record, json, R##_table()))                                                   \
            return *failure;                                                                                           \
        return record;                                                                                                 \
    }

#define BREVANE_RECORD_IMPL_STRICT(R, FIELDS)                                                                          \
    BREVANE_RECORD_TABLE(R, FIELDS, "")                                                                                \
    Result<R> R::fromJson(JsonObject &json)                                                                            \
    {                                                                                                                  \
        R record;                                                                                                      \
        if (auto failure = decodeStrict(record, json, R##_table()))                                                    \
            return *failure;                                                                                           \
        return record;                                                                                                 \
    }
