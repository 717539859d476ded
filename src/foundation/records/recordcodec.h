#pragma once

// The one implementation of record decoding and encoding, shared by every
// record's .cpp through BREVANE_RECORD_IMPL_*.

#include "foundation/core/json.h"
#include "foundation/records/record.h"

#include <QStringList>

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

template <class R>
struct FieldTable {
    struct Entry {
        std::string_view key;
        QString R::*member;
    };
    std::vector<Entry> entries;
    std::unordered_map<std::string_view, int> index;
    std::string_view omitFromJson; // a key decoded but left out of toJson

    FieldTable(std::initializer_list<Entry> list, std::string_view omit = {}) : entries(list), omitFromJson(omit)
    {
        for (int i = 0; i < int(entries.size()); ++i)
            index.emplace(entries[size_t(i)].key, i);
    }

    // Replies usually list the keys in our order, so try the next one first.
    int find(std::string_view key, int expected) const
    {
        if (expected < int(entries.size()) && entries[size_t(expected)].key == key)
            return expected;
        auto it = index.find(key);
        return it == index.end() ? -1 : it->second;
    }
};

// Shares one QString between the records of a list for values that repeat
// in a column (status ids, colours, dates, names): far fewer allocations and
// far less memory for a year of slots. A column with too many distinct values
// stops being shared. The cache owns copies of its keys, so it does not
// depend on the parser's buffers.
class TextInterner {
public:
    explicit TextInterner(size_t columns) : m_columns(columns) {}

    QString text(size_t column, std::string_view view)
    {
        if (view.empty())
            return QString();
        Column &c = m_columns[column];
        if (c.full || view.size() > maxLength)
            return QString::fromUtf8(view.data(), qsizetype(view.size()));
        auto it = c.values.find(view);
        if (it != c.values.end())
            return it->second.second;
        QString text = QString::fromUtf8(view.data(), qsizetype(view.size()));
        if (c.values.size() >= maxDistinct) {
            c.full = true;
            c.values.clear();
        } else {
            auto key = std::make_unique<std::string>(view);
            const std::string_view stable(*key);
            c.values.emplace(stable, std::make_pair(std::move(key), text));
        }
        return text;
    }

private:
    static constexpr size_t maxLength = 48;
    static constexpr size_t maxDistinct = 512;
    struct Column {
        std::unordered_map<std::string_view, std::pair<std::unique_ptr<std::string>, QString>> values;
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
    for (auto field : json.raw()) {
        std::string_view key;
        ondemand::value value;
        if (auto err = field.unescaped_key().get(key))
            return jsonSyntaxError(err);
        if (auto err = field.value().get(value))
            return jsonSyntaxError(err);
        const int i = table.find(key, expected);
        if (i < 0) {
            if (!jsonValidate(value))
                return jsonSyntaxError(TAPE_ERROR);
            continue;
        }
        QString &target = record.*(table.entries[size_t(i)].member);
        std::string_view text;
        if (interner && value.get_string().get(text) == SUCCESS) {
            target = interner->text(size_t(i), text);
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
template <class R>
std::optional<ServiceError> decodeStrict(R &record, JsonObject &json, const FieldTable<R> &table)
{
    using namespace simdjson;
    std::vector<char> state(table.entries.size(), 0); // 0 missing, 1 text, 2 not a text
    for (auto field : json.raw()) {
        std::string_view key;
        ondemand::value value;
        if (auto err = field.unescaped_key().get(key))
            return jsonSyntaxError(err);
        if (auto err = field.value().get(value))
            return jsonSyntaxError(err);
        const int i = table.find(key, 0);
        std::string_view text;
        if (i >= 0 && value.get_string().get(text) == SUCCESS) {
            record.*(table.entries[size_t(i)].member) = QString::fromUtf8(text.data(), qsizetype(text.size()));
            state[size_t(i)] = 1;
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

template <class R>
JsonFields encodeFields(const R &record, const FieldTable<R> &table)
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

template <class R>
QStringList fieldKeys(const FieldTable<R> &table)
{
    QStringList keys;
    for (const auto &entry : table.entries)
        keys.append(QString::fromLatin1(entry.key.data(), qsizetype(entry.key.size())));
    return keys;
}

// A JSON array of objects into records; one failing object fails the whole list.
template <class R>
Result<QList<R>> decodeRecordList(const QByteArray &utf8, const FieldTable<R> &table)
{
    QList<R> list;
    TextInterner interner(table.entries.size());
    auto done = jsonForEachObject(utf8, [&](JsonObject &object) -> std::optional<ServiceError> {
        list.emplaceBack();
        if constexpr (R::strictDecoding)
            return decodeStrict(list.last(), object, table);
        else
            return decodeLenient(list.last(), object, table, &interner);
    });
    if (!done)
        return done.error();
    return list;
}

#define BREVANE_FIELD_ENTRY(name) {#name, &Self::name},

// Defines listFromJson, toJson, toJsonText, jsonKeys, firstField and
// secondField of a record from its field list macro. OMIT names a key that
// toJson leaves out ("" for none).
#define BREVANE_RECORD_TABLE(R, FIELDS, OMIT)                                                       \
    static const FieldTable<R> &R##_table()                                                          \
    {                                                                                                \
        using Self = R;                                                                              \
        static const FieldTable<R> table({FIELDS(BREVANE_FIELD_ENTRY)}, OMIT);                       \
        return table;                                                                                \
    }                                                                                                \
    Result<QList<R>> R::listFromJson(const QByteArray &utf8) { return decodeRecordList<R>(utf8, R##_table()); } \
    JsonFields R::toJson() const { return encodeFields(*this, R##_table()); }                        \
    QByteArray R::toJsonText() const { return jsonObjectText(toJson()); }                            \
    QStringList R::jsonKeys() { return fieldKeys(R##_table()); }                                     \
    const QString &R::firstField() const { return this->*(R##_table().entries[0].member); }          \
    const QString &R::secondField() const { return this->*(R##_table().entries[1].member); }

#define BREVANE_RECORD_IMPL_LENIENT(R, FIELDS, OMIT)                                                \
    BREVANE_RECORD_TABLE(R, FIELDS, OMIT)                                                            \
    Result<R> R::fromJson(JsonObject &json)                                                          \
    {                                                                                                \
        R record;                                                                                    \
        if (auto failure = decodeLenient(record, json, R##_table()))                                 \
            return *failure;                                                                         \
        return record;                                                                               \
    }

#define BREVANE_RECORD_IMPL_STRICT(R, FIELDS)                                                       \
    BREVANE_RECORD_TABLE(R, FIELDS, "")                                                              \
    Result<R> R::fromJson(JsonObject &json)                                                          \
    {                                                                                                \
        R record;                                                                                    \
        if (auto failure = decodeStrict(record, json, R##_table()))                                  \
            return *failure;                                                                         \
        return record;                                                                               \
    }
