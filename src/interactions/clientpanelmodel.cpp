/*
 * Runs two independent chains of web requests, a client search and the build of one animal's
 * panel, and passes the outcome to the screen through the host. Each chain has a serial that goes
 * up on every new start or cancel, and a reply carrying an older serial is dropped. A build asks
 * for appointments, then services, then availabilities, each request sent from the reply to the
 * one before, and finishBuild publishes the result. Choosing a service runs the build again for
 * the same client; dismissing makes it stale.
 */
#include "interactions/clientpanelmodel.h"

#include <QPointer>

#include "foundation/requests/clientrequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/text/accents.h"
#include "foundation/text/fixedwords.h"
#include "interactions/clientpaneltiles.h"
#include "interactions/loadfailure.h"

namespace
{

// The end hour and the service take no part, so a proposal whose length differs still matches.
bool sameSlot(const CaseHoraire &a, const CaseHoraire &b)
{
    return a.idCaseHoraire() == b.idCaseHoraire() && a.idToiletteur() == b.idToiletteur() &&
           a.dateJour() == b.dateJour() && a.hreDebut() == b.hreDebut();
}

} // namespace

// What one panel build has loaded so far; it replaces the panel's lists only
// once the three loads went through.
struct ClientPanelModel::Build {
    // All three loads of a build carry this number, so they go stale together.
    quint64 serial = 0;
    AnimalClientInfo record;
    QList<CaseHoraire> caseHoraires;
    QList<SoinsInfo> services;
    // Worked out in loadDispo once the services are known, because its time goes into the
    // availability request.
    PanelService service;
    QList<CaseHoraire> dispo;
};

ClientPanelModel::ClientPanelModel(ClientPanelHost &host, QObject *parent) : QObject(parent), m_host(host)
{
}

ClientPanelModel::~ClientPanelModel() = default;

// --- The search -----------------------------------------------------------------

void ClientPanelModel::search(const QString &text)
{
    // Raised for an empty text too, so that a reply still on its way cannot refill the list
    // emptied below.
    const quint64 serial = ++m_searchSerial;
    if (text.isEmpty()) {
        m_searching = false;
        m_found.clear();
        emit searchChanged();
        return;
    }
    m_searching = true;
    emit searchChanged();
    QPointer<ClientPanelModel> self(this);
    m_host.webService().post(QStringLiteral("searchAnimalClient.php"),
                             m_host.session().form({{QStringLiteral("search"), removeAccent(text)}}), this,
                             [self, serial](const ServiceReply &reply) {
                                 // The pointer is tested first, since the current serial is read
                                 // through it.
                                 if (!self || serial != self->m_searchSerial)
                                     return;
                                 // Cleared before either signal goes out, so a slot that asks
                                 // isSearching() gets false after a failure as well.
                                 self->m_searching = false;
                                 const Result<QList<AnimalClientInfo>> found = strictLoad<AnimalClientInfo>(reply);
                                 if (!found)
                                     emit self->searchFailed(loadFailureText(reply, found.error()));
                                 else
                                     self->m_found = *found;
                                 emit self->searchChanged();
                             });
}

// Makes the pending reply stale without stopping the request itself. The results stay and no
// signal goes out, so the caller redraws if it needs to.
void ClientPanelModel::cancelSearch()
{
    ++m_searchSerial;
    m_searching = false;
}

// --- The panel ------------------------------------------------------------------

template <class R>
void ClientPanelModel::loadList(const QString &script, const Form &form, quint64 serial,
                                std::function<void(const QList<R> &)> done)
{
    QPointer<ClientPanelModel> self(this);
    m_host.webService().post(script, form, this, [self, serial, done](const ServiceReply &reply) {
        // A stale reply ends silently and leaves the busy state alone: by then it belongs to a
        // newer build or dismiss() has already turned it off.
        if (!self || serial != self->m_buildSerial)
            return;
        const Result<QList<R>> records = strictLoad<R>(reply);
        if (!records) {
            self->buildFailed(reply, records.error());
            return;
        }
        // Runs only on success and with a live model, which is why the callbacks use their own
        // pointer without testing it.
        done(*records);
    });
}

// Ends the chain at whichever load failed. The half-filled Build goes away with its callbacks, and
// the client, the lists and m_shown keep their values.
void ClientPanelModel::buildFailed(const ServiceReply &reply, const ServiceError &error)
{
    m_building = false;
    m_host.setBusy(false);
    emit panelFailed(loadFailureText(reply, error));
}

void ClientPanelModel::showPanel(const AnimalClientInfo &record)
{
    auto build = std::make_shared<Build>();
    // If builds 4 and 5 are both on their way, the replies for 4 are dropped even when they arrive
    // last.
    build->serial = ++m_buildSerial;
    build->record = record;
    const bool sameAnimal =
        m_shown && record.idClient() == m_client.idClient() && record.idAnimal() == m_client.idAnimal();
    // A build that overtakes another sets busy again, but only the newest one ends it, so the
    // calls do not come in pairs and the host cannot count them.
    m_building = true;
    m_host.setBusy(true);

    // The appointments are asked once per animal, and again while it has none.
    if (sameAnimal && !m_caseHoraires.isEmpty()) {
        // Choosing another service comes through here: the appointments are reused, while services
        // and availabilities are asked again.
        build->caseHoraires = m_caseHoraires;
        loadServices(build);
        return;
    }
    const ServiceRequest request = ClientRequests::caseHorairesRequest(
        m_host.session().license(), record.idClient(), record.idAnimal(), ClientRequests::IdOrder::AnimalFirst);
    QPointer<ClientPanelModel> self(this);
    loadList<CaseHoraire>(request.script, request.form, build->serial,
                          [self, build](const QList<CaseHoraire> &caseHoraires) {
                              build->caseHoraires = caseHoraires;
                              self->loadServices(build);
                          });
}

void ClientPanelModel::loadServices(const std::shared_ptr<Build> &build)
{
    QPointer<ClientPanelModel> self(this);
    loadList<SoinsInfo>(QStringLiteral("getSoinsByAnimal.php"),
                        m_host.session().form({{QStringLiteral("idAnimal"), build->record.idAnimal()}}), build->serial,
                        [self, build](const QList<SoinsInfo> &services) {
                            build->services = services;
                            self->loadDispo(build);
                        });
}

void ClientPanelModel::loadDispo(const std::shared_ptr<Build> &build)
{
    // The host's code is read at this point, not when the build began. If the animal lacks that
    // service, the first one takes its place and finishBuild writes that code back to the host.
    build->service = panelService(build->services, m_host.chosenCodeSoins());
    // From the first day the calendar shows, which may lie before today.
    const QList<QDate> shown = m_host.visibleDates();
    const DispoRange range = dispoRange(shown.isEmpty() ? m_host.dateDebut() : QDateTime(shown.first(), QTime(0, 0)));
    // Asks for "Tous" whichever groomer is selected, so a proposal may belong to one the calendar
    // is not showing; chooseAvailability handles that.
    const Form form = m_host.session().form({{QStringLiteral("idToiletteur"), FixedWords::idTous()},
                                             {QStringLiteral("dateDeb"), range.dateDeb},
                                             {QStringLiteral("dateFin"), range.dateFin},
                                             {QStringLiteral("tempsEstime"), build->service.tempsEstime}});
    QPointer<ClientPanelModel> self(this);
    loadList<CaseHoraire>(QStringLiteral("getDispoV4.php"), form, build->serial,
                          [self, build](const QList<CaseHoraire> &dispo) {
                              build->dispo = dispo;
                              self->finishBuild(build);
                          });
}

// The order counts: the model's own state first, then the host's, then the signal, so that slots
// read the new lists and the final reload finds the client and the availabilities in place.
void ClientPanelModel::finishBuild(const std::shared_ptr<Build> &build)
{
    m_building = false;
    m_host.setBusy(false);
    m_client = build->record;
    m_caseHoraires = build->caseHoraires;
    m_services = build->services;
    m_tempsEstime = build->service.tempsEstime;
    m_dispo = build->dispo;
    m_host.setChosenClient(m_client);
    m_host.setChosenCodeSoins(build->service.code);
    m_host.setAvailabilities(m_dispo);
    m_shown = true;
    emit panelReady();
    m_host.reloadCalendar();
}

void ClientPanelModel::chooseService(const QString &code)
{
    if (!m_shown)
        return;
    m_host.setChosenCodeSoins(code);
    showPanel(m_client);
}

void ClientPanelModel::chooseAvailability(int index)
{
    if (index < 0 || index >= m_dispo.size())
        return;
    const std::optional<AvailabilityMove> move = availabilityMove(
        m_dispo.at(index), m_host.idToiletteur(), m_host.visibleDates(), m_host.session().toiletteurs().withTous());
    if (!move)
        return;
    switch (move->toiletteur) {
    case ToiletteurMove::Keep:
        break;
    case ToiletteurMove::SelectAndReload:
        m_host.selectToiletteur(move->name, move->id);
        break;
    case ToiletteurMove::SetOnly:
        m_host.setToiletteur(move->name, move->id);
        break;
    }
    // Comes after the groomer is set, because with SetOnly this move is what loads the new days,
    // and they must be those of the new groomer.
    m_host.showDateInCalendars(move->at);
}

bool ClientPanelModel::dropAvailability(const CaseHoraire &availability)
{
    const qsizetype before = m_dispo.size();
    // Removes every entry of that slot, duplicates included; an unchanged size means that none
    // matched and the host is left alone.
    m_dispo.removeIf([&availability](const CaseHoraire &a) { return sameSlot(a, availability); });
    if (m_dispo.size() == before)
        return false;
    m_host.setAvailabilities(m_dispo);
    m_host.reloadCalendar();
    return true;
}

// The code is emptied before dismiss(), so the host already has no service when it reacts to the
// closing. The next build then starts from the animal's first service.
void ClientPanelModel::clear()
{
    m_host.setChosenCodeSoins(QString());
    dismiss();
}

void ClientPanelModel::dismiss()
{
    ++m_buildSerial; // a build on its way shows nothing any more
    // The replies of the dropped build will not touch the busy state, so it has to end here.
    if (m_building) {
        m_building = false;
        m_host.setBusy(false);
    }
    // Done even when no panel is shown, ahead of the return below, so that new appointments stop
    // being prefilled.
    m_host.setChosenClient(AnimalClientInfo());
    if (!m_shown)
        return;
    // Set before the signal, so a slot that calls dismiss() again gets no further than the test
    // above. While the signal runs, client() and the lists still hold their old values.
    m_shown = false;
    emit panelClosed();
    m_client = AnimalClientInfo();
    m_caseHoraires.clear();
    m_services.clear();
    m_dispo.clear();
    m_tempsEstime = QStringLiteral("0.00");
    m_host.dismissClientPanel();
}
