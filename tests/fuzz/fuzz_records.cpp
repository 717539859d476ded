// A JSON reply read into a list of one record kind, through one of the reply
// checks, or into the distance-matrix reader.
//
// Input: byte 0 picks the kind (kinds[] below, the distance reader last),
// byte 1 the check (bits 0-1: strict, lenient, unchecked) and the status
// (bit 2 set: 500, else 200); the rest is the body, labelled application/json.
//
// Besides "no crash, no leak, no undefined behaviour": the one-pass reader
// must agree with simdjson's validating DOM parser on which replies are JSON
// at all and on every field's text, an unpaired surrogate escape (which the
// DOM parser refuses) read as U+FFFD; every list that decodes must write its
// keys in the record's order and survive being written out and read back. A
// lenient record's load reads a byte that is not UTF-8 as U+FFFD.

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include "foundation/core/json.h"
#include "foundation/records/animalclientinfo.h"
#include "foundation/records/animalinfo.h"
#include "foundation/records/attenteinfo.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/catdepenseinfo.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/depenseinfo.h"
#include "foundation/records/distancematrixinfo.h"
#include "foundation/records/especeinfo.h"
#include "foundation/records/modelehoraireinfo.h"
#include "foundation/records/modelehoraireiteminfo.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/records/raceinfo.h"
#include "foundation/records/requeteinfo.h"
#include "foundation/records/soinsextrainfo.h"
#include "foundation/records/soinsinfo.h"
#include "foundation/records/statutinfo.h"
#include "foundation/records/tailleinfo.h"
#include "foundation/records/toiletteurinfo.h"
#include "foundation/records/typecaseinfo.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/replytext.h"
#include "fuzzcheck.h"

namespace
{

template <class R> QList<JsonFields> fieldsOf(const QList<R> &records)
{
    QList<JsonFields> out;
    for (const R &record : records)
        out.append(record.toJson());
    return out;
}

// toJson gives the record's keys in order, leaving out at most one.
bool keysInOrder(const JsonFields &fields, const QStringList &keys)
{
    if (fields.size() != keys.size() && fields.size() != keys.size() - 1)
        return false;
    qsizetype k = 0;
    for (const auto &field : fields) {
        while (k < keys.size() && keys[k] != field.first)
            ++k;
        if (k == keys.size())
            return false;
        ++k;
    }
    return true;
}

// What one object should decode to, read with the DOM parser: for each key
// the record knows, the last occurrence's value. A value with no fixed text
// (a fractional number, whose digits the DOM parser does not keep) holds
// its double instead.
struct ExpectedValue {
    std::optional<QString> text;
    double number = 0;
    bool isString = false;
    bool mayBeMinusZero = false;
};
using ExpectedObject = std::map<QString, ExpectedValue>;

int depthOf(simdjson::dom::element value)
{
    int inner = 0;
    if (value.is_array()) {
        for (simdjson::dom::element item : simdjson::dom::array(value))
            inner = std::max(inner, depthOf(item));
        return inner + 1;
    }
    if (value.is_object()) {
        for (auto field : simdjson::dom::object(value))
            inner = std::max(inner, depthOf(field.value));
        return inner + 1;
    }
    return 0;
}

ExpectedValue expectedValue(simdjson::dom::element value)
{
    using simdjson::dom::element_type;
    ExpectedValue out;
    switch (value.type()) {
    case element_type::STRING: {
        const std::string_view text = value.get_string().value_unsafe();
        out.text = QString::fromUtf8(text.data(), qsizetype(text.size()));
        out.isString = true;
        break;
    }
    case element_type::INT64:
        // The reader keeps an integer's own digits, so "-0" may stay "-0".
        out.text = QString::number(value.get_int64().value_unsafe());
        out.mayBeMinusZero = value.get_int64().value_unsafe() == 0;
        break;
    case element_type::UINT64:
        out.text = QString::number(value.get_uint64().value_unsafe());
        break;
    case element_type::DOUBLE:
        out.number = value.get_double().value_unsafe();
        break;
    case element_type::BOOL:
        out.text = value.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case element_type::NULL_VALUE:
        out.text = QString();
        break;
    case element_type::ARRAY:
    case element_type::OBJECT: {
        const std::string text = simdjson::minify(value);
        out.text = QString::fromUtf8(text.data(), qsizetype(text.size()));
        break;
    }
    }
    return out;
}

// A fraction's text: plain decimal digits with a point, reading back to the
// parser's double (or within a rounding step of it on very long mantissas).
bool fractionMatches(const QString &text, double expected)
{
    const QByteArray latin1 = text.toLatin1();
    if (!latin1.contains('.') || latin1.contains('e') || latin1.contains('E'))
        return false;
    double read = 0;
    const auto res = std::from_chars(latin1.constData(), latin1.constData() + latin1.size(), read);
    if (res.ec != std::errc() || res.ptr != latin1.constData() + latin1.size())
        return false;
    return read == expected || std::fabs(read - expected) <= std::fabs(expected) * 1e-15;
}

bool hexDigits(const QByteArray &text, qsizetype at)
{
    if (at + 4 > text.size())
        return false;
    for (qsizetype i = at; i < at + 4; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// The text with each escape of an unpaired surrogate made that of U+FFFD.
QByteArray surrogatesMended(QByteArray text)
{
    auto unitAt = [&](qsizetype at) -> int {
        if (at + 1 >= text.size() || text[at] != '\\' || text[at + 1] != 'u' || !hexDigits(text, at + 2))
            return -1;
        return text.mid(at + 2, 4).toInt(nullptr, 16);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\')
            continue;
        const int unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const int low = unitAt(i + 6);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 11;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF)
            text.replace(i, 6, "\\ufffd");
        i += unit >= 0 ? 5 : 1;
    }
    return text;
}

template <class R> void compareWithDom(const QByteArray &body, const Result<QList<R>> &decoded)
{
    // The reader skips a leading byte-order mark; the DOM parser does not.
    const QByteArray mended = surrogatesMended(withoutByteOrderMark(body).toByteArray());
    const QByteArrayView json = mended;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    const simdjson::error_code err = parser.parse(json.data(), size_t(json.size()), true).get(root);
    if (err) {
        // The one-pass reader keeps integers of any length and has its own
        // depth limit; everything else the DOM parser refuses is not JSON.
        if (err != simdjson::NUMBER_ERROR && err != simdjson::DEPTH_ERROR)
            FUZZ_CHECK(!decoded.ok());
        return;
    }
    simdjson::dom::array array;
    if (root.get_array().get(array)) {
        FUZZ_CHECK(!decoded.ok());
        return;
    }
    QList<ExpectedObject> expected;
    bool strictOk = true;
    const QStringList keys = R::jsonKeys();
    for (simdjson::dom::element item : array) {
        if (!item.is_object()) {
            FUZZ_CHECK(!decoded.ok());
            return;
        }
        ExpectedObject object;
        for (auto field : simdjson::dom::object(item)) {
            // Byte for byte: a key that only reads as one of ours once its
            // leading byte-order mark is dropped is another key.
            const QByteArray rawKey(field.key.data(), qsizetype(field.key.size()));
            const QString key = QString::fromUtf8(rawKey);
            if (keys.contains(key) && key.toUtf8() == rawKey)
                object[key] = expectedValue(field.value);
        }
        for (const QString &key : keys)
            strictOk = strictOk && object.count(key) && object[key].isString;
        expected.append(object);
    }
    if (R::decoding == RecordDecoding::Strict) {
        FUZZ_CHECK(decoded.ok() == strictOk);
    } else if (depthOf(root) <= 32) {
        FUZZ_CHECK(decoded.ok());
    }
    if (!decoded.ok())
        return;
    FUZZ_CHECK(decoded->size() == expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        for (const auto &[key, text] : (*decoded)[i].toJson()) {
            auto it = expected[i].find(key);
            if (it == expected[i].end())
                FUZZ_CHECK(text.isEmpty());
            else if (it->second.text)
                FUZZ_CHECK(text == *it->second.text || (it->second.mayBeMinusZero && text == QLatin1String("-0")));
            else
                FUZZ_CHECK(fractionMatches(text, it->second.number));
        }
    }
}

template <class R> void decodeRecords(const ServiceReply &reply, int check)
{
    const Result<QList<R>> loaded = check == 0   ? strictLoad<R>(reply)
                                    : check == 1 ? lenientLoad<R>(reply)
                                                 : uncheckedLoad<R>(reply);
    if (reply.status != 200 && check == 0) {
        FUZZ_CHECK(!loaded.ok() && loaded.error().kind == ServiceError::Kind::Status);
        return;
    }
    if (reply.status != 200 && check == 1) {
        FUZZ_CHECK(loaded.ok() && loaded->isEmpty());
        return;
    }

    const Result<QList<R>> direct = R::listFromJson(reply.body);
    // A lenient record's load reads a byte that is not UTF-8 as U+FFFD.
    const bool mended = R::decoding == RecordDecoding::Lenient && !isUtf8(reply.body);
    const Result<QList<R>> read =
        mended ? R::listFromJson(replyBodyAsUtf8Replacing(reply.body, reply.contentType)) : direct;
    FUZZ_CHECK(loaded.ok() == read.ok());
    if (read.ok())
        FUZZ_CHECK(*loaded == *read);
    // The calendar's row-by-row check loses nothing of a reply that reads
    // whole; a lenient record reads a stray byte as U+FFFD and keeps its row.
    const auto partial = strictLoadSkippingRows<R>(reply);
    if (reply.status == 200 && direct.ok())
        FUZZ_CHECK(partial.ok() && partial->skipped == 0 && partial->rows == *direct);
    if (reply.status == 200 && !(R::decoding == RecordDecoding::Strict)) {
        const Result<QList<R>> replaced = R::listFromJson(replyBodyAsUtf8Replacing(reply.body, reply.contentType));
        if (replaced.ok())
            FUZZ_CHECK(partial.ok() && partial->skipped == 0 && partial->rows == *replaced);
    }
    compareWithDom(reply.body, direct);
    // A byte-order mark in front changes nothing; a second one is text.
    const Result<QList<R>> marked = R::listFromJson("\xEF\xBB\xBF" + reply.body);
    if (reply.body.startsWith("\xEF\xBB\xBF"))
        FUZZ_CHECK(!marked.ok());
    else
        FUZZ_CHECK(marked.ok() == direct.ok() && (!direct.ok() || *marked == *direct));
    if (!direct.ok()) {
        const ServiceError::Kind kind = direct.error().kind;
        // Lenient records never fail on a value, only on the reply's shape.
        FUZZ_CHECK(kind == ServiceError::Kind::Json ||
                   ((R::decoding == RecordDecoding::Strict) && kind == ServiceError::Kind::Type));
        FUZZ_CHECK(!direct.errorText().isEmpty());
        return;
    }
    FUZZ_CHECK(*loaded == *direct);

    const QList<JsonFields> once = fieldsOf(*direct);
    const QStringList keys = R::jsonKeys();
    for (const JsonFields &fields : once)
        FUZZ_CHECK(keysInOrder(fields, keys));

    const Result<QList<R>> again = R::listFromJson(jsonArrayText(once));
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(fieldsOf(*again) == once);
}

void decodeDistance(const QByteArray &body)
{
    const Result<DistanceMatrixInfo> info = DistanceMatrixInfo::fromJsonText(body);
    if (!info.ok()) {
        const ServiceError::Kind kind = info.error().kind;
        FUZZ_CHECK(kind == ServiceError::Kind::Json || kind == ServiceError::Kind::Type);
    }
}

using Decoder = void (*)(const ServiceReply &, int);

// Append only: the seed corpus names kinds by their index here.
const Decoder kinds[] = {
    decodeRecords<CaseHoraire>,                                         // 0
    decodeRecords<ClientInfo>,                                          // 1
    decodeRecords<AnimalInfo>,                                          // 2
    decodeRecords<AnimalClientInfo>,                                    // 3
    decodeRecords<AttenteInfo>,                                         // 4
    decodeRecords<SoinsInfo>,                                           // 5 strict
    decodeRecords<SoinsExtraInfo>,                                      // 6
    decodeRecords<RaceInfo>,                                            // 7
    decodeRecords<EspeceInfo>,                                          // 8
    decodeRecords<TailleInfo>,                                          // 9
    decodeRecords<ToiletteurInfo>,                                      // 10
    decodeRecords<StatutInfo>,                                          // 11
    decodeRecords<TypeCaseInfo>,                                        // 12 strict
    decodeRecords<ModeleHoraireInfo>,                                   // 13
    decodeRecords<ModeleHoraireItemInfo>,                               // 14
    decodeRecords<ParamAppInfo>,                                        // 15
    decodeRecords<DepenseInfo>,                                         // 16
    decodeRecords<CatDepenseInfo>,                                      // 17
    decodeRecords<RequeteInfo>,                                         // 18
    [](const ServiceReply &reply, int) { decodeDistance(reply.body); }, // 19
};
constexpr size_t kindCount = sizeof kinds / sizeof kinds[0];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t kind = data[0] % kindCount;
    const int check = data[1] & 3;
    if (check == 3)
        return 0;

    ServiceReply reply;
    reply.status = (data[1] & 4) ? 500 : 200;
    reply.contentType = QByteArrayLiteral("application/json");
    reply.body = QByteArray(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    kinds[kind](reply, check);
    return 0;
}
