// The list tabs' actions on the main screen.

#include "mainscreen/tabs/listactions.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include "foundation/core/lookups.h"
#include "foundation/requests/attenterequests.h"
#include "foundation/service/form.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/shell/pageregistry.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/phone.h"
#include "foundation/text/utils.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "mainscreen/calendar/calendardisplay.h"
#include "mainscreen/calendar/calendarstate.h"
#include "mainscreen/calendar/toiletteurselection.h"
#include "mainscreen/tabs/listtabs.h"
#include "platform/widgets/slideinbar.h"

namespace
{

// True only when the page closed with exactly the "saved" word. The result is empty when the page
// gave none, so it is tested before it is read; any other text counts as not saved.
bool isSaved(const std::optional<QString> &result)
{
    return result && *result == FixedWords::saved();
}

// The reply text, or nothing after the failure has been shown.
std::optional<QString> replyText(QWidget *context, const QString &script, const ServiceReply &reply)
{
    // The failure branch logs and shows the reason itself, so callers only test for nullopt and
    // return without a message of their own. The script name goes into the log line because the
    // toast leaves it out.
    const Result<QString> text = textReply(reply);
    if (!text) {
        qWarning().noquote() << QStringLiteral("%1: %2").arg(script, text.errorText());
        textToast(context, text.errorText());
        return std::nullopt;
    }
    // A text that names a failure also comes back from here: this helper separates only replies
    // that can be read from those that can't. Each caller then judges the text with the check that
    // suits its script.
    return *text;
}

} // namespace

// Becomes a child of the screen widget, so it is destroyed with it. Bases are initialised before
// members, so the parent is read from screen before screen is moved into m_screen.
ListActions::ListActions(Services services, Screen screen)
    : QObject(&screen.widget), m_services(std::move(services)), m_screen(std::move(screen))
{
    setObjectName(QStringLiteral("listActions"));
}

// Replaces the held count and lets the redraw carry it to the badges; nothing is requested here.
void ListActions::showAttenteCount(int count)
{
    m_lists.nbListeAttente = count;
    emit changed();
}

// Stores the text without a signal or a request, so typing alone changes nothing but the state.
void ListActions::search(int index, const QString &text)
{
    // One slot per tab number, null where a number has no search: search(6, text) writes
    // searchAttente, while 0, 4 and 5 are ignored. A new searchable tab needs its pointer at its
    // own index.
    QString *const searches[10] = {
        nullptr, &m_lists.searchClient,  &m_lists.searchRace,          &m_lists.searchSoins,   nullptr,
        nullptr, &m_lists.searchAttente, &m_lists.searchModeleHoraire, &m_lists.searchDepense, &m_lists.searchRecu};
    // The range is tested before the table is indexed, so a number outside 0..9 is dropped without
    // reading past the array.
    if (index >= 0 && index < 10 && searches[index])
        *searches[index] = text;
}

// The requests this class makes itself go through here, tied to the screen widget. That widget is
// also this object's parent, which is why the reply handlers can capture this directly.
void ListActions::post(const QString &script, const Form &form, std::function<void(const ServiceReply &)> done)
{
    m_services.webService.post(script, form, &m_screen.widget, std::move(done));
}

// The caller passes the failure check because the scripts don't all signal a refusal with the same
// word: one deletion uses replyError, another replyErreur, and the waiting list its own check.
void ListActions::postDeletion(const QString &script, const Form &form, bool (*failed)(const QString &),
                               const QString &success, std::function<void()> after)
{
    QWidget *screen = &m_screen.widget;
    post(script, form, [this, screen, script, failed, success, after](const ServiceReply &reply) {
        const std::optional<QString> text = replyText(screen, script, reply);
        // Without a readable reply it is unknown whether the deletion took place, so neither after
        // nor the reload runs and the list stays as it was.
        if (!text)
            return;
        // A refusal takes precedence over the success text, and an empty success text leaves a
        // successful deletion silent.
        if (failed(*text))
            textToast(screen, *text);
        else if (!success.isEmpty())
            textToast(screen, success);
        // Runs for a refusal as well as a success, so after must not assume that the record is
        // gone. It comes before the reload, which means its signals go out first.
        if (after)
            after();
        reloadShownList();
    });
}

void ListActions::filterAttenteList(const QString &idToiletteur)
{
    // The id is checked against the same list that supplies the name, so the signal carries a
    // matching pair. An id that is no longer offered is ignored and the current filter stays.
    const Toiletteurs offered = m_services.session.toiletteurs().withTous();
    if (!offered.containsId(idToiletteur))
        return;
    emit attenteFilterChosen(idToiletteur, offered.prenomOf(idToiletteur));
    emit changed();
}

void ListActions::confirmDeleteAttente(const QString &idAttente)
{
    // The dialog's button may be pressed after this object is gone. QPointer turns null on
    // destruction, so the handler then does nothing; the id is captured by value to outlast the
    // tile that passed it.
    QPointer<ListActions> guard(this);
    showDoubleActionDialog(&m_screen.widget, QStringLiteral("Supprimer ce client de la liste d'attente"), QString(),
                           QString(), QStringLiteral("annuler"), {}, QStringLiteral("SUPPRIMER"), [guard, idAttente] {
                               if (guard)
                                   guard->deleteAttente(idAttente);
                           });
}

// The request builder supplies both script and form from the session's license, unlike the other
// deletions, which fill theirs with session().form.
void ListActions::deleteAttente(const QString &idAttente)
{
    const ServiceRequest request = AttenteRequests::removeRequest(m_services.session.license(), idAttente);
    // attenteRemoved goes out after any readable reply, before the list reloads, so the badge
    // count is asked again alongside the list.
    postDeletion(request.script, request.form, AttenteRequests::refused, QStringLiteral("Supprimé"),
                 [this] { emit attenteRemoved(); });
}

void ListActions::confirmDeleteModeleHoraire(const QString &idModeleHoraire)
{
    QPointer<ListActions> guard(this);
    showConfirmDialog(&m_screen.widget, QStringLiteral("SUPPRIMER"),
                      QStringLiteral("Êtes-vous sûr(e) de vouloir supprimer ce modèle horaire?"), QStringLiteral("non"),
                      QStringLiteral("SUPPRIMER"), [guard, idModeleHoraire] {
                          if (guard)
                              guard->deleteModeleHoraire(idModeleHoraire);
                      });
}

void ListActions::deleteModeleHoraire(const QString &idModeleHoraire)
{
    // Nothing is said on success: the template leaves the list.
    postDeletion(QStringLiteral("deleteModeleHoraire.php"),
                 m_services.session.form({{QStringLiteral("idModeleHoraire"), idModeleHoraire}}), replyError,
                 QString());
}

void ListActions::confirmDeleteDepense(const QString &idDepense)
{
    QPointer<ListActions> guard(this);
    showDoubleActionDialog(&m_screen.widget, QStringLiteral("Supprimer cette dépense?"), QString(), QString(),
                           QStringLiteral("annuler"), {}, QStringLiteral("SUPPRIMER"), [guard, idDepense] {
                               if (guard)
                                   guard->deleteDepense(idDepense);
                           });
}

// Judged by replyErreur, where the schedule template's deletion uses replyError. The two are not
// interchangeable: with the wrong one a refusal could pass for a success.
void ListActions::deleteDepense(const QString &idDepense)
{
    postDeletion(QStringLiteral("deleteDepense.php"),
                 m_services.session.form({{QStringLiteral("idDepense"), idDepense}}), replyErreur,
                 QStringLiteral("Supprimé"));
}

// --- Client merge ----------------------------------------------------------------

void ListActions::mergeClient(const ClientInfo &client)
{
    // An empty kept id means that no merge is under way, so this click chooses the client to keep.
    // With client 5 kept, the next click on client 8 asks to merge 8 into 5.
    if (m_lists.clientToKeep.idClient().isEmpty()) {
        showFlushbarMergeClient(client);
        return;
    }
    QPointer<ListActions> guard(this);
    // Copied now because the dialog's handler runs later, when the client reference may no longer
    // be valid. The kept client is instead read at confirmation, from the state held then.
    const QString idClientToDelete = client.idClient();
    showDoubleActionDialog(&m_screen.widget, QStringLiteral("Êtes-vous sûr de vouloir fusionner ces 2 clients ?"),
                           QString(), QString(), QStringLiteral("annuler"), {}, QStringLiteral("Fusionner"),
                           [guard, idClientToDelete] {
                               if (guard)
                                   guard->mergeClients(guard->m_lists.clientToKeep.idClient(), idClientToDelete);
                           });
}

// Starts a merge: remembers the client to keep and shows a bar naming it, which stays while the
// user looks for the second client.
void ListActions::showFlushbarMergeClient(const ClientInfo &client)
{
    // An earlier bar is sent away first, so two bars don't name different clients. m_mergeBar is a
    // QPointer and reads null once its bar has been deleted.
    if (m_mergeBar)
        m_mergeBar->dismiss();
    m_lists.clientToKeep = client;
    m_mergeBarShown = true;

    auto *bar = new SlideInBar(m_screen.barHost());
    bar->setObjectName(QStringLiteral("mergeBar"));
    // The bar's own close stands aside for "Terminer".
    if (auto *close = bar->findChild<QToolButton *>(QStringLiteral("slideInBarClose")))
        close->hide();
    auto *content = new QWidget(bar);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 5, 16, 5);
    auto *icon = new QLabel(content);
    icon->setPixmap(Theme::icon(Theme::Icon::MergeType, Qt::white).pixmap(24, 24));
    auto *text = new QLabel(content);
    text->setObjectName(QStringLiteral("mergeText"));
    // Names and animals are typed in by users; plain text keeps a "<" or a tag in them from being
    // read as markup.
    text->setTextFormat(Qt::PlainText);
    // Laid out on separate lines, for instance "Fusionner", then "Tremblay, Anne", the C: and M:
    // phone numbers, the animals in brackets and "Avec...", which invites the second choice.
    text->setText(QStringLiteral("Fusionner \n") + client.nomClient() + QStringLiteral(", ") + client.prenomClient() +
                  QStringLiteral(" \nC:") + phoneFormat(client.telCell(), QStringLiteral(".")) +
                  QStringLiteral(" \nM:") + phoneFormat(client.telMaison(), QStringLiteral(".")) +
                  QStringLiteral(" \n(") + client.animaux() + QStringLiteral(") \nAvec..."));
    auto *done = new QToolButton(content);
    done->setObjectName(QStringLiteral("mergeDone"));
    done->setAutoRaise(true);
    done->setToolTip(QStringLiteral("Terminer"));
    done->setIcon(Theme::icon(Theme::Icon::HighlightOff, Theme::color(Theme::Role::Secondary)));
    done->setIconSize(QSize(28, 28));
    // The stretches on both sides centre the icon and text, and the close button, added after the
    // second one, ends up at the right edge.
    row->addStretch(1);
    row->addWidget(icon);
    row->addSpacing(14);
    row->addWidget(text);
    row->addStretch(1);
    row->addWidget(done);
    bar->setContent(content);
    // This button also forgets the kept client, which the bar's own close knows nothing about.
    // Were that one left visible, the bar could go while the next "Fusionner" still merged into
    // the earlier choice.
    connect(done, &QToolButton::clicked, this, [this] { dismissFlushbarMergeClient(); });
    m_mergeBar = bar;
    bar->showBar();
}

// Ends the merge both for "Terminer" and after a successful merge. It returns at once when no bar
// was ever shown.
void ListActions::dismissFlushbarMergeClient()
{
    if (!m_mergeBarShown)
        return;
    if (m_mergeBar)
        m_mergeBar->dismiss();
    // Cleared even if the bar has already gone. The empty id is what makes mergeClient treat the
    // next click as a first choice.
    m_lists.clientToKeep = ClientInfo();
}

void ListActions::mergeClients(const QString &idClientToKeep, const QString &idClientToDelete)
{
    // Choosing the same client twice reaches this point with equal ids. Nothing is posted, since
    // the client would be merged into itself and deleted; the bar and the choice stay, so another
    // client can still be picked.
    if (idClientToKeep == idClientToDelete) {
        textToast(&m_screen.widget, QStringLiteral("Fusion impossilble"));
        return;
    }
    const QString script = QStringLiteral("mergeClient.php");
    const Form form = m_services.session.form(
        {{QStringLiteral("idClientToKeep"), idClientToKeep}, {QStringLiteral("idClientToDelete"), idClientToDelete}});
    post(script, form, [this, script](const ServiceReply &reply) {
        const std::optional<QString> text = replyText(&m_screen.widget, script, reply);
        if (!text)
            return;
        // A refusal leaves the bar and the kept client in place, so the user can try another
        // client; only a success ends the merge.
        if (replyError(*text)) {
            textToast(&m_screen.widget, *text);
        } else {
            dismissFlushbarMergeClient();
            textToast(&m_screen.widget, QStringLiteral("Fusion réussie"));
        }
        // Reached after a refusal too, so the list shows what the service now holds. A reply that
        // could not be read returned earlier and reloads nothing.
        reloadShownList();
    });
}

// --- Service order ------------------------------------------------------------------

void ListActions::moveSoins(int oldIndex, int dropIndex)
{
    // dropIndex may equal the list's size, which means dropping after the last service; oldIndex
    // may not, as it must name an existing one.
    if (oldIndex < 0 || oldIndex >= m_lists.listSoinsInfo.size() || dropIndex < 0 ||
        dropIndex > m_lists.listSoinsInfo.size())
        return;
    m_lists.soinsOrdreChanged = true;
    // Removing the service shifts those after it down by one, which the insertion below allows
    // for. With A, B, C, dragging 0 to drop position 2 gives newIndex 1 and the order B, A, C.
    const SoinsInfo moved = m_lists.listSoinsInfo.takeAt(oldIndex);
    // The drop position counts the moved service still in place.
    const int newIndex = oldIndex < dropIndex ? dropIndex - 1 : dropIndex;
    // Dropping at the very end stays in range: with three services, moving 0 to 3 inserts at 2 in
    // the two that remain, which appends.
    m_lists.listSoinsInfo.insert(newIndex, moved);
    reloadShownList();

    // The whole order is sent, not just the move: each id is followed by a semicolon, the last
    // included, so ids 2, 1, 3 give "2;1;3;". It is built after the insertion and so carries the
    // new order.
    QString order;
    for (const SoinsInfo &soins : m_lists.listSoinsInfo)
        order += soins.idSoins() + QLatin1Char(';');
    const QString script = QStringLiteral("updateSoinsOrdre.php");
    // newIdx is the position after the removal, not the raw drop position, and so agrees with the
    // order sent beside it.
    const Form form = m_services.session.form({{QStringLiteral("idSoinsOrdre"), order},
                                               {QStringLiteral("oldIdx"), QString::number(oldIndex)},
                                               {QStringLiteral("newIdx"), QString::number(newIndex)}});
    post(script, form, [this, script](const ServiceReply &reply) {
        const std::optional<QString> text = replyText(&m_screen.widget, script, reply);
        // A success says nothing. An unreadable reply has already been shown by replyText, so only
        // a refusal is left to show here.
        if (text && replyErreur(*text))
            textToast(&m_screen.widget, *text);
    });
}

// Saved settings reach beyond one list, so this sends settingsSaved for them to be loaded again
// instead of reloading the shown list.
void ListActions::openParamAppPage()
{
    m_services.pages.open(&m_screen.widget, m_services.session, ParamAppPageArgs{},
                          [this](std::optional<QString> result) {
                              if (!isSaved(result))
                                  return;
                              textToast(&m_screen.widget, QStringLiteral("sauvegardé"));
                              emit changed();
                              emit settingsSaved();
                          });
}

void ListActions::openModeleHorairePage(const ModeleHorairePageArgs &args)
{
    m_services.pages.open(&m_screen.widget, m_services.session, args, [this](std::optional<QString> result) {
        if (!isSaved(result))
            return;
        textToast(&m_screen.widget, QStringLiteral("sauvegardé"));
        reloadShownList();
    });
}

// Here only the toast depends on the result. The reload stands outside the test, unlike in the
// other editors' openers, which return early unless the page says saved.
void ListActions::openSoinsPage(const SoinsPageArgs &args)
{
    m_services.pages.open(&m_screen.widget, m_services.session, args, [this](std::optional<QString> result) {
        if (isSaved(result))
            textToast(&m_screen.widget, QStringLiteral("sauvegardé"));
        reloadShownList();
    });
}

void ListActions::openRacePage(const RacePageArgs &args)
{
    m_services.pages.open(&m_screen.widget, m_services.session, args, [this](std::optional<QString> result) {
        if (!isSaved(result))
            return;
        textToast(&m_screen.widget, QStringLiteral("sauvegardé"));
        reloadShownList();
    });
}

void ListActions::openDepensePage(const DepensePageArgs &args)
{
    m_services.pages.open(&m_screen.widget, m_services.session, args, [this](std::optional<QString> result) {
        if (!isSaved(result))
            return;
        textToast(&m_screen.widget, QStringLiteral("sauvegardé"));
        reloadShownList();
    });
}

// Opened without a result handler: whatever the export page closes with, nothing here changes.
void ListActions::openExportPage()
{
    const ExportPageArgs args{.toiletteurs = m_services.session.toiletteurs().withTous(),
                              .params = m_services.session.params()};
    m_services.pages.open(&m_screen.widget, m_services.session, args);
}

void ListActions::sendRecu(const CaseHoraire &record)
{
    // An empty std::function would throw if called, so the unset case is answered with a notice
    // first.
    if (!m_services.envoyerRecu) {
        showSimpleAlert(&m_screen.widget, QStringLiteral("Envoi du reçu"),
                        QStringLiteral("L'envoi des reçus sera bientôt disponible."), QStringLiteral("fermer"),
                        Theme::color(Theme::Role::DialogButton));
        return;
    }
    QPointer<ListActions> guard(this);
    // The service gets the reload as a continuation and decides when to run it; the guard covers a
    // screen closed in the meantime.
    m_services.envoyerRecu(&m_screen.widget, record, [guard] {
        if (guard)
            guard->reloadShownList();
    });
}

// Builds a tab the first time it is asked for and returns the same widget from then on, so a tab
// keeps its state when the user leaves it and comes back.
QWidget *ListActions::tabWidget(int index)
{
    if (index < 0 || index >= int(std::size(m_listTabs)))
        return nullptr;
    if (!m_listTabs[index]) {
        ListTab *tab = nullptr;
        // Numbers 0, 4 and 5 fall to the default and leave their slot null, which reloadShownList
        // relies on to skip them. A new list tab needs a case here and an index within m_listTabs.
        switch (index) {
        case 1:
            tab = new ClientsTab(this, &m_screen.widget);
            break;
        case 2:
            tab = new RacesTab(this, &m_screen.widget);
            break;
        case 3:
            tab = new SoinsTab(this, &m_screen.widget);
            break;
        case 6:
            tab = new AttenteTab(this, &m_screen.widget);
            break;
        case 7:
            tab = new ModeleHoraireTab(this, &m_screen.widget);
            break;
        case 8:
            tab = new DepenseTab(this, &m_screen.widget);
            break;
        case 9:
            tab = new RecuTab(this, &m_screen.widget);
            break;
        default:
            return nullptr;
        }
        // Created hidden, so building a tab doesn't make it appear on the screen widget, its first
        // parent; showing it is left to the caller.
        tab->hide();
        m_listTabs[index] = tab;
    }
    return m_listTabs[index];
}

// Only the shown tab asks for its list; the others keep what they have. The redraw is signalled
// first, and the index is read after it.
void ListActions::reloadShownList()
{
    emit changed();
    const int index = m_screen.shownIndex();
    // The shown number may belong to a tab that isn't a list, or to one not built yet; both are
    // skipped. The cast holds because tabWidget alone fills the slots, always with a ListTab.
    if (index >= 0 && index < int(std::size(m_listTabs)) && m_listTabs[index])
        static_cast<ListTab *>(m_listTabs[index])->reload();
}

QColor ListActions::getClientAvatarColor(const QString &actif) const
{
    // Only the exact text "1" counts as active; an empty or any other value gets the neutral
    // colour, whichever tab is shown.
    if (actif != QLatin1String("1"))
        return Theme::color(Theme::Role::Neutral);
    return m_screen.shownIndex() == int(MainTab::Races) ? Theme::color(Theme::Role::BrandDeep)
                                                        : Theme::color(Theme::Role::Band);
}

QWidget *ListActions::hostWidget()
{
    return &m_screen.widget;
}

Session &ListActions::session()
{
    return m_services.session;
}

WebService &ListActions::webService()
{
    return m_services.webService;
}

void ListActions::onRedraw(QObject *receiver, std::function<void()> follow)
{
    m_screen.onRedraw(receiver, std::move(follow));
}

void ListActions::redraw()
{
    emit changed();
}

int ListActions::shownIndex() const
{
    // Asked of the screen each time instead of being stored, so it can't fall behind a tab change.
    return m_screen.shownIndex();
}

const ToiletteurSelection &ListActions::toiletteurs() const
{
    return m_screen.toiletteurs;
}

QLineEdit *ListActions::depenseStart() const
{
    return m_screen.depenseStart;
}

QLineEdit *ListActions::depenseEnd() const
{
    return m_screen.depenseEnd;
}

QString ListActions::mapApp() const
{
    // Read from the live display preferences at each call, so a change made there is picked up the
    // next time.
    return m_screen.display.mapApp;
}

void ListActions::openClient(const QString &idClient)
{
    // Goes out as a signal because the calendar's side opens this page too; the race, service,
    // template and expense pages are opened by this class itself.
    emit clientPageAsked(ClientPageArgs{.idClient = idClient, .params = m_services.session.params()});
}

void ListActions::openAnimal(const QString &idAnimal, const QString &idClient)
{
    const Session &s = m_services.session;
    emit animalPageAsked(AnimalPageArgs{
        .idAnimal = idAnimal, .idClient = idClient, .toiletteurs = s.toiletteurs().withTous(), .params = s.params()});
}

void ListActions::openRace(const QString &idRace)
{
    openRacePage(RacePageArgs{.idRace = idRace});
}

void ListActions::openSoins(const QString &idSoins, const QString &codeSoins)
{
    openSoinsPage(SoinsPageArgs{.idSoins = idSoins, .codeSoins = codeSoins});
}

void ListActions::openAttente(const QString &idAttente, const QString &idCaseHoraire)
{
    const Session &s = m_services.session;
    // The tabs' kept client list and the calendar's current groomer go along, so the page starts
    // from what the screen holds at this moment.
    emit attentePageAsked(AttentePageArgs{.idAttente = idAttente,
                                          .listClientInfo = m_lists.listClientInfo,
                                          .toiletteurs = s.toiletteurs().withTous(),
                                          .idToiletteur = m_screen.toiletteurs.idToiletteur,
                                          .params = s.params(),
                                          .idCaseHoraire = idCaseHoraire});
}

void ListActions::openModeleHoraire(const QString &idModeleHoraire)
{
    const Session &s = m_services.session;
    openModeleHorairePage(ModeleHorairePageArgs{.toiletteurs = s.toiletteurs().withTous(),
                                                .nomToiletteur = m_screen.toiletteurs.nomToiletteur,
                                                .idModeleHoraire = idModeleHoraire,
                                                .params = s.params()});
}

void ListActions::openDepense(const QString &idDepense)
{
    openDepensePage(DepensePageArgs{.idDepense = idDepense, .params = m_services.session.params()});
}

void ListActions::openCaseHoraire(const QString &idCaseHoraire)
{
    const Session &s = m_services.session;
    const CalendarState &calendar = m_screen.calendar;
    // The date, animal and service code chosen in the calendar travel with the request, even
    // though the call comes from a list tab.
    const AnimalClientInfo &chosen = calendar.selectedAnimalClientInfo;
    emit caseHorairePageAsked(CaseHorairePageArgs{.idCaseHoraire = idCaseHoraire,
                                                  .listClientInfo = m_lists.listClientInfo,
                                                  .toiletteurs = s.toiletteurs().withTous(),
                                                  .idToiletteur = m_screen.toiletteurs.idToiletteur,
                                                  .start = calendar.selectedDate,
                                                  .params = s.params(),
                                                  .idAttente = QStringLiteral("0"),
                                                  .idClient = chosen.idClient(),
                                                  .nomAnimal = chosen.nomAnimal(),
                                                  .codeSoins = calendar.codeSoins});
}

// The id "0" stands for a record that doesn't exist yet; the same openers serve existing records
// with their real id.
void ListActions::openNew(int index)
{
    switch (index) {
    case 1:
        openClient(QStringLiteral("0"));
        break;
    case 2:
        openRace(QStringLiteral("0"));
        break;
    case 3:
        openSoins(QStringLiteral("0"), QString());
        break;
    case 6:
        openAttente(QStringLiteral("0"), QStringLiteral("0"));
        break;
    case 7:
        openModeleHoraire(QStringLiteral("0"));
        break;
    case 8:
        openDepense(QStringLiteral("0"));
        break;
    default:
        break; // no add button here
    }
}
