// Writes the harnesses' seed corpus: replies as the stand-in sends them from
// its demo data, a few hand-written ones with numbers and nulls the way a real
// service writes them, and the awkward cases the unit tests use.
//
//   fuzz_makecorpus tests/fuzz/corpus
//
// Regenerating overwrites the files it writes and leaves the others alone.

#include <QDir>
#include <QFile>
#include <cstdio>

#include "devservice/lib/demostore.h"
#include "foundation/core/json.h"
#include "foundation/records/animalclientinfo.h"
#include "foundation/records/catdepenseinfo.h"
#include "foundation/records/depenseinfo.h"
#include "foundation/records/especeinfo.h"
#include "foundation/records/modelehoraireinfo.h"
#include "foundation/records/modelehoraireiteminfo.h"
#include "foundation/records/requeteinfo.h"
#include "foundation/records/soinsextrainfo.h"
#include "foundation/records/tailleinfo.h"
#include "foundation/records/typecaseinfo.h"
#include "foundation/service/form.h"

namespace
{

// The corpus directory, shared by all the writers here. main sets it from its argument before the
// first seed; until then it is a default QDir, the working directory, so a seed written earlier
// would land there.
QDir g_root;

// Puts one seed at harness/name under g_root, replacing what was there. A failure ends the whole
// program with code 1, so the seeds written before it stay and the later ones are not made.
void write(const char *harness, const char *name, const QByteArray &bytes)
{
    // Makes the corpus directory itself too if it is not there yet. The result is not looked at: a
    // directory that could not be made shows up as the open failing below.
    g_root.mkpath(QLatin1String(harness));
    QFile file(g_root.filePath(QLatin1String(harness) + QLatin1Char('/') + QLatin1String(name)));
    // The count is compared with the size, so a partial write counts as a failure just as an error
    // (-1) does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// Turns records into the JSON array a service would send, through each record's own toJson(). At
// most the first "most" records are taken, which keeps seeds small; a shorter list is taken whole.
template <class R> QByteArray listText(const QList<R> &records, qsizetype most = 1000)
{
    QList<JsonFields> objects;
    for (const R &record : records.mid(0, most))
        objects.append(record.toJson());
    return jsonArrayText(objects);
}

// A libFuzzer dictionary: one quoted token a line.
void writeDictionary(const char *name, const QList<QByteArray> &tokens)
{
    // libFuzzer skips dictionary lines that start with #.
    QByteArray text = "# Written by fuzz_makecorpus.\n";
    for (const QByteArray &token : tokens) {
        text += '"';
        for (char c : token) {
            // Quotes, backslashes and bytes outside printable ASCII are written as \x and exactly
            // two hex digits, so "\r\n" becomes \x0d\x0a and no token can end its own quotes or
            // line. The cast matters where char is signed: 0xc3 would otherwise be negative. "~"
            // is 0x7e, the last byte written as it is.
            if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
                text += "\\x" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            else
                text += c;
        }
        text += "\"\n";
    }
    // Dictionaries go beside the corpus directory: for tests/fuzz/corpus, into tests/fuzz. The
    // path runs through the corpus directory and nothing is created here, so that directory must
    // already exist; the seeds written earlier in main see to that.
    QFile file(g_root.filePath(QLatin1String("../") + QLatin1String(name)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// Collects the JSON keys of all the record types in R, each in its double quotes, in the order
// first met. A key that several records share is listed once. Each type needs a static jsonKeys(),
// and the braces need them all to return the same type.
template <class... R> QList<QByteArray> quotedKeys()
{
    QList<QByteArray> out;
    for (const QStringList &keys : {R::jsonKeys()...}) {
        for (const QString &key : keys) {
            // The quotes are part of the token, so that the fuzzer inserts a whole JSON key.
            // writeDictionary then escapes them: idClient ends up as \x22idClient\x22 between the
            // dictionary's own quotes.
            const QByteArray quoted = '"' + key.toLatin1() + '"';
            if (!out.contains(quoted))
                out.append(quoted);
        }
    }
    return out;
}

// Writes one dictionary each for the record, text and check harnesses. fuzz_form gets none.
void dictionaries()
{
    // Literals and number forms at the edges of a parser: 1E-400 is too small for a double, and
    // the 24-digit integer is too large for 64 bits. The distance reply's keys are spelled out by
    // hand because no type in the quotedKeys list below stands for it.
    QList<QByteArray> json = {"true",
                              "false",
                              "null",
                              "[]",
                              "{}",
                              "\":",
                              "-0",
                              "1e2",
                              "9.5",
                              "-0.05",
                              "1E-400",
                              "123456789012345678901234",
                              "\"\\u00e9\"",
                              "\\ud83d\\ude00",
                              "\"destination_addresses\"",
                              "\"origin_addresses\"",
                              "\"rows\"",
                              "\"elements\"",
                              "\"distance\"",
                              "\"duration\"",
                              "\"value\"",
                              "\"text\"",
                              "\"status\""};
    // A new record type has to be added to this list for its keys to reach the dictionary. The
    // order is that of the kind numbers given to recordSeed, from 0 for CaseHoraire to 18 for
    // RequeteInfo.
    json += quotedKeys<CaseHoraire, ClientInfo, AnimalInfo, AnimalClientInfo, AttenteInfo, SoinsInfo, SoinsExtraInfo,
                       RaceInfo, EspeceInfo, TailleInfo, ToiletteurInfo, StatutInfo, TypeCaseInfo, ModeleHoraireInfo,
                       ModeleHoraireItemInfo, ParamAppInfo, DepenseInfo, CatDepenseInfo, RequeteInfo>();
    writeDictionary("fuzz_records.dict", json);
    // Charset names and spellings, then byte sequences. ED A0 80 works out to the surrogate U+D800
    // and F4 90 80 80 to U+110000, just past the last code point, so validUtf8 in fuzz_replytext
    // refuses both; EF BB BF is the byte-order mark.
    writeDictionary("fuzz_replytext.dict", {"charset=",
                                            "; charset=",
                                            "\"",
                                            "utf-8",
                                            "UTF8",
                                            "csUTF8",
                                            "unicode-1-1-utf-8",
                                            "us-ascii",
                                            "ANSI_X3.4-1968",
                                            "iso-ir-6",
                                            "ascii",
                                            "iso-8859-1",
                                            "latin1",
                                            "windows-1252",
                                            "application/json",
                                            "text/html",
                                            "\xc3\xa9",
                                            "\xed\xa0\x80",
                                            "\xf4\x90\x80\x80",
                                            "\xef\xbb\xbf"});
    // The separator, the four reply words, and material for the integer reader: the largest
    // qint64, the number one above it, both signs, and a no-break space, which QString::trimmed()
    // removes like any other space.
    writeDictionary("fuzz_replycheck.dict", {"~", "succes", "doublon", "error", "erreur", "\r\n", "-", "+",
                                             "9223372036854775807", "9223372036854775808", "\xc2\xa0"});
}

// fuzz_records input: the kind's index, the check (0 strict, 1 lenient,
// 2 unchecked; +4 for a status of 500), then the body.
enum Check { Strict = 0, Lenient = 1, Unchecked = 2, Status500 = 4 };
// Puts the two selector bytes before the body. Kind 0 with Lenient | Status500 gives the bytes 00
// 05. The check is an int because joining two Check values with | yields an int. The one-character
// QByteArray keeps a kind of 0 as a real NUL byte.
void recordSeed(const char *name, int kind, int check, const QByteArray &body)
{
    write("fuzz_records", name, QByteArray(1, char(kind)) + char(check) + body);
}

// Demo records come first, then hand-written bodies. The kind numbers must agree with the index
// fuzz_records reads: a wrong number raises no error here, the body is just tried as another
// record. Kind 19 is the distance reply, a single object and not an array.
void recordSeeds(const DemoStore &store)
{
    recordSeed("cases-demo", 0, Lenient, listText(store.cases, 6));
    recordSeed("clients-demo", 1, Strict, listText(store.clients, 5));
    recordSeed("animaux-demo", 2, Strict, listText(store.animaux, 5));
    QList<AnimalClientInfo> joined;
    // Joins clients and animals by position, not by owner, which is enough for the shape of the
    // reply. The demo store must hold at least three of each, since indexing does not check this
    // in a release build.
    for (qsizetype i = 0; i < 3; ++i) {
        const ClientInfo &c = store.clients[i];
        const AnimalInfo &a = store.animaux[i];
        AnimalClientInfo j;
        j.setIdClient(c.idClient());
        j.setPrenomClient(c.prenomClient());
        j.setNomClient(c.nomClient());
        j.setTelCell(c.telCell());
        j.setTel(c.telCell());
        j.setCourriel(c.courriel());
        j.setActif(c.actif());
        j.setAdresseDep(c.adresseDep());
        j.setIdAnimal(a.idAnimal());
        j.setNomAnimal(a.nomAnimal());
        j.setIdRace(a.idRace());
        j.setNomRace(a.nomRace());
        j.setIdEspece(a.idEspece());
        j.setNomEspece(a.nomEspece());
        j.setTempsEstime(a.tempsEstime());
        j.setTarifEstime(a.tarifEstime());
        joined.append(j);
    }
    recordSeed("animalclients-demo", 3, Strict, listText(joined));
    recordSeed("attentes-demo", 4, Strict, listText(store.attentes, 3));
    recordSeed("soins-demo", 5, Strict, listText(store.soins));
    recordSeed("races-demo", 7, Strict, listText(store.races));
    recordSeed("toiletteurs-demo", 10, Strict, listText(store.toiletteurs));
    recordSeed("toiletteurs-pension-demo", 10, Strict, listText(store.toiletteursPension));
    recordSeed("statuts-demo", 11, Lenient, listText(store.statuts));
    // The store holds a single params record, so it is wrapped in a list to get the array form the
    // other replies have.
    recordSeed("params-demo", 15, Lenient, listText(QList<ParamAppInfo>{store.params}));

    // As a service that writes numbers and nulls would send them.
    recordSeed("cases-numbers", 0, Lenient,
               R"([{"typeCase":1,"idCaseHoraire":4521,"idClient":"104","nomAnimal":"Filou","nomClient":"Tremblay",)"
               R"("idStatut":null,"dateJour":"2024-03-15","hreDebut":9.5,"hreFin":10.0,"tauxTPS":0.05,)"
               R"("tauxTVQ":0.09975,"prixFinal":"45.00","tip":1e2,"idRecu":"88","inconnu":[1,{"a":true}]}])");
    // Bare booleans and a null, where most hand-written seeds carry quoted text.
    recordSeed(
        "toiletteurs-flags", 10, Lenient,
        R"([{"idToiletteur":11,"prenomToiletteur":"Julie","actif":true,"dispoWebToiletteur":false,"courriel":null}])");
    // The unit tests' awkward values.
    recordSeed("clients-duplicates", 1, Strict,
               R"([{"idClient":"100","nomClient":"Bouchard","prenomClient":"Marie","idClient":101,"nomClient":null,)"
               R"("inconnu":"x","inconnu":{"a":[]}}])");
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold: read through a
    // double it would come back ending in 992. The long 0.1000... reads as the same double as 0.1.
    // There are also negative zeros, quoted digits with spaces around them, and an array as a
    // field's value.
    recordSeed("cases-number-forms", 0, Strict,
               R"([{"idClient":12,"idAnimal":-3,"hreDebut":9.5,"hreFin":10.0,"tip":1e2,"tauxTPS":-0.05,)"
               R"("tauxTVQ":0.09975,"prixFinal":0.1000000000000000055511151231257827,"prixAvTx":1.5e-3,)"
               R"("idCaseHoraire":9007199254740993,"proprioPresent":true,"note":false,"noteRDV":" 09.50 ",)"
               R"("nomAnimal":"léa
"x"","codeSoinsExtras":[1, "a"],"idRecu":-0,"idSoins":-0.0}])");
    // Uses all four JSON whitespace characters between tokens, an empty object as the second
    // record and a newline after the array. This is an ordinary literal, not a raw one, so that
    // \n, \t and \r become real bytes.
    recordSeed("cases-spaced", 0, Strict,
               "[ {\n\t\"typeCase\" : 1 ,\r\n \"hreDebut\" : 9.5 , \"hreFin\" : 12 } ,\n{ } ]\n");
    // tarifExtra comes twice, first as the text "45" and again as the number 45 after all the
    // other keys, so the later form meets a field that already has a value.
    recordSeed("soins-duplicate-number-last", 5, Strict,
               R"([{"idSoins":"1","codeSoins":"BAIN","codeDisplay":"BAIN","soinsTempsExtra":"1","tarifExtra":"45",)"
               R"("idEspece":"1","nomEspece":"Chien","toiletteurs":"","descSoins":"Bain complet","descSoinsWeb":"",)"
               R"("nonUtilise":"0","tarifAbsolu":"0","tempsAbsolu":"0","dispoWeb":"1","allRaces":"1","isExtra":"0",)"
               R"("idSoinsParent":"","tarifExtra":45}])");
    // The exponents have 20 and 21 digits, more than a 64-bit integer holds, so a reader that adds
    // up exponent digits has to cope with overflow. Both values are far too small for a double.
    recordSeed("modeles-long-exponent", 13, Strict,
               R"([{"hreDebutMar":8.5,"hreFinMar":1777777771E-400777777777777777777,)"
               R"("inconnu":-1e-99999999999999999999,"hreDebutSam":null}])");
    // The check byte is 1 + 4 = 5: lenient, with a status of 500 and an HTML page where JSON is
    // expected.
    recordSeed("cases-reminder-500", 0, Lenient | Status500, "<html><body>Internal Server Error</body></html>");
    // Bytes that are not UTF-8 in a slot's texts, and one outside its texts.
    recordSeed("cases-stray-bytes", 0, Strict,
               "[{\"idCaseHoraire\":\"1\",\"nomAnimal\":\"Al\351ain\",\"noteRDV\":\"45 \xe2\x82 net\\n\x80\"},"
               "{\"idCaseHoraire\":\"2\",\xe9\"nomAnimal\":\"Filou\"},{\"idCaseHoraire\":\"3\"}]");
    // An array with no records, and the one seed that uses the unchecked mode.
    recordSeed("cases-empty", 0, Unchecked, "[]");
    recordSeed("clients-no-balance", 1, Strict,
               R"([{"idClient":"100","prenomClient":"Marie","nomClient":"Bouchard","telCell":"4505551000"}])");
    // An object at the top level where the other client seeds have an array.
    recordSeed("clients-object", 1, Strict, R"({"idClient":"100"})");
    // The first element is a proper object and the second a bare number, so the trouble comes only
    // after a record has been read.
    recordSeed("clients-mixed-array", 1, Strict, R"([{"idClient":"100"},3])");
    recordSeed("soinsextra", 6, Strict,
               R"([{"idSoinsExtra":"7","idCaseHoraire":"1001","descSoinsExtra":"Coupe de griffes",)"
               R"("codeSoinsExtra":"GRIF","montantSoinsExtra":15,"dureeSoinsExtra":"15"}])");
    // The same kind of record as soins-duplicate-number-last, but here tarifExtra comes only once,
    // as a number, with no text form before it.
    recordSeed("soins-number-fails", 5, Strict,
               R"([{"idSoins":"1","codeSoins":"BAIN","codeDisplay":"BAIN","soinsTempsExtra":"1","tarifExtra":25,)"
               R"("idEspece":"1","nomEspece":"Chien","toiletteurs":"","descSoins":"Bain complet","descSoinsWeb":"",)"
               R"("nonUtilise":"0","tarifAbsolu":"0","tempsAbsolu":"0","dispoWeb":"1","allRaces":"1","isExtra":"0",)"
               R"("idSoinsParent":""}])");
    recordSeed("races-number", 7, Strict, R"([{"idRace":3,"nomRaceFr":"Golden Retriever","tarifExtra":25}])");
    recordSeed("especes", 8, Strict, R"([{"idEspece":"1","nomEspece":"Chien"},{"idEspece":"2","nomEspece":"Chat"}])");
    recordSeed("tailles", 9, Strict,
               R"([{"idTaille":"1","taille":"Petit","codeTaille":"P","idEspece":"1","espece":"Chien"},)"
               R"({"idTaille":"2","taille":"Moyen","codeTaille":"M","idEspece":"1","espece":"Chien"}])");
    recordSeed("typecases", 12, Strict,
               R"([{"idTypeCase":"-3","typeCase":"Dîner"},{"idTypeCase":"-4","typeCase":"Vacances"},)"
               R"({"idTypeCase":"-7","typeCase":"Pause"}])");
    recordSeed("typecases-missing", 12, Strict, R"([{"idTypeCase":"-3"}])");
    // One object with its hours in three forms: Monday's as text ("8.5"), Tuesday's as numbers
    // (8.5) and a null for Saturday.
    recordSeed(
        "modeles", 13, Strict,
        R"([{"idModeleHoraire":"3","nomModele":"Semaine normale","idToiletteur":"11","prenomToiletteur":"Julie",)"
        R"("nomToiletteur":"Tremblay","typeModele":"1","descModeleFr":"","hreDebutDim":"0","hreFinDim":"0",)"
        R"("hreDebutLun":"8.5","hreFinLun":"17","hreDebutMar":8.5,"hreFinMar":17,"hreDebutSam":null}])");
    // The first item has all its values as text; the second has bare numbers and leaves several
    // keys out.
    recordSeed("modele-items", 14, Strict,
               R"([{"idModeleHoraireItem":"31","idModeleHoraire":"3","typeCase":"-3","hreDebut":"12","hreFin":"13",)"
               R"("jourSemaine":"0","descFr":"Dîner"},{"idModeleHoraireItem":32,"typeCase":-5,"jourSemaine":6}])");
    recordSeed("params-negative-rates", 15, Lenient,
               R"([{"idkey":"","hreFermeture":"18:00","tauxTPS":-0.05,"tauxTVQ":-0.09975}])");
    recordSeed("depenses", 16, Strict,
               R"([{"idDepense":"9","descDepense":"Shampoing","dateDepense":"2024-03-02","idCatDepense":"2",)"
               R"("montantDepense":"40.00","montantTps":"2.00","montantTvq":"3.99","montantTotal":"45.99",)"
               R"("adresseDep":"","adresseDest":"","retourDomicile":"0","km":12.5,"refNum":"F-1203","image1":""}])");
    recordSeed("catdepenses", 17, Strict,
               R"([{"idCatDepense":"2","descCatDepense":"Fournitures","compteComptable":"5100"}])");
    recordSeed("requetes", 18, Strict,
               R"([{"idRequete":"4","titreRequete":"Clients sans courriel","descRequete":"",)"
               R"("requeteSql":"","colEntetes":"Nom;Téléphone","param1":"","param2":"","param3":"","param4":"",)"
               R"("param5":"","param6":""}])");
    recordSeed("distance", 19, Strict,
               R"({"destination_addresses":["1200 rue Principale, Granby, QC J2G 8C8, Canada"],)"
               R"("origin_addresses":["45 rue des Érables, Granby, QC J2H 1A1, Canada"],)"
               R"("rows":[{"elements":[{"distance":{"text":"3,4 km","value":3412},)"
               R"("duration":{"text":"7 minutes","value":431},"status":"OK"}]}],"status":"OK"})");
    // A fractional distance, where the full reply above has the whole number 3412, and nothing
    // else in the element.
    recordSeed("distance-fraction", 19, Strict, R"({"rows":[{"elements":[{"distance":{"value":1234.5}}]}]})");
    // Gaps at each level: a null in place of an array, an element with no distance, a distance
    // with no value, and a row with no elements.
    recordSeed("distance-missing", 19, Strict,
               R"({"destination_addresses":null,"rows":[{"elements":[{"status":"NOT_FOUND"},{"distance":{}}]},{}]})");
    recordSeed("distance-no-rows", 19, Strict, R"({"rows":[],"status":"INVALID_REQUEST"})");
}

// Seeds for the two harnesses that read replies as text. fuzz_replytext takes its content type
// from the input itself, while fuzz_replycheck picks one from a table by index.
void textSeeds(const DemoStore &store)
{
    // A login reply: "succes" and five account fields, joined by five "~". Both harnesses below
    // get the same bytes.
    const QByteArray session = QStringList{QStringLiteral("succes"),   store.params.nomSalon(),  store.account.email,
                                           store.account.idToiletteur, store.account.typeCompte, store.account.key}
                                   .join(QLatin1Char('~'))
                                   .toUtf8();
    // One body for the first three JSON seeds, so that they differ only in the header and the
    // byte-order mark.
    const QByteArray statuts = listText(store.statuts);

    // fuzz_replytext input: the content type, a newline, the body.
    write("fuzz_replytext", "json-no-charset", "application/json\n" + statuts);
    write("fuzz_replytext", "json-utf8", "application/json; charset=utf-8\n" + statuts);
    // When the charset is UTF-8, fuzz_replytext expects the decoded text to lose this mark but
    // replyBodyAsUtf8 to return it with the body.
    write("fuzz_replytext", "json-bom", "application/json\n\xef\xbb\xbf" + statuts);
    write("fuzz_replytext", "html-utf8-session", "text/html; charset=UTF-8\n" + session);
    write("fuzz_replytext", "html-no-charset-accents", "text/html\nSoins termin\xc3\xa9s");
    // A quoted charset name. E7 and E9 are ç and é in ISO-8859-1 but do not form valid UTF-8 here,
    // so a wrongly chosen charset makes a difference.
    write("fuzz_replytext", "latin1-quoted", "text/plain; charset=\"ISO-8859-1\"\nRe\xe7u envoy\xe9");
    // No space after the semicolon, and a byte above 127, which US-ASCII decoding has to refuse.
    write("fuzz_replytext", "ascii-high-byte", "text/plain;charset=US-ASCII\ncaf\xe9");
    // 93 and 94 are curly quotes in windows-1252, but in UTF-8 they are continuation bytes with
    // nothing before them.
    write("fuzz_replytext", "unknown-charset", "text/html; charset=windows-1252\n\x93ok\x94");
    // C3 opens a two-byte sequence, but 28 is "(" and not a continuation byte.
    write("fuzz_replytext", "json-invalid-utf8", "application/json\n[{\"nom\":\"\xc3\x28\"}]");
    // In order: a four-byte sequence cut after three bytes, the same one complete, a surrogate, an
    // overlong "/" (C0 AF) and four lone continuation bytes. Fed a byte at a time, the complete
    // one also checks that a valid sequence survives being split.
    write("fuzz_replytext", "json-cut-sequences",
          "application/json\n[{\"nom\":\"\xf0\x9f\x90\xf0\x9f\x90\xb6\xed\xa0\x80\xc0\xaf\x80\x80\x80\x80\"}]");
    // The newline comes first, so the harness sees an empty content type and the body "succes".
    write("fuzz_replytext", "no-content-type", "\nsucces");

    // fuzz_replycheck input: the content type's index (0 UTF-8 HTML, 1 HTML,
    // 2 JSON, 3 US-ASCII, 4 none), the status (1: 500), then the body.
    auto check = [](const char *name, int type, int status500, const QByteArray &body) {
        // The types used are 0 to 4, below the table's five entries, so the harness's modulo
        // leaves them as they are. Only the lowest bit of the status byte counts.
        write("fuzz_replycheck", name, QByteArray(1, char(type)) + char(status500) + body);
    };
    check("session", 0, 0, session);
    check("session-error", 0, 0, "error: identifiants invalides");
    // The newline has to be trimmed off before the number is a plain integer.
    check("waiting-count", 0, 0, QByteArray::number(store.attentes.size()) + "\n");
    // A body that would read as 3, but the 500 status must make both strict readers fail with a
    // Status error.
    check("waiting-count-500", 0, 1, "3");
    // Trims to "-12", a sign and digits within the 18-character limit, so the harness requires it
    // to be read.
    check("waiting-count-signed", 3, 0, " -12 ");
    // The size is given because the text holds a NUL, at which a plain C string would end: the
    // five bytes are 1, NUL, 2, space and 03. The literal is split so that the 2 is not taken into
    // the octal escape \0.
    check("waiting-count-nul", 2, 0,
          QByteArray("1\0"
                     "2 \x03",
                     5));
    check("version", 1, 0, store.latestVersion.toUtf8() + "\r\n");
    check("save-reply", 0, 0, "succes~4521~2024-03-15~9.5~10.5");
    check("save-doublon", 0, 0, "doublon client");
    check("delete-erreur", 1, 0, "erreur: suppression impossible");
    // Four separators make five fields with only the middle one filled. splitTilde has to keep the
    // empty ones, or joining the fields would not give the text back.
    check("empty-fields", 4, 0, "~~succes~~");
}

// fuzz_form input, as FuzzedDataProvider reads it: each text up to a
// backslash followed by another character (a doubled backslash stands for
// one), and the field count in the last byte.
void formSeed(const char *name, const Form &form)
{
    // A field nom with the value a\b becomes nom\xa\\b\x, followed by the count byte 1. Doubling
    // the backslashes must come before the \x end mark is added, or the mark would be doubled too.
    // An empty text is the mark alone.
    QByteArray bytes;
    for (const auto &[fieldName, value] : form.fields()) {
        for (const QString &text : {fieldName, value}) {
            bytes += text.toUtf8().replace("\\", "\\\\");
            bytes += "\\x";
        }
    }
    // The count goes last because FuzzedDataProvider takes integers from the end of the data and
    // texts from the front.
    bytes += char(form.fields().size());
    write("fuzz_form", name, bytes);
}

void formSeeds(const DemoStore &store)
{
    // With no fields, the seed is just the count byte 0.
    formSeed("empty", Form());
    formSeed("login", Form{{QStringLiteral("license"), QString()},
                           {QStringLiteral("username"), store.account.email},
                           {QStringLiteral("password"), store.account.password}});
    formSeed("calendar", Form{{QStringLiteral("license"), store.account.key},
                              {QStringLiteral("idToiletteur"), QStringLiteral("1001")},
                              {QStringLiteral("dateDebut"), QStringLiteral("2024-03-11")},
                              {QStringLiteral("dateFin"), QStringLiteral("2024-03-17")}});
    // The note holds characters that form encoding has to escape (&, =, +, %, quotes, a newline,
    // accents) and the "~" that separates reply fields. value(1) gives a default client if the
    // demo list is too short.
    formSeed("note-special",
             Form{{QStringLiteral("license"), store.account.key},
                  {QStringLiteral("noteRDV"), QStringLiteral("Café & crème = 5+3 % \"chez\" l'été\n~ok")},
                  {QStringLiteral("nom"), store.clients.value(1).nomClient()}});
}

} // namespace

// Exits with 2 on wrong usage, 1 when a file cannot be written and 0 when everything is.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    g_root = QDir(QString::fromLocal8Bit(argv[1]));
    DemoStore store;
    // A fixed date and not today's, so that demo dates do not move from one run to the next. It is
    // also the first day of the week asked for in the calendar form seed.
    store.seedDemo(QDate(2024, 3, 11));
    recordSeeds(store);
    textSeeds(store);
    formSeeds(store);
    // Last, because the dictionary paths go through the corpus directory that the seeds create.
    dictionaries();
    return 0;
}
