/*
 * Converts records to and from JSON through one table per record, pairing each key with a pointer
 * to the QString member that holds it. The macros at the end build that table from a field list
 * and define the record's methods on top of it. A list reply goes from decodeRecordList through
 * JsonDocument to the record's fromJson, which runs decodeLenient or decodeStrict. Encoding walks
 * the same table, so the order of the field list is also the order of the JSON output.
 */
#pragma once

// The one implementation of record decoding and encoding, shared by every
// record's .cpp through BREVANE_RECORD_IMPL.

#include "json.h"
#include "record.h"

#include <QStringList>

#include <string_view>
#include <unordered_map>
#include <vector>

// Keys are views, not copies, so the text behind them must outlive the table; the macros pass
// string literals, which do.
template <class R>
struct FieldTable {
    struct Entry {
        std::string_view key;
        QString R::*member;
    };
    std::vector<Entry> entries;
    std::unordered_map<std::string_view, int> index;
    std::string_view omitFromJson; // a key decoded but left out of toJson

    FieldTable(std::initializer_list<Entry> list, std::string_view omit = {})
        : entries(list), omitFromJson(omit)
    {
        // emplace keeps the first entry if a key is listed twice.
        for (int i = 0; i < int(entries.size()); ++i)
            index.emplace(entries[size_t(i)].key, i);
    }

    // Replies usually list the keys in our order, so try the next one first.
    int find(std::string_view key, int expected) const
    {
        // expected equals the table size once the last field has matched, hence the bound check
        // before the access.
        if (expected < int(entries.size()) && entries[size_t(expected)].key == key)
            return expected;
        auto it = index.find(key);
        return it == index.end() ? -1 : it->second;
    }
};

// Cannot fail: unknown keys are skipped, fields without a key keep their value, and null sets "".
// If a key comes twice, the later value wins.
template <class R>
void decodeLenient(R &record, const JsonObject &json, const FieldTable<R> &table)
{
    int expected = 0;
    for (auto [key, value] : json.raw()) {
        const int i = table.find(key, expected);
        if (i < 0)
            continue;
        record.*(table.entries[size_t(i)].member) = jsonValueText(value);
        // A skipped key leaves expected alone. With fields a, b and a reply a, x, b, expected is 1
        // after a, x misses, and b still matches at 1 without a hash lookup.
        expected = i + 1;
    }
}

// Goes by the table, not by the reply, so keys the record does not know are ignored and the first
// bad field in table order is the one reported.
template <class R>
Result<R> decodeStrict(const JsonObject &json, const FieldTable<R> &table)
{
    R record;
    for (const auto &entry : table.entries) {
        simdjson::dom::element value;
        std::string_view text;
        // A missing key, a null and a number all end here with the same Type error; an empty JSON
        // string is accepted.
        if (json.raw().at_key(entry.key).get(value) != simdjson::SUCCESS || value.get_string().get(text) != simdjson::SUCCESS) {
            return ServiceError::make(ServiceError::Kind::Type,
                                      QStringLiteral("la valeur de \"%1\" n'est pas un texte")
                                          .arg(QString::fromLatin1(entry.key.data(), qsizetype(entry.key.size()))));
        }
        record.*(entry.member) = QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return record;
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

// Includes the key that encodeFields leaves out, so this list can be longer than the toJson
// output.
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
Result<QList<R>> decodeRecordList(const QByteArray &utf8)
{
    auto doc = JsonDocument::parse(utf8);
    if (!doc)
        return doc.error();
    QList<R> list;
    // The visitor can only answer true or false, so the record's error is kept here to be returned
    // after the loop.
    std::optional<ServiceError> failure;
    simdjson::dom::array array;
    // Only reserves space; a root that is not an array is reported by forEachObject below.
    if ((*doc)->root().get_array().get(array) == simdjson::SUCCESS)
        list.reserve(qsizetype(array.size()));
    auto shape = (*doc)->forEachObject([&](const JsonObject &object) {
        // fromJson returns Result<R> for strict records and a plain R for lenient ones, so the
        // branch must be chosen at compile time for both to build.
        if constexpr (R::strictDecoding) {
            auto record = R::fromJson(object);
            if (!record) {
                failure = record.error();
                return false;
            }
            list.append(std::move(record).value());
        } else {
            list.append(R::fromJson(object));
        }
        return true;
    });
    // Stopping the visit early still counts as success for forEachObject, so a good shape does not
    // mean that every record decoded; failure has to be checked as well.
    if (!shape)
        return shape.error();
    if (failure)
        return *failure;
    return list;
}

// The name serves as both JSON key and C++ member, so renaming a member changes the JSON. Self is
// the alias set inside the table function; that function is not a member of the record, so the
// fields must be accessible from outside the class.
#define BREVANE_FIELD_ENTRY(name) {#name, &Self::name},

// Defines fromJson, listFromJson, toJson, toJsonText and jsonKeys of a record
// from its field list macro. OMIT names a key that toJson leaves out ("" for none).
#define BREVANE_RECORD_TABLE(R, FIELDS, OMIT)                                          \
    static const FieldTable<R> &R##_table()                                             \
    {                                                                                   \
        using Self = R;                                                                 \
        static const FieldTable<R> table({FIELDS(BREVANE_FIELD_ENTRY)}, OMIT);          \
        return table;                                                                   \
    }                                                                                   \
    Result<QList<R>> R::listFromJson(const QByteArray &utf8) { return decodeRecordList<R>(utf8); } \
    JsonFields R::toJson() const { return encodeFields(*this, R##_table()); }           \
    QByteArray R::toJsonText() const { return jsonObjectText(toJson()); }               \
    QStringList R::jsonKeys() { return fieldKeys(R##_table()); }                        \
    const QString &R::firstField() const { return this->*(R##_table().entries[0].member); } \
    const QString &R::secondField() const { return this->*(R##_table().entries[1].member); }

// For records whose strictDecoding is false. The table is built once, on first use. firstField and
// secondField read entries 0 and 1 unchecked, so a field list needs at least two names.
#define BREVANE_RECORD_IMPL_LENIENT(R, FIELDS, OMIT)                                   \
    BREVANE_RECORD_TABLE(R, FIELDS, OMIT)                                               \
    R R::fromJson(const JsonObject &json)                                               \
    {                                                                                   \
        R record;                                                                       \
        decodeLenient(record, json, R##_table());                                       \
        return record;                                                                  \
    }

// For records whose strictDecoding is true; fromJson returns a Result that callers must check
// before using the record.
#define BREVANE_RECORD_IMPL_STRICT(R, FIELDS)                                          \
    BREVANE_RECORD_TABLE(R, FIELDS, "")                                                 \
    Result<R> R::fromJson(const JsonObject &json) { return decodeStrict(json, R##_table()); }
