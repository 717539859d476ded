/*
 * Reads JSON replies with simdjson, turns their values into text and writes flat JSON.
 * JsonObjectStream collects bytes, cuts them between objects and passes the pieces to a visitor
 * while the reply is still arriving; finish reads what is left. The value functions ask the parser
 * first or take a byte-level shortcut, and fall back on their own reading for unpaired surrogates
 * and numbers beyond a double. The parser and the padded buffer belong to the thread and are
 * shared by its reads, so one piece must be done with before the next is prepared.
 */
#include "foundation/core/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace
{

QString fromView(std::string_view view)
{
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

void appendQuoted(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    // Working on UTF-8 bytes is enough: the bytes of a longer character are all 0x80 or above, so
    // none can pass for a quote or a backslash, and accents go out unescaped.
    const QByteArray utf8 = text.toUtf8();
    for (char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Limits jsonValidate's recursion, so a deeply nested value is refused before it can exhaust the
// stack.
constexpr int maxDepth = 64;

// On Demand refuses some valid numbers that the validating parser reads, such
// as an exponent too long for its counter ("1e-4000000000000000000000" is 0).
bool validatedDouble(std::string_view token, double &out)
{
    simdjson::dom::parser check;
    simdjson::dom::element element;
    // The last argument of parse lets the parser copy the token into a padded buffer of its own,
    // since the token is a slice of a longer text.
    return !check.parse(token.data(), token.size(), true).get(element) && !element.get_double().get(out);
}

// The text jsonDoubleText gives for a plain decimal token ("-12.50"), found
// without converting it: with at most 15 significant digits a decimal is the
// shortest text of its double, so only trailing zeros go. Nothing for any
// other number (exponents, more digits, integers), which takes the long way.
std::optional<size_t> plainDecimalLength(std::string_view token)
{
    // Short tokens keep far from the subnormal range, where fewer digits are exact.
    if (token.empty() || token.size() > 24)
        return std::nullopt;
    size_t i = token.front() == '-' ? 1 : 0;
    const size_t intStart = i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9')
        ++i;
    const size_t intDigits = i - intStart;
    // Refuses a missing whole part, a leading zero as in "01.5", and a number without a point.
    if (intDigits == 0 || (intDigits > 1 && token[intStart] == '0') || i == token.size() || token[i] != '.')
        return std::nullopt;
    const size_t point = i++;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9')
        ++i;
    // Something after the fraction, such as an exponent, or a point without digits is not a plain
    // decimal.
    if (i != token.size() || i == point + 1)
        return std::nullopt;
    // At least one digit stays after the point: "-12.50" ends as "-12.5" and "3.00" as "3.0", the
    // form jsonDoubleText also gives.
    size_t end = token.size();
    while (end > point + 2 && token[end - 1] == '0')
        --end;
    size_t first = intStart; // the first significant digit
    while (first < end && (token[first] == '0' || token[first] == '.'))
        ++first;
    // The point is subtracted when it lies among the digits counted. "-12.5" has four characters
    // from the 1 and so three digits; "0.05" starts counting at the 5, past the point, and has
    // one.
    const size_t significant = first >= end ? 0 : end - first - (first < point ? 1 : 0);
    if (significant > 15)
        return std::nullopt;
    return end;
}

// The text of a short integer ("-42", at most 18 digits, so within 64 bits)
// or of a plain decimal as plainDecimalLength finds it, read from its bytes
// alone: the parser would accept either and give the same text. Nothing for
// any other number, which the parser then reads.
std::optional<size_t> shortNumberLength(std::string_view token)
{
    const size_t start = !token.empty() && token.front() == '-' ? 1 : 0;
    size_t i = start;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9')
        ++i;
    const size_t digits = i - start;
    // A lone "0" passes but "007" does not, as JSON forbids leading zeros; it is left for the
    // parser to refuse.
    if (i == token.size())
        return digits > 0 && digits <= 18 && (digits == 1 || token[start] != '0') ? std::optional<size_t>(i)
                                                                                  : std::nullopt;
    return token[i] == '.' ? plainDecimalLength(token) : std::nullopt;
}

// A number as JSON writes it, whatever its size: "1e400" is one, "01" or
// "1." is not.
bool numberGrammar(std::string_view token)
{
    size_t i = 0;
    // The steps for sign, whole part, fraction and exponent all move the same index. The token is
    // a number if that index reaches its end, so "12abc" stops at 2 and fails.
    auto digits = [&] {
        const size_t from = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9')
            ++i;
        return i - from;
    };
    if (i < token.size() && token[i] == '-')
        ++i;
    const size_t start = i;
    const size_t whole = digits();
    if (whole == 0 || (whole > 1 && token[start] == '0'))
        return false;
    if (i < token.size() && token[i] == '.') {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == token.size();
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code unit of the backslash-u escape at p (n bytes left), or -1.
int escapedUnit(const char *p, size_t n)
{
    // The length is tested first, so callers may pass the very end of a text, with nothing left to
    // read.
    if (n < 6 || p[0] != '\\' || p[1] != 'u')
        return -1;
    int unit = 0;
    for (int k = 2; k < 6; ++k) {
        const int d = hexDigit(p[k]);
        if (d < 0)
            return -1;
        // Four hex digits are gathered from the left: "00e9" gives 14 * 16 + 9 = 233, the code of
        // "é".
        unit = unit * 16 + d;
    }
    return unit;
}

void appendUtf8(std::string &out, char32_t c)
{
    // The value decides the number of bytes: U+00E9 needs two and becomes C3 A9. Surrogates must
    // be joined or replaced before the call, because the three-byte branch would encode them as
    // they are.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

std::optional<QString> jsonTextReplacing(std::string_view body)
{
    std::string out;
    // No escape grows when decoded: six characters give at most three bytes and a pair of twelve
    // gives four, so this room is enough.
    out.reserve(body.size());
    for (size_t i = 0; i < body.size();) {
        const char c = body[i];
        // A raw control character or a bare quote cannot stand inside a JSON string, so the body
        // is refused as a whole.
        if (static_cast<unsigned char>(c) < 0x20 || c == '"')
            return std::nullopt;
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= body.size())
            return std::nullopt;
        const char e = body[i + 1];
        static const char plain[] = "\"\\/bfnrt";
        static const char meant[] = "\"\\/\b\f\n\r\t";
        // The two tables match by position. A zero byte must be kept from strchr, which would find
        // the table's own terminator.
        if (const char *at = e ? std::strchr(plain, e) : nullptr) {
            out += meant[at - plain];
            i += 2;
            continue;
        }
        const int unit = escapedUnit(body.data() + i, body.size() - i);
        if (unit < 0)
            return std::nullopt;
        i += 6;
        char32_t code = char32_t(unit);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const int low = escapedUnit(body.data() + i, body.size() - i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // A pair carries ten bits in each half: for D83D and DE00, 0x10000 + 0xF400 +
                // 0x200 gives U+1F600.
                code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
                i += 6;
            } else {
                code = 0xFFFD;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            code = 0xFFFD;
        }
        appendUtf8(out, code);
    }
    return fromView(out);
}

namespace
{

// A JSON string's text where the parser gave up on it: its escapes may hold
// an unpaired surrogate, which JSON allows.
std::optional<QString> tokenTextReplacing(std::string_view token)
{
    // The length test comes first because a single quote would count as both the opening and the
    // closing one.
    if (token.size() < 2 || token.front() != '"' || token.back() != '"')
        return std::nullopt;
    return jsonTextReplacing(token.substr(1, token.size() - 2));
}

// Every unpaired surrogate escape in JSON text made the escape of U+FFFD, which keeps its
// length; the other bytes stay.
std::string withSurrogatesReplaced(std::string_view json)
{
    std::string out(json);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] != '\\')
            continue;
        const int unit = escapedUnit(out.data() + i, out.size() - i);
        if (unit < 0xD800 || unit > 0xDFFF) {
            ++i; // the escaped character
            continue;
        }
        const int low = unit <= 0xDBFF ? escapedUnit(out.data() + i + 6, out.size() - i - 6) : -1;
        if (low >= 0xDC00 && low <= 0xDFFF) {
            // A proper pair is twelve characters; the loop's own step adds the last one.
            i += 11;
            continue;
        }
        out.replace(i, 6, "\\ufffd");
        i += 5;
    }
    return out;
}

} // namespace

QByteArrayView withoutByteOrderMark(QByteArrayView utf8)
{
    // The result is a view of the same bytes, so the caller's data must outlive it.
    return utf8.startsWith("\xEF\xBB\xBF") ? utf8.sliced(3) : utf8;
}

namespace jsondetail
{

namespace
{
// What the thread keeps between replies: enough for two pieces.
constexpr size_t keptBytes = 2 * pieceBytes;

std::vector<char> &buffer()
{
    static thread_local std::vector<char> instance;
    return instance;
}

} // namespace

simdjson::ondemand::parser &parser()
{
    // One parser is kept for the thread to save its allocations. simdjson allows it one open
    // document at a time, so a nested read needs a parser of its own.
    static thread_local simdjson::ondemand::parser instance;
    return instance;
}

simdjson::padded_string_view padded(const char *data, size_t size, bool open, bool close)
{
    std::vector<char> &out = buffer();
    // The brackets make a piece from the middle of a list a list again: {"a":1} with both flags
    // becomes [{"a":1}].
    const size_t length = size + (open ? 1 : 0) + (close ? 1 : 0);
    // The buffer grows to twice the need as long as that stays within keptBytes; a longer text
    // gets just its own length. The returned view points into this buffer, and the next call
    // overwrites it.
    if (out.size() < length + simdjson::SIMDJSON_PADDING)
        out.resize(std::max(length, std::min(keptBytes, 2 * length)) + simdjson::SIMDJSON_PADDING);
    char *at = out.data();
    if (open)
        *at++ = '[';
    at = std::copy(data, data + size, at);
    if (close)
        *at++ = ']';
    // simdjson may read past the end of the text, where the buffer could still hold bytes of an
    // earlier, longer piece.
    std::fill(at, at + simdjson::SIMDJSON_PADDING, '\0');
    return simdjson::padded_string_view(out.data(), length, out.size());
}

simdjson::error_code reserve(size_t length)
{
    // Room for a little more than asked, so pieces of slightly different
    // lengths do not make the parser allocate again.
    if (parser().capacity() >= length)
        return simdjson::SUCCESS;
    return parser().allocate(std::max(length, std::min(keptBytes, 2 * length)));
}

size_t pieceEnd(const char *data, size_t size, size_t from)
{
    // A rest of up to one and a half pieces is not split, which avoids a tiny last piece.
    // Returning size means that no cut was made; from must not exceed size, since the subtraction
    // is unsigned.
    if (size - from <= pieceBytes + pieceBytes / 2)
        return size;
    for (size_t at = from + pieceBytes; at < size;) {
        // Looks for a closing brace, a comma and an opening brace, with blanks allowed between
        // them. The bytes cannot tell whether this lies inside a string or a nested list; such a
        // cut leaves the piece unclosed, so parsing it fails and readPieces falls back.
        const void *found = std::memchr(data + at, '}', size - at);
        if (!found)
            break;
        size_t i = size_t(static_cast<const char *>(found) - data) + 1;
        // If the match fails, the search resumes right behind this brace, so the loop moves
        // forward each time.
        at = i;
        while (i < size && blank(data[i]))
            ++i;
        if (i == size || data[i] != ',')
            continue;
        const size_t comma = i++;
        while (i < size && blank(data[i]))
            ++i;
        if (i < size && data[i] == '{')
            return comma;
    }
    return size;
}

std::string_view rawTextBody(const char *p)
{
    size_t n = 0;
    // A backslash skips the character after it, so an escaped quote does not end the text. There
    // is no bound: p must point just behind the opening quote of a string that the parser has
    // already found to be closed.
    while (p[n] != '"')
        n += p[n] == '\\' ? 2 : 1;
    return std::string_view(p, n);
}

void release()
{
    // One very long reply should not hold its memory for the life of the thread. The document and
    // the views into the buffer must be finished with before this runs.
    if (parser().capacity() > keptBytes)
        parser() = simdjson::ondemand::parser();
    if (buffer().size() > keptBytes + simdjson::SIMDJSON_PADDING)
        std::vector<char>().swap(buffer());
}

} // namespace jsondetail

JsonObjectStream::JsonObjectStream(Visit visit, Undo undo, Expect expect, qint64 total)
    : m_visit(std::move(visit)), m_undo(std::move(undo)), m_expect(std::move(expect)), m_total(total)
{
}

JsonObjectStream::~JsonObjectStream()
{
    // Covers a stream that is dropped before finish, for instance when the request is given up.
    jsondetail::release();
}

void JsonObjectStream::feed(QByteArrayView bytes)
{
    m_pending.append(bytes);
    // After a failed piece the bytes are just collected, and finish reads them in one go.
    if (!m_keepRest)
        readPieces();
}

size_t JsonObjectStream::textStart() const
{
    // A byte order mark can stand only before the first piece; once that is read, m_pending starts
    // inside the list.
    return m_atStart ? size_t(m_pending.size() - withoutByteOrderMark(m_pending).size()) : 0;
}

void JsonObjectStream::readPieces()
{
    for (;;) {
        const char *data = m_pending.constData();
        const size_t size = size_t(m_pending.size());
        const size_t from = textStart();
        // The end of the reply may be near: the last piece and a half are
        // read at finish, as jsonForEachObject reads them.
        if (size - from <= 2 * jsondetail::pieceBytes)
            return;
        const size_t end = jsondetail::pieceEnd(data, size, from);
        // No cut has been found in what has arrived so far, so the bytes wait for the next feed.
        if (end >= size)
            return;
        size_t count = 0;
        // The first piece still has the reply's own opening bracket, so one is added from the
        // second piece on. The closing one is added to each piece, as the cut lies before the end
        // of the list.
        if (jsondetail::forEachObject(jsondetail::padded(data + from, end - from, !m_atStart, true), m_visit, count)) {
            // The visitor may have taken objects from this piece before it failed. It is told the
            // count from the pieces read whole, and the failed piece stays in m_pending, so finish
            // visits those objects again without doubling them.
            m_undo(m_count);
            m_keepRest = true;
            return;
        }
        if (m_atStart && m_total > 0 && count > 0) {
            // As jsonForEachObject judges it.
            const double perByte = double(count) / double(end);
            // The first piece gives the density for the whole reply: 100 objects in 50,000 bytes
            // of 1,000,000 suggest 2,000, and with the margin about 2,116. This happens at most
            // once, as m_atStart is cleared below.
            m_expect(size_t(perByte * double(m_total) * 1.05) + 16);
        }
        m_count += count;
        m_atStart = false;
        // The comma goes too, or the next piece would begin with it behind the added bracket.
        m_pending.remove(0, qsizetype(end + 1));
    }
}

Result<bool> JsonObjectStream::finish()
{
    const size_t from = textStart();
    size_t count = 0;
    auto failure = jsondetail::forEachObject(
        jsondetail::padded(m_pending.constData() + from, size_t(m_pending.size()) - from, !m_atStart, false), m_visit,
        count);
    m_pending = QByteArray();
    jsondetail::release();
    if (failure)
        return *failure;
    return true;
}

ServiceError jsonShapeError(const QString &text)
{
    return ServiceError::make(ServiceError::Kind::Json, text);
}

ServiceError jsonSyntaxError(simdjson::error_code code)
{
    using namespace simdjson;
    // The parser's own words are English: the user reads ours.
    const char16_t *why = u"le texte n'est pas du JSON bien formé";
    switch (code) {
    case CAPACITY:
    case MEMALLOC:
        why = u"la réponse est trop longue pour être lue";
        break;
    case DEPTH_ERROR:
        why = u"le JSON est imbriqué trop profondément";
        break;
    case STRING_ERROR:
        why = u"un texte contient un échappement invalide";
        break;
    case T_ATOM_ERROR:
    case F_ATOM_ERROR:
    case N_ATOM_ERROR:
        why = u"un mot n'est ni true, ni false, ni null";
        break;
    case NUMBER_ERROR:
        why = u"un nombre est mal écrit";
        break;
    case UTF8_ERROR:
        why = u"le texte n'est pas de l'UTF-8";
        break;
    case EMPTY:
        why = u"la réponse est vide";
        break;
    case UNESCAPED_CHARS:
        why = u"un texte contient un caractère de contrôle";
        break;
    case UNCLOSED_STRING:
        why = u"un texte est ouvert mais jamais fermé";
        break;
    case INCOMPLETE_ARRAY_OR_OBJECT:
        why = u"la réponse s'arrête au milieu d'une liste ou d'un objet";
        break;
    case TRAILING_CONTENT:
        why = u"du texte suit la fin du JSON";
        break;
    // The remaining codes, TAPE_ERROR among them, keep the general sentence set above.
    default:
        break;
    }
    return jsonShapeError(QStringLiteral("JSON invalide: ") + QString::fromUtf16(why));
}

QString jsonDoubleText(double value)
{
    // NaN is the one value that differs from itself.
    if (!std::isfinite(value))
        return value != value ? QStringLiteral("NaN")
                              : (value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity"));
    // Fixed notation without a precision gives the shortest text that reads
    // back to the same double; the largest doubles need a little over 300 digits.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buf, res.ptr - buf);
    // A whole double is written without a point, so 3 becomes "3.0", the same text that
    // plainDecimalLength keeps for "3.00".
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1String(".0");
    return text;
}

bool jsonValidate(simdjson::ondemand::value value, int depth)
{
    using namespace simdjson;
    // Reading consumes an On Demand value, so the caller cannot use it again after this check.
    if (depth > maxDepth)
        return false;
    ondemand::json_type type;
    if (value.type().get(type))
        return false;
    switch (type) {
    case ondemand::json_type::array: {
        ondemand::array array;
        if (value.get_array().get(array))
            return false;
        for (auto item : array) {
            ondemand::value inner;
            if (item.get(inner) || !jsonValidate(inner, depth + 1))
                return false;
        }
        return true;
    }
    case ondemand::json_type::object: {
        ondemand::object object;
        if (value.get_object().get(object))
            return false;
        for (auto item : object) {
            if (item.error())
                return false;
            ondemand::field &field = item.value_unsafe();
            const char *raw = field.key().raw(); // unescaping lets go of it
            std::string_view key;
            // A key that the parser refuses still passes if its escapes can be read with unpaired
            // surrogates replaced.
            if (field.unescaped_key().get(key) && !jsonTextReplacing(jsondetail::rawTextBody(raw)))
                return false;
            if (!jsonValidate(field.value(), depth + 1))
                return false;
        }
        return true;
    }
    case ondemand::json_type::number: {
        const std::string_view token = jsondetail::tokenOf(value);
        ondemand::number number;
        double d = 0;
        // The three tests go from strict to lenient: the parser, the validating parser, then the
        // grammar alone. "1e400" passes by the last one, "01" by none.
        return !value.get_number().get(number) || validatedDouble(token, d) || numberGrammar(token);
    }
    case ondemand::json_type::string: {
        const std::string_view token = jsondetail::tokenOf(value);
        std::string_view text;
        return !value.get_string().get(text) || tokenTextReplacing(token);
    }
    case ondemand::json_type::boolean: {
        bool b;
        return !value.get_bool().get(b);
    }
    case ondemand::json_type::null: {
        bool isNull = false;
        return !value.is_null().get(isNull) && isNull;
    }
    }
    return false;
}

std::optional<std::string_view> jsonPlainNumber(simdjson::ondemand::value &value)
{
    using namespace simdjson;
    const std::string_view token = jsondetail::tokenOf(value);
    // The first byte sorts out strings, lists, objects and words before the parser is asked.
    if (token.empty() || (token.front() != '-' && (token.front() < '0' || token.front() > '9')))
        return std::nullopt;
    // Most short numbers end here, with a view of the original text and no conversion.
    if (const std::optional<size_t> length = shortNumberLength(token))
        return token.substr(0, *length);
    ondemand::number_type kind;
    if (value.get_number_type().get(kind))
        return std::nullopt;
    if (kind == ondemand::number_type::floating_point_number) {
        const std::optional<size_t> length = plainDecimalLength(token);
        // A number such as "1.5e3" gets nothing, because its text would be "1500.0" and not a
        // slice of the token.
        if (!length)
            return std::nullopt;
        return std::string_view(token.data(), *length);
    }
    ondemand::number number;
    // Integers of more than 18 digits come this far; the parser must accept them before their own
    // digits are returned.
    if (value.get_number().get(number))
        return std::nullopt;
    return token;
}

namespace
{

// A nested value the validating parser refused for what JSON allows: its
// unpaired surrogate escapes become U+FFFD and it is read again; a number
// past the doubles' range that it still refuses keeps its text, the value
// then checked by the one-pass reader and kept without its blanks.
Result<QString> nestedTextReplacing(std::string_view raw)
{
    using namespace simdjson;
    const std::string mended = withSurrogatesReplaced(raw);
    dom::parser check;
    dom::element element;
    // With the surrogates mended, the validating parser can often read the value after all, and
    // its compact form is the answer.
    const error_code err = check.parse(mended.data(), mended.size(), true).get(element);
    if (!err)
        return fromView(minify(element));
    if (err != NUMBER_ERROR)
        return jsonSyntaxError(err);
    // The list around the value lets jsonValidate receive it as a value instead of a document. The
    // reader is a separate one because the thread's parser may still be in the middle of the outer
    // reply.
    const padded_string wrapped('[' + mended + ']');
    ondemand::parser reader;
    ondemand::document doc;
    ondemand::array array;
    if (auto failed = reader.iterate(wrapped).get(doc); failed || doc.get_array().get(array))
        return jsonSyntaxError(failed ? failed : TAPE_ERROR);
    for (auto item : array) {
        ondemand::value inner;
        if (item.get(inner) || !jsonValidate(inner))
            return jsonSyntaxError(NUMBER_ERROR);
    }
    // Minifying just drops blanks, so the result fits in the length of its source.
    std::string compact(mended.size(), '\0');
    size_t length = 0;
    if (simdjson::minify(mended.data(), mended.size(), compact.data(), length))
        return jsonSyntaxError(TAPE_ERROR);
    compact.resize(length);
    return fromView(compact);
}

} // namespace

Result<QString> jsonValueText(simdjson::ondemand::value value)
{
    using namespace simdjson;
    // Some callers fail on a second condition while err still says success; TAPE_ERROR then stands
    // for the failure.
    auto invalid = [](error_code err) { return jsonSyntaxError(err ? err : TAPE_ERROR); };
    ondemand::json_type type;
    if (auto err = value.type().get(type))
        return invalid(err);
    switch (type) {
    case ondemand::json_type::string: {
        std::string_view text;
        if (auto err = value.get_string().get(text)) {
            // The token is still there once the text is consumed.
            if (std::optional<QString> mended = tokenTextReplacing(jsondetail::tokenOf(value)))
                return *mended;
            return invalid(err);
        }
        return fromView(text);
    }
    case ondemand::json_type::number: {
        const std::string_view token = jsondetail::tokenOf(value);
        // An integer keeps its own digits, also past 64 bits, where the
        // parser has no value for it.
        if (token.find_first_of(".eE") == std::string_view::npos) {
            if (!numberGrammar(token))
                return invalid(NUMBER_ERROR);
            return QString::fromLatin1(token.data(), qsizetype(token.size()));
        }
        if (const std::optional<size_t> length = plainDecimalLength(token))
            return QString::fromLatin1(token.data(), qsizetype(*length));
        // Checked by the parser, converted by from_chars: the parser's own
        // conversion goes wrong on very long mantissas.
        double d = 0;
        if (auto err = value.get_double().get(d); err && !validatedDouble(token, d)) {
            // Past the doubles' range (1e400) a number keeps its own text.
            if (numberGrammar(token))
                return QString::fromLatin1(token.data(), qsizetype(token.size()));
            return invalid(err);
        }
        // On out_of_range from_chars leaves d unchanged, so the parser's value stands: an exponent
        // far below the range gives "0.0". Otherwise "1.5e3" becomes 1500 and then "1500.0".
        const auto res = std::from_chars(token.data(), token.data() + token.size(), d);
        if (res.ec != std::errc() && res.ec != std::errc::result_out_of_range)
            return invalid(NUMBER_ERROR);
        return jsonDoubleText(d);
    }
    case ondemand::json_type::boolean: {
        bool b = false;
        if (auto err = value.get_bool().get(b))
            return invalid(err);
        return b ? QStringLiteral("true") : QStringLiteral("false");
    }
    case ondemand::json_type::null: {
        bool isNull = false;
        if (value.is_null().get(isNull) || !isNull)
            return invalid(TAPE_ERROR);
        // JSON null gives a null QString, which stays distinct from the text "null".
        return QString();
    }
    case ondemand::json_type::array:
    case ondemand::json_type::object: {
        // Rare: a nested value in a text field. Checked, then kept compact.
        std::string_view raw;
        if (type == ondemand::json_type::array) {
            ondemand::array array;
            if (auto err = value.get_array().get(array); err || array.raw_json().get(raw))
                return invalid(err);
        } else {
            ondemand::object object;
            if (auto err = value.get_object().get(object); err || object.raw_json().get(raw))
                return invalid(err);
        }
        dom::parser check;
        dom::element element;
        // raw_json merely finds where the nested value ends, so its content is checked here, with
        // a parser apart from the one still reading the reply.
        auto err = check.parse(raw.data(), raw.size(), true).get(element);
        // These two codes cover what nestedTextReplacing can mend; other errors are reported as
        // they are.
        if (err == STRING_ERROR || err == NUMBER_ERROR)
            return nestedTextReplacing(raw);
        if (err)
            return invalid(err);
        return fromView(minify(element));
    }
    }
    return invalid(TAPE_ERROR);
}

QByteArray jsonQuoted(const QString &text)
{
    QByteArray out;
    appendQuoted(out, text);
    return out;
}

QByteArray jsonObjectText(const JsonFields &fields)
{
    QByteArray out;
    out += '{';
    bool first = true;
    // Fields are written in the order given, and all values as strings, so an id of 12 goes out as
    // {"id":"12"}. A repeated key is written twice, and no fields give "{}".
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
        // The comma goes before each object but the first, so an empty list gives "[]".
        if (i)
            out += ',';
        out += jsonObjectText(objects[i]);
    }
    out += ']';
    return out;
}
