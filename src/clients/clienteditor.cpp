/*
 * Keeps the state behind the client form: it loads a client by id, holds the edited copy,
 * validates it and posts it to the web service. start() must run first, since it sets the id and
 * either prepares an empty client or loads the stored one; the loaded record then sets off the
 * requests for its animals. One animal list is shown, another filters the appointments, and each
 * has a generation counter so that late replies are dropped. The view learns of changes through
 * signals, and finished() carries "saved" or "cancel" when the page is to close.
 */
#include "clients/clienteditor.h"

#include "clients/animalrequests.h"
#include "foundation/requests/clientrequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/langue.h"
#include "foundation/text/phone.h"

namespace
{

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The new client's id after "succes~"; "" when the reply carries none.
QString insertedId(const QString &reply)
{
    const QString marker = QStringLiteral("succes~");
    const qsizetype at = reply.indexOf(marker);
    if (at < 0)
        return QString();
    // Everything after the marker is taken, up to the end of the reply. "succes~57" followed by a
    // line break gives "57", but "succes~57~x" gives "", because a blank or a second "~" inside
    // means the rest is not a plain id.
    const QString id = reply.mid(at + marker.size()).trimmed();
    for (const QChar c : id) {
        if (c.isSpace() || c == QLatin1Char('~'))
            return QString();
    }
    return id;
}

} // namespace

// Both the insert and the update post this list. The two switches come from the parameters, not
// from the record's own actif() and disableWeb(), which still hold the loaded values. Note the
// inversion: inactif true is sent as actif "0".
QList<QPair<QString, QString>> clientSaveFields(const ClientInfo &c, bool inactif, bool disableWeb)
{
    return {{QStringLiteral("idClient"), c.idClient()},
            {QStringLiteral("actif"), inactif ? QStringLiteral("0") : QStringLiteral("1")},
            {QStringLiteral("prenom"), c.prenomClient()},
            {QStringLiteral("nom"), c.nomClient()},
            {QStringLiteral("telMaison"), c.telMaison()},
            {QStringLiteral("telCell"), c.telCell()},
            {QStringLiteral("courriel"), c.courriel()},
            {QStringLiteral("anniversaire"), c.anniversaire()},
            {QStringLiteral("adresseDep"), c.adresseDep()},
            {QStringLiteral("noteClient"), c.note()},
            {QStringLiteral("noteClient2"), c.note2()},
            {QStringLiteral("noteClient3"), c.note3()},
            {QStringLiteral("noteClient4"), c.note4()},
            {QStringLiteral("disableWeb"), flag(disableWeb)}};
}

QString clientPhoneMessage(const QString &tel, const QString &otherTel)
{
    // A field of blanks counts as empty: it is no number to call.
    return validateTelClient(tel, otherTel);
}

ClientEditor::ClientEditor(WebService &web, const Session &session, const ClientPageArgs &args, const QDate &today,
                           QObject *parent)
    : EditorModel(web, session.license(), parent), m_args(args), m_toiletteurs(session.toiletteurs().withTous()),
      m_toiletteursPension(session.toiletteursPension()), m_today(today)
{
}

CaseHorairePageArgs ClientEditor::caseHoraireArgs(const CaseHoraire &record) const
{
    // The record's groomer name picks the list: exactly "pension" gets the boarding list, any
    // other name the general one with its "Tous" entry.
    const bool pension = record.nomToiletteur() == QLatin1String("pension");
    CaseHorairePageArgs a;
    a.idCaseHoraire = record.idCaseHoraire();
    a.toiletteurs = pension ? m_toiletteursPension : m_toiletteurs;
    a.idToiletteur = record.idToiletteur();
    a.start = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    a.params = m_args.params;
    a.idAttente = QStringLiteral("0");
    return a;
}

// Sets the id before anything asks isNew(), as the branch below depends on it. An empty id in the
// arguments becomes "0", the id of a client not stored yet.
void ClientEditor::start()
{
    m_idClient = m_args.idClient.isEmpty() ? QStringLiteral("0") : m_args.idClient;
    setBusy(false);
    if (isNew()) {
        m_client = ClientInfo();
        m_client.setIdClient(QStringLiteral("0"));
        m_inactif = false;
        m_disableWeb = false;
        // Both titles are padded with blanks to 28 characters: 14 are added here and 15 to "Modif.
        // client", so they have the same length.
        m_title = QStringLiteral("Nouveau client").leftJustified(28, QLatin1Char(' '));
    } else {
        m_title = QStringLiteral("Modif. client").leftJustified(28, QLatin1Char(' '));
        fillInfoClient();
    }
    emit stateChanged();
}

void ClientEditor::fillInfoClient()
{
    loadRecord<ClientInfo>(
        [this](RecordsDone<ClientInfo> rows) {
            ClientRequests::byId({web(), license()}, m_idClient, this, rows);
        },
        [this](const std::optional<ClientInfo> &found) {
            // With no record found the editor falls back to id "0", as start() does for a new
            // client, and no animals are requested.
            if (!found) {
                m_idClient = QStringLiteral("0");
                m_client.setIdClient(m_idClient);
                return;
            }
            const ClientInfo &c = *found;
            // Sent before m_client is replaced, so a directly connected listener still finds the
            // previous client in the editor.
            emit clientLoaded();
            m_client = c;
            // Only an exact "0" makes the client inactive; an empty or unexpected value counts as
            // active. The web switch works the other way round and needs an exact "1".
            m_inactif = c.actif() == QLatin1String("0");
            m_disableWeb = c.disableWeb() == QLatin1String("1");
            setBusy(false);
            // The values just loaded are the starting point, so the form counts as unchanged until
            // the next edit.
            setChanged(false);
            emit stateChanged();
            getDataFillListAnimal();
            loadAnimals();
        });
}

void ClientEditor::getDataFillListAnimal()
{
    loadStarted();
    setBusy(true);
    emit stateChanged();
    // The counter is shared with reloadAnimalFilter(), so whichever of the two asked last decides
    // the filter.
    const int generation = ++m_filterGeneration;
    AnimalRequests::ofClient({web(), license()}, m_idClient, true, this,
                             [this, generation](const Result<QList<AnimalInfo>> &found) {
                                 // The load is ended and the busy state lifted before the
                                 // generation check, because an overtaken reply must still close
                                 // the load it opened.
                                 loadEnded();
                                 setBusy(false);
                                 if (generation != m_filterGeneration) {
                                     emit stateChanged();
                                     return;
                                 }
                                 if (!found) {
                                     emit stateChanged();
                                     emit toast(found.errorText());
                                     return;
                                 }
                                 setFilterAnimals(*found, QString());
                             });
}

void ClientEditor::reloadAnimalFilter()
{
    // "Tous" stays "Tous"; an animal is known by its id, its place may move.
    const bool all = m_filterIndex < 0 || m_filterIndex == m_filterNames.size() - 1;
    // An empty id means "Tous" to setFilterAnimals(). An index of -1, before the filter was ever
    // filled, is treated the same way.
    const QString keep = all ? QString() : m_filterId;
    const int generation = ++m_filterGeneration;
    // No shade over the form: the user may be typing in it.
    AnimalRequests::ofClient({web(), license()}, m_idClient, true, this,
                             [this, generation, keep](const Result<QList<AnimalInfo>> &found) {
                                 if (generation != m_filterGeneration)
                                     return;
                                 if (!found) {
                                     // The filter stays as it was; the appointments may have changed.
                                     emit toast(found.errorText());
                                     emit caseHorairesReload();
                                     return;
                                 }
                                 setFilterAnimals(*found, keep);
                             });
}

// Fills the filter and selects the animal with keepId, or the last row if keepId is empty or no
// longer listed. It ends in onSelectAnimalFilter(), which asks for the appointments; an empty list
// stops earlier with index -1 and asks for none.
void ClientEditor::setFilterAnimals(const QList<AnimalInfo> &animals, const QString &keepId)
{
    m_filterAnimals = animals;
    m_filterNames.clear();
    for (const AnimalInfo &a : std::as_const(m_filterAnimals))
        m_filterNames.append(a.nomAnimal());
    if (m_filterNames.isEmpty()) {
        m_filterIndex = -1;
        emit stateChanged();
        return;
    }
    // The last row stands for all the animals, so its name is replaced and the search below stops
    // before it. With three rows, a keepId found in row 1 selects 1; one not found selects 2.
    m_filterNames.last() = FixedWords::tous();
    int index = int(m_filterNames.size()) - 1;
    for (int i = 0; !keepId.isEmpty() && i < index; ++i) {
        if (m_filterAnimals.at(i).idAnimal() == keepId) {
            index = i;
            break;
        }
    }
    onSelectAnimalFilter(index);
}

// Serves both the user's choice and a refilled filter. Name and id are stored before the signals
// go out, so listeners read the new selection. An index outside the lists, such as -1, changes
// nothing.
void ClientEditor::onSelectAnimalFilter(int index)
{
    if (index < 0 || index >= m_filterNames.size() || index >= m_filterAnimals.size())
        return;
    m_filterIndex = index;
    m_filterName = m_filterNames.at(index);
    m_filterId = m_filterAnimals.at(index).idAnimal();
    emit stateChanged();
    emit caseHorairesReload();
}

void ClientEditor::loadAnimals()
{
    if (isNew())
        return;
    // A separate counter from the filter's, so the two lists can be reloaded side by side without
    // cancelling each other.
    const int generation = ++m_animalsGeneration;
    m_animalsPending = true;
    emit stateChanged();
    AnimalRequests::ofClient({web(), license()}, m_idClient, false, this,
                             [this, generation](const Result<QList<AnimalInfo>> &found) {
                                 // Only the newest request's reply is shown.
                                 if (generation != m_animalsGeneration)
                                     return;
                                 // Cleared only by the newest reply; an older one leaves the wait
                                 // in place. On failure the animals already held stay as they
                                 // were.
                                 m_animalsPending = false;
                                 if (!found) {
                                     emit stateChanged();
                                     emit toast(found.errorText());
                                     return;
                                 }
                                 m_animals = *found;
                                 m_animalsShown = true;
                                 emit stateChanged();
                             });
}

void ClientEditor::reloadLists()
{
    loadAnimals();
    // The filter's reply asks for the appointments, under the animal it keeps.
    if (!isNew())
        reloadAnimalFilter();
}

void ClientEditor::setInactif(bool on)
{
    edit(m_inactif, on);
}

void ClientEditor::setDisableWeb(bool on)
{
    edit(m_disableWeb, on);
}

void ClientEditor::setText(ClientInfo::Field field, const QString &text)
{
    // A note box says it changed on moves that change nothing.
    const bool note = field == ClientInfo::Field::note || field == ClientInfo::Field::note2 ||
                      field == ClientInfo::Field::note3 || field == ClientInfo::Field::note4;
    if (note && m_client.text(field) == text)
        return;
    ClientInfo edited = m_client;
    edited.setText(field, text);
    edit(m_client, std::move(edited));
}

void ClientEditor::swapPhones()
{
    // The copy is filled from the untouched m_client, so neither number overwrites the other, and
    // edit() receives the swap as one change.
    ClientInfo swapped = m_client;
    swapped.setTelMaison(m_client.telCell());
    swapped.setTelCell(m_client.telMaison());
    edit(m_client, std::move(swapped));
}

// Tells whether the tap may open the date picker. clearAnniversaire() arms m_skipPicker, which
// swallows one tap: after a clear the first call returns false, the next one true.
bool ClientEditor::tapAnniversaire()
{
    const bool open = !m_skipPicker;
    m_skipPicker = false;
    return open;
}

QDate ClientEditor::anniversairePickerDate() const
{
    // Only the first ten characters are read, so "2015-06-01 00:00:00" gives 1 June 2015. An empty
    // or unreadable birthday opens the picker on today.
    const QDate day = QDate::fromString(m_client.anniversaire().left(10), Qt::ISODate);
    return day.isValid() ? day : m_today;
}

void ClientEditor::setAnniversaire(const QDate &day)
{
    if (!day.isValid())
        return;
    setText(ClientInfo::Field::anniversaire, day.toString(Qt::ISODate));
}

void ClientEditor::clearAnniversaire()
{
    m_skipPicker = true;
    setText(ClientInfo::Field::anniversaire, QString());
}

// All four checks run before the result is formed, so every faulty field shows its message at
// once. Each phone is checked against the other one. The state signal also goes out on success,
// which clears messages from an earlier attempt.
bool ClientEditor::validate()
{
    m_prenomError = requiredError(m_client.prenomClient());
    m_nomError = requiredError(m_client.nomClient());
    m_telMaisonError = clientPhoneMessage(m_client.telMaison(), m_client.telCell());
    m_telCellError = clientPhoneMessage(m_client.telCell(), m_client.telMaison());
    const bool ok =
        m_prenomError.isEmpty() && m_nomError.isEmpty() && m_telMaisonError.isEmpty() && m_telCellError.isEmpty();
    emit stateChanged();
    if (!ok)
        emit toast(Langue::champsInvalides());
    return ok;
}

void ClientEditor::saveClient()
{
    if (isSaving())
        return;
    if (!isChanged()) {
        // Nothing is left to send, but a client inserted earlier from this page must still be
        // reported as "saved".
        emit finished(m_inserted ? QStringLiteral("saved") : QStringLiteral("cancel"));
        return;
    }
    if (!recordAllowsSave())
        return;
    if (!validate())
        return;
    updateClient(false);
}

// Follows the steps of saveClient(), but keeps the page open after the save and goes on to the
// animal page. With nothing edited it closes the page instead.
void ClientEditor::saveClientAndAddAnimal()
{
    if (isSaving())
        return;
    if (!isChanged()) {
        emit finished(m_inserted ? QStringLiteral("saved") : QStringLiteral("cancel"));
        return;
    }
    if (!recordAllowsSave())
        return;
    if (!validate()) {
        // The checked fields belong to the Infos tab, so a failed check brings the user back
        // there. selectTab() has already moved m_tab by then, which is why tabForced is needed.
        if (m_tab != Infos) {
            m_tab = Infos;
            emit tabForced(Infos);
            emit stateChanged();
        }
        return;
    }
    updateClient(true);
}

void ClientEditor::updateClient(bool addAnimal)
{
    // Read before posting, because the reply handler replaces m_idClient and isNew() would then
    // answer differently.
    const bool insert = isNew();
    m_client.setIdClient(m_idClient);
    Form body = EditorModel::form();
    for (const auto &field : clientSaveFields(m_client, m_inactif, m_disableWeb))
        body.add(field.first, field.second);
    const auto saved = [this, addAnimal, insert](const QString &reply) {
        if (!addAnimal) {
            emit finished(QStringLiteral("saved"));
            return;
        }
        // The animal screen needs the new client's id; without it the
        // animal would belong to no one.
        const QString id = insert ? insertedId(reply) : m_idClient;
        if (id.isEmpty()) {
            emit toast(saveErrorText(reply));
            return;
        }
        m_idClient = id;
        m_client.setIdClient(id);
        // Stays true through later updates, so leaving the page afterwards still reports "saved".
        m_inserted = m_inserted || insert;
        emit stateChanged();
        // Must come after the new id is stored: loadAnimals() does nothing while the client is
        // new.
        loadAnimals();
        emit openAnimal(QStringLiteral("0"), m_idClient);
    };
    postSave(insert ? QStringLiteral("insertClientV2.php") : QStringLiteral("updateClientV1.php"), body, saved,
             QStringLiteral("doublon de téléphone"));
}

// An existing client already has an id to attach an animal to, so its animal page opens at once
// and pending edits stay unsaved. A new client has to be saved first.
void ClientEditor::onPressFab()
{
    if (isNew()) {
        saveClientAndAddAnimal();
        return;
    }
    emit openAnimal(QStringLiteral("0"), m_idClient);
}

void ClientEditor::selectTab(int index)
{
    if (index == m_tab)
        return;
    const int left = m_tab;
    m_tab = index;
    emit stateChanged();
    // Leaving Infos on a new client saves it first, since the other tabs need its id. The lists
    // are not loaded here; the save does that once the id is known.
    if (isNew() && left == Infos) {
        saveClientAndAddAnimal();
        return;
    }
    // Each tab shows its list as the web service has it now.
    if (index == Animaux)
        loadAnimals();
    else if (index == CaseHoraires && !isNew())
        emit caseHorairesReload();
}

// Returns true when there are unsaved edits, leaving the decision to the caller with nothing
// emitted. False means the closing signal has already been sent.
bool ClientEditor::leavePage()
{
    if (isChanged())
        return true;
    if (m_inserted)
        emit finished(QStringLiteral("saved"));
    else
        emit closedWithoutResult();
    return false;
}

void ClientEditor::leaveWithoutSaving()
{
    // Drops only the edits made since the last save; a client inserted before that exists, so the
    // result is then "saved".
    emit finished(m_inserted ? QStringLiteral("saved") : QStringLiteral("cancel"));
}

// Works in two presses: the first remembers an animal, the second asks to merge it with the one
// pressed. m_merge is a copy, so it survives a reload of the list, and it stays set until
// endMerge().
void ClientEditor::pressMerge(int row)
{
    if (row < 0 || row >= m_animals.size())
        return;
    const AnimalInfo &pressed = m_animals.at(row);
    if (!m_merge) {
        m_merge = pressed;
        emit mergeStarted(pressed);
        emit stateChanged();
        return;
    }
    emit mergeAsked(*m_merge, pressed);
}

void ClientEditor::mergeAnimal(const QString &idAnimalToKeep, const QString &idAnimalToDelete)
{
    if (m_merging)
        return;
    // Pressing the same row twice leads here with equal ids; merging would then delete the very
    // animal to keep.
    if (idAnimalToKeep == idAnimalToDelete) {
        emit toast(QStringLiteral("Fusion impossilble"));
        return;
    }
    m_merging = true;
    web().post(QStringLiteral("mergeAnimal.php"),
               EditorModel::form({{QStringLiteral("idAnimalToKeep"), idAnimalToKeep},
                                  {QStringLiteral("idAnimalToDelete"), idAnimalToDelete}}),
               this, [this](const ServiceReply &reply) {
                   // Reset before any check, so that every outcome allows another attempt.
                   m_merging = false;
                   const Result<QString> text = textReply(reply);
                   if (!text) {
                       // The merge stays under way: the user may try again.
                       emit toast(text.errorText());
                       return;
                   }
                   if (replyError(*text)) {
                       emit toast(*text);
                   } else {
                       endMerge();
                       emit toast(QStringLiteral("Fusion réussie"));
                   }
                   // Reached after a refusal as well as a success, so both lists show what the
                   // service now holds. A failed request returns earlier and reloads nothing.
                   reloadLists();
               });
}

void ClientEditor::endMerge()
{
    if (!m_merge)
        return;
    m_merge.reset();
    emit mergeEnded();
    emit stateChanged();
}

void ClientEditor::animalPageClosed(const std::optional<QString> &result)
{
    if (result && *result == QLatin1String("saved")) {
        emit toast(QStringLiteral("sauvegardé"));
        reloadLists();
    }
}

void ClientEditor::caseHorairePageClosed(const std::optional<QString> &result)
{
    // Any result containing "saved" counts here, whereas animalPageClosed() wants exactly that
    // word. No result means no reload.
    if (result && result->contains(QLatin1String("saved")))
        emit caseHorairesReload();
}
