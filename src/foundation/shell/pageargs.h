#pragma once

// The arguments of the pages that one screen opens and another owns, one
// type per page: what the page's constructor takes beyond the session (the
// account key, account type, groomer lists and settings come with it).
// title() names the placeholder that stands for a page not installed yet.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/records/statutinfo.h"
#include "foundation/records/toiletteurs.h"

struct ParamAppPageArgs {
    static QString title() { return QStringLiteral("Paramètres"); }
};

struct ModeleHorairePageArgs {
    static QString title() { return QStringLiteral("Modèle horaire"); }
    Toiletteurs toiletteurs; // "Tous" last
    QString nomToiletteur;
    QString idModeleHoraire; // "0": a new template
    ParamAppInfo params;
};

struct SoinsPageArgs {
    static QString title() { return QStringLiteral("Soin"); }
    QString idSoins; // "0": a new service
    QString codeSoins;
};

struct RacePageArgs {
    static QString title() { return QStringLiteral("Race"); }
    QString idRace; // "0": a new breed
};

struct DepensePageArgs {
    static QString title() { return QStringLiteral("Dépense"); }
    QString idDepense; // "0": a new expense
    ParamAppInfo params;
};

struct ExportPageArgs {
    static QString title() { return QStringLiteral("Export CSV (Excel)"); }
    Toiletteurs toiletteurs; // "Tous" last
    ParamAppInfo params;
};

struct ClientPageArgs {
    static QString title() { return QStringLiteral("Client"); }
    QString idClient; // "0": a new client
    ParamAppInfo params;
};

struct AnimalPageArgs {
    static QString title() { return QStringLiteral("Animal"); }
    QString idAnimal;
    QString idClient;
    Toiletteurs toiletteurs; // "Tous" last
    ParamAppInfo params;
};

struct AttentePageArgs {
    static QString title() { return QStringLiteral("Liste d'attente"); }
    QString idAttente; // "0": a new entry
    QList<ClientInfo> listClientInfo;
    Toiletteurs toiletteurs; // "Tous" last
    QString idToiletteur;
    ParamAppInfo params;
    QString idCaseHoraire; // the appointment the entry comes from, "0" none
};

struct CaseHorairePageArgs {
    static QString title() { return QStringLiteral("Rendez-vous"); }
    QString idCaseHoraire;
    QList<ClientInfo> listClientInfo;
    Toiletteurs toiletteurs; // with "Tous" last, or the boarding groomers
    QString idToiletteur;
    QDateTime start;
    ParamAppInfo params;
    QString idAttente;
    QString idClient;
    QString nomAnimal;
    QString codeSoins;
};

struct CaseNaPageArgs {
    static QString title() { return QStringLiteral("Non disponible"); }
    QString idCaseHoraire; // "0" for a new slot
    QString idToiletteur;  // the calendar column's groomer, sent as the slot's
    QDateTime dateDebut;   // start of a new slot; not read for an existing one
    ParamAppInfo params;
};

struct HorairePageArgs {
    static QString title() { return QStringLiteral("Appliquer horaire"); }
    Toiletteurs toiletteurs; // "Tous" last
    QString nomToiletteur;   // preselected
    QDateTime date;
};

// A client's appointments with their status, action and SMS menus: the
// client screen's appointment tab. The list loads once for its client.
struct CaseHoraireListArgs {
    static QString title() { return QStringLiteral("Rendez-vous du client"); }
    QString idClient;
    QString idAnimal = QStringLiteral("0"); // all the client's animals
    // A tap on a tile: the client screen opens the editor on it.
    std::function<void(const CaseHoraire &record)> onOpen;
};

// The tiles of the main screen's list dialog in one of its modes (777 a
// calendar group, 888 the cancellations of a day, 734 the boarding
// cancellations), with their menus and the deletion.
struct CaseHoraireListDialogArgs {
    static QString title() { return QStringLiteral("RDV"); }
    QList<CaseHoraire> records;
    int mode = 777;
    QList<StatutInfo> listStatutInfo; // recolours a tile at a status choice
    QString mapApp;                   // the preference "mapApp"
    // Where the dialogs, toasts and the work that outlives the list dialog
    // live: the main screen.
    QWidget *host = nullptr;
    std::function<void()> closeDialog;
    // A tap on a tile, after closeDialog: the editor on the record.
    std::function<void(const CaseHoraire &record)> openCaseHoraire;
    std::function<void(const QString &idClient)> openClient;
    std::function<void(const QString &idAnimal, const QString &idClient)> openAnimal;
    // After a status change or a deletion went through: the calendar or the
    // boarding timeline, by the main screen's tab.
    std::function<void()> refresh;
};
