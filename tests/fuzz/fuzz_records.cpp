// A JSON reply read into a list of one record kind, through one of the reply
// checks, or into the distance-matrix reader.
//
// Input: byte 0 picks the kind (kinds[] below, the distance reader last),
// byte 1 the check (bits 0-1: strict, lenient, unchecked) and the status
// (bit 2 set: 500, else 200); the rest is the body, labelled application/json.
//
// Besides "no crash, no leak, no undefined behaviour", every list that decodes
// must write its keys in the record's order and survive being written out
// and read back unchanged.

#include "fuzzcheck.h"

#include "animalclientinfo.h"
#include "animalinfo.h"
#include "attenteinfo.h"
#include "casehoraire.h"
#include "catdepenseinfo.h"
#include "clientinfo.h"
#include "depenseinfo.h"
#include "distancematrixinfo.h"
#include "especeinfo.h"
#include "json.h"
#include "modelehoraireinfo.h"
#include "modelehoraireiteminfo.h"
#include "paramappinfo.h"
#include "raceinfo.h"
#include "replycheck.h"
#include "requeteinfo.h"
#include "soinsextrainfo.h"
#include "soinsinfo.h"
#include "statutinfo.h"
#include "tailleinfo.h"
#include "toiletteurinfo.h"
#include "typecaseinfo.h"

#include <cstddef>
#include <cstdint>

namespace {

template <class R>
QList<JsonFields> fieldsOf(const QList<R> &records)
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

template <class R>
void decodeRecords(const ServiceReply &reply, int check)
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
    FUZZ_CHECK(loaded.ok() == direct.ok());
    if (!direct.ok()) {
        const ServiceError::Kind kind = direct.error().kind;
        // Lenient records never fail on a value, only on the reply's shape.
        FUZZ_CHECK(kind == ServiceError::Kind::Json || (R::strictDecoding && kind == ServiceError::Kind::Type));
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
    decodeRecords<CaseHoraire>,          // 0
    decodeRecords<ClientInfo>,           // 1
    decodeRecords<AnimalInfo>,           // 2
    decodeRecords<AnimalClientInfo>,     // 3
    decodeRecords<AttenteInfo>,          // 4
    decodeRecords<SoinsInfo>,            // 5 strict
    decodeRecords<SoinsExtraInfo>,       // 6
    decodeRecords<RaceInfo>,             // 7
    decodeRecords<EspeceInfo>,           // 8
    decodeRecords<TailleInfo>,           // 9
    decodeRecords<ToiletteurInfo>,       // 10
    decodeRecords<StatutInfo>,           // 11
    decodeRecords<TypeCaseInfo>,         // 12 strict
    decodeRecords<ModeleHoraireInfo>,    // 13
    decodeRecords<ModeleHoraireItemInfo>,// 14
    decodeRecords<ParamAppInfo>,         // 15
    decodeRecords<DepenseInfo>,          // 16
    decodeRecords<CatDepenseInfo>,       // 17
    decodeRecords<RequeteInfo>,          // 18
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
