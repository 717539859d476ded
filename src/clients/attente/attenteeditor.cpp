/*
 * Holds the state of a waiting-list entry's form and takes it from loading to saving, without
 * widgets. start() loads the clients for a new entry or the record for an existing one, and the
 * breeds for both. Choices then run downwards: a client brings its animals, an animal its breed,
 * and a breed the services on offer. Replies can arrive after the user has moved on, so animal and
 * service loads are numbered and a reply with an old number is dropped. A save checks the texts
 * first and then sends the whole entry in one form.
 */
#include "clients/attente/attenteeditor.h"

#include <cmath>

#include "clients/animalrequests.h"
#include "foundation/records/searchfilters.h"
#include "foundation/requests/attenterequests.h"
#include "foundation/requests/catalogrequests.h"
#include "foundation/requests/clientrequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/text/langue.h"
#include "foundation/text/utils.h"
#include "foundation/ui/theme.h"

namespace
{

const QString attenteRaceInexistante = QStringLiteral("Race inexistante");
const QString soinsInexistant = QStringLiteral("Soins inexistant");

// Decimal hours of a record as whole minutes, halves away from zero; "0"
// when the record holds no number.
QString minutesOfHours(const QString &hours)
{
    const Result<double> value = strToDouble(hours);
    if (!value)
        return QStringLiteral("0");
    // "1.25" hours gives 75. Rounding comes before the cast because the cast cuts the fraction
    // off: "0.33" gives 19.8, which must become 20 and not 19.
    return QString::number(qint64(std::round(*value * 60.0)));
}

} // namespace

QList<ClientInfo> attenteClientSuggestions(const QList<ClientInfo> &clients, const QString &text, bool byPhone,
                                           bool newEntry)
{
    return clientsAt(clients, clientSuggestionPositions(clients, text, byPhone, newEntry));
}

// The client's phone is tested first.
static const QList<SaveDoublon> attenteDoublons = {
    {QStringLiteral("doublon client"), QStringLiteral("doublon de téléphone")},
    {QStringLiteral("doublon attente"), QStringLiteral("Client déjà sur la liste d'attente")},
};

SaveOutcome attenteSaveOutcome(const QString &reply)
{
    // saveFiche() hands the same list to postSave(), so both know the same duplicate replies and
    // messages.
    return saveOutcome(reply, attenteDoublons);
}

AttenteEditor::AttenteEditor(WebService &web, const QString &license, const AttentePageArgs &start, QObject *parent)
    : EditorModel(web, license, parent), m_start(start), m_params(start.params)
{
}

// Counts a service call as a load for as long as it runs. loadEnded() comes before done(), so a
// load that done() starts is counted as a new one.
void AttenteEditor::post(const QString &script, const Form &form, std::function<void(const ServiceReply &)> done)
{
    loadStarted();
    web().post(script, form, this, [this, done = std::move(done)](const ServiceReply &reply) {
        loadEnded();
        done(reply);
    });
}

QColor AttenteEditor::couleurClient() const
{
    return Theme::color(m_nouveauClient ? Theme::Role::Primary : Theme::Role::Secondary);
}

const QString &AttenteEditor::text(AttenteChamp champ) const
{
    // The enum value is the index into m_texts, so each AttenteChamp needs its place in that
    // array.
    return m_texts[int(champ)];
}

void AttenteEditor::start()
{
    setBusy(true);
    m_params = m_start.params;
    m_toiletteurs = m_start.toiletteurs;
    m_idToiletteur = m_start.idToiletteur;
    // Two groomer ids are kept: m_idToiletteur is the one the services are asked for,
    // m_idToiletteurShown the one on display. They start equal, can part when fillInfoAttente()
    // shows the record's groomer, and are made equal again by a choice in the menu or by a save.
    m_idToiletteurShown = m_start.idToiletteur;
    m_nomToiletteur = m_toiletteurs.prenomOf(m_idToiletteur);
    // An empty id is stored as "0", the value also set when a record is not found, so later code
    // has one form of "none" to test and to send.
    m_idAttente = m_start.idAttente.isEmpty() ? QStringLiteral("0") : m_start.idAttente;
    m_idCaseHoraire = m_start.idCaseHoraire.isEmpty() ? QStringLiteral("0") : m_start.idCaseHoraire;
    m_listClientInfo = m_start.listClientInfo;
    m_bandeauClient = QStringLiteral(" INFO CLIENT");
    if (isNewEntry()) {
        m_clients = LoadState::loading();
        // With a CaseHoraire the clients are asked for only after its reply, because the client
        // load looks up that record's client in the list it receives.
        if (m_idCaseHoraire == QLatin1String("0"))
            fetchDataClientInfo();
        else
            getCaseHoraireInfo();
    }
    // A plain new entry loads its clients without the overlay.
    setBusy(false);
    // Stands after setBusy(false), so that the busy state raised by the record's load is not
    // cleared at once.
    if (!isNewEntry()) {
        fillInfoAttente();
    }
    getDataFillListRace();
    emit stateChanged();
}

void AttenteEditor::reloadClients()
{
    // Only a failed load can be repeated. While one is running or after it has succeeded the call
    // does nothing, so repeated presses do not start parallel loads.
    if (!m_clients.isFailed())
        return;
    fetchDataClientInfo();
    // The list alone loads under the form; only a client to fill in keeps it busy.
    if (!holdsCaseHoraire())
        setBusy(false);
    emit stateChanged();
}

void AttenteEditor::fetchDataClientInfo()
{
    m_clients = LoadState::loading();
    setBusy(true);
    loadStarted();
    ClientRequests::all({web(), license()}, this, [this](const Result<QList<ClientInfo>> &clients) {
        loadEnded();
        if (!clients) {
            // The opener's clients stay searchable.
            m_clients = LoadState::failed(clients.errorText());
            setBusy(false);
            return fail(clients.errorText());
        }
        m_listClientInfo = *clients;
        m_clients = LoadState::loaded();
        // The CaseHoraire's client is searched by id in the new list. The return on a match skips
        // the setBusy(false) below, because the animal load started by the fill ends the busy
        // state itself. A client that is not in the list falls through, and the fields stay as
        // they are.
        if (holdsCaseHoraire()) {
            for (const ClientInfo &c : std::as_const(m_listClientInfo)) {
                if (c.idClient() == m_ch->idClient()) {
                    // The overlay stays until the client's animals have arrived.
                    fillClientFieldsByClientInfo(c);
                    return;
                }
            }
        }
        setBusy(false);
        emit stateChanged();
    });
}

void AttenteEditor::getCaseHoraireInfo()
{
    post(QStringLiteral("getCaseHoraireByIdV1.php"), form({{QStringLiteral("idCaseHoraire"), m_idCaseHoraire}}),
         [this](const ServiceReply &reply) {
             // The clients are loaded whatever the outcome. An error shows a toast and keeps the
             // id; an empty reply resets the id to "0", which is what a save then sends; otherwise
             // the first row is kept. m_ch must be set before the client load, whose reply reads
             // it.
             const auto found = strictLoad<CaseHoraire>(reply);
             if (!found)
                 emit toast(found.errorText());
             else if (found->isEmpty())
                 m_idCaseHoraire = QStringLiteral("0");
             else
                 m_ch = found->first();
             fetchDataClientInfo();
             emit stateChanged();
         });
}

void AttenteEditor::fillInfoAttente()
{
    loadRecord<AttenteInfo>(
        [this](RecordsDone<AttenteInfo> rows) {
            setBusy(true);
            AttenteRequests::byId({web(), license()}, m_idAttente, this, rows);
        },
        [this](const std::optional<AttenteInfo> &found) {
            if (!found) {
                // A record that is not found leaves the id at "0", so a save sends the same id as
                // for a new entry.
                m_idAttente = QStringLiteral("0");
            } else {
                const AttenteInfo &a = *found;
                m_attente = a;
                emit keyboardClosed();
                // A groomer in the opener's list is shown by the list's name, the same as in the
                // menu. For an id that is not in it, the name stored with the record is shown.
                m_nomToiletteur = m_toiletteurs.containsId(a.idToiletteur()) ? m_toiletteurs.prenomOf(a.idToiletteur())
                                                                             : a.prenomToiletteur();
                m_idToiletteurShown = a.idToiletteur();
                field(AttenteChamp::TelCell) = a.telCell();
                field(AttenteChamp::TelMaison) = a.telMaison();
                field(AttenteChamp::Adresse) = a.adresse();
                field(AttenteChamp::Nom) = a.nomClient();
                field(AttenteChamp::Prenom) = a.prenomClient();
                field(AttenteChamp::NoteClient) = a.noteClient1();
                m_idClient = a.idClient().isEmpty() ? QStringLiteral("0") : a.idClient();
                field(AttenteChamp::NoteDispo) = a.noteDispo();
                field(AttenteChamp::Courriel) = a.courriel();
                field(AttenteChamp::Soins) = a.codeDisplay();
                field(AttenteChamp::NomAnimal) = a.nomAnimal();
                // The record gives only the animal's name. Its note, breed, extra price and extra
                // time come with the client's animals, among which this name is then selected.
                getDataFillListAnimal(m_idClient, a.nomAnimal());
            }
            setBusy(false);
            // Filling the form from the record is no user edit, so the form counts as unchanged
            // from here.
            setChanged(false);
        },
        [this] { setBusy(false); });
}

void AttenteEditor::getDataFillListRace()
{
    loadStarted();
    RaceRequests::all({web(), license()}, this, [this](const Result<QList<RaceInfo>> &races) {
        loadEnded();
        if (!races)
            return fail(races.errorText());
        m_races = *races;
        m_racesLoaded = true;
        // Runs the service request that requestSoins() held back, once, as the flag is cleared
        // first. If the breeds fail to load, m_racesLoaded stays false and the request keeps
        // waiting.
        if (m_soinsWaiting) {
            m_soinsWaiting = false;
            requestSoins();
        }
        emit stateChanged();
    });
}

void AttenteEditor::onSelectToiletteuse(int index)
{
    if (index < 0 || index >= m_toiletteurs.size())
        return;
    m_nomToiletteur = m_toiletteurs.prenom(index);
    m_idToiletteurShown = m_toiletteurs.id(index);
    m_idToiletteur = m_idToiletteurShown;
    emit stateChanged();
}

// The breed has two values: the text in the field and m_heldRace, the breed last accepted. Typing
// changes the text alone. With "Caniche" held, typing "Can" leaves "Caniche" as the breed whose id
// a save looks up, until chooseRace() or submitRace() accepts another.
void AttenteEditor::setText(AttenteChamp champ, const QString &text)
{
    if (champ != AttenteChamp::Race) {
        edit(field(champ), text);
        return;
    }
    // An emptied breed field shows the held breed again.
    field(champ) = text.isEmpty() ? m_heldRace : text;
    emit stateChanged();
}

void AttenteEditor::inverserTel()
{
    // Copied before the next line overwrites the field it comes from. Only the second write goes
    // through edit(), so the swap is reported as one edit, when both numbers are in place.
    const QString cell = text(AttenteChamp::TelCell);
    field(AttenteChamp::TelCell) = text(AttenteChamp::TelMaison);
    edit(field(AttenteChamp::TelMaison), cell);
}

void AttenteEditor::onTarifExtraFocusChanged()
{
    // Written without edit(), since tidying the text on leaving the field is not a change by the
    // user; the typing before it already was.
    field(AttenteChamp::TarifExtra) = typedMoneyFormat(text(AttenteChamp::TarifExtra));
    emit stateChanged();
}

void AttenteEditor::onTempsExtraFocusChanged()
{
    field(AttenteChamp::TempsExtra) = typedIntFormat(text(AttenteChamp::TempsExtra));
    emit stateChanged();
}

QList<ClientInfo> AttenteEditor::suggestClients(const QString &text) const
{
    return attenteClientSuggestions(m_listClientInfo, text, false, isNewEntry());
}

QList<ClientInfo> AttenteEditor::suggestPhones(const QString &text) const
{
    return attenteClientSuggestions(m_listClientInfo, text, true, isNewEntry());
}

void AttenteEditor::submitClientSearch(const QString &text)
{
    // The text is stored before the search, because a match clears this field again when the
    // client is filled in. Without a match the typed text stays. Enter takes the first client
    // found.
    edit(field(AttenteChamp::RechercheClient), text);
    const QList<ClientInfo> found = getFilteredListClientInfo(m_listClientInfo, text, false, isNewEntry());
    if (!found.isEmpty())
        fillClientFieldsByClientInfo(found.first());
    emit stateChanged();
}

void AttenteEditor::submitPhone(AttenteChamp champ, const QString &text)
{
    // The typed number is stored first and then replaced by the client's own numbers when one
    // matches. Without a match it stays as typed and the other client fields are left alone.
    edit(field(champ), text);
    const QList<ClientInfo> found = getFilteredListClientInfo(m_listClientInfo, text, true, isNewEntry());
    if (!found.isEmpty())
        fillClientFieldsByClientInfo(found.first());
    emit stateChanged();
}

void AttenteEditor::fillClientFieldsByClientInfo(const ClientInfo &client)
{
    m_nouveauClient = false;
    m_bandeauClient = QStringLiteral(" CLIENT TROUVÉ");
    field(AttenteChamp::RechercheClient).clear();
    m_idClient = client.idClient();
    field(AttenteChamp::TelMaison) = client.telMaison();
    field(AttenteChamp::TelCell) = client.telCell();
    field(AttenteChamp::Prenom) = client.prenomClient();
    field(AttenteChamp::Nom) = client.nomClient();
    field(AttenteChamp::Adresse) = client.adresseDep();
    field(AttenteChamp::Courriel) = client.courriel();
    field(AttenteChamp::NoteClient) = client.note();
    // With a CaseHoraire its animal is the one to select. Otherwise the name already in the form
    // is used, so an animal typed before its client was chosen is found again if that client has
    // one of the same name.
    getDataFillListAnimal(m_idClient, holdsCaseHoraire() ? m_ch->nomAnimal() : text(AttenteChamp::NomAnimal));
    emit stateChanged();
}

void AttenteEditor::clearClientFields()
{
    for (AttenteChamp champ :
         {AttenteChamp::RechercheClient, AttenteChamp::TelMaison, AttenteChamp::TelCell, AttenteChamp::Prenom,
          AttenteChamp::Nom, AttenteChamp::Adresse, AttenteChamp::Courriel, AttenteChamp::NoteClient})
        field(champ).clear();
    m_nouveauClient = true;
    m_bandeauClient = QStringLiteral(" NOUVEAU CLIENT");
    clearAnimalFields();
    // The other fields are cleared directly and the id comes last through edit(), so the change is
    // reported once everything is empty. "0" stands for no known client, and with it no animals
    // are requested.
    edit(m_idClient, QStringLiteral("0"));
}

void AttenteEditor::getDataFillListAnimal(const QString &idClient, const QString &wanted)
{
    setBusy(true);
    // Raised before the test for an empty id, so that a call without a client also outdates an
    // animal load still under way.
    const quint64 load = ++m_animalLoad;
    if (idClient.isEmpty() || idClient == QLatin1String("0")) {
        m_animals.clear();
        m_animalNames.clear();
        m_animalIndex = -1;
        setBusy(false);
        emit stateChanged();
        return;
    }
    loadStarted();
    // The true asks for the extra last row. selectAnimal() and idAnimalToSend() both take the last
    // position as the new animal, so without it a client's real last animal would be treated as
    // new.
    AnimalRequests::ofClient({web(), license()}, idClient, true, this,
                             [this, load, wanted](const Result<QList<AnimalInfo>> &animals) {
                                 // An outdated reply is still counted off, or its load would stay
                                 // counted for good. The busy state is left alone in that case, as
                                 // it now belongs to the call that raised the number.
                                 loadEnded();
                                 // Another client was chosen, or cleared, meanwhile.
                                 if (load != m_animalLoad)
                                     return;
                                 setBusy(false);
                                 if (!animals)
                                     return fail(animals.errorText());
                                 m_animals = *animals;
                                 m_animalNames.clear();
                                 for (const AnimalInfo &a : std::as_const(m_animals))
                                     m_animalNames.append(a.nomAnimal());
                                 m_animalIndex = -1;
                                 // The last animal of the wanted name is selected, and the first
                                 // row when there is none. With "Rex", "Milo", "Rex" and then the
                                 // new-animal row, "Rex" selects index 2 and "Kira" index 0. For a
                                 // client without animals, row 0 is the new-animal row itself.
                                 const qsizetype at = m_animalNames.lastIndexOf(wanted);
                                 if (!m_animalNames.isEmpty())
                                     selectAnimal(at >= 0 ? int(at) : 0, Origin::Load);
                                 emit stateChanged();
                             });
}

void AttenteEditor::onSelectAnimal(int index)
{
    selectAnimal(index, Origin::User);
    emit stateChanged();
}

void AttenteEditor::selectAnimal(int index, Origin origin)
{
    if (index < 0 || index >= m_animals.size())
        return;
    // Only the user's choice goes through edit() and counts as a change; a selection made by a
    // load must not leave the form marked as changed.
    if (origin == Origin::User)
        edit(m_animalIndex, index);
    else
        m_animalIndex = index;
    const AnimalInfo &a = m_animals.at(index);
    if (index == m_animals.size() - 1) {
        // The new-animal record.
        field(AttenteChamp::NomAnimal).clear();
        m_animalExistant = false;
        emit focusNomAnimal();
    } else {
        field(AttenteChamp::NomAnimal) = a.nomAnimal();
        m_animalExistant = true;
    }
    field(AttenteChamp::NoteAnimal) = a.note();
    // Set before requestSoins() below, which looks up the breed's id from m_heldRace and not from
    // the field's text.
    m_heldRace = a.nomRace();
    field(AttenteChamp::Race) = a.nomRace();
    field(AttenteChamp::TarifExtra) = getMoneyFormat(a.tarifExtra());
    // The record holds decimal hours and the form whole minutes; saveFiche() converts back before
    // sending.
    field(AttenteChamp::TempsExtra) = minutesOfHours(a.soinsTempsExtra());
    requestSoins();
}

void AttenteEditor::clearAnimalFields()
{
    ++m_animalLoad;
    m_animals.clear();
    m_animalNames.clear();
    m_animalIndex = -1;
    field(AttenteChamp::NomAnimal).clear();
    field(AttenteChamp::NoteAnimal).clear();
    field(AttenteChamp::TarifExtra) = QStringLiteral("0.00");
    field(AttenteChamp::TempsExtra) = QStringLiteral("0");
    m_heldRace.clear();
    // A load for the previous client no longer counts.
    setBusy(false);
}

QList<RaceInfo> AttenteEditor::suggestRaces(const QString &text) const
{
    return getFilteredListRaceInfo(m_races, text);
}

void AttenteEditor::chooseRace(const RaceInfo &race)
{
    if (m_heldRace.isEmpty())
        clearSoinsFields();
    // A breed is accepted only once the animal has a name. Until then the services are emptied,
    // and the held breed and its text stay as they were.
    if (text(AttenteChamp::NomAnimal).isEmpty()) {
        clearSoinsFields();
        emit stateChanged();
        return;
    }
    field(AttenteChamp::Race) = race.nomRaceFr();
    edit(m_heldRace, race.nomRaceFr());
    requestSoins();
    emit stateChanged();
}

bool AttenteEditor::submitRace(const QString &text)
{
    field(AttenteChamp::Race) = text;
    const QList<RaceInfo> found = getFilteredListRaceInfo(m_races, text);
    if (found.isEmpty()) {
        emit stateChanged();
        // An empty text that finds nothing is accepted in silence. Any other unknown text returns
        // false and stays in the field, while the held breed does not change.
        return text.isEmpty();
    }
    // The first breed found is taken and the field completed to its full name, so part of a name
    // followed by Enter is enough.
    field(AttenteChamp::Race) = found.first().nomRaceFr();
    edit(m_heldRace, found.first().nomRaceFr());
    requestSoins();
    emit stateChanged();
    return true;
}

void AttenteEditor::requestSoins()
{
    // Asked before the breeds arrive, the breed would read as unknown ("-1")
    // and the reply would empty the entry's service.
    if (!m_racesLoaded) {
        // A flag is enough here: the breed and the groomer are read when the request finally runs.
        // Several requests made while waiting thus become one, with the latest values.
        m_soinsWaiting = true;
        return;
    }
    getDataFillListSoinsByRace(getIdRaceInList(m_races, m_heldRace), m_idToiletteur);
}

void AttenteEditor::getDataFillListSoinsByRace(const QString &idRace, const QString &idToiletteur)
{
    // Outdates the service requests before it. When the breed changes twice in a row, only the
    // reply to the second fills the lists, in whatever order the two arrive.
    const quint64 load = ++m_soinsLoad;
    loadStarted();
    SoinsRequests::byRaceToiletteur({web(), license()}, idRace, idToiletteur, this,
                                    [this, load](const Result<QList<SoinsInfo>> &soins) {
                                        loadEnded();
                                        if (load != m_soinsLoad)
                                            return;
                                        if (!soins)
                                            return fail(soins.errorText());
                                        m_soins = *soins;
                                        // Rebuilt together with m_soins and in the same order,
                                        // because saveFiche() uses a code's position in this list
                                        // to find its service in the other.
                                        m_codesSoins.clear();
                                        for (const SoinsInfo &s : std::as_const(m_soins))
                                            m_codesSoins.append(s.codeDisplay());
                                        // A code that the new breed and groomer do not offer is
                                        // emptied, so the user has to choose again before a save.
                                        if (!m_codesSoins.contains(text(AttenteChamp::Soins)))
                                            field(AttenteChamp::Soins).clear();
                                        // The CaseHoraire's service is put back after each reply,
                                        // over what the field held. If its code is not among those
                                        // offered, validate() reports it as unknown.
                                        if (holdsCaseHoraire())
                                            onSelectSoins(m_ch->codeDisplay());
                                        emit stateChanged();
                                    });
}

void AttenteEditor::onSelectSoins(const QString &code)
{
    edit(field(AttenteChamp::Soins), code);
}

void AttenteEditor::clearSoinsFields()
{
    // Cancels both a request on its way and one still waiting for the breeds; either would fill
    // the lists again after they were cleared.
    ++m_soinsLoad;
    m_soinsWaiting = false;
    m_codesSoins.clear();
    m_soins.clear();
    field(AttenteChamp::Soins).clear();
}

bool AttenteEditor::validate()
{
    // The old messages go first, then every check runs without stopping at the first error, so one
    // press on save marks all refused fields.
    m_errors.clear();
    const auto required = [this](AttenteChamp champ) {
        const QString message = requiredError(text(champ));
        if (!message.isEmpty())
            m_errors.insert(champ, message);
    };
    if (isNewEntry()) {
        // Each phone is checked together with the other one, and the message goes to the first of
        // the pair. The two pairs are the same phones in opposite order, so each field gets its
        // own message.
        for (const auto &[champ, other] : {std::pair{AttenteChamp::TelMaison, AttenteChamp::TelCell},
                                           std::pair{AttenteChamp::TelCell, AttenteChamp::TelMaison}}) {
            const QString message = validateTelClient(text(champ), text(other));
            if (!message.isEmpty())
                m_errors.insert(champ, message);
        }
    } else {
        // Only "fixe" is on an existing entry's form.
        const QString message = validateTelClient(text(AttenteChamp::TelMaison), text(AttenteChamp::TelCell));
        if (!message.isEmpty())
            m_errors.insert(AttenteChamp::TelMaison, message);
    }
    required(AttenteChamp::Prenom);
    required(AttenteChamp::Nom);
    required(AttenteChamp::NomAnimal);
    for (AttenteChamp champ : {AttenteChamp::TarifExtra, AttenteChamp::TempsExtra}) {
        const QString message = validateChampNombre(text(champ), true);
        if (!message.isEmpty())
            m_errors.insert(champ, message);
    }
    // The held breed is the one that is sent, so it is the one searched for. When found, it is
    // replaced by the first match's full name, from which saveFiche() looks up the breed's id.
    const QList<RaceInfo> races = getFilteredListRaceInfo(m_races, m_heldRace);
    if (races.isEmpty() || text(AttenteChamp::Race).isEmpty())
        m_errors.insert(AttenteChamp::Race, attenteRaceInexistante);
    else
        m_heldRace = races.first().nomRaceFr();
    // A missing code and an unknown one get different messages. A code that is not empty passes
    // only when it is in m_codesSoins.
    if (text(AttenteChamp::Soins).isEmpty())
        required(AttenteChamp::Soins);
    else if (!m_codesSoins.contains(text(AttenteChamp::Soins)))
        m_errors.insert(AttenteChamp::Soins, soinsInexistant);
    return m_errors.isEmpty();
}

QString AttenteEditor::idAnimalToSend() const
{
    const QString &name = text(AttenteChamp::NomAnimal);
    // The name in the field decides, so a name typed over to one the client does not have gives
    // "0", a new animal. With "Rex" at 0 and 1 and index 1 chosen, this finds 0 and the next test
    // moves it to 1.
    qsizetype at = m_animalNames.indexOf(name);
    if (at < 0)
        return QStringLiteral("0");
    // Two animals of one name: the one chosen.
    if (m_animalIndex >= 0 && m_animalIndex < m_animalNames.size() && m_animalNames.at(m_animalIndex) == name)
        at = m_animalIndex;
    // The new-animal record stands for an animal the save creates.
    if (at == m_animals.size() - 1)
        return QStringLiteral("0");
    // The names were filled from m_animals in the same order, so a position in one fits the other.
    return m_animals.at(at).idAnimal();
}

void AttenteEditor::saveFiche()
{
    // A second press while a save is in flight is dropped before anything is checked or changed,
    // so the texts and messages of the first stay as they are.
    if (isSaving())
        return;
    if (!recordAllowsSave())
        return;
    if (!validate()) {
        emit stateChanged();
        emit toast(Langue::champsInvalides());
        return;
    }
    // What is sent is what the fields show once left.
    field(AttenteChamp::TarifExtra) = getMoneyFormat(text(AttenteChamp::TarifExtra));
    field(AttenteChamp::TempsExtra) = getIntFormat(text(AttenteChamp::TempsExtra));
    // The position is used without a test for -1, which relies on validate() having just found the
    // code in the list. Keep this after the validation.
    const QString idSoins = m_soins.at(m_codesSoins.indexOf(text(AttenteChamp::Soins))).idSoins();
    m_idToiletteur = m_idToiletteurShown;
    // Built after the price and the minutes were normalised above, so the body holds the final
    // texts. The minutes go out as hours, so 90 minutes are sent as one and a half hours. An id of
    // "0" marks a record that does not exist yet.
    const Form body = form({
        {QStringLiteral("idAttente"), m_idAttente},
        {QStringLiteral("idAnimal"), idAnimalToSend()},
        {QStringLiteral("idRace"), getIdRaceInList(m_races, m_heldRace)},
        {QStringLiteral("nomAnimal"), text(AttenteChamp::NomAnimal)},
        {QStringLiteral("noteAnimal"), text(AttenteChamp::NoteAnimal)},
        {QStringLiteral("soinsTempsExtra"), strMinuteToHour(text(AttenteChamp::TempsExtra))},
        {QStringLiteral("tarifExtra"), text(AttenteChamp::TarifExtra)},
        {QStringLiteral("idClient"), m_idClient},
        {QStringLiteral("prenomClient"), text(AttenteChamp::Prenom)},
        {QStringLiteral("nomClient"), text(AttenteChamp::Nom)},
        {QStringLiteral("telMaison"), text(AttenteChamp::TelMaison)},
        {QStringLiteral("telCell"), text(AttenteChamp::TelCell)},
        {QStringLiteral("noteClient"), text(AttenteChamp::NoteClient)},
        {QStringLiteral("courriel"), text(AttenteChamp::Courriel)},
        {QStringLiteral("adresseDep"), text(AttenteChamp::Adresse)},
        {QStringLiteral("idToiletteur"), m_idToiletteur},
        {QStringLiteral("noteDispo"), text(AttenteChamp::NoteDispo)},
        {QStringLiteral("idSoins"), idSoins},
        {QStringLiteral("idCase"), m_idCaseHoraire},
    });
    SaveReplies replies;
    replies.doublons = attenteDoublons;
    // A save lost on the way says only why.
    replies.lost = [](const QString &why) { return why; };
    postSave(QStringLiteral("updateAttenteV1.php"), body, std::move(replies));
}
