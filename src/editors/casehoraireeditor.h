#pragma once

// The appointment editor without its widgets: the state of one appointment
// being created or changed, the loads that fill it in each of its starting
// situations, the handlers the form calls and the proposals of price, taxes
// and duration. The page shows its texts and forwards the user's actions;
// tests drive it directly against the stand-in.

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <optional>

#include "editors/casehorairecalculs.h"
#include "foundation/core/loadstate.h"
#include "foundation/records/animalinfo.h"
#include "foundation/records/attenteinfo.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/records/raceinfo.h"
#include "foundation/records/soinsextrainfo.h"
#include "foundation/records/soinsinfo.h"
#include "foundation/records/toiletteurs.h"
#include "foundation/service/form.h"
#include "foundation/service/webservice.h"
#include "foundation/shell/editormodel.h"
#include "foundation/shell/pageargs.h"
#include "foundation/text/utils_colors.h"
#include "foundation/ui/theme.h"

class CloudStorage;

// Texts of the form, one per field.
enum class Champ {
    telCell,
    telMaison,
    nomClient,
    prenomClient,
    adresse,
    courriel,
    noteClient,
    noteClient2,
    noteClient3,
    noteClient4,
    nomAnimal,
    race,
    noteAnimal,
    toiletteurPref,
    tarifExtra,
    tempsExtra,
    codeSoins,
    descSoins,
    prixFinal,
    prixAvTx,
    dateDebut,
    duree,
    noteRdv,
    typePaiement,
    tip,
    rechercheClient,
    bandeauClient,
    bandeauAnimal,
};

// The free-slot check's answer as the save reads it.
struct FreeSlotAnswer {
    enum Kind {
        Keep,     // "isRdv", or the slot's groomer is among the free ones
        NoneFree, // no groomer is free ("", or none of the ids is one we know)
        Propose,  // another groomer is free: the first one listed that we know
    };
    Kind kind = NoneFree;
    QString idToiletteur;
    QString nomToiletteur;
};
// The reply with every line break removed, trimmed, against the slot's groomer
// and the groomer lists (parallel names and ids).
FreeSlotAnswer readFreeSlotAnswer(const QString &reply, const QString &idToiletteur, const Toiletteurs &toiletteurs);

class CaseHoraireEditor : public EditorModel
{
    Q_OBJECT
public:
    // The photo slots' storage; without one a missing photo stays missing.
    // The editor starts from what its opener passed ("" ids read as "0").
    CaseHoraireEditor(WebService &web, const QString &license, const CaseHorairePageArgs &start,
                      CloudStorage *storage = nullptr, QObject *parent = nullptr);

    // Starts the loads of the starting situation; replies come later.
    void start();

    QString text(Champ champ) const { return m_texts.value(champ); }
    // A change typed by the user: the changed flag is set.
    void edit(Champ champ, const QString &value);

    bool isNew() const { return m_idCaseHoraire == QLatin1String("0"); }
    // isLoading(): the form is covered, by a load the form waits for or by
    // the save's request.
    // What the page starts from: an existing appointment with its animals
    // and extras (a save writes all three back), the waiting-list entry or
    // the preselected client of a new one. Until it is there the form stays
    // closed and nothing is saved.
    LoadState recordLoad() const override;
    // "Réessayer" after a failed record: asks again for the parts that failed.
    void reloadRecord();
    // The clients the searches look in; "Réessayer" asks for them again
    // after a failure.
    const LoadState &clientsLoad() const { return m_clients; }
    void reloadClients();
    // The lists the form is checked against: the breeds, and the services
    // of the animal's breed once they are asked for. The services come by
    // breed, so without the breeds they have failed too, for the breeds'
    // reason. "Réessayer" asks again for one that failed (for the services,
    // the breeds first when those failed).
    const LoadState &racesLoad() const { return m_races; }
    void reloadRaces();
    LoadState soinsLoad() const;
    void reloadSoins();
    // Why the form cannot be checked yet: a list it needs failed ("" when
    // both are there). A list still on its way says so too.
    QString listsOutage() const;
    using EditorModel::setChanged;
    bool nouveauClient() const { return m_nouveauClient; }
    QColor couleurIconeClient() const { return m_couleurIconeClient; }
    bool animalExistant() const { return m_animalExistant; }
    // Only an animal of a client found in the list keeps its name: a new
    // client's animal, or a client's new animal, is named here.
    bool nomAnimalReadOnly() const { return m_animalExistant && !m_nouveauClient; }

    const QString &idCaseHoraire() const { return m_idCaseHoraire; }
    const QString &idClient() const { return m_idClient; }
    const QString &idToiletteur() const { return m_idToiletteur; }
    const QString &nomToiletteur() const { return m_nomToiletteur; }
    // The groomer the bar shows (nomToiletteur): the slot's, the record's for
    // an existing appointment, or the one chosen in the bar's menu. The save
    // after the next goes to it.
    const QString &idToiletteurAffiche() const { return m_idToiletteurAffiche; }
    const QString &idAttente() const { return m_idAttente; }
    const QString &tauxTPS() const { return m_tauxTPS; }
    const QString &tauxTVQ() const { return m_tauxTVQ; }
    using EditorModel::license;
    const ParamAppInfo &params() const { return m_params; }
    // The groomers offered, without "Tous".
    const Toiletteurs &toiletteurs() const { return m_toiletteurs; }
    const QList<ClientInfo> &listClientInfo() const { return m_listClientInfo; }
    const QList<RaceInfo> &listRaceInfo() const { return m_listRaceInfo; }
    const QList<AnimalInfo> &listAnimalInfo() const { return m_listAnimalInfo; }
    const QStringList &listNomAnimal() const { return m_listNomAnimal; }
    const QStringList &listNomAnimalFiltre() const { return m_listNomAnimalFiltre; }
    const QString &nomAnimalFiltre() const { return m_nomAnimalFiltre; }
    const QString &idAnimalFiltre() const { return m_idAnimalFiltre; }
    const QList<SoinsInfo> &listSoinsInfo() const { return m_listSoinsInfo; }
    const QStringList &listCodeSoins() const { return m_listCodeSoins; }
    const QStringList &listDescSoins() const { return m_listDescSoins; }
    const QList<SoinsExtraInfo> &listSoinsExtraInfo() const { return m_listSoinsExtraInfo; }
    const QStringList &listTagSoinsExtra() const { return m_listTagSoinsExtra; }
    const QString &borderColor() const { return m_borderColor; }
    const QString &borderColorName() const { return m_borderColorName; }
    const QStringList &listColorName() const { return m_listColorName; }
    const QString &imagePath1() const { return m_imagePath1; }
    const QString &imagePath2() const { return m_imagePath2; }
    const std::optional<CaseHoraire> &info() const { return m_info; }
    const std::optional<AttenteInfo> &attenteInfo() const { return m_attenteInfo; }

    // Selections of the form.
    void onSelectAnimal(const QString &name);
    void onSelectSoins(const QString &code);
    void onSelectToiletteur(const QString &name);
    // The bar's groomer menu, by id: two groomers may share a first name.
    void onSelectToiletteuse(const QString &idToiletteur);
    void onSelectTypePaiement(const QString &value);
    void onSelectBorder(int index);
    void clearClientFields();
    void clearAnimalFields();
    void clearSoinsFields();
    void fillClientFieldsByClientInfo(const ClientInfo &client);
    // Swaps the two phone numbers (an existing appointment's fields).
    void inverserTel();

    // Proposals; each changes nothing when no offered service is chosen.
    void calculPrix();
    void calculTaxes();
    void calculDuree();

    // Focus losses of the fields that normalise what was typed.
    void onPrixFocusLost();
    void onTipFocusChanged();
    void onDureeFocusLost();
    void onTempsExtraFocusLost();
    void onTarifExtraFocusLost();
    // The start plus the duration, where the end-time picker opens.
    QDateTime dateFin() const;
    // The end picked (or the one it opened on): the duration up to it.
    void setDateFin(const QDateTime &end);

    // Client search. Suggestions of the name search and of the phone fields.
    QList<ClientInfo> suggestClients(const QString &text) const;
    QList<ClientInfo> suggestPhones(const QString &text) const;
    // The same, as positions in listClientInfo(): the fields draw them
    // without copying tens of thousands of records at each key stroke.
    QList<qsizetype> clientSuggestionPositions(const QString &text, bool phone) const;
    // Enter: fills the form from the first match; false when none matched.
    bool submitClientSearch(const QString &text);
    bool submitPhone(Champ phone, const QString &text);
    // Breed field: suggestions, choice, Enter (false: no breed matches a
    // non-empty text) and the rule checked by the save.
    QList<RaceInfo> suggestRaces(const QString &text) const;
    void chooseRace(const RaceInfo &race);
    bool submitRace(const QString &text);
    QString validateRace(const QString &ownText);
    QString validatePhone(Champ phone) const;

    // Extras: add (returns its index), confirm the dialog, remove.
    int addSoinsExtra();
    void confirmSoinsExtra(int index, const QString &code, const QString &desc, const QString &amount,
                           const QString &minutes);
    void removeSoinsExtra(int index);
    // What the dialog takes from the service of that description: code,
    // amount and minutes; a description no service has gives the code "+"
    // and keeps amount and minutes.
    struct ExtraFields {
        QString code;
        QString amount;
        QString minutes;
    };
    ExtraFields soinsExtraFields(const QString &desc, const QString &amount, const QString &minutes) const;
    QString getSoinsExtraInfoString() const;

    // --- The save ---
    // The form's checks: a message per field that fails (empty when all
    // pass). raceText is what the breed field shows. Also refused: a service
    // not among the offered ones and a duration that is not whole minutes.
    QHash<Champ, QString> validateForSave(const QString &raceText);
    // isSaving(): from the free-slot check to the page's close or to a
    // failed save; a second press meanwhile is ignored.
    // Starts the free-slot check (false when a save already runs); done gets
    // its answer.
    bool checkFreeSlot(std::function<void(const FreeSlotAnswer &)> done);
    // The check's dialog was answered "annuler": nothing is saved.
    void cancelSave();
    // The save form, "license" first, the groomer sent being idToiletteurSave.
    Form saveForm(const QString &idToiletteurSave) const;
    // Posts the appointment; ends in finished() with resultText(reply,
    // false), or in a toast. The page then reads what the reply says of the
    // waiting list.
    void saveFiche(const QString &idToiletteurSave);
    // The last save's reply, and the waiting-list entry of its client it
    // names ("0": none).
    const QString &savedReply() const { return m_savedReply; }
    QString savedIdAttente() const;
    // Removes the waiting-list entry; done gets the toast ("Supprimé" or the reply).
    void deleteAttente(const QString &idAttente, std::function<void(const QString &toast)> done);
    // The notice that heads the waiting-list question when an existing
    // appointment opened from a waiting-list entry was moved; "" otherwise.
    QString moveNotice() const;
    // "saved~" + the save reply + "~no" or "~updateAttente".
    static QString resultText(const QString &reply, bool updateAttente);
    // The file names of the two photos as the save sends them.
    const QString &imageName1() const { return m_imageName1; }
    const QString &imageName2() const { return m_imageName2; }

    // toast(): a failed load, a refused save; the page stays as typed.
signals:
    // The animal name should take the keyboard focus (a new animal).
    void focusNomAnimal();

private:
    void setText(Champ champ, const QString &value);
    void post(const QString &script, const Form &form, std::function<void(const ServiceReply &)> done);
    void fail(const QString &error);
    // A part of the record failed: the page says so in place of the form.
    void recordFailed(LoadState &part, const QString &error);

    void fetchDataClientInfo();
    // A read of the part loadRecord reads, as this editor's loads go.
    template <class R> void loadMainRecord(EditorModel::RecordRead<R> how);
    void getClientInfo();
    void getAttenteInfo();
    void fillInfoCaseHoraire();
    void getDataFillListRace();
    void getDataFillListAnimal(const QString &idClient, const QString &nomAnimal);
    void getDataFillListSoinsByRace(const QString &idRace);
    void loadSoinsForRace();
    void getDataFillListSoinsExtraInfo();
    void loadAnimalImage();
    bool fromAttente() const;
    PropositionInputs inputs() const;
    QString idSoinsChoisi() const;
    void storePhotosAfterSave(const QString &idAnimal);

    QPointer<CloudStorage> m_storage;
    CaseHorairePageArgs m_start;
    QHash<Champ, QString> m_texts;

    QString m_tauxTPS;
    QString m_tauxTVQ;
    QString m_nomToiletteur;
    QString m_idToiletteur;
    QString m_idToiletteurAffiche;
    Toiletteurs m_toiletteurs;
    QStringList m_listCodeSoins;
    QStringList m_listDescSoins;
    QList<SoinsInfo> m_listSoinsInfo;
    QString m_idCaseHoraire = QStringLiteral("0");
    std::optional<CaseHoraire> m_info;
    // The record's parts besides the one loadRecord reads (the appointment,
    // the entry or the preselected client; see recordLoad): an existing
    // appointment's animals; its extras.
    LoadState m_recordAnimals = LoadState::loaded();
    LoadState m_recordExtras = LoadState::loaded();
    LoadState m_clients = LoadState::loaded();
    QString m_idClient = QStringLiteral("0");
    QList<ClientInfo> m_listClientInfo;
    QList<RaceInfo> m_listRaceInfo;
    bool m_racesLoaded = false;
    LoadState m_races = LoadState::loading();
    LoadState m_soinsLoad = LoadState::loaded();
    bool m_soinsWaitingForRaces = false;
    QList<AnimalInfo> m_listAnimalInfo;
    QStringList m_listNomAnimal;
    QStringList m_listNomAnimalFiltre;
    QString m_nomAnimalFiltre;
    QString m_idAnimalFiltre = QStringLiteral("-1");
    ParamAppInfo m_params;
    QString m_idAttente;
    QString m_idClientPreselected;
    QString m_nomAnimalPreselected;
    QString m_codeSoinsPreselected;
    std::optional<AttenteInfo> m_attenteInfo;
    std::optional<ClientInfo> m_clientInfo;
    QList<SoinsExtraInfo> m_listSoinsExtraInfo;
    QStringList m_listTagSoinsExtra;
    bool m_nouveauClient = true;
    QColor m_couleurIconeClient{Theme::primaryColor()};
    bool m_animalExistant = true;
    QString m_borderColor = noBorderColorHex();
    QString m_borderColorName = QStringLiteral("Bordure");
    QStringList m_listColorHex;
    QStringList m_listColorName;
    QString m_imagePath1;
    QString m_imagePath2;
    // The animal's photo names, kept even while a photo is not fetched yet,
    // so a save never clears a photo it could not show.
    QString m_imageName1;
    QString m_imageName2;
    QString m_savedReply;
    // Raised by every animal choice: a photo that arrives for an older one is dropped.
    quint64 m_animalGeneration = 0;
    QSet<QString> m_downloading;
};
