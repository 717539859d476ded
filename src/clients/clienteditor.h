#pragma once

// The client screen without its widgets: the client it loads, the form's
// texts and their checks, the insert or update of the client (with or
// without going on to its first animal), the animals of the animals tab, the
// merge of two of them, the appointment filter and what leaving returns. The
// page shows its state and forwards the user's actions; tests drive it
// directly against the stand-in.

#include <QDate>
#include <QStringList>
#include <optional>

#include "foundation/records/animalinfo.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/shell/editormodel.h"
#include "foundation/shell/pageargs.h"

class Session;

// The fields of the insert and the update after "license", in their order:
// the client's texts as typed, untrimmed, and the two boxes.
QList<QPair<QString, QString>> clientSaveFields(const ClientInfo &client, bool inactif, bool disableWeb);

// The message under one of the two phone fields, "" when it passes.
QString clientPhoneMessage(const QString &tel, const QString &otherTel);

class ClientEditor : public EditorModel
{
    Q_OBJECT
public:
    enum Tab { Infos = 0, Animaux = 1, CaseHoraires = 2 };

    // Opened with the opener's arguments, the session's groomers as they are
    // then, and today, where the birthday picker starts without a birthday.
    // An empty idClient is a new client.
    ClientEditor(WebService &web, const Session &session, const ClientPageArgs &args, const QDate &today,
                 QObject *parent = nullptr);

    // The title, then the client's load for an existing one.
    void start();

    const ParamAppInfo &params() const { return m_args.params; }
    // The groomers, "Tous" last.
    const Toiletteurs &toiletteurs() const { return m_toiletteurs; }
    const QString &title() const { return m_title; }
    // "0" until the client exists on the web service.
    const QString &idClient() const { return m_idClient; }
    bool isNew() const { return m_idClient == QLatin1String("0"); }
    // What the form holds: the client's texts as typed (its id is sent as
    // "idClient"), and the two boxes.
    const ClientInfo &client() const { return m_client; }
    bool isInactif() const { return m_inactif; }
    bool isDisableWeb() const { return m_disableWeb; }
    int currentTab() const { return m_tab; }

    // The messages under the fields the last save refused, else "".
    const QString &prenomError() const { return m_prenomError; }
    const QString &nomError() const { return m_nomError; }
    const QString &telMaisonError() const { return m_telMaisonError; }
    const QString &telCellError() const { return m_telCellError; }

    // The user's edits; each sets the changed flag.
    void setInactif(bool on);
    void setDisableWeb(bool on);
    // A text field of the client: prenomClient, nomClient, telMaison,
    // telCell, courriel, adresseDep, note to note4.
    void setText(ClientInfo::Field field, const QString &text);
    void swapPhones();

    // The birthday: whether a tap opens the picker (not the first tap after
    // "Effacer"), where the picker starts, a chosen day, "Effacer".
    bool tapAnniversaire();
    QDate anniversairePickerDate() const;
    void setAnniversaire(const QDate &day);
    void clearAnniversaire();

    // "enreg.", the save icon and "ENREGISTRER" of the leave question.
    void saveClient();
    // The floating button and a tab tap on a new client.
    void saveClientAndAddAnimal();
    void onPressFab();
    // A tab the user tapped; a new client is saved on leaving "Infos".
    void selectTab(int index);
    // The back arrow: true when the leave question is to be asked; otherwise
    // finished() (or closedWithoutResult()) has been emitted.
    bool leavePage();
    // "Ne pas enregistrer" of the leave question.
    void leaveWithoutSaving();

    // The animals tab: the newest reply's animals.
    const QList<AnimalInfo> &animals() const { return m_animals; }
    bool animalsShown() const { return m_animalsShown; }
    bool isLoadingAnimals() const { return m_animalsPending; }
    void loadAnimals();

    // The merge: the first press chooses the animal to keep, the next asks
    // to merge another into it (mergeAsked), "Terminer" ends it.
    const std::optional<AnimalInfo> &mergeChoice() const { return m_merge; }
    void pressMerge(int row);
    void mergeAnimal(const QString &idAnimalToKeep, const QString &idAnimalToDelete);
    void endMerge();

    // The appointment filter: names with "Tous" in place of the last entry.
    const QStringList &listNomAnimalFiltre() const { return m_filterNames; }
    const QString &nomAnimalFiltre() const { return m_filterName; }
    const QString &idAnimalFiltre() const { return m_filterId; }
    int filterIndex() const { return m_filterIndex; }
    // By position: two animals of one name stay apart.
    void onSelectAnimalFilter(int index);

    // Results of the pages this screen opened.
    void animalPageClosed(const std::optional<QString> &result);
    void caseHorairePageClosed(const std::optional<QString> &result);
    // The appointment editor on one row of the appointments tab: a boarding
    // stay gets the boarding groomers.
    CaseHorairePageArgs caseHoraireArgs(const CaseHoraire &record) const;

signals:
    // The loaded client fills the form: the keyboard focus goes.
    void clientLoaded();
    // The appointment list is to be asked again for this client and filter.
    void caseHorairesReload();
    // The animal screen for this animal ("0" a new one) of this client.
    void openAnimal(const QString &idAnimal, const QString &idClient);
    // A merge has started: the bar for the chosen animal.
    void mergeStarted(const AnimalInfo &keep);
    void mergeEnded();
    // The confirmation of merging other into keep.
    void mergeAsked(const AnimalInfo &keep, const AnimalInfo &other);
    // The tab the screen shows is set back (a refused save on a tab tap).
    void tabForced(int index);
    // The page closes with no result.
    void closedWithoutResult();

private:
    void fillInfoClient();
    void getDataFillListAnimal();
    // The filter's animals again, after a merge or an animal's save; then
    // the appointments.
    void reloadAnimalFilter();
    // New filter animals (the new-animal record last): the animal of id
    // keepId stays chosen where it still is, else "Tous".
    void setFilterAnimals(const QList<AnimalInfo> &animals, const QString &keepId);
    bool validate();
    void updateClient(bool addAnimal);
    void reloadLists();

    ClientPageArgs m_args;
    Toiletteurs m_toiletteurs;
    Toiletteurs m_toiletteursPension;
    QDate m_today;
    QString m_idClient = QStringLiteral("0");
    QString m_title;
    ClientInfo m_client;
    bool m_inactif = false;
    bool m_disableWeb = false;
    int m_tab = Infos;
    bool m_inserted = false; // a save-and-add-animal created the client here
    bool m_skipPicker = false;
    QString m_prenomError;
    QString m_nomError;
    QString m_telMaisonError;
    QString m_telCellError;

    QList<AnimalInfo> m_animals;
    bool m_animalsShown = false;
    bool m_animalsPending = false;
    int m_animalsGeneration = 0;

    std::optional<AnimalInfo> m_merge;
    bool m_merging = false;

    QList<AnimalInfo> m_filterAnimals;
    QStringList m_filterNames;
    QString m_filterName;
    QString m_filterId = QStringLiteral("0");
    int m_filterIndex = -1;
    int m_filterGeneration = 0; // only the newest filter reply is taken
};
