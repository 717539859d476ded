#pragma once

// JSON reading that keeps what the records need: every number's own kind
// (integer or not) so it becomes the text the service meant. Records are read
// in one forward pass (simdjson On Demand) from a reused parser, which keeps a
// year of slots fast and small. Include this only from .cpp files; headers
// forward-declare JsonObject.

#include "foundation/core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <simdjson.h>

// A record's fields in declaration order, as toJson gives them.
using JsonFields = QList<QPair<QString, QString>>;

// One JSON object met while reading a reply; its members can be walked once.
class JsonObject {
public:
    explicit JsonObject(simdjson::ondemand::object object) : m_object(object) {}
    simdjson::ondemand::object &raw() { return m_object; }

private:
    simdjson::ondemand::object m_object;
};

// The text a lenient record keeps for one JSON value: strings as they are,
// integers as their digits, other numbers in their shortest decimal form with
// at least one digit after the point ("10.0"; 1e2 gives "100.0"), true/false,
// "" for null, and compact JSON text for arrays and objects. Fails on a value
// that is not valid JSON.
Result<QString> jsonValueText(simdjson::ondemand::value value);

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
// fails the whole reply.
template <class Visit>
Result<bool> jsonForEachObject(const QByteArray &utf8, Visit &&visit);

// Writes fields as a JSON object, keys in the given order.
QByteArray jsonObjectText(const JsonFields &fields);
QByteArray jsonArrayText(const QList<JsonFields> &objects);
// A JSON string literal, quotes included.
QByteArray jsonQuoted(const QString &text);

// Text saved with a UTF-8 byte-order mark sends it first; it is no part of the
// data. Only the first one goes: a second is the text's own.
QByteArrayView withoutByteOrderMark(QByteArrayView utf8);

namespace jsondetail {
// The UI thread's reused parser and padded copy of the reply, less a leading
// byte-order mark.
simdjson::ondemand::parser &parser();
simdjson::padded_string_view padded(const QByteArray &utf8);
} // namespace jsondetail

template <class Visit>
Result<bool> jsonForEachObject(const QByteArray &utf8, Visit &&visit)
{
    using namespace simdjson;
    ondemand::document doc;
    if (auto err = jsondetail::parser().iterate(jsondetail::padded(utf8)).get(doc))
        return jsonSyntaxError(err);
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
            return err == INCORRECT_TYPE ? jsonShapeError(QStringLiteral("un élément de la liste n'est pas un objet JSON"))
                                         : jsonSyntaxError(err);
        JsonObject json(object);
        if (std::optional<ServiceError> failure = visit(json))
            return *failure;
    }
    // Past the end the location is out of bounds; anything else is trailing text.
    const char *rest = nullptr;
    if (doc.current_location().get(rest) == SUCCESS)
        return jsonShapeError(QStringLiteral("texte après la liste JSON"));
    return true;
}
