// The form-body encoder against the stand-in's plain decoder: whatever goes
// out decodes back to the same fields, in order.
//
// Input: consumed by FuzzedDataProvider as up to 16 name/value pairs, each
// text taken as UTF-8 (invalid bytes become U+FFFD, as typed text would).

#include "fuzzcheck.h"

#include "form.h"
#include "httpmessage.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {

bool upperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Only unreserved characters, "+", "%XX" with upper-case digits, and the separators.
bool wireClean(const QByteArray &body)
{
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
                           || c == '_' || c == '.' || c == '~' || c == '+' || c == '&' || c == '=';
        if (plain)
            continue;
        if (c != '%' || i + 2 >= body.size() || !upperHex(body[i + 1]) || !upperHex(body[i + 2]))
            return false;
        i += 2;
    }
    return true;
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
    FUZZ_CHECK(decodeFormBody(body) == form.fields());

    for (const auto &field : form.fields())
        FUZZ_CHECK(decodeFormComponent(Form::encodeComponent(field.second)) == field.second);
    return 0;
}
