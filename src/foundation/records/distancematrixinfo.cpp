/*
 * Turns a distance-matrix reply into typed values, stopping at the first value of the wrong type.
 * fromJsonText parses the bytes and hands the root object to DistanceMatrixInfo::fromJson, which
 * descends through the first row's elements to their distances. Absent and null members count as
 * empty throughout, so only a wrong type is an error. Durations and status texts are checked and
 * then dropped. The parser's tree lives only during fromJsonText, so results hold copies and never
 * views into it.
 */
#include "foundation/records/distancematrixinfo.h"

#include "foundation/core/json.h"

namespace
{

using simdjson::dom::element;
using simdjson::dom::element_type;

// Both strings go into a single arg call, so a "%2" inside key would not be taken for a
// placeholder. For "value" and "un entier" the message reads: "value" n'est pas un entier.
ServiceError typeError(const char *key, const char *expected)
{
    return ServiceError::make(ServiceError::Kind::Type,
                              QStringLiteral("\"%1\" n'est pas %2").arg(QLatin1String(key), QLatin1String(expected)));
}

// The member, or nothing when it is absent or null.
std::optional<element> member(const JsonDomObject &json, const char *key)
{
    element value;
    if (json.at_key(key).get(value) != simdjson::SUCCESS || value.is_null())
        return std::nullopt;
    return value;
}

// The result is the error, not the text: nullopt means the member is a text, null or absent, so
// callers return when it holds something.
std::optional<ServiceError> checkText(const JsonDomObject &json, const char *key)
{
    auto value = member(json, key);
    if (value && !value->is_string())
        return typeError(key, "un texte");
    return std::nullopt;
}

Result<qint64> integerMember(const JsonDomObject &json, const char *key)
{
    auto value = member(json, key);
    if (!value)
        return qint64(0);
    // The parser types 12.0 as a double, so it is refused here although its value is whole.
    if (value->type() != element_type::INT64 && value->type() != element_type::UINT64)
        return typeError(key, "un entier");
    int64_t i = 0;
    // UINT64 is the type of integers above the signed range: 9223372036854775808 passes the test
    // above but fails to convert here, and gives the same error instead of wrapping to a negative
    // number.
    if (value->get_int64().get(i) != simdjson::SUCCESS)
        return typeError(key, "un entier");
    return qint64(i);
}

// An absent or null object reads as an empty one.
template <class T> Result<T> objectMember(const JsonDomObject &json, const char *key)
{
    auto value = member(json, key);
    if (!value)
        return T();
    simdjson::dom::object object;
    if (value->get_object().get(object) != simdjson::SUCCESS)
        return typeError(key, "un objet");
    return T::fromJson(object);
}

Result<QStringList> textList(const JsonDomObject &json, const char *key)
{
    QStringList out;
    auto value = member(json, key);
    if (!value)
        return out;
    simdjson::dom::array array;
    if (value->get_array().get(array) != simdjson::SUCCESS)
        return typeError(key, "une liste");
    for (element item : array) {
        std::string_view text;
        if (item.get_string().get(text) != simdjson::SUCCESS)
            return typeError(key, "une liste de textes");
        // The view points into the parser's memory, so the text is copied to outlive it.
        out.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    return out;
}

} // namespace

Result<Distance> Distance::fromJson(const JsonDomObject &json)
{
    if (auto error = checkText(json, "text"))
        return *error;
    auto value = integerMember(json, "value");
    if (!value)
        return value.error();
    Distance distance;
    distance.value = *value;
    return distance;
}

// Runs the same checks as Distance, so a malformed duration still fails the whole reply even
// though its value is discarded.
Result<DistanceDuration> DistanceDuration::fromJson(const JsonDomObject &json)
{
    if (auto error = checkText(json, "text"))
        return *error;
    auto value = integerMember(json, "value");
    if (!value)
        return value.error();
    return DistanceDuration();
}

// The status is not kept, so an element that comes without a distance reads as 0 metres, the same
// as a real distance of 0.
Result<Element> Element::fromJson(const JsonDomObject &json)
{
    auto distance = objectMember<Distance>(json, "distance");
    if (!distance)
        return distance.error();
    auto duration = objectMember<DistanceDuration>(json, "duration");
    if (!duration)
        return duration.error();
    if (auto error = checkText(json, "status"))
        return *error;
    Element element;
    element.distance = *distance;
    return element;
}

Result<DistanceMatrixInfo> DistanceMatrixInfo::fromJson(const JsonDomObject &json)
{
    DistanceMatrixInfo info;
    auto destinations = textList(json, "destination_addresses");
    if (!destinations)
        return destinations.error();
    info.destinationAddresses = *destinations;
    auto origins = textList(json, "origin_addresses");
    if (!origins)
        return origins.error();
    info.originAddresses = *origins;

    if (auto rows = member(json, "rows")) {
        simdjson::dom::array rowList;
        if (rows->get_array().get(rowList) != simdjson::SUCCESS)
            return typeError("rows", "une liste");
        // An empty list of rows is valid and leaves elements empty. Rows after the first are never
        // looked at, so a wrong type in them raises no error.
        if (rowList.size() > 0) {
            simdjson::dom::object firstRow;
            if (rowList.at(0).get_object().get(firstRow) != simdjson::SUCCESS)
                return typeError("rows", "une liste d'objets");
            if (auto elements = member(firstRow, "elements")) {
                simdjson::dom::array elementList;
                if (elements->get_array().get(elementList) != simdjson::SUCCESS)
                    return typeError("elements", "une liste");
                for (element item : elementList) {
                    simdjson::dom::object object;
                    if (item.get_object().get(object) != simdjson::SUCCESS)
                        return typeError("elements", "une liste d'objets");
                    auto parsed = Element::fromJson(object);
                    if (!parsed)
                        return parsed.error();
                    // Elements are appended in reply order, so their positions match those in the
                    // row.
                    info.elements.append(*parsed);
                }
            }
        }
    }
    // Checked last, so an error in the addresses or rows is the one reported when several values
    // are wrong.
    if (auto error = checkText(json, "status"))
        return *error;
    return info;
}

Result<DistanceMatrixInfo> DistanceMatrixInfo::fromJsonText(const QByteArray &utf8)
{
    // Owns the tree that root and object refer to, so it must outlive the fromJson call below.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // simdjson reads a little past the end of its input, and a QByteArray does not promise that
    // padding; true lets the parser copy the bytes into a padded buffer of its own.
    if (auto err = parser.parse(utf8.constData(), size_t(utf8.size()), true).get(root))
        return jsonSyntaxError(err);
    simdjson::dom::object object;
    // Valid JSON that is not an object, such as [] or 3, ends here with a shape error rather than
    // a syntax error.
    if (root.get_object().get(object) != simdjson::SUCCESS)
        return jsonShapeError(QStringLiteral("la réponse n'est pas un objet JSON"));
    return fromJson(object);
}
