// The bar above each tab: the calendar's groomer choice, client search, date
// jump, page turns and view menu; the search field of the list tabs; the
// expenses' search and dates; the boarding tab's cancellations and date
// tools. The bars stay; every redraw shows the one of the current tab and
// refreshes it from the state, so a field being typed in keeps its focus.

#include "mainscreen/maincalendar.h"
#include "foundation/ui/plaintext.h"
#include "foundation/settings/mainpreferences.h"

#include "mainscreen/boarding/boardingtimeline.h"
#include "platform/widgets/countbadge.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/frameicons.h"
#include "foundation/ui/multiselectdialog.h"
#include "foundation/ui/pickers.h"
#include "foundation/text/utils_time.h"
#include "platform/widgets/wheeldatepicker.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

const QString kTous = QStringLiteral("Tous");

QToolButton *barButton(QWidget *parent, FrameIcon icon, const QString &toolTip, const QString &name)
{
    return frameIconButton(parent, icon, Qt::white, 24, name, toolTip);
}

QHBoxLayout *barLayout(QWidget *bar)
{
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 4, 8, 4);
    layout->setSpacing(4);
    return layout;
}

// The date the expenses' wheel starts at: the field's first ten characters,
// 2000-01-01 for an empty or unreadable field, held within the wheel's range.
QDate wheelStart(const QString &text, const QDate &first, const QDate &last)
{
    QDate date = QDate::fromString((text + QStringLiteral("2000-01-01")).left(10), Qt::ISODate);
    if (!date.isValid())
        date = QDate(2000, 1, 1);
    return std::clamp(date, first, last);
}

} // namespace

class MainCalendar::AppBar : public QStackedWidget
{
public:
    explicit AppBar(MainCalendar *screen);

    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SearchBar {
        QWidget *bar = nullptr;
        QLineEdit *field = nullptr;
        QToolButton *clear = nullptr;
    };

    QWidget *menuButton(QWidget *bar, bool withBadge);
    SearchBar searchBar(const QString &name, const QString &hint, std::function<void(const QString &)> typed);
    void buildCalendarBar();
    void buildExpensesBar();
    void buildBoardingBar();
    void showGroomerMenu();
    void pickExpenseDate(QLineEdit *field);

    MainCalendar *m;

    QWidget *m_calendarBar = nullptr;
    CountBadge *m_menuBadge = nullptr;
    QLabel *m_groomerName = nullptr;
    QToolButton *m_groomerButton = nullptr;
    QToolButton *m_chooseShown = nullptr;
    QToolButton *m_previousWeek = nullptr;
    QToolButton *m_nextWeek = nullptr;
    QToolButton *m_viewMenu = nullptr;

    SearchBar m_clients, m_races, m_soins, m_attenteRecu, m_modeles, m_depenses;

    QWidget *m_boardingBar = nullptr;
    CountBadge *m_cancelledBadge = nullptr;
    QToolButton *m_previousPeriod = nullptr;
    QToolButton *m_nextPeriod = nullptr;

    QWidget *m_empty = nullptr;
};

MainCalendar::AppBar::AppBar(MainCalendar *screen) : QStackedWidget(screen), m(screen)
{
    setObjectName(QStringLiteral("appBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "QStackedWidget#appBar { background: #800080; }"
        " QLabel { color: white; font-size: 18px; }"
        " QLineEdit#searchField { color: white; background: transparent; border: none; font-size: 16px;"
        " selection-background-color: #39C9BB; }"
        " QLineEdit#expenseDate { color: white; background: transparent; border: none; font-size: 14px; }"
        " QLabel#expenseAu { font-size: 14px; }"));
    setFixedHeight(56);

    buildCalendarBar();
    m_clients = searchBar(QStringLiteral("clientsBar"), QStringLiteral("Recherche client"),
                          [this](const QString &text) { m->m_lists.searchClient = text; });
    m_races = searchBar(QStringLiteral("racesBar"), QStringLiteral("Recherche race"),
                        [this](const QString &text) { m->m_lists.searchRace = text; });
    m_soins = searchBar(QStringLiteral("soinsBar"), QStringLiteral("Recherche soins"),
                        [this](const QString &text) { m->m_lists.searchSoins = text; });
    // One field for the waiting list and the receipts; each list keeps the
    // text typed on its own page.
    m_attenteRecu = searchBar(QStringLiteral("attenteRecuBar"), QString(), [this](const QString &text) {
        if (m->selectedSubPage() == SubPage::Recu)
            m->m_lists.searchRecu = text;
        else
            m->m_lists.searchAttente = text;
    });
    m_modeles = searchBar(QStringLiteral("modelesBar"), QStringLiteral("Rechercher horaire"),
                          [this](const QString &text) { m->m_lists.searchModeleHoraire = text; });
    buildExpensesBar();
    buildBoardingBar();
    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("emptyBar"));
    QHBoxLayout *emptyLayout = barLayout(m_empty);
    emptyLayout->addWidget(menuButton(m_empty, false));
    emptyLayout->addStretch(1);
    addWidget(m_empty);

    // Portrait or landscape decides which page turns the bars offer.
    m->installEventFilter(this);
    connect(m, &MainCalendar::stateChanged, this, &AppBar::refresh);
}

QWidget *MainCalendar::AppBar::menuButton(QWidget *bar, bool withBadge)
{
    QToolButton *button = barButton(bar, FrameIcon::Menu, QString(), QStringLiteral("menuButton"));
    connect(button, &QToolButton::clicked, m, [this] { m->openSideMenu(); });
    if (!withBadge)
        return button;
    // A dot while the installed version is not known to be the latest.
    m_menuBadge = new CountBadge(button, bar);
    m_menuBadge->setObjectName(QStringLiteral("menuBadge"));
    m_menuBadge->setText(QStringLiteral(" "));
    return m_menuBadge;
}

MainCalendar::AppBar::SearchBar MainCalendar::AppBar::searchBar(const QString &name, const QString &hint,
                                                                std::function<void(const QString &)> typed)
{
    SearchBar s;
    s.bar = new QWidget(this);
    s.bar->setObjectName(name);
    QHBoxLayout *layout = barLayout(s.bar);
    layout->addWidget(menuButton(s.bar, false));
    s.field = new QLineEdit(s.bar);
    s.field->setObjectName(QStringLiteral("searchField"));
    s.field->setPlaceholderText(hint);
    s.field->addAction(frameIcon(FrameIcon::Search, Qt::white), QLineEdit::LeadingPosition);
    QPalette palette = s.field->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(0xBD, 0xBD, 0xBD));
    s.field->setPalette(palette);
    layout->addWidget(s.field, 1);
    s.clear = barButton(s.bar, FrameIcon::Clear, QStringLiteral("Effacer"), QStringLiteral("clearButton"));
    layout->addWidget(s.clear);

    QLineEdit *field = s.field;
    connect(field, &QLineEdit::textEdited, m, [this, typed](const QString &text) {
        typed(text);
        m->redraw();
    });
    connect(s.clear, &QToolButton::clicked, m, [this, field, typed] {
        field->clear();
        typed(QString());
        m->redraw();
    });
    addWidget(s.bar);
    return s;
}

void MainCalendar::AppBar::buildCalendarBar()
{
    m_calendarBar = new QWidget(this);
    m_calendarBar->setObjectName(QStringLiteral("calendarBar"));
    QHBoxLayout *layout = barLayout(m_calendarBar);
    layout->addWidget(menuButton(m_calendarBar, true));

    m_groomerButton = barButton(m_calendarBar, FrameIcon::Person, QStringLiteral("Liste des employés"),
                                QStringLiteral("groomerButton"));
    connect(m_groomerButton, &QToolButton::clicked, m, [this] { safeAppBarAction(m, [this] { showGroomerMenu(); }); });
    layout->addWidget(m_groomerButton);
    m_groomerName = plainLabel(QString(), m_calendarBar);
    m_groomerName->setObjectName(QStringLiteral("groomerName"));
    layout->addWidget(m_groomerName);
    m_chooseShown = barButton(m_calendarBar, FrameIcon::Check, QString(), QStringLiteral("chooseShownButton"));
    connect(m_chooseShown, &QToolButton::clicked, m,
            [this] { safeAppBarAction(m, [this] { m->showMultiSelectToiletteur(); }); });
    layout->addWidget(m_chooseShown);
    layout->addStretch(1);

    QToolButton *search = barButton(m_calendarBar, FrameIcon::Search, QStringLiteral("Sélectionner un client"),
                                    QStringLiteral("clientSearchButton"));
    connect(search, &QToolButton::clicked, m, [this] { safeAppBarAction(m, [this] { m->openListClientPage(); }); });
    layout->addWidget(search);
    m_previousWeek = barButton(m_calendarBar, FrameIcon::ArrowLeft, QStringLiteral("Semaine précédente"),
                               QStringLiteral("previousButton"));
    connect(m_previousWeek, &QToolButton::clicked, m, [this] { m->gotoPreviousCalendar(); });
    layout->addWidget(m_previousWeek);
    QToolButton *jump =
        barButton(m_calendarBar, FrameIcon::Calendar, QStringLiteral("Sauter à la date"), QStringLiteral("jumpButton"));
    connect(jump, &QToolButton::clicked, m, [this] { safeAppBarAction(m, [this] { m->showPickerJumpToDate(); }); });
    layout->addWidget(jump);
    m_nextWeek = barButton(m_calendarBar, FrameIcon::ArrowRight, QStringLiteral("Semaine suivante"),
                           QStringLiteral("nextButton"));
    connect(m_nextWeek, &QToolButton::clicked, m, [this] {
        m->gotoNextCalendar();
        m->redraw();
    });
    layout->addWidget(m_nextWeek);
    m_viewMenu = barButton(m_calendarBar, FrameIcon::MoreVert, QString(), QStringLiteral("viewMenuButton"));
    connect(m_viewMenu, &QToolButton::clicked, m, [this] { safeAppBarAction(m, [this] { m->showViewMenu(); }); });
    layout->addWidget(m_viewMenu);
    addWidget(m_calendarBar);
}

void MainCalendar::AppBar::buildExpensesBar()
{
    m_depenses = searchBar(QStringLiteral("expensesBar"), QStringLiteral("Rechercher dépense"),
                           [this](const QString &text) { m->m_lists.searchDepense = text; });
    auto *layout = static_cast<QHBoxLayout *>(m_depenses.bar->layout());
    auto dateField = [this, layout](QLineEdit *field) {
        field->setParent(m_depenses.bar);
        field->setObjectName(QStringLiteral("expenseDate"));
        field->setReadOnly(true);
        field->setFixedWidth(100);
        field->setCursor(Qt::PointingHandCursor);
        field->installEventFilter(this);
        field->show();
        layout->addWidget(field);
    };
    dateField(m->m_dateDebutDepense);
    auto *au = new QLabel(QStringLiteral("au"), m_depenses.bar);
    au->setObjectName(QStringLiteral("expenseAu"));
    au->setFixedWidth(30);
    au->setAlignment(Qt::AlignCenter);
    layout->addWidget(au);
    dateField(m->m_dateFinDepense);
}

void MainCalendar::AppBar::buildBoardingBar()
{
    m_boardingBar = new QWidget(this);
    m_boardingBar->setObjectName(QStringLiteral("boardingBar"));
    QHBoxLayout *layout = barLayout(m_boardingBar);
    layout->addWidget(menuButton(m_boardingBar, false));
    auto *title = new QLabel(QStringLiteral("Pensions"), m_boardingBar);
    title->setObjectName(QStringLiteral("boardingTitle"));
    layout->addWidget(title);
    layout->addStretch(1);

    QToolButton *cancelled = barButton(m_boardingBar, FrameIcon::CalendarCancel, QStringLiteral("Annulation"),
                                       QStringLiteral("cancelledButton"));
    connect(cancelled, &QToolButton::clicked, m, [this] { m->showCancellationList(); });
    m_cancelledBadge = new CountBadge(cancelled, m_boardingBar);
    m_cancelledBadge->setObjectName(QStringLiteral("cancelledBadge"));
    layout->addWidget(m_cancelledBadge);
    m_previousPeriod =
        barButton(m_boardingBar, FrameIcon::ArrowLeft, QStringLiteral("Préc."), QStringLiteral("previousButton"));
    connect(m_previousPeriod, &QToolButton::clicked, m, [this] { m->gotoPreviousCalendar(); });
    layout->addWidget(m_previousPeriod);
    QToolButton *jump =
        barButton(m_boardingBar, FrameIcon::Calendar, QStringLiteral("Sauter à la date"), QStringLiteral("jumpButton"));
    connect(jump, &QToolButton::clicked, m, [this] { safeAppBarAction(m, [this] { m->showPickerJumpToDate(); }); });
    layout->addWidget(jump);
    m_nextPeriod =
        barButton(m_boardingBar, FrameIcon::ArrowRight, QStringLiteral("Suiv."), QStringLiteral("nextButton"));
    connect(m_nextPeriod, &QToolButton::clicked, m, [this] {
        m->gotoNextCalendar();
        m->redraw();
    });
    layout->addWidget(m_nextPeriod);
    addWidget(m_boardingBar);
}

void MainCalendar::AppBar::refresh()
{
    const bool landscape = isLandscape(m);
    QWidget *shown = m_empty;
    SearchBar *search = nullptr;
    switch (m->selectedTab()) {
    case MainTab::Calendar:
        shown = m_calendarBar;
        break;
    case MainTab::Clients:
        search = &m_clients;
        break;
    case MainTab::Races:
        search = &m_races;
        break;
    case MainTab::Soins:
        search = &m_soins;
        break;
    case MainTab::Pension:
        shown = m_boardingBar;
        break;
    case MainTab::More:
        if (m->selectedSubPage() == SubPage::Attente || m->selectedSubPage() == SubPage::Recu)
            search = &m_attenteRecu;
        else if (m->selectedSubPage() == SubPage::ModeleHoraire)
            search = &m_modeles;
        else if (m->selectedSubPage() == SubPage::Depense)
            search = &m_depenses;
        break;
    default:
        break;
    }
    if (search) {
        shown = search->bar;
        search->clear->setVisible(!search->field->text().isEmpty());
    }
    m_attenteRecu.field->setPlaceholderText(m->selectedSubPage() == SubPage::Recu
                                                ? QStringLiteral("Rechercher reçu")
                                                : QStringLiteral("Recherche liste d'attente"));
    if (currentWidget() != shown)
        setCurrentWidget(shown);

    m_menuBadge->setShowBadge(m->m_startup.latestVersion != MainCalendar::appVersion());
    setPlainText(m_groomerName, m->m_groomers.nomToiletteur);
    m_chooseShown->setVisible(m->m_groomers.nomToiletteur == kTous);
    m_previousWeek->setVisible(landscape);
    m_nextWeek->setVisible(landscape);
    m_viewMenu->setVisible(m->selectedTab() == MainTab::Calendar);

    m_cancelledBadge->setText(QString::number(m->m_boardingState.nbAnnulationPension));
    m_cancelledBadge->setShowBadge(m->m_boardingState.nbAnnulationPension > 0);
    m_previousPeriod->setVisible(landscape);
    m_nextPeriod->setVisible(landscape);
}

bool MainCalendar::AppBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m && event->type() == QEvent::Resize)
        refresh();
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == m->m_dateDebutDepense || watched == m->m_dateFinDepense)) {
        auto *field = static_cast<QLineEdit *>(watched);
        pickExpenseDate(field);
        return true;
    }
    return QStackedWidget::eventFilter(watched, event);
}

void MainCalendar::AppBar::pickExpenseDate(QLineEdit *field)
{
    const QDate first(1900, 1, 1);
    const QDate last(3000, 12, 31);
    auto *picker = new WheelDatePickerDialog(first, last, wheelStart(field->text(), first, last), m->window());
    picker->setObjectName(QStringLiteral("expenseDatePicker"));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    datePickerTheme(picker);
    QPointer<QLineEdit> target(field);
    connect(picker, &QDialog::accepted, m, [this, picker, target] {
        if (!target)
            return;
        // The dates are never compared: a start after the end is sent as chosen.
        target->setText(picker->date().toString(QStringLiteral("yyyy-MM-dd")));
        m->redraw();
    });
    picker->open();
}

void MainCalendar::AppBar::showGroomerMenu()
{
    auto *menu = new QMenu(m_groomerButton);
    menu->setObjectName(QStringLiteral("groomerMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString &name : std::as_const(m->session().listToiletteur())) {
        QAction *action = menu->addAction(plainActionText(name));
        action->setData(name);
    }
    connect(menu, &QMenu::triggered, m, [this](QAction *action) { m->onSelectToiletteuse(action->data().toString()); });
    menu->popup(m_groomerButton->mapToGlobal(QPoint(0, 0)));
}

QWidget *MainCalendar::makeAppBar()
{
    m_appBar = new AppBar(this);
    return m_appBar;
}

// ---- the bars' actions ------------------------------------------------------

void MainCalendar::showPickerJumpToDate()
{
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("dateJumpDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Sauter à la date"));
    auto *layout = new QVBoxLayout(dialog);
    auto *help = new QLabel(QStringLiteral("Sauter à la date"), dialog);
    layout->addWidget(help);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("dateJumpCalendar"));
    calendar->setLocale(locale());
    calendar->setDateRange(QDate(2000, 1, 1), QDate(2101, 1, 1));
    calendar->setSelectedDate(m_app.clock->now().date());
    layout->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Ok, dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    layout->addWidget(buttons);
    datePickerTheme(dialog);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    connect(dialog, &QDialog::accepted, this, [this, calendar] { jumpToDate(calendar->selectedDate()); });
    dialog->open();
}

void MainCalendar::jumpToDate(const QDate &date)
{
    m_calendar.selectedDate = QDateTime(date, QTime(0, 0));
    m_mainController->setDisplayDate(m_calendar.selectedDate);
    // The day picked is the one selected: the month view lists its entries.
    if (m_tab != MainTab::Pension)
        m_mainController->setSelectedDate(m_calendar.selectedDate);
    // The boarding tab moves its timeline alone.
    if (m_groomers.idToiletteur == QLatin1String("1001") && m_tab != MainTab::Pension) {
        for (qsizetype i = 0; i + 1 < m_session.listToiletteur().size() && i < m_listControllerToiletteur.size(); ++i) {
            m_listControllerToiletteur[i]->setDisplayDate(m_calendar.selectedDate);
            m_listControllerToiletteur[i]->setSelectedDate(m_calendar.selectedDate);
        }
    }
    redraw();
}

void MainCalendar::showViewMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("viewMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::pair<const char *, const char *> entries[] = {{"Jour", "day"},
                                                             {"Semaine", "week"},
                                                             {"Semaine ouvrable", "workWeek"},
                                                             {"Mois", "month"},
                                                             {"Appliquer horaire", "horaire"},
                                                             {"Total journée $", "total"}};
    for (const auto &[label, value] : entries) {
        QAction *action = menu->addAction(QString::fromUtf8(label));
        action->setData(QLatin1String(value));
    }
    connect(menu, &QMenu::triggered, this, [this](QAction *action) { onViewMenuSelected(action->data().toString()); });
    menu->popup(window()->mapToGlobal(QPoint(1000, 80)));
}

void MainCalendar::onViewMenuSelected(const QString &value)
{
    std::optional<ScheduleViewKind> view;
    if (value == QLatin1String("day"))
        view = ScheduleViewKind::Day;
    else if (value == QLatin1String("week"))
        view = ScheduleViewKind::Week;
    else if (value == QLatin1String("workWeek"))
        view = ScheduleViewKind::WorkWeek;
    else if (value == QLatin1String("month"))
        view = ScheduleViewKind::Month;

    if (view) {
        m_display.calendarView = *view;
        m_display.calendarViewOnReturn = *view;
        MainPrefs::lastCalendarView.write(Preferences::shared(), calendarViewName(*view));
        if (m_groomers.nomToiletteur == QLatin1String("Tous")) {
            for (ScheduleController *controller : std::as_const(m_listControllerToiletteur)) {
                controller->setView(*view);
                controller->setDisplayDate(m_calendar.selectedDate);
            }
        } else {
            m_mainController->setView(*view);
        }
    } else if (value == QLatin1String("horaire")) {
        m_calendar.menuDate = m_calendar.selectedDate;
        openHorairePage(m_calendar.selectedDate, m_session.params());
    } else if (value == QLatin1String("total")) {
        const QString day = getDatePart(m_calendar.selectedDate);
        getStatsMessage(day, day, m_groomers.idToiletteur);
    }
    redraw();
}

void MainCalendar::showMultiSelectToiletteur()
{
    // The groomers ticked, in the order of the list.
    QList<QString> ticked;
    for (const QString &name : std::as_const(m_session.listToiletteur())) {
        if (m_groomers.toiletteursAffiches.contains(name))
            ticked.append(name);
    }
    auto *dialog = MultiSelectDialog<QString>::open(
        window(), m_groomers.listItemToiletteur, ticked, QStringLiteral("Toiletteurs à afficher"),
        [this](std::optional<QList<QString>> chosen) {
            if (chosen) {
                m_groomers.toiletteursAffiches = QSet<QString>(chosen->begin(), chosen->end());
                onSelectToiletteuse(QStringLiteral("Tous"));
            }
            redraw();
        });
    dialog->setObjectName(QStringLiteral("shownGroomersDialog"));
}

void MainCalendar::showCancellationList()
{
    const QDateTime shown = m_mainController ? m_mainController->displayDate() : m_app.clock->now();
    const QString day = getDatePart(shown.isValid() ? shown : m_app.clock->now());
    fillListCaseHoraireDialog(
        cancelledStayIds(m_boardingState.listAnnulationPension, m_boardingState.nbAnnulationPension), day, 734);
    // The next tap on an entry counts as a first one.
    m_calendar.lastTappedId.clear();
    dismissFlushbarInfoCh();
    redraw();
}

namespace
{

// Until their screens are connected, these entry points answer as the other
// screens still to come do.
void showComingSoon(QWidget *context, const QString &title, const QString &what)
{
    showSimpleAlert(context, title, what + QStringLiteral(" sera bientôt disponible."), QStringLiteral("fermer"),
                    QColor(dialogPurple));
}

} // namespace

void MainCalendar::openListClientPage()
{
    if (m_interactions)
        return m_interactions->openListClientPage();
    if (!isSignalConnected(QMetaMethod::fromSignal(&MainCalendar::clientSearchRequested)))
        return showComingSoon(this, QStringLiteral("Recherche de clients"), QStringLiteral("La recherche de clients"));
    emit clientSearchRequested();
}

void MainCalendar::getStatsMessage(const QString &dateDebut, const QString &dateFin, const QString &idToiletteurStats)
{
    if (m_app.getStatsMessage)
        return m_app.getStatsMessage(this, dateDebut, dateFin, idToiletteurStats);
    if (!isSignalConnected(QMetaMethod::fromSignal(&MainCalendar::statsMessageRequested)))
        return showComingSoon(this, QStringLiteral("Total journée $"), QStringLiteral("Le total de la journée"));
    emit statsMessageRequested(dateDebut, dateFin, idToiletteurStats);
}

void MainCalendar::fillListCaseHoraireDialog(const QString &ids, const QString &title, int mode)
{
    emit listCaseHoraireDialogRequested(ids, title, mode);
    if (m_interactions)
        return m_interactions->fillListCaseHoraireDialog(ids, title, mode);
    if (!isSignalConnected(QMetaMethod::fromSignal(&MainCalendar::listCaseHoraireDialogRequested)))
        showComingSoon(this, QStringLiteral("Annulations"), QStringLiteral("La liste des annulations"));
}
