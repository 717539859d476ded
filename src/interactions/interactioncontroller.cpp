/*
 * Turns touches and menu choices on the calendar into opened pages, panels, dialogs, web requests
 * and reloads. A tap is gathered by onTap, decided by decideTap and carried out by applyTap. A
 * long press leads to an entry's menu or to the cell menu, whose choices mostly go through
 * runDayAction and end in refreshAfterDayAction. A closed page comes back as a result that
 * openerOutcome turns into flags for applyOutcome. Replies and clicks can arrive after the
 * controller is destroyed, so their callbacks hold a QPointer and test it first. The clipboard
 * fields, the list rows and the panel serial carry state from one such step to the next.
 */
#include "interactions/interactioncontroller.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/io/files.h"
#include "foundation/requests/caserequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/settings/mainpreferences.h"
#include "foundation/settings/preferences.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/popupmenu.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "interactions/attentelistdialog.h"
#include "interactions/clientpanel.h"
#include "interactions/entrymenus.h"
#include "interactions/interactionbars.h"
#include "interactions/loadfailure.h"
#include "platform/net/cloudstorage.h"
#include "platform/system/screenclock.h"
#include "platform/system/systemservices.h"
#include "platform/widgets/modalbackdrop.h"
#include "platform/widgets/slideinbar.h"

namespace
{

const QString saved = QStringLiteral("sauvegardé");
const QString emptyClipboard = QStringLiteral("Aucun RDV dans le presse-papier");

// The locale is fixed to Canadian French, so the day name stays French whatever the system
// language is: a Tuesday gives "mardi", a space and the time part.
QString weekdayAndTime(const QDateTime &date)
{
    return QLocale(QLocale::French, QLocale::Canada).toString(date, QStringLiteral("dddd")) + QLatin1Char(' ') +
           getTimePart(date);
}

// A reply without a failure gives the bare prefix. This matters to paste, which calls this for any
// reply whose text cannot be read, whether or not the connection itself failed.
QString failureText(const ServiceReply &reply)
{
    return QStringLiteral("Erreur de connexion : ") + (reply.failure ? reply.failure->text : QString());
}

} // namespace

InteractionController::InteractionController(const CalendarScreen &screen, const Photos &photos, const AppContext *app)
    : m_screen(screen), m_photos(photos)
{
    m_entryMenus = new EntryMenus(screen, *this, app);
    // The cell date starts as the current time so that it holds a usable date before
    // showMenuCellule first sets it.
    m_dateCellule = screen.clock.now();
    // Storage is made only when a base URL is given. Without it, loadPhoto shows photos already on
    // disk and leaves the loading picture for the others.
    if (!photos.storageBaseUrl.isEmpty())
        m_storage = new CloudStorage(photos.storageBaseUrl, photos.storageBucket, this);
    m_attenteList = new AttenteListDialog(screen.host, screen.choice, screen.reloads, screen.session, screen.webService,
                                          *this, this);
    m_clientPanel = new ClientPanel(screen, *this, this);
}

// The bars are placed in the host's bar widget, so they could outlive the controller whose
// callbacks they hold. They are dismissed here, each only if it still exists.
InteractionController::~InteractionController()
{
    if (m_infoBar)
        m_infoBar->dismiss();
    if (m_clipboardBar)
        m_clipboardBar->dismiss();
}

// Starts from the session's own form and appends the given fields in their order, so a request
// built here also carries whatever the session puts in its form.
Form InteractionController::formOf(const QList<QPair<QString, QString>> &fields) const
{
    Form form = m_screen.session.form();
    for (const auto &field : fields)
        form.add(field.first, field.second);
    return form;
}

QList<ClientInfo> InteractionController::clientsForEditor() const
{
    return m_screen.host.listClientInfo();
}

// --- Openers -----------------------------------------------------------------

void InteractionController::applyOutcome(const OpenerOutcome &o)
{
    // Each flag is tested on its own, so one closed page can cause several of these steps, in this
    // fixed order.
    QWidget *w = m_screen.host.widget();
    if (o.toast)
        textToast(w, saved);
    if (o.dismissClientPanel)
        m_clientPanel->dismiss();
    if (o.reloadCalendar)
        m_screen.reloads.reloadCalendar();
    if (o.reloadPension)
        m_screen.reloads.reloadPension();
    if (o.loadHistory) {
        // History is loaded from the earlier of the selected date and the start of the view. With
        // a start of 10 May, a selection of 3 May loads from 3 May, while 12 May or an invalid
        // selection loads from 10 May.
        const QDateTime pressed = m_screen.dates.selectedDate();
        const QDateTime start = m_screen.dates.dateDebut();
        m_screen.reloads.loadHistory(getDatePart(pressed.isValid() && pressed < start ? pressed : start));
    }
    if (o.dismissInfoPanel)
        dismissInfoPanel();
    if (o.refreshAttenteListCount)
        m_screen.reloads.refreshAttenteListCount();
    if (o.reloadShownList)
        m_screen.reloads.reloadShownList();
}

// The current tab and the availabilities state are read when the page closes, not when it opens,
// so the refresh suits what is on screen by then. openHorairePage differs: it keeps the tab from
// the opening.
void InteractionController::openCaseHorairePage(const CaseHorairePageArgs &args)
{
    QPointer<InteractionController> self(this);
    m_screen.pages.open(m_screen.host.widget(), m_screen.session, args, [self](std::optional<QString> result) {
        if (self)
            self->applyOutcome(openerOutcome(OpenedPage::CaseHoraire, result, self->m_screen.host.currentTab(),
                                             self->m_screen.choice.showsAvailabilities()));
    });
}

// Works as openCaseHorairePage does, but passes false where that method passes whether
// availabilities are shown, so that state plays no part in the outcome. The client, animal and
// waiting list openers do the same.
void InteractionController::openCaseNaPage(const CaseNaPageArgs &args)
{
    QPointer<InteractionController> self(this);
    m_screen.pages.open(m_screen.host.widget(), m_screen.session, args, [self](std::optional<QString> result) {
        if (self)
            self->applyOutcome(openerOutcome(OpenedPage::CaseNa, result, self->m_screen.host.currentTab(), false));
    });
}

void InteractionController::openClientPage(const ClientPageArgs &args)
{
    QPointer<InteractionController> self(this);
    m_screen.pages.open(m_screen.host.widget(), m_screen.session, args, [self](std::optional<QString> result) {
        if (self)
            self->applyOutcome(openerOutcome(OpenedPage::Client, result, self->m_screen.host.currentTab(), false));
    });
}

void InteractionController::openAnimalPage(const AnimalPageArgs &args)
{
    QPointer<InteractionController> self(this);
    m_screen.pages.open(m_screen.host.widget(), m_screen.session, args, [self](std::optional<QString> result) {
        if (self)
            self->applyOutcome(openerOutcome(OpenedPage::Animal, result, self->m_screen.host.currentTab(), false));
    });
}

void InteractionController::openAttentePage(const AttentePageArgs &args)
{
    QPointer<InteractionController> self(this);
    m_screen.pages.open(m_screen.host.widget(), m_screen.session, args, [self](std::optional<QString> result) {
        if (self)
            self->applyOutcome(openerOutcome(OpenedPage::Attente, result, self->m_screen.host.currentTab(), false));
    });
}

void InteractionController::openHorairePage(const QDateTime &date)
{
    const Session &session = m_screen.session;
    // The tab at opening decides both the lists and the refresh.
    const MainTab tab = m_screen.host.currentTab();
    // The boarding column's groomer is looked up among the boarding groomers
    // alone: their "Tous" is offered, never preselected.
    const bool pension = tab == MainTab::Pension;
    const Toiletteurs searched = pension ? session.toiletteursPension() : session.toiletteurs().withTous();
    const HorairePageArgs args{.toiletteurs = pension ? searched.withTous(FixedWords::idTousPension()) : searched,
                               .nomToiletteur = searched.prenomOf(m_screen.choice.idToiletteurColonne()),
                               .date = date};
    // The tab is captured by value, so changing tabs while the page is open does not change which
    // view is refreshed.
    QPointer<InteractionController> self(this);
    m_screen.pages.open(m_screen.host.widget(), m_screen.session, args, [self, tab](std::optional<QString> result) {
        if (self)
            self->applyOutcome(openerOutcome(OpenedPage::Horaire, result, tab, false));
    });
}

// Shared by a tap on a free cell and the cell menu. The id "0" stands where applyTap passes the id
// of an existing entry. The client, animal and care codes currently chosen on the screen go along
// with it.
void InteractionController::openNewCaseHoraire(bool pensionLists, const QString &toiletteur, const QDateTime &start)
{
    const Session &s = m_screen.session;
    openCaseHorairePage(CaseHorairePageArgs{.idCaseHoraire = QStringLiteral("0"),
                                            .listClientInfo = clientsForEditor(),
                                            .toiletteurs = s.toiletteursOfferts(pensionLists),
                                            .idToiletteur = toiletteur,
                                            .start = start,
                                            .params = s.params(),
                                            .idAttente = QStringLiteral("0"),
                                            .idClient = m_screen.choice.chosenIdClient(),
                                            .nomAnimal = m_screen.choice.chosenNomAnimal(),
                                            .codeSoins = m_screen.choice.chosenCodeSoins()});
}

// --- Taps --------------------------------------------------------------------

void InteractionController::onTap(const CalendarTouch &touch, const QString &toiletteurId)
{
    // The tab, view, clock and account type are read once into plain values, so decideTap can
    // choose without reaching into the screen. Whatever it decides is carried out by applyTap
    // alone.
    TapInput in;
    in.touch = touch;
    in.toiletteur = toiletteurId;
    in.tab = m_screen.host.currentTab();
    in.subPage = m_screen.host.currentSubPage();
    in.view = m_screen.dates.calendarView();
    in.now = m_screen.clock.now();
    in.dateDebut = m_screen.dates.dateDebut();
    in.typeCompte = m_screen.session.typeCompte();
    applyTap(decideTap(in, m_tap), toiletteurId);
}

// Applies a decision in a fixed order: the selected date, the toast, the history step, then the
// action. The two switches are independent: a refused history step shows its alert here but does
// not by itself skip the action, which depends on tap.action.
void InteractionController::applyTap(const TapOutcome &tap, const QString &toiletteurId)
{
    QWidget *w = m_screen.host.widget();
    m_screen.dates.setSelectedDate(tap.selectedDate);
    if (tap.cellToast)
        textToastBottom(w, weekdayAndTime(tap.selectedDate));
    switch (tap.history) {
    case HistoryStep::Refused:
        showSimpleAlert(w, QStringLiteral("Accès refusé"),
                        QStringLiteral("Vous n'avez pas les droits d'afficher les anciens RDV"),
                        QStringLiteral("fermer"), Theme::color(Theme::Role::DialogButton));
        break;
    // The start of the view is moved before the load is asked for, so that both use the same date.
    // MoveStart below moves the start without loading anything.
    case HistoryStep::LoadFrom:
        m_screen.dates.setDateDebut(tap.newDateDebut);
        m_screen.reloads.loadHistory(getDatePart(tap.newDateDebut));
        break;
    case HistoryStep::MoveStart:
        m_screen.dates.setDateDebut(tap.newDateDebut);
        break;
    case HistoryStep::None:
        break;
    }
    // An entry without a record gives an empty one, so that OpenAnimal can read its ids without
    // testing a pointer.
    const CaseHoraire record = tap.entry.caseHoraire ? *tap.entry.caseHoraire : CaseHoraire();
    switch (tap.action) {
    case TapAction::Nothing:
        break;
    case TapAction::CaseHorairePanel:
    case TapAction::NotePanel:
    case TapAction::UnavailablePanel:
        showInfoPanel(tap.entry);
        break;
    // Both cases share one dialog and differ only by the mode: 777 gives the "RDV" title and 888
    // the "Annulation" title in fillListCaseHoraireDialog. The entry's start is kept first,
    // because openListedCaseHoraire needs it when a row is opened later.
    case TapAction::GroupList:
    case TapAction::CancellationList:
        m_listEntryStart = tap.entry.from;
        m_screen.host.fillListCaseHoraireDialog(tap.entry.idCaseHoraire, getDatePart(tap.entry.from),
                                                tap.action == TapAction::GroupList ? 777 : 888);
        dismissInfoPanel();
        break;
    // The groomer is that of the tapped column and the start is the one decided for the tap;
    // neither is read from the entry's record. tap.pensionLists chooses which groomers the page
    // offers.
    case TapAction::OpenCaseHoraire: {
        const Session &s = m_screen.session;
        openCaseHorairePage(CaseHorairePageArgs{.idCaseHoraire = tap.entry.idCaseHoraire,
                                                .listClientInfo = clientsForEditor(),
                                                .toiletteurs = s.toiletteursOfferts(tap.pensionLists),
                                                .idToiletteur = toiletteurId,
                                                .start = tap.start,
                                                .params = s.params(),
                                                .idAttente = QStringLiteral("0"),
                                                .idClient = m_screen.choice.chosenIdClient(),
                                                .nomAnimal = m_screen.choice.chosenNomAnimal(),
                                                .codeSoins = m_screen.choice.chosenCodeSoins()});
        break;
    }
    case TapAction::NewCaseHoraire:
        openNewCaseHoraire(tap.pensionLists, toiletteurId, tap.start);
        break;
    case TapAction::OpenUnavailable:
        openCaseNaPage(CaseNaPageArgs{.idCaseHoraire = tap.entry.idCaseHoraire,
                                      .idToiletteur = toiletteurId,
                                      .dateDebut = tap.start,
                                      .params = m_screen.session.params()});
        break;
    case TapAction::OpenAnimal:
        openAnimalPage(AnimalPageArgs{.idAnimal = record.idAnimal(),
                                      .idClient = record.idClient(),
                                      .toiletteurs = m_screen.session.toiletteurs().withTous(),
                                      .params = m_screen.session.params()});
        break;
    case TapAction::MonthToDay:
        m_screen.dates.switchView(ScheduleViewKind::Day, tap.selectedDate, false);
        break;
    case TapAction::SwitchView:
        m_screen.dates.switchView(tap.newView, tap.selectedDate, true);
        break;
    }
}

// --- The information panel ---------------------------------------------------

void InteractionController::showInfoPanel(const CalendarCaseHoraire &entry)
{
    // Without a record there is nothing to show, and a panel already on screen is left as it is.
    if (!entry.caseHoraire)
        return;
    const CaseHoraire record = *entry.caseHoraire;
    if (m_infoBar)
        m_infoBar->dismiss();
    // Numbers the panels so that late downloads can be told apart. If panel 4 started a download
    // and panel 5 is now shown, the callback holds 4, finds 5 and drops the photo.
    ++m_panelSerial;
    const InfoPanelText text = infoPanelText(record, m_screen.host.currentTab() == MainTab::Pension);
    QPointer<InteractionController> self(this);
    m_infoPanel = InfoPanel::show(
        m_screen.host.barHost(), m_screen.host.widget(), text, m_screen.dates.calendarFontSize(),
        [self] {
            if (self)
                self->dismissInfoPanel();
        },
        [self](int slot) {
            if (!self)
                return;
            // Slots count from 1 and the array from 0, so slot 1 reads index 0 and slot 2 index 1.
            // The path is looked up at the tap rather than captured, because loadPhoto fills it
            // only after the panel has been made.
            const QString path = self->m_photoPaths[slot == 2 ? 1 : 0];
            if (!path.isEmpty())
                openImageOrPdf(path);
        });
    // The bar is kept beside the panel because it tells whether the panel is still there:
    // dismissInfoPanel and late downloads test it before they act.
    m_infoBar = m_infoPanel->bar();
    // A type with a minus sign, such as "-3", gets no photos. The stored paths are cleared along
    // with the pictures; otherwise a tap on a photo button could open a file left from the
    // previous panel.
    if (record.typeCase().contains(QLatin1Char('-'))) {
        m_photoPaths[0].clear();
        m_photoPaths[1].clear();
        m_infoPanel->setPhoto(1, QString());
        m_infoPanel->setPhoto(2, QString());
        return;
    }
    // The loading pictures must come before loadPhoto: it replaces them at once for a file on disk
    // or an unusable name, and leaves them in place while a download runs.
    m_infoPanel->setLoading(1);
    m_infoPanel->setLoading(2);
    loadPhoto(1, record.image1());
    loadPhoto(2, record.image2());
}

void InteractionController::loadPhoto(int slot, const QString &name)
{
    // A reference, so the assignments below change the stored path that the photo button reads
    // when it is tapped.
    QString &path = m_photoPaths[slot == 2 ? 1 : 0];
    // A name from the web service is used only as a plain file name.
    const std::optional<QString> local = localDataFile(name);
    // A name that gives no local file clears both the path and the picture, so the button opens
    // nothing.
    if (!local) {
        path.clear();
        if (m_infoPanel && m_infoBar)
            m_infoPanel->setPhoto(slot, QString());
        return;
    }
    // The stored path has native separators because it is handed to openImageOrPdf. The existence
    // check and the picture keep the unconverted path.
    path = QDir::toNativeSeparators(*local);
    if (QFileInfo::exists(*local)) {
        m_infoPanel->setPhoto(slot, *local);
        return;
    }
    // The place in storage is built from the salon id and the photo name. With no storage, or no
    // path for this name, nothing is downloaded.
    const std::optional<QString> object = photoObjectPath(m_screen.session.params().idSalon(), name);
    if (!m_storage || !object)
        return; // the loading picture stays
    // The serial and the target are copied for the callback, since a newer panel may have changed
    // m_panelSerial and m_photoPaths by the time the download ends.
    const quint64 serial = m_panelSerial;
    const QString target = *local;
    QPointer<InteractionController> self(this);
    // The file is downloaded to the same local path that was checked above, so a later panel with
    // this photo finds it on disk and needs no download. If the download fails, the loading
    // picture stays.
    downloadFileFromStorage(*m_storage, *object, target, this, [self, serial, slot, target](bool ok) {
        // A late photo of an earlier panel is dropped.
        if (!ok || !self || serial != self->m_panelSerial || !self->m_infoBar)
            return;
        self->m_infoPanel->setPhoto(slot, target);
    });
}

// Both pointers are cleared at once, even if the bar is still sliding out. The empty m_infoBar is
// what makes photos arriving after this be dropped, since the serial does not change here. With no
// panel open, this does nothing visible.
void InteractionController::dismissInfoPanel()
{
    if (m_infoBar)
        m_infoBar->dismiss();
    m_infoBar = nullptr;
    m_infoPanel = nullptr;
}

// A bar that still exists but is no longer showing counts as none, so callers get either a visible
// bar or null.
SlideInBar *InteractionController::infoPanelBar() const
{
    return m_infoBar && m_infoBar->isShowing() ? m_infoBar.data() : nullptr;
}

// --- Long press and the cell menu -----------------------------------------------

void InteractionController::onLongPress(const CalendarTouch &touch, const QString &toiletteurId)
{
    // The pressed column is not taken from this argument: the cell menu asks the screen's choice
    // for the groomer when an item is clicked.
    Q_UNUSED(toiletteurId);
    const QDateTime now = m_screen.clock.now();
    // A press without a valid date selects the current time, so the selected date is never left
    // invalid here.
    m_screen.dates.setSelectedDate(touch.date.isValid() ? touch.date : now);
    if (touch.onEntry) {
        if (touch.entries.isEmpty())
            return;
        // The selection moves from the pressed point to the start of the entry. When several
        // entries lie under the press, only the first is selected and gets the menu.
        m_screen.dates.setSelectedDate(touch.entries.first().from);
        m_entryMenus->showFor(touch.entries.first());
        return;
    }
    // A time of exactly 00:00 is treated as no time slot and opens no menu. A press at 00:30
    // passes, because hour and minute must both be zero.
    if (!touch.date.isValid() || (touch.date.time().hour() == 0 && touch.date.time().minute() == 0))
        return;
    if (m_screen.host.currentTab() == MainTab::More || m_screen.host.currentSubPage() == SubPage::Rappel)
        return;
    textToastBottom(m_screen.host.widget(), weekdayAndTime(touch.date));
    showMenuCellule(touch.date);
}

void InteractionController::showMenuCellule(const QDateTime &date)
{
    // The date is kept for onClickMenuCellule, which runs later and receives only the item's
    // title.
    m_dateCellule = date;
    auto *menu = new PopupMenu;
    menu->setObjectName(QStringLiteral("cellMenu"));
    menu->backgroundColor = Theme::color(Theme::Role::BrandDeep);
    menu->lineColor = Theme::color(Theme::Role::MenuLine);
    menu->maxColumn = 3;
    MenuTextStyle style;
    style.color = Qt::white;
    style.pixelSize = 9;
    for (const CellMenuItem &item : cellMenuItems())
        menu->items.append(MenuItem(item.title, Theme::icon(item.icon, Qt::white), style));
    QPointer<InteractionController> self(this);
    // The item comes back by its title alone, and cellMenuAction turns that title into an action.
    // The titles in cellMenuItems and those it recognises must therefore stay the same.
    menu->onClickMenu = [self](const MenuItemProvider &item) {
        if (self)
            self->onClickMenuCellule(item.title);
    };
    m_cellMenu = menu;
    // The menu is anchored to a one-pixel square centred on the tap: a tap at (100, 200) gives a
    // square whose corner is at (99.5, 199.5).
    menu->show(m_screen.host.widget(), QRectF(m_screen.host.tapPosition() - QPointF(0.5, 0.5), QSizeF(1, 1)));
}

// Gives the menu only while it is shown, and null once it is closed or gone.
PopupMenu *InteractionController::cellMenu() const
{
    return m_cellMenu && m_cellMenu->isShown() ? m_cellMenu.data() : nullptr;
}

void InteractionController::onClickMenuCellule(const QString &title)
{
    // The tab and the groomer are read at the click, while the cell date dates from when the menu
    // was opened.
    const Session &s = m_screen.session;
    const MainTab tab = m_screen.host.currentTab();
    const QString toiletteur = m_screen.choice.idToiletteurColonne();
    const ParamAppInfo params = s.params();
    QWidget *w = m_screen.host.widget();
    QPointer<InteractionController> self(this);
    // Replies tested by containment, the status not looked at.
    auto savedOrError = [self](const QString &reply) {
        if (!self)
            return;
        if (reply.contains(QLatin1String("succes")))
            self->refreshAfterDayAction();
        else
            textToast(self->m_screen.host.widget(), saveErrorText(reply));
    };
    switch (cellMenuAction(title)) {
    case CellAction::None:
        break;
    // Only the calendar and boarding tabs can start a new entry here; on another tab the item does
    // nothing. The tab also decides which groomers are offered.
    case CellAction::NewCaseHoraire:
        if (tab == MainTab::Calendar || tab == MainTab::Pension)
            openNewCaseHoraire(tab == MainTab::Pension, toiletteur, m_dateCellule);
        break;
    case CellAction::Unavailable:
        openCaseNaPage(CaseNaPageArgs{.idCaseHoraire = QStringLiteral("0"),
                                      .idToiletteur = toiletteur,
                                      .dateDebut = m_dateCellule,
                                      .params = params});
        break;
    case CellAction::OpeningClosing:
        runDayAction(ouvertureFermetureRequest(m_dateCellule, params, toiletteur), savedOrError);
        break;
    case CellAction::Holidays:
        runDayAction(congeRequest(m_dateCellule, params, QStringLiteral("-4"), toiletteur), savedOrError);
        break;
    case CellAction::DayOff:
        if (tab == MainTab::Calendar || tab == MainTab::Pension)
            runDayAction(congeRequest(m_dateCellule, params, QStringLiteral("-5"), toiletteur), savedOrError);
        break;
    // Both items share one request and differ in length and type: 30 minutes with "-7" for a
    // pause, 60 minutes with "-3" for lunch.
    case CellAction::Pause:
    case CellAction::Lunch: {
        const bool pause = cellMenuAction(title) == CellAction::Pause;
        const std::optional<DayRequest> request = pauseRequest(
            m_dateCellule, pause ? 30 : 60, pause ? QStringLiteral("-7") : QStringLiteral("-3"), toiletteur);
        // No request means the length would run past midnight, as the message says: 30 minutes
        // from 23:45 would end at 00:15. It is tested here because runDayAction would stop without
        // telling the user.
        if (!request) {
            textToast(w, QStringLiteral("Impossible de dépasser minuit"));
            break;
        }
        // Unlike the other day actions, this one reloads the view in both cases; a reply naming an
        // error is shown first, as it came.
        runDayAction(request, [self](const QString &reply) {
            if (!self)
                return;
            if (reply.contains(QLatin1String("error")) || reply.contains(QLatin1String("erreur")))
                textToast(self->m_screen.host.widget(), reply);
            self->refreshAfterDayAction();
        });
        break;
    }
    case CellAction::Template:
        openHorairePage(m_dateCellule);
        break;
    case CellAction::NoteOfDay:
        runDayAction(noteJourRequest(m_dateCellule, toiletteur), [self](const QString &reply) {
            if (!self)
                return;
            if (replySucces(reply))
                self->refreshAfterDayAction();
            else
                textToast(self->m_screen.host.widget(), CaseNaRequests::refusalText(reply));
        });
        break;
    case CellAction::AttenteList:
        fillListAttenteDialog(m_dateCellule);
        break;
    case CellAction::RecomputeAvailabilities:
        // Only the word "error" marks a failure here. Any other reply reloads the view, with no
        // "succes" needed as there is for the opening and holiday actions.
        runDayAction(calculateDispoRequest(toiletteur, getDatePart(m_dateCellule)), [self](const QString &reply) {
            if (!self)
                return;
            if (reply.contains(QLatin1String("error")))
                textToast(self->m_screen.host.widget(), reply);
            else
                self->refreshAfterDayAction();
        });
        break;
    // Paste uses the selected date instead of m_dateCellule; onLongPress set it to the pressed
    // cell before opening the menu.
    case CellAction::Paste:
        pasteAt(m_screen.dates.selectedDate(), toiletteur);
        break;
    }
}

// Posts a day action and hands the reply to handle only when its text could be read. Connection
// and reading errors end here with a toast, so handlers need only judge the words of the reply.
void InteractionController::runDayAction(const std::optional<DayRequest> &request,
                                         std::function<void(const QString &reply)> handle)
{
    // Hours the settings hold that cannot be read stop the action before anything.
    if (!request)
        return;
    // Copied because the reply arrives after this call has returned, when the request passed by
    // reference may be gone.
    const bool overlay = request->overlay;
    if (overlay)
        m_screen.host.setBusy(true);
    QPointer<InteractionController> self(this);
    m_screen.webService.post(request->script, formOf(request->fields), this,
                             [self, overlay, handle](const ServiceReply &reply) {
                                 if (!self)
                                     return;
                                 // The busy state ends before the reply is examined, so no error
                                 // path below can leave the overlay on screen.
                                 if (overlay)
                                     self->m_screen.host.setBusy(false);
                                 const Result<QString> text = reply.text();
                                 if (!text) {
                                     // A failed connection and an unreadable reply get different
                                     // messages: the first the connection text, the second the
                                     // wording used for a refused save.
                                     textToast(self->m_screen.host.widget(),
                                               reply.failed() ? failureText(reply) : saveErrorText(text.error().text));
                                     return;
                                 }
                                 handle(*text);
                             });
}

// Reloads the tab shown when the reply arrives, which may not be the one the action started from.
// Tabs other than calendar and boarding reload nothing.
void InteractionController::refreshAfterDayAction()
{
    const MainTab tab = m_screen.host.currentTab();
    if (tab == MainTab::Calendar)
        m_screen.reloads.reloadCalendar();
    else if (tab == MainTab::Pension)
        m_screen.reloads.reloadPension();
}

// --- The slot clipboard -------------------------------------------------------

void InteractionController::copyToClipboard(const CalendarCaseHoraire &entry, int mode, const QString &row)
{
    // The plain form uses no icon and 12-pixel text, the same values as the defaults of
    // showClipboardBar.
    copyToClipboard(entry, mode, row, QIcon(), 12);
}

void InteractionController::copyToClipboard(const CalendarCaseHoraire &entry, int mode, const QString &row,
                                            const QIcon &icon, int textPixels)
{
    // Mode 21 marks a cut for pasteAt and paste; other modes are pasted as copies. The record is
    // copied by value, so the clipboard does not depend on the entry after this call.
    m_mode = mode;
    m_ids = entry.idCaseHoraire;
    m_record = entry.caseHoraire ? std::optional<CaseHoraire>(*entry.caseHoraire) : std::nullopt;
    // The old bar is dismissed directly. Going through dismissClipboardBar would also call
    // clearClipboard and erase the contents just stored above.
    if (m_clipboardBar)
        m_clipboardBar->dismiss();
    QPointer<InteractionController> self(this);
    m_clipboardBar = showClipboardBar(
        m_screen.host.barHost(), row,
        [self] {
            if (self)
                self->dismissClipboardBar();
        },
        icon, textPixels);
    // Swiping the bar away calls nothing, so the contents remain and can still be pasted. This
    // flag records that a bar was shown even when the bar itself has gone.
    m_clipboardBarShown = true;
}

void InteractionController::dismissClipboardBar()
{
    // The flag is tested rather than the bar pointer, so that a clipboard whose bar was swiped
    // away is still cleared. Before the first copy there is nothing to do.
    if (!m_clipboardBarShown)
        return;
    if (m_clipboardBar)
        m_clipboardBar->dismiss();
    clearClipboard();
}

// Empty ids are what pasteAt takes for an empty clipboard, so a paste after this shows the "Aucun
// RDV" message and sends nothing.
void InteractionController::clearClipboard()
{
    m_mode = 0;
    m_ids.clear();
    m_record.reset();
}

SlideInBar *InteractionController::clipboardBar() const
{
    return m_clipboardBar && m_clipboardBar->isShowing() ? m_clipboardBar.data() : nullptr;
}

void InteractionController::pasteAt(const QDateTime &when, const QString &toiletteurId)
{
    if (m_ids.trimmed().isEmpty()) {
        textToast(m_screen.host.widget(), emptyClipboard);
        return;
    }
    const bool cut = m_mode == 21;
    bool caseHoraires = false;
    if (m_record) {
        bool ok = false;
        // Only type 1 counts as an appointment: "1" or " 1 " passes, while "-3", text that is not
        // a number or a missing record takes the other pair of scripts.
        caseHoraires = m_record->typeCase().trimmed().toInt(&ok) == 1 && ok;
    }
    if (caseHoraires) {
        QString ids = m_ids;
        // The appointment scripts get a list with at least one separator: "42" becomes "42;",
        // while "42;43" is sent unchanged.
        if (!ids.contains(QLatin1Char(';')))
            ids += QLatin1Char(';');
        paste(cut ? QStringLiteral("cutCaseHoraireRDV.php") : QStringLiteral("copyCaseHoraireRDV_V1.php"),
              QStringLiteral("idsCaseHoraire"), ids, when, toiletteurId);
    } else {
        // These scripts take one id under another field name. It comes from the record when there
        // is one, otherwise from the copied ids.
        paste(cut ? QStringLiteral("cutCaseHoraireNA.php") : QStringLiteral("copyCaseHoraireNA_V1.php"),
              QStringLiteral("idCaseHoraire"), m_record ? m_record->idCaseHoraire() : m_ids, when, toiletteurId);
    }
}

// Sends what is pasted, the day, the start time and the groomer to the chosen script. Cut and copy
// differ only by the script and by what happens to the clipboard after success.
void InteractionController::paste(const QString &script, const QString &idField, const QString &ids,
                                  const QDateTime &when, const QString &toiletteurId)
{
    const Form form = formOf({{idField, ids},
                              {QStringLiteral("dateJour"), getDatePart(when)},
                              {QStringLiteral("hreDebut"), pasteHours(when.time())},
                              {QStringLiteral("idToiletteur"), toiletteurId}});
    QPointer<InteractionController> self(this);
    m_screen.webService.post(script, form, this, [self](const ServiceReply &reply) {
        if (!self)
            return;
        const Result<QString> text = reply.text();
        if (!text) {
            // The clipboard stays: the paste can be tried again.
            textToast(self->m_screen.host.widget(), failureText(reply));
            return;
        }
        // A refusal is shown in the service's own words, and the contents stay for another
        // attempt, as after a connection error.
        if (!text->contains(QLatin1String("succes"))) {
            textToast(self->m_screen.host.widget(), *text);
            return;
        }
        self->refreshAfterDayAction();
        // A cut is pasted once.
        if (self->m_mode == 21)
            self->dismissClipboardBar();
    });
}

// --- The list dialog ---------------------------------------------------------

QDialog *InteractionController::listDialog() const
{
    return m_listDialog;
}

void InteractionController::fillListCaseHoraireDialog(const QString &ids, const QString &date, int mode)
{
    // The screen is busy until the reply, which ends that state before looking at the records, so
    // a failed load does not leave it set.
    m_screen.host.setBusy(true);
    QPointer<InteractionController> self(this);
    m_screen.webService.post(QStringLiteral("getCaseHoraireByIdsV2.php"), formOf({{QStringLiteral("ids"), ids}}), this,
                             [self, date, mode](const ServiceReply &reply) {
                                 if (!self)
                                     return;
                                 self->m_screen.host.setBusy(false);
                                 const Result<QList<CaseHoraire>> records = strictLoad<CaseHoraire>(reply);
                                 if (!records) {
                                     // The rows of the last list stay as they were.
                                     textToast(self->m_screen.host.widget(), loadFailureText(reply, records.error()));
                                     return;
                                 }
                                 // The rows and the mode are stored in members because
                                 // openListCaseHorairePage takes only the title and reads the rest
                                 // from them.
                                 self->m_listRows = *records;
                                 self->m_listMode = mode;
                                 QString title;
                                 // Modes 888 and 734 give a cancellation title and 777 an
                                 // appointment title, each with the date on a second line. Any
                                 // other mode keeps the new rows but opens no dialog.
                                 if (mode == 888 || mode == 734)
                                     title = QStringLiteral("Annulation\n") + date;
                                 else if (mode == 777)
                                     title = QStringLiteral("RDV\n") + date;
                                 else
                                     return;
                                 self->openListCaseHorairePage(title);
                             });
}

void InteractionController::closeListDialog()
{
    if (!m_listDialog)
        return;
    m_listDialog->close();
    // Deletion is deferred because this can run from a click on one of the dialog's own buttons,
    // which must not be destroyed during its signal. The pointer is cleared at once so that a
    // second call does nothing.
    m_listDialog->deleteLater();
    m_listDialog = nullptr;
}

void InteractionController::openListCaseHorairePage(const QString &title)
{
    // At most one list dialog exists at a time; opening another closes the previous one first.
    closeListDialog();
    QWidget *host = m_screen.host.widget();
    auto *dialog = new QDialog(host->window());
    dialog->setObjectName(QStringLiteral("listCaseHoraireDialog"));
    // The window title takes only the part before the line break: "RDV\n" followed by a date gives
    // "RDV". The heading inside shows both lines.
    dialog->setWindowTitle(title.section(QLatin1Char('\n'), 0, 0));
    Theme::setLook(dialog, "panelDialog");
    m_listDialog = dialog;

    auto *layout = new QVBoxLayout(dialog);
    auto *top = new QHBoxLayout;
    auto *heading = new QLabel(title, dialog);
    heading->setObjectName(QStringLiteral("listDialogTitle"));
    // Plain text keeps Qt from guessing the format and reading characters in the title as markup.
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    Theme::setLook(heading, "dialogHeading");
    auto *close = new QToolButton(dialog);
    close->setObjectName(QStringLiteral("listDialogClose"));
    close->setIcon(dialog->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    top->addWidget(heading, 1);
    top->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(top);

    QPointer<InteractionController> self(this);
    CaseHoraireListDialogArgs args;
    args.records = m_listRows;
    args.mode = m_listMode;
    args.listStatutInfo = m_screen.host.listStatutInfo();
    args.mapApp = MainPrefs::mapApp.read(Preferences::shared());
    args.host = host;
    args.closeDialog = [self] {
        if (self)
            self->closeListDialog();
    };
    args.openCaseHoraire = [self](const CaseHoraire &record) {
        if (self)
            self->openListedCaseHoraire(record);
    };
    args.openClient = [self](const QString &idClient) {
        if (self)
            self->openClientPage(ClientPageArgs{.idClient = idClient, .params = self->m_screen.session.params()});
    };
    args.openAnimal = [self](const QString &idAnimal, const QString &idClient) {
        if (self)
            self->openAnimalPage(AnimalPageArgs{.idAnimal = idAnimal,
                                                .idClient = idClient,
                                                .toiletteurs = self->m_screen.session.toiletteurs().withTous(),
                                                .params = self->m_screen.session.params()});
    };
    // Follows the same rule as refreshAfterDayAction: the tab open at that moment decides which
    // view is reloaded.
    args.refresh = [self] {
        if (!self)
            return;
        if (self->m_screen.host.currentTab() == MainTab::Calendar)
            self->m_screen.reloads.reloadCalendar();
        else if (self->m_screen.host.currentTab() == MainTab::Pension)
            self->m_screen.reloads.reloadPension();
    };
    QWidget *rows = m_screen.pages.make(m_screen.session, args);
    // Parenting the rows to the dialog makes them go with it when closeListDialog deletes it.
    rows->setParent(dialog);
    rows->setObjectName(QStringLiteral("listDialogRows"));
    layout->addWidget(rows, 1);

    auto *fermer = new QPushButton(QStringLiteral("fermer"), dialog);
    fermer->setObjectName(QStringLiteral("listDialogFermer"));
    fermer->setMinimumHeight(40);
    Theme::setLook(fermer, "closeBar");
    layout->addWidget(fermer);

    // The close icon and a click beside the dialog leave the busy state
    // alone; "fermer" ends it.
    const auto closeOnly = [self] {
        if (self)
            self->closeListDialog();
    };
    QObject::connect(close, &QToolButton::clicked, this, closeOnly);
    QObject::connect(fermer, &QPushButton::clicked, this, [self] {
        if (!self)
            return;
        // The dialog is closed before the busy state ends, so the screen becomes usable only once
        // the list is gone.
        self->closeListDialog();
        self->m_screen.host.setBusy(false);
    });
    // The dialog gets half the window's width and two thirds of its height, but at least 420 by
    // 360. A 1200 by 900 window gives 600 by 600; an 800 by 500 one gives 420 by 360, since 400
    // and 333 are below the minimums.
    auto *backdrop = new ModalBackdrop(
        host, dialog,
        QSize(std::max(420, host->window()->width() / 2), std::max(360, host->window()->height() * 2 / 3)));
    QObject::connect(backdrop, &ModalBackdrop::outsideClicked, this, closeOnly);
    backdrop->present();
}

void InteractionController::openListedCaseHoraire(const CaseHoraire &record)
{
    // The busy state is ended here because opening a row does not go through "fermer", the button
    // that otherwise ends it.
    m_screen.host.setBusy(false);
    const Session &s = m_screen.session;
    // A boarding stay opens among the boarding groomers on the shown day.
    const bool stay = record.nomToiletteur() == QLatin1String("pension");
    // An ordinary row opens at the start of the entry tapped to get the list, kept by applyTap. A
    // boarding stay replaces it with the displayed day, or with the current time when that day is
    // invalid.
    QDateTime start = m_listEntryStart;
    if (stay) {
        const QDateTime shown = m_screen.dates.displayDate();
        start = shown.isValid() ? shown : m_screen.clock.now();
    }
    // The groomer comes from the record, not from a tapped column, since a list row has none. The
    // client list is passed empty here, unlike in the other openings of this page.
    openCaseHorairePage(CaseHorairePageArgs{.idCaseHoraire = record.idCaseHoraire(),
                                            .listClientInfo = {},
                                            .toiletteurs = s.toiletteursOfferts(stay),
                                            .idToiletteur = record.idToiletteur(),
                                            .start = start,
                                            .params = s.params(),
                                            .idAttente = QStringLiteral("0"),
                                            .idClient = m_screen.choice.chosenIdClient(),
                                            .nomAnimal = m_screen.choice.chosenNomAnimal(),
                                            .codeSoins = m_screen.choice.chosenCodeSoins()});
}

// --- The waiting list and the client panel ---------------------------------------

void InteractionController::showMenuListeAttente(const CaseHoraire &record)
{
    m_attenteList->showMenu(record);
}

void InteractionController::fillListAttenteDialog(const QDateTime &start)
{
    m_attenteList->open(start);
}

void InteractionController::openListClientPage()
{
    m_clientPanel->openListClientPage();
}

// The client panel is asked first, and its answer decides: the screen's choice drops the proposal
// only when the panel returns false, so one call never removes it from both.
void InteractionController::dropProposedAvailability(const CaseHoraire &availability)
{
    // Proposals shown without the panel's list leave the screen's alone.
    if (!m_clientPanel->dropAvailability(availability))
        m_screen.choice.dropProposedAvailability(availability);
}
