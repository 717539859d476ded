/*
 * Runs the record types against JSON written in the tests: what comes in as a list of objects must
 * give the expected texts in the expected fields, and what goes out must carry the same keys in
 * the same order. Most tests build a reply as bytes, decode it with a record's listFromJson and
 * compare getters or whole records; several feed the same bytes through listStream and demand the
 * same result. A table slot, named with _data, fills rows that the slot of the same name then
 * fetches one at a time. Last come the display texts, the lookups by name or id, and the reply
 * that holds distances.
 */
#include <QtTest>

#include <simdjson.h>

#include "foundation/core/lookups.h"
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

namespace
{

// Empty parts are skipped, so a doubled blank or one left at the join of two string literals gives
// no empty key. Each literal of a key list but the last must still end with a blank, or the keys
// on either side of the join would fuse into one.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Takes the keys from the pairs toJson returns, in that order and with repeats kept, so a
// comparison with a typed list catches a key that is moved, doubled or left out.
template <class R> QStringList toJsonKeys(const R &record)
{
    QStringList keys;
    for (const auto &field : record.toJson())
        keys.append(field.first);
    return keys;
}

// The reply fed to listStream in pieces of chunk bytes, as it would come.
template <class R> Result<QList<R>> readAsItComes(const QByteArray &reply, qsizetype chunk)
{
    // The stream is told the full length before it gets a byte.
    const std::unique_ptr<RecordListStream<R>> stream = R::listStream(reply.size());
    // Each piece is a view into reply, not a copy, so reply must outlive the calls to feed. The
    // last piece is cut to what is left: 12 bytes with a chunk of 5 go in as 5, 5 and 2. A chunk
    // of zero would never advance; an empty reply feeds nothing and goes straight to finish.
    for (qsizetype at = 0; at < reply.size(); at += chunk)
        stream->feed(QByteArrayView(reply).sliced(at, std::min(chunk, reply.size() - at)));
    return stream->finish();
}

// Decodes through the list reader, the object being wrapped in brackets, so a single record
// follows the same path as a full reply. The text must hold one object: with two, separated by a
// comma, the second would be dropped unseen.
template <class R> R decodeOne(const QByteArray &objectText)
{
    auto list = R::listFromJson('[' + objectText + ']');
    // There is no record to hand back on failure, so the whole test program stops here with the
    // reason. A test that expects a failure must therefore call listFromJson itself.
    if (!list)
        qFatal("decode failed: %s", qPrintable(list.errorText()));
    return list->first();
}

// The key lists as the service documents them, typed out independently of
// the record declarations so a renamed or moved field shows.
const char *const caseHoraireKeys =
    "typeCase idCaseHoraire idClient prenomClient nomClient idAnimal nomAnimal nomFr idStatut dateJour dateJourYear "
    "dateJourMonth dateJourDay hreDebut hreFin idSoins codeSoins descFr idEspece proprioPresent couleur descCouleur "
    "prenomToiletteur nomToiletteur note codeDifficulte codeDegriffe tel telCell telMaison tarifExtra soinsTempsExtra "
    "tarifEstime tarifDeBase tempsDeBase noteClient noteClient2 noteClient3 noteClient4 idToiletteur codeToiletteur "
    "codeDisplay noteRDV prixFinal prixAvTx tauxTPS tauxTVQ adresseDep courriel descSoins idRecu noteAnimal "
    "descSoinsExtras codeSoinsExtras montantExtras dureeExtras borderColor soinsBorderColor raceBorderColor image1 "
    "image2 typePaiement tip";

} // namespace

// QtTest finds the private slots through the meta-object and runs them in the order declared. A
// slot ending in _data is not a test of its own: it is called first to fill the table of the slot
// whose name it extends, so the two names must stay in step.
class TestRecords : public QObject
{
    Q_OBJECT
private slots:
    void keysInOrder_data();
    void keysInOrder();
    void caseHoraireLeavesOutRecuNumber();
    void numberTexts_data();
    void numberTexts();
    void missingAndNullGiveEmpty();
    void oddValuesKeepTheList_data();
    void oddValuesKeepTheList();
    void notJsonFailsInFrench_data();
    void notJsonFailsInFrench();
    void unknownKeysIgnoredAndLastDuplicateWins();
    void strictRecordsFailWholeReply_data();
    void strictRecordsFailWholeReply();
    void listTexts_data();
    void listTexts();
    void strictListTexts_data();
    void strictListTexts();
    void textsStandAlone();
    void longReplies_data();
    void longReplies();
    void failedPieceLeavesNothing();
    void escapesInOnePieceOnly_data();
    void escapesInOnePieceOnly();
    void roundTrip();
    void texts();
    void lookups();
    void paramsEmptiness_data();
    void paramsEmptiness();
    void distanceReply_data();
    void distanceReply();
};

// One row per record type, each with three lists: the keys the type declares, those typed here,
// and those an empty record writes. An empty record is enough because fields without a value are
// written too.
void TestRecords::keysInOrder_data()
{
    QTest::addColumn<QStringList>("actual");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("written");

    // The typed list comes last in the call, where its long text reads best, but goes second into
    // the row. The order of the << operators must follow the addColumn calls, not the parameters.
    auto row = [](const char *name, QStringList actual, QStringList written, const char *expected) {
        QTest::newRow(name) << actual << words(expected) << written;
    };
    row("CaseHoraire", CaseHoraire::jsonKeys(), toJsonKeys(CaseHoraire()), caseHoraireKeys);
    row("ClientInfo", ClientInfo::jsonKeys(), toJsonKeys(ClientInfo()),
        "idClient prenomClient nomClient telMaison telCell note courriel codeSMS actif creePar dateCreation "
        "rappelAutorise adresseDep note2 note3 note4 anniversaire animaux disableWeb balance");
    row("AnimalInfo", AnimalInfo::jsonKeys(), toJsonKeys(AnimalInfo()),
        "idAnimal idClient nomAnimal idRace nomRace idEspece nomEspece soinsTempsExtra tarifExtra codeDifficulte "
        "codeDegriffe dateRappel rappelAutorise rappelAEnvoyer toiletteurPref note tempsEstime tarifEstime actif "
        "anniversaireAnimal image1 image2");
    row("AnimalClientInfo", AnimalClientInfo::jsonKeys(), toJsonKeys(AnimalClientInfo()),
        "idClient prenomClient nomClient telMaison telCell tel noteClient courriel actif adresseDep noteClient2 "
        "noteClient3 noteClient4 anniversaireClient idAnimal nomAnimal idRace nomRace idEspece nomEspece "
        "toiletteurPref noteAnimal tempsEstime tarifEstime anniversaireAnimal");
    row("AttenteInfo", AttenteInfo::jsonKeys(), toJsonKeys(AttenteInfo()),
        "idAttente idToiletteur idAnimal idClient idSoins prenomToiletteur dateInscription noteDispo codeDisplay "
        "codeSoins descSoins nomRace nomAnimal prenomClient nomClient telMaison telCell courriel adresse tarifEstime "
        "tempsEstime noteClient1 noteClient2 noteClient3 noteClient4 tel statut idCase dateJourCase hreDebutCase");
    row("SoinsInfo", SoinsInfo::jsonKeys(), toJsonKeys(SoinsInfo()),
        "idSoins codeSoins codeDisplay soinsTempsExtra tarifExtra idEspece nomEspece toiletteurs descSoins "
        "descSoinsWeb nonUtilise tarifAbsolu tempsAbsolu dispoWeb allRaces isExtra idSoinsParent");
    row("SoinsExtraInfo", SoinsExtraInfo::jsonKeys(), toJsonKeys(SoinsExtraInfo()),
        "idSoinsExtra idCaseHoraire descSoinsExtra codeSoinsExtra montantSoinsExtra dureeSoinsExtra");
    row("RaceInfo", RaceInfo::jsonKeys(), toJsonKeys(RaceInfo()),
        "idRace idEspece nomEspece nomRaceFr nomRaceEn idTaille nomTaille codeTaille tempsExtra tarifExtra actif "
        "soins");
    row("EspeceInfo", EspeceInfo::jsonKeys(), toJsonKeys(EspeceInfo()), "idEspece nomEspece");
    row("TailleInfo", TailleInfo::jsonKeys(), toJsonKeys(TailleInfo()), "idTaille taille codeTaille idEspece espece");
    // Tailles has a capital where its neighbours have none. The lists are compared with case, so
    // it must stay as typed.
    row("ToiletteurInfo", ToiletteurInfo::jsonKeys(), toJsonKeys(ToiletteurInfo()),
        "idToiletteur prenomToiletteur nomToiletteur telMaison telCell courriel blocHoraire actif idSalon Tailles "
        "codeToiletteur codeSoinsToiletteur dispoWebToiletteur");
    row("StatutInfo", StatutInfo::jsonKeys(), toJsonKeys(StatutInfo()), "idStatut statut couleur descCouleur ordre");
    row("TypeCaseInfo", TypeCaseInfo::jsonKeys(), toJsonKeys(TypeCaseInfo()), "idTypeCase typeCase");
    row("ModeleHoraireInfo", ModeleHoraireInfo::jsonKeys(), toJsonKeys(ModeleHoraireInfo()),
        "idModeleHoraire nomModele idToiletteur prenomToiletteur nomToiletteur typeModele descModeleFr hreDebutDim "
        "hreFinDim hreDebutLun hreFinLun hreDebutMar hreFinMar hreDebutMer hreFinMer hreDebutJeu hreFinJeu "
        "hreDebutVen hreFinVen hreDebutSam hreFinSam");
    row("ModeleHoraireItemInfo", ModeleHoraireItemInfo::jsonKeys(), toJsonKeys(ModeleHoraireItemInfo()),
        "idModeleHoraireItem idModeleHoraire typeCase hreDebut hreFin jourSemaine descFr");
    row("ParamAppInfo", ParamAppInfo::jsonKeys(), toJsonKeys(ParamAppInfo()),
        "heureRappel noTPS tauxNegTPS noTVQ tauxNegTVQ nomSalon urlRdv nbJourRetroAndro nbJourRetroWin "
        "afficherAdresse noTVH msgRappel msgTermine msgConfirmation msgLegende tauxTVH tauxTPS tauxTVQ hreOuverture "
        "hreFermeture htmlListRdv urlLogo adresseInitiale labelNote1 labelNote2 labelNote3 labelNote4 password idkey "
        "token htmlRecu borderBlack borderRed borderYellow borderOrange borderTurquoise borderGreen borderBlue msg1 "
        "msg2 htmlRDV rdvCondition idSalon telSalon nomDb googleBusiness facebookId clickCancel paypalId noteRedir");
    row("DepenseInfo", DepenseInfo::jsonKeys(), toJsonKeys(DepenseInfo()),
        "idDepense descDepense dateDepense idCatDepense montantDepense montantTps montantTvq montantTotal adresseDep "
        "adresseDest retourDomicile km refNum image1 image2");
    row("CatDepenseInfo", CatDepenseInfo::jsonKeys(), toJsonKeys(CatDepenseInfo()),
        "idCatDepense descCatDepense compteComptable");
    row("RequeteInfo", RequeteInfo::jsonKeys(), toJsonKeys(RequeteInfo()),
        "idRequete titreRequete descRequete requeteSql colEntetes param1 param2 param3 param4 param5 param6");
}

// Compares both the declared keys and the written ones with the typed list, so a record whose two
// sides drift apart fails even when one of them is still right.
void TestRecords::keysInOrder()
{
    QFETCH(QStringList, actual);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, written);
    QCOMPARE(actual, expected);
    // CaseHoraire reads one key that it does not write, so its written list is one shorter than
    // the declared one. The row still checks the declared keys; caseHoraireLeavesOutRecuNumber
    // checks the written ones.
    if (QByteArray(QTest::currentDataTag()) != "CaseHoraire")
        QCOMPARE(written, expected);
}

void TestRecords::caseHoraireLeavesOutRecuNumber()
{
    QStringList expected = words(caseHoraireKeys);
    // Fixes the length of the typed list, so that taking idRecu out below is known to leave 62
    // keys.
    QCOMPARE(expected.size(), 63);
    expected.removeOne(QStringLiteral("idRecu"));
    const CaseHoraire slot = decodeOne<CaseHoraire>(R"({"idRecu":"3001","tip":"2.00","typeCase":"1"})");
    // The field is read from the reply and kept in the record: toJson alone passes over it.
    QCOMPARE(slot.idRecu(), QStringLiteral("3001"));
    QCOMPARE(toJsonKeys(slot), expected);
    QCOMPARE(slot.toJson().size(), 62);
    // tip is the last declared key. Finding it last with its own value shows that passing over
    // idRecu did not shift the values against the keys or lose the end of the list.
    QCOMPARE(slot.toJson().last(), (QPair<QString, QString>(QStringLiteral("tip"), QStringLiteral("2.00"))));
}

void TestRecords::numberTexts_data()
{
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << QByteArray("12") << QStringLiteral("12");
    QTest::newRow("negative integer") << QByteArray("-3") << QStringLiteral("-3");
    QTest::newRow("fraction") << QByteArray("9.5") << QStringLiteral("9.5");
    QTest::newRow("whole with fraction mark") << QByteArray("10.0") << QStringLiteral("10.0");
    QTest::newRow("exponent") << QByteArray("1e2") << QStringLiteral("100.0");
    QTest::newRow("negative rate") << QByteArray("-0.05") << QStringLiteral("-0.05");
    QTest::newRow("tax rate") << QByteArray("0.09975") << QStringLiteral("0.09975");
    // This long literal is nearest to the same double as 0.1, so the shortest text wins over the
    // digits received.
    QTest::newRow("shortest form") << QByteArray("0.1000000000000000055511151231257827") << QStringLiteral("0.1");
    QTest::newRow("small exponent") << QByteArray("1.5e-3") << QStringLiteral("0.0015");
    QTest::newRow("trailing zeros dropped") << QByteArray("0.0500") << QStringLiteral("0.05");
    QTest::newRow("minus zero") << QByteArray("-0.00") << QStringLiteral("-0.0");
    QTest::newRow("fifteen digits") << QByteArray("12345678901234.50") << QStringLiteral("12345678901234.5");
    QTest::newRow("seventeen digits") << QByteArray("0.30000000000000004") << QStringLiteral("0.30000000000000004");
    // A double carries at most 17 significant digits, so the 18 given here are rounded to
    // 123456789.12345679.
    QTest::newRow("rounded long fraction") << QByteArray("123456789.123456789") << QStringLiteral("123456789.12345679");
    // Small values are written out in full, with all their zeros, and not with an exponent.
    QTest::newRow("tiny fraction") << QByteArray("0.000000000000000000001")
                                   << QStringLiteral("0.000000000000000000001");
    // This is 2 to the 53rd plus 1, which no double holds. Read as a double it would end in 2, so
    // the row shows that whole numbers do not pass through one.
    QTest::newRow("large integer") << QByteArray("9007199254740993") << QStringLiteral("9007199254740993");
    QTest::newRow("zero") << QByteArray("0") << QStringLiteral("0");
    QTest::newRow("minus zero, whole") << QByteArray("-0") << QStringLiteral("-0");
    QTest::newRow("eighteen digits") << QByteArray("-999999999999999999") << QStringLiteral("-999999999999999999");
    // One more than the largest signed 64-bit integer. It and the longer ones below must keep
    // their digits, neither wrapping round nor turning into a rounded double.
    QTest::newRow("nineteen digits") << QByteArray("9223372036854775808") << QStringLiteral("9223372036854775808");
    QTest::newRow("past 64 bits") << QByteArray("123456789012345678901") << QStringLiteral("123456789012345678901");
    QTest::newRow("past 64 bits, negative")
        << QByteArray("-123456789012345678901") << QStringLiteral("-123456789012345678901");
    QTest::newRow("true") << QByteArray("true") << QStringLiteral("true");
    QTest::newRow("false") << QByteArray("false") << QStringLiteral("false");
    // A JSON string is not treated as a number even if it looks like one: the blanks, the leading
    // zero and the trailing zero all stay.
    QTest::newRow("string kept as is") << QByteArray("\" 09.50 \"") << QStringLiteral(" 09.50 ");
    QTest::newRow("escaped string") << QByteArray(R"("l\u00e9a\n\"x\"")") << QStringLiteral("léa\n\"x\"");
    // An array given for a text field becomes compact JSON: the blank after the comma goes, while
    // the quotes round the inner text stay.
    QTest::newRow("array as its text") << QByteArray("[1, \"a\"]") << QStringLiteral("[1,\"a\"]");
    // What JSON allows though no double or no UTF-16 text holds it.
    const QString r(QChar(0xFFFD));
    // Too large for a finite double, so the literal is kept letter for letter. The next row shows
    // that its capital E and plus sign are kept as well.
    QTest::newRow("past the doubles' range") << QByteArray("1e400") << QStringLiteral("1e400");
    QTest::newRow("negative, past the range") << QByteArray("-2.5E+400") << QStringLiteral("-2.5E+400");
    // Half a surrogate pair is not valid UTF-16 on its own, so it becomes U+FFFD, the replacement
    // character, and the record still reads.
    QTest::newRow("unpaired high surrogate") << QByteArray(R"("\ud800")") << r;
    // Just the lone half is replaced: the b and the escaped line break after it are decoded as
    // usual.
    QTest::newRow("unpaired low surrogate, then an escape")
        << QByteArray(R"("a\uDC00b\n")") << QStringLiteral("a") + r + QStringLiteral("b\n");
    // The first half has no partner before it and is replaced, but the high half that follows
    // pairs with the low one after it and gives the dog. A reader that skipped both of the first
    // two escapes would lose it.
    QTest::newRow("pair the wrong way round") << QByteArray(R"("\udc36\ud83d\udc36")") << r + QStringLiteral("🐶");
    // The second escape is an ordinary letter, not the low half the first one needs. It must come
    // out as A and not be swallowed with the half before it.
    QTest::newRow("high surrogate before a plain escape") << QByteArray(R"("\ud83d\u0041")") << r + QStringLiteral("A");
    // Replacement works inside an array's text too, and the result holds the character itself, not
    // an escape for it. The blanks inside the brackets go.
    QTest::newRow("array holding them") << QByteArray(R"([ "\ud800", 1 ])")
                                        << QStringLiteral("[\"") + r + QStringLiteral("\",1]");
    QTest::newRow("array holding a huge number")
        << QByteArray("[1e400, {\"a\": 2}]") << QStringLiteral("[1e400,{\"a\":2}]");
}

// Each literal goes through three record types, in a time, a tax rate and a distance field, since
// the rule must be the same for all three. The literal is placed in the object without quotes of
// its own, so the rows decide whether it is a number or a string.
void TestRecords::numberTexts()
{
    QFETCH(QByteArray, literal);
    QFETCH(QString, text);
    const CaseHoraire slot = decodeOne<CaseHoraire>("{\"hreDebut\":" + literal + "}");
    QCOMPARE(slot.hreDebut(), text);
    const ParamAppInfo params = decodeOne<ParamAppInfo>("{\"tauxTPS\":" + literal + "}");
    QCOMPARE(params.tauxTPS(), text);
    const DepenseInfo depense = decodeOne<DepenseInfo>("{\"km\":" + literal + "}");
    QCOMPARE(depense.km(), text);
}

// One odd value anywhere in one record (a known key, an unknown one, a key
// itself, a strict record's text) loses nothing of the list.
void TestRecords::oddValuesKeepTheList_data()
{
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<QString>("nomClient"); // of the odd record
    const QString r(QChar(0xFFFD));
    // The odd half sits between ordinary letters, so the row also shows that the text before and
    // after it survives.
    QTest::newRow("text of a field") << QByteArray(R"("nomClient":"Ro\ud800y")")
                                     << QStringLiteral("Ro") + r + QStringLiteral("y");
    QTest::newRow("number of a field") << QByteArray(R"("nomClient":1e400)") << QStringLiteral("1e400");
    // A value under an unknown key is not stored, yet the parser still has to get past it. Neither
    // a lone surrogate nor a number out of range there may fail the record.
    QTest::newRow("text of an unknown key")
        << QByteArray(R"("autre":"\udfff","nomClient":"Roy")") << QStringLiteral("Roy");
    QTest::newRow("number of an unknown key")
        << QByteArray(R"("autre":[-1e999],"nomClient":"Roy")") << QStringLiteral("Roy");
    // A key with a lone surrogate matches no field, so it is passed over like another unknown key
    // and the one after it is still read.
    QTest::newRow("an unknown key itself") << QByteArray(R"("a\ud800":1,"nomClient":"Roy")") << QStringLiteral("Roy");
}

void TestRecords::oddValuesKeepTheList()
{
    QFETCH(QByteArray, member);
    QFETCH(QString, nomClient);
    QByteArray reply = "[";
    // Three clients, the middle one odd. The third shows that reading goes on in the right place
    // after the odd value.
    for (int i = 0; i < 3; ++i)
        reply += R"({"idClient":")" + QByteArray::number(i) + R"(",)" +
                 (i == 1 ? member : QByteArray(R"("nomClient":"Roy")")) + R"(,"prenomClient":"Léa"},)";
    reply.chop(1);
    reply += ']';
    const auto clients = ClientInfo::listFromJson(reply);
    QVERIFY2(clients.ok(), qPrintable(clients.errorText()));
    QCOMPARE(clients->size(), 3);
    QCOMPARE(clients->at(1).nomClient(), nomClient);
    QCOMPARE(clients->at(2).prenomClient(), QStringLiteral("Léa"));
    QCOMPARE(readAsItComes<ClientInfo>(reply, 5).value(), clients.value());

    // A strict record's text is still a text.
    QByteArray type = R"([{"idTypeCase":"-3","typeCase":"%1"}])";
    // A strict record demands that its fields be strings, not that the strings be perfect: the
    // lone half is replaced here as well.
    const auto types = TypeCaseInfo::listFromJson(type.replace("%1", R"(D\ud800ner)"));
    QVERIFY2(types.ok(), qPrintable(types.errorText()));
    QCOMPARE(types->first().typeCase(), QStringLiteral("D") + QChar(0xFFFD) + QStringLiteral("ner"));
}

// A reply that is no JSON at all still fails whole, said in French: none of
// the parser's own English words show.
void TestRecords::notJsonFailsInFrench_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("why");
    // The C++ escape stops at y, which is no hexadecimal digit, so the byte in the text is 1,
    // followed by an ordinary y. JSON wants such characters escaped.
    QTest::newRow("a raw control character in a text")
        << QByteArray("[{\"nomClient\":\"Ro\x01y\"}]") << QStringLiteral("un texte contient un caractère de contrôle");
    QTest::newRow("a text never closed") << QByteArray(R"([{"nomClient":"Roy)")
                                         << QStringLiteral("un texte est ouvert mais jamais fermé");
    // The brackets match, so depth alone makes this fail.
    QTest::newRow("nested too deep") << "[{\"nomClient\":" + QByteArray(2000, '[') + QByteArray(2000, ']') + "}]"
                                     << QStringLiteral("le JSON est imbriqué trop profondément");
    QTest::newRow("a malformed escape") << QByteArray(R"([{"nomClient":"R\xoy"}])")
                                        << QStringLiteral("un texte contient un échappement invalide");
    // JSON allows no leading zero before another digit, with or without a sign. It is refused, not
    // read as 1.
    QTest::newRow("a malformed number") << QByteArray(R"([{"nomClient":01}])")
                                        << QStringLiteral("un nombre est mal écrit");
    QTest::newRow("a negative with a leading zero")
        << QByteArray(R"([{"nomClient":-05}])") << QStringLiteral("un nombre est mal écrit");
    QTest::newRow("a sign alone") << QByteArray(R"([{"nomClient":-}])") << QStringLiteral("un nombre est mal écrit");
    // The fault lies two levels down in a value that is not stored. Passing over a value does not
    // mean accepting bad JSON in it.
    QTest::newRow("a key that is no text, in a value no field reads")
        << QByteArray(R"([{"nomClient":"Roy","autre":[1,{cle}]}])")
        << QStringLiteral("le texte n'est pas du JSON bien formé");
    // The object is complete but the list is never closed. A reply cut between two objects must
    // not pass for a shorter list.
    QTest::newRow("cut short") << QByteArray(R"([{"nomClient":"Roy"})")
                               << QStringLiteral("la réponse s'arrête au milieu d'une liste ou d'un objet");
}

void TestRecords::notJsonFailsInFrench()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, why);
    const auto clients = ClientInfo::listFromJson(reply);
    QVERIFY(!clients.ok());
    // The kind sets text that is no JSON apart from well-formed JSON of the wrong type, which
    // strictRecordsFailWholeReply expects as Kind::Type.
    QCOMPARE(clients.error().kind, ServiceError::Kind::Json);
    QCOMPARE(clients.errorText(), QStringLiteral("JSON invalide: ") + why);
    // Looks for each of the parser's messages in the French one. Code 0 is left out, as it stands
    // for success.
    for (int code = 1; code < simdjson::NUM_ERROR_CODES; ++code) {
        const QString english = QString::fromLatin1(simdjson::error_message(simdjson::error_code(code)));
        QVERIFY2(!clients.errorText().contains(english), qPrintable(english));
    }
}

void TestRecords::missingAndNullGiveEmpty()
{
    const CaseHoraire slot = decodeOne<CaseHoraire>(R"({"idStatut":null})");
    // One field is null and the others are absent; both must give the same record as empty().
    QCOMPARE(slot, CaseHoraire::empty());
    for (const auto &field : slot.toJson())
        QVERIFY2(field.second.isEmpty(), qPrintable(field.first));
    const ClientInfo client = decodeOne<ClientInfo>(R"({"idClient":"7","prenomClient":"Léa"})");
    // QString compares a null string and an empty one as equal, so these checks hold for either
    // form.
    QCOMPARE(client.balance(), QString());
    QCOMPARE(client.prenomClient(), QStringLiteral("Léa"));
}

void TestRecords::unknownKeysIgnoredAndLastDuplicateWins()
{
    // Keys in another order than ours, unknown keys and a repeated key.
    const RaceInfo race = decodeOne<RaceInfo>(
        R"({"soins":"[BAIN]","autre":{"x":1},"idRace":"3","nomRaceFr":"Caniche","idRace":"4","Soins":"no"})");
    // The key comes twice, with 3 and then 4, and the later value stays.
    QCOMPARE(race.idRace(), QStringLiteral("4"));
    // Soins with a capital is another key, and so unknown: had case been ignored, its later "no"
    // would have replaced this text.
    QCOMPARE(race.soins(), QStringLiteral("[BAIN]"));
    QCOMPARE(race.nomRaceFr(), QStringLiteral("Caniche"));
    // An empty text wins over an earlier one as any other would.
    const CaseHoraire slot =
        decodeOne<CaseHoraire>(R"({"nomClient":"Roy","tel":"","nomAnimal":"Moka","nomClient":"","tel":"5"})");
    // The two repeated keys go opposite ways: nomClient from Roy to empty, tel from empty to 5.
    // Treating an empty text as no value would leave Roy here.
    QCOMPARE(slot.nomClient(), QString());
    QCOMPARE(slot.tel(), QStringLiteral("5"));
    QCOMPARE(slot.nomAnimal(), QStringLiteral("Moka"));
}

// The texts of a record share one buffer and are widened sixteen bytes at a
// time while plain ASCII: every kind of text must still read as itself, and
// as QString::fromUtf8 would read it, wherever it falls.
void TestRecords::listTexts_data()
{
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("\"Filou\"") << QStringLiteral("Filou");
    QTest::newRow("eight ascii bytes") << QByteArray("\"Tremblay\"") << QStringLiteral("Tremblay");
    QTest::newRow("accent past a word") << QByteArray("\"Gabrielle Côté\"") << QStringLiteral("Gabrielle Côté");
    // Eight ASCII bytes come first, so the two bytes of the accent start at offset 8, counting
    // from zero.
    QTest::newRow("accent at byte eight") << QByteArray("\"abcdefghé\"") << QStringLiteral("abcdefghé");
    QTest::newRow("beyond latin-1") << QByteArray("\"Œuf\"") << QStringLiteral("Œuf");
    // One character of four bytes in UTF-8 but two units in UTF-16, so the length in units matches
    // neither the bytes nor the letters. The escaped pair below must give the same text.
    QTest::newRow("surrogate pair") << QByteArray("\"chien 🐶\"") << QString::fromUtf8("chien \xF0\x9F\x90\xB6");
    QTest::newRow("escaped accent") << QByteArray(R"("L\u00e9a")") << QStringLiteral("Léa");
    QTest::newRow("escaped surrogate pair") << QByteArray(R"("\ud83d\udc36")") << QString::fromUtf8("\xF0\x9F\x90\xB6");
    QTest::newRow("long") << QByteArray("\"Préfère les rendez-vous du matin, appeler la veille svp\"")
                          << QStringLiteral("Préfère les rendez-vous du matin, appeler la veille svp");
    // Exactly one block of sixteen with nothing left over; the next row leaves one byte for
    // whatever handles the tail.
    QTest::newRow("sixteen ascii bytes") << QByteArray("\"abcdefghijklmnop\"") << QStringLiteral("abcdefghijklmnop");
    QTest::newRow("seventeen ascii bytes")
        << QByteArray("\"abcdefghijklmnopq\"") << QStringLiteral("abcdefghijklmnopq");
    QTest::newRow("accent at byte sixteen")
        << QByteArray("\"abcdefghijklmnopé\"") << QStringLiteral("abcdefghijklmnopé");
    // The two bytes of the accent lie at offsets 15 and 16, on either side of the block's edge.
    // Widening the first sixteen bytes as ASCII would break it in half.
    QTest::newRow("accent at byte fifteen") << QByteArray("\"abcdefghijklmnoé\"") << QStringLiteral("abcdefghijklmnoé");
    // The expected text is whatever fromUtf8 makes of these bytes, so for a mark at the start, as
    // for one further on, the reader has to agree with Qt.
    QTest::newRow("byte-order mark first") << QByteArray("\"\uFEFFabc\"") << QString::fromUtf8("\uFEFFabc");
    QTest::newRow("byte-order mark at byte sixteen")
        << QByteArray("\"abcdefghijklmnop\uFEFF\"") << QString::fromUtf8("abcdefghijklmnop\uFEFF");
    QTest::newRow("accent first") << QByteArray("\"Éric\"") << QStringLiteral("Éric");
    // Text that starts with an accent and then has more than sixteen ASCII bytes: the letters
    // after the accent must not be lost or shifted.
    QTest::newRow("accent then seventeen ascii bytes")
        << QByteArray("\"éabcdefghijklmnopq\"") << QStringLiteral("éabcdefghijklmnopq");
    // Sixteen letters take 32 bytes, so bytes and UTF-16 units differ by a factor of two over more
    // than one block.
    QTest::newRow("two-byte letters past sixteen bytes")
        << QByteArray("\"éèêëàâäôöûüùçîïÉ\"") << QStringLiteral("éèêëàâäôöûüùçîïÉ");
    // U+0080 and U+07FF are the lowest and highest characters that UTF-8 writes in two bytes.
    QTest::newRow("edges of the two-byte letters")
        << QByteArray("\"\u0080a\u07FF\"") << QString::fromUtf8("\u0080a\u07FF");
    QTest::newRow("two-byte then three-byte") << QByteArray("\"dé€ja\"") << QStringLiteral("dé€ja");
    // The single row without quotes: the number has its trailing zero dropped, so the text stored
    // is not the text received.
    QTest::newRow("number") << QByteArray("12.50") << QStringLiteral("12.5");
}

void TestRecords::listTexts()
{
    QFETCH(QByteArray, literal);
    QFETCH(QString, text);
    // The value, then itself again, then others, then itself once more.
    const QList<QByteArray> values = {literal, literal, "\"autre\"", "\"Côté\"", literal};
    QByteArray reply = "[";
    for (const QByteArray &value : values)
        reply += "{\"nomClient\":" + value + ",\"tel\":" + value + "},";
    // Drops the comma after the last object, which JSON does not allow before the closing bracket.
    reply.chop(1);
    reply += ']';
    const auto list = CaseHoraire::listFromJson(reply);
    QVERIFY2(list.ok(), qPrintable(list.errorText()));
    QCOMPARE(list->size(), values.size());
    // These three places hold the row's value: first in the list, straight after an equal one, and
    // after two different ones. Both fields of an object hold the same value, so one must not
    // spoil the other.
    for (int i : {0, 1, 4}) {
        QCOMPARE(list->at(i).nomClient(), text);
        QCOMPARE(list->at(i).tel(), text);
        // Ended as every QString is, for what reads up to the '\0'.
        QCOMPARE(list->at(i).nomClient().utf16()[text.size()], u'\0');
        QCOMPARE(list->at(i).tel().utf16()[text.size()], u'\0');
    }
    QCOMPARE(list->at(2).nomClient(), QStringLiteral("autre"));
    QCOMPARE(list->at(3).nomClient(), QStringLiteral("Côté"));
}

// A strict record reads the same texts; an escaped one is widened from the
// parser's own buffer, not from the reply.
void TestRecords::strictListTexts_data()
{
    // Same rows as the lenient test, so a case added there is tried on strict records too.
    listTexts_data();
}

void TestRecords::strictListTexts()
{
    QFETCH(QByteArray, literal);
    QFETCH(QString, text);
    // The number row would fail the whole list, as strict records refuse numbers, so it is skipped
    // and not counted as a failure.
    if (!literal.startsWith('"'))
        QSKIP("a strict record takes texts only");
    QByteArray reply = "[";
    // Both keys are given in each object, as a strict record fails when one is missing. The value
    // in the middle differs, so the third object does not follow an equal one.
    for (const QByteArray &value : {literal, QByteArray("\"Dîner\""), literal})
        reply += "{\"idTypeCase\":" + value + ",\"typeCase\":" + value + "},";
    reply.chop(1);
    reply += ']';
    const auto list = TypeCaseInfo::listFromJson(reply);
    QVERIFY2(list.ok(), qPrintable(list.errorText()));
    QCOMPARE(list->size(), 3);
    for (int i : {0, 2}) {
        QCOMPARE(list->at(i).idTypeCase(), text);
        QCOMPARE(list->at(i).typeCase(), text);
        QCOMPARE(list->at(i).typeCase().utf16()[text.size()], u'\0');
    }
    QCOMPARE(list->at(1).typeCase(), QStringLiteral("Dîner"));
}

// The fields of a record lie in one buffer: each must still act as a QString
// of its own when changed, copied, or kept after its record is gone.
void TestRecords::textsStandAlone()
{
    auto decoded = CaseHoraire::listFromJson(
        R"([{"nomClient":"Côté","nomAnimal":"Filou","tel":"4505550000","noteRDV":"Coupe"},{"nomAnimal":"Moka"}])");
    QVERIFY2(decoded.ok(), qPrintable(decoded.errorText()));
    // Moved out and held in an optional so that reset() can destroy the list, and the records with
    // it, while the copies taken from them live on.
    std::optional<QList<CaseHoraire>> list = std::move(decoded).value();
    // A reference into the list, so the setters below change the stored record. It must not be
    // used once the list is reset.
    CaseHoraire &slot = (*list)[0];
    // Taken before the neighbouring fields change, so it also has to withstand the writes to them.
    QString kept = slot.nomAnimal();
    slot.setNomClient(slot.nomClient() +
                      QStringLiteral(" et fils")); // runs into its neighbour's place unless it detaches
    // Changes the first three characters in a copy and stores the result: the length stays the
    // same, but the neighbours must not see the new digits.
    slot.setTel(slot.tel().replace(0, 3, QStringLiteral("514")));
    QCOMPARE(slot.nomClient(), QStringLiteral("Côté et fils"));
    QCOMPARE(slot.nomAnimal(), QStringLiteral("Filou"));
    QCOMPARE(slot.tel(), QStringLiteral("5145550000"));
    QCOMPARE(slot.noteRDV(), QStringLiteral("Coupe"));
    QCOMPARE(list->at(1).nomAnimal(), QStringLiteral("Moka"));
    QCOMPARE(list->at(1).nomClient(), QString());

    QString last = list->at(1).nomAnimal();
    // Destroys the records. The two copies have to keep alive whatever memory their characters lie
    // in.
    list.reset();
    QCOMPARE(kept, QStringLiteral("Filou"));
    // Now the only holder of its buffer: it may grow in place.
    kept += QStringLiteral(" le chat");
    last.append(QString(200, QLatin1Char('x')));
    QCOMPARE(kept, QStringLiteral("Filou le chat"));
    QCOMPARE(kept.utf16()[kept.size()], u'\0');
    // The 4 letters of Moka and 200 more.
    QCOMPARE(last.size(), 204);
    QVERIFY(last.startsWith(QStringLiteral("Mokax")));
}

// A reply of a few megabytes is read in pieces cut between objects: a cut
// that falls in a text or a nested value, or a fault anywhere, must give the
// same records or the same error as one object at a time would. Read as it
// comes, in pieces of any size, it gives what it gives held whole.
void TestRecords::longReplies_data()
{
    QTest::addColumn<QByteArray>("object"); // %1 stands for the object's number
    QTest::addColumn<QByteArray>("last");   // what ends the reply after the objects
    QTest::addColumn<QString>("error");     // "" when the reply reads
    QTest::addColumn<QByteArray>("first");  // what starts the reply
    // Two marks are filled at different times: %2, the note, when the row is built, and %1, the
    // object's number, when the reply is. The escapes, the bare numbers and the plain texts mean
    // that each object uses several ways of reading a value.
    const QByteArray slot = R"({"typeCase":"1","idCaseHoraire":"%1","nomClient":"C\u00f4t\u00e9","idStatut":3,)"
                            R"("hreDebut":8.5,"noteRDV":"%2","couleur":"#90be6d","tip":"5.00"})";
    // Works on a copy, since replace changes the array it is called on and slot serves the later
    // rows too.
    auto with = [&](const char *note) { return QByteArray(slot).replace("%2", note); };
    QTest::newRow("plain") << with("Coupe courte") << QByteArray("]") << QString() << QByteArray("[");
    // The note looks like the end of one object and the start of the next. A cut looked for by
    // characters alone would fall inside it.
    QTest::newRow("text holding a cut") << with("a},{b} , {c") << QByteArray("]") << QString() << QByteArray("[");
    // Here the braces and commas are real JSON but belong to a nested value, so a cut between them
    // does not lie between two records.
    QTest::newRow("nested objects") << QByteArray(slot).replace(R"("%2")", R"("x","autre":[{"a":1}, {"b":[{}]}])")
                                    << QByteArray("]") << QString() << QByteArray("[");
    QTest::newRow("blanks between objects") << with("x") + "\n " << QByteArray("\n]\n") << QString() << QByteArray("[");
    // A comma is missing between two members of the final object, after 20000 good ones. Not one
    // of those may be returned.
    QTest::newRow("bad last object") << with("x") << QByteArray(R"({"tip":"1" "note":"2"}])")
                                     << QStringLiteral("JSON invalide: ") << QByteArray("[");
    // Well-formed JSON, but 3 is no record, and the error has to say so even when thousands of
    // objects came before it.
    QTest::newRow("not an object late") << with("x") << QByteArray("3]")
                                        << QStringLiteral("un élément de la liste n'est pas un objet JSON")
                                        << QByteArray("[");
    QTest::newRow("trailing text") << with("x") << QByteArray("] x") << QStringLiteral("JSON invalide: ")
                                   << QByteArray("[");
    QTest::newRow("byte-order mark") << with("x") << QByteArray("]") << QString() << QByteArray("\xEF\xBB\xBF [");
    // The reply opens as an object, and that is the error expected, although what follows the
    // first value under the key would not read either.
    QTest::newRow("not a list") << with("x") << QByteArray("]") << QStringLiteral("la réponse n'est pas une liste JSON")
                                << QByteArray("{\"a\":");
    QTest::newRow("unclosed list") << with("x") << QByteArray("") << QStringLiteral("JSON invalide: ")
                                   << QByteArray("[");
}

void TestRecords::longReplies()
{
    QFETCH(QByteArray, object);
    QFETCH(QByteArray, last);
    QFETCH(QString, error);
    QFETCH(QByteArray, first);
    const int count = 20000; // about 5 MB
    QByteArray reply = first;
    for (int i = 0; i < count; ++i)
        reply += QByteArray(object).replace("%1", QByteArray::number(i)) + ',';
    // A reply meant to read loses its last comma. The error rows keep it, which makes an ending
    // such as 3] one more element of the list.
    if (error.isEmpty())
        reply.chop(1);
    reply += last;

    const auto list = CaseHoraire::listFromJson(reply);
    // From thousands of pieces of 4093 bytes, through pieces of 1048583, to the whole reply in one
    // feed. The size of the pieces must not change the outcome.
    for (const qsizetype chunk : {qsizetype(4093), qsizetype(1 << 20) + 7, reply.size()}) {
        const auto streamed = readAsItComes<CaseHoraire>(reply, chunk);
        QCOMPARE(streamed.ok(), list.ok());
        if (list.ok())
            QVERIFY(streamed.value() == list.value());
        else
            QCOMPARE(streamed.errorText(), list.errorText());
    }
    if (!error.isEmpty()) {
        QVERIFY(!list.ok());
        QVERIFY2(list.errorText().contains(error), qPrintable(list.errorText()));
        return;
    }
    QVERIFY2(list.ok(), qPrintable(list.errorText()));
    QCOMPARE(list->size(), count);
    // Samples places 0, 1, 6666, 10000 and 19999. Each record must equal the same object decoded
    // alone, and the number in idCaseHoraire shows that none was lost, doubled or moved before it.
    for (int i : {0, 1, count / 3, count / 2, count - 1}) {
        const CaseHoraire alone = decodeOne<CaseHoraire>(QByteArray(object).replace("%1", QByteArray::number(i)));
        QCOMPARE(list->at(i), alone);
        QCOMPARE(list->at(i).idCaseHoraire(), QString::number(i));
    }
    QCOMPARE(list->at(count - 1).nomClient(), QStringLiteral("Côté"));
    QCOMPARE(list->at(count - 1).hreDebut(), QStringLiteral("8.5"));
}

// A piece that does not read is read again with the whole reply: what the
// object it failed in had gathered must not reach the first object.
void TestRecords::escapesInOnePieceOnly_data()
{
    QTest::addColumn<int>("at"); // the one slot whose texts hold escapes
    // Counted from 0 among 16000 slots: one near the start, one well into the reply, and the last,
    // which has no slot after it.
    QTest::newRow("first piece") << 10;
    QTest::newRow("late piece") << 12000;
    QTest::newRow("last slot") << 15999;
}

// A long reply is read in pieces, and a piece with no backslash at all reads
// its texts as they stand: one escaped slot in any piece still reads right.
void TestRecords::escapesInOnePieceOnly()
{
    QFETCH(int, at);
    QByteArray reply = "[";
    for (int i = 0; i < 16000; ++i) {
        // The comma goes before each slot but the first, so nothing has to be cut off at the end.
        if (i)
            reply += ',';
        reply += R"({"idCaseHoraire":")" + QByteArray::number(i) + R"(","nomClient":)";
        // The chosen slot mixes a Unicode escape, quotes, a backslash and a line break. The others
        // carry the same accents as plain UTF-8, which has no backslash.
        reply += i == at ? R"("C\u00f4t\u00e9 \"fils\"","noteRDV":"a\\b\nc")" : R"("Côté","noteRDV":"Coupe courte")";
        reply += R"(,"tip":"5.00"})";
    }
    reply += "]";
    // Guards the test itself: if the texts were shortened so far that the reply fitted in one
    // piece, it would pass without trying anything.
    QVERIFY(reply.size() > 1024 * 1024); // several pieces
    const auto list = CaseHoraire::listFromJson(reply);
    QVERIFY2(list.ok(), list.ok() ? "" : qPrintable(list.error().text));
    QCOMPARE(list->size(), 16000);
    QCOMPARE(list->at(at).nomClient(), QStringLiteral("Côté \"fils\""));
    QCOMPARE(list->at(at).noteRDV(), QStringLiteral("a\\b\nc"));
    // A neighbour of the escaped slot: 11 after slot 10, otherwise the one before, 11999 or 15998.
    // Before is also the only side the last slot has.
    const int other = at == 10 ? 11 : at - 1;
    QCOMPARE(list->at(other).nomClient(), QStringLiteral("Côté"));
    QCOMPARE(list->at(other).noteRDV(), QStringLiteral("Coupe courte"));
    // The same as it comes, piece by piece.
    auto stream = CaseHoraire::listStream(reply.size());
    // The last piece is shorter. The type is named for std::min because 70000 is an int while the
    // rest of the reply is counted in qsizetype.
    for (qsizetype from = 0; from < reply.size(); from += 70000)
        stream->feed(QByteArrayView(reply).sliced(from, std::min<qsizetype>(70000, reply.size() - from)));
    const auto streamed = stream->finish();
    QVERIFY(streamed.ok());
    QCOMPARE(*streamed, *list);
}

void TestRecords::failedPieceLeavesNothing()
{
    // The first object has one field and the others have five more keys. A text left over from a
    // later object would therefore show in it as a field that should be empty.
    QByteArray reply = R"([{"typeCase":"1"})";
    // A cut in the nested list fails only once the object's first fields are read.
    const QByteArray slot = R"(,{"typeCase":"2","nomClient":"Côté","tel":"%1","autre":[{"a":1},{"b":2}],"tip":"5.00"})";
    // Each slot text starts with its own comma, so the reply needs no trimming. Only tel differs
    // from one to the next, and it tells which record was read.
    for (int i = 0; i < 20000; ++i)
        reply += QByteArray(slot).replace("%1", QByteArray::number(i));
    reply += ']';
    const auto list = CaseHoraire::listFromJson(reply);
    QVERIFY2(list.ok(), qPrintable(list.errorText()));
    QVERIFY(readAsItComes<CaseHoraire>(reply, 65536).value() == list.value());
    // The 20000 slots and the short object before them. Pieces read twice would give more.
    QCOMPARE(list->size(), 20001);
    // Compares the whole record, so a leftover in a field nobody thought of fails it too.
    QCOMPARE(list->first(), decodeOne<CaseHoraire>(R"({"typeCase":"1"})"));
    QCOMPARE(list->last().tel(), QStringLiteral("19999"));
    QCOMPARE(list->last().tip(), QStringLiteral("5.00"));
}

void TestRecords::strictRecordsFailWholeReply_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("ok");
    // All the keys with all their values as strings, empty ones included. The other rows each
    // change one thing in it, so that change alone explains the failure.
    const QByteArray full =
        R"({"idSoins":"2","codeSoins":"TOIL","codeDisplay":"TOIL","soinsTempsExtra":"2","tarifExtra":"75",)"
        R"("idEspece":"1","nomEspece":"Chien","toiletteurs":"","descSoins":"Toilettage","descSoinsWeb":"",)"
        R"("nonUtilise":"0","tarifAbsolu":"0","tempsAbsolu":"0","dispoWeb":"1","allRaces":"1","isExtra":"0",)"
        R"("idSoinsParent":""})";
    QTest::newRow("all texts") << full << true;
    // The same field with the quotes gone, which is enough to make a strict record refuse it.
    QByteArray number = full;
    number.replace(R"("tarifExtra":"75")", R"("tarifExtra":25)");
    QTest::newRow("a number") << number << false;
    // A lenient record would read this null as an empty text; a strict one wants the empty string
    // itself.
    QByteArray null = full;
    null.replace(R"("descSoinsWeb":"")", R"("descSoinsWeb":null)");
    QTest::newRow("a null") << null << false;
    // The key goes together with its comma, so the object remains good JSON and the missing field
    // is the only fault.
    QByteArray missing = full;
    missing.replace(R"("isExtra":"0",)", "");
    QTest::newRow("a missing key") << missing << false;
}

void TestRecords::strictRecordsFailWholeReply()
{
    QFETCH(QByteArray, second);
    QFETCH(bool, ok);
    QByteArray first = second;
    first.replace(R"("idSoins":"2")", R"("idSoins":"1")");
    // Even a well-formed first service is lost when the second one is faulty.
    const QByteArray reply =
        "[" +
        QByteArray(R"({"idSoins":"1","codeSoins":"BAIN","codeDisplay":"BAIN","soinsTempsExtra":"1",)"
                   R"("tarifExtra":"45","idEspece":"1","nomEspece":"Chien","toiletteurs":"",)"
                   R"("descSoins":"Bain","descSoinsWeb":"","nonUtilise":"0","tarifAbsolu":"0",)"
                   R"("tempsAbsolu":"0","dispoWeb":"1","allRaces":"1","isExtra":"0","idSoinsParent":""})") +
        "," + second + "]";
    // The faulty service comes second, when one has already been read. The outcome is all or
    // nothing: two records, or an error and no list.
    const auto services = SoinsInfo::listFromJson(reply);
    QCOMPARE(services.ok(), ok);
    if (ok) {
        QCOMPARE(services->size(), 2);
        QCOMPARE(services->at(1).tarifExtra(), QStringLiteral("75"));
    } else {
        // The reply is well-formed JSON, so the error is about a value's type and not about the
        // parsing.
        QCOMPARE(services.error().kind, ServiceError::Kind::Type);
    }

    // The same number in a lenient record is just its text.
    QCOMPARE(decodeOne<RaceInfo>(R"({"tarifExtra":25})").tarifExtra(), QStringLiteral("25"));
    // A missing key fails this strict record as well, while the same lack in RaceInfo below gives
    // an empty text.
    QVERIFY(!TypeCaseInfo::listFromJson(R"([{"idTypeCase":"-3"}])").ok());
    QCOMPARE(decodeOne<RaceInfo>(R"({"idRace":"1"})").soins(), QString());
}

// Writes a record as JSON, reads it back and compares the two. The texts hold quotes, line breaks,
// a tab and a backslash, which have to be escaped when written and restored when read.
void TestRecords::roundTrip()
{
    CaseHoraire slot;
    slot.setTypeCase(QStringLiteral("1"));
    slot.setNomClient(QStringLiteral("Côté \"Le Grand\""));
    slot.setNoteRDV(QStringLiteral("ligne 1\nligne 2\ttab \\ fin"));
    slot.setHreFin(QStringLiteral("49.5"));
    slot.setTypePaiement(QStringLiteral("crédit"));
    slot.setIdRecu(QStringLiteral("12"));
    const CaseHoraire back = decodeOne<CaseHoraire>(slot.toJsonText());
    CaseHoraire expected = slot;
    // The number set above is lost on the way, so the record compared with must lose it too.
    expected.setIdRecu(QString()); // not written by toJson
    QCOMPARE(back, expected);

    AttenteInfo entry = decodeOne<AttenteInfo>(R"({"idAttente":"5","noteClient1":"n1","adresse":"12 rue A"})");
    QCOMPARE(decodeOne<AttenteInfo>(entry.toJsonText()), entry);
    // Counted from 0, noteClient1 is the 22nd key and adresse the 19th. A pair out of its place
    // would go unnoticed above, as reading does not depend on the order of the keys.
    QCOMPARE(entry.toJson().at(21).first, QStringLiteral("noteClient1"));
    QCOMPARE(entry.toJson().at(18).first, QStringLiteral("adresse"));
}

void TestRecords::texts()
{
    CaseHoraire slot;
    // The separators are written even when the fields are empty, so a blank record does not give
    // an empty text.
    QCOMPARE(slot.toString(), QStringLiteral(" ()"));
    slot.setNomAnimal(QStringLiteral("Filou"));
    slot.setNomClient(QStringLiteral("Tremblay"));
    QCOMPARE(slot.toString(), QStringLiteral("Filou (Tremblay)"));

    SoinsInfo service;
    service.setCodeDisplay(QStringLiteral("BAIN"));
    service.setDescSoins(QStringLiteral("Bain complet"));
    QCOMPARE(service.toString(), QStringLiteral("BAIN Bain complet"));
    service.setCodeDisplay(QString());
    // The blank between the two parts stays when the first is empty. Code that shows or compares
    // this text has to expect it.
    QCOMPARE(service.toString(), QStringLiteral(" Bain complet"));

    AnimalInfo animal;
    animal.setNomAnimal(QStringLiteral("Moka"));
    animal.setNomRace(QStringLiteral("Caniche"));
    QCOMPARE(animal.toString(), QStringLiteral("Moka (Caniche)"));
    AttenteInfo entry;
    entry.setPrenomClient(QStringLiteral("Léa"));
    entry.setNomClient(QStringLiteral("Roy"));
    QCOMPARE(entry.toString(), QStringLiteral("Léa Roy"));
    ToiletteurInfo toiletteur;
    toiletteur.setPrenomToiletteur(QStringLiteral("Julie"));
    toiletteur.setNomToiletteur(QStringLiteral("Tremblay"));
    QCOMPARE(toiletteur.toString(), QStringLiteral("Julie Tremblay"));
    SoinsExtraInfo extra;
    extra.setCodeSoinsExtra(QStringLiteral("GRIF"));
    extra.setDescSoinsExtra(QStringLiteral("Griffes"));
    QCOMPARE(extra.toString(), QStringLiteral("GRIF Griffes"));
    DepenseInfo depense;
    depense.setDescDepense(QStringLiteral("Shampooing"));
    depense.setMontantDepense(QStringLiteral("12.50"));
    // The amount appears as it was set, with its last zero: it is a text and is not formatted
    // again.
    QCOMPARE(depense.toString(), QStringLiteral("Shampooing (12.50)"));

    const CalendarCaseHoraire placeholder = CalendarCaseHoraire::placeholder();
    QCOMPARE(placeholder.texte, QString());
    // The placeholder starts and ends at the same moment, so it has no duration, and it refers to
    // neither a slot nor a resource.
    QCOMPARE(placeholder.from, placeholder.fin);
    QCOMPARE(placeholder.couleurFond, QColor(Qt::white));
    QVERIFY(!placeholder.caseHoraire);
    QVERIFY(!placeholder.idsRessource);
}

void TestRecords::lookups()
{
    auto animal = [](const char *id, const char *name) {
        AnimalInfo a;
        a.setIdAnimal(QLatin1String(id));
        a.setNomAnimal(QLatin1String(name));
        return a;
    };
    const QList<AnimalInfo> animals = {animal("1", "Filou"), animal("2", "Moka"), animal("3", "Moka")};
    // Two animals bear this name, 2 and 3; the first in the list is returned.
    QCOMPARE(getIdAnimalInList(animals, QStringLiteral("Moka")), QStringLiteral("2"));
    // Names are matched with case, and a miss gives "0", the same answer as an empty list.
    QCOMPARE(getIdAnimalInList(animals, QStringLiteral("moka")), QStringLiteral("0"));
    QCOMPARE(getIdAnimalInList({}, QStringLiteral("Moka")), QStringLiteral("0"));

    QCOMPARE(findInAnimalInfoList(animals, QStringLiteral("3"))->nomAnimal(), QStringLiteral("Moka"));
    // An unknown id gives the first element, not an empty optional. A caller that must know
    // whether the id was found has to compare the returned id with the one asked for.
    QCOMPARE(findInAnimalInfoList(animals, QStringLiteral("99"))->idAnimal(), QStringLiteral("1"));
    // Only with no element to fall back on does the optional come back empty.
    QVERIFY(!findInAnimalInfoList(QList<AnimalInfo>(), QStringLiteral("1")).has_value());
    StatutInfo cancelled;
    cancelled.setIdStatut(QStringLiteral("99"));
    // The match is second, behind a blank record, so this result cannot be the fallback to the
    // first element.
    QCOMPARE(findInAnimalInfoList(QList<StatutInfo>{StatutInfo(), cancelled}, QStringLiteral("99"))->idStatut(),
             QStringLiteral("99"));

    RaceInfo race;
    race.setIdRace(QStringLiteral("4"));
    race.setNomRaceFr(QStringLiteral("Bichon frisé"));
    QCOMPARE(getIdRaceInList({race}, QStringLiteral("Bichon frisé")), QStringLiteral("4"));
    // The whole name has to match, not just its start. A miss among races is "-1", unlike the "0"
    // given for animals and slot types.
    QCOMPARE(getIdRaceInList({race}, QStringLiteral("Bichon")), QStringLiteral("-1"));
    QCOMPARE(getIdRaceInList({}, QStringLiteral("x")), QStringLiteral("-1"));

    TypeCaseInfo lunch;
    lunch.setIdTypeCase(QStringLiteral("-3"));
    lunch.setTypeCase(QStringLiteral("Dîner"));
    // An id may be negative: "-3" is a real find here, so a caller must not take a minus sign for
    // a miss.
    QCOMPARE(getIdTypeCaseInList(QList<TypeCaseInfo>{lunch}, QStringLiteral("Dîner")), QStringLiteral("-3"));
    QCOMPARE(getIdTypeCaseInList(QList<TypeCaseInfo>{lunch}, QStringLiteral("dîner")), QStringLiteral("0"));
    QCOMPARE(getIdTypeCaseInList(QList<TypeCaseInfo>(), QStringLiteral("Dîner")), QStringLiteral("0"));
    EspeceInfo cat;
    cat.setIdEspece(QStringLiteral("2"));
    cat.setNomEspece(QStringLiteral("Chat"));
    // The same lookup takes species and compares nomEspece instead.
    QCOMPARE(getIdTypeCaseInList(QList<EspeceInfo>{cat}, QStringLiteral("Chat")), QStringLiteral("2"));

    RequeteInfo q1, q2;
    q1.setIdRequete(QStringLiteral("1"));
    q1.setTitreRequete(QStringLiteral("Clients"));
    q2.setIdRequete(QStringLiteral("2"));
    q2.setTitreRequete(QStringLiteral("Clients"));
    // Both requests have this title, and the first one wins. A different case below finds neither
    // and gives "-1".
    QCOMPARE(getIdRequeteInList({q1, q2}, QStringLiteral("Clients")), QStringLiteral("1"));
    QCOMPARE(getIdRequeteInList({q1, q2}, QStringLiteral("clients")), QStringLiteral("-1"));
}

// The rows settle what counts as empty: opening hour, closing hour and idkey decide, and a value
// in one of them is enough. A salon name or a password changes nothing.
void TestRecords::paramsEmptiness_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<bool>("empty");
    QTest::newRow("nothing") << QByteArray("{}") << true;
    QTest::newRow("other fields only") << QByteArray(R"({"nomSalon":"X","password":"p"})") << true;
    QTest::newRow("opening only") << QByteArray(R"({"hreOuverture":"08:00"})") << false;
    // idkey is present but has an empty text, which does not count; the closing hour alone makes
    // the result false.
    QTest::newRow("closing only") << QByteArray(R"({"idkey":"","hreFermeture":"18:00"})") << false;
    QTest::newRow("key only") << QByteArray(R"({"idkey":"42"})") << false;
}

void TestRecords::paramsEmptiness()
{
    QFETCH(QByteArray, object);
    QFETCH(bool, empty);
    // A record built without a reply must answer as one decoded from an empty object does.
    QVERIFY(ParamAppInfo().isEmpty());
    QCOMPARE(decodeOne<ParamAppInfo>(object).isEmpty(), empty);
    // rdvCondition is the 42nd key, so index 41. With the other fields empty, it still sits in its
    // declared place.
    QCOMPARE(decodeOne<ParamAppInfo>(R"({"rdvCondition":"24 h"})").toJson().at(41),
             (QPair<QString, QString>(QStringLiteral("rdvCondition"), QStringLiteral("24 h"))));
}

// Each row gives a reply, whether it must read, and the distances then expected. The failing rows
// fill the last column because a row needs all of them, but it is not compared.
void TestRecords::distanceReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<qint64>>("metres");
    // The number under value is used, 1234, and not the rounded text beside it.
    QTest::newRow("one element")
        << QByteArray(
               R"({"destination_addresses":["B"],"origin_addresses":["A"],"rows":[{"elements":[)"
               R"({"distance":{"text":"1,2 km","value":1234},"duration":{"text":"3 min","value":180},"status":"OK"}]}],"status":"OK"})")
        << true << QList<qint64>{1234};
    // The elements come from the first row alone, so 5 is kept and 7 is not.
    QTest::newRow("later rows ignored")
        << QByteArray(R"({"rows":[{"elements":[{"distance":{"value":5}}]},{"elements":[{"distance":{"value":7}}]}]})")
        << true << QList<qint64>{5};
    // The element is not dropped: it stays in the list with 0. A caller cannot tell from the value
    // alone a missing distance from a true zero.
    QTest::newRow("no distance counts 0")
        << QByteArray(R"({"rows":[{"elements":[{"status":"ZERO_RESULTS"}]}]})") << true << QList<qint64>{0};
    QTest::newRow("distance without value")
        << QByteArray(R"({"rows":[{"elements":[{"distance":{"text":"?"}}]}]})") << true << QList<qint64>{0};
    QTest::newRow("empty rows") << QByteArray(R"({"rows":[]})") << true << QList<qint64>{};
    // A null is taken as a missing key, so a reply of nulls reads as one without elements.
    QTest::newRow("nulls everywhere") << QByteArray(R"({"rows":null,"destination_addresses":null,"status":null})")
                                      << true << QList<qint64>{};
    // The distance must be a whole number; half a metre is an error, not something to round.
    QTest::newRow("fractional value") << QByteArray(R"({"rows":[{"elements":[{"distance":{"value":1234.5}}]}]})")
                                      << false << QList<qint64>{};
    QTest::newRow("value as text") << QByteArray(R"({"rows":[{"elements":[{"distance":{"value":"12"}}]}]})") << false
                                   << QList<qint64>{};
    QTest::newRow("rows not a list") << QByteArray(R"({"rows":{}})") << false << QList<qint64>{};
    QTest::newRow("element not an object") << QByteArray(R"({"rows":[{"elements":[3]}]})") << false << QList<qint64>{};
    // The fields beside the distances are checked as well: a status or an address of the wrong
    // type fails the whole reply.
    QTest::newRow("status not a text") << QByteArray(R"({"status":3})") << false << QList<qint64>{};
    QTest::newRow("address not a text") << QByteArray(R"({"origin_addresses":[1]})") << false << QList<qint64>{};
    QTest::newRow("not an object") << QByteArray("[]") << false << QList<qint64>{};
}

void TestRecords::distanceReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, ok);
    QFETCH(QList<qint64>, metres);
    const auto info = DistanceMatrixInfo::fromJsonText(reply);
    QCOMPARE(info.ok(), ok);
    // A failed result holds no info to look into, so the test ends once the failure has been
    // confirmed.
    if (!ok)
        return;
    QList<qint64> values;
    for (const Element &e : info->elements)
        values.append(e.distance.value);
    QCOMPARE(values, metres);
}

// Makes a main without an application object, as these tests need no event loop or window. The
// include after it brings in the meta-object code for TestRecords, needed here because a class
// with Q_OBJECT is declared in a source file and not in a header.
QTEST_APPLESS_MAIN(TestRecords)
#include "tst_records.moc"
