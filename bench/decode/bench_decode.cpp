// Decoding a year-sized calendar reply: records straight from the reply
// against QJsonDocument's plain parse of the same bytes.
//
//   bench_decode [slotCount=20000] [rounds=5]

#include "foundation/records/casehoraire.h"
#include "foundation/core/json.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>


namespace {

// Peak resident memory since the last reset, in KiB (Linux).
long peakRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

long currentRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

QByteArray makeReply(int slotCount)
{
    QRandomGenerator rng(7);
    const QStringList first = {QStringLiteral("Marie"), QStringLiteral("Éric"), QStringLiteral("Geneviève"), QStringLiteral("Luc")};
    const QStringList last = {QStringLiteral("Côté"), QStringLiteral("Bélanger"), QStringLiteral("Tremblay"), QStringLiteral("Lévesque")};
    const QStringList pets = {QStringLiteral("Filou"), QStringLiteral("Moka"), QStringLiteral("Ti-Loup"), QStringLiteral("Praline")};
    QList<JsonFields> objects;
    objects.reserve(slotCount);
    const QDate start(2026, 1, 1);
    for (int i = 0; i < slotCount; ++i) {
        CaseHoraire c;
        const QDate day = start.addDays(i / 55);
        const double begin = 8 + (i % 16) * 0.5;
        c.typeCase = i % 11 == 0 ? QStringLiteral("-3") : QStringLiteral("1");
        c.idCaseHoraire = QString::number(100000 + i);
        c.idClient = QString::number(rng.bounded(5000));
        c.prenomClient = first[rng.bounded(int(first.size()))];
        c.nomClient = last[rng.bounded(int(last.size()))];
        c.idAnimal = QString::number(rng.bounded(9000));
        c.nomAnimal = pets[rng.bounded(int(pets.size()))];
        c.nomFr = QStringLiteral("Bichon frisé");
        c.idStatut = QStringLiteral("3");
        c.dateJour = day.toString(Qt::ISODate);
        c.dateJourYear = QString::number(day.year());
        c.dateJourMonth = QString::number(day.month());
        c.dateJourDay = QString::number(day.day());
        c.hreDebut = QString::number(begin);
        c.hreFin = QString::number(begin + 1.5);
        c.idSoins = QStringLiteral("2");
        c.codeSoins = QStringLiteral("TOIL");
        c.descFr = c.typeCase == QLatin1String("-3") ? QStringLiteral("Dîner") : QString();
        c.idEspece = QStringLiteral("1");
        c.proprioPresent = QStringLiteral("0");
        c.couleur = QStringLiteral("#90be6d");

        c.prenomToiletteur = QStringLiteral("Julie");
        c.nomToiletteur = QStringLiteral("Tremblay");
        c.tel = QStringLiteral("450555%1").arg(rng.bounded(10000), 4, 10, QLatin1Char('0'));
        c.telCell = c.tel;
        if (i % 3 == 0)
            c.telMaison = QStringLiteral("4507772000");
        c.tarifExtra = QStringLiteral("5");
        c.soinsTempsExtra = QStringLiteral("0.25");
        c.tarifEstime = QStringLiteral("80");
        c.tarifDeBase = QStringLiteral("75");
        c.tempsDeBase = QStringLiteral("2");
        if (i % 5 == 0)
            c.noteClient = QStringLiteral("Préfère les rendez-vous du matin, appeler la veille");
        c.idToiletteur = QStringLiteral("11");
        c.codeToiletteur = QStringLiteral("JT");
        c.codeDisplay = QStringLiteral("TOIL");
        if (i % 3 == 0)
            c.noteRDV = QStringLiteral("Coupe courte, attention aux oreilles");
        c.prixFinal = QStringLiteral("80.00");
        c.prixAvTx = QStringLiteral("91.98");
        c.tauxTPS = QStringLiteral("0.05");
        c.tauxTVQ = QStringLiteral("0.09975");
        c.adresseDep = QStringLiteral("%1 rue des Érables, Granby, QC").arg(rng.bounded(2000));
        c.courriel = QStringLiteral("client%1@exemple.test").arg(c.idClient);
        c.descSoins = QStringLiteral("Toilettage complet");
        c.idRecu = QString::number(5000 + i);
        if (i % 4 == 0) {
            c.noteAnimal = QStringLiteral("Nerveux au séchoir");
            c.descSoinsExtras = QStringLiteral("Coupe de griffes");
            c.codeSoinsExtras = QStringLiteral("GRIF");
            c.montantExtras = QStringLiteral("15");
            c.dureeExtras = QStringLiteral("15");
        }
        c.borderColor = QStringLiteral("#ffffff");
        if (i % 10 == 0)
            c.image1 = QStringLiteral("a1b2c3d4-0000-4000-8000-%1.jpg").arg(i, 12, 10, QLatin1Char('0'));
        c.typePaiement = QStringLiteral("débit");
        c.tip = QStringLiteral("5.00");
        objects.append(c.toJson());
    }
    QByteArray json = jsonArrayText(objects);
    // Real replies send some fields as JSON numbers.
    json.replace("\"idStatut\":\"3\"", "\"idStatut\":3");
    json.replace("\"tauxTPS\":\"0.05\"", "\"tauxTPS\":0.05");
    json.replace("\"soinsTempsExtra\":\"0.25\"", "\"soinsTempsExtra\":0.25");
    return json;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // "--peak records|qt FILE": one decode of the reply in FILE in this
    // fresh process, prints the peak memory it added, in KiB.
    if (args.size() == 4 && args[1] == QLatin1String("--peak")) {
        QFile file(args[3]);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray reply = file.readAll();
        const long base = currentRssKiB();
        if (args[2] == QLatin1String("records")) {
            auto list = CaseHoraire::listFromJson(reply);
            Q_UNUSED(list);
        } else {
            const QJsonDocument doc = QJsonDocument::fromJson(reply);
            Q_UNUSED(doc);
        }
        std::printf("%ld\n", peakRssKiB() - base);
        return 0;
    }
    const int slotCount = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    const QByteArray reply = makeReply(slotCount);
    QTemporaryFile replyFile;
    if (!replyFile.open() || replyFile.write(reply) != reply.size() || !replyFile.flush())
        return 1;
    auto peakOf = [&](const char *what) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--peak"), QLatin1String(what), replyFile.fileName()});
        child.waitForFinished(120000);
        return child.readAllStandardOutput().trimmed().toLong();
    };

    QTextStream out(stdout);
    out << "reply: " << slotCount << " slots, " << QString::number(reply.size() / 1e6, 'f', 1) << " MB\n";

    double bestRecords = 1e9, bestQt = 1e9;
    qsizetype decoded = 0;
    for (int r = 0; r < rounds; ++r) {
        {
            QElapsedTimer t;
            t.start();
            auto list = CaseHoraire::listFromJson(reply);
            const double ms = t.nsecsElapsed() / 1e6;
            if (!list) {
                out << "decode failed: " << list.errorText() << "\n";
                return 1;
            }
            decoded = list->size();
            bestRecords = std::min(bestRecords, ms);
        }
        {
            QElapsedTimer t;
            t.start();
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(reply, &error);
            const double ms = t.nsecsElapsed() / 1e6;
            if (error.error != QJsonParseError::NoError || doc.array().size() != slotCount) {
                out << "QJsonDocument failed\n";
                return 1;
            }
            bestQt = std::min(bestQt, ms);
        }
    }
    const long peakRecords = peakOf("records");
    const long peakQt = peakOf("qt");
    out << "records decode (CaseHoraire list): " << QString::number(bestRecords, 'f', 1) << " ms, peak +"
        << peakRecords / 1024 << " MiB, " << decoded << " records\n";
    out << "QJsonDocument parse only:          " << QString::number(bestQt, 'f', 1) << " ms, peak +" << peakQt / 1024
        << " MiB\n";
    out << "ratio (QJsonDocument / records):   " << QString::number(bestQt / bestRecords, 'f', 2) << "x\n";
    out << "aim (records faster than the plain parse): " << (bestRecords < bestQt ? "met" : "NOT met") << "\n";
    return 0;
}
