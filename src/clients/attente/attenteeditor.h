#pragma once

// The waiting-list entry screen without its widgets: the start-up loads, the
// groomer shown in the title, the client band and its searches, the chosen
// client's animals, the breed held for the entry, the services of that breed
// and the save. The page shows its texts and forwards the user's actions;
// tests drive it directly against the stand-in.

#include <QColor>
#include <QHash>
#include <QStringList>
#include <optional>

#include "foundation/records/animalinfo.h"
#include "foundation/records/attenteinfo.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/records/raceinfo.h"
#include "foundation/records/soinsinfo.h"
#include "foundation/service/webservice.h"
#include "foundation/shell/editormodel.h"
#include "foundation/shell/pageargs.h"

// The texts of the form.
enum class AttenteChamp {
    RechercheClient,
    TelMaison,
    TelCell,
    Prenom,
    Nom,
    NoteClient,
    Adresse,
    Courriel,
    NomAnimal,
    TarifExtra,
    TempsExtra,
    Race, // the breed field's own text; the held breed is apart
    NoteAnimal,
    Soins,
    NoteDispo,
};

// The suggestions of the client band's three type-aheads: none under 2
// characters for the name search, under 4 for a phone; phones only while the
// entry is new.
QList<ClientInfo> attenteClientSuggestions(const QList<ClientInfo> &clients, const QString &text, bool byPhone,
                                           bool newEntry);

// What the save's reply leads to: the page closes, or a toast and it stays.
SaveOutcome attenteSaveOutcome(const QString &reply);

class AttenteEditor : public EditorModel
{
    Q_OBJECT
public:
    // The editor starts from what its opener passed ("" ids read as "0").
    AttenteEditor(WebService &web, const QString &license, const AttentePageArgs &start, QObject *parent = nullptr);

    // Starts the loads.
    void start();

    // The entry.
    const QString &idAttente() const { return m_idAttente; }
    bool isNewEntry() const { return m_idAttente == QLatin1String("0"); }
    const QString &idCaseHoraire() const { return m_idCaseHoraire; }
    const std::optional<AttenteInfo> &attente() const { return m_attente; }

    // The title's groomer and its menu.
    const QString &nomToiletteur() const { return m_nomToiletteur; }
    const QString &idToiletteurShown() const { return m_idToiletteurShown; }
    // The groomer the services are asked for.
    const QString &idToiletteur() const { return m_idToiletteur; }
    // The groomers offered, "Tous" last.
    const Toiletteurs &toiletteurs() const { return m_toiletteurs; }
    void onSelectToiletteuse(int index);

    // The settings the form reads.
    bool afficherAdresse() const { return m_params.afficherAdresse() == QLatin1String("1"); }
    QString labelNote1() const { return m_params.labelNote1(); }

    // The client band.
    const QString &idClient() const { return m_idClient; }
    bool isNouveauClient() const { return m_nouveauClient; }
    QColor couleurClient() const;
    const QString &bandeauClient() const { return m_bandeauClient; }
    const QList<ClientInfo> &listClientInfo() const { return m_listClientInfo; }

    // The animal half.
    const QStringList &animalNames() const { return m_animalNames; }
    const QList<AnimalInfo> &animals() const { return m_animals; }
    bool isAnimalExistant() const { return m_animalExistant; }
    bool isNomAnimalReadOnly() const { return m_animalExistant && !m_nouveauClient; }
    // The breed that counts for the entry (sent as its id).
    const QString &heldRace() const { return m_heldRace; }
    const QList<RaceInfo> &listRaceInfo() const { return m_races; }
    const QStringList &codesSoins() const { return m_codesSoins; }
    const QList<SoinsInfo> &listSoinsInfo() const { return m_soins; }

    const QString &text(AttenteChamp champ) const;
    // The message under a field the last save refused, else "".
    QString error(AttenteChamp champ) const { return m_errors.value(champ); }

    // The user's typing in a field: the breed field's own text leaves the
    // held breed and the changed flag alone; every other field sets the flag.
    void setText(AttenteChamp champ, const QString &text);
    // The swap button of an existing entry's phone field.
    void inverserTel();
    // Leaving "prix sup" or "min. sup": the text normalised.
    void onTarifExtraFocusChanged();
    void onTempsExtraFocusChanged();

    // The clients the searches look in; "Réessayer" asks for them again
    // after a failure.
    const LoadState &clientsLoad() const { return m_clients; }
    void reloadClients();

    // The client searches.
    QList<ClientInfo> suggestClients(const QString &text) const;
    QList<ClientInfo> suggestPhones(const QString &text) const;
    void submitClientSearch(const QString &text);
    void submitPhone(AttenteChamp champ, const QString &text);
    void fillClientFieldsByClientInfo(const ClientInfo &client);
    void clearClientFields();

    // The animal menu, by position among the animal names.
    void onSelectAnimal(int index);
    // The breed field: the suggestions, a suggestion chosen, Enter (false:
    // the text names no breed, "Race inexistante").
    QList<RaceInfo> suggestRaces(const QString &text) const;
    void chooseRace(const RaceInfo &race);
    bool submitRace(const QString &text);
    // The services menu.
    void onSelectSoins(const QString &code);

    // "enreg.", the save icon and "ENREGISTRER". A press while a save is on
    // its way is ignored.
    void saveFiche();

signals:
    // The keyboard focus goes: a loaded entry fills the form.
    void keyboardClosed();
    // The new-animal record was chosen: "Nom animal" takes the focus.
    void focusNomAnimal();

private:
    enum class Origin { User, Load };

    // A load, counted in isLoading().
    void post(const QString &script, const Form &form, std::function<void(const ServiceReply &)> done);
    QString &field(AttenteChamp champ) { return m_texts[int(champ)]; }

    void fillInfoAttente();
    void getCaseHoraireInfo();
    void fetchDataClientInfo();
    void getDataFillListRace();
    void getDataFillListAnimal(const QString &idClient, const QString &wanted);
    void selectAnimal(int index, Origin origin);
    void clearAnimalFields();
    void requestSoins();
    void getDataFillListSoinsByRace(const QString &idRace, const QString &idToiletteur);
    void clearSoinsFields();
    bool holdsCaseHoraire() const { return m_idCaseHoraire != QLatin1String("0") && m_ch.has_value(); }
    bool validate();
    QString idAnimalToSend() const;

    AttentePageArgs m_start;
    ParamAppInfo m_params;
    Toiletteurs m_toiletteurs;
    QString m_nomToiletteur;
    QString m_idToiletteurShown;
    QString m_idToiletteur;
    QString m_idAttente = QStringLiteral("0");
    std::optional<AttenteInfo> m_attente;
    LoadState m_clients = LoadState::loaded();
    QString m_idCaseHoraire = QStringLiteral("0");
    std::optional<CaseHoraire> m_ch;
    QString m_idClient = QStringLiteral("0");
    QList<ClientInfo> m_listClientInfo;
    QList<RaceInfo> m_races;
    bool m_racesLoaded = false;
    bool m_soinsWaiting = false; // a services load waits for the breed list
    QList<AnimalInfo> m_animals;
    QStringList m_animalNames;
    int m_animalIndex = -1; // the chosen animal's position, -1 none
    QList<SoinsInfo> m_soins;
    QStringList m_codesSoins;
    bool m_nouveauClient = true;
    bool m_animalExistant = true;
    quint64 m_animalLoad = 0; // a later load of the animals or services wins
    quint64 m_soinsLoad = 0;
    QString m_bandeauClient;
    QString m_heldRace;
    QString m_texts[int(AttenteChamp::NoteDispo) + 1];
    QHash<AttenteChamp, QString> m_errors;
};
