// Scripts of the salon configuration screens: species and size classes, one
// service or breed by id, the services of a species, the groomers, and the
// saves of a service, a breed and the settings record. A service code or a
// breed name used twice answers "doublon"; other refusals answer a text
// holding "error".

#include <algorithm>

#include "devservice/lib/devservice.h"
#include "foundation/records/especeinfo.h"
#include "foundation/records/tailleinfo.h"
#include "foundation/text/accents.h"

namespace
{

// The species and size classes are fixed: no screen edits them.
QList<EspeceInfo> demoEspeces()
{
    // The ids "1" and "2" are the keys that size classes, breeds, services and animals carry as
    // their species, so changing one here cuts those records off from their species.
    return {EspeceInfo{QStringLiteral("1"), QStringLiteral("Chien")},
            EspeceInfo{QStringLiteral("2"), QStringLiteral("Chat")}};
}

// A size class belongs to one species and has an id of its own, so a size id alone settles the
// species. The breed save relies on this to fill the species fields from the chosen size.
QList<TailleInfo> demoTailles()
{
    // Ids and codes are plain ASCII; the names go through fromUtf8 so that an accented one can be
    // added without spoiling it.
    const auto taille = [](const char *id, const char *name, const char *code, const char *idEspece,
                           const char *espece) {
        return TailleInfo{QLatin1String(id), QString::fromUtf8(name), QLatin1String(code), QLatin1String(idEspece),
                          QString::fromUtf8(espece)};
    };
    return {taille("1", "Petit", "P", "1", "Chien"), taille("2", "Moyen", "M", "1", "Chien"),
            taille("3", "Grand", "G", "1", "Chien"), taille("4", "Chat poil court", "C", "2", "Chat"),
            taille("5", "Chat poil long", "L", "2", "Chat")};
}

// Returns a pointer into the list passed in, or null for an unknown id. The pointer holds only
// while that list lives unchanged, so pass a list that outlasts its use, not a temporary.
const TailleInfo *findTaille(const QList<TailleInfo> &tailles, const QString &id)
{
    const auto found =
        std::find_if(tailles.cbegin(), tailles.cend(), [&id](const TailleInfo &t) { return t.idTaille() == id; });
    return found == tailles.cend() ? nullptr : &*found;
}

// The demo breeds name their size only: each gets the size class of its
// species with that name (the cats' the long-haired one).
void linkRacesToSizes(DemoStore &store, const QList<TailleInfo> &tailles)
{
    for (RaceInfo &race : store.races) {
        // A breed that has a size id is left alone. This makes the function cheap to repeat and
        // keeps it from undoing a size chosen on the breed screen.
        if (!race.idTaille().isEmpty())
            continue;
        const TailleInfo *size = nullptr;
        for (const TailleInfo &t : tailles) {
            // The species is compared as well as the name, since a size of another species must
            // not be taken. The seeded Caniche, species "1" and size "Moyen", gets id "2" and code
            // "M".
            if (t.idEspece() == race.idEspece() &&
                (t.taille() == race.nomTaille() || t.idEspece() == QLatin1String("2"))) {
                size = &t;
                break;
            }
        }
        // A breed without a matching size keeps its empty id and is tried again at the next call.
        if (!size)
            continue;
        race.setIdTaille(size->idTaille());
        race.setNomTaille(size->taille());
        race.setCodeTaille(size->codeTaille());
    }
}

// Gives a list of one record or an empty list, because the answers are written by jsonList. An
// unknown id is therefore answered with an empty list and not with an error text.
template <class R, class Pred> QList<R> firstWhere(const QList<R> &list, Pred pred)
{
    for (const R &record : list) {
        if (pred(record))
            return {record};
    }
    return {};
}

// A breed holds its services as one text such as "[BAIN][TOIL]". The brackets keep a search for
// "BAIN" from matching inside a longer code such as "BAIN2".
QString bracketed(const QString &code)
{
    return QLatin1Char('[') + code + QLatin1Char(']');
}

// Exactly "0" or "1" passes; an empty text, "true" or "01" is refused.
bool isFlag(const QString &value)
{
    return value == QLatin1String("0") || value == QLatin1String("1");
}

bool isNumber(const QString &value)
{
    bool ok = false;
    value.toDouble(&ok);
    return ok;
}

// The settings form's names beside the record's fields they fill.
struct ParamField {
    const char *form;
    ParamAppInfo::Field field;
};

// This table serves twice in the settings save: as the list of fields that must come and as the
// map for copying them. A row added here makes its field compulsory for the form. Some names
// differ on the two sides, such as "msgCondition", which fills rdvCondition.
const ParamField paramFields[] = {
    {"afficherAdresse", ParamAppInfo::Field::afficherAdresse},
    {"heureRappel", ParamAppInfo::Field::heureRappel},
    {"heureOuverture", ParamAppInfo::Field::hreOuverture},
    {"heureFermeture", ParamAppInfo::Field::hreFermeture},
    {"msgConfirmation", ParamAppInfo::Field::msgConfirmation},
    {"msgRappel", ParamAppInfo::Field::msgRappel},
    {"msgTermine", ParamAppInfo::Field::msgTermine},
    {"noTPS", ParamAppInfo::Field::noTPS},
    {"noTVQ", ParamAppInfo::Field::noTVQ},
    {"tauxTPS", ParamAppInfo::Field::tauxTPS},
    {"tauxTVQ", ParamAppInfo::Field::tauxTVQ},
    {"nomSalon", ParamAppInfo::Field::nomSalon},
    {"urlRdv", ParamAppInfo::Field::urlRdv},
    {"urlLogo", ParamAppInfo::Field::urlLogo},
    {"adresseInitiale", ParamAppInfo::Field::adresseInitiale},
    {"password", ParamAppInfo::Field::password},
    {"labelNote1", ParamAppInfo::Field::labelNote1},
    {"labelNote2", ParamAppInfo::Field::labelNote2},
    {"labelNote3", ParamAppInfo::Field::labelNote3},
    {"labelNote4", ParamAppInfo::Field::labelNote4},
    {"borderBlack", ParamAppInfo::Field::borderBlack},
    {"borderRed", ParamAppInfo::Field::borderRed},
    {"borderYellow", ParamAppInfo::Field::borderYellow},
    {"borderOrange", ParamAppInfo::Field::borderOrange},
    {"borderTurquoise", ParamAppInfo::Field::borderTurquoise},
    {"borderGreen", ParamAppInfo::Field::borderGreen},
    {"borderBlue", ParamAppInfo::Field::borderBlue},
    {"msg1", ParamAppInfo::Field::msg1},
    {"msg2", ParamAppInfo::Field::msg2},
    {"msgCondition", ParamAppInfo::Field::rdvCondition},
    {"telSalon", ParamAppInfo::Field::telSalon},
    {"googleBusiness", ParamAppInfo::Field::googleBusiness},
    {"facebookId", ParamAppInfo::Field::facebookId},
    {"clickCancel", ParamAppInfo::Field::clickCancel},
    {"noteRedir", ParamAppInfo::Field::noteRedir},
};

// Tells a field sent empty from one not sent at all. The settings save needs the difference, since
// an empty text is a valid way to clear a setting.
bool hasField(const DevService::ScriptRequest &r, const QString &name)
{
    return std::any_of(r.fields.cbegin(), r.fields.cend(), [&name](const auto &f) { return f.first == name; });
}

} // namespace

// Registers the handlers, which run later, when requests come. They hold the store by reference
// and the service by pointer, so both must outlive them; the species and size lists are local here
// and are therefore captured by copy.
void registerConfigScripts(DevService &service)
{
    DemoStore &store = service.store();
    DevService *svc = &service;
    const QList<EspeceInfo> especes = demoEspeces();
    const QList<TailleInfo> tailles = demoTailles();
    linkRacesToSizes(store, tailles);

    service.addScript(QStringLiteral("searchEspece.php"), [especes](const DevService::ScriptRequest &r) {
        // The searched text and the species name get the same treatment, so case and accents don't
        // count. " CHA " becomes "cha" and finds Chat alone; "ch" finds both species.
        const QString search = removeAccent(r.value(QStringLiteral("search")).trimmed()).toLower();
        QList<EspeceInfo> found;
        for (const EspeceInfo &e : especes) {
            if (search.isEmpty() || removeAccent(e.nomEspece()).toLower().contains(search))
                found.append(e);
        }
        return jsonList(found);
    });

    // A store seeded again after start-up gets its breeds linked at the
    // first request that reads sizes.
    service.addScript(QStringLiteral("getTaille.php"), [&store, tailles](const DevService::ScriptRequest &) {
        linkRacesToSizes(store, tailles);
        return jsonList(tailles);
    });

    // The groomers are read from the store at the time of the request, so a change to the list
    // shows in the next answer.
    service.addScript(QStringLiteral("getToiletteurs.php"),
                      [&store](const DevService::ScriptRequest &) { return jsonList(store.toiletteurs); });

    service.addScript(QStringLiteral("getSoinsById.php"), [&store](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idSoins"));
        return jsonList(firstWhere(store.soins, [&id](const SoinsInfo &s) { return s.idSoins() == id; }));
    });

    // One handler answers under both script names, so a change to it changes both answers.
    // Services marked as not used are listed too, because the species is the sole filter.
    const auto soinsOfEspece = [&store](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idEspece"));
        QList<SoinsInfo> found;
        for (const SoinsInfo &s : std::as_const(store.soins)) {
            if (s.idEspece() == id)
                found.append(s);
        }
        return jsonList(found);
    };
    service.addScript(QStringLiteral("getCodeDisplayByIdEspece.php"), soinsOfEspece);
    service.addScript(QStringLiteral("getSoinsByIdEspece.php"), soinsOfEspece);

    // "raceIds" lists the breeds that offer the service, each id followed by
    // ",", then 9999999; every other breed stops offering it.
    service.addScript(QStringLiteral("updateSoins_V2.php"), [&store, svc, especes](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idSoins"));
        const QString code = r.value(QStringLiteral("codeSoins")).trimmed();
        const QString idEspece = r.value(QStringLiteral("idEspece"));
        // This iterator may be the end of the list; it is read further down, after the check for
        // an unknown species has returned.
        const auto espece = std::find_if(especes.cbegin(), especes.cend(),
                                         [&idEspece](const EspeceInfo &e) { return e.idEspece() == idEspece; });
        if (code.isEmpty() || r.value(QStringLiteral("descSoins")).trimmed().isEmpty())
            return HttpResponse::text(QStringLiteral("error: description et code requis"));
        if (espece == especes.cend())
            return HttpResponse::text(QStringLiteral("error: espèce inconnue ") + idEspece);
        if (!isNumber(r.value(QStringLiteral("tarifExtra"))) || !isNumber(r.value(QStringLiteral("soinsTempsExtra"))))
            return HttpResponse::text(QStringLiteral("error: prix ou temps invalide"));
        // The checks from here to the search for the service come before the first write, so a
        // refused save leaves the store as it was.
        for (const char *flag : {"inactif", "tempsAbsolu", "tarifAbsolu", "allRaces", "dispoWeb", "isExtra"}) {
            if (!isFlag(r.value(QLatin1String(flag))))
                return HttpResponse::text(QStringLiteral("error: valeur invalide pour ") + QLatin1String(flag));
        }
        // "1,4,9999999" splits into three parts; taking the last one off for the comparison leaves
        // "1" and "4". "9999999" alone is valid and means that no breed offers the service. A list
        // cut short lacks the end mark and is refused, as it would otherwise take the service away
        // from the breeds it lost.
        QStringList raceIds = r.value(QStringLiteral("raceIds")).split(QLatin1Char(','));
        if (raceIds.isEmpty() || raceIds.takeLast() != QLatin1String("9999999"))
            return HttpResponse::text(QStringLiteral("error: liste de races mal formée"));
        const bool fresh = id == QLatin1String("0");
        // Codes are unique over the services of both species and regardless of case, because
        // breeds refer to a service by its code. The id test lets a service be saved again under
        // its own code.
        for (const SoinsInfo &s : std::as_const(store.soins)) {
            if (s.idSoins() != id && s.codeSoins().compare(code, Qt::CaseInsensitive) == 0)
                return HttpResponse::text(QStringLiteral("doublon"));
        }
        // Points into store.soins, so nothing may be added to or removed from that list once it is
        // set. For a new service it is taken after the append, which can move the list's storage.
        SoinsInfo *soins = nullptr;
        if (!fresh) {
            const auto found = std::find_if(store.soins.begin(), store.soins.end(),
                                            [&id](const SoinsInfo &s) { return s.idSoins() == id; });
            if (found == store.soins.end())
                return HttpResponse::text(QStringLiteral("error: soin introuvable ") + id);
            soins = &*found;
        } else {
            SoinsInfo made;
            made.setIdSoins(store.nextId());
            store.soins.append(made);
            soins = &store.soins.last();
        }
        // Must be read before setCodeSoins overwrites it: the display code and the renaming in the
        // breeds both depend on the former code. It is empty for a new service.
        const QString oldCode = soins->codeSoins();
        // The display code follows the code as long as the two were equal. With BAIN renamed to
        // BN, a display code "BAIN" becomes "BN", while one set to something else stays.
        if (soins->codeDisplay().isEmpty() || soins->codeDisplay() == oldCode)
            soins->setCodeDisplay(code);
        soins->setCodeSoins(code);
        soins->setDescSoins(r.value(QStringLiteral("descSoins")));
        // The web description is filled in once, when empty; later changes of the description
        // don't reach it.
        if (soins->descSoinsWeb().isEmpty())
            soins->setDescSoinsWeb(soins->descSoins());
        // Id and name both come from the species found, so they can't disagree.
        soins->setIdEspece(espece->idEspece());
        soins->setNomEspece(espece->nomEspece());
        soins->setTarifExtra(r.value(QStringLiteral("tarifExtra")));
        soins->setSoinsTempsExtra(r.value(QStringLiteral("soinsTempsExtra")));
        soins->setNonUtilise(r.value(QStringLiteral("inactif")));
        soins->setTempsAbsolu(r.value(QStringLiteral("tempsAbsolu")));
        soins->setTarifAbsolu(r.value(QStringLiteral("tarifAbsolu")));
        soins->setAllRaces(r.value(QStringLiteral("allRaces")));
        soins->setDispoWeb(r.value(QStringLiteral("dispoWeb")));
        soins->setIsExtra(r.value(QStringLiteral("isExtra")));
        soins->setToiletteurs(r.value(QStringLiteral("toiletteurs")));
        soins->setIdSoinsParent(r.value(QStringLiteral("idSoinsParent")));
        // Each breed keeps its codes in their order: the code is renamed in
        // place, added at the end or taken out.
        for (RaceInfo &race : store.races) {
            // The renaming has to come before the test for the new code. Done later,
            // "[BAIN][TOIL]" would seem to lack "[BN]", get it at the end and keep the old code as
            // well; done here, it becomes "[BN][TOIL]".
            if (!oldCode.isEmpty() && oldCode != code)
                race.setSoins(race.soins().replace(bracketed(oldCode), bracketed(code)));
            // The list of ids alone decides; the "allRaces" flag is stored with the service but
            // not consulted here.
            const bool offers = raceIds.contains(race.idRace());
            const bool has = race.soins().contains(bracketed(code));
            if (offers && !has)
                race.setSoins(race.soins() + bracketed(code));
            else if (!offers && has)
                race.setSoins(race.soins().remove(bracketed(code)));
        }
        // Saved once, after the breeds are done, so that the file gets the service and the breeds'
        // codes together.
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes"));
    });

    service.addScript(QStringLiteral("getRaceById.php"), [&store, tailles](const DevService::ScriptRequest &r) {
        linkRacesToSizes(store, tailles);
        const QString id = r.value(QStringLiteral("idRace"));
        return jsonList(firstWhere(store.races, [&id](const RaceInfo &race) { return race.idRace() == id; }));
    });

    // Inserts ("idRace" "0") or updates one breed; its animals follow a new name.
    service.addScript(QStringLiteral("insertRace.php"), [&store, svc, tailles,
                                                         especes](const DevService::ScriptRequest &r) {
        linkRacesToSizes(store, tailles);
        const QString id = r.value(QStringLiteral("idRace"));
        const QString nom = r.value(QStringLiteral("nomRace")).trimmed();
        // Points into the handler's own copy of the sizes, which stays unchanged during the
        // request; null means an unknown size id.
        const TailleInfo *taille = findTaille(tailles, r.value(QStringLiteral("idTaille")));
        if (nom.isEmpty())
            return HttpResponse::text(QStringLiteral("error: nom vide"));
        if (!taille)
            return HttpResponse::text(QStringLiteral("error: taille inconnue"));
        // Size "4" belongs to cats, for example, so it is refused together with species "1".
        if (taille->idEspece() != r.value(QStringLiteral("idEspece")))
            return HttpResponse::text(QStringLiteral("error: l'espèce ne correspond pas à la taille"));
        if (!isFlag(r.value(QStringLiteral("actif"))))
            return HttpResponse::text(QStringLiteral("error: actif invalide"));
        if (!isNumber(r.value(QStringLiteral("tarifExtra"))) || !isNumber(r.value(QStringLiteral("soinsTempsExtra"))))
            return HttpResponse::text(QStringLiteral("error: prix ou temps invalide"));
        // A breed name must be unique within its species, without regard to case; a dog breed and
        // a cat breed may share one.
        for (const RaceInfo &race : std::as_const(store.races)) {
            if (race.idRace() != id && race.idEspece() == taille->idEspece() &&
                race.nomRaceFr().compare(nom, Qt::CaseInsensitive) == 0)
                return HttpResponse::text(QStringLiteral("doublon: cette race existe déjà"));
        }
        RaceInfo *race = nullptr;
        if (id == QLatin1String("0")) {
            RaceInfo made;
            made.setIdRace(store.nextId());
            store.races.append(made);
            race = &store.races.last();
        } else {
            const auto found = std::find_if(store.races.begin(), store.races.end(),
                                            [&id](const RaceInfo &x) { return x.idRace() == id; });
            if (found == store.races.end())
                return HttpResponse::text(QStringLiteral("error: race introuvable ") + id);
            race = &*found;
        }
        race->setActif(r.value(QStringLiteral("actif")));
        race->setNomRaceFr(nom);
        race->setNomRaceEn(r.value(QStringLiteral("nomRaceEn")).trimmed());
        race->setTarifExtra(r.value(QStringLiteral("tarifExtra")));
        race->setTempsExtra(r.value(QStringLiteral("soinsTempsExtra")));
        // Size and species are copied from the size class, not from the form, so these five fields
        // agree with each other.
        race->setIdTaille(taille->idTaille());
        race->setNomTaille(taille->taille());
        race->setCodeTaille(taille->codeTaille());
        race->setIdEspece(taille->idEspece());
        race->setNomEspece(taille->espece());
        // The text is stored as sent and must have the bracketed form, since the service save
        // searches it for "[code]".
        race->setSoins(r.value(QStringLiteral("soins")));
        // Animals carry copies of the breed's name and species, which would go stale without this
        // loop. Appointments are not touched and keep the breed name they were given.
        for (AnimalInfo &a : store.animaux) {
            if (a.idRace() == race->idRace()) {
                a.setNomRace(race->nomRaceFr());
                a.setIdEspece(race->idEspece());
                a.setNomEspece(race->nomEspece());
            }
        }
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes"));
    });

    // Every field of the form must come; the record's other fields stay.
    service.addScript(QStringLiteral("updateParam_V8.php"), [&store, svc](const DevService::ScriptRequest &r) {
        // A loop of its own, ahead of the one that writes, so that a missing field can't leave the
        // settings half changed.
        for (const ParamField &f : paramFields) {
            if (!hasField(r, QLatin1String(f.form)))
                return HttpResponse::text(QStringLiteral("error: champ manquant ") + QLatin1String(f.form));
        }
        // The screens read the rates with a decimal comma too.
        const auto rate = [&r](const char *name) {
            return r.value(QLatin1String(name)).replace(QLatin1Char(','), QLatin1Char('.'));
        };
        // The comma is replaced for this test alone: "0,05" is checked as "0.05" but stored below
        // as it was sent.
        if (!isNumber(rate("tauxTPS")) || !isNumber(rate("tauxTVQ")))
            return HttpResponse::text(QStringLiteral("error: taux de taxe invalide"));
        for (const ParamField &f : paramFields)
            store.params.setText(f.field, r.value(QLatin1String(f.form)));
        // The logo address the load filled in names this run's port: kept
        // empty, the next run fills in its own.
        if (store.params.urlLogo() == svc->baseUrl().toString() + QStringLiteral("images/logo.jpg"))
            store.params.setUrlLogo(QString());
        // Has to follow the test of the logo address, or the file would keep the address of this
        // run.
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes"));
    });
}
