#include "interactions/clientpanel.h"

#include "interactions/loadfailure.h"

#include "foundation/io/links.h"
#include "foundation/requests/clientrequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/settings/mainpreferences.h"
#include "foundation/settings/preferences.h"
#include "foundation/shell/calendarinteractions.h"
#include "foundation/text/accents.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/toast.h"
#include "platform/widgets/modalbackdrop.h"
#include "platform/widgets/slideinbar.h"
#include "platform/widgets/tilelist.h"
#include "platform/widgets/tilemenu.h"
#include "foundation/ui/theme.h"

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

namespace
{

const QColor accent = Theme::color(Theme::Role::Secondary);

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

bool sameSlot(const CaseHoraire &a, const CaseHoraire &b)
{
    return a.idCaseHoraire() == b.idCaseHoraire() && a.idToiletteur() == b.idToiletteur() &&
           a.dateJour() == b.dateJour() && a.hreDebut() == b.hreDebut();
}

} // namespace

// What one panel build has loaded so far; it replaces the panel's lists only
// once the three loads went through.
struct ClientPanel::Build {
    quint64 serial = 0;
    AnimalClientInfo record;
    QList<CaseHoraire> caseHoraires;
    QList<SoinsInfo> services;
    PanelService service;
    QList<CaseHoraire> dispo;
};

ClientPanel::ClientPanel(CalendarScreen &screen, CalendarInteractions &openers, QObject *parent)
    : QObject(parent), m_screen(screen), m_openers(openers)
{
}

ClientPanel::~ClientPanel()
{
    if (m_bar) {
        m_bar->disconnect(this);
        m_bar->dismiss();
    }
    if (m_dialog)
        delete m_dialog.data();
}

SlideInBar *ClientPanel::bar() const
{
    return m_bar && m_bar->isShowing() ? m_bar.data() : nullptr;
}

// --- The selection dialog ---------------------------------------------------

void ClientPanel::closeDialog()
{
    if (!m_dialog)
        return;
    m_dialog->close();
    m_dialog->deleteLater();
    m_dialog = nullptr;
    m_field = nullptr;
    m_clearButton = nullptr;
    m_results = nullptr;
    m_spinner = nullptr;
}

void ClientPanel::openListClientPage()
{
    closeDialog();
    fillClientDialog(QString());
    QWidget *host = m_screen.widget();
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

    QPointer<ClientPanel> self(this);
    // Typing alone asks nothing; Enter searches.
    connect(m_field, &QLineEdit::returnPressed, this, [self] {
        if (self && self->m_field)
            self->fillClientDialog(self->m_field->text());
    });
    connect(m_clearButton, &QToolButton::clicked, this, [self] {
        if (!self || !self->m_field)
            return;
        self->fillClientDialog(QString());
        self->m_field->clear();
        self->m_clearButton->hide();
    });
    connect(m_results, &TileListView::tileClicked, this, [self](int row) {
        if (self)
            self->chooseResult(row);
    });
    connect(m_results, &TileListView::buttonClicked, this, [self](int row, const QString &id, const QRect &rect) {
        if (self && id == QLatin1String("menu"))
            self->openResultMenu(row, rect);
    });
    // Neither way out waits for a search still running.
    auto leave = [self] {
        if (!self)
            return;
        ++self->m_searchSerial;
        self->m_searching = false;
        self->closeDialog();
    };
    connect(close, &QToolButton::clicked, this, leave);
    connect(fermer, &QPushButton::clicked, this, leave);
    redrawDialog();
    // 1000 wide, or the window's width where it is narrower.
    auto *backdrop = new ModalBackdrop(host, dialog, QSize(1000, std::max(420, host->window()->height() * 3 / 4)));
    connect(backdrop, &ModalBackdrop::outsideClicked, this, leave);
    backdrop->present();
    m_field->setFocus();
}

void ClientPanel::redrawDialog()
{
    if (!m_dialog)
        return;
    m_spinner->setVisible(m_searching);
    m_results->setVisible(!m_searching);
    const bool wide = clientDialogWidth(m_screen.widget()->window()->width()) > 599;
    QList<Tile> tiles;
    for (const AnimalClientInfo &r : std::as_const(m_found))
        tiles.append(clientResultTile(r, wide));
    m_results->setTiles(tiles);
    // The clear button follows the text the results were searched with.
    m_clearButton->setVisible(!m_field->text().isEmpty());
}

void ClientPanel::fillClientDialog(const QString &text)
{
    const quint64 serial = ++m_searchSerial;
    if (text.isEmpty()) {
        m_searching = false;
        m_found.clear();
        redrawDialog();
        return;
    }
    m_searching = true;
    redrawDialog();
    QPointer<ClientPanel> self(this);
    m_screen.webService().post(QStringLiteral("searchAnimalClient.php"),
                               m_screen.session().form({{QStringLiteral("search"), removeAccent(text)}}), this,
                               [self, serial](const ServiceReply &reply) {
                                   if (!self || serial != self->m_searchSerial)
                                       return;
                                   self->m_searching = false;
                                   const Result<QList<AnimalClientInfo>> found = strictLoad<AnimalClientInfo>(reply);
                                   if (!found) {
                                       // The results of the last search stay.
                                       textToast(self->m_dialog ? static_cast<QWidget *>(self->m_dialog)
                                                                : self->m_screen.widget(),
                                                 loadFailureText(reply, found.error()));
                                   } else {
                                       self->m_found = *found;
                                   }
                                   self->redrawDialog();
                               });
}

void ClientPanel::chooseResult(int row)
{
    if (row < 0 || row >= m_found.size())
        return;
    const AnimalClientInfo record = m_found.at(row);
    closeDialog();
    showPanel(record);
}

void ClientPanel::openResultMenu(int row, const QRect &rect)
{
    if (row < 0 || row >= m_found.size() || !m_dialog)
        return;
    const AnimalClientInfo r = m_found.at(row);
    QPointer<ClientPanel> self(this);
    popupTileMenu(m_dialog, rect, clientResultMenu(r), [self, r](const QString &value) {
        if (!self)
            return;
        const ParamAppInfo params = self->m_screen.session().params();
        if (value == QLatin1String("courriel")) {
            mailtoMultiPlatform(QStringLiteral("Bonjour ") + r.prenomClient(), r.courriel());
        } else if (value == QLatin1String("itineraire")) {
            showDirection(r.adresseDep(), MainPrefs::mapApp.read(Preferences::shared()), self->m_screen.widget());
        } else if (value == QLatin1String("ficheClient")) {
            self->closeDialog();
            self->m_openers.openClientPage(r.idClient(), params);
        } else if (value == QLatin1String("ficheAnimal")) {
            self->closeDialog();
            self->m_openers.openAnimalPage(
                AnimalPageArgs{.idAnimal = r.idAnimal(),
                               .idClient = r.idClient(),
                               .toiletteurs = self->m_screen.session().toiletteurs().withTous(),
                               .params = params});
        }
        // "Appeler" and "SMS": the program has no telephone or messaging link.
    });
}

// --- The panel ------------------------------------------------------------------

template <class R>
void ClientPanel::loadList(const QString &script, const Form &form, quint64 serial,
                           std::function<void(const QList<R> &)> done)
{
    QPointer<ClientPanel> self(this);
    m_screen.webService().post(script, form, this, [self, serial, done](const ServiceReply &reply) {
        if (!self || serial != self->m_buildSerial)
            return;
        const Result<QList<R>> records = strictLoad<R>(reply);
        if (!records) {
            self->buildFailed(serial, reply, records.error());
            return;
        }
        done(*records);
    });
}

void ClientPanel::buildFailed(quint64, const ServiceReply &reply, const ServiceError &error)
{
    // The panel shown before, if any, stays as it was.
    m_building = false;
    m_screen.setBusy(false);
    textToast(m_screen.widget(), loadFailureText(reply, error));
}

void ClientPanel::showPanel(const AnimalClientInfo &record)
{
    auto build = std::make_shared<Build>();
    build->serial = ++m_buildSerial;
    build->record = record;
    const bool sameAnimal =
        m_barShown && record.idClient() == m_client.idClient() && record.idAnimal() == m_client.idAnimal();
    m_building = true;
    m_screen.setBusy(true);

    QPointer<ClientPanel> self(this);
    auto loadDispo = [self, build] {
        build->service = panelService(build->services, self->m_screen.chosenCodeSoins());
        // From the first day the calendar shows, which may lie before today.
        const QList<QDate> shown = self->m_screen.visibleDates();
        const DispoRange range =
            dispoRange(shown.isEmpty() ? self->m_screen.dateDebut() : QDateTime(shown.first(), QTime(0, 0)));
        const Form form = self->m_screen.session().form({{QStringLiteral("idToiletteur"), FixedWords::idTous()},
                                                         {QStringLiteral("dateDeb"), range.dateDeb},
                                                         {QStringLiteral("dateFin"), range.dateFin},
                                                         {QStringLiteral("tempsEstime"), build->service.tempsEstime}});
        self->loadList<CaseHoraire>(QStringLiteral("getDispoV4.php"), form, build->serial,
                                    [self, build](const QList<CaseHoraire> &dispo) {
                                        build->dispo = dispo;
                                        self->finishBuild(build);
                                    });
    };
    auto loadServices = [self, build, loadDispo] {
        self->loadList<SoinsInfo>(
            QStringLiteral("getSoinsByAnimal.php"),
            self->m_screen.session().form({{QStringLiteral("idAnimal"), build->record.idAnimal()}}), build->serial,
            [build, loadDispo](const QList<SoinsInfo> &services) {
                build->services = services;
                loadDispo();
            });
    };
    // The appointments are asked once per animal, and again while it has none.
    if (sameAnimal && !m_caseHoraires.isEmpty()) {
        build->caseHoraires = m_caseHoraires;
        loadServices();
        return;
    }
    const ServiceRequest request = ClientRequests::caseHorairesRequest(
        m_screen.session().license(), record.idClient(), record.idAnimal(), ClientRequests::IdOrder::AnimalFirst);
    loadList<CaseHoraire>(request.script, request.form, build->serial,
                          [build, loadServices](const QList<CaseHoraire> &caseHoraires) {
                              build->caseHoraires = caseHoraires;
                              loadServices();
                          });
}

void ClientPanel::finishBuild(const std::shared_ptr<Build> &build)
{
    m_building = false;
    m_screen.setBusy(false);
    m_client = build->record;
    m_caseHoraires = build->caseHoraires;
    m_services = build->services;
    m_tempsEstime = build->service.tempsEstime;
    m_dispo = build->dispo;
    m_screen.setChosenClient(m_client);
    m_screen.setChosenCodeSoins(build->service.code);
    m_screen.setAvailabilities(m_dispo);
    showBar();
    m_screen.reloadCalendar();
}

void ClientPanel::popupTiles(QToolButton *anchor, const QList<Tile> &tiles, const QString &name,
                             std::function<void(int)> chosen)
{
    auto *menu = new QMenu(anchor);
    menu->setObjectName(name);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto *list = new TileListView(menu);
    list->setObjectName(name + QStringLiteral("Tiles"));
    list->setTiles(tiles);
    list->setFixedWidth(400);
    int height = 0;
    for (int i = 0; i < list->tileCount(); ++i)
        height += std::max(48, list->tileRect(i).height());
    list->setFixedHeight(std::clamp(height + 4, 48, 480));
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(list);
    menu->addAction(action);
    QPointer<QMenu> guard(menu);
    connect(list, &TileListView::tileClicked, menu, [guard, chosen](int row) {
        if (guard)
            guard->close();
        if (chosen)
            chosen(row);
    });
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

QWidget *ClientPanel::panelContent(QWidget *parent)
{
    QWidget *host = m_screen.widget();
    const bool landscape = host->window()->width() >= host->window()->height();
    const QString code = m_screen.chosenCodeSoins();
    const AnimalClientInfo &r = m_client;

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
    names->addWidget(whiteLabel(landscape ? r.nomAnimal() + QStringLiteral(" (") + r.nomRace() + QStringLiteral(") ")
                                          : r.nomRace() + QStringLiteral("\n(") + r.nomAnimal() + QLatin1Char(')'),
                                QStringLiteral("panelAnimal"), true, content));
    names->addWidget(whiteLabel(floatToTimeFormat(m_tempsEstime), QStringLiteral("panelTime"), true, content));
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
        connect(effacer, &QToolButton::clicked, this, [self] {
            if (self)
                self->clear();
        });
    } else {
        for (int i = 0; i < names->count(); ++i)
            names->itemAt(i)->setAlignment(Qt::AlignHCenter);
        row->addLayout(names, 3);
        auto *right = new QVBoxLayout;
        right->addLayout(codeRow);
        right->addWidget(dispo);
        row->addLayout(right, 3);
    }

    QPointer<ClientPanel> self(this);
    connect(rdv, &QToolButton::clicked, this, [self, rdv] {
        if (!self)
            return;
        QList<Tile> tiles;
        for (const CaseHoraire &c : std::as_const(self->m_caseHoraires))
            tiles.append(panelCaseHoraireTile(c));
        self->popupTiles(rdv, tiles, QStringLiteral("panelRdvMenu"), {});
    });
    connect(service, &QToolButton::clicked, this, [self, service] {
        if (!self)
            return;
        auto *menu = new QMenu(service);
        menu->setObjectName(QStringLiteral("panelServiceMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const SoinsInfo &s : std::as_const(self->m_services))
            menu->addAction(plainActionText(s.codeSoins()))->setData(s.codeSoins());
        connect(menu, &QMenu::triggered, self, [self](QAction *action) {
            if (self)
                self->chooseService(action->data().toString());
        });
        menu->popup(service->mapToGlobal(QPoint(0, service->height())));
    });
    connect(dispo, &QToolButton::clicked, this, [self, dispo] {
        if (!self)
            return;
        QList<Tile> tiles;
        for (const CaseHoraire &a : std::as_const(self->m_dispo))
            tiles.append(availabilityTile(a));
        self->popupTiles(dispo, tiles, QStringLiteral("panelDispoMenu"), [self](int row) {
            if (self)
                self->chooseAvailability(row);
        });
    });
    return content;
}

void ClientPanel::showBar()
{
    // The bar it replaces goes without forgetting the client.
    if (m_bar) {
        m_bar->disconnect(this);
        m_bar->dismiss();
    }
    // Over the body, never over the bottom navigation.
    auto *bar = new SlideInBar(m_screen.barHost());
    bar->setObjectName(QStringLiteral("clientPanelBar"));
    QWidget *host = m_screen.widget();
    if (host->window()->width() >= host->window()->height()) {
        // Landscape: "Effacer" stands for the bar's own close.
        if (auto *own = bar->findChild<QToolButton *>(QStringLiteral("slideInBarClose")))
            own->hide();
    }
    bar->setContent(panelContent(bar));
    QPointer<ClientPanel> self(this);
    // Only the user's own closing forgets the client.
    connect(bar, &SlideInBar::dismissed, this, [self](SlideInBar::DismissReason reason) {
        if (self && reason == SlideInBar::DismissReason::User)
            self->dismiss();
    });
    m_bar = bar;
    m_barShown = true;
    bar->showBar();
}

void ClientPanel::chooseService(const QString &code)
{
    if (!m_barShown)
        return;
    m_screen.setChosenCodeSoins(code);
    showPanel(m_client);
}

void ClientPanel::chooseAvailability(int index)
{
    if (index < 0 || index >= m_dispo.size())
        return;
    const Session &s = m_screen.session();
    const std::optional<AvailabilityMove> move = availabilityMove(m_dispo.at(index), m_screen.idToiletteur(),
                                                                  m_screen.visibleDates(), s.toiletteurs().withTous());
    if (!move)
        return;
    switch (move->toiletteur) {
    case ToiletteurMove::Keep:
        break;
    case ToiletteurMove::SelectAndReload:
        m_screen.selectToiletteur(move->name, move->id);
        break;
    case ToiletteurMove::SetOnly:
        m_screen.setToiletteur(move->name, move->id);
        break;
    }
    m_screen.showDateInCalendars(move->at);
}

bool ClientPanel::dropAvailability(const CaseHoraire &availability)
{
    const qsizetype before = m_dispo.size();
    m_dispo.removeIf([&availability](const CaseHoraire &a) { return sameSlot(a, availability); });
    if (m_dispo.size() == before)
        return false;
    m_screen.setAvailabilities(m_dispo);
    m_screen.reloadCalendar();
    return true;
}

void ClientPanel::clear()
{
    m_screen.setChosenCodeSoins(QString());
    dismiss();
}

void ClientPanel::dismiss()
{
    ++m_buildSerial; // a build on its way shows nothing any more
    if (m_building) {
        m_building = false;
        m_screen.setBusy(false);
    }
    m_screen.setChosenClient(AnimalClientInfo());
    if (!m_barShown)
        return;
    if (m_bar) {
        m_bar->disconnect(this);
        m_bar->dismiss();
    }
    m_bar = nullptr;
    m_barShown = false;
    m_client = AnimalClientInfo();
    m_caseHoraires.clear();
    m_services.clear();
    m_dispo.clear();
    m_tempsEstime = QStringLiteral("0.00");
    m_screen.dismissClientPanel();
}
