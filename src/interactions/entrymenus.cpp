/*
 * Shows the popup menu of a pressed calendar entry and runs the tapped item. showFor stores the
 * entry, its record, its id and its menu kind; the click handlers read that shared selection, so
 * showFor must run before them. The kind picks one of three handlers, and each turns the item's
 * title back into an action. Pages and the clipboard go through the controller, status changes and
 * messages through optional hooks of the application context, and reminder codes straight to the
 * web service. Callbacks that may run later hold a QPointer to this object and do nothing once it
 * is gone.
 */
#include "interactions/entrymenus.h"

#include "foundation/io/links.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/settings/mainpreferences.h"
#include "foundation/settings/preferences.h"
#include "foundation/shell/appcontext.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/popupmenu.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "interactions/groupmenus.h"
#include "interactions/interactionbars.h"
#include "interactions/interactioncontroller.h"

namespace
{

// Shared by the single and the group actions that refuse to run when the record has no cell phone.
const QString sansCellulaire = QStringLiteral("Cellulaire non spécifié");
const QString annulerCase = QStringLiteral("Êtes-vous sûr(e) de vouloir annuler cette case?");

} // namespace

// The controller is also the QObject parent, so this object is deleted with it and the
// m_controller reference does not outlive its target. app is kept as a bare pointer and must stay
// valid as long as this object.
EntryMenus::EntryMenus(const CalendarScreen &screen, InteractionController &controller, const AppContext *app)
    : QObject(&controller), m_screen(screen), m_controller(controller), m_app(app)
{
}

QWidget *EntryMenus::widget() const
{
    return m_screen.host.widget();
}

// The tap position is taken as relative to the top-level window, not to the host widget, so the
// window does the mapping. The phone and action menus opened by the hooks are placed with it.
QPoint EntryMenus::globalTapPosition() const
{
    QWidget *window = widget()->window();
    return window->mapToGlobal(m_screen.host.tapPosition());
}

// m_menu is a QPointer and turns null by itself when the menu is deleted; a menu that exists but
// is no longer shown also counts as none.
PopupMenu *EntryMenus::shownMenu() const
{
    return m_menu && m_menu->isShown() ? m_menu.data() : nullptr;
}

// The common answer when the application context is null or a hook in it is not set, so that a
// tapped item still gives the user a reaction.
void EntryMenus::missing(const QString &what)
{
    showSimpleAlert(widget(), what, QStringLiteral("Cette action n'est pas disponible."), QStringLiteral("fermer"),
                    Theme::color(Theme::Role::DialogButton));
}

// --- Showing a menu --------------------------------------------------------------

void EntryMenus::showFor(const CalendarCaseHoraire &entry)
{
    // The selection is replaced before the kind is tested, so an entry without a menu still
    // becomes the selected one, while a menu already on screen stays open in that case.
    m_entry = entry;
    // An entry may carry no record. A default one then stands in, so the handlers can read
    // m_selected without a null test.
    m_selected = entry.caseHoraire ? *entry.caseHoraire : CaseHoraire();
    m_selectedId = entry.idCaseHoraire;
    // The kind comes from both the type of the entry and the type of its record; the record's type
    // is that of a default CaseHoraire when the entry has none.
    m_kind = entryMenuKind(entry.typeCase, m_selected.typeCase());
    if (m_kind == EntryMenuKind::None)
        return;
    // Only one entry menu is kept at a time: the previous one is dismissed before m_menu is
    // pointed at the new one.
    if (m_menu)
        m_menu->dismiss();
    auto *menu = new PopupMenu;
    menu->setObjectName(QStringLiteral("entryMenu"));
    const EntryMenuLook look = entryMenuLook(m_kind);
    menu->backgroundColor = look.background;
    menu->lineColor = Theme::color(Theme::Role::MenuLine);
    menu->maxColumn = look.maxColumn;
    MenuTextStyle style;
    style.color = Qt::white;
    style.pixelSize = 9;
    for (const EntryMenuItem &item : entryMenuItems(m_kind))
        menu->items.append(MenuItem(item.title, item.icon ? Theme::icon(*item.icon, Qt::white) : QIcon(), style));
    QPointer<EntryMenus> self(this);
    // The kind is captured by value, so a click goes to the handler that matches the menu it came
    // from even if m_kind has changed since.
    const EntryMenuKind kind = m_kind;
    menu->onClickMenu = [self, kind](const MenuItemProvider &item) {
        if (!self)
            return;
        if (kind == EntryMenuKind::Group || kind == EntryMenuKind::GroupClient)
            self->onClickMenuCaseHoraireGroup(item.title);
        else if (kind == EntryMenuKind::NonAvailability)
            self->onClickMenuCaseNA(item.title);
        else
            self->onClickMenuCaseHoraire(item.title);
    };
    m_menu = menu;
    // The anchor is a one-pixel square centred on the tap: a tap at (100, 40) gives a square from
    // (99.5, 39.5) to (100.5, 40.5).
    menu->show(widget(), QRectF(QPointF(m_screen.host.tapPosition()) - QPointF(0.5, 0.5), QSizeF(1, 1)));
}

// --- Shared steps ----------------------------------------------------------------

void EntryMenus::refresh()
{
    // The tab is read when the refresh runs, not when the action started, so a late reply reloads
    // what the user is looking at by then. On any other tab nothing is reloaded.
    const MainTab tab = m_screen.host.currentTab();
    if (tab == MainTab::Calendar)
        m_screen.reloads.reloadCalendar();
    else if (tab == MainTab::Pension)
        m_screen.reloads.reloadPension();
}

// Wraps refresh() for hooks that finish later; the QPointer makes the call harmless if this object
// has been deleted meanwhile.
std::function<void()> EntryMenus::refresher()
{
    QPointer<EntryMenus> self(this);
    return [self] {
        if (self)
            self->refresh();
    };
}

// The change itself is done by the context's hook, which also receives the refresher. Without the
// hook nothing is sent and the user is told so.
void EntryMenus::setStatus(const QString &id, const QString &idStatut, bool showToast)
{
    if (!m_app || !m_app->updateStatutCaseHoraire) {
        missing(QStringLiteral("Statut du RDV"));
        return;
    }
    m_app->updateStatutCaseHoraire(widget(), id, idStatut, showToast, refresher());
}

// Used for single entries only; the group menus build their own dialog from the texts of their
// GroupRun.
void EntryMenus::confirmCancel(std::function<void()> onConfirm)
{
    showConfirmDialog(widget(), QStringLiteral("Suppression du RDV"), annulerCase, QStringLiteral("non"),
                      QStringLiteral("SUPPRIMER"), std::move(onConfirm));
}

// Opens the page for a new entry that starts at the selected record's date and start time, with
// the client, animal and care code currently chosen on the screen. pensionLists selects which list
// of groomers is offered.
void EntryMenus::newCaseHoraire(bool pensionLists)
{
    const Session &s = m_screen.session;
    // The date and hour are stored as text and may not parse; the error is then shown and no page
    // opens, since the page needs a real start.
    const Result<QDateTime> start = getDateTimeFromStrings(m_selected.dateJour(), m_selected.hreDebut());
    if (!start) {
        textToast(widget(), start.errorText());
        return;
    }
    m_controller.openCaseHorairePage(CaseHorairePageArgs{.idCaseHoraire = QStringLiteral("0"),
                                                         .listClientInfo = m_screen.host.listClientInfo(),
                                                         .toiletteurs = s.toiletteursOfferts(pensionLists),
                                                         .idToiletteur = m_screen.choice.idToiletteurColonne(),
                                                         .start = *start,
                                                         .params = s.params(),
                                                         .idAttente = QStringLiteral("0"),
                                                         .idClient = m_screen.choice.chosenIdClient(),
                                                         .nomAnimal = m_screen.choice.chosenNomAnimal(),
                                                         .codeSoins = m_screen.choice.chosenCodeSoins()});
}

void EntryMenus::openClientCard()
{
    // The client card is guarded as the clients tab is.
    QPointer<EntryMenus> self(this);
    // The id is copied now because the guarded step may run later, when m_selected can already
    // belong to another entry.
    const QString idClient = m_selected.idClient();
    m_screen.host.runWithAccess([self, idClient] {
        if (self)
            self->m_controller.openClientPage(
                ClientPageArgs{.idClient = idClient, .params = self->m_screen.session.params()});
    });
}

// Cutting always passes mode 21; copyMode counts only for a copy, 20 from the appointment handler
// and 22 from the group and non-availability handlers. textPixels is the size of the row's text in
// the clipboard bar.
void EntryMenus::copyOrCut(bool cut, int copyMode, int textPixels)
{
    CalendarCaseHoraire copied = m_entry;
    // The clipboard gets its own copy of the record, so it shares nothing with the calendar's one,
    // and its pointer is set even when the entry came without a record.
    copied.caseHoraire = std::make_shared<CaseHoraire>(m_selected);
    // Only a single appointment has a row built from its record; the other kinds show the text the
    // calendar entry already carries.
    const QString row = m_kind == EntryMenuKind::Appointment ? caseHoraireClipboardRow(m_selected) : m_entry.texte;
    m_controller.copyToClipboard(copied, cut ? 21 : copyMode, row,
                                 Theme::icon(cut ? Theme::Icon::ContentCut : Theme::Icon::ContentCopy, Qt::white),
                                 textPixels);
}

// Pastes at the start of the pressed entry, in the column of the chosen groomer.
void EntryMenus::paste()
{
    m_controller.pasteAt(m_entry.from, m_screen.choice.idToiletteurColonne());
}

// --- The appointment, reminder and availability menus ---------------------------------

void EntryMenus::onClickMenuCaseHoraire(const QString &title)
{
    // The record, id and tab are copied up front because several branches hand them to callbacks,
    // and the members change with the next pressed entry.
    const EntryAction action = entryAction(title);
    const CaseHoraire record = m_selected;
    const QString id = m_selectedId;
    const MainTab tab = m_screen.host.currentTab();
    // Type "-100" alone is not enough: the record must also be among the availabilities currently
    // proposed. The flag changes how Cancel works and blocks Open.
    const bool proposal =
        record.typeCase().trimmed() == QLatin1String("-100") && m_screen.choice.isProposedAvailability(record);
    QWidget *w = widget();
    QPointer<EntryMenus> self(this);
    switch (action) {
    case EntryAction::None:
    case EntryAction::Call: // no telephone link in the program
    case EntryAction::Email:
        break;
    case EntryAction::NewCaseHoraire:
        // On a tab other than the calendar or boarding one the item does nothing; the boarding tab
        // asks for the boarding lists.
        if (tab == MainTab::Calendar || tab == MainTab::Pension)
            newCaseHoraire(tab == MainTab::Pension);
        break;
    case EntryAction::Cancel:
        // Status "99" is what a saved entry gets on cancelling; the entry is not deleted by a
        // request of its own.
        confirmCancel([self, id, record, proposal] {
            if (!self)
                return;
            // A proposed availability was never saved: it only leaves the proposals.
            if (proposal)
                self->m_controller.dropProposedAvailability(record);
            else
                self->setStatus(id, QStringLiteral("99"));
        });
        break;
    case EntryAction::Confirm:
    case EntryAction::ClientArrived:
    case EntryAction::MessageLeft:
    case EntryAction::NoShow:
    case EntryAction::Registered:
        // These five differ only in the status code that entryActionStatus gives for the action.
        setStatus(id, entryActionStatus(action));
        break;
    case EntryAction::SmsConfirmation:
    case EntryAction::CareFinished: {
        // The cell phone is tested before the hook, so a record without one gets the phone message
        // even when the hook is also unset.
        if (record.telCell().isEmpty()) {
            textToast(w, sansCellulaire);
            break;
        }
        // The address of the hook is taken, not a copy. The test below therefore covers two cases:
        // no context at all, and a context whose function is empty.
        const auto *hook = !m_app                                   ? nullptr
                           : action == EntryAction::SmsConfirmation ? &m_app->choisirSmsConfirmation
                                                                    : &m_app->choisirSoinsTermines;
        if (!hook || !*hook) {
            missing(QStringLiteral("Message du RDV"));
            break;
        }
        (*hook)(w, record, refresher());
        break;
    }
    case EntryAction::Sms:
        if (record.telCell().isEmpty())
            textToast(w, sansCellulaire);
        else if (m_app && m_app->showMenuSmsPhone)
            m_app->showMenuSmsPhone(w, record, globalTapPosition());
        else
            missing(QStringLiteral("SMS"));
        break;
    case EntryAction::ActionCaseHoraire:
        if (m_app && m_app->showMenuActionRDV)
            m_app->showMenuActionRDV(w, record, globalTapPosition());
        else
            missing(QStringLiteral("Action RDV"));
        break;
    case EntryAction::Directions:
        showDirection(record.adresseDep(), MainPrefs::mapApp.read(Preferences::shared()), w);
        break;
    case EntryAction::ClientCard:
        openClientCard();
        break;
    case EntryAction::AnimalCard:
        m_controller.openAnimalPage(AnimalPageArgs{.idAnimal = record.idAnimal(),
                                                   .idClient = record.idClient(),
                                                   .toiletteurs = m_screen.session.toiletteurs().withTous(),
                                                   .params = m_screen.session.params()});
        break;
    case EntryAction::Open:
        // A proposed availability is not opened, as it has no saved record to load.
        if ((tab == MainTab::Calendar || tab == MainTab::Pension) && !proposal)
            m_controller.openCaseNaPage(CaseNaPageArgs{.idCaseHoraire = record.idCaseHoraire(),
                                                       .idToiletteur = m_screen.choice.idToiletteurColonne(),
                                                       .dateDebut = m_controller.dateCellule(),
                                                       .params = m_screen.session.params()});
        break;
    case EntryAction::CancelReminder:
        // Posts the code alone; no message chooser follows, unlike SendReminder.
        updateAnimalRappel(record.idAnimal(), 777);
        break;
    case EntryAction::SendReminder:
        // The request is started and the chooser opens at once, without waiting for the reply. A
        // failed request shows its toast later, on its own.
        updateAnimalRappel(record.idAnimal(), 888);
        if (m_app && m_app->choisirRappel)
            m_app->choisirRappel(w, record);
        else
            missing(QStringLiteral("Rappel"));
        break;
    case EntryAction::Recu:
        if (m_app && m_app->envoyerRecu)
            m_app->envoyerRecu(w, record, {});
        else
            missing(QStringLiteral("Envoi du reçu"));
        break;
    case EntryAction::AttenteList:
        m_controller.showMenuListeAttente(record);
        break;
    case EntryAction::Copy:
    case EntryAction::Cut:
        copyOrCut(action == EntryAction::Cut, 20, 13);
        break;
    case EntryAction::Paste:
        paste();
        break;
    }
}

// Posts the code for one animal on top of the session's own form fields. The reply arrives
// asynchronously, and only a reply without an error reloads anything.
void EntryMenus::updateAnimalRappel(const QString &idAnimal, int code)
{
    Form form = m_screen.session.form();
    for (const auto &[name, value] : animalRappelFields(idAnimal, code))
        form.add(name, value);
    QPointer<EntryMenus> self(this);
    // Passing this as the context ties the request to this object, and the QPointer covers a reply
    // that still comes after its deletion.
    m_screen.webService.post(QStringLiteral("updateAnimalRappel.php"), form, this, [self](const ServiceReply &reply) {
        if (!self)
            return;
        const Result<QString> text = reply.text();
        if (!text) {
            textToast(self->widget(), QStringLiteral("Erreur de connexion : ") + text.errorText());
            return;
        }
        // The service can report a failure inside a reply that arrived normally, so the text is
        // searched too. The match is case-sensitive and may be anywhere in the text, which is then
        // shown as received.
        if (text->contains(QLatin1String("error"))) {
            textToast(self->widget(), *text);
            return;
        }
        // Reloads the calendar whichever tab is current, unlike refresh().
        self->m_screen.reloads.reloadCalendar();
    });
}

// --- The group menus ----------------------------------------------------------------

void EntryMenus::onClickMenuCaseHoraireGroup(const QString &title)
{
    const EntryAction action = entryAction(title);
    const CaseHoraire first = m_selected;
    QWidget *w = widget();
    // Items that act on the whole group are caught here and wait for the confirmation dialog. The
    // switch below sees only the items without a run, which act on the first record or on the
    // entry as a whole.
    if (const std::optional<GroupRun> run = groupRun(action)) {
        QPointer<EntryMenus> self(this);
        const QString ids = m_selectedId;
        // The run, record and ids are captured by value because the optional and the locals end
        // with this call.
        showConfirmDialog(w, run->dialogTitle, QStringLiteral("Exécuter pour tous les RDV du groupe?"),
                          QStringLiteral("non"), run->confirmText, [self, run = *run, first, ids] {
                              if (self)
                                  self->runGroup(run, first, ids);
                          });
        return;
    }
    switch (action) {
    case EntryAction::NewCaseHoraire:
        newCaseHoraire(false);
        break;
    case EntryAction::Sms:
        // Past the check there is no SMS link to open.
        if (first.telCell().isEmpty())
            textToast(w, sansCellulaire);
        break;
    case EntryAction::Email:
        // Two different failures give two messages: no address on the record, and an address that
        // mailtoMultiPlatform refuses.
        if (first.courriel().isEmpty())
            textToast(w, QStringLiteral("Courriel non défini"));
        else if (!mailtoMultiPlatform(QStringLiteral("Bonjour ") + first.prenomClient(), first.courriel()))
            textToast(w, QStringLiteral("Courriel invalide: ") + first.courriel());
        break;
    case EntryAction::Directions:
        showDirection(first.adresseDep(), MainPrefs::mapApp.read(Preferences::shared()), w);
        break;
    case EntryAction::ClientCard:
        openClientCard();
        break;
    case EntryAction::Copy:
    case EntryAction::Cut:
        copyOrCut(action == EntryAction::Cut, 22, 12);
        break;
    case EntryAction::Paste:
        paste();
        break;
    default:
        break;
    }
}

// All checks come before the first request, so a refused run changes no appointment. The cell
// phone is tested on the first record only, because the follow-up message uses that number.
void EntryMenus::runGroup(const GroupRun &run, const CaseHoraire &first, const QString &idCaseHoraire)
{
    if (run.needsCell && first.telCell().isEmpty()) {
        textToast(widget(), sansCellulaire);
        return;
    }
    const QStringList ids = groupIds(idCaseHoraire);
    if (ids.isEmpty())
        return;
    // Stops the follow-up message as well: no confirmation is offered when the statuses cannot be
    // set. Past this point m_app is known not to be null.
    if (!m_app || !m_app->updateStatutCaseHoraire) {
        missing(QStringLiteral("Statut du RDV"));
        return;
    }
    // Every request leaves before any reply; each reply refreshes by itself.
    for (const QString &id : ids)
        m_app->updateStatutCaseHoraire(widget(), id, run.idStatut, run.toastReplies, refresher());
    // The message is for the group, not for each appointment: ids "12;15;" send two status updates
    // but open one chooser, with id 12.
    if (run.followUp == GroupFollowUp::Confirmation) {
        if (m_app->choisirSmsConfirmationGroupe)
            m_app->choisirSmsConfirmationGroupe(widget(), first, ids.first(), first.telCell());
        else
            missing(QStringLiteral("Message du RDV"));
    } else if (run.followUp == GroupFollowUp::CareFinished) {
        if (m_app->choisirSoinsTerminesGroupe)
            m_app->choisirSoinsTerminesGroupe(widget(), ids.first(), first.telCell());
        else
            missing(QStringLiteral("Message du RDV"));
    }
}

// --- The non-availability menu --------------------------------------------------------

void EntryMenus::onClickMenuCaseNA(const QString &title)
{
    // This handler has no proposal case: Cancel always asks for status "99" once confirmed, and
    // Open does not depend on the current tab.
    const EntryAction action = entryAction(title);
    const QString id = m_selectedId;
    QPointer<EntryMenus> self(this);
    switch (action) {
    case EntryAction::Open:
        m_controller.openCaseNaPage(CaseNaPageArgs{.idCaseHoraire = m_selected.idCaseHoraire(),
                                                   .idToiletteur = m_screen.choice.idToiletteurColonne(),
                                                   .dateDebut = m_controller.dateCellule(),
                                                   .params = m_screen.session.params()});
        break;
    case EntryAction::Cancel:
        confirmCancel([self, id] {
            if (self)
                self->setStatus(id, QStringLiteral("99"));
        });
        break;
    // Pastes at the selected date of the calendar, not at the start of the pressed entry as
    // paste() does.
    case EntryAction::Paste:
        // An empty clipboard says nothing here.
        if (!m_controller.clipboardIds().isEmpty())
            m_controller.pasteAt(m_screen.dates.selectedDate(), m_screen.choice.idToiletteurColonne());
        break;
    case EntryAction::Copy:
    case EntryAction::Cut:
        copyOrCut(action == EntryAction::Cut, 22, 13);
        break;
    default:
        break;
    }
}
