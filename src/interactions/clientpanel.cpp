/*
 * Lets the user find a client in a selection dialog and then keeps that client in a bar with the
 * appointments, services and next availabilities. The model holds the search and the chosen
 * client; this class draws them and passes clicks back. A chosen result closes the dialog and goes
 * to the model, whose panelReady signal builds the bar and whose panelClosed signal removes it.
 * The dialog and the bar belong to the main window's widgets and not to this object, so they are
 * watched through guarded pointers and taken down explicitly. When a bar is removed from code, its
 * signals are cut first, so that only a closing by the user makes the model drop the client.
 */
#include "interactions/clientpanel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "foundation/io/links.h"
#include "foundation/service/session.h"
#include "foundation/settings/mainpreferences.h"
#include "foundation/settings/preferences.h"
#include "foundation/shell/calendarinteractions.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/widgets/modalbackdrop.h"
#include "platform/widgets/slideinbar.h"
#include "platform/widgets/tilelist.h"
#include "platform/widgets/tilemenu.h"

namespace
{

const QColor accent = Theme::color(Theme::Role::Secondary);

// The object name is how the label can be found again from outside, since no pointer to it is
// kept.
QLabel *whiteLabel(const QString &text, const QString &name, bool bold, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setObjectName(name);
    Theme::setLook(label, bold ? "panelTextBold" : "panelText");
    return label;
}

QToolButton *panelButton(QWidget *parent, const QIcon &icon, const QString &tip, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(QSize(28, 28));
    button->setToolTip(tip);
    return button;
}

} // namespace

// The model's host is the main screen, reached through its port.
class ClientPanel::ScreenHost : public ClientPanelHost
{
public:
    // The screen description is copied, so the argument itself need not outlive the constructor.
    // Each override only forwards, which leaves the model without any direct tie to the main
    // screen.
    explicit ScreenHost(const CalendarScreen &screen) : m_screen(screen) {}

    Session &session() override { return m_screen.session; }
    WebService &webService() override { return m_screen.webService; }
    QString chosenCodeSoins() const override { return m_screen.choice.chosenCodeSoins(); }
    void setChosenCodeSoins(const QString &code) override { m_screen.choice.setChosenCodeSoins(code); }
    void setChosenClient(const AnimalClientInfo &client) override { m_screen.choice.setChosenClient(client); }
    void setAvailabilities(const QList<CaseHoraire> &availabilities) override
    {
        m_screen.choice.setAvailabilities(availabilities);
    }
    QList<QDate> visibleDates() const override { return m_screen.dates.visibleDates(); }
    QDateTime dateDebut() const override { return m_screen.dates.dateDebut(); }
    QString idToiletteur() const override { return m_screen.choice.idToiletteur(); }
    void selectToiletteur(const QString &name, const QString &id) override
    {
        m_screen.choice.selectToiletteur(name, id);
    }
    void setToiletteur(const QString &name, const QString &id) override { m_screen.choice.setToiletteur(name, id); }
    void showDateInCalendars(const QDateTime &date) override { m_screen.dates.showDateInCalendars(date); }
    void setBusy(bool busy) override { m_screen.host.setBusy(busy); }
    void reloadCalendar() override { m_screen.reloads.reloadCalendar(); }
    void dismissClientPanel() override { m_screen.choice.dismissClientPanel(); }

private:
    CalendarScreen m_screen;
};

// The model is built on *m_host and keeps using it, so the host has to be created before the model
// and destroyed after it.
ClientPanel::ClientPanel(const CalendarScreen &screen, CalendarInteractions &openers, QObject *parent)
    : QObject(parent), m_screen(screen), m_openers(openers), m_host(std::make_unique<ScreenHost>(screen)),
      m_model(std::make_unique<ClientPanelModel>(*m_host))
{
    ClientPanelModel *model = m_model.get();
    connect(model, &ClientPanelModel::searchChanged, this, &ClientPanel::redrawDialog);
    // A failed search is reported over the dialog while it is open, since a message on the screen
    // beneath could be hidden by it; otherwise the main screen shows it.
    connect(model, &ClientPanelModel::searchFailed, this, [this](const QString &text) {
        textToast(m_dialog ? static_cast<QWidget *>(m_dialog) : m_screen.host.widget(), text);
    });
    // This message goes to the main screen because chooseResult has closed the dialog before the
    // panel is requested.
    connect(model, &ClientPanelModel::panelFailed, this,
            [this](const QString &text) { textToast(m_screen.host.widget(), text); });
    connect(model, &ClientPanelModel::panelReady, this, &ClientPanel::showBar);
    connect(model, &ClientPanelModel::panelClosed, this, &ClientPanel::closeBar);
}

ClientPanel::~ClientPanel()
{
    // The model is silenced first, so that nothing it emits during the teardown can redraw the
    // dialog or build a new bar on a half-destroyed object.
    m_model->disconnect(this);
    if (m_bar) {
        // The bar may outlive this object while it goes away, so its signals are cut before it is
        // dismissed.
        m_bar->disconnect(this);
        m_bar->dismiss();
    }
    // The dialog's parent is the main window, so it would otherwise stay open after this object is
    // gone.
    if (m_dialog)
        delete m_dialog.data();
}

// A bar that exists but is no longer showing counts as no bar, so callers must be ready for null
// even between panelReady and panelClosed.
SlideInBar *ClientPanel::bar() const
{
    return m_bar && m_bar->isShowing() ? m_bar.data() : nullptr;
}

// --- The selection dialog ---------------------------------------------------

void ClientPanel::closeDialog()
{
    // May be called with no dialog open; openListClientPage relies on this when it clears away an
    // earlier one.
    if (!m_dialog)
        return;
    m_dialog->close();
    // Deletion is put off because this often runs inside a click of one of the dialog's own
    // buttons, and deleting at once would destroy the sender during its signal.
    m_dialog->deleteLater();
    m_dialog = nullptr;
    // These widgets are children of the dialog and go with it. They are cleared together with
    // m_dialog, so testing m_dialog is enough for redrawDialog.
    m_field = nullptr;
    m_clearButton = nullptr;
    m_results = nullptr;
    m_spinner = nullptr;
}

void ClientPanel::openListClientPage()
{
    closeDialog();
    // Resets the search while m_dialog is still null, so a searchChanged emitted right away draws
    // nothing. The redrawDialog call further down then shows whatever state the model has reached.
    m_model->search(QString());
    QWidget *host = m_screen.host.widget();
    auto *dialog = new QDialog(host->window());
    dialog->setObjectName(QStringLiteral("clientSelectionDialog"));
    dialog->setWindowTitle(QStringLiteral("Sélectionner un client"));
    Theme::setLook(dialog, "panelDialog");
    m_dialog = dialog;

    auto *layout = new QVBoxLayout(dialog);
    auto *top = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Sélectionner un client"), dialog);
    title->setObjectName(QStringLiteral("clientDialogTitle"));
    title->setAlignment(Qt::AlignCenter);
    Theme::setLook(title, "dialogHeading");
    auto *close = new QToolButton(dialog);
    close->setObjectName(QStringLiteral("clientDialogClose"));
    close->setIcon(dialog->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    top->addWidget(title, 1);
    top->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(top);

    auto *search = new QHBoxLayout;
    m_field = new QLineEdit(dialog);
    m_field->setObjectName(QStringLiteral("clientSearchField"));
    m_field->setPlaceholderText(QStringLiteral("Recherche client"));
    m_field->setFrame(false);
    m_field->addAction(Theme::scalableIcon(Theme::Icon::Search, accent), QLineEdit::LeadingPosition);
    m_clearButton = new QToolButton(dialog);
    m_clearButton->setObjectName(QStringLiteral("clientSearchClear"));
    m_clearButton->setToolTip(QStringLiteral("Effacer"));
    m_clearButton->setAutoRaise(true);
    // Without focus of its own, the button leaves the cursor in the field, and the user can type a
    // new search straight after clearing.
    m_clearButton->setFocusPolicy(Qt::NoFocus);
    m_clearButton->setIcon(Theme::icon(Theme::Icon::HighlightOff, accent));
    m_clearButton->hide();
    search->addWidget(m_field, 1);
    search->addWidget(m_clearButton);
    layout->addLayout(search);

    m_results = new TileListView(dialog);
    m_results->setObjectName(QStringLiteral("clientResults"));
    layout->addWidget(m_results, 1);
    m_spinner = new QLabel(QStringLiteral("Recherche en cours…"), dialog);
    m_spinner->setObjectName(QStringLiteral("clientSearchSpinner"));
    m_spinner->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_spinner, 1);

    auto *fermer = new QPushButton(QStringLiteral("fermer"), dialog);
    fermer->setObjectName(QStringLiteral("clientDialogFermer"));
    fermer->setMinimumHeight(40);
    fermer->setAutoDefault(false); // Enter in the field searches
    fermer->setFixedWidth(std::max(120, clientDialogWidth(host->window()->width())));
    Theme::setLook(fermer, "closeBar");
    layout->addWidget(fermer, 0, Qt::AlignHCenter);

    // The slots below hold a guarded pointer and test it before use, because an action they start
    // may end this object.
    QPointer<ClientPanel> self(this);
    // Typing alone asks nothing; Enter searches.
    connect(m_field, &QLineEdit::returnPressed, this, [self] {
        if (self && self->m_field)
            self->search(self->m_field->text());
    });
    connect(m_clearButton, &QToolButton::clicked, this, [self] {
        if (!self || !self->m_field)
            return;
        // The search runs while the field still has its old text, so a redraw it causes would show
        // the clear button again. That is why the field is emptied and the button hidden
        // afterwards; no slot here follows changes of the text.
        self->search(QString());
        self->m_field->clear();
        self->m_clearButton->hide();
    });
    connect(m_results, &TileListView::tileClicked, this, [self](int row) {
        if (self)
            self->chooseResult(row);
    });
    // A tile can report several buttons by id; only "menu" opens the entry menu, at the rectangle
    // of the button pressed.
    connect(m_results, &TileListView::buttonClicked, this, [self](int row, const QString &id, const QRect &rect) {
        if (self && id == QLatin1String("menu"))
            self->openResultMenu(row, rect);
    });
    // Neither way out waits for a search still running.
    auto leave = [self] {
        if (!self)
            return;
        self->m_model->cancelSearch();
        self->closeDialog();
    };
    connect(close, &QToolButton::clicked, this, leave);
    connect(fermer, &QPushButton::clicked, this, leave);
    // Sets the first visible state before the dialog is presented, so the waiting text and the
    // result list do not appear together.
    redrawDialog();
    // 1000 wide, or the window's width where it is narrower.
    auto *backdrop = new ModalBackdrop(host, dialog, QSize(1000, std::max(420, host->window()->height() * 3 / 4)));
    connect(backdrop, &ModalBackdrop::outsideClicked, this, leave);
    backdrop->present();
    // Focus is set after the dialog is presented, so the user can type without clicking the field
    // first.
    m_field->setFocus();
}

void ClientPanel::redrawDialog()
{
    // The model can report a change when no dialog is open, for instance during the reset in
    // openListClientPage.
    if (!m_dialog)
        return;
    // The waiting text and the list have the same stretch and are shown in turn, so one takes the
    // other's space and the layout keeps its shape.
    m_spinner->setVisible(m_model->isSearching());
    m_results->setVisible(!m_model->isSearching());
    // The limit is 600: a dialog width of 599 gets narrow tiles, 600 gets wide ones. It is read
    // anew at each redraw, so a resized window counts from the next change on.
    const bool wide = clientDialogWidth(m_screen.host.widget()->window()->width()) > 599;
    QList<Tile> tiles;
    // Tiles keep the order of the results, which is what lets a clicked row serve as an index into
    // them.
    for (const AnimalClientInfo &r : m_model->results())
        tiles.append(clientResultTile(r, wide));
    m_results->setTiles(tiles);
    // The clear button follows the text the results were searched with.
    m_clearButton->setVisible(!m_field->text().isEmpty());
}

void ClientPanel::search(const QString &text)
{
    m_model->search(text);
}

void ClientPanel::chooseResult(int row)
{
    // The row comes from the drawn tiles while the results belong to the model, so it is checked
    // against the current list before use.
    if (row < 0 || row >= m_model->results().size())
        return;
    // Copied, not referenced: closing the dialog and starting the panel may change the model's
    // results.
    const AnimalClientInfo record = m_model->results().at(row);
    closeDialog();
    m_model->showPanel(record);
}

void ClientPanel::openResultMenu(int row, const QRect &rect)
{
    if (row < 0 || row >= m_model->results().size() || !m_dialog)
        return;
    // The menu stays open while the results can change, so its handler carries its own copy of the
    // record and does not look the row up again.
    const AnimalClientInfo r = m_model->results().at(row);
    QPointer<ClientPanel> self(this);
    popupTileMenu(m_dialog, rect, clientResultMenu(r), [self, r](const QString &value) {
        if (!self)
            return;
        // Read when an item is chosen, not when the menu opens, so a page gets the parameters in
        // force at that moment.
        const ParamAppInfo params = self->m_screen.session.params();
        // The mail and map choices leave the dialog open for further use. The two page choices
        // close it first, so the page does not open beneath it.
        if (value == QLatin1String("courriel")) {
            mailtoMultiPlatform(QStringLiteral("Bonjour ") + r.prenomClient(), r.courriel());
        } else if (value == QLatin1String("itineraire")) {
            showDirection(r.adresseDep(), MainPrefs::mapApp.read(Preferences::shared()), self->m_screen.host.widget());
        } else if (value == QLatin1String("ficheClient")) {
            self->closeDialog();
            self->m_openers.openClientPage(ClientPageArgs{.idClient = r.idClient(), .params = params});
        } else if (value == QLatin1String("ficheAnimal")) {
            self->closeDialog();
            self->m_openers.openAnimalPage(
                AnimalPageArgs{.idAnimal = r.idAnimal(),
                               .idClient = r.idClient(),
                               .toiletteurs = self->m_screen.session.toiletteurs().withTous(),
                               .params = params});
        }
        // "Appeler" and "SMS": the program has no telephone or messaging link.
    });
}

// --- The panel ------------------------------------------------------------------

void ClientPanel::popupTiles(QToolButton *anchor, const QList<Tile> &tiles, const QString &name,
                             std::function<void(int)> chosen)
{
    // The button owns the menu, so a menu still open goes away if the panel is rebuilt.
    auto *menu = new QMenu(anchor);
    menu->setObjectName(name);
    // Each click builds a new menu; deleting it on close keeps old ones from piling up under the
    // button.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto *list = new TileListView(menu);
    list->setObjectName(name + QStringLiteral("Tiles"));
    list->setTiles(tiles);
    list->setFixedWidth(400);
    // The list takes the height of its tiles, each counted as at least 48, plus 4, within 48 to
    // 480. Three tiles of 60 give 184; twelve give 724, cut to 480; no tiles give 48.
    int height = 0;
    for (int i = 0; i < list->tileCount(); ++i)
        height += std::max(48, list->tileRect(i).height());
    list->setFixedHeight(std::clamp(height + 4, 48, 480));
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(list);
    menu->addAction(action);
    QPointer<QMenu> guard(menu);
    // The menu closes before the choice is passed on, because the choice may rebuild the panel
    // that holds the button and its menu.
    connect(list, &TileListView::tileClicked, menu, [guard, chosen](int row) {
        if (guard)
            guard->close();
        // An empty function is allowed and makes the list read-only: a click then just closes it,
        // as with the appointments.
        if (chosen)
            chosen(row);
    });
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

// Texts and layout are fixed when the content is built, and nothing in it follows the model or the
// window. A new service, client or orientation shows only once showBar builds new content.
QWidget *ClientPanel::panelContent(QWidget *parent)
{
    QWidget *host = m_screen.host.widget();
    // A square window counts as landscape. showBar makes the same test to decide about the bar's
    // own close button, so the two must be changed together.
    const bool landscape = host->window()->width() >= host->window()->height();
    const QString code = m_screen.choice.chosenCodeSoins();
    const AnimalClientInfo &r = m_model->client();

    auto *content = new QWidget(parent);
    content->setObjectName(QStringLiteral("clientPanelContent"));
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 5, 16, 5);

    QToolButton *rdv = panelButton(content, Theme::scalableIcon(Theme::Icon::Schedule, Qt::white),
                                   QStringLiteral("RDV"), QStringLiteral("panelRdvButton"));
    QToolButton *service = panelButton(content, Theme::icon(Theme::Icon::ArrowDropDown, Qt::white),
                                       QStringLiteral("Toiletteur"), QStringLiteral("panelServiceButton"));
    QToolButton *dispo = panelButton(content, Theme::scalableIcon(Theme::Icon::CalendarToday, accent),
                                     QStringLiteral("Prochaines dispos"), QStringLiteral("panelDispoButton"));

    auto *names = new QVBoxLayout;
    names->addWidget(whiteLabel(r.prenomClient() + QLatin1Char(' ') + r.nomClient(), QStringLiteral("panelClientName"),
                                false, content));
    // Landscape puts animal and breed on one line, as "Rex (Caniche) "; portrait swaps them over
    // two lines, "Caniche" above "(Rex)", to save width.
    names->addWidget(whiteLabel(landscape ? r.nomAnimal() + QStringLiteral(" (") + r.nomRace() + QStringLiteral(") ")
                                          : r.nomRace() + QStringLiteral("\n(") + r.nomAnimal() + QLatin1Char(')'),
                                QStringLiteral("panelAnimal"), true, content));
    names->addWidget(
        whiteLabel(floatToTimeFormat(m_model->estimatedTime()), QStringLiteral("panelTime"), true, content));
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(
        whiteLabel(QLatin1Char('[') + code + QLatin1Char(']'), QStringLiteral("panelCode"), true, content));
    codeRow->addWidget(service);

    row->addWidget(rdv, 1);
    if (landscape) {
        row->addLayout(names, 3);
        row->addLayout(codeRow, 2);
        row->addWidget(dispo, 1);
        QToolButton *effacer = panelButton(content, Theme::icon(Theme::Icon::HighlightOff, accent),
                                           QStringLiteral("Effacer"), QStringLiteral("panelEffacer"));
        row->addWidget(effacer);
        QPointer<ClientPanel> self(this);
        // This calls clear on the model, whereas the bar's own close button goes through dismiss.
        connect(effacer, &QToolButton::clicked, this, [self] {
            if (self)
                self->m_model->clear();
        });
    } else {
        // In portrait the names stand centred between the buttons; the alignment is set on each
        // item, as the labels would otherwise fill the column from the left.
        for (int i = 0; i < names->count(); ++i)
            names->itemAt(i)->setAlignment(Qt::AlignHCenter);
        row->addLayout(names, 3);
        auto *right = new QVBoxLayout;
        right->addLayout(codeRow);
        right->addWidget(dispo);
        row->addLayout(right, 3);
    }

    QPointer<ClientPanel> self(this);
    // The tiles are made at the click, so they show the model's appointments of that moment and
    // not those known when the bar was built.
    connect(rdv, &QToolButton::clicked, this, [self, rdv] {
        if (!self)
            return;
        QList<Tile> tiles;
        for (const CaseHoraire &c : self->m_model->caseHoraires())
            tiles.append(panelCaseHoraireTile(c));
        self->popupTiles(rdv, tiles, QStringLiteral("panelRdvMenu"), {});
    });
    connect(service, &QToolButton::clicked, this, [self, service] {
        if (!self)
            return;
        auto *menu = new QMenu(service);
        menu->setObjectName(QStringLiteral("panelServiceMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The service code travels in the action's data, so the choice does not depend on the
        // label, which plainActionText may have altered for display.
        for (const SoinsInfo &s : self->m_model->services())
            menu->addAction(plainActionText(s.codeSoins()))->setData(s.codeSoins());
        connect(menu, &QMenu::triggered, self, [self](QAction *action) {
            if (self)
                self->m_model->chooseService(action->data().toString());
        });
        menu->popup(service->mapToGlobal(QPoint(0, service->height())));
    });
    // The tiles follow the order of the model's availabilities, so the clicked row can be handed
    // to chooseAvailability as it is.
    connect(dispo, &QToolButton::clicked, this, [self, dispo] {
        if (!self)
            return;
        QList<Tile> tiles;
        for (const CaseHoraire &a : self->m_model->availabilities())
            tiles.append(availabilityTile(a));
        self->popupTiles(dispo, tiles, QStringLiteral("panelDispoMenu"), [self](int row) {
            if (self)
                self->m_model->chooseAvailability(row);
        });
    });
    return content;
}

void ClientPanel::showBar()
{
    // The bar it replaces goes without forgetting the client.
    if (m_bar) {
        // The link is cut before dismissing, so the old bar cannot report back while its successor
        // is being built.
        m_bar->disconnect(this);
        m_bar->dismiss();
    }
    // Over the body, never over the bottom navigation.
    auto *bar = new SlideInBar(m_screen.host.barHost());
    bar->setObjectName(QStringLiteral("clientPanelBar"));
    QWidget *host = m_screen.host.widget();
    if (host->window()->width() >= host->window()->height()) {
        // Landscape: "Effacer" stands for the bar's own close.
        if (auto *own = bar->findChild<QToolButton *>(QStringLiteral("slideInBarClose")))
            own->hide();
    }
    // The bar becomes the parent of the content, so buttons, labels and any open menu are freed
    // with it.
    bar->setContent(panelContent(bar));
    QPointer<ClientPanel> self(this);
    // Only the user's own closing forgets the client.
    connect(bar, &SlideInBar::dismissed, this, [self](SlideInBar::DismissReason reason) {
        if (self && reason == SlideInBar::DismissReason::User)
            self->m_model->dismiss();
    });
    // From here bar() can see the new bar, though it still returns null until showBar has made it
    // visible.
    m_bar = bar;
    bar->showBar();
}

// Runs when the model reports the panel closed. Cutting the signals first keeps the bar's own
// dismissal from calling back into the model that started it.
void ClientPanel::closeBar()
{
    if (m_bar) {
        m_bar->disconnect(this);
        m_bar->dismiss();
    }
    m_bar = nullptr;
}

bool ClientPanel::dropAvailability(const CaseHoraire &availability)
{
    return m_model->dropAvailability(availability);
}

// Only tells the model; the bar is not touched here but goes when panelClosed reaches closeBar.
void ClientPanel::dismiss()
{
    m_model->dismiss();
}
