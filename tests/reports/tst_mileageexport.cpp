// The mileage export: its pure rules (the legs of the days, the error text,
// the file text), then runs against the stand-in's web service and maps
// routes: the legs asked one at a time, the file, the address errors, a lost
// leg.

#include <QLabel>
#include <QStringDecoder>

#include "foundation/ui/toast.h"
#include "platform/system/systemservices.h"
#include "platform/widgets/loadingoverlay.h"
#include "reports/mileageexport.h"
#include "reportsfixture.h"
#include "support/uihelpers.h"

using namespace Qt::StringLiterals;

namespace
{

// Start and end of every day in the fixture's runs. Tests compare it with the addresses asked of
// the maps route, so it is sent unchanged.
const QString home = u"1000 Rue Principale, Granby, QC"_s;

// A run wired to the fixture's service, with its result kept in outcome. That member is declared
// before run, so it still exists while run is being destroyed.
struct MileageFixture : ReportsFixture {
    std::optional<MileageExport::Outcome> outcome;
    MileageExport run{*web, *maps, key(), home};

    MileageFixture()
    {
        setToastPace(200);
        // Drops the appointments the base fixture starts with; legs and totals then depend only on
        // what a test adds.
        store().cases.clear();
        QObject::connect(&run, &MileageExport::finished, &run,
                         [this](const MileageExport::Outcome &o) { outcome = o; });
    }

    // Stores a one-hour appointment. The client's last name is always "Nom" and the animal is
    // named after the client, which is where expected texts such as "A Nom" come from. Changing
    // toiletteur changes only the first name; the id stays "1".
    void add(const QString &day, double start, const QString &client, const QString &address,
             const QString &toiletteur = u"Julie"_s)
    {
        CaseHoraire c;
        c.setIdCaseHoraire(store().nextId());
        c.setTypeCase(u"1"_s);
        c.setIdStatut(u"1"_s);
        c.setDateJour(day);
        c.setHreDebut(QString::number(start));
        c.setHreFin(QString::number(start + 1));
        c.setPrenomClient(client);
        c.setNomClient(u"Nom"_s);
        c.setNomAnimal(client + u"-chien"_s);
        c.setAdresseDep(address);
        c.setIdToiletteur(u"1"_s);
        c.setPrenomToiletteur(toiletteur);
        c.setNomToiletteur(u"Tremblay"_s);
        store().cases.append(c);
    }

    // Two days: A and B on one street, then C and D at one address across town.
    void twoDays(const QString &a = u"1100 Rue Principale, Granby, QC"_s,
                 const QString &d = u"20 Rue Racine, Granby, QC"_s)
    {
        add(u"2024-05-13"_s, 9, u"A"_s, a);
        add(u"2024-05-13"_s, 11, u"B"_s, u"1334 Rue Principale, Granby, QC"_s);
        add(u"2024-05-14"_s, 9, u"C"_s, u"20 Rue Racine, Granby, QC"_s, u"Marc"_s);
        add(u"2024-05-14"_s, 10, u"D"_s, d, u"Marc"_s);
    }

    // Runs the event loop until the outcome arrives, and returns false after ten seconds without
    // one. Meant for one call per fixture: outcome is not cleared, so a second call would be
    // satisfied by the first run's result.
    bool finish()
    {
        run.start(u"2024-05-13"_s, u"2024-05-19"_s, u"1001"_s);
        return QTest::qWaitFor([this] { return outcome.has_value(); }, 10000);
    }

    // The file is opened without text mode so that its CRLF line ends survive for the split.
    // Decoding as Latin-1 also checks the encoding: in UTF-8 the é of "Départ" would come out as
    // two characters and the header comparison would fail.
    QStringList fileLines() const
    {
        QFile file(documentsFile(mileageFileName));
        if (!file.open(QIODevice::ReadOnly))
            return {u"<no file>"_s};
        return QString::fromLatin1(file.readAll()).split(u"\r\n"_s);
    }
};

// The HTTP status is 200 even for the error cases, because the maps service reports those inside
// the JSON body.
NetReply reply(const QByteArray &body)
{
    NetReply r;
    r.status = 200;
    r.contentType = "application/json; charset=UTF-8";
    r.body = body;
    return r;
}

// Sets neither hours nor ids, as the pure rules take the appointments in list order and tell the
// days apart by date.
CaseHoraire caseHoraire(const QString &day, const QString &client, const QString &address, const QString &toiletteur)
{
    CaseHoraire c;
    c.setDateJour(day);
    c.setPrenomClient(client);
    c.setNomClient(u"Nom"_s);
    c.setAdresseDep(address);
    c.setPrenomToiletteur(toiletteur);
    c.setNomToiletteur(u"T"_s);
    c.setNomAnimal(client + u"-chien"_s);
    return c;
}

// Goes through classifyDistanceReply instead of filling a DistanceReply by hand, so the CSV tests
// use replies of the same shape as a real run. Only double quotes are escaped in the addresses,
// which is enough for the texts passed here.
DistanceReply metres(qint64 m, const QString &from = u"o"_s, const QString &to = u"d"_s)
{
    const auto quoted = [](const QString &t) { return t.toUtf8().replace("\"", "\\\""); };
    const QByteArray body = R"({"destination_addresses":[")" + quoted(to) + R"("],"origin_addresses":[")" +
                            quoted(from) + R"("],"rows":[{"elements":[{"distance":{"text":"","value":)" +
                            QByteArray::number(m) + R"(},"status":"OK"}]}],"status":"OK"})";
    return classifyDistanceReply(reply(body));
}

// The field at index of each line of a CSV text with quoted cells.
QStringList column(const QStringList &lines, int index)
{
    QStringList out;
    for (const QString &line : lines) {
        // Splits at every semicolon, quoted or not, so it suits only rows whose cells contain
        // none. A line with too few cells gives an empty string.
        QString cell = line.split(u';').value(index);
        if (cell.startsWith(u'"'))
            cell = cell.mid(1, cell.size() - 2);
        out.append(cell);
    }
    return out;
}

} // namespace

// Qt Test runs the slots in the order they are declared. They share no members: whatever a test
// needs, it builds as locals.
class TestMileageExport : public QObject
{
    Q_OBJECT

private slots:
    void legsOfTwoDays()
    {
        // Hides the file-level home inside this test, which needs no address the maps route would
        // recognise.
        const QString home = u"1 Rue Salon, Granby"_s;
        const QList<CaseHoraire> days = {
            caseHoraire(u"2024-05-13"_s, u"A"_s, u"a"_s, u"Julie"_s),
            caseHoraire(u"2024-05-13"_s, u"B"_s, u"b"_s, u"Julie"_s),
            caseHoraire(u"2024-05-14"_s, u"C"_s, u"c"_s, u"Marc"_s),
            caseHoraire(u"2024-05-14"_s, u"D"_s, u"d"_s, u"Marc"_s),
        };
        // A day of n clients gives n + 1 legs: home to the first, client to client, then the last
        // back home. Two days of two clients give 3 + 3 = 6, and the second day starts from home
        // again, not from b.
        const QList<MileageLeg> legs = mileageLegs(days, home);
        QStringList shown;
        for (const MileageLeg &l : legs)
            shown.append(
                QStringList{l.row.dateJour(), mileageClient(l.row), l.row.prenomToiletteur(), l.origin, l.destination}
                    .join(u'|'));
        // The first day's return goes home with that day's groomer.
        QCOMPARE(shown, (QStringList{
                            u"2024-05-13|A Nom|Julie|1 Rue Salon, Granby|a"_s,
                            u"2024-05-13|B Nom|Julie|a|b"_s,
                            u"2024-05-13|Retour |Julie|b|1 Rue Salon, Granby"_s,
                            u"2024-05-14|C Nom|Marc|1 Rue Salon, Granby|c"_s,
                            u"2024-05-14|D Nom|Marc|c|d"_s,
                            u"2024-05-14|Retour |Marc|d|1 Rue Salon, Granby"_s,
                        }));
        // Without appointments there is no day, hence no lone return leg either.
        QVERIFY(mileageLegs({}, home).isEmpty());
    }

    void errorLines_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("text");
        QTest::newRow("one line") << QStringList{u"A Nom"_s} << u"\nA Nom"_s;
        // Adding "A Nom" again removes its first line and appends a new one, so the text goes from
        // A, B to B, A.
        QTest::newRow("again: once, at its last place")
            << QStringList{u"A Nom"_s, u"B Nom"_s, u"A Nom"_s} << u"\nB Nom\nA Nom"_s;
        // Whole lines are compared. Removing the bare text "\nA Nom" would also cut into "\nA Nom
        // Tremblay" and leave " Tremblay" behind.
        QTest::newRow("a longer line is another line")
            << QStringList{u"A Nom Tremblay"_s, u"A Nom"_s} << u"\nA Nom Tremblay\nA Nom"_s;
    }
    void errorLines()
    {
        QFETCH(QStringList, added);
        QString errors;
        for (const QString &line : added)
            addMileageErrorLine(errors, line);
        QTEST(errors, "text");
    }

    // What each reply adds for the legs of one day of two clients.
    void replyErrors_data()
    {
        QTest::addColumn<int>("leg");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The maps service marks an address it could not match with an empty string in its list.
        // DEST and ORIG are replaced by a quoted text or by empty quotes to choose which end
        // failed.
        const QByteArray notFound = "{ \"destination_addresses\" : [ DEST ], \"origin_addresses\" : [ ORIG ], "
                                    "\"rows\" : [ { \"elements\" : [ { \"status\" : \"NOT_FOUND\" } ] } ] }";
        auto nf = [&](const char *dest, const char *orig) {
            // replace() changes the array in place, so each case works on its own copy of the
            // template.
            return QByteArray(notFound).replace("DEST", dest).replace("ORIG", orig);
        };
        QTest::newRow("client not found") << 1 << nf("\"\"", "\"x\"") << u"\nB Nom"_s;
        QTest::newRow("initial address not found") << 0 << nf("\"x\"", "\"\"") << u"\n"_s + initialAddressLine;
        // Leg 2 is the return from B. Its origin is the destination of leg 1, so the fault is put
        // on B and not on the "Retour" row.
        QTest::newRow("origin of a later leg: the client it leaves") << 2 << nf("\"x\"", "\"\"") << u"\nB Nom"_s;
        // Both lists are there but empty, so both ends count as unmatched. Only B, the client of
        // leg 1, is named, and only once; A, where the leg starts, is not.
        QTest::newRow("invalid request: the leg's client once")
            << 1
            << QByteArray("{ \"destination_addresses\" : [], \"origin_addresses\" : [], \"status\" : "
                          "\"INVALID_REQUEST\" }")
            << u"\nB Nom"_s;
        // With no address lists in the reply there is no end to blame, so the line gives the leg's
        // own client, its date and the service's status.
        QTest::newRow("refused without a list named: a line of its own")
            << 2 << QByteArray("{ \"status\" : \"INVALID_REQUEST\" }")
            << u"\nRetour (2024-05-13) : distance non disponible (INVALID_REQUEST)"_s;
        QTest::newRow("no element") << 1 << QByteArray(R"({"rows":[],"status":"OVER_QUERY_LIMIT"})")
                                    << u"\nB Nom (2024-05-13) : distance non disponible (OVER_QUERY_LIMIT)"_s;
    }
    void replyErrors()
    {
        QFETCH(int, leg);
        QFETCH(QByteArray, body);
        // Leg 0 goes from home to a, leg 1 from a to b and leg 2 from b back home; the leg column
        // of the data refers to these.
        const QList<MileageLeg> legs = mileageLegs({caseHoraire(u"2024-05-13"_s, u"A"_s, u"a"_s, u"Julie"_s),
                                                    caseHoraire(u"2024-05-13"_s, u"B"_s, u"b"_s, u"Julie"_s)},
                                                   u"home"_s);
        QString errors;
        // The whole list goes in with the index because an unmatched origin has to be traced to
        // the leg before.
        addMileageReplyErrors(errors, legs, leg, classifyDistanceReply(reply(body)));
        QTEST(errors, "text");
    }

    void fileText()
    {
        const QList<MileageLeg> legs = mileageLegs({caseHoraire(u"2024-05-13"_s, u"=A"_s, u"a"_s, u"Julie"_s)}, u"h"_s);
        // One client makes two legs, so two distances are passed, in leg order. The first reply's
        // origin differs from the leg's "h" to show that the addresses written are those of the
        // reply.
        const QString text = mileageCsv(legs, {metres(12345, u"Salon \"Chez nous\""_s, u"a"_s), metres(2005)});
        // 12345 m reads 12.345 and 2005 m reads 2.005; their sum, 14.350, is written with two
        // decimals. Quotes inside a cell are doubled, and a text starting with "=" gets an
        // apostrophe so that a spreadsheet does not take it for a formula.
        QCOMPARE(text,
                 u"TOILETTEUR;DATE;CLIENT;ANIMAL;Départ;Destination;KM\n"
                 "\"Julie T\";\"2024-05-13\";\"'=A Nom\";\"'=A-chien\";\"Salon \"\"Chez nous\"\"\";\"a\";\"12.345\"\n"
                 "\"Julie T\";\"2024-05-13\";\"Retour \";\"\";\"o\";\"d\";\"2.005\"\n"
                 ";;;;;TOTAL KM:;\"14.35\""_s);
        QCOMPARE(mileageCsv({}, {}), u"TOILETTEUR;DATE;CLIENT;ANIMAL;Départ;Destination;KM\n;;;;;TOTAL KM:;\"0.00\""_s);
    }

    void twoDaysGiveSixLegs()
    {
        MileageFixture f;
        f.twoDays();
        QVERIFY(f.finish());
        QCOMPARE(int(f.outcome->kind), int(MileageExport::Outcome::Kind::Written));
        QCOMPARE(f.fields(u"getStatsCaseHoraireRevenus_V1.php"_s), (Fields{{u"dateDebut"_s, u"2024-05-13"_s},
                                                                           {u"dateFin"_s, u"2024-05-19"_s},
                                                                           {u"idToiletteur"_s, u"1001"_s}}));
        const QString b = u"1334 Rue Principale, Granby, QC"_s;
        const QString c = u"20 Rue Racine, Granby, QC"_s;
        // C and D share an address, yet the leg between them is asked like the others, so the legs
        // asked and the rows written stay one to one.
        QCOMPARE(f.legsAsked(), (QList<QPair<QString, QString>>{{home, u"1100 Rue Principale, Granby, QC"_s},
                                                                {u"1100 Rue Principale, Granby, QC"_s, b},
                                                                {b, home},
                                                                {home, c},
                                                                {c, c},
                                                                {c, home}}));

        const QStringList lines = f.fileLines();
        // The header, six legs and the total, with no line break after the last one: a closing
        // CRLF would add an empty ninth item.
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.first(), u"TOILETTEUR;DATE;CLIENT;ANIMAL;Départ;Destination;KM"_s);
        const QStringList legs = lines.mid(1, 6);
        QCOMPARE(column(legs, 2),
                 (QStringList{u"A Nom"_s, u"B Nom"_s, u"Retour "_s, u"C Nom"_s, u"D Nom"_s, u"Retour "_s}));
        QCOMPARE(column(legs, 1), (QStringList{u"2024-05-13"_s, u"2024-05-13"_s, u"2024-05-13"_s, u"2024-05-14"_s,
                                               u"2024-05-14"_s, u"2024-05-14"_s}));
        QCOMPARE(column(legs, 0).at(2), u"Julie Tremblay"_s);
        // The ", Canada" ending was not in the address sent. It comes from the maps reply, whose
        // wording goes into the file.
        QCOMPARE(column(legs, 4).first(), u"1000 Rue Principale, Granby, QC, Canada"_s);
        QCOMPARE(column(legs, 5).at(2), u"1000 Rue Principale, Granby, QC, Canada"_s);
        // Legs carry at least one decimal, up to three when the metres need them. The total is 1.0
        // + 2.34 + 3.34 + 12.8 + 0.0 + 12.8 = 32.28.
        QCOMPARE(column(legs, 6), (QStringList{u"1.0"_s, u"2.34"_s, u"3.34"_s, u"12.8"_s, u"0.0"_s, u"12.8"_s}));
        QCOMPARE(lines.last(), u";;;;;TOTAL KM:;\"32.28\""_s);
    }

    // For the exports screen, which writes the file itself.
    void textForAScreen()
    {
        MileageFixture f;
        f.twoDays();
        QObject context;
        QList<int> progress;
        std::optional<MileageExport::Outcome> outcome;
        // Takes the service's address and maps key directly and does not use f.run. The outcome is
        // of kind Text, with the CSV in its text, and nothing is saved.
        mileageExportText(
            *f.web, f.service.baseUrl(), testMapsKey, f.key(), home, u"2024-05-13"_s, u"2024-05-19"_s, u"1001"_s,
            &context, [&](int done, int) { progress.append(done); },
            [&](const MileageExport::Outcome &o) { outcome = o; });
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(int(outcome->kind), int(MileageExport::Outcome::Kind::Text));
        QVERIFY(outcome->text.endsWith(u";;;;;TOTAL KM:;\"32.28\""_s));
        // The first report, 0, comes before any leg has answered; then there is one for each leg,
        // up to 6.
        QCOMPARE(progress, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
        QVERIFY(!QFile::exists(f.documentsFile(mileageFileName)));
    }

    void noCaseHoraireNoMapsRequest()
    {
        MileageFixture f;
        QVERIFY(f.finish());
        QCOMPARE(f.legsAsked().size(), 0);
        // An empty week is still a successful export: the file is written with its header and a
        // zero total.
        QCOMPARE(f.fileLines(),
                 (QStringList{u"TOILETTEUR;DATE;CLIENT;ANIMAL;Départ;Destination;KM"_s, u";;;;;TOTAL KM:;\"0.00\""_s}));
    }

    void addressErrors_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("d");
        QTest::addColumn<QString>("text");
        // A is the destination of leg 0 and the origin of leg 1, so it is reported twice and kept
        // once.
        QTest::newRow("a client unmatched on two legs stands once")
            << home << u"nulle part"_s << u"20 Rue Racine, Granby, QC"_s << u"\nA Nom"_s;
        QTest::newRow("two clients") << home << u"nulle part"_s << u"ailleurs"_s << u"\nA Nom\nD Nom"_s;
        // The initial address fails as origin of legs 0 and 3 and as destination of the returns,
        // legs 2 and 5. Each repeat moves its line to the end: leg 3 puts the address after
        // "Retour ", then leg 5 puts "Retour " last again.
        QTest::newRow("the initial address")
            << u"Salon"_s << u"1100 Rue Principale, Granby, QC"_s << u"20 Rue Racine, Granby, QC"_s
            << u"\nVotre adresse initiale dans les paramètres\nRetour "_s;
    }
    void addressErrors()
    {
        QFETCH(QString, initial);
        QFETCH(QString, a);
        QFETCH(QString, d);
        MileageFixture f;
        // The fixture's own run is bound to home, so a second one is built here with the initial
        // address of the case. Its result goes to the local outcome, and f.outcome stays empty.
        MileageExport run(*f.web, *f.maps, f.key(), initial);
        std::optional<MileageExport::Outcome> outcome;
        connect(&run, &MileageExport::finished, this, [&](const MileageExport::Outcome &o) { outcome = o; });
        f.twoDays(a, d);
        run.start(u"2024-05-13"_s, u"2024-05-19"_s, u"1001"_s);
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(int(outcome->kind), int(MileageExport::Outcome::Kind::AddressErrors));
        QTEST(outcome->text, "text");
        // Every leg was still asked, and nothing was written.
        QCOMPARE(f.legsAsked().size(), 6);
        QVERIFY(!QFile::exists(f.documentsFile(mileageFileName)));
    }

    // The second leg's connection drops: that leg has its line, the others
    // their distances, no file, and the maps key shows nowhere.
    void droppedLeg()
    {
        MileageFixture f;
        const QString log = f.dir.filePath(u"requests.log"_s);
        f.service.setLogFile(log);
        f.twoDays();
        // The network layer may send a GET again once on a fresh connection:
        // every try of that leg is dropped.
        connect(&f.service, &DevService::requestLogged, this, [&](const LoggedRequest &r) {
            if (r.script != distanceRoute)
                return;
            if (r.value(u"origins"_s) == u"1100 Rue Principale, Granby, QC"_s) {
                Fault drop;
                drop.drop = true;
                f.service.setFault(distanceRoute, drop);
            } else {
                f.service.clearFaults();
            }
        });
        QVERIFY(f.finish());
        QCOMPARE(int(f.outcome->kind), int(MileageExport::Outcome::Kind::AddressErrors));
        // Without a reply there is no status to quote, so the brackets hold a fixed text instead.
        // Only B's leg has a line, which shows that the run went on after the drop.
        QCOMPARE(f.outcome->text,
                 u"\nB Nom (2024-05-13) : distance non disponible (pas de réponse du service de cartes)"_s);
        QList<QPair<QString, QString>> legs = f.legsAsked();
        // A leg sent again shows up as equal neighbours. Dropping those leaves the six distinct
        // legs however many tries the network layer made.
        legs.erase(std::unique(legs.begin(), legs.end()), legs.end());
        QCOMPARE(legs.size(), 6);
        QVERIFY(!QFile::exists(f.documentsFile(mileageFileName)));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray lines = file.readAll();
        // Finding the masked form proves that the maps requests were logged at all; without it,
        // the absence of the key below would prove nothing.
        QVERIFY(lines.contains("key=***"));
        QVERIFY(!lines.contains(testMapsKey.toUtf8()));
    }

    // Each leg is asked once the one before has answered.
    void oneRequestInFlight()
    {
        MileageFixture f;
        f.twoDays();
        Fault slow;
        // With answers held back 30 ms, requests sent together would all be logged while
        // legsDone() was still 0.
        slow.delayMs = 30;
        f.service.setFault(distanceRoute, slow);
        QList<int> doneWhenAsked;
        connect(&f.service, &DevService::requestLogged, this, [&](const LoggedRequest &r) {
            if (r.script == distanceRoute)
                doneWhenAsked.append(f.run.legsDone());
        });
        QVERIFY(f.finish());
        // The sixth request goes out when five legs are done, hence 0 to 5 and no 6.
        QCOMPARE(doneWhenAsked, (QList<int>{0, 1, 2, 3, 4, 5}));
    }

    void failedLoadWritesNothing()
    {
        MileageFixture f;
        f.twoDays();
        Fault status;
        status.status = 500;
        f.service.setFault(u"getStatsCaseHoraireRevenus_V1.php"_s, status);
        QVERIFY(f.finish());
        QCOMPARE(int(f.outcome->kind), int(MileageExport::Outcome::Kind::Failed));
        QVERIFY(!f.outcome->text.isEmpty());
        // The appointments never arrived, so there are no legs to ask the maps route about.
        QCOMPARE(f.legsAsked().size(), 0);
    }

    // Over a screen: the busy layer counts the legs and goes, then the file
    // is opened or the error dialog comes up.
    void overAScreen_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<bool>("written");
        QTest::newRow("file") << u"1100 Rue Principale, Granby, QC"_s << true;
        QTest::newRow("error dialog") << u"nulle part"_s << false;
    }
    void overAScreen()
    {
        QFETCH(QString, a);
        QFETCH(bool, written);
        MileageFixture f;
        RecordingSystemServices system;
        f.twoDays(a);
        Fault slow;
        // Six legs of 60 ms keep the run going for at least 360 ms, long enough to see the
        // progress text and to press a second time.
        slow.delayMs = 60;
        f.service.setFault(distanceRoute, slow);
        QWidget screen;
        screen.resize(600, 500);
        screen.show();
        std::optional<QString> path;
        runMileageExport(&screen, *f.web, f.service.baseUrl(), testMapsKey, f.key(), home, u"2024-05-13"_s,
                         u"2024-05-19"_s, u"1001"_s, [&](const QString &p) { path = p; });
        auto *overlay = screen.findChild<LoadingOverlay *>(u"mileageOverlay"_s);
        QVERIFY(overlay && overlay->isBusy());
        // The total of 6 is known only once the appointments have loaded, so the label is awaited,
        // whereas the overlay is there as soon as the call returns.
        QTRY_VERIFY(screen.findChild<QLabel *>(u"mileageProgress"_s)->text().endsWith(u" / 6"_s));
        // A second press while it runs starts nothing.
        runMileageExport(&screen, *f.web, f.service.baseUrl(), testMapsKey, f.key(), home, u"2024-05-13"_s,
                         u"2024-05-19"_s, u"1001"_s);
        QTRY_VERIFY(path.has_value());
        // The appointments were loaded once for two presses, which is the proof that the second
        // one started nothing.
        QCOMPARE(f.count(u"getStatsCaseHoraireRevenus_V1.php"_s), 1);
        // The overlay may still be there when the callback runs, so its removal is awaited.
        QTRY_VERIFY(!screen.findChild<LoadingOverlay *>(u"mileageOverlay"_s));
        if (written) {
            QCOMPARE(*path, f.documentsFile(mileageFileName));
            QCOMPARE(system.openedFiles, (QList<QPair<QString, QString>>{{*path, u"text/csv"_s}}));
        } else {
            // The callback runs on failure too, with an empty path in place of the file's.
            QCOMPARE(*path, QString());
            QDialog *alert = nullptr;
            // The dialog may appear after the callback, so the lookup is repeated until it returns
            // one. The inner parentheses make the assignment the tested value.
            QTRY_VERIFY((alert = UiHelpers::shownDialog()));
            QCOMPARE(UiHelpers::labelText(alert, u"dialogTitle"_s), u"Adresse invalide pour:"_s);
            QCOMPARE(UiHelpers::labelText(alert, u"dialogMessage"_s), u"\nA Nom"_s);
            UiHelpers::answer(u"fermer"_s);
            QVERIFY(system.openedFiles.isEmpty());
        }
    }
};

QTEST_MAIN(TestMileageExport)
#include "tst_mileageexport.moc"
