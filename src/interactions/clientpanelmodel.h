#pragma once

// The client panel without widgets: the client search and its results, the
// three loads of a chosen animal's panel (its appointments, its services, the
// availabilities for the chosen service), the panel's state and what its
// choices change on the main screen. ClientPanel shows it and forwards the
// user's acts.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>

#include "foundation/records/animalclientinfo.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/soinsinfo.h"
#include "foundation/service/form.h"

class ServiceReply;
class Session;
class WebService;
struct ServiceError;

// What the panel reads and changes of the main screen.
class ClientPanelHost
{
public:
    virtual ~ClientPanelHost() = default;

    virtual Session &session() = 0;
    virtual WebService &webService() = 0;

    // The service whose time the availabilities are asked for.
    virtual QString chosenCodeSoins() const = 0;
    virtual void setChosenCodeSoins(const QString &code) = 0;
    // The client every new appointment opens with ("" none).
    virtual void setChosenClient(const AnimalClientInfo &client) = 0;
    // The proposals every calendar load shows beside the appointments.
    virtual void setAvailabilities(const QList<CaseHoraire> &availabilities) = 0;

    // The days the calendar shows, and the first date of its history.
    virtual QList<QDate> visibleDates() const = 0;
    virtual QDateTime dateDebut() const = 0;
    virtual QString idToiletteur() const = 0;
    virtual void selectToiletteur(const QString &name, const QString &id) = 0;
    virtual void setToiletteur(const QString &name, const QString &id) = 0;
    virtual void showDateInCalendars(const QDateTime &date) = 0;

    virtual void setBusy(bool busy) = 0;
    virtual void reloadCalendar() = 0;
    // The panel closed: the screen forgets its availabilities and reloads.
    virtual void dismissClientPanel() = 0;
};

class ClientPanelModel : public QObject
{
    Q_OBJECT
public:
    explicit ClientPanelModel(ClientPanelHost &host, QObject *parent = nullptr);
    ~ClientPanelModel() override;

    // --- The search ---
    // "" empties the results, asking nothing; a newer search or leaving
    // drops the reply of the one before.
    void search(const QString &text);
    void cancelSearch();
    bool isSearching() const { return m_searching; }
    const QList<AnimalClientInfo> &results() const { return m_found; }

    // --- The panel ---
    // Loads the animal's appointments (unless kept), services and
    // availabilities, then shows the panel and reloads the calendar.
    void showPanel(const AnimalClientInfo &record);
    // The service menu's choice: the panel again with that service's time.
    void chooseService(const QString &code);
    // The availability menu's choice: the calendar moves to it.
    void chooseAvailability(int index);
    // Drops a proposal (never saved) from the panel and the calendar.
    bool dropAvailability(const CaseHoraire &availability); // false: not among the panel's
    // "Effacer": forgets the service too.
    void clear();
    // Closes the panel and forgets the client; the service code stays.
    void dismiss();

    bool isShown() const { return m_shown; }
    const AnimalClientInfo &client() const { return m_client; }
    const QList<CaseHoraire> &caseHoraires() const { return m_caseHoraires; }
    const QList<SoinsInfo> &services() const { return m_services; }
    const QList<CaseHoraire> &availabilities() const { return m_dispo; }
    QString estimatedTime() const { return m_tempsEstime; }

signals:
    // The search started or its results came: the dialog redraws.
    void searchChanged();
    // A search failed; the results of the one before stay.
    void searchFailed(const QString &text);
    // A panel's load failed; the panel shown before, if any, stays.
    void panelFailed(const QString &text);
    // A build went through: the panel shows anew, before the calendar reloads.
    void panelReady();
    // The panel closed.
    void panelClosed();

private:
    struct Build;
    template <class R>
    void loadList(const QString &script, const Form &form, quint64 serial, std::function<void(const QList<R> &)> done);
    void buildFailed(const ServiceReply &reply, const ServiceError &error);
    void loadServices(const std::shared_ptr<Build> &build);
    void loadDispo(const std::shared_ptr<Build> &build);
    void finishBuild(const std::shared_ptr<Build> &build);

    ClientPanelHost &m_host;

    bool m_searching = false;
    quint64 m_searchSerial = 0;
    QList<AnimalClientInfo> m_found;

    AnimalClientInfo m_client;
    QList<CaseHoraire> m_caseHoraires;
    QList<SoinsInfo> m_services;
    QString m_tempsEstime = QStringLiteral("0.00");
    QList<CaseHoraire> m_dispo;
    quint64 m_buildSerial = 0; // only the newest build shows
    bool m_shown = false;
    bool m_building = false; // a build's busy state is on
};
