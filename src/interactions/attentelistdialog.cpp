/*
 * Runs the calendar's waiting list, from the menu on a pressed slot to the dialog of tiles and the
 * actions on each tile. Choosing to view the list goes from onClickMenu through open and load to
 * fillRows and showDialog; picking another groomer loads again into the same dialog. m_rows holds
 * the entries, and a tile's index is its index there, so a deleted entry leaves an empty slot
 * behind. The groomer shown is kept in m_choice, which must be set before the rows are drawn
 * because the heading is read from it.
 */
#include "interactions/attentelistdialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/io/links.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/requests/attenterequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/settings/mainpreferences.h"
#include "foundation/settings/preferences.h"
#include "foundation/shell/calendarinteractions.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/popupmenu.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "interactions/attentelisttiles.h"
#include "interactions/loadfailure.h"
#include "platform/widgets/modalbackdrop.h"
#include "platform/widgets/tilelist.h"
#include "platform/widgets/tilemenu.h"

AttenteListDialog::AttenteListDialog(CalendarHost &host, CalendarChoice &choice, CalendarReloads &reloads,
                                     const Session &session, WebService &webService, CalendarInteractions &openers,
                                     QObject *parent)
    : QObject(parent), m_host(host), m_choice(choice), m_reloads(reloads), m_session(session), m_webService(webService),
      m_openers(openers)
{
}

AttenteListDialog::~AttenteListDialog()
{
    // The dialog is a child of the host's window, not of this object, so it would otherwise
    // outlive it.
    if (m_dialog)
        delete m_dialog.data();
}

QWidget *AttenteListDialog::host() const
{
    return m_host.widget();
}

// Fetches the entries of one groomer, or of all, and hands them to done; on an error it shows a
// toast and calls failed. The busy state is set here and released when the reply is handled,
// before either callback runs.
void AttenteListDialog::load(const QString &toiletteurId, std::function<void(const QList<AttenteInfo> &)> done,
                             std::function<void()> failed)
{
    // Only the newest load counts. If loads 1 and 2 are both under way, reply 1 is dropped
    // whenever it comes, calling neither callback and leaving the busy state for reply 2 to
    // release.
    const quint64 serial = ++m_loadSerial;
    m_host.setBusy(true);
    const ServiceRequest request = AttenteRequests::searchRequest(m_session.license(), QString(), toiletteurId);
    QPointer<AttenteListDialog> self(this);
    m_webService.post(request.script, request.form, this,
                      [self, serial, toiletteurId, done, failed](const ServiceReply &reply) {
                          if (!self || serial != self->m_loadSerial)
                              return;
                          self->m_host.setBusy(false);
                          const Result<QList<AttenteInfo>> entries = strictLoad<AttenteInfo>(reply);
                          if (!entries) {
                              textToast(self->host(), loadFailureText(reply, entries.error()));
                              failed();
                              return;
                          }
                          // The badges count the whole list: only every groomer's sets them.
                          if (toiletteurId == FixedWords::idTous())
                              self->m_choice.setAttenteCount(int(entries->size()));
                          done(*entries);
                      });
}

namespace
{

// These titles are also the keys onClickMenu compares with, so their spaces and line breaks are
// part of the match. Change them only here.
const QString addTitle = QStringLiteral(" Ajout \nà liste");
const QString viewTitle = QStringLiteral("Visualiser \n     liste");

} // namespace

void AttenteListDialog::showMenu(const CaseHoraire &record)
{
    auto *menu = new PopupMenu;
    menu->setObjectName(QStringLiteral("waitingListMenu"));
    menu->backgroundColor = Theme::color(Theme::Role::BrandDeep);
    menu->lineColor = Theme::color(Theme::Role::MenuLine);
    menu->maxColumn = 4;
    MenuTextStyle style;
    style.color = Qt::white;
    style.pixelSize = 9;
    menu->items = {MenuItem(addTitle, Theme::icon(Theme::Icon::Add, Qt::white), style),
                   MenuItem(viewTitle, Theme::icon(Theme::Icon::RemoveRedEye, Qt::white), style)};
    QPointer<AttenteListDialog> self(this);
    // The record is captured by value: the menu answers after showMenu has returned, when the
    // caller's reference may no longer be valid.
    menu->onClickMenu = [self, record](const MenuItemProvider &item) {
        if (self)
            self->onClickMenu(item.title, record);
    };
    m_menu = menu;
    // The menu is anchored to a one-pixel square centred on the tap: a tap at (100, 40) gives a
    // square from (99.5, 39.5) to (100.5, 40.5).
    menu->show(m_host.widget(), QRectF(m_host.tapPosition() - QPointF(0.5, 0.5), QSizeF(1, 1)));
}

// Null both when the menu has been destroyed and when it exists but is no longer shown.
PopupMenu *AttenteListDialog::menu() const
{
    return m_menu && m_menu->isShown() ? m_menu.data() : nullptr;
}

// Acts on the item whose title was clicked; any other title does nothing. Adding opens the entry
// page with "0" as the entry's id, while viewing loads the list for the slot's start time.
void AttenteListDialog::onClickMenu(const QString &title, const CaseHoraire &record)
{
    const Session &s = m_session;
    if (title == addTitle) {
        // The calendar's selected groomer, not the pressed column's.
        m_openers.openAttentePage(AttentePageArgs{.idAttente = QStringLiteral("0"),
                                                  .listClientInfo = m_host.listClientInfo(),
                                                  .toiletteurs = s.toiletteurs().withTous(),
                                                  .idToiletteur = m_choice.idToiletteur(),
                                                  .params = s.params(),
                                                  .idCaseHoraire = record.idCaseHoraire()});
    } else if (title == viewTitle) {
        // A date or time that cannot be read leaves the list unopened.
        const Result<QDateTime> start = getDateTimeFromStrings(record.dateJour(), record.hreDebut());
        if (start)
            open(*start);
    }
}

// Loads the list of the pressed column's groomer and shows the dialog only once the entries are
// there. The start time is stored at that same moment, since book() passes it on with whichever
// entry is clicked.
void AttenteListDialog::open(const QDateTime &start)
{
    const Session &s = m_session;
    const QString id = m_choice.idToiletteurColonne();
    m_choice.setAttenteFilter(id, s.toiletteurs().withTous().prenomOf(id));
    QPointer<AttenteListDialog> self(this);
    load(
        id,
        [self, start](const QList<AttenteInfo> &entries) {
            self->m_start = start;
            self->fillRows(entries);
            self->showDialog();
        },
        [] {});
}

// Switches the list to another groomer. An id that is not among those offered is ignored; with no
// dialog open, only the filter changes and nothing is loaded.
void AttenteListDialog::selectToiletteur(const QString &idToiletteur)
{
    const Toiletteurs offered = m_session.toiletteurs().withTous();
    if (!offered.containsId(idToiletteur))
        return;
    const QString previousId = m_choice.attenteFilterId();
    const QString previousName = m_choice.attenteFilterName();
    // Set before the load because redrawRows takes the heading from the filter. The previous id
    // and name are kept above so that a failed load can put them back.
    m_choice.setAttenteFilter(idToiletteur, offered.prenomOf(idToiletteur));
    if (!m_dialog)
        return;
    QPointer<AttenteListDialog> self(this);
    load(
        m_choice.attenteFilterId(), [self](const QList<AttenteInfo> &entries) { self->fillRows(entries); },
        // The rows stay, and so does the groomer they are of.
        [self, previousId, previousName] { self->m_choice.setAttenteFilter(previousId, previousName); });
}

// Replaces the rows, numbering them from 0 again. When open() calls it without a dialog on screen,
// the redraw does nothing and showDialog draws the rows later.
void AttenteListDialog::fillRows(const QList<AttenteInfo> &entries)
{
    m_rows.clear();
    for (const AttenteInfo &entry : entries)
        m_rows.append(entry);
    redrawRows();
}

void AttenteListDialog::redrawRows()
{
    if (!m_dialog)
        return;
    setPlainText(m_heading, m_choice.attenteFilterName());
    QList<Tile> tiles;
    // An emptied row still gets a blank tile, so that tile and row numbers agree. With the second
    // of three rows deleted, the list receives tile 0, a blank one and tile 2, and a click on the
    // last still reports 2.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        tiles.append(m_rows.at(i) ? attenteListTile(*m_rows.at(i), int(i)) : Tile());
    m_list->setTiles(tiles);
}

// Closes the dialog and forgets its widgets together, so a reply arriving later finds no dialog
// and redrawRows returns early. Calling it twice does no harm.
void AttenteListDialog::closeDialog()
{
    if (!m_dialog)
        return;
    m_dialog->close();
    // Deferred because this runs from clicks on the dialog's own buttons and tiles, whose signals
    // are still being delivered.
    m_dialog->deleteLater();
    m_dialog = nullptr;
    m_heading = nullptr;
    m_list = nullptr;
}

// Builds the dialog afresh each time from the rows already in m_rows, closing an earlier one first
// so that there is one at most.
void AttenteListDialog::showDialog()
{
    closeDialog();
    QWidget *h = host();
    auto *dialog = new QDialog(h->window());
    dialog->setObjectName(QStringLiteral("waitingListDialog"));
    dialog->setWindowTitle(QStringLiteral("Liste attente"));
    Theme::setLook(dialog, "panelDialog");
    m_dialog = dialog;

    auto *layout = new QVBoxLayout(dialog);
    auto *top = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("  Liste\nattente"), dialog);
    title->setObjectName(QStringLiteral("waitingListTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    Theme::setLook(title, "dialogHeading");
    auto *close = new QToolButton(dialog);
    close->setObjectName(QStringLiteral("waitingListClose"));
    close->setIcon(dialog->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    top->addWidget(title, 1);
    top->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(top);

    auto *heading = new QHBoxLayout;
    m_heading = plainLabel(QString(), dialog);
    m_heading->setObjectName(QStringLiteral("waitingListGroomer"));
    Theme::setLook(m_heading, "secondaryHeading");
    auto *choose = new QToolButton(dialog);
    choose->setObjectName(QStringLiteral("waitingListGroomerButton"));
    choose->setToolTip(QStringLiteral("Toiletteur"));
    choose->setAutoRaise(true);
    choose->setIcon(Theme::icon(Theme::Icon::ArrowDropDown, Theme::color(Theme::Role::Secondary)));
    heading->addWidget(m_heading);
    heading->addWidget(choose);
    heading->addStretch(1);
    layout->addLayout(heading);

    m_list = new TileListView(dialog);
    m_list->setObjectName(QStringLiteral("waitingListTiles"));
    layout->addWidget(m_list, 1);

    auto *fermer = new QPushButton(QStringLiteral("fermer"), dialog);
    fermer->setObjectName(QStringLiteral("waitingListFermer"));
    fermer->setMinimumHeight(40);
    Theme::setLook(fermer, "closeBar");
    layout->addWidget(fermer);

    QPointer<AttenteListDialog> self(this);
    connect(choose, &QToolButton::clicked, this, [self, choose] {
        if (!self)
            return;
        // Built on each click, so it offers the session's groomers as they are now; it deletes
        // itself when closed.
        auto *menu = new QMenu(choose);
        menu->setObjectName(QStringLiteral("waitingListGroomerMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const Toiletteurs offered = self->m_session.toiletteurs().withTous();
        for (qsizetype i = 0; i < offered.size(); ++i)
            menu->addAction(plainActionText(offered.prenom(i)))->setData(offered.id(i));
        connect(menu, &QMenu::triggered, self, [self](QAction *action) {
            if (self)
                self->selectToiletteur(action->data().toString());
        });
        menu->popup(choose->mapToGlobal(QPoint(0, choose->height())));
    });
    connect(m_list, &TileListView::tileClicked, this, [self](int row) {
        if (self)
            self->book(row);
    });
    connect(m_list, &TileListView::buttonClicked, this, [self](int row, const QString &id, const QRect &rect) {
        // Clicks on a tile's other buttons are ignored here.
        if (self && id == QLatin1String("menu"))
            self->openMenu(row, rect);
    });
    // The close icon and a click beside the dialog leave the busy state alone.
    const auto closeOnly = [self] {
        if (self)
            self->closeDialog();
    };
    connect(close, &QToolButton::clicked, this, closeOnly);
    connect(fermer, &QPushButton::clicked, this, [self] {
        if (!self)
            return;
        self->closeDialog();
        self->m_host.setBusy(false);
    });
    // The rows were filled before this dialog's heading and list existed, so they are drawn into
    // them now.
    redrawRows();
    // Half the window's width and three quarters of its height, but never under 420 by 400. A 1000
    // by 800 window gives 500 by 600; an 800 by 500 one gives 420 by 400.
    auto *backdrop = new ModalBackdrop(
        h, dialog, QSize(std::max(420, h->window()->width() / 2), std::max(400, h->window()->height() * 3 / 4)));
    connect(backdrop, &ModalBackdrop::outsideClicked, this, closeOnly);
    backdrop->present();
}

// Opens the slot page for the clicked entry, at the start time the list was opened for. The
// groomer is the pressed column's, and the client, animal and care codes come from m_choice rather
// than from the entry. A row out of range or emptied by a deletion is ignored.
void AttenteListDialog::book(int row)
{
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row))
        return;
    // A copy, since the entry is still needed after the dialog is closed and m_rows may be
    // refilled.
    const AttenteInfo entry = *m_rows.at(row);
    m_host.setBusy(false);
    closeDialog();
    const Session &s = m_session;
    // A blank id becomes "0" and surrounding spaces are dropped: " 12 " is passed as "12".
    const QString idCase = entry.idCase().trimmed().isEmpty() ? QStringLiteral("0") : entry.idCase().trimmed();
    m_openers.openCaseHorairePage(CaseHorairePageArgs{.idCaseHoraire = idCase,
                                                      .listClientInfo = m_host.listClientInfo(),
                                                      .toiletteurs = s.toiletteurs().withTous(),
                                                      .idToiletteur = m_choice.idToiletteurColonne(),
                                                      .start = m_start,
                                                      .params = s.params(),
                                                      .idAttente = entry.idAttente(),
                                                      .idClient = m_choice.chosenIdClient(),
                                                      .nomAnimal = m_choice.chosenNomAnimal(),
                                                      .codeSoins = m_choice.chosenCodeSoins()});
}

// Opens the menu of one tile at the button's rectangle. Only the row number is passed on, so
// onMenuChoice checks it again: the rows may have been reloaded or emptied while the menu was
// open.
void AttenteListDialog::openMenu(int row, const QRect &rect)
{
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row) || !m_dialog)
        return;
    QPointer<AttenteListDialog> self(this);
    popupTileMenu(m_dialog, rect, attenteListMenu(*m_rows.at(row)), [self, row](const QString &value) {
        if (self)
            self->onMenuChoice(row, value);
    });
}

// Carries out a tile menu's choice. Mail and directions leave the dialog open, the client and
// animal pages close it first, and a deletion asks for confirmation before anything is sent.
void AttenteListDialog::onMenuChoice(int row, const QString &value)
{
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row))
        return;
    const AttenteInfo a = *m_rows.at(row);
    const ParamAppInfo params = m_session.params();
    if (value == QLatin1String("courriel")) {
        mailtoMultiPlatform(QStringLiteral("Bonjour ") + a.prenomClient(), a.courriel());
    } else if (value == QLatin1String("itineraire")) {
        showDirection(a.adresse(), MainPrefs::mapApp.read(Preferences::shared()), host());
    } else if (value == QLatin1String("ficheClient")) {
        closeDialog();
        m_openers.openClientPage(ClientPageArgs{.idClient = a.idClient(), .params = params});
    } else if (value == QLatin1String("ficheAnimal")) {
        closeDialog();
        m_openers.openAnimalPage(AnimalPageArgs{.idAnimal = a.idAnimal(),
                                                .idClient = a.idClient(),
                                                .toiletteurs = m_session.toiletteurs().withTous(),
                                                .params = params});
    } else if (value == QLatin1String("delete")) {
        QPointer<AttenteListDialog> self(this);
        // The question keeps the entry's id, not its row number, because a reload in the meantime
        // could put another entry at that row.
        const QString id = a.idAttente();
        // The question is placed over the dialog, or over the host if the dialog has gone.
        showDoubleActionDialog(m_dialog ? static_cast<QWidget *>(m_dialog) : host(),
                               QStringLiteral("Supprimer ce client de la liste d'attente"), QString(), QString(),
                               QStringLiteral("annuler"), {}, QStringLiteral("SUPPRIMER"), [self, id] {
                                   if (self)
                                       self->remove(id);
                               });
    }
    // "Appeler" and "SMS": the program has no telephone or messaging link.
}

// Asks the service to delete an entry, with three outcomes. Without a reply text, the error is
// shown and nothing else changes. A refusal refreshes the count and shows the message. A success
// does the same, then empties the entry's slot and redraws.
void AttenteListDialog::remove(const QString &idAttente)
{
    QPointer<AttenteListDialog> self(this);
    AttenteRequests::remove(
        {m_webService, m_session}, idAttente, this, [self, idAttente](const AttenteRequests::Removal &removal) {
            if (!self)
                return;
            if (!removal.text) {
                textToast(self->host(), QStringLiteral("Erreur de connexion : ") + removal.text.error().text);
                return;
            }
            self->m_reloads.refreshAttenteListCount();
            textToast(self->host(), removal.said());
            // A refused deletion keeps its tile.
            if (!removal.removed())
                return;
            // The other tiles keep their numbers.
            for (auto &row : self->m_rows) {
                if (row && row->idAttente() == idAttente)
                    row.reset();
            }
            self->redrawRows();
        });
}
