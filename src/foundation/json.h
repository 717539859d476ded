#pragma once

// JSON reading that keeps what the records need: every number's own kind
// (integer or not) so it can be turned into the text the service meant.
// Include this only from .cpp files; headers forward-declare JsonObject.

#include "result.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <simdjson.h>

#include <memory>

// A record's fields in declaration order, as toJson gives them.
using JsonFields = QList<QPair<QString, QString>>;

// One JSON object of a parsed document; valid while its JsonDocument lives.
class JsonObject {
public:
    explicit JsonObject(simdjson::dom::object object) : m_object(object) {}

    const simdjson::dom::object &raw() const { return m_object; }
    // The lenient text of a member: "" when missing or null.
    QString text(std::string_view key) const;
    bool contains(std::string_view key) const;

private:
    simdjson::dom::object m_object;
};

// The text a lenient record keeps for one JSON value: strings as they are,
// integers as their digits, other numbers in their shortest decimal form with
// at least one digit after the point ("10.0"; 1e2 gives "100.0"), true/false,
// "" for null, and compact JSON text for arrays and objects.
QString jsonValueText(simdjson::dom::element value);

// Shortest decimal form of a double with at least one digit after the point,
// never in exponent form.
QString jsonDoubleText(double value);

// A parsed JSON document over UTF-8 bytes (strict JSON; invalid UTF-8 fails).
class JsonDocument {
public:
    static Result<std::shared_ptr<JsonDocument>> parse(const QByteArray &utf8);

    simdjson::dom::element root() const { return m_root; }

    // Checks that the root is an array of objects only, then calls
    // visit(const JsonObject &) for each in order; visit returns false to stop.
    template <class Visit>
    Result<bool> forEachObject(Visit &&visit) const;

    JsonDocument() = default;
    JsonDocument(const JsonDocument &) = delete;
    JsonDocument &operator=(const JsonDocument &) = delete;

private:
    simdjson::dom::parser m_parser;
    simdjson::dom::element m_root;
};

// Writes fields as a JSON object, keys in the given order.
QByteArray jsonObjectText(const JsonFields &fields);
QByteArray jsonArrayText(const QList<JsonFields> &objects);
// A JSON string literal, quotes included.
QByteArray jsonQuoted(const QString &text);

ServiceError jsonShapeError(const QString &text);

template <class Visit>
Result<bool> JsonDocument::forEachObject(Visit &&visit) const
{
    simdjson::dom::array array;
    if (m_root.get_array().get(array) != simdjson::SUCCESS)
        return jsonShapeError(QStringLiteral("la réponse n'est pas une liste JSON"));
    for (simdjson::dom::element item : array) {
        if (!item.is_object())
            return jsonShapeError(QStringLiteral("un élément de la liste n'est pas un objet JSON"));
    }
    for (simdjson::dom::element item : array) {
        if (!visit(JsonObject(simdjson::dom::object(item))))
            break;
    }
    return true;
}
