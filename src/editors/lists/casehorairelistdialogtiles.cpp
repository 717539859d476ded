/*
 * Shows a given set of appointments as tiles inside a dialog and runs the menus of each tile.
 * Nothing is loaded here: the records come with the arguments, and a status change is written into
 * the local copy and redrawn on that one tile. Requests for status and messages go through
 * actions(), which also hooks up the refresh of the screen behind. Choices that lead elsewhere
 * close the dialog first, so whatever they still need is copied out of the object beforehand.
 */
#include "editors/lists/casehorairelistdialogtiles.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "editors/actions/casehoraireactions.h"
#include "editors/lists/casehorairemenus.h"
#include "editors/lists/casehorairetiles.h"
#include "editors/lists/tilepress.h"
#include "foundation/core/lookups.h"
#include "foundation/io/links.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/toast.h"
#include "platform/widgets/tilelist.h"

// Builds the tiles once, in the order of m_records. Rows index both lists, so that order must stay
// the same in each.
CaseHoraireListDialogTiles::CaseHoraireListDialogTiles(Session &session, WebService *webService,
                                                       const CaseHoraireListDialogArgs &args, QWidget *parent)
    : QWidget(parent), m_session(&session), m_web(webService), m_args(args), m_records(args.records)
{
    setObjectName(QStringLiteral("caseHoraireList"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new TileListView(this);
    m_list->setObjectName(QStringLiteral("caseHoraireTiles"));
    layout->addWidget(m_list);
    m_list->viewport()->installEventFilter(new TilePressWatcher(this, &m_pressPos));
    QList<Tile> tiles;
    for (const CaseHoraire &record : std::as_const(m_records))
        tiles.append(caseHoraireTile(record, mainTileTexts(record, m_args.mode)));
    m_list->setTiles(tiles);

    connect(m_list, &TileListView::tileClicked, this, [this](int row) {
        if (row < 0 || row >= m_records.size())
            return;
        const QRect rect = m_list->tileRect(row);
        if (m_pressPos.x() < rect.left() + tileBadgeRight) {
            showMenu(row, QStringLiteral("statut"), m_list->viewport()->mapToGlobal(m_pressPos));
            return;
        }
        // The record and the callback are copied before closeDialog(), since closing may destroy
        // this widget and its members with it.
        const CaseHoraire record = m_records.at(row);
        auto open = m_args.openCaseHoraire;
        closeDialog();
        if (open)
            open(record);
    });
    connect(m_list, &TileListView::buttonClicked, this, [this](int row, const QString &id, const QRect &rect) {
        if (id == QLatin1String("menu"))
            showMenu(row, QStringLiteral("rdv"), rect.bottomLeft());
    });
}

// Falls back to this widget when the arguments name no host. The method is const but callers need
// a widget they can change, hence the cast.
QWidget *CaseHoraireListDialogTiles::host() const
{
    return m_args.host ? m_args.host : const_cast<CaseHoraireListDialogTiles *>(this);
}

// Sets this dialog's refresh on the actions object at every call, so the handlers fetch it here
// each time they are about to use it.
CaseHoraireActions *CaseHoraireListDialogTiles::actions() const
{
    auto *actions = mainScreenActions(host(), m_web, m_session);
    // A status change reloads what the main screen shows behind the dialog.
    actions->setStatusRefresh(m_args.refresh);
    return actions;
}

// Without a callback nothing closes, and the calling handler simply goes on.
void CaseHoraireListDialogTiles::closeDialog() const
{
    if (m_args.closeDialog)
        m_args.closeDialog();
}

// The callbacks carry the row and not the record, because the handlers must change m_records at
// that place as well as read it.
void CaseHoraireListDialogTiles::showMenu(int row, const QString &which, const QPoint &at)
{
    if (row < 0 || row >= m_records.size())
        return;
    const CaseHoraire &record = m_records.at(row);
    QPointer<CaseHoraireListDialogTiles> self(this);
    if (which == QLatin1String("statut")) {
        popupCaseHoraireMenu(this, at, getStatutMenuItems(record), [self, row](const QString &value) {
            if (self)
                self->onSelectStatutMenu(row, value);
        });
        return;
    }
    popupCaseHoraireMenu(
        this, at, mainCaseHoraireMenuItems(record),
        [self, row](const QString &value) {
            if (self)
                self->onSelectRdvMenu(row, value);
        },
        [self, row](const QString &value) {
            if (self)
                self->onSelectSmsMenu(row, value);
        });
}

// Redraws one tile from m_records, so the record has to be changed before the call. The other
// tiles are put back as they were.
void CaseHoraireListDialogTiles::rebuild(int row)
{
    QList<Tile> tiles = m_list->tiles();
    if (row < 0 || row >= tiles.size() || row >= m_records.size())
        return;
    tiles[row] = caseHoraireTile(m_records.at(row), mainTileTexts(m_records.at(row), m_args.mode));
    m_list->setTiles(tiles);
}

// Sends the status first, then repaints without waiting for the reply. If "99" is not in
// listStatutInfo, for example, the request still goes out but the record and its tile keep their
// old status.
void CaseHoraireListDialogTiles::setStatut(int row, const QString &idStatut)
{
    if (row < 0 || row >= m_records.size())
        return;
    actions()->updateStatutCaseHoraire(m_records.at(row).idCaseHoraire(), idStatut);
    // The tile takes the chosen status at once, whatever the reply; with no
    // status list there is no colour to take and the tile stays as it was.
    const std::optional<StatutInfo> statut = findInAnimalInfoList(m_args.listStatutInfo, idStatut);
    if (!statut)
        return;
    // Colour and status id change together: the tile is drawn from the record, and so is the next
    // status menu for this row.
    m_records[row].setCouleur(statut->couleur());
    m_records[row].setIdStatut(statut->idStatut());
    rebuild(row);
}

// Three paths: cancelling asks for confirmation, the two statuses that come with a message go
// through their own actions, and the others go straight to setStatut().
void CaseHoraireListDialogTiles::onSelectStatutMenu(int row, const QString &value)
{
    if (row < 0 || row >= m_records.size())
        return;
    const CaseHoraire record = m_records.at(row);
    const std::optional<QString> statut = statutOfValue(value);
    if (!statut)
        return;
    if (value == QLatin1String("annuler")) {
        const Confirmation c = annulationConfirmation();
        // The question may outlive the widget, hence the guarded pointer. setStatut() checks the
        // row again when the answer comes.
        QPointer<CaseHoraireListDialogTiles> self(this);
        showConfirmDialog(host(), c.title, c.text, QStringLiteral("non"), QStringLiteral("SUPPRIMER"), [self, row] {
            if (self)
                self->setStatut(row, QStringLiteral("99"));
        });
        return;
    }
    if (value == QLatin1String("smsConfirmation") || value == QLatin1String("soinsTermines")) {
        // The status and its message, then the tile's colour.
        CaseHoraireActions *a = actions();
        const std::optional<StatutInfo> found = findInAnimalInfoList(m_args.listStatutInfo, *statut);
        if (value == QLatin1String("smsConfirmation"))
            a->choisirSmsConfirmation(record, CaseHoraireActions::MenuSource::TileMenu);
        else
            a->choisirSoinsTermines(record, CaseHoraireActions::MenuSource::TileMenu);
        // Only the local record is updated here. Calling setStatut() instead would send the status
        // once more, on top of what the action already does.
        if (found) {
            m_records[row].setCouleur(found->couleur());
            m_records[row].setIdStatut(found->idStatut());
            rebuild(row);
        }
        return;
    }
    setStatut(row, *statut);
}

// Mail and directions leave the dialog open; the client, the animal, the receipt and the deletion
// close it first.
void CaseHoraireListDialogTiles::onSelectRdvMenu(int row, const QString &value)
{
    if (row < 0 || row >= m_records.size())
        return;
    const CaseHoraire record = m_records.at(row);
    if (value == QLatin1String("courriel")) {
        mailtoMultiPlatform(QStringLiteral("Bonjour ") + record.prenomClient(), record.courriel());
    } else if (value == QLatin1String("itineraire")) {
        showDirection(record.adresseDep(), m_args.mapApp, host());
    } else if (value == QLatin1String("ficheClient")) {
        // Moved to a local because m_args may be gone once the dialog has closed.
        auto open = m_args.openClient;
        closeDialog();
        if (open)
            open(record.idClient());
    } else if (value == QLatin1String("ficheAnimal")) {
        auto open = m_args.openAnimal;
        closeDialog();
        if (open)
            open(record.idAnimal(), record.idClient());
    } else if (value == QLatin1String("recu")) {
        // Fetched before closing, because actions() reads members of this object.
        CaseHoraireActions *a = actions();
        closeDialog();
        a->envoyerRecu(record);
    } else if (value == QLatin1String("delete")) {
        // The dialog closes before the question; what follows lives on the host.
        QPointer<QWidget> h(host());
        QPointer<WebService> web(m_web);
        QPointer<Session> session(m_session);
        const auto refresh = m_args.refresh;
        const QString id = record.idCaseHoraire();
        closeDialog();
        if (!h)
            return;
        const Confirmation c = suppressionConfirmation();
        showConfirmDialog(h, c.title, c.text, QStringLiteral("non"), QStringLiteral("SUPPRIMER"),
                          [h, web, session, id, refresh] {
                              // The service or the session may have gone while the question was
                              // open; deleteCaseHoraire() tests both and then does nothing.
                              if (h)
                                  deleteCaseHoraire(h, web, session, id, refresh);
                          });
    }
    // "appeler" and the row "sms" itself do nothing.
}

// Compares with the labels as the submenu shows them, leading spaces and line breaks included. The
// dialog stays open after each message.
void CaseHoraireListDialogTiles::onSelectSmsMenu(int row, const QString &value)
{
    if (row < 0 || row >= m_records.size() || !m_session)
        return;
    const CaseHoraire record = m_records.at(row);
    CaseHoraireActions *a = actions();
    if (value == QLatin1String("  Soins\nterminés"))
        a->sendPhoneSmsSoinsTermine(record, m_session->params());
    else if (value == QLatin1String("Sms conf."))
        a->sendSmsConfirmationCell(record);
    else if (value == QLatin1String("Message\n       1"))
        a->sendPhoneSmsMsg1(record);
    else if (value == QLatin1String("Message\n       2"))
        a->sendPhoneSmsMsg2(record);
}

// Works only from its arguments, so it can run after the dialog is gone. It returns without a
// request when the host, the service or the session is null.
void CaseHoraireListDialogTiles::deleteCaseHoraire(QWidget *host, WebService *webService, Session *session,
                                                   const QString &id, std::function<void()> refresh)
{
    if (!host || !webService || !session)
        return;
    QPointer<QWidget> h(host);
    webService->post(QStringLiteral("deleteCaseHoraire.php"), session->form({{QStringLiteral("idCaseHoraire"), id}}),
                     host, [h, refresh](const ServiceReply &reply) {
                         // There are two ways to fail: the reply itself gives an error, or it
                         // arrives with a text that replyError() recognises as one. Either shows a
                         // toast and skips the refresh.
                         const Result<QString> text = textReply(reply);
                         if (!text) {
                             textToastBottom(h, text.errorText());
                             return;
                         }
                         if (replyError(*text)) {
                             textToast(h, *text);
                             return;
                         }
                         // The refresh is optional, and calling an empty std::function would
                         // throw.
                         if (refresh)
                             refresh();
                     });
}
