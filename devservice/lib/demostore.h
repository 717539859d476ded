#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include "foundation/records/animalinfo.h"
#include "foundation/records/attenteinfo.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/depenseinfo.h"
#include "foundation/records/modelehoraireinfo.h"
#include "foundation/records/modelehoraireiteminfo.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/records/raceinfo.h"
#include "foundation/records/requeteinfo.h"
#include "foundation/records/soinsextrainfo.h"
#include "foundation/records/soinsinfo.h"
#include "foundation/records/statutinfo.h"
#include "foundation/records/toiletteurinfo.h"
#include "foundation/records/typecaseinfo.h"

// The stand-in's own storage: one salon account and its records.
class DemoStore
{
public:
    struct Account {
        QString email;
        QString password;
        QString key;
        QString idToiletteur; // the user's own groomer
        QString typeCompte;   // "admin", "autonome", "public", "user" or "single"
    };

    Account account;
    ParamAppInfo params;
    QList<ToiletteurInfo> toiletteurs;        // the salon's groomers
    QList<ToiletteurInfo> toiletteursPension; // boarding groomers
    QList<StatutInfo> statuts;
    QList<ClientInfo> clients;
    QList<AnimalInfo> animaux;
    QList<RaceInfo> races;
    QList<SoinsInfo> soins;
    QList<AttenteInfo> attentes;
    QList<CaseHoraire> cases;
    QList<SoinsExtraInfo> soinsExtras; // the extras of the appointments
    QList<ModeleHoraireInfo> modeles;  // weekly schedule templates
    // Their records (openings, closings, days off, blocks); a template with
    // none stored reads as its header's hours.
    QList<ModeleHoraireItemInfo> modeleItems;
    QList<DepenseInfo> depenses;
    // The account's stored queries, and the rows the stand-in answers for
    // each (by idRequete): it never runs the query text it is sent.
    QList<RequeteInfo> requetes = demoRequetes();
    QHash<QString, QString> requeteRows = demoRequeteRows();
    static QList<RequeteInfo> demoRequetes();
    static QHash<QString, QString> demoRequeteRows();
    // The non-availability types, fixed: opening, closing, lunch and the others.
    QList<TypeCaseInfo> typesCase = demoTypesCase();
    static QList<TypeCaseInfo> demoTypesCase();
    // The text messages recorded for sending, in order; kept for this run only.
    struct SmsRecord {
        QString idCaseHoraire;
        QString telCell;
        QString message;
        QString type;
    };
    QList<SmsRecord> smsRecords;
    QString latestVersion = QStringLiteral("1.0.0");

    // The cloud file storage's objects, by object path.
    struct StoredObject {
        QByteArray bytes;
        QByteArray contentType;
    };
    QMap<QString, StoredObject> storageObjects;

    const QString &accountKey() const { return account.key; }

    // Demo data around today: a salon, groomers, clients, animals, breeds,
    // services and a few weeks of appointments.
    void seedDemo(const QDate &today);

    // Slots of one groomer ("1001": every groomer) between two dates, inclusive.
    QList<CaseHoraire> casesBetween(const QString &idToiletteur, const QDate &from, const QDate &to) const;

    // A slot as the receipts list sends it: toJson and its receipt number.
    static JsonFields caseJson(const CaseHoraire &slot);

    bool load(const QString &dir);
    bool save(const QString &dir) const;

    QString nextId();
    // The receipt number an appointment gets once its care is finished: the
    // one after the highest given so far.
    QString nextRecu() const;
    // What a slot carries of its extras: their descriptions, their codes
    // (each followed by ";"), their amount and their minutes.
    static void setExtras(CaseHoraire &slot, const QList<SoinsExtraInfo> &extras);

private:
    void seedTemplatesAndDepenses(const QDate &today);
    void seedExtrasAndPhotos();

    int m_nextId = 1000;
};

// The waiting-list screen's demo client, added by seedDemo.
void seedAttenteDemo(DemoStore &store);
// The client panel's share of the demo data: more waiting-list entries.
void seedPanelDemo(DemoStore &store, const QDate &today);
