#pragma once

// The pages and the receipt action that the main screen opens but that other
// screens own. main() installs a maker for each page it has; the main screen
// pushes a plain placeholder page for a maker that is not installed yet.
// Each maker gets what the page's constructor takes and returns the page; the
// main screen pushes it and reads the text it closes with.

#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/paramappinfo.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

struct ParamAppPageArgs {
    QString license;
};

struct ModeleHorairePageArgs {
    QString license;
    QStringList listIdToiletteur;
    QStringList listToiletteur;
    QString nomToiletteur;
    QString idModeleHoraire; // "0": a new template
    ParamAppInfo params;
};

struct SoinsPageArgs {
    QString idSoins; // "0": a new service
    QString license;
    QString codeSoins;
    QString nomEspece;
};

struct RacePageArgs {
    QString idRace; // "0": a new breed
    QString license;
};

struct DepensePageArgs {
    QString idDepense; // "0": a new expense
    QString license;
    ParamAppInfo params;
};

struct ExportPageArgs {
    QString license;
    QStringList listIdToiletteur; // "1001" last
    QStringList listToiletteur;   // "Tous" last
    ParamAppInfo params;
};

struct ClientPageArgs {
    QString idClient; // "0": a new client
    QString license;
    QString typeCompte;
    QStringList listToiletteur;
    QStringList listIdToiletteur;
    QStringList listPrenomToiletteurPension;
    QStringList listIdToiletteurPension;
    ParamAppInfo params;
};

struct AnimalPageArgs {
    QString idAnimal;
    QString idClient;
    QStringList listToiletteur;
    ParamAppInfo params;
    QString license;
};

struct AttentePageArgs {
    QString idAttente; // "0": a new entry
    QList<ClientInfo> listClientInfo;
    QStringList listToiletteur;
    QStringList listIdToiletteur;
    QString idToiletteur;
    QString idToiletteurSession;
    ParamAppInfo params;
    QString idCaseHoraire; // the appointment the entry comes from, "0" none
    QString license;
};

struct CaseHorairePageArgs {
    QString idCaseHoraire;
    QList<ClientInfo> listClientInfo;
    QStringList listToiletteur;
    QStringList listIdToiletteur;
    QString idToiletteur;
    QString idToiletteurSession;
    QDateTime start;
    ParamAppInfo params;
    QString idAttente;
    QString idClient;
    QString nomAnimal;
    QString codeSoins;
    QString license;
};

struct HorairePageArgs {
    QString license;
    QStringList listToiletteur;
    QStringList listIdToiletteur;
    QString nomToiletteur; // preselected
    QDateTime date;
    ParamAppInfo params;
};

struct MainScreenPages {
    std::function<QWidget *(const ParamAppPageArgs &)> paramApp;
    std::function<QWidget *(const ModeleHorairePageArgs &)> modeleHoraire;
    std::function<QWidget *(const SoinsPageArgs &)> soins;
    std::function<QWidget *(const RacePageArgs &)> race;
    std::function<QWidget *(const DepensePageArgs &)> depense;
    std::function<QWidget *(const ExportPageArgs &)> exportPage;
    std::function<QWidget *(const ClientPageArgs &)> client;
    std::function<QWidget *(const AnimalPageArgs &)> animal;
    std::function<QWidget *(const AttentePageArgs &)> attente;
    std::function<QWidget *(const CaseHorairePageArgs &)> caseHoraire;
    std::function<QWidget *(const HorairePageArgs &)> horaire;

    // The receipt of one appointment: loads its extras, then offers to view
    // or mail it; calls shown once its choice is on screen.
    std::function<void(QWidget *context, const CaseHoraire &record, std::function<void()> shown)> envoyerRecu;
};
