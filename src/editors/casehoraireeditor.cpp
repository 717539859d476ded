/*
 * Drives the appointment form: start() sets the state and sends the reads, the replies fill the
 * m_texts map, and stateChanged() tells the page to look again. A new appointment reads its
 * waiting entry or preselected client before the client list, while an existing one reads its
 * record and then its animals and extras. A chosen client or a loaded record leads to
 * getDataFillListAnimal, which picks an animal through onSelectAnimal, and that animal's breed
 * decides which services are asked for. Breeds and animals may answer in either order, so
 * loadSoinsForRace holds the service request until the breeds are here. Price, second amount and
 * duration are proposed by free functions working on inputs(), and a field keeps its value when
 * they return nothing. Extras and their tags, animals and their names, and services and their
 * codes are matched by position.
 */
#include "editors/casehoraireeditor.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "editors/soinsextrarequests.h"
#include "foundation/core/lookups.h"
#include "foundation/io/files.h"
#include "foundation/requests/attenterequests.h"
#include "foundation/requests/catalogrequests.h"
#include "foundation/requests/clientrequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/utils.h"
#include "foundation/ui/theme.h"
#include "platform/net/cloudstorage.h"

namespace
{

// Decimal hours to whole minutes, half away from zero; nothing when unreadable.
std::optional<QString> hoursToMinutes(const QString &hours)
{
    // Rounding matters because hours kept with four decimals do not give back exact minutes:
    // 0.3333 x 60 is 19.998, which must become 20 and not 19.
    const auto value = strToDouble(hours);
    if (!value)
        return std::nullopt;
    return QString::number(qint64(std::round(*value * 60)));
}

template <class R> Result<QList<R>> decoded(const ServiceReply &reply)
{
    return strictLoad<R>(reply);
}

} // namespace

// Nothing is requested here; start() does that. storage may be null, in which case loadAnimalImage
// shows just the photos already on disk.
CaseHoraireEditor::CaseHoraireEditor(WebService &web, const QString &license, const CaseHorairePageArgs &start,
                                     CloudStorage *storage, QObject *parent)
    : EditorModel(web, license, parent), m_storage(storage), m_start(start)
{
    // The position in this palette is also the position in m_listColorName, which start() fills
    // once the settings are known.
    m_listColorHex = getArrayColorHex();
}

void CaseHoraireEditor::post(const QString &script, const Form &form, std::function<void(const ServiceReply &)> done)
{
    web().post(script, form, this, std::move(done));
}

void CaseHoraireEditor::fail(const QString &error)
{
    // The busy state ends; what was typed stays, and the user may save again.
    setLoading(false);
    // These resets come before the base class reports the error. loadMainRecord repeats them in
    // its onFailed, because a failed main read is handled by loadRecord and not by this method.
    endSave();
    EditorModel::fail(error);
}

// The part is marked failed before fail() runs, so whoever reacts to the error already finds it
// through recordLoad().
void CaseHoraireEditor::recordFailed(LoadState &part, const QString &error)
{
    part = LoadState::failed(error);
    fail(error);
}

// Folds the main record, its animals and its extras into one state for the page. A failure wins
// over a load in progress: with the animals still loading and the extras failed, the result is the
// extras' failure. If several parts failed, the first in the order main, animals, extras gives the
// error text.
LoadState CaseHoraireEditor::recordLoad() const
{
    const LoadState main = EditorModel::recordLoad();
    for (const LoadState *part : {&main, &m_recordAnimals, &m_recordExtras}) {
        if (part->isFailed())
            return *part;
    }
    for (const LoadState *part : {&main, &m_recordAnimals, &m_recordExtras}) {
        if (part->isLoading())
            return *part;
    }
    return LoadState::loaded();
}

void CaseHoraireEditor::reloadRecord()
{
    // Only the parts that failed: one request each per tap.
    EditorModel::reloadRecord();
    // The client id and animal name left by the main record are used again, so a retry selects the
    // same animal as the first load would have.
    if (m_recordAnimals.askAgain())
        getDataFillListAnimal(m_idClient, text(Champ::nomAnimal));
    if (m_recordExtras.askAgain())
        getDataFillListSoinsExtraInfo();
    emit stateChanged();
}

void CaseHoraireEditor::reloadClients()
{
    // fetchDataClientInfo marks the list as loading at once, so a second tap while the request is
    // out finds no failure and sends nothing.
    if (m_clients.isFailed())
        fetchDataClientInfo();
}

void CaseHoraireEditor::reloadRaces()
{
    if (m_races.isFailed())
        getDataFillListRace();
}

// A service request that waits for the breeds stays in the loading state, and if the breeds fail
// nothing would end it. The breeds' failure is shown in its place, unless the services have a
// failure of their own.
LoadState CaseHoraireEditor::soinsLoad() const
{
    if (m_races.isFailed() && !m_soinsLoad.isFailed())
        return m_races;
    return m_soinsLoad;
}

void CaseHoraireEditor::reloadSoins()
{
    // Follows the choice made in soinsLoad(): the failure on display is the one retried. When the
    // missing breeds arrive, getDataFillListRace sends the waiting service request itself.
    if (!m_soinsLoad.isFailed())
        return reloadRaces();
    loadSoinsForRace();
    emit stateChanged();
}

// Gives one message at a time, failures ahead of loads in progress, and an empty text when neither
// list is failed or loading.
QString CaseHoraireEditor::listsOutage() const
{
    // The breeds first: the services of a breed wait for them.
    if (m_races.isFailed())
        return QStringLiteral("Liste des races non chargée : ") + m_races.error();
    if (m_soinsLoad.isFailed())
        return QStringLiteral("Liste des soins non chargée : ") + m_soinsLoad.error();
    if (m_races.isLoading())
        return QStringLiteral("Chargement des races…");
    if (m_soinsLoad.isLoading())
        return QStringLiteral("Chargement des soins…");
    return QString();
}

// Writes the map alone, with no change mark and no signal. It suits values filled in or computed
// by the code; callers emit stateChanged() once they have set everything.
void CaseHoraireEditor::setText(Champ champ, const QString &value)
{
    m_texts.insert(champ, value);
}

void CaseHoraireEditor::edit(Champ champ, const QString &value)
{
    // An absent field is created empty by the subscript, so editQuietly has a stored text to work
    // on.
    editQuietly(m_texts[champ], value);
}

// The entry counts once its reply has arrived, so this is false while it is still being read.
// Callers rely on that test before they dereference m_attenteInfo.
bool CaseHoraireEditor::fromAttente() const
{
    return isNew() && m_idAttente != QLatin1String("0") && m_attenteInfo.has_value();
}

void CaseHoraireEditor::start()
{
    setLoading(true);
    // Runs before anything is filled in, since it also resets the client id, the new-client flag
    // and the animal fields.
    clearClientFields();
    // An empty id becomes "0", the same value fillInfoCaseHoraire sets when the service does not
    // know the appointment.
    m_idCaseHoraire = m_start.idCaseHoraire.isEmpty() ? QStringLiteral("0") : m_start.idCaseHoraire;
    m_listClientInfo = m_start.listClientInfo;
    m_idToiletteur = m_start.idToiletteur;
    m_toiletteurs = m_start.toiletteurs.withoutTous();
    setText(Champ::tip, QStringLiteral("0.00"));
    m_nomToiletteur = m_toiletteurs.prenomOf(m_idToiletteur);
    m_idToiletteurAffiche = m_idToiletteur;
    m_params = m_start.params;
    // The labels must keep the palette's order, because onSelectBorder and fillInfoCaseHoraire
    // look up a label by the colour's index. Entry 0 is the label for no border.
    m_listColorName = {QStringLiteral("Bordure"), m_params.borderBlack(),  m_params.borderRed(),
                       m_params.borderYellow(),   m_params.borderOrange(), m_params.borderTurquoise(),
                       m_params.borderGreen(),    m_params.borderBlue()};
    m_idAttente = m_start.idAttente.isEmpty() ? QStringLiteral("0") : m_start.idAttente;
    // The client panel's choices fill in a new appointment only: an existing
    // one keeps its own client, animal, service, price and times.
    if (isNew()) {
        m_idClientPreselected = m_start.idClient;
        m_nomAnimalPreselected = m_start.nomAnimal;
        m_codeSoinsPreselected = m_start.codeSoins;
    }
    // A settings record kept with a decimal comma is copied with ".".
    m_tauxTPS = typedDecimalFormat(m_params.tauxTPS());
    m_tauxTVQ = typedDecimalFormat(m_params.tauxTVQ());
    setText(Champ::bandeauClient, QStringLiteral(" INFO CLIENT"));
    setText(Champ::bandeauAnimal, QStringLiteral(" INFO ANIMAL"));

    if (isNew()) {
        // Marked as loading now, because with a waiting entry or a preselected client the list is
        // requested only after that record has answered.
        m_clients = LoadState::loading();
        if (m_idAttente == QLatin1String("0")) {
            // A preselected client is fetched whatever else came with it.
            if (!m_idClientPreselected.isEmpty()) {
                getClientInfo();
            } else {
                fetchDataClientInfo();
            }
        } else {
            getAttenteInfo();
        }
    } else {
        if (m_idAttente != QLatin1String("0"))
            getAttenteInfo();
    }
    // Comes before fillInfoCaseHoraire, whose read switches the busy state on again; placed after
    // it, this call would end that state while the record is still on its way.
    setLoading(false);
    if (isNew()) {
        setText(Champ::telCell, QString());
        setText(Champ::nomClient, QString());
        setText(Champ::prenomClient, QString());
        setText(Champ::dateDebut, getDatePart(m_start.start) + QLatin1Char(' ') + getTimePart(m_start.start));
    } else {
        fillInfoCaseHoraire();
    }
    // Asked for whatever the kind of appointment. An animal selected before the breeds answer
    // leaves its service request waiting, so the order of the replies does not matter.
    getDataFillListRace();
    emit stateChanged();
}

template <class R> void CaseHoraireEditor::loadMainRecord(EditorModel::RecordRead<R> how)
{
    // The page's overlay follows setLoading: the read is not counted, and a
    // failed one ends the busy state.
    how.counted = false;
    how.onFailed = [this] {
        setLoading(false);
        endSave();
    };
    loadRecord(std::move(how));
}

void CaseHoraireEditor::getClientInfo()
{
    RecordRead<ClientInfo> how;
    how.read = [this](RecordsDone<ClientInfo> done) {
        ClientRequests::byId({web(), license()}, m_idClientPreselected, this, std::move(done));
    };
    // Either outcome goes on to the client list. When the client is not found the preselected id
    // is dropped, so fetchDataClientInfo leaves the form blank for a new client.
    how.found = [this](const std::optional<ClientInfo> &client) {
        if (!client)
            m_idClientPreselected.clear();
        else
            m_clientInfo = *client;
        fetchDataClientInfo();
    };
    loadMainRecord(std::move(how));
}

void CaseHoraireEditor::getAttenteInfo()
{
    // Shared by both ways of reading the entry. A missing entry resets the id to "0", which makes
    // fromAttente() false, so the form carries on as if opened without one. isNew() is tested when
    // the reply lands, not when the request was sent.
    const auto arrived = [this](const std::optional<AttenteInfo> &entry) {
        if (!entry)
            m_idAttente = QStringLiteral("0");
        else
            m_attenteInfo = *entry;
        if (isNew())
            fetchDataClientInfo();
    };
    // A new appointment takes its client, animal and service from the entry, so the entry is read
    // as the main record and a failure shows as a failed page.
    if (isNew()) {
        RecordRead<AttenteInfo> how;
        how.read = [this](RecordsDone<AttenteInfo> done) {
            AttenteRequests::byId({web(), license()}, m_idAttente, this, std::move(done));
        };
        how.found = arrived;
        return loadMainRecord(std::move(how));
    }
    // An existing appointment is whole without its entry.
    AttenteRequests::byId({web(), license()}, m_idAttente, this,
                          [this, arrived](const Result<QList<AttenteInfo>> &entries) {
                              if (!entries)
                                  return fail(entries.errorText());
                              arrived(entries->isEmpty() ? std::nullopt : std::optional(entries->first()));
                              emit stateChanged();
                          });
}

void CaseHoraireEditor::fetchDataClientInfo()
{
    m_clients = LoadState::loading();
    // Busy only until the client the page starts with is filled in; the
    // list alone loads under the form, which searches it once it is here.
    if (fromAttente() || (!m_idClientPreselected.isEmpty() && m_clientInfo))
        setLoading(true);
    emit stateChanged();
    ClientRequests::all({web(), license()}, this, [this](const Result<QList<ClientInfo>> &clients) {
        if (!clients) {
            m_clients = LoadState::failed(clients.errorText());
            return fail(clients.errorText());
        }
        // The list is replaced even when a client was chosen meanwhile, since later searches use
        // it; the test below protects just the filled-in fields.
        m_listClientInfo = *clients;
        m_clients = LoadState::loaded();
        // Tells whether a client was filled in. If so, getDataFillListAnimal has taken over the
        // busy state and ends it when the animals arrive.
        bool filling = false;
        // A client chosen meanwhile, from the opener's list, stays.
        if (!m_nouveauClient) {
            setLoading(false);
            emit stateChanged();
            return;
        }
        if (fromAttente()) {
            // The entry holds a client id, so its details come from the list just received. An id
            // absent from the list leaves the form on a new client.
            if (const auto client = findInAnimalInfoList(m_listClientInfo, m_attenteInfo->idClient())) {
                fillClientFieldsByClientInfo(*client);
                filling = true;
            }
        }
        if (!m_idClientPreselected.isEmpty() && m_clientInfo) {
            fillClientFieldsByClientInfo(*m_clientInfo);
            filling = true;
        }
        // With no animal load to follow, nothing else ends the busy state.
        if (!filling)
            setLoading(false);
        emit stateChanged();
    });
}

// Reads the appointment and copies it into the fields, then starts the two dependent reads,
// animals and extras. The record fields are set first because the animal read needs the client id
// and the animal's name.
void CaseHoraireEditor::fillInfoCaseHoraire()
{
    RecordRead<CaseHoraire> how;
    how.read = [this](RecordsDone<CaseHoraire> done) {
        setLoading(true);
        postRecords<CaseHoraire>(
            {web(), license()},
            {QStringLiteral("getCaseHoraireByIdV3.php"), form({{QStringLiteral("idCaseHoraire"), m_idCaseHoraire}})},
            this, std::move(done));
    };
    how.found = [this](const std::optional<CaseHoraire> &found) {
        if (!found) {
            // Unknown: a new appointment at the opener's time, whose
            // client search needs the clients.
            m_idCaseHoraire = QStringLiteral("0");
            setText(Champ::dateDebut, getDatePart(m_start.start) + QLatin1Char(' ') + getTimePart(m_start.start));
            setLoading(false);
            fetchDataClientInfo();
            return;
        }
        const CaseHoraire info = *found;
        m_info = info;
        m_nomToiletteur = info.prenomToiletteur();
        // The displayed groomer comes from the record, while m_idToiletteur keeps the opener's
        // value, which is the one sent when services are asked for.
        m_idToiletteurAffiche = info.idToiletteur();
        setText(Champ::telCell, info.telCell());
        setText(Champ::telMaison, info.telMaison());
        setText(Champ::adresse, info.adresseDep());
        setText(Champ::nomClient, info.nomClient());
        setText(Champ::prenomClient, info.prenomClient());
        setText(Champ::noteClient, info.noteClient());
        setText(Champ::noteClient2, info.noteClient2());
        setText(Champ::noteClient3, info.noteClient3());
        setText(Champ::noteClient4, info.noteClient4());
        m_idClient = info.idClient();
        const auto debut = strHeureToMinute(info.hreDebut());
        // The duration is not stored as such but derived from the slot: a start at minute 560 and
        // an end at minute 605 give 45. When either cannot be read the field is left alone.
        if (const auto duree = dureeOfSlot(info.hreDebut(), info.hreFin()))
            setText(Champ::duree, QString::number(*duree));
        // Without a waiting entry the stored day and hour are shown; with one, the time the page
        // was opened at replaces them.
        if (m_idAttente == QLatin1String("0")) {
            if (debut) {
                // UTC has no daylight-saving change, so adding minutes to midnight gives the
                // wall-clock hour on any date: 560 minutes is 09:20. In local time the result
                // would be off by an hour on some days. The first ten characters are the ISO date,
                // and a time part after them is ignored.
                const QDateTime at(QDate::fromString(info.dateJour().left(10), Qt::ISODate), QTime(0, 0), Qt::UTC);
                const QDateTime start = at.addSecs(qint64(*debut) * 60);
                setText(Champ::dateDebut, getDatePart(start) + QLatin1Char(' ') + getTimePart(start));
            }
        } else {
            setText(Champ::dateDebut, getDatePart(m_start.start) + QLatin1Char(' ') + getTimePart(m_start.start));
        }
        setText(Champ::typePaiement, info.typePaiement());
        setText(Champ::tip, getMoneyFormat(info.tip()));
        setText(Champ::courriel, info.courriel());
        setText(Champ::prixFinal, getMoneyFormat(info.prixFinal()));
        setText(Champ::prixAvTx, getMoneyFormat(info.prixAvTx()));
        setText(Champ::codeSoins, info.codeDisplay());
        setText(Champ::descSoins, info.descSoins());
        setText(Champ::noteRdv, info.noteRDV());
        setText(Champ::nomAnimal, info.nomAnimal());
        setText(Champ::tarifExtra, getMoneyFormat(info.tarifExtra()));
        // Unreadable hours become "0", because a number that cannot be read would stop the
        // duration from being proposed.
        setText(Champ::tempsExtra, hoursToMinutes(info.soinsTempsExtra()).value_or(QStringLiteral("0")));
        m_borderColor = info.borderColor().isEmpty() ? noBorderColorHex() : info.borderColor();
        const int color = findInArrayString(m_listColorHex, m_borderColor);
        // A colour outside the palette keeps the "none" label.
        m_borderColorName = color >= 0 ? m_listColorName.value(color) : m_listColorName.value(0);
        // Both parts are marked before their requests go out, so recordLoad() keeps reporting a
        // load until the two replies are in, and a failure among them is recognised as part of the
        // record.
        m_recordAnimals = LoadState::loading();
        m_recordExtras = LoadState::loading();
        getDataFillListAnimal(m_idClient, text(Champ::nomAnimal));
        getDataFillListSoinsExtraInfo();
        setLoading(false);
        // Filling in the stored values is not a change made by the user.
        setChanged(false);
    };
    loadMainRecord(std::move(how));
}

void CaseHoraireEditor::getDataFillListRace()
{
    m_races = LoadState::loading();
    emit stateChanged();
    RaceRequests::all({web(), license()}, this, [this](const Result<QList<RaceInfo>> &races) {
        if (!races) {
            m_races = LoadState::failed(races.errorText());
            return fail(races.errorText());
        }
        m_listRaceInfo = *races;
        // Set before loadSoinsForRace is called below, which would otherwise put its request back
        // on hold.
        m_racesLoaded = true;
        m_races = LoadState::loaded();
        if (m_soinsWaitingForRaces) {
            // The services asked for before the breeds arrived.
            m_soinsWaitingForRaces = false;
            loadSoinsForRace();
        }
        emit stateChanged();
    });
}

// Makes the given client the appointment's client and loads its animals. It is the common end of
// the preselected client, the waiting entry and the searches by name or phone.
void CaseHoraireEditor::fillClientFieldsByClientInfo(const ClientInfo &client)
{
    // With this flag false, a client list that arrives later does not overwrite the choice.
    m_nouveauClient = false;
    m_couleurIconeClient = Theme::color(Theme::Role::Secondary);
    setText(Champ::bandeauClient, QStringLiteral(" CLIENT TROUVÉ"));
    setText(Champ::rechercheClient, QString());
    m_idClient = client.idClient();
    setText(Champ::telMaison, client.telMaison());
    setText(Champ::telCell, client.telCell());
    setText(Champ::prenomClient, client.prenomClient());
    setText(Champ::nomClient, client.nomClient());
    setText(Champ::adresse, client.adresseDep());
    setText(Champ::courriel, client.courriel());
    setText(Champ::noteClient, client.note());
    setText(Champ::noteClient2, client.note2());
    setText(Champ::noteClient3, client.note3());
    setText(Champ::noteClient4, client.note4());
    // The animal to select comes from the waiting entry first, then from the preselected name,
    // then from what the field already holds.
    QString animal;
    if (fromAttente())
        animal = m_attenteInfo->nomAnimal();
    else if (m_nomAnimalPreselected.isEmpty())
        animal = text(Champ::nomAnimal);
    else
        animal = m_nomAnimalPreselected;
    emit stateChanged();
    getDataFillListAnimal(m_idClient, animal);
}

// Loads the client's animals and selects the one named. The request asks for an extra entry with
// addNew, and the code treats the last row as the new animal: the filter list shows it as the
// "tous" word and onSelectAnimal handles it apart.
void CaseHoraireEditor::getDataFillListAnimal(const QString &idClient, const QString &nomAnimal)
{
    setLoading(true);
    // Clears the change mark last, because onSelectAnimal goes through edit() and a selection made
    // by the code should not count as the user's.
    const auto finish = [this] {
        m_recordAnimals = LoadState::loaded();
        setChanged(false);
        setLoading(false);
        emit stateChanged();
    };
    // A new client has no animals to ask for, so the lists are emptied and the load ends at once
    // without a request.
    if (idClient.isEmpty() || idClient == QLatin1String("0")) {
        m_listNomAnimal.clear();
        m_listNomAnimalFiltre.clear();
        m_listAnimalInfo.clear();
        finish();
        return;
    }
    post(QStringLiteral("getAnimalFromClientV2.php"),
         form({{QStringLiteral("idClient"), idClient}, {QStringLiteral("addNew"), QStringLiteral("1")}}),
         [this, nomAnimal, finish](const ServiceReply &reply) {
             const auto animals = decoded<AnimalInfo>(reply);
             if (!animals) {
                 // The same method serves the first load and later changes of client. A failure
                 // belongs to the record only while that part is still loading; afterwards it is
                 // reported alone.
                 if (m_recordAnimals.isLoading())
                     return recordFailed(m_recordAnimals, animals.errorText());
                 return fail(animals.errorText());
             }
             m_listAnimalInfo = *animals;
             m_listNomAnimal.clear();
             for (const AnimalInfo &a : m_listAnimalInfo)
                 m_listNomAnimal.append(a.nomAnimal());
             // An unknown name gives -1, which is raised to 0, so the first animal is selected.
             // With Rex, Milo and the added row, Milo gives 1 and a name not in the list gives 0.
             const int position = std::max<int>(0, int(m_listNomAnimal.lastIndexOf(nomAnimal)));
             m_listNomAnimalFiltre = m_listNomAnimal;
             // The filter list keeps the same length and order as m_listAnimalInfo; only the last
             // label differs, so an index found in one is valid in the other.
             if (!m_listNomAnimalFiltre.isEmpty())
                 m_listNomAnimalFiltre.last() = FixedWords::tous();
             if (!m_listNomAnimal.isEmpty())
                 onSelectAnimal(m_listNomAnimal.at(position));
             finish();
         });
}

void CaseHoraireEditor::onSelectAnimal(const QString &name)
{
    // Photo downloads started for the previous animal compare this number when they finish and
    // drop their result if it has moved on.
    ++m_animalGeneration;
    const int b = findInArrayString(m_listNomAnimal, name);
    // The last row stands for a new animal. For a client without animals it is also the first row,
    // so index 0 of a list of one leads here.
    if (b >= 0 && b == m_listNomAnimal.size() - 1) {
        edit(Champ::nomAnimal, QString());
        m_animalExistant = false;
        setText(Champ::tarifExtra, QStringLiteral("0.00"));
        setText(Champ::tempsExtra, QStringLiteral("0"));
        setText(Champ::noteAnimal, QString());
        setText(Champ::race, QString());
        setText(Champ::toiletteurPref, QString());
        m_nomAnimalFiltre = FixedWords::tous();
        const int tous = findInArrayString(m_listNomAnimalFiltre, FixedWords::tous());
        m_idAnimalFiltre = tous >= 0 ? m_listAnimalInfo.at(tous).idAnimal() : QStringLiteral("-1");
        m_imagePath1.clear();
        m_imagePath2.clear();
        m_imageName1.clear();
        m_imageName2.clear();
        emit focusNomAnimal();
    } else {
        edit(Champ::nomAnimal, name);
        m_animalExistant = true;
        m_nomAnimalFiltre = name;
        m_idAnimalFiltre = getIdAnimalInList(m_listAnimalInfo, name);
        loadAnimalImage();
    }
    // A name outside the list has no record to copy from, so the breed, note and extra amounts
    // stay as they are.
    if (b < 0) {
        emit stateChanged();
        return;
    }
    const AnimalInfo &animal = m_listAnimalInfo.at(b);
    setText(Champ::noteAnimal, animal.note());
    setText(Champ::race, animal.nomRace());
    setText(Champ::toiletteurPref, animal.toiletteurPref());
    setText(Champ::tarifExtra, getMoneyFormat(animal.tarifExtra()));
    setText(Champ::tempsExtra, hoursToMinutes(animal.soinsTempsExtra()).value_or(QStringLiteral("0")));
    loadSoinsForRace();
    // When an existing appointment is first opened its services have not arrived yet, so no
    // offered service is found and neither call changes the stored duration and price.
    calculDuree();
    calculPrix();
    emit stateChanged();
}

void CaseHoraireEditor::loadSoinsForRace()
{
    // Before the breeds arrive every name is unknown: the load waits for them
    // rather than clear the service with a list for no breed.
    if (!m_racesLoaded) {
        m_soinsWaitingForRaces = true;
        m_soinsLoad = LoadState::loading();
        return;
    }
    getDataFillListSoinsByRace(getIdRaceInList(m_listRaceInfo, text(Champ::race)));
}

void CaseHoraireEditor::getDataFillListSoinsByRace(const QString &idRace)
{
    m_soinsLoad = LoadState::loading();
    SoinsRequests::byRaceToiletteur({web(), license()}, idRace, m_idToiletteur, this,
                                    [this](const Result<QList<SoinsInfo>> &soins) {
                                        if (!soins) {
                                            m_soinsLoad = LoadState::failed(soins.errorText());
                                            return fail(soins.errorText());
                                        }
                                        m_soinsLoad = LoadState::loaded();
                                        m_listSoinsInfo = *soins;
                                        m_listCodeSoins.clear();
                                        m_listDescSoins.clear();
                                        for (const SoinsInfo &s : m_listSoinsInfo) {
                                            m_listCodeSoins.append(s.codeDisplay());
                                            m_listDescSoins.append(s.descSoins());
                                        }
                                        // A code the new list does not offer is cleared, since no
                                        // price or duration can be proposed from it.
                                        if (!m_listCodeSoins.contains(text(Champ::codeSoins)))
                                            setText(Champ::codeSoins, QString());
                                        // Comes after the lists are filled because onSelectSoins
                                        // computes from them. The waiting entry's service goes
                                        // ahead of the preselected one; with neither, nothing is
                                        // recomputed and the current price and duration stay.
                                        if (fromAttente())
                                            onSelectSoins(m_attenteInfo->codeDisplay());
                                        else if (!m_codeSoinsPreselected.isEmpty())
                                            onSelectSoins(m_codeSoinsPreselected);
                                        emit stateChanged();
                                    });
}

void CaseHoraireEditor::getDataFillListSoinsExtraInfo()
{
    SoinsExtraRequests::forCase({web(), license()}, m_idCaseHoraire, this,
                                [this](const SoinsExtraRequests::Extras &reply) {
                                    const Result<QList<SoinsExtraInfo>> &extras = reply.records;
                                    if (!extras)
                                        return recordFailed(m_recordExtras, extras.errorText());
                                    m_recordExtras = LoadState::loaded();
                                    // Extras and tags are rebuilt together and skip the same rows,
                                    // so an index means the same extra in both. Rows still
                                    // described by the placeholder were not confirmed and are not
                                    // shown.
                                    m_listSoinsExtraInfo.clear();
                                    m_listTagSoinsExtra.clear();
                                    for (const SoinsExtraInfo &e : *extras) {
                                        if (e.descSoinsExtra() == soinsExtraPlaceholderTag())
                                            continue;
                                        m_listSoinsExtraInfo.append(e);
                                        m_listTagSoinsExtra.append(e.descSoinsExtra());
                                    }
                                    emit stateChanged();
                                });
}

// Choosing a service replaces both the duration and the price, including values typed by hand,
// provided a proposal can be made.
void CaseHoraireEditor::onSelectSoins(const QString &code)
{
    edit(Champ::codeSoins, code);
    calculDuree();
    calculPrix();
    emit stateChanged();
}

void CaseHoraireEditor::onSelectToiletteur(const QString &name)
{
    edit(Champ::toiletteurPref, name);
    emit stateChanged();
}

// Changes the groomer of the appointment, unlike onSelectToiletteur, which sets the animal's
// preferred one. An id outside the list is ignored, and the working and displayed ids move
// together.
void CaseHoraireEditor::onSelectToiletteuse(const QString &idToiletteur)
{
    if (!m_toiletteurs.containsId(idToiletteur))
        return;
    m_nomToiletteur = m_toiletteurs.prenomOf(idToiletteur);
    m_idToiletteur = idToiletteur;
    m_idToiletteurAffiche = idToiletteur;
    emit stateChanged();
}

void CaseHoraireEditor::onSelectTypePaiement(const QString &value)
{
    edit(Champ::typePaiement, value);
    emit stateChanged();
}

void CaseHoraireEditor::onSelectBorder(int index)
{
    if (index < 0 || index >= m_listColorHex.size())
        return;
    editQuietly(m_borderColor, m_listColorHex.at(index));
    // A missing label gives an empty text, as value() does not fail on an index past the end.
    m_borderColorName = m_listColorName.value(index);
    emit stateChanged();
}

void CaseHoraireEditor::clearClientFields()
{
    for (Champ c : {Champ::rechercheClient, Champ::telCell, Champ::telMaison, Champ::prenomClient, Champ::nomClient,
                    Champ::adresse, Champ::courriel, Champ::noteClient, Champ::noteClient2, Champ::noteClient3,
                    Champ::noteClient4})
        setText(c, QString());
    // Lets a client list that arrives afterwards fill in a client again, while the id "0" below
    // makes getDataFillListAnimal skip its request.
    m_nouveauClient = true;
    m_idClient = QStringLiteral("0");
    m_couleurIconeClient = Theme::primaryColor();
    setText(Champ::bandeauClient, QStringLiteral(" NOUVEAU CLIENT"));
    clearAnimalFields();
}

void CaseHoraireEditor::clearAnimalFields()
{
    m_listAnimalInfo.clear();
    m_listNomAnimal.clear();
    // Photos still downloading for the animal being cleared must not appear on the empty form.
    ++m_animalGeneration;
    setText(Champ::nomAnimal, QString());
    setText(Champ::noteAnimal, QString());
    setText(Champ::tarifExtra, QStringLiteral("0.00"));
    setText(Champ::tempsExtra, QStringLiteral("0"));
    setText(Champ::race, QString());
    emit stateChanged();
}

void CaseHoraireEditor::clearSoinsFields()
{
    // Codes and services are emptied together because they are matched by position.
    m_listCodeSoins.clear();
    m_listSoinsInfo.clear();
    setText(Champ::duree, QStringLiteral("0"));
    setText(Champ::prixFinal, QStringLiteral("0.00"));
    setText(Champ::prixAvTx, QStringLiteral("0.00"));
    setText(Champ::codeSoins, QString());
    emit stateChanged();
}

void CaseHoraireEditor::inverserTel()
{
    const QString maison = text(Champ::telMaison);
    edit(Champ::telMaison, text(Champ::telCell));
    edit(Champ::telCell, maison);
    emit stateChanged();
}

PropositionInputs CaseHoraireEditor::inputs() const
{
    // The values go in by position, in the order PropositionInputs declares its members. Several
    // neighbours are plain QString, so swapping the extra amount and the extra minutes would still
    // compile and give wrong proposals.
    return {m_listSoinsInfo,   m_listCodeSoins,         text(Champ::codeSoins),  m_listRaceInfo,
            text(Champ::race), text(Champ::tarifExtra), text(Champ::tempsExtra), m_listSoinsExtraInfo};
}

void CaseHoraireEditor::calculPrix()
{
    // The leading :: selects the free function; without it the name would mean this method. The
    // second amount is worked out after the price is set, since calculTaxes reads the price from
    // its field.
    if (const auto prix = ::calculPrix(inputs())) {
        setText(Champ::prixFinal, *prix);
        calculTaxes();
    }
}

void CaseHoraireEditor::calculTaxes()
{
    if (const auto amount = ::calculTaxes(text(Champ::prixFinal), m_tauxTPS, m_tauxTVQ))
        setText(Champ::prixAvTx, *amount);
}

void CaseHoraireEditor::calculDuree()
{
    if (const auto duree = ::calculDuree(inputs()))
        setText(Champ::duree, *duree);
}

void CaseHoraireEditor::onPrixFocusLost()
{
    // The typed price is put in money format first, so the second amount is worked out from the
    // text the field then shows. The price itself is not proposed anew, so what the user typed
    // stands.
    setText(Champ::prixFinal, typedMoneyFormat(text(Champ::prixFinal)));
    calculTaxes();
    emit stateChanged();
}

void CaseHoraireEditor::onTipFocusChanged()
{
    setText(Champ::tip, typedMoneyFormat(text(Champ::tip)));
    emit stateChanged();
}

void CaseHoraireEditor::onDureeFocusLost()
{
    setText(Champ::duree, typedIntFormat(text(Champ::duree)));
    emit stateChanged();
}

void CaseHoraireEditor::onTempsExtraFocusLost()
{
    // Extra minutes act on the duration alone, just as the extra amount in onTarifExtraFocusLost
    // acts on the price alone. A duration typed by hand is replaced if a proposal can be made.
    setText(Champ::tempsExtra, typedIntFormat(text(Champ::tempsExtra)));
    calculDuree();
    emit stateChanged();
}

void CaseHoraireEditor::onTarifExtraFocusLost()
{
    setText(Champ::tarifExtra, typedMoneyFormat(text(Champ::tarifExtra)));
    calculPrix();
    emit stateChanged();
}

// The end is not stored but computed from the start and duration fields: 09:20 with 45 minutes
// gives 10:05. A duration that cannot be converted counts as 0, so the end equals the start.
QDateTime CaseHoraireEditor::dateFin() const
{
    const qint64 minutes = getIntFormat(text(Champ::duree)).toLongLong();
    return addMinutesWall(dateDebutFromText(text(Champ::dateDebut)), minutes);
}

// The reverse of dateFin(): choosing an end changes the duration and leaves the start where it is.
// With a start at 09:20, an end at 10:05 writes 45.
void CaseHoraireEditor::setDateFin(const QDateTime &end)
{
    const qint64 minutes = minutesBetween(dateDebutFromText(text(Champ::dateDebut)), end);
    setText(Champ::duree, getIntFormat(QString::number(minutes)));
    emit stateChanged();
}

QList<ClientInfo> CaseHoraireEditor::suggestClients(const QString &text) const
{
    return clientsAt(m_listClientInfo, clientSuggestionPositions(text, false));
}

QList<ClientInfo> CaseHoraireEditor::suggestPhones(const QString &text) const
{
    return clientsAt(m_listClientInfo, clientSuggestionPositions(text, true));
}

QList<qsizetype> CaseHoraireEditor::clientSuggestionPositions(const QString &text, bool phone) const
{
    // Both suggestion lists and the name search come through here, so they follow the same
    // matching rule, which also depends on whether the appointment is new.
    return ::clientSuggestionPositions(m_listClientInfo, text, phone, isNew());
}

// Takes the first suggestion for the submitted text and returns true. Without a match the current
// client stays, the typed text remains in the search field and the result is false.
bool CaseHoraireEditor::submitClientSearch(const QString &value)
{
    edit(Champ::rechercheClient, value);
    const QList<qsizetype> found = clientSuggestionPositions(value, false);
    if (found.isEmpty()) {
        emit stateChanged();
        return false;
    }
    fillClientFieldsByClientInfo(ClientInfo(m_listClientInfo.at(found.first())));
    return true;
}

bool CaseHoraireEditor::submitPhone(Champ phone, const QString &value)
{
    // Stored before the search so that an unknown number is kept for a new client; when a client
    // matches, its own numbers replace it.
    edit(phone, value);
    const QList<qsizetype> found = filteredClientPositions(m_listClientInfo, value, true, isNew());
    if (found.isEmpty()) {
        emit stateChanged();
        return false;
    }
    fillClientFieldsByClientInfo(ClientInfo(m_listClientInfo.at(found.first())));
    return true;
}

QList<RaceInfo> CaseHoraireEditor::suggestRaces(const QString &text) const
{
    return getFilteredListRaceInfo(m_listRaceInfo, text);
}

void CaseHoraireEditor::chooseRace(const RaceInfo &race)
{
    edit(Champ::race, race.nomRaceFr());
    // Without a named animal no services are requested, and the service, price and duration go
    // back to their empty values. clearSoinsFields sends the signal itself.
    if (text(Champ::nomAnimal).isEmpty()) {
        clearSoinsFields();
        return;
    }
    getDataFillListSoinsByRace(getIdRaceInList(m_listRaceInfo, race.nomRaceFr()));
    calculDuree();
    calculPrix();
    emit stateChanged();
}

// Turns typed text into the first matching breed and loads its services. When nothing matches,
// empty text is accepted and other text is refused, with the field unchanged in both cases.
bool CaseHoraireEditor::submitRace(const QString &value)
{
    const QList<RaceInfo> found = suggestRaces(value);
    if (found.isEmpty())
        return value.isEmpty();
    edit(Champ::race, found.first().nomRaceFr());
    getDataFillListSoinsByRace(getIdRaceInList(m_listRaceInfo, found.first().nomRaceFr()));
    emit stateChanged();
    return true;
}

// Returns the error to show, or an empty text when the breed is accepted. It also rewrites the
// field with the full French name of the first match, so a partial name is completed on success.
QString CaseHoraireEditor::validateRace(const QString &ownText)
{
    const QList<RaceInfo> found = suggestRaces(text(Champ::race));
    if (found.isEmpty() || ownText.isEmpty())
        return QStringLiteral("Race inexistante");
    setText(Champ::race, found.first().nomRaceFr());
    return QString();
}

QString CaseHoraireEditor::validatePhone(Champ phone) const
{
    const Champ other = phone == Champ::telCell ? Champ::telMaison : Champ::telCell;
    return validateTelClient(text(phone), text(other));
}

// Adds an unconfirmed extra and returns its index, which confirmSoinsExtra and removeSoinsExtra
// expect. Its placeholder tag keeps it out of the wire text until the dialog is confirmed.
int CaseHoraireEditor::addSoinsExtra()
{
    // The extras are one field, a list: a change of it is a change.
    setChanged(true);
    SoinsExtraInfo extra;
    extra.setIdSoinsExtra(QStringLiteral("0"));
    extra.setIdCaseHoraire(m_idCaseHoraire);
    extra.setMontantSoinsExtra(QStringLiteral("0"));
    extra.setDureeSoinsExtra(QStringLiteral("0"));
    m_listTagSoinsExtra.append(soinsExtraPlaceholderTag());
    m_listSoinsExtraInfo.append(extra);
    emit stateChanged();
    return int(m_listSoinsExtraInfo.size()) - 1;
}

void CaseHoraireEditor::confirmSoinsExtra(int index, const QString &code, const QString &desc, const QString &amount,
                                          const QString &minutes)
{
    if (index < 0 || index >= m_listSoinsExtraInfo.size())
        return;
    // ";" and "~" separate the wire text: they never reach it from a field.
    const auto plain = [](QString text) {
        // For example "Bain;noeud~1" becomes "Bain,noeud-1". A separator left in place would split
        // one extra into several fields or records when the text is read back.
        return text.replace(QLatin1Char(';'), QLatin1Char(',')).replace(QLatin1Char('~'), QLatin1Char('-'));
    };
    SoinsExtraInfo &extra = m_listSoinsExtraInfo[index];
    extra.setCodeSoinsExtra(plain(code));
    extra.setDescSoinsExtra(desc.isEmpty() ? QStringLiteral("Extra") : plain(desc));
    // Empty or bad numbers would stop every later proposal: they count 0. A
    // comma typed goes to the wire text as ".".
    extra.setMontantSoinsExtra(strToDouble(amount) ? typedDecimalFormat(amount) : QStringLiteral("0.00"));
    extra.setDureeSoinsExtra(strToDouble(minutes) ? typedDecimalFormat(minutes) : QStringLiteral("0"));
    // Replacing the placeholder is what makes the extra count in getSoinsExtraInfoString. An empty
    // description became "Extra" above, so a confirmed extra has a visible label.
    m_listTagSoinsExtra[index] = extra.descSoinsExtra();
    setChanged(true);
    calculDuree();
    calculPrix();
    emit stateChanged();
}

void CaseHoraireEditor::removeSoinsExtra(int index)
{
    if (index < 0 || index >= m_listSoinsExtraInfo.size())
        return;
    setChanged(true);
    // Removed from both lists at the same index; leaving one behind would shift the tags of the
    // extras that follow.
    m_listTagSoinsExtra.removeAt(index);
    m_listSoinsExtraInfo.removeAt(index);
    calculPrix();
    calculDuree();
    emit stateChanged();
}

// Suggests the dialog's code, amount and minutes for a description. One that matches no loaded
// service keeps the typed amount and minutes and gets "+" as its code.
CaseHoraireEditor::ExtraFields CaseHoraireEditor::soinsExtraFields(const QString &desc, const QString &amount,
                                                                   const QString &minutes) const
{
    const int at = findInArrayString(m_listDescSoins, desc);
    // The upper bound is needed because clearSoinsFields empties the services but leaves
    // m_listDescSoins, so a description can still be found with no service behind it.
    if (at < 0 || at >= m_listSoinsInfo.size())
        return {QStringLiteral("+"), amount, minutes};
    const SoinsInfo &s = m_listSoinsInfo.at(at);
    QString mins = minutes;
    // The service keeps its extra time in hours while the dialog works in minutes: 0.75 gives 45.
    // Unreadable hours leave the minutes already typed.
    if (const auto hours = strToDouble(s.soinsTempsExtra()))
        mins = getIntFormat(QString::number(*hours * 60, 'g', 17));
    return {s.codeDisplay(), getMoneyFormat(s.tarifExtra()), mins};
}

QString CaseHoraireEditor::getSoinsExtraInfoString() const
{
    return soinsExtraInfoString(m_listSoinsExtraInfo, m_listTagSoinsExtra);
}

void CaseHoraireEditor::loadAnimalImage()
{
    // Cleared before the lookup, so an animal without photos or not in the list does not show
    // those of the previous one.
    m_imagePath1.clear();
    m_imagePath2.clear();
    m_imageName1.clear();
    m_imageName2.clear();
    const int at = findInArrayString(m_listNomAnimal, text(Champ::nomAnimal));
    if (at < 0 || at >= m_listAnimalInfo.size())
        return;
    const AnimalInfo &animal = m_listAnimalInfo.at(at);
    const quint64 generation = m_animalGeneration;
    const QString folder = utilLocalPath();
    // Finds the path field from the photo number, so the download callback can reach the right one
    // when it finishes.
    const auto slot = [this](int which) -> QString & { return which == 1 ? m_imagePath1 : m_imagePath2; };
    for (int which : {1, 2}) {
        const QString name = which == 1 ? animal.image1() : animal.image2();
        // A name that would leave the data folder is no photo.
        if (name.isEmpty() || !isPlainBaseName(name))
            continue;
        (which == 1 ? m_imageName1 : m_imageName2) = name;
        const QString path = folder + QLatin1Char('/') + name;
        // A photo already on disk is shown at once and not downloaded again. Its name was noted
        // above in either case, so it is known even when the file cannot be fetched.
        if (QFileInfo::exists(path)) {
            slot(which) = path;
            continue;
        }
        const auto object = photoObjectPath(m_params.idSalon(), name);
        // Skipped without storage, without an object path, or while the same file is already being
        // downloaded, so that two downloads do not write to one path.
        if (!m_storage || !object || m_downloading.contains(path))
            continue;
        m_downloading.insert(path);
        downloadFileFromStorage(*m_storage, *object, path, this, [this, path, which, generation, slot](bool ok) {
            // Done before the checks below, so a failed or outdated download does not block a
            // later attempt for the same file.
            m_downloading.remove(path);
            // Another animal chosen meanwhile: its photos are not this one's.
            if (!ok || generation != m_animalGeneration)
                return;
            slot(which) = path;
            emit stateChanged();
        });
    }
}
