// What the list tabs' tiles change on the web service: the waiting-list
// filter, the deletions, the client merge and the order of the services.
// Each reply is read by its body only; a reply that names a failure is shown
// whole, and the list is asked for again so it shows what the service holds.
// A request that fails in transport changes nothing and says why.

#include "mainscreen/maincalendar.h"

#include "foundation/ui/dialogs.h"
#include "foundation/service/form.h"
#include "foundation/core/lookups.h"
#include "foundation/requests/attenterequests.h"
#include "foundation/text/utils.h"
#include "foundation/text/phone.h"
#include "foundation/service/replycheck.h"
#include "platform/widgets/slideinbar.h"
#include "foundation/ui/tabicons.h"
#include "foundation/ui/toast.h"
#include "foundation/service/webservice.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace
{

// The reply text, or nothing after the failure has been shown.
std::optional<QString> replyText(QWidget *context, const QString &script, const ServiceReply &reply)
{
    // Splits the reply into the body's text or an error. The body may still name a failure of the
    // script, which the callers test for themselves.
    const Result<QString> text = textReply(reply);
    if (!text) {
        // The log line names the script so the failing request can be found; the user sees the
        // error text alone.
        qWarning().noquote() << QStringLiteral("%1: %2").arg(script, text.errorText());
        textToast(context, text.errorText());
        return std::nullopt;
    }
    return *text;
}

// Posts a deletion; its reply shows whole when it names a failure (by the
// word the script answers with), else success, which may be "" for none.
// Then after runs and the list is asked for again.
void postDeletion(MainCalendar *main, const QString &script, const Form &form, bool (*failed)(const QString &),
                  const QString &success, std::function<void()> after = {})
{
    // The reply arrives after this function has returned, so the lambda keeps copies of the
    // script's name, the test, the success text and the follow-up.
    main->app().webService->post(script, form, main, [main, script, failed, success, after](const ServiceReply &reply) {
        const std::optional<QString> text = replyText(main, script, reply);
        // The failure has already been shown by replyText. Nothing was learned about the list, so
        // neither the follow-up nor the reload runs.
        if (!text)
            return;
        // The test is a parameter because the scripts don't share one failure word: the callers
        // pass replyError, replyErreur or AttenteRequests::refused.
        if (failed(*text))
            textToast(main, *text);
        else if (!success.isEmpty())
            textToast(main, success);
        // Runs after a refusal too, as does the reload. The check is needed because the default is
        // an empty std::function, and calling one throws.
        if (after)
            after();
        main->reloadShownList();
    });
}

} // namespace

// Turns the name chosen into an id through two parallel lists: the groomer at position 2 of the
// names has the id at position 2 of the ids. An unknown name leaves the filter as it was.
void MainCalendar::onSelectAttenteToiletteurFilter(const QString &name)
{
    const int position = findInArrayString(m_session.listToiletteur(), name);
    // The second test covers an id list shorter than the names: with three ids, a name found at
    // position 3 is ignored rather than read past the end.
    if (position < 0 || position >= m_session.listIdToiletteur().size())
        return;
    // Name and id change together, since the tab's label shows the one and its request sends the
    // other.
    m_groomers.nomToiletteurAttente = name;
    m_groomers.idToiletteurAttente = m_session.listIdToiletteur().at(position);
    redraw();
}

void MainCalendar::deleteAttenteConfirm(const QString &idAttente)
{
    // The answer to the dialog may come after this window is gone. The QPointer is null by then
    // and the deletion is dropped; the other confirmations here do the same.
    QPointer<MainCalendar> guard(this);
    showDoubleActionDialog(this, QStringLiteral("Supprimer ce client de la liste d'attente"), QString(), QString(),
                           QStringLiteral("annuler"), {}, QStringLiteral("SUPPRIMER"), [guard, idAttente] {
                               if (guard)
                                   guard->deleteAttente(idAttente);
                           });
}

// Sends the removal without asking; deleteAttenteConfirm is the way in that asks first.
void MainCalendar::deleteAttente(const QString &idAttente)
{
    const ServiceRequest request = AttenteRequests::removeRequest(m_session.license(), idAttente);
    // The count is asked for separately because the reload may bring a searched or single-groomer
    // list, which doesn't set the badges.
    postDeletion(this, request.script, request.form, AttenteRequests::refused, QStringLiteral("Supprimé"),
                 [this] { getNbListeAttente(); });
}

void MainCalendar::onClickDeleteModeleHoraire(const QString &idModeleHoraire)
{
    // The id is copied into the callback beside the guard, as the reference given to this method
    // need not last until the answer.
    QPointer<MainCalendar> guard(this);
    showConfirmDialog(this, QStringLiteral("SUPPRIMER"),
                      QStringLiteral("Êtes-vous sûr(e) de vouloir supprimer ce modèle horaire?"), QStringLiteral("non"),
                      QStringLiteral("SUPPRIMER"), [guard, idModeleHoraire] {
                          if (guard)
                              guard->deleteModeleHoraire(idModeleHoraire);
                      });
}

// The empty success text is what keeps postDeletion silent. A refusal is still shown, and the list
// is asked for again in both cases.
void MainCalendar::deleteModeleHoraire(const QString &idModeleHoraire)
{
    // Nothing is said on success: the template leaves the list.
    postDeletion(this, QStringLiteral("deleteModeleHoraire.php"),
                 m_session.form({{QStringLiteral("idModeleHoraire"), idModeleHoraire}}), replyError, QString());
}

void MainCalendar::deleteDepenseConfirm(const QString &idDepense)
{
    QPointer<MainCalendar> guard(this);
    showDoubleActionDialog(this, QStringLiteral("Supprimer cette dépense?"), QString(), QString(),
                           QStringLiteral("annuler"), {}, QStringLiteral("SUPPRIMER"), [guard, idDepense] {
                               if (guard)
                                   guard->deleteDepense(idDepense);
                           });
}

// Here the failure is recognised by replyErreur, not by replyError as for the templates; mixing
// them up would report a refused deletion as done.
void MainCalendar::deleteDepense(const QString &idDepense)
{
    postDeletion(this, QStringLiteral("deleteDepense.php"), m_session.form({{QStringLiteral("idDepense"), idDepense}}),
                 replyErreur, QStringLiteral("Supprimé"));
}

// --- Client merge ----------------------------------------------------------------

void MainCalendar::onMergeClient(const ClientInfo &client)
{
    // A merge takes two picks, and an empty id in clientToKeep means the first has not been made.
    // Picking client 12 and then client 30 keeps 12 and, once confirmed, asks for 30 to be
    // deleted.
    if (m_lists.clientToKeep.idClient.isEmpty()) {
        showFlushbarMergeClient(client);
        return;
    }
    QPointer<MainCalendar> guard(this);
    // The second client's id is copied now, while the client to keep is read from the state when
    // the user confirms.
    const QString idClientToDelete = client.idClient;
    showDoubleActionDialog(this, QStringLiteral("Êtes-vous sûr de vouloir fusionner ces 2 clients ?"), QString(),
                           QString(), QStringLiteral("annuler"), {}, QStringLiteral("Fusionner"),
                           [guard, idClientToDelete] {
                               if (guard)
                                   guard->mergeClient(guard->m_lists.clientToKeep.idClient, idClientToDelete);
                           });
}

// Remembers the first client picked and shows a bar that names it until the merge succeeds or the
// user ends it. It only sets up the state: nothing is sent to the service here.
void MainCalendar::showFlushbarMergeClient(const ClientInfo &client)
{
    // A bar left from an earlier pick is taken away first, so two bars never announce different
    // clients.
    if (m_mergeBar)
        m_mergeBar->dismiss();
    m_lists.clientToKeep = client;
    m_mergeBarShown = true;

    auto *bar = new SlideInBar(this);
    bar->setObjectName(QStringLiteral("mergeBar"));
    // The bar's own close stands aside for "Terminer".
    if (auto *close = bar->findChild<QToolButton *>(QStringLiteral("slideInBarClose")))
        close->hide();
    auto *content = new QWidget(bar);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 5, 16, 5);
    auto *icon = new QLabel(content);
    icon->setPixmap(tabIcon(TabGlyph::Merge, Qt::white).pixmap(24, 24));
    auto *text = new QLabel(content);
    text->setObjectName(QStringLiteral("mergeText"));
    // The names come from the records. Without the plain format QLabel would guess, and a name
    // that looks like markup would be rendered instead of shown as typed.
    text->setTextFormat(Qt::PlainText);
    text->setText(QStringLiteral("Fusionner \n") + client.nomClient + QStringLiteral(", ") + client.prenomClient +
                  QStringLiteral(" \nC:") + phoneFormat(client.telCell, QStringLiteral(".")) + QStringLiteral(" \nM:") +
                  phoneFormat(client.telMaison, QStringLiteral(".")) + QStringLiteral(" \n(") + client.animaux +
                  QStringLiteral(") \nAvec..."));
    auto *done = new QToolButton(content);
    done->setObjectName(QStringLiteral("mergeDone"));
    done->setAutoRaise(true);
    done->setToolTip(QStringLiteral("Terminer"));
    done->setIcon(tabIcon(TabGlyph::Cancel, QColor(0xFF39C9BB)));
    done->setIconSize(QSize(28, 28));
    row->addStretch(1);
    row->addWidget(icon);
    row->addSpacing(14);
    row->addWidget(text);
    row->addStretch(1);
    row->addWidget(done);
    bar->setContent(content);
    // This button both closes the bar and forgets the client. Closing the bar alone would leave
    // clientToKeep set, and the next pick would ask for a merge at once.
    connect(done, &QToolButton::clicked, this, [this] { dismissFlushbarMergeClient(); });
    m_mergeBar = bar;
    bar->showBar();
}

// Does nothing as long as no bar has been shown. Otherwise it closes the bar, if there still is
// one, and ends the merge.
void MainCalendar::dismissFlushbarMergeClient()
{
    if (!m_mergeBarShown)
        return;
    if (m_mergeBar)
        m_mergeBar->dismiss();
    // The empty record has an empty id, the sign onMergeClient reads as "no first pick yet".
    m_lists.clientToKeep = ClientInfo();
}

void MainCalendar::mergeClient(const QString &idClientToKeep, const QString &idClientToDelete)
{
    // Picking the same client twice would ask the service to delete the one it should keep, so
    // this stops before any request. The bar and the first pick stay, and another client can be
    // chosen.
    if (idClientToKeep == idClientToDelete) {
        textToast(this, QStringLiteral("Fusion impossilble"));
        return;
    }
    const QString script = QStringLiteral("mergeClient.php");
    const Form form = m_session.form(
        {{QStringLiteral("idClientToKeep"), idClientToKeep}, {QStringLiteral("idClientToDelete"), idClientToDelete}});
    post(script, form, [this, script](const ServiceReply &reply) {
        const std::optional<QString> text = replyText(this, script, reply);
        if (!text)
            return;
        // After a refusal the bar and the client to keep remain, so the user can pick again; only
        // a success ends the merge.
        if (replyError(*text)) {
            textToast(this, *text);
        } else {
            dismissFlushbarMergeClient();
            textToast(this, QStringLiteral("Fusion réussie"));
        }
        reloadShownList();
    });
}

// --- Service order ------------------------------------------------------------------

void MainCalendar::updateSoinsOrdre(int oldIndex, int dropIndex)
{
    // A drop position equal to the list's size is valid, as it means after the last service, while
    // the moved service itself must exist. With four services, oldIndex runs from 0 to 3 and
    // dropIndex from 0 to 4.
    if (oldIndex < 0 || oldIndex >= m_lists.listSoinsInfo.size() || dropIndex < 0 ||
        dropIndex > m_lists.listSoinsInfo.size())
        return;
    m_lists.soinsOrdreChanged = true;
    const SoinsInfo moved = m_lists.listSoinsInfo.takeAt(oldIndex);
    // The drop position counts the moved service still in place.
    const int newIndex = oldIndex < dropIndex ? dropIndex - 1 : dropIndex;
    // In A B C D, moving A (0) to drop position 3 gives index 2 and B C A D. Moving D (3) to
    // position 1 keeps index 1 and gives A D B C.
    m_lists.listSoinsInfo.insert(newIndex, moved);
    reloadShownList();

    QString order;
    // Joins the ids in their new order with a semicolon after each, the last included: B C A D
    // becomes "B;C;A;D;".
    for (const SoinsInfo &soins : m_lists.listSoinsInfo)
        order += soins.idSoins + QLatin1Char(';');
    const QString script = QStringLiteral("updateSoinsOrdre.php");
    // newIdx is the index after the removal, not the drop position, so it agrees with the order
    // sent beside it.
    const Form form = m_session.form({{QStringLiteral("idSoinsOrdre"), order},
                                      {QStringLiteral("oldIdx"), QString::number(oldIndex)},
                                      {QStringLiteral("newIdx"), QString::number(newIndex)}});
    post(script, form, [this, script](const ServiceReply &reply) {
        const std::optional<QString> text = replyText(this, script, reply);
        // Success is silent because the list already shows the new order. The text is tested
        // first, since replyText has shown a transport failure itself and returned nothing.
        if (text && replyErreur(*text))
            textToast(this, *text);
    });
}
