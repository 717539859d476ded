/*
 * Parses JSON bytes, turns values into text and writes string fields back out as JSON. Reading
 * starts with JsonDocument::parse, whose result owns the tree that elements and JsonObject point
 * into, so it must outlive them; the QString values taken from it are copies. Member lookups pass
 * through jsonValueText, which hands doubles to jsonDoubleText. Writing needs no document: the
 * array, object and string writers all end in appendQuoted.
 */
#include "json.h"

#include <charconv>
#include <cmath>

namespace {

QString fromView(std::string_view view)
{
    // The view need not end in a NUL, so its size is passed along; the copy stays valid after the
    // view's buffer is gone.
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

void appendQuoted(QByteArray &out, const QString &text)
{
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

} // namespace

QString jsonDoubleText(double value)
{
    // to_chars would spell these differently; NaN is recognised as the one value unequal to
    // itself.
    if (!std::isfinite(value))
        return value != value ? QStringLiteral("NaN") : (value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity"));
    // Fixed notation without a precision gives the shortest text that reads
    // back to the same double; the largest doubles need a little over 300 digits.
    char buf[400];
    // Tiny values need room too: 5e-324 takes 326 characters in fixed notation.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buf, res.ptr - buf);
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1String(".0");
    return text;
}

QString jsonValueText(simdjson::dom::element value)
{
    using simdjson::dom::element_type;
    switch (value.type()) {
    // The type was checked, so the unchecked accessors are safe here.
    case element_type::STRING:
        return fromView(value.get_string().value_unsafe());
    case element_type::INT64:
        return QString::number(value.get_int64().value_unsafe());
    case element_type::UINT64:
        return QString::number(value.get_uint64().value_unsafe());
    case element_type::DOUBLE:
        return jsonDoubleText(value.get_double().value_unsafe());
    case element_type::BOOL:
        return value.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    case element_type::NULL_VALUE:
        return QString();
    case element_type::ARRAY:
    case element_type::OBJECT:
        // The temporary string from minify lives until fromView has copied it.
        return fromView(simdjson::minify(value));
    }
    return QString();
}

QString JsonObject::text(std::string_view key) const
{
    simdjson::dom::element value;
    if (m_object.at_key(key).get(value) != simdjson::SUCCESS)
        return QString();
    return jsonValueText(value);
}

// Unlike text(), this tells a null member (true) from a missing one (false).
bool JsonObject::contains(std::string_view key) const
{
    simdjson::dom::element value;
    return m_object.at_key(key).get(value) == simdjson::SUCCESS;
}

ServiceError jsonShapeError(const QString &text)
{
    return ServiceError::make(ServiceError::Kind::Json, text);
}

Result<std::shared_ptr<JsonDocument>> JsonDocument::parse(const QByteArray &utf8)
{
    // Parser and root share one heap object because the root refers to memory the parser owns.
    auto doc = std::make_shared<JsonDocument>();
    // simdjson wants padding after the text; parse() copies into a padded buffer.
    auto err = doc->m_parser.parse(utf8.constData(), size_t(utf8.size()), true).get(doc->m_root);
    if (err != simdjson::SUCCESS)
        return jsonShapeError(QStringLiteral("JSON invalide: ") + QString::fromLatin1(simdjson::error_message(err)));
    return doc;
}

QByteArray jsonQuoted(const QString &text)
{
    QByteArray out;
    appendQuoted(out, text);
    return out;
}

// Values are written as strings whatever they hold, so a field 5 comes out as "5" in quotes; no
// fields give {}.
QByteArray jsonObjectText(const JsonFields &fields)
{
    QByteArray out;
    out += '{';
    bool first = true;
    for (const auto &[key, value] : fields) {
        if (!first)
            out += ',';
        first = false;
        appendQuoted(out, key);
        out += ':';
        appendQuoted(out, value);
    }
    out += '}';
    return out;
}

QByteArray jsonArrayText(const QList<JsonFields> &objects)
{
    QByteArray out;
    out += '[';
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (i)
            out += ',';
        out += jsonObjectText(objects[i]);
    }
    out += ']';
    return out;
}
