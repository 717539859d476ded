// The form-body encoder against a plain decoder of its own: whatever goes
// out decodes back to the same fields, in order.
//
// Input: consumed by FuzzedDataProvider as up to 16 name/value pairs, each
// text taken as UTF-8 (invalid bytes become U+FFFD, as typed text would).

#include <QStringDecoder>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <fuzzer/FuzzedDataProvider.h>

#include "foundation/service/form.h"
#include "fuzzcheck.h"

namespace
{

bool upperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Only unreserved characters, "+", "%XX" with upper-case digits, and the separators.
bool wireClean(const QByteArray &body)
{
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~' || c == '+' || c == '&' || c == '=';
        if (plain)
            continue;
        if (c != '%' || i + 2 >= body.size() || !upperHex(body[i + 1]) || !upperHex(body[i + 2]))
            return false;
        i += 2;
    }
    return true;
}

int hexValue(char c)
{
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// "+" is a blank, "%XX" a byte, the bytes UTF-8; nothing when malformed.
std::optional<QString> decodeComponent(const QByteArray &component)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < component.size(); ++i) {
        const char c = component[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%') {
            if (i + 2 >= component.size() || !upperHex(component[i + 1]) || !upperHex(component[i + 2]))
                return std::nullopt;
            bytes += char(hexValue(component[i + 1]) * 16 + hexValue(component[i + 2]));
            i += 2;
        } else {
            bytes += c;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

std::optional<QList<QPair<QString, QString>>> decodeBody(const QByteArray &body)
{
    QList<QPair<QString, QString>> fields;
    if (body.isEmpty())
        return fields;
    for (const QByteArray &pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            return std::nullopt;
        auto name = decodeComponent(pair.left(eq));
        auto value = decodeComponent(pair.mid(eq + 1));
        if (!name || !value)
            return std::nullopt;
        fields.append({*name, *value});
    }
    return fields;
}

QString text(FuzzedDataProvider &input)
{
    const std::string bytes = input.ConsumeRandomLengthString(64);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int count = input.ConsumeIntegralInRange(0, 16);
    Form form;
    for (int i = 0; i < count; ++i) {
        const QString name = text(input);
        form.add(name, text(input));
    }

    const QByteArray body = form.encode();
    FUZZ_CHECK(wireClean(body));
    FUZZ_CHECK(body.isEmpty() == (count == 0));
    FUZZ_CHECK(body.count('&') == (count == 0 ? 0 : count - 1));
    FUZZ_CHECK(body.count('=') == count);
    FUZZ_CHECK(decodeBody(body) == form.fields());
    return 0;
}
