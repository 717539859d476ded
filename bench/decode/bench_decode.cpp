// Decoding a year-sized calendar reply into records, beside two anchors read
// from the same bytes: simdjson visiting every field (keys, strings
// unescaped, numbers read) and QJsonDocument's plain parse. Figures are the
// best of the rounds, warm, with the worst and the median round beside it,
// and a first decode in a fresh process (this program runs itself again for
// each), each with the thread's own CPU time; ratios are records / anchor, so
// below 1 is faster. Beside the warm ratio of the best decodes, the ratio
// round by round (min/median/max) shows how much the machine moved it.
//
// A floor follows, measured in a fresh process that does nothing else (in
// this one it would carry the heap the decodes above left behind): what any
// decoder into these records spends on work that is not its own, whatever a
// slot keeps its texts in. Three parts: the parse with every key and value
// located but none read; the slots' texts, as many bytes as the reply sends
// for them (a string without its quotes, a number's text), copied into one
// block a slot and all freed once every slot has its block (a storage can
// hold them no smaller nor in fewer pieces); and as many empty slots as the
// reply holds, made in a list and freed (what a slot costs before any text).
// It counts that work, not the system's price of new pages (on a virtual
// machine a page first touched can cost more than the work on it): freed
// memory stays with the process and a first round, not counted, brings its
// pages in, as the warm decodes find them. The records' warm figure cannot
// go below the parts' sum.
//
//   bench_decode [--no-goal] [SLOTS] [ROUNDS]     defaults 20000 and 5
//   bench_decode --first records|simdjson|qt FILE
//   bench_decode --peak records|simdjson|qt FILE
//   bench_decode --floor FILE ROUNDS
//
// --first prints the milliseconds of one decode of FILE and the thread's CPU
// milliseconds in it, --peak the memory
// (KiB) one decode adds at its peak, both as the first decode in the process;
// --floor the floor's three parts in milliseconds, the best of ROUNDS, the
// texts' bytes and the visit in the same process, which the floor's ratios
// are taken to (on a shared machine, figures taken minutes apart differ).
// Last, the calendar's reply check on the reply as it is and with one byte
// that is not UTF-8 in one slot's text, which it must still read whole.
//
// The goals: warm records / simdjson at most 2.0, best to best (a decode is
// no frame of the screen: what another process takes from a round says
// nothing of the decoder; the aim is 1.5), the first
// decode at most 0.6x QJsonDocument's first, and the peak at most twice the
// reply. Exits 1 when one is missed; --no-goal only reports.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTextStream>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include <malloc.h>
#include <simdjson.h>

#include "foundation/core/json.h"
#include "foundation/records/casehoraire.h"
#include "foundation/service/replycheck.h"
#include "support/benchsupport.h"

namespace
{

const char usage[] = "usage: bench_decode [--no-goal] [SLOTS] [ROUNDS]\n"
                     "       bench_decode --first|--peak records|simdjson|qt FILE\n"
                     "       bench_decode --floor FILE ROUNDS\n";

// A whole positive number, or nothing.
std::optional<int> count(const char *text)
{
    int value = 0;
    const char *end = text + qstrlen(text);
    const auto res = std::from_chars(text, end, value);
    if (res.ec != std::errc() || res.ptr != end || value < 1)
        return std::nullopt;
    return value;
}

QByteArray makeReply(int slotCount)
{
    QRandomGenerator rng(7);
    const QStringList first = {QStringLiteral("Marie"), QStringLiteral("Éric"), QStringLiteral("Geneviève"),
                               QStringLiteral("Luc")};
    const QStringList last = {QStringLiteral("Côté"), QStringLiteral("Bélanger"), QStringLiteral("Tremblay"),
                              QStringLiteral("Lévesque")};
    const QStringList pets = {QStringLiteral("Filou"), QStringLiteral("Moka"), QStringLiteral("Ti-Loup"),
                              QStringLiteral("Praline")};
    QList<JsonFields> objects;
    objects.reserve(slotCount);
    const QDate start(2026, 1, 1);
    for (int i = 0; i < slotCount; ++i) {
        CaseHoraire c;
        const QDate day = start.addDays(i / 55);
        const double begin = 8 + (i % 16) * 0.5;
        c.setTypeCase(i % 11 == 0 ? QStringLiteral("-3") : QStringLiteral("1"));
        c.setIdCaseHoraire(QString::number(100000 + i));
        c.setIdClient(QString::number(rng.bounded(5000)));
        c.setPrenomClient(first[rng.bounded(int(first.size()))]);
        c.setNomClient(last[rng.bounded(int(last.size()))]);
        c.setIdAnimal(QString::number(rng.bounded(9000)));
        c.setNomAnimal(pets[rng.bounded(int(pets.size()))]);
        c.setNomFr(QStringLiteral("Bichon frisé"));
        c.setIdStatut(QStringLiteral("3"));
        c.setDateJour(day.toString(Qt::ISODate));
        c.setDateJourYear(QString::number(day.year()));
        c.setDateJourMonth(QString::number(day.month()));
        c.setDateJourDay(QString::number(day.day()));
        c.setHreDebut(QString::number(begin));
        c.setHreFin(QString::number(begin + 1.5));
        c.setIdSoins(QStringLiteral("2"));
        c.setCodeSoins(QStringLiteral("TOIL"));
        c.setDescFr(c.typeCase() == QLatin1String("-3") ? QStringLiteral("Dîner") : QString());
        c.setIdEspece(QStringLiteral("1"));
        c.setProprioPresent(QStringLiteral("0"));
        c.setCouleur(QStringLiteral("#90be6d"));

        c.setPrenomToiletteur(QStringLiteral("Julie"));
        c.setNomToiletteur(QStringLiteral("Tremblay"));
        c.setTel(QStringLiteral("450555%1").arg(rng.bounded(10000), 4, 10, QLatin1Char('0')));
        c.setTelCell(c.tel());
        if (i % 3 == 0)
            c.setTelMaison(QStringLiteral("4507772000"));
        c.setTarifExtra(QStringLiteral("5"));
        c.setSoinsTempsExtra(QStringLiteral("0.25"));
        c.setTarifEstime(QStringLiteral("80"));
        c.setTarifDeBase(QStringLiteral("75"));
        c.setTempsDeBase(QStringLiteral("2"));
        if (i % 5 == 0)
            c.setNoteClient(QStringLiteral("Préfère les rendez-vous du matin, appeler la veille"));
        c.setIdToiletteur(QStringLiteral("11"));
        c.setCodeToiletteur(QStringLiteral("JT"));
        c.setCodeDisplay(QStringLiteral("TOIL"));
        if (i % 3 == 0)
            c.setNoteRDV(QStringLiteral("Coupe courte, attention aux oreilles"));
        c.setPrixFinal(QStringLiteral("80.00"));
        c.setPrixAvTx(QStringLiteral("91.98"));
        c.setTauxTPS(QStringLiteral("0.05"));
        c.setTauxTVQ(QStringLiteral("0.09975"));
        c.setAdresseDep(QStringLiteral("%1 rue des Érables, Granby, QC").arg(rng.bounded(2000)));
        c.setCourriel(QStringLiteral("client%1@exemple.test").arg(c.idClient()));
        c.setDescSoins(QStringLiteral("Toilettage complet"));
        c.setIdRecu(QString::number(5000 + i));
        if (i % 4 == 0) {
            c.setNoteAnimal(QStringLiteral("Nerveux au séchoir"));
            c.setDescSoinsExtras(QStringLiteral("Coupe de griffes"));
            c.setCodeSoinsExtras(QStringLiteral("GRIF"));
            c.setMontantExtras(QStringLiteral("15"));
            c.setDureeExtras(QStringLiteral("15"));
        }
        c.setBorderColor(QStringLiteral("#ffffff"));
        if (i % 10 == 0)
            c.setImage1(QStringLiteral("a1b2c3d4-0000-4000-8000-%1.jpg").arg(i, 12, 10, QLatin1Char('0')));
        c.setTypePaiement(QStringLiteral("débit"));
        c.setTip(QStringLiteral("5.00"));
        objects.append(c.toJson());
    }
    QByteArray json = jsonArrayText(objects);
    // Real replies send some fields as JSON numbers.
    json.replace("\"idStatut\":\"3\"", "\"idStatut\":3");
    json.replace("\"tauxTPS\":\"0.05\"", "\"tauxTPS\":0.05");
    json.replace("\"soinsTempsExtra\":\"0.25\"", "\"soinsTempsExtra\":0.25");
    return json;
}

// The anchor: every key, every string unescaped, every number read, with
// the reply already padded, so only the parser's own work is timed. Without
// reading, it is part of the floor: the parse, and every key and value
// located but none read, as any decoder must at least do.
struct SimdjsonVisit {
    simdjson::ondemand::parser parser;
    size_t sink = 0;

    template <bool Read = true> bool run(const simdjson::padded_string &json)
    {
        using namespace simdjson;
        ondemand::document doc;
        ondemand::array array;
        if (parser.iterate(json).get(doc) || doc.get_array().get(array))
            return false;
        size_t objects = 0;
        for (auto item : array) {
            ondemand::object object;
            if (item.get_object().get(object))
                return false;
            for (auto field : object) {
                if constexpr (!Read) {
                    if (field.error())
                        return false;
                    sink += size_t(field.value_unsafe().key().raw()[0]);
                    sink += field.value_unsafe().value().raw_json_token().size();
                    continue;
                }
                std::string_view key, text;
                ondemand::value value;
                ondemand::json_type type;
                if (field.unescaped_key().get(key) || field.value().get(value) || value.type().get(type))
                    return false;
                sink += key.size();
                if (type == ondemand::json_type::string) {
                    if (value.get_string().get(text))
                        return false;
                    sink += text.size();
                } else if (type == ondemand::json_type::number) {
                    double d = 0;
                    if (value.get_double().get(d))
                        return false;
                    sink += size_t(d);
                } else {
                    sink += value.raw_json_token().size();
                }
            }
            ++objects;
        }
        return objects > 0;
    }
};

// The bytes of each slot's texts as the reply sends them: a string's without
// its quotes, a number's text; null is no text.
std::optional<std::vector<size_t>> slotTextBytes(const simdjson::padded_string &json)
{
    using namespace simdjson;
    ondemand::parser parser;
    ondemand::document doc;
    ondemand::array array;
    if (parser.iterate(json).get(doc) || doc.get_array().get(array))
        return std::nullopt;
    std::vector<size_t> bytes;
    for (auto item : array) {
        ondemand::object object;
        if (item.get_object().get(object))
            return std::nullopt;
        size_t slot = 0;
        for (auto field : object) {
            ondemand::value value;
            if (field.value().get(value))
                return std::nullopt;
            const std::string_view token = value.raw_json_token();
            if (token.starts_with('"'))
                slot += token.substr(0, token.find_last_of('"')).size() - 1;
            else if (!token.starts_with('n'))
                slot += token.size();
        }
        bytes.push_back(slot);
    }
    return bytes;
}

// The texts' part of the floor: each slot's bytes copied into a block of its
// own, kept until every slot has one, then all freed.
double textsHeldAndFreed(const std::vector<size_t> &bytes, const QByteArray &reply)
{
    QElapsedTimer t;
    t.start();
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        blocks.reserve(bytes.size());
        const char *from = reply.constData();
        for (const size_t size : bytes) {
            blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
            std::memcpy(blocks.back().get(), from, size);
            from += size;
        }
    }
    return t.nsecsElapsed() / 1e6;
}

// The slots' part of the floor: as many empty slots, made in a list and freed.
double emptySlotsListedAndFreed(qsizetype count)
{
    QElapsedTimer t;
    t.start();
    {
        QList<CaseHoraire> list;
        list.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            list.emplaceBack();
    }
    return t.nsecsElapsed() / 1e6;
}

// The child's side of --floor: the best of rounds of each part, in ms.
int floorChild(const QString &path, int rounds)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray reply = file.readAll();
    const simdjson::padded_string padded(reply.constData(), size_t(reply.size()));
    const std::optional<std::vector<size_t>> bytes = slotTextBytes(padded);
    if (!bytes)
        return 1;
    // Freed memory stays with the process, large blocks too.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    SimdjsonVisit walk;
    double walked = 1e99, texts = 1e99, empty = 1e99, visited = 1e99;
    for (int r = -1; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        if (!walk.run<false>(padded))
            return 1;
        const double walkMs = t.nsecsElapsed() / 1e6;
        const double textMs = textsHeldAndFreed(*bytes, reply);
        const double emptyMs = emptySlotsListedAndFreed(qsizetype(bytes->size()));
        t.start();
        if (!walk.run(padded))
            return 1;
        const double visitMs = t.nsecsElapsed() / 1e6;
        if (r < 0)
            continue; // the round that brings the pages in
        walked = std::min(walked, walkMs);
        texts = std::min(texts, textMs);
        empty = std::min(empty, emptyMs);
        visited = std::min(visited, visitMs);
    }
    const size_t total = std::accumulate(bytes->begin(), bytes->end(), size_t(0));
    std::printf("%.3f %.3f %.3f %zu %.3f\n", walked, texts, empty, total, visited);
    return 0;
}

// One decode of what: true when it read the reply.
bool decodeOnce(const QString &what, const QByteArray &reply, const simdjson::padded_string &padded,
                SimdjsonVisit &visit, qsizetype *records = nullptr)
{
    if (what == QLatin1String("records")) {
        const auto list = CaseHoraire::listFromJson(reply);
        if (records && list)
            *records = list->size();
        return list.ok();
    }
    if (what == QLatin1String("simdjson"))
        return visit.run(padded);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(reply, &error);
    return error.error == QJsonParseError::NoError && doc.isArray();
}

bool known(const QString &what)
{
    return what == QLatin1String("records") || what == QLatin1String("simdjson") || what == QLatin1String("qt");
}

// The child's side of --first and --peak.
int child(const QString &mode, const QString &what, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray reply = file.readAll();
    std::optional<simdjson::padded_string> padded;
    if (what == QLatin1String("simdjson"))
        padded.emplace(reply.constData(), size_t(reply.size()));
    else
        padded.emplace();
    SimdjsonVisit visit;
    const long base = bench::statusKiB("VmRSS:");
    const bench::FrameTimer t;
    if (!decodeOnce(what, reply, *padded, visit))
        return 1;
    const bench::Frame took = t.elapsed();
    if (mode == QLatin1String("--first"))
        std::printf("%.3f %.3f\n", took.ms, took.cpuMs);
    else
        std::printf("%lld\n", static_cast<long long>(bench::statusKiB("VmHWM:") - base));
    return 0;
}

// The reply with one Latin-1 "é" in the text of a slot half-way through.
QByteArray withStrayByte(const QByteArray &reply)
{
    QByteArray spoiled = reply;
    const QByteArray key("\"nomAnimal\":\"");
    const qsizetype at = spoiled.indexOf(key, spoiled.size() / 2);
    if (at >= 0)
        spoiled.insert(at + key.size() + 1, '\xE9');
    return spoiled;
}

// The best warm time of the calendar's reply check on body, and the rows it read.
double checkedLoad(const QByteArray &body, int rounds, qsizetype *rows, int *skipped)
{
    ServiceReply reply;
    reply.status = 200;
    reply.contentType = QByteArrayLiteral("application/json; charset=UTF-8");
    reply.body = body;
    double best = 1e99;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        const auto loaded = strictLoadSkippingRows<CaseHoraire>(reply);
        best = std::min(best, t.nsecsElapsed() / 1e6);
        *rows = loaded ? loaded->rows.size() : -1;
        *skipped = loaded ? loaded->skipped : -1;
    }
    return best;
}

QString fixed(double value, int decimals = 1)
{
    return QString::number(value, 'f', decimals);
}

const QString names[] = {QStringLiteral("records"), QStringLiteral("simdjson"), QStringLiteral("qt")};

// The warm decodes: each round the three in turn.
struct Warm {
    bench::Frames frames[3];
    double best[3] = {1e99, 1e99, 1e99};
    std::vector<double> ratios; // records / simdjson, round by round
};

std::optional<Warm> warmRounds(const QByteArray &reply, const simdjson::padded_string &padded, int rounds,
                               qsizetype *decoded)
{
    Warm warm;
    SimdjsonVisit visit;
    for (int r = 0; r < rounds; ++r) {
        bench::Frame round[3];
        for (int k = 0; k < 3; ++k) {
            const bench::FrameTimer t;
            if (!decodeOnce(names[k], reply, padded, visit, decoded)) {
                std::printf("%s: decode failed\n", qPrintable(names[k]));
                return std::nullopt;
            }
            round[k] = t.elapsed();
            warm.frames[k].add(round[k]);
            warm.best[k] = std::min(warm.best[k], round[k].ms);
        }
        warm.ratios.push_back(round[0].ms / round[1].ms);
    }
    return warm;
}

} // namespace

int main(int argc, char **argv)
{
    bench::Goals goals(argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && (args[1] == QLatin1String("--first") || args[1] == QLatin1String("--peak")) &&
        known(args[2]))
        return child(args[1], args[2], args[3]);
    if (args.size() == 4 && args[1] == QLatin1String("--floor")) {
        const std::optional<int> floorRounds = count(argv[3]);
        return floorRounds ? floorChild(args[2], *floorRounds) : 2;
    }

    std::optional<int> slotCount = 20000, rounds = 5;
    if (argc > 1)
        slotCount = count(argv[1]);
    if (argc > 2)
        rounds = count(argv[2]);
    if (argc > 3 || !slotCount || !rounds) {
        std::fputs(usage, stderr);
        return 2;
    }

    const QByteArray reply = makeReply(*slotCount);
    const simdjson::padded_string padded(reply.constData(), size_t(reply.size()));
    QTemporaryFile replyFile;
    if (!replyFile.open() || replyFile.write(reply) != reply.size() || !replyFile.flush())
        return 1;
    // Each figure from fresh processes: the best of three for time (with its
    // CPU time), one for memory.
    auto fromChild = [&](const char *mode, const char *what) {
        const int runs = qstrcmp(mode, "--first") == 0 ? 3 : 1;
        bench::Frame best{-1, 0};
        for (int i = 0; i < runs; ++i) {
            QProcess process;
            process.start(QCoreApplication::applicationFilePath(),
                          {QLatin1String(mode), QLatin1String(what), replyFile.fileName()});
            bool ok = false;
            QList<QByteArray> parts;
            if (process.waitForFinished(300000) && process.exitCode() == 0)
                parts = process.readAllStandardOutput().trimmed().split(' ');
            const bench::Frame value{parts.value(0).toDouble(&ok), parts.value(1).toDouble()};
            if (!ok)
                return bench::Frame{-1, 0};
            best = best.ms < 0 ? value : std::min(best, value, bench::byWallTime);
        }
        return best;
    };

    QTextStream out(stdout);
    const double replyMiB = reply.size() / 1048576.0;
    out << "reply: " << *slotCount << " slots, " << fixed(reply.size() / 1e6) << " MB\n";

    qsizetype decoded = 0;
    out.flush();
    const std::optional<Warm> warmed = warmRounds(reply, padded, *rounds, &decoded);
    if (!warmed)
        return 1;
    const double *warm = warmed->best;
    if (decoded != *slotCount) {
        out << "records: " << decoded << " decoded\n";
        return 1;
    }
    // The floor under the records' figure, from work that is not ours, in a
    // process of its own.
    double walked = 0, textTime = 0, slotTime = 0, textMB = 0, floorVisit = 0;
    {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--floor"), replyFile.fileName(), QString::number(*rounds)});
        const QList<QByteArray> parts = process.waitForFinished(300000) && process.exitCode() == 0
                                            ? process.readAllStandardOutput().trimmed().split(' ')
                                            : QList<QByteArray>();
        if (parts.size() != 5) {
            out << "floor: child run failed\n";
            return 1;
        }
        walked = parts[0].toDouble();
        textTime = parts[1].toDouble();
        slotTime = parts[2].toDouble();
        textMB = parts[3].toDouble() / 1e6;
        floorVisit = parts[4].toDouble();
    }
    bench::Frame firstFrame[3];
    double first[3], peak[3];
    for (int k = 0; k < 3; ++k) {
        const QByteArray name = names[k].toLatin1();
        firstFrame[k] = fromChild("--first", name.constData());
        first[k] = firstFrame[k].ms;
        peak[k] = fromChild("--peak", name.constData()).ms / 1024.0;
        if (first[k] < 0 || peak[k] < 0) {
            out << names[k] << ": child run failed\n";
            return 1;
        }
    }

    const char *labels[] = {"records (CaseHoraire list)", "simdjson, every field", "QJsonDocument parse"};
    for (int k = 0; k < 3; ++k) {
        out << QString::fromLatin1(labels[k]).leftJustified(28) << "warm " << fixed(warm[k]).rightJustified(7)
            << " ms   first " << fixed(first[k]).rightJustified(7) << " ms   peak +"
            << fixed(peak[k], 0).rightJustified(5) << " MiB (" << fixed(peak[k] / replyMiB, 2) << "x the reply)\n";
    }
    out << "the rounds, with the thread's own CPU time:\n";
    for (int k = 0; k < 3; ++k) {
        out << "  " << QString::fromLatin1(labels[k]).leftJustified(28) << "warm "
            << bench::figure(warmed->frames[k]).constData() << "; first " << bench::figure(firstFrame[k]).constData()
            << "\n";
    }
    out << "ratios, records / anchor (below 1 is faster):\n";
    std::vector<double> ratios = warmed->ratios;
    std::sort(ratios.begin(), ratios.end());
    out << "  warm,  records / simdjson:      " << fixed(warm[0] / warm[1], 2) << " best to best; round by round "
        << fixed(ratios.front(), 2) << "/" << fixed(bench::median(ratios), 2) << "/" << fixed(ratios.back(), 2)
        << " (min/median/max)\n";
    out << "  warm,  records / QJsonDocument: " << fixed(warm[0] / warm[2], 2) << "\n";
    out << "  first, records / QJsonDocument: " << fixed(first[0] / first[2], 2) << "\n";
    out << "  first / warm, records:          " << fixed(first[0] / warm[0], 2) << "\n";
    out << "floor, work that is not the decoder's own, in a fresh process (ratios to the simdjson visit there, "
        << fixed(floorVisit) << " ms):\n";
    out << "  parse, every field located, none read    " << fixed(walked).rightJustified(6) << " ms  "
        << fixed(walked / floorVisit, 2) << "\n";
    out << "  texts' bytes, one block a slot, freed    " << fixed(textTime).rightJustified(6) << " ms  "
        << fixed(textTime / floorVisit, 2) << "   (" << fixed(textMB) << " MB of texts)\n";
    out << "  empty slots listed, then freed           " << fixed(slotTime).rightJustified(6) << " ms  "
        << fixed(slotTime / floorVisit, 2) << "\n";
    const double floorMs = walked + textTime + slotTime;
    out << "  together                                 " << fixed(floorMs).rightJustified(6) << " ms  "
        << fixed(floorMs / floorVisit, 2) << "\n";
    qsizetype cleanRows = 0, strayRows = 0;
    int cleanSkipped = 0, straySkipped = 0;
    const double clean = checkedLoad(reply, *rounds, &cleanRows, &cleanSkipped);
    const double stray = checkedLoad(withStrayByte(reply), *rounds, &strayRows, &straySkipped);
    out << "calendar reply check, warm:\n";
    out << "  as sent              " << fixed(clean).rightJustified(7) << " ms   " << cleanRows << " slots read, "
        << cleanSkipped << " left out\n";
    out << "  one stray byte       " << fixed(stray).rightJustified(7) << " ms   " << strayRows << " slots read, "
        << straySkipped << " left out (" << fixed(stray / clean, 2) << "x as sent)\n";
    const double warmRatio = warm[0] / warm[1], firstRatio = first[0] / first[2], peakRatio = peak[0] / replyMiB;
    out << "goal, warm records / simdjson <= 2.0: " << goals.verdict(warmRatio <= 2.0) << " (" << fixed(warmRatio, 2)
        << "; the aim, 1.5: " << (warmRatio <= 1.5 ? "reached" : "not reached") << ")\n";
    out << "goal, first records / QJsonDocument <= 0.6: " << goals.verdict(firstRatio <= 0.6) << " ("
        << fixed(firstRatio, 2) << ")\n";
    out << "goal, peak <= 2x the reply: " << goals.verdict(peakRatio <= 2.0) << " (" << fixed(peakRatio, 2) << "x)\n";
    out.flush();
    return goals.finish();
}
