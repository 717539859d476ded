/*
 * Keeps the data of a demo grooming salon in memory, fills it with invented records and moves it
 * to and from one JSON file, store.json. Seeding goes from the records others depend on to those
 * that copy from them: settings, groomers, statuses, breeds and services first, then clients with
 * their animals, then appointments, waiting list and extras. Records refer to each other by text
 * ids and also carry copies of names, colours and phone numbers, so a change to one record doesn't
 * reach its copies by itself. New ids come from a counter that is saved with the data, which lets
 * numbering go on after a load.
 */
#include "devservice/lib/demostore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <algorithm>

#include "foundation/core/json.h"
#include "foundation/text/fixedwords.h"

namespace
{

QString num(int i)
{
    return QString::number(i);
}

// Mail addresses of the demo clients are plain ASCII letters and digits.
QString asciiName(const QString &text)
{
    // Form D splits "é" into "e" and a combining accent; the accent lies above 127 and is dropped,
    // as are apostrophes and spaces. "Geneviève" gives "genevieve" and "D'Amours" gives "damours".
    QString out;
    for (QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() < 128 && c.isLetterOrNumber())
            out += c.toLower();
    }
    return out;
}

// Times of day are decimal hours kept as text. The 'g' format drops trailing zeros, so 8.5 gives
// "8.5" and 9.0 gives "9", the same form as the hours written by hand further down.
QString hours(double h)
{
    return QString::number(h, 'g', 10);
}

// R must offer toJson; the records are gathered into the text of one JSON array, in list order.
template <class R> QByteArray listText(const QList<R> &list)
{
    QList<JsonFields> objects;
    for (const R &record : list)
        objects.append(record.toJson());
    return jsonArrayText(objects);
}

// The record classes read their lists from text, so the array is turned back into text for them.
// On failure the target list keeps its former content; it is replaced only once the whole list has
// been read. A missing key is read as an empty array.
template <class R> bool readList(const QJsonObject &root, const char *key, QList<R> *out)
{
    const QByteArray text = QJsonDocument(root.value(QLatin1String(key)).toArray()).toJson(QJsonDocument::Compact);
    auto list = R::listFromJson(text);
    if (!list)
        return false;
    *out = *list;
    return true;
}

// Brings the records' JSON text into a QJsonDocument tree, which save needs to build one file.
// Text that isn't a JSON array gives an empty array.
QJsonArray parsed(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).array();
}

} // namespace

// The counter holds the last id given and is raised before use. Different kinds of record draw
// from it, so ids of one kind have gaps.
QString DemoStore::nextId()
{
    return num(++m_nextId);
}

// Finds the next receipt number from the slots themselves; no counter is kept. Nothing is
// reserved, so two calls give the same number unless a slot has received it in between.
QString DemoStore::nextRecu() const
{
    // The floor for a store without receipts, whose first number is then 3001. An empty receipt
    // number reads as 0 and doesn't count; with 3412 as the highest, the answer is 3413.
    int highest = 3000;
    for (const CaseHoraire &c : cases)
        highest = std::max(highest, c.idRecu().toInt());
    return num(highest + 1);
}

// Writes the summary of the extras into the slot, replacing the former one. Extras of 12.00 and
// 5.00 with codes DENTS and + give the amount "17.00" and the codes "DENTS;+;". The list of extras
// itself is not stored here, so the caller must keep soinsExtras in step.
void DemoStore::setExtras(CaseHoraire &slot, const QList<SoinsExtraInfo> &extras)
{
    QStringList descs;
    QString codes;
    double montant = 0;
    double minutes = 0;
    for (const SoinsExtraInfo &e : extras) {
        descs.append(e.descSoinsExtra());
        // Each code is followed by its own separator, the last one included, unlike the
        // descriptions, which are joined.
        codes += e.codeSoinsExtra() + QLatin1Char(';');
        // A text that isn't a number counts as 0 in both sums.
        montant += e.montantSoinsExtra().toDouble();
        minutes += e.dureeSoinsExtra().toDouble();
    }
    slot.setDescSoinsExtras(descs.join(QStringLiteral(", ")));
    slot.setCodeSoinsExtras(codes);
    // Without extras the amount and duration become empty, not "0.00", so passing an empty list
    // clears the slot.
    slot.setMontantExtras(extras.isEmpty() ? QString() : QString::number(montant, 'f', 2));
    slot.setDureeExtras(extras.isEmpty() ? QString() : QString::number(minutes));
}

// The lists are cleared or replaced as they are filled, so seeding again doesn't double them. The
// id counter is not set back, so a second seeding gives its appointments higher ids. The dates
// hang on the day passed in.
void DemoStore::seedDemo(const QDate &today)
{
    // "11" is the id of the first groomer seeded below, so the account belongs to someone on the
    // list. The key must not be empty, since load refuses a store without one.
    account = {QStringLiteral("demo@brevane.test"), QStringLiteral("demo1234"), QStringLiteral("DEMO-7F3A9C2E-KEY"),
               QStringLiteral("11"), QStringLiteral("admin")};

    // Starts from a new record, so a setting that isn't filled in below falls back to its default.
    params = ParamAppInfo();
    params.setHeureRappel(QStringLiteral("18"));
    params.setNoTPS(QStringLiteral("123456789 RT0001"));
    params.setNoTVQ(QStringLiteral("1234567890 TQ0001"));
    params.setNomSalon(QStringLiteral("Salon Poil Luisant"));
    params.setAfficherAdresse(QStringLiteral("1"));
    params.setMsgRappel(
        QStringLiteral("Bonjour vPrenomClient, il est temps de prendre rendez-vous pour vNomAnimal chez vNomSalon."));
    // Each template holds only the words that every action sending it fills:
    // the care-finished text is filled with the animal alone, the
    // confirmation copied by hand with the animal and the date.
    params.setMsgTermine(QStringLiteral("vNomAnimal est prêt! Vous pouvez venir le chercher."));
    params.setMsgConfirmation(QStringLiteral("Rappel: vNomAnimal a rendez-vous vRDV. Répondez OUI pour confirmer."));
    // The rates are fractions, not percentages. Together with 1 they make 1.14975, the factor
    // written out wherever this seeding computes a price with taxes; changing a rate means
    // changing that factor too.
    params.setTauxTPS(QStringLiteral("0.05"));
    params.setTauxTVQ(QStringLiteral("0.09975"));
    params.setHreOuverture(QStringLiteral("08:00"));
    params.setHreFermeture(QStringLiteral("18:00"));
    params.setHtmlListRdv(
        QStringLiteral("<html><body><p>Vos prochains rendez-vous chez vNomSalon:</p>vListRDV</body></html>"));
    // vExtra stands between the last row and the end of the table, so what replaces it has to be
    // whole table rows or nothing.
    params.setHtmlRecu(QStringLiteral(
        "<html><head><meta charset='utf-8'><title>Reçu vNoFacture</title></head><body>\n"
        "<h1>vNomSalon</h1>\n<p>Reçu vNoFacture du vDateJour</p>\n<p>vPrenomClient vNomClient, pour vNomAnimal</p>\n"
        "<table><tr><td width='80%'>vSoins</td><td width='20%'>vMontantTotal</td></tr>vExtra\n</table>\n"
        "<p>Sous-total: vSousTotal $</p>\n<p>vNoTps vMontantTps</p>\n<p>vNoTvq vMontantTvq</p>\n"
        "<p><b>Total: vGrandTotal $</b></p>\n<p>vNoteRdv</p>\n</body></html>"));
    params.setHtmlRDV(
        QStringLiteral("<html><body><p>Rendez-vous de vNomAnimal: vRDV</p><p>vCondition</p></body></html>"));
    params.setAdresseInitiale(QStringLiteral("1200 rue Principale, Granby, QC"));
    params.setLabelNote1(QStringLiteral("Note client"));
    params.setLabelNote2(QStringLiteral("Allergies"));
    params.setLabelNote3(QStringLiteral("Vétérinaire"));
    params.setLabelNote4(QStringLiteral("Divers"));
    params.setPassword(QStringLiteral("admin123"));
    params.setIdkey(QStringLiteral("42"));
    params.setBorderBlack(QStringLiteral("Mordeur"));
    params.setBorderRed(QStringLiteral("Urgent"));
    params.setBorderYellow(QStringLiteral("Nouveau client"));
    params.setBorderOrange(QStringLiteral("Courriel envoyé"));
    params.setBorderTurquoise(QStringLiteral("Chat"));
    params.setBorderGreen(QStringLiteral("Payé"));
    params.setBorderBlue(QStringLiteral("Pension"));
    params.setMsg1(QStringLiteral("vNomAnimal est attendu vRDV chez vNomSalon."));
    params.setMsg2(QStringLiteral("Merci de votre visite chez vNomSalon!"));
    params.setRdvCondition(QStringLiteral("Toute annulation doit être faite 24 h à l'avance."));
    // Must be set before the groomers are made, as they copy it.
    params.setIdSalon(QStringLiteral("demo-salon"));
    params.setTelSalon(QStringLiteral("4505551234"));
    params.setClickCancel(QStringLiteral("1"));

    struct G {
        const char *id, *prenom, *nom, *code;
    };
    // The order counts as well as the ids: the schedule templates and the waiting list pick these
    // three by position.
    const G groomers[] = {
        {"11", "Julie", "Tremblay", "JT"}, {"12", "Marc", "Gagnon", "MG"}, {"13", "Sophie", "Roy", "SR"}};
    toiletteurs.clear();
    for (const G &g : groomers) {
        ToiletteurInfo t;
        t.setIdToiletteur(QLatin1String(g.id));
        t.setPrenomToiletteur(QString::fromUtf8(g.prenom));
        t.setNomToiletteur(QString::fromUtf8(g.nom));
        t.setCodeToiletteur(QLatin1String(g.code));
        t.setActif(QStringLiteral("1"));
        t.setIdSalon(params.idSalon());
        // Lower case is enough here because these first names have no accents; an accented one
        // would need asciiName.
        t.setCourriel(t.prenomToiletteur().toLower() + QStringLiteral("@poil-luisant.test"));
        toiletteurs.append(t);
    }
    toiletteursPension.clear();
    // Kennels live in a list of their own. The last name "pension", copied into their stays, is
    // what casesBetween and the seeding of extras test to tell boarding from grooming.
    for (const auto &[id, name] : {std::pair{"21", "Chenil A"}, std::pair{"22", "Chenil B"}}) {
        ToiletteurInfo t;
        t.setIdToiletteur(QLatin1String(id));
        t.setPrenomToiletteur(QString::fromUtf8(name));
        t.setNomToiletteur(QStringLiteral("pension"));
        t.setActif(QStringLiteral("1"));
        toiletteursPension.append(t);
    }

    struct S {
        const char *id, *label, *color, *order;
    };
    // Id, place in the list and display order are three different things: id "7" is shown sixth
    // and "99" closes the list. The boarding stays below choose a status by its place, so
    // inserting a row shifts them.
    const S statusRows[] = {{"1", "Inscrit", "#8ecae6", "1"},        {"2", "SMS confirmation envoyé", "#ffb703", "2"},
                            {"3", "Confirmé", "#90be6d", "3"},       {"4", "Absent", "#e63946", "4"},
                            {"5", "Message laissé", "#f4a261", "5"}, {"7", "Client arrivé", "#b388eb", "6"},
                            {"8", "Soins terminés", "#adb5bd", "7"}, {"99", "Annulé", "#6c757d", "8"}};
    statuts.clear();
    for (const S &s : statusRows) {
        StatutInfo st;
        st.setIdStatut(QLatin1String(s.id));
        st.setStatut(QString::fromUtf8(s.label));
        st.setCouleur(QLatin1String(s.color));
        st.setOrdre(QLatin1String(s.order));
        statuts.append(st);
    }

    struct R {
        const char *id, *name, *taille, *code, *temps, *tarif, *soins;
    };
    // The bracketed codes must be those of the services seeded below. Sizes are given by name and
    // code here; the size id stays empty until linkRacesToSizes fills it in.
    const R breeds[] = {{"1", "Caniche", "Moyen", "M", "0.5", "10", "[BAIN][TOIL]"},
                        {"2", "Shih Tzu", "Petit", "P", "0.25", "5", "[BAIN][TOIL][GRIF]"},
                        {"3", "Golden Retriever", "Grand", "G", "1", "25", "[BAIN][TOIL]"},
                        {"4", "Bichon frisé", "Petit", "P", "0.5", "8", "[BAIN][TOIL][GRIF]"},
                        {"5", "Chat persan", "Moyen", "M", "0.5", "15", "[BAIN][GRIF]"}};
    races.clear();
    for (const R &r : breeds) {
        RaceInfo race;
        race.setIdRace(QLatin1String(r.id));
        // The test looks at the first character of the id, so a breed added with an id that starts
        // with 5 becomes a cat.
        race.setIdEspece(r.id[0] == '5' ? QStringLiteral("2") : QStringLiteral("1"));
        race.setNomEspece(race.idEspece() == QLatin1String("2") ? QStringLiteral("Chat") : QStringLiteral("Chien"));
        race.setNomRaceFr(QString::fromUtf8(r.name));
        race.setNomRaceEn(race.nomRaceFr());
        race.setNomTaille(QString::fromUtf8(r.taille));
        race.setCodeTaille(QLatin1String(r.code));
        race.setTempsExtra(QLatin1String(r.temps));
        race.setTarifExtra(QLatin1String(r.tarif));
        race.setActif(QStringLiteral("1"));
        race.setSoins(QLatin1String(r.soins));
        races.append(race);
    }

    struct So {
        const char *id, *code, *display, *temps, *tarif, *desc;
    };
    // Grooming appointments below take their price from this table but not their length, which
    // depends on the code.
    const So services[] = {{"1", "BAIN", "BAIN", "1", "45", "Bain complet"},
                           {"2", "TOIL", "TOIL", "2", "75", "Toilettage complet"},
                           {"3", "GRIF", "GRIF", "0.25", "15", "Coupe de griffes"}};
    soins.clear();
    for (const So &s : services) {
        SoinsInfo so;
        so.setIdSoins(QLatin1String(s.id));
        so.setCodeSoins(QLatin1String(s.code));
        so.setCodeDisplay(QLatin1String(s.display));
        so.setSoinsTempsExtra(QLatin1String(s.temps));
        so.setTarifExtra(QLatin1String(s.tarif));
        // The three services are seeded under the dogs' species; the cat breed refers to two of
        // them through its codes.
        so.setIdEspece(QStringLiteral("1"));
        so.setNomEspece(QStringLiteral("Chien"));
        so.setDescSoins(QString::fromUtf8(s.desc));
        so.setDescSoinsWeb(so.descSoins());
        so.setNonUtilise(QStringLiteral("0"));
        so.setTarifAbsolu(QStringLiteral("0"));
        so.setTempsAbsolu(QStringLiteral("0"));
        so.setDispoWeb(QStringLiteral("1"));
        so.setAllRaces(QStringLiteral("1"));
        so.setIsExtra(QStringLiteral("0"));
        soins.append(so);
    }

    // This array and the two after it hold 20 entries and are read with the same index. The loop's
    // bound is written out, so a name added or removed needs the same change in the others and in
    // the bound.
    const char *firstNames[] = {"Marie",     "Jean",      "Chantal", "Luc",     "Isabelle", "François", "Nathalie",
                                "Éric",      "Geneviève", "Pierre",  "Annie",   "Mathieu",  "Josée",    "Stéphane",
                                "Véronique", "Alain",     "Mélanie", "Patrick", "Karine",   "Sébastien"};
    const char *lastNames[] = {"Bouchard", "Côté",     "Lavoie",   "Fortin",   "Gagné",    "D'Amours", "Pelletier",
                               "Bélanger", "Lévesque", "Bergeron", "Leblanc",  "Paquette", "Girard",   "Simard",
                               "Boucher",  "Caron",    "Beaulieu", "Cloutier", "Dubé",     "Poirier"};
    const char *petNames[] = {"Filou", "Pacha",   "Moka",    "Caramel", "Bijou", "Sel & Poivre", "Nala",
                              "Rocky", "Plume",   "Oscar",   "Lola",    "Max",   "Chanel",       "Biscuit",
                              "Zoé",   "Gaspard", "Praline", "Milo",    "Perle", "Tobi"};
    clients.clear();
    animaux.clear();
    for (int i = 0; i < 20; ++i) {
        ClientInfo c;
        // Clients get ids 100 to 119 and animals 500 to 519. Client and animal of the same index
        // belong together, which the appointments, stays and waiting list below rely on.
        c.setIdClient(num(100 + i));
        c.setPrenomClient(QString::fromUtf8(firstNames[i]));
        c.setNomClient(QString::fromUtf8(lastNames[i]));
        // The last four digits run from 1000 to 1703 in steps of 37, so the numbers have equal
        // length and differ from one client to the next.
        c.setTelCell(QStringLiteral("450555%1").arg(1000 + i * 37, 4, 10, QLatin1Char('0')));
        // One client in three has a home number, and just below one in four has no mail address,
        // so the screens meet both the filled and the empty case.
        c.setTelMaison(i % 3 == 0 ? QStringLiteral("450777%1").arg(2000 + i, 4, 10, QLatin1Char('0')) : QString());
        c.setCourriel(i % 4 == 3 ? QString()
                                 : asciiName(c.prenomClient()) + QStringLiteral(".") + asciiName(c.nomClient()) +
                                       QStringLiteral("@exemple.test"));
        c.setActif(QStringLiteral("1"));
        c.setAdresseDep(QStringLiteral("%1 rue des Érables, Granby, QC").arg(10 + i * 11));
        c.setAnimaux(QString::fromUtf8(petNames[i]));
        c.setDisableWeb(QStringLiteral("0"));
        c.setBalance(QStringLiteral("0.00"));
        c.setNote(i % 5 == 0 ? QStringLiteral("Préfère les rendez-vous du matin") : QString());
        clients.append(c);

        AnimalInfo a;
        a.setIdAnimal(num(500 + i));
        a.setIdClient(c.idClient());
        a.setNomAnimal(QString::fromUtf8(petNames[i]));
        // Goes round the five breeds, so the fifth animal is the Persian cat. The breed list must
        // not be empty, or the remainder would divide by zero.
        const RaceInfo &race = races[i % races.size()];
        a.setIdRace(race.idRace());
        a.setNomRace(race.nomRaceFr());
        a.setIdEspece(race.idEspece());
        a.setNomEspece(race.nomEspece());
        a.setSoinsTempsExtra(QStringLiteral("0"));
        // Every fourth animal costs 5 more; the amount enters the price of its appointments.
        a.setTarifExtra(i % 4 == 0 ? QStringLiteral("5") : QStringLiteral("0"));
        a.setRappelAutorise(QStringLiteral("1"));
        a.setRappelAEnvoyer(QStringLiteral("0"));
        a.setActif(QStringLiteral("1"));
        a.setTempsEstime(QStringLiteral("1.5"));
        a.setTarifEstime(QStringLiteral("60"));
        animaux.append(a);
    }

    // A few weeks of appointments around today, the same every run for a given day.
    cases.clear();
    // The fixed seed makes the draws repeat. Each draw moves the generator on, so adding, removing
    // or reordering one changes the appointments that follow.
    QRandomGenerator rng(20241215);
    // With 21 days back and 28 ahead, both ends included, the loop covers 50 days.
    const QDate first = today.addDays(-21);
    const QDate last = today.addDays(28);
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        if (day.dayOfWeek() == 7)
            continue; // closed on Sundays
        for (const ToiletteurInfo &t : toiletteurs) {
            double start = 8.5;
            // bounded(4) gives 0 to 3, so a groomer gets at most 2 to 5 appointments a day; fewer
            // when the day fills up.
            const int count = 2 + int(rng.bounded(4));
            // Starts move in half hours, so the latest one below 16.5 is 16:00. Even the longest
            // care, two hours, then ends at 18:00, the closing time in the settings.
            for (int k = 0; k < count && start < 16.5; ++k) {
                // One draw picks both client and animal; two separate draws would book animals
                // with other people's owners.
                const int ci = int(rng.bounded(int(clients.size())));
                const ClientInfo &c = clients[ci];
                const AnimalInfo &a = animaux[ci];
                const SoinsInfo &s = soins[int(rng.bounded(int(soins.size())))];
                // Length in hours, chosen by code: half an hour for GRIF, one for BAIN, two for
                // the remaining service.
                const double duration =
                    s.codeSoins() == QLatin1String("GRIF") ? 0.5 : (s.codeSoins() == QLatin1String("BAIN") ? 1.0 : 2.0);
                CaseHoraire ch;
                // "1" marks a visit of a client's animal; entries such as lunch carry negative
                // types.
                ch.setTypeCase(QStringLiteral("1"));
                ch.setIdCaseHoraire(nextId());
                ch.setIdClient(c.idClient());
                ch.setPrenomClient(c.prenomClient());
                ch.setNomClient(c.nomClient());
                ch.setIdAnimal(a.idAnimal());
                ch.setNomAnimal(a.nomAnimal());
                ch.setNomFr(a.nomRace());
                // Today counts as not past, so its appointments get an open status and no receipt.
                const bool past = day < today;
                // One draw of 0 to 19 settles both the status and the border. In the past, 0 is
                // absent, 1 cancelled and the other 18 finished; from today on, 0 to 5 are
                // confirmed, 6 is cancelled and the other 13 are booked.
                const int roll = int(rng.bounded(20));
                ch.setIdStatut(past ? (roll == 0   ? QStringLiteral("4")
                                       : roll == 1 ? QStringLiteral("99")
                                                   : QStringLiteral("8"))
                                    : (roll < 6    ? QStringLiteral("3")
                                       : roll == 6 ? QStringLiteral("99")
                                                   : QStringLiteral("1")));
                // The colour is copied from the status row, so it has to be looked up again
                // whenever a status changes.
                for (const StatutInfo &st : statuts) {
                    if (st.idStatut() == ch.idStatut())
                        ch.setCouleur(st.couleur());
                }
                // The day is kept twice, as an ISO text and in parts. The parts have no leading
                // zero: May is "05" in the first and "5" in the second.
                ch.setDateJour(day.toString(Qt::ISODate));
                ch.setDateJourYear(num(day.year()));
                ch.setDateJourMonth(num(day.month()));
                ch.setDateJourDay(num(day.day()));
                ch.setHreDebut(hours(start));
                ch.setHreFin(hours(start + duration));
                ch.setIdSoins(s.idSoins());
                ch.setCodeSoins(s.codeSoins());
                ch.setCodeDisplay(s.codeDisplay());
                ch.setDescSoins(s.descSoins());
                ch.setIdEspece(a.idEspece());
                ch.setProprioPresent(QStringLiteral("0"));
                ch.setPrenomToiletteur(t.prenomToiletteur());
                ch.setNomToiletteur(t.nomToiletteur());
                ch.setIdToiletteur(t.idToiletteur());
                ch.setCodeToiletteur(t.codeToiletteur());
                ch.setTel(c.telCell());
                ch.setTelCell(c.telCell());
                ch.setTelMaison(c.telMaison());
                ch.setTarifExtra(a.tarifExtra());
                ch.setSoinsTempsExtra(a.soinsTempsExtra());
                ch.setNoteClient(c.note());
                // Price of the service plus the animal's own supplement; the breed's is not added.
                // A bath at 45 for an animal at 5 gives "50.00", and with taxes "57.49".
                const double price = s.tarifExtra().toDouble() + a.tarifExtra().toDouble();
                ch.setPrixFinal(QString::number(price, 'f', 2));
                ch.setPrixAvTx(QString::number(price * 1.14975, 'f', 2));
                ch.setTauxTPS(params.tauxTPS());
                ch.setTauxTVQ(params.tauxTVQ());
                ch.setAdresseDep(c.adresseDep());
                ch.setCourriel(c.courriel());
                // The list grows with each entry, so the numbers differ and rise, with gaps where
                // lunches and later appointments took a place. nextRecu goes on from the highest.
                ch.setIdRecu(past ? num(3000 + int(cases.size())) : QString());
                ch.setBorderColor(roll == 19 ? QStringLiteral("#e00e0e") : QString());
                // Every payment type shows in a day's total.
                static const QStringList paiements = {QStringLiteral("débit"), QStringLiteral("argent"),
                                                      QStringLiteral("crédit"), QStringLiteral("virement")};
                // Chosen by the current length of the list, without a draw: at length 5 the
                // remainder is 1, which gives "argent".
                ch.setTypePaiement(past ? paiements.at(cases.size() % paiements.size()) : QString());
                ch.setTip(QStringLiteral("0"));
                cases.append(ch);
                // Appointments of a groomer follow one another, with a half-hour gap about one
                // time in three.
                start += duration + (rng.bounded(3) == 0 ? 0.5 : 0.0);
            }
            // Lunch for everyone.
            CaseHoraire lunch;
            // "-3" is the lunch type of demoTypesCase. Such an entry has a groomer but no client
            // or animal.
            lunch.setTypeCase(QStringLiteral("-3"));
            lunch.setIdCaseHoraire(nextId());
            lunch.setDateJour(day.toString(Qt::ISODate));
            lunch.setHreDebut(QStringLiteral("12"));
            lunch.setHreFin(QStringLiteral("13"));
            lunch.setDescFr(QStringLiteral("Dîner"));
            lunch.setCouleur(QStringLiteral("#dddddd"));
            lunch.setIdToiletteur(t.idToiletteur());
            lunch.setPrenomToiletteur(t.prenomToiletteur());
            lunch.setNomToiletteur(t.nomToiletteur());
            cases.append(lunch);
        }
    }
    // Boarding stays: over nights, within a day, and one cancelled.
    auto addStay = [&](int ci, int toiletteur, int dayOffset, const char *debut, const char *fin, int status) {
        // The whole numbers passed to this helper are places in the lists, not ids: one place for
        // both client and animal, one for the kennel, one for the status.
        const ClientInfo &c = clients[ci];
        const AnimalInfo &a = animaux[ci];
        CaseHoraire stay;
        stay.setTypeCase(QStringLiteral("1"));
        stay.setIdCaseHoraire(nextId());
        stay.setIdClient(c.idClient());
        stay.setPrenomClient(c.prenomClient());
        stay.setNomClient(c.nomClient());
        stay.setIdAnimal(a.idAnimal());
        stay.setNomAnimal(a.nomAnimal());
        stay.setNomFr(a.nomRace());
        // Place 2 is the status with id "3", place 0 the one with id "1", and place 7 the
        // cancelled one with id "99".
        stay.setIdStatut(statuts[status].idStatut());
        stay.setCouleur(statuts[status].couleur());
        stay.setDateJour(today.addDays(dayOffset).toString(Qt::ISODate));
        stay.setHreDebut(QLatin1String(debut));
        // The end counts hours from midnight of the arrival day and goes past 24 for a stay over
        // nights: 81 is 3 times 24 plus 9, so 09:00 three days later.
        stay.setHreFin(QLatin1String(fin));
        stay.setIdToiletteur(toiletteursPension[toiletteur].idToiletteur());
        stay.setPrenomToiletteur(toiletteursPension[toiletteur].prenomToiletteur());
        stay.setNomToiletteur(QStringLiteral("pension"));
        stay.setTel(c.telCell());
        stay.setTelCell(c.telCell());
        stay.setPrixFinal(QStringLiteral("120.00"));
        // 120.00 times 1.14975; both amounts are written out and must be changed together.
        stay.setPrixAvTx(QStringLiteral("137.97"));
        stay.setTauxTPS(params.tauxTPS());
        stay.setTauxTVQ(params.tauxTVQ());
        cases.append(stay);
    };
    addStay(2, 0, 1, "9", "81", 2);   // 09:00 three days later
    addStay(3, 1, -1, "14", "62", 0); // 14:00 two days later
    addStay(4, 0, 5, "10", "16", 2);  // a day stay
    addStay(6, 1, 3, "9", "57", 7);   // cancelled

    attentes.clear();
    // Takes the sixth to eighth clients and gives one to each groomer, so three groomers must have
    // been seeded.
    for (int i = 0; i < 3; ++i) {
        const ClientInfo &c = clients[5 + i];
        const AnimalInfo &a = animaux[5 + i];
        AttenteInfo w;
        // Ids 800 to 802 are a range of their own, outside the counter.
        w.setIdAttente(num(800 + i));
        w.setIdToiletteur(toiletteurs[i].idToiletteur());
        w.setIdAnimal(a.idAnimal());
        w.setIdClient(c.idClient());
        w.setPrenomToiletteur(toiletteurs[i].prenomToiletteur());
        // The entries date from one, two and three days ago, so the list can be sorted by date.
        w.setDateInscription(today.addDays(-i - 1).toString(Qt::ISODate) + QStringLiteral(" 10:00:00"));
        w.setNoteDispo(QStringLiteral("Disponible en semaine"));
        w.setCodeDisplay(soins[1].codeDisplay());
        w.setDescSoins(soins[1].descSoins());
        w.setNomRace(a.nomRace());
        w.setNomAnimal(a.nomAnimal());
        w.setPrenomClient(c.prenomClient());
        w.setNomClient(c.nomClient());
        w.setTelCell(c.telCell());
        w.setTel(c.telCell());
        w.setCourriel(c.courriel());
        w.setAdresse(c.adresseDep());
        w.setTempsEstime(a.tempsEstime());
        w.setIdCase(QStringLiteral("0"));
        attentes.append(w);
    }
    // The templates need the groomers, and the extras need the finished appointments and animals.
    // The order of these two calls also settles which ids they draw from the counter.
    seedTemplatesAndDepenses(today);
    seedExtrasAndPhotos();
    requetes = demoRequetes();
    requeteRows = demoRequeteRows();
    // The last two steps get the whole store, so they come after the lists above are filled.
    seedAttenteDemo(*this);
    seedPanelDemo(*this, today);
}

// Gives copies of the slots in the order of the store, both end days included; changing them
// doesn't change the store.
QList<CaseHoraire> DemoStore::casesBetween(const QString &idToiletteur, const QDate &from, const QDate &to) const
{
    QList<CaseHoraire> out;
    const bool all = idToiletteur == FixedWords::idTous();
    for (const CaseHoraire &c : cases) {
        if (!all && c.idToiletteur() != idToiletteur)
            continue;
        // A request for all groomers leaves boarding out; the stays come when a kennel is asked
        // for by its own id.
        if (all && c.nomToiletteur() == QLatin1String("pension"))
            continue;
        // Takes the date from the first ten characters, so a text with a time after the date works
        // too. For a stay this is the arrival day, so a stay that began before the range is not
        // found. A slot whose date can't be read is left out.
        const QDate day = QDate::fromString(c.dateJour().left(10), Qt::ISODate);
        if (day.isValid() && day >= from && day <= to)
            out.append(c);
    }
    return out;
}

// Returns false when the store can't be used. A missing, unreadable or empty file is noticed
// before anything changes; an unreadable list is noticed later, when the account and the lists
// before it have been replaced, so after false the former content can't be counted on.
bool DemoStore::load(const QString &dir)
{
    QFile file(QDir(dir).filePath(QStringLiteral("store.json")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (root.isEmpty())
        return false;
    const QJsonObject acc = root.value(QStringLiteral("account")).toObject();
    account.email = acc.value(QStringLiteral("email")).toString();
    account.password = acc.value(QStringLiteral("password")).toString();
    account.key = acc.value(QStringLiteral("key")).toString();
    account.idToiletteur = acc.value(QStringLiteral("idToiletteur")).toString();
    account.typeCompte = acc.value(QStringLiteral("typeCompte")).toString();
    // The counter goes on from the saved value, so ids handed out before aren't given again; a
    // file without it starts at 1000.
    m_nextId = root.value(QStringLiteral("nextId")).toInt(1000);
    // The present value is the default, so a file without this entry leaves it as it is.
    latestVersion = root.value(QStringLiteral("latestVersion")).toString(latestVersion);
    QList<ParamAppInfo> paramList;
    // Reading stops at the first list that fails, and the lists after it keep what they had.
    bool ok = readList(root, "params", &paramList) && readList(root, "toiletteurs", &toiletteurs) &&
              readList(root, "toiletteursPension", &toiletteursPension) && readList(root, "statuts", &statuts) &&
              readList(root, "clients", &clients) && readList(root, "animaux", &animaux) &&
              readList(root, "races", &races) && readList(root, "soins", &soins) &&
              readList(root, "attentes", &attentes) && readList(root, "cases", &cases) &&
              readList(root, "modeles", &modeles) && readList(root, "modeleItems", &modeleItems) &&
              readList(root, "depenses", &depenses) && readList(root, "soinsExtras", &soinsExtras) &&
              readList(root, "requetes", &requetes);
    // A store saved before it kept stored queries gets the demo's.
    if (requetes.isEmpty())
        requetes = demoRequetes();
    // The settings are one record, saved as a list of one so that the list reader serves for them
    // too. They are taken over only when all the lists could be read.
    if (ok && !paramList.isEmpty())
        params = paramList.first();
    // A store without an account key counts as not loaded, even when its lists were read.
    return ok && !account.key.isEmpty();
}

bool DemoStore::save(const QString &dir) const
{
    // Creates the directory and its parents where missing; without it the first save in a new
    // place would fail to open the file.
    QDir().mkpath(dir);
    QJsonObject root;
    // The account has no record class with a JSON form here, so its fields are written by hand.
    // The names must match those in load, which reads a missing one as an empty text.
    root.insert(QStringLiteral("account"), QJsonObject{{QStringLiteral("email"), account.email},
                                                       {QStringLiteral("password"), account.password},
                                                       {QStringLiteral("key"), account.key},
                                                       {QStringLiteral("idToiletteur"), account.idToiletteur},
                                                       {QStringLiteral("typeCompte"), account.typeCompte}});
    root.insert(QStringLiteral("nextId"), m_nextId);
    root.insert(QStringLiteral("latestVersion"), latestVersion);
    root.insert(QStringLiteral("params"), parsed(listText(QList<ParamAppInfo>{params})));
    root.insert(QStringLiteral("toiletteurs"), parsed(listText(toiletteurs)));
    root.insert(QStringLiteral("toiletteursPension"), parsed(listText(toiletteursPension)));
    root.insert(QStringLiteral("statuts"), parsed(listText(statuts)));
    root.insert(QStringLiteral("clients"), parsed(listText(clients)));
    root.insert(QStringLiteral("animaux"), parsed(listText(animaux)));
    root.insert(QStringLiteral("races"), parsed(listText(races)));
    root.insert(QStringLiteral("soins"), parsed(listText(soins)));
    root.insert(QStringLiteral("attentes"), parsed(listText(attentes)));
    // The slots go through caseJson and not listText, so that the receipt number is written with
    // them.
    QList<JsonFields> slotFields;
    for (const CaseHoraire &slot : cases)
        slotFields.append(caseJson(slot));
    root.insert(QStringLiteral("cases"), parsed(jsonArrayText(slotFields)));
    root.insert(QStringLiteral("modeles"), parsed(listText(modeles)));
    root.insert(QStringLiteral("modeleItems"), parsed(listText(modeleItems)));
    root.insert(QStringLiteral("depenses"), parsed(listText(depenses)));
    root.insert(QStringLiteral("soinsExtras"), parsed(listText(soinsExtras)));
    root.insert(QStringLiteral("requetes"), parsed(listText(requetes)));
    // QSaveFile writes to a temporary file and puts it in place of the old one at commit. A write
    // that fails or is cut off leaves the previous store.json whole, and commit then returns
    // false.
    QSaveFile file(QDir(dir).filePath(QStringLiteral("store.json")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    return file.commit();
}

// Adds the receipt number to the fields that toJson gives. The saved file depends on it: nextRecu
// finds the highest number by reading the slots, also after a load.
JsonFields DemoStore::caseJson(const CaseHoraire &slot)
{
    JsonFields fields = slot.toJson();
    fields.append({QStringLiteral("idRecu"), slot.idRecu()});
    return fields;
}

// Needs the three groomers, as the templates pick them by position. Ids come from the counter,
// templates first and expenses after.
void DemoStore::seedTemplatesAndDepenses(const QDate &today)
{
    struct M {
        const char *name;
        int toiletteur;
        const char *open, *close;
    };
    // Opening and closing are decimal hours, so "7.5" is 7:30.
    const M templates[] = {
        {"Semaine normale", 0, "8", "17"}, {"Horaire d'été", 1, "7.5", "15.5"}, {"Samedi court", 2, "9", "13"}};
    modeles.clear();
    modeleItems.clear();
    for (const M &m : templates) {
        const ToiletteurInfo &t = toiletteurs[m.toiletteur];
        ModeleHoraireInfo modele;
        modele.setIdModeleHoraire(nextId());
        modele.setNomModele(QString::fromUtf8(m.name));
        modele.setIdToiletteur(t.idToiletteur());
        modele.setPrenomToiletteur(t.prenomToiletteur());
        modele.setNomToiletteur(t.nomToiletteur());
        modele.setTypeModele(QStringLiteral("1"));
        using F = ModeleHoraireInfo::Field;
        // The hours go into Monday to Friday; the weekend fields are not set here.
        for (F start : {F::hreDebutLun, F::hreDebutMar, F::hreDebutMer, F::hreDebutJeu, F::hreDebutVen})
            modele.setText(start, QLatin1String(m.open));
        for (F end : {F::hreFinLun, F::hreFinMar, F::hreFinMer, F::hreFinJeu, F::hreFinVen})
            modele.setText(end, QLatin1String(m.close));
        modeles.append(modele);
    }

    struct D {
        int daysAgo;
        const char *desc, *amount, *km, *image;
    };
    // Amounts include taxes. The trips have 0.00 and a distance, the purchases an amount and no
    // distance, and an empty image means that no receipt was photographed.
    const D expenses[] = {{3, "Shampoing hypoallergénique", "86.23", "0", "facture-shampoing.jpg"},
                          {12, "Livraison à domicile Granby", "0.00", "24", ""},
                          {30, "Lames de tondeuse", "149.47", "0", ""},
                          {45, "Serviettes et peignoirs", "63.24", "0", "recu-serviettes.jpg"},
                          {90, "Visite fournisseur Montréal", "0.00", "162", ""}};
    depenses.clear();
    for (const D &d : expenses) {
        DepenseInfo depense;
        depense.setIdDepense(nextId());
        depense.setDescDepense(QString::fromUtf8(d.desc));
        depense.setDateDepense(today.addDays(-d.daysAgo).toString(Qt::ISODate));
        depense.setIdCatDepense(QStringLiteral("1"));
        const double total = QString::fromLatin1(d.amount).toDouble();
        // The table has the total alone, so the taxes are worked out backwards. 86.23 divided by
        // 1.14975 gives "75.00", with taxes of "3.75" and "7.48", which add up to 86.23 again. The
        // parts are computed from the unrounded amount and rounded one by one.
        depense.setMontantDepense(QString::number(total / 1.14975, 'f', 2));
        depense.setMontantTps(QString::number(total / 1.14975 * 0.05, 'f', 2));
        depense.setMontantTvq(QString::number(total / 1.14975 * 0.09975, 'f', 2));
        depense.setMontantTotal(QLatin1String(d.amount));
        depense.setKm(QLatin1String(d.km));
        depense.setRetourDomicile(QStringLiteral("0"));
        depense.setImage1(QLatin1String(d.image));
        depenses.append(depense);
    }
}

// Changes slots and animals in place, so it has to run after both lists are filled.
void DemoStore::seedExtrasAndPhotos()
{
    // Every fifth appointment carries one or two extras.
    soinsExtras.clear();
    // Counts grooming appointments alone: in the condition below, lunches and boarding stays end
    // the test before the counter is raised. The fifth, tenth and fifteenth get extras.
    int n = 0;
    for (CaseHoraire &c : cases) {
        if (c.typeCase() != QLatin1String("1") || c.nomToiletteur() == QLatin1String("pension") || ++n % 5 != 0)
            continue;
        // The extra names its slot by id, which ties the record in soinsExtras to the appointment.
        QList<SoinsExtraInfo> extras{{nextId(), c.idCaseHoraire(), QStringLiteral("Brossage des dents"),
                                      QStringLiteral("DENTS"), QStringLiteral("12.00"), QStringLiteral("15")}};
        // Every tenth appointment gets a second extra, for a total of "17.00". Its code "+" and
        // its duration of 0 show an unusual code and an extra that takes no time.
        if (n % 10 == 0)
            extras.append({nextId(), c.idCaseHoraire(), QStringLiteral("Parfum"), QStringLiteral("+"),
                           QStringLiteral("5.00"), QStringLiteral("0")});
        // The extras are kept twice, as records in the list and as a summary in the slot; both are
        // written here so that they agree.
        soinsExtras.append(extras);
        setExtras(c, extras);
    }
    // The first animal has two photos in the cloud storage only.
    if (!animaux.isEmpty()) {
        animaux.first().setImage1(QStringLiteral("filou-1.png"));
        animaux.first().setImage2(QStringLiteral("filou-2.png"));
        // Its appointments carry them, for the calendar's information panel.
        for (CaseHoraire &c : cases) {
            // Matched by animal id, so boarding stays of the animal would get the photos too,
            // while lunches, which have no animal, are passed over.
            if (c.idAnimal() == animaux.first().idAnimal()) {
                c.setImage1(animaux.first().image1());
                c.setImage2(animaux.first().image2());
            }
        }
    }
}

QList<TypeCaseInfo> DemoStore::demoTypesCase()
{
    // These are entries without a client, told apart by negative ids. Type "1", the client's
    // appointment, is not among them. "-3" has to stay the lunch type, since the seeding writes
    // that id.
    const std::pair<const char *, const char *> types[] = {{"-1", "Ouverture"},
                                                           {"-2", "Fermeture"},
                                                           {"-3", "Dîner"},
                                                           {"-4", "Vacances"},
                                                           {"-5", "Congé"},
                                                           {"-7", "Pause"},
                                                           {"-8", "Rendez-vous personnel"},
                                                           {"-99", "Note du jour"}};
    QList<TypeCaseInfo> out;
    for (const auto &[id, label] : types)
        out.append(TypeCaseInfo{QString::fromUtf8(id), QString::fromUtf8(label)});
    return out;
}

QList<RequeteInfo> DemoStore::demoRequetes()
{
    // Builds one stored query. The labels go into the six parameter fields by place, so at most
    // six may be passed; a seventh would read past the end of the array.
    const auto query = [](const char *id, const char *title, const char *desc, const char *sql, const char *headers,
                          std::initializer_list<const char *> params) {
        RequeteInfo q;
        q.setIdRequete(QString::fromUtf8(id));
        q.setTitreRequete(QString::fromUtf8(title));
        q.setDescRequete(QString::fromUtf8(desc));
        q.setRequeteSql(QString::fromUtf8(sql));
        q.setColEntetes(QString::fromUtf8(headers));
        using F = RequeteInfo::Field;
        const F fields[] = {F::param1, F::param2, F::param3, F::param4, F::param5, F::param6};
        int i = 0;
        // An empty label keeps the place of a parameter that the query doesn't use. "Ville" stands
        // fourth because its query reads @param4; moved to the front, it would label @param1.
        for (const char *p : params)
            q.setText(fields[i++], QString::fromUtf8(p));
        return q;
    };
    // The first query compares @param1 with 1001 as well as with the groomer, so the value 1001
    // lets the appointments of every groomer through. Column headings are separated by semicolons.
    return {
        query("1", "Rendez-vous par toiletteur", "Les rendez-vous d'une période",
              "SELECT dateJour, prenomClient, nomClient, descSoins FROM caseHoraire WHERE (idToiletteur = @param1 OR "
              "@param1 = 1001) AND dateJour BETWEEN '@param2' AND '@param3' ORDER BY dateJour",
              "DATE;CLIENT;SERVICE", {"Toiletteur", "DateDebut", "DateFin", "", "", ""}),
        query("2", "Clients d'une ville", "Les clients dont l'adresse nomme la ville",
              "SELECT nomClient, prenomClient, telCell FROM client WHERE adresseDep LIKE '%@param4%' ORDER BY "
              "nomClient",
              "NOM;PRÉNOM;CELLULAIRE", {"", "", "", "Ville", "", ""}),
        query("3", "Rappels à envoyer", "Les animaux dont le rappel est à envoyer",
              "SELECT nomAnimal, prenomClient, nomClient, dateRappel FROM animal JOIN client USING (idClient) WHERE "
              "rappelAEnvoyer = 1",
              "ANIMAL;CLIENT;RAPPEL", {"", "", "", "", "", ""}),
    };
}

// Ready-made result rows, found by the id of the query in demoRequetes. They are fixed text and do
// not follow the store or the parameters.
QHash<QString, QString> DemoStore::demoRequeteRows()
{
    // Values are quoted and separated by semicolons, with a line break after each row, the last
    // one included. The three columns stand in the order of the query's headings.
    return {
        {QStringLiteral("1"), QStringLiteral("\"2024-05-15\";\"Zoé Roy\";\"Bain\"\n"
                                             "\"2024-05-16\";\"Marc Côté\";\"Coupe d'été\"\n")},
        {QStringLiteral("2"), QStringLiteral("\"Roy\";\"Zoé\";\"450-555-1234\"\n"
                                             "\"Gagnon\";\"Luc\";\"450-555-9876\"\n")},
        {QStringLiteral("3"), QStringLiteral("\"Filou\";\"Zoé Roy\";\"2024-09-01\"\n")},
    };
}
