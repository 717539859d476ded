// The bar above each tab: the calendar's groomer choice, client search, date
// jump, page turns and view menu; the search field of the list tabs; the
// expenses' search and dates; the boarding tab's cancellations and date
// tools. The bars stay; every redraw shows the one of the current tab and
// refreshes it from the state, so a field being typed in keeps its focus.

#include "mainscreen/maincalendar.h"
#include "mainscreen/frame/appbar.h"
#include "foundation/text/fixedwords.h"
#include "foundation/ui/plaintext.h"
#include "foundation/settings/mainpreferences.h"

#include "mainscreen/boarding/boardingentries.h"
#include "platform/widgets/countbadge.h"
#include "platform/widgets/dialogbuttons.h"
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

// Builds the bar once and ties it to the screen in both directions: the bar's signals change the
// state or start an action, and stateChanged brings the state back to the bar. Nothing here
// rebuilds the bar later.
QWidget *MainCalendar::makeAppBar()
{
    m_appBar = new AppBar(m_dateDebutDepense, m_dateFinDepense, this);
    connect(m_appBar, &AppBar::menuPressed, this, &MainCalendar::openSideMenu);
    // The bar says which search the text belongs to, and the text is filed under that list's own
    // field. The redraw after the switch then serves every case.
    connect(m_appBar, &AppBar::searchChanged, this, [this](AppBar::Search search, const QString &text) {
        switch (search) {
        case AppBar::Search::Clients:
            m_lists.searchClient = text;
            break;
        case AppBar::Search::Races:
            m_lists.searchRace = text;
            break;
        case AppBar::Search::Soins:
            m_lists.searchSoins = text;
            break;
        case AppBar::Search::AttenteRecu:
            // Each list keeps the text typed on its own page.
            if (m_subPage == SubPage::Recu)
                m_lists.searchRecu = text;
            else
                m_lists.searchAttente = text;
            break;
        case AppBar::Search::ModelesHoraires:
            m_lists.searchModeleHoraire = text;
            break;
        case AppBar::Search::Depenses:
            m_lists.searchDepense = text;
            break;
        }
        redraw();
    });
    connect(m_appBar, &AppBar::groomerChosen, this, &MainCalendar::onSelectToiletteuseWithId);
    connect(m_appBar, &AppBar::chooseShownGroomersPressed, this, &MainCalendar::showMultiSelectToiletteur);
    connect(m_appBar, &AppBar::clientSearchPressed, this, &MainCalendar::openListClientPage);
    connect(m_appBar, &AppBar::previousPressed, this, &MainCalendar::gotoPreviousCalendar);
    connect(m_appBar, &AppBar::nextPressed, this, [this] {
        gotoNextCalendar();
        redraw();
    });
    connect(m_appBar, &AppBar::jumpToDatePressed, this, &MainCalendar::showPickerJumpToDate);
    connect(m_appBar, &AppBar::viewMenuPressed, this, &MainCalendar::showViewMenu);
    connect(m_appBar, &AppBar::cancelledStaysPressed, this, &MainCalendar::showCancellationList);
    connect(m_appBar, &AppBar::expenseDateChosen, this, &MainCalendar::redraw);
    // Collects what the bar shows into one State at the moment of the call, so each refresh
    // carries the current members and not those from when the connection was made.
    auto refresh = [this] {
        AppBar::State state;
        state.tab = m_tab;
        state.subPage = m_subPage;
        // A plain inequality, not a comparison of version order: any known version that differs
        // from the running one counts as new, and so does a value not filled in yet.
        state.newVersion = m_startup.latestVersion != appVersion();
        state.groomerName = m_groomers.nomToiletteur;
        state.allGroomers = m_groomers.nomToiletteur == FixedWords::tous();
        state.groomers = m_session.listToiletteur();
        state.groomerIds = m_session.listIdToiletteur();
        state.cancelledStays = m_boardingState.nbAnnulationPension;
        state.refused = m_startup.refusal.has_value();
        m_appBar->refresh(state);
    };
    // With the bar as context object the connection ends when the bar does. The direct call below
    // fills the bar once without waiting for the first stateChanged.
    connect(this, &MainCalendar::stateChanged, m_appBar, refresh);
    refresh();
    return m_appBar;
}

// ---- the bars' actions ------------------------------------------------------

void MainCalendar::showPickerJumpToDate()
{
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("dateJumpDialog"));
    // The dialog frees itself after closing. Qt defers that deletion to the event loop, so the
    // calendar still exists when the accepted handler reads its date.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Sauter à la date"));
    auto *layout = new QVBoxLayout(dialog);
    auto *help = new QLabel(QStringLiteral("Sauter à la date"), dialog);
    layout->addWidget(help);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("dateJumpCalendar"));
    calendar->setLocale(locale());
    calendar->setDateRange(QDate(2000, 1, 1), QDate(2101, 1, 1));
    // Opens on today by the application's clock, not on the day the calendar is showing.
    calendar->setSelectedDate(m_app.clock->now().date());
    layout->addWidget(calendar);
    layout->addWidget(dialogButtons(dialog));
    datePickerTheme(dialog);
    // A double click or Enter on a day accepts at once, and so takes the same path as the
    // confirming button.
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    connect(dialog, &QDialog::accepted, this, [this, calendar] { jumpToDate(calendar->selectedDate()); });
    openDialog(this, dialog);
}

// Brings the state, the shown controller and, for "Tous", the groomers' own controllers to one
// date. The state is set first because the lines after it read the date back from there.
void MainCalendar::jumpToDate(const QDate &date)
{
    m_calendar.selectedDate = QDateTime(date, QTime(0, 0));
    m_mainController->setDisplayDate(m_calendar.selectedDate);
    // The day picked is the one selected: the month view lists its entries.
    if (m_tab != MainTab::Pension)
        m_mainController->setSelectedDate(m_calendar.selectedDate);
    // The boarding tab moves its timeline alone.
    if (m_groomers.idToiletteur == FixedWords::idTous() && m_tab != MainTab::Pension) {
        // The first bound stops one short of the list of names, the second guards against fewer
        // controllers than names. With four names and three controllers, controllers 0, 1 and 2
        // are moved.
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
    // The second word of each pair is the key that onViewMenuSelected compares. A label can be
    // reworded freely, but a key has to change in both places.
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
    // The point is counted from the window's top left corner. popup() returns at once, so the
    // choice arrives later through triggered, and the menu must live on the heap until then.
    menu->popup(window()->mapToGlobal(QPoint(1000, 80)));
}

void MainCalendar::onViewMenuSelected(const QString &value)
{
    // Stays empty for the two entries that are actions and not views, which is what leads them
    // past the first branch below. An unknown key changes nothing and only redraws.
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
        // Both fields take the new view together, so a choice made here leaves them equal.
        m_display.calendarViewOnReturn = *view;
        MainPrefs::lastCalendarView.write(Preferences::shared(), calendarViewName(*view));
        // Under "Tous" each groomer's calendar has its own controller, so all of them get the
        // view, and the date as well, to keep them on the same days. For a single groomer the main
        // controller alone is switched.
        if (m_groomers.nomToiletteur == FixedWords::tous()) {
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
        // The same day goes in as start and end, which makes the total cover that one day.
        const QString day = getDatePart(m_calendar.selectedDate);
        getStatsMessage(day, day, m_groomers.idToiletteur);
    }
    redraw();
}

void MainCalendar::showMultiSelectToiletteur()
{
    // The groomers ticked, in the order of the list.
    QList<QString> ticked;
    // Walks the id list and not the set, because a QSet has no dependable order. An id left in the
    // set whose groomer is no longer listed drops out here.
    for (const QString &id : std::as_const(m_session.listIdToiletteur())) {
        if (m_groomers.toiletteursAffiches.contains(id))
            ticked.append(id);
    }
    auto *dialog = MultiSelectDialog<QString>::open(
        window(), m_groomers.listItemToiletteur, ticked, QStringLiteral("Toiletteurs à afficher"),
        [this](std::optional<QList<QString>> chosen) {
            // An empty optional leaves the shown groomers as they were, while an empty list is a
            // choice and empties the set. The set is replaced before the switch to "Tous", so that
            // call already finds the new selection.
            if (chosen) {
                m_groomers.toiletteursAffiches = QSet<QString>(chosen->begin(), chosen->end());
                onSelectToiletteuse(FixedWords::tous());
            }
            redraw();
        });
    dialog->setObjectName(QStringLiteral("shownGroomersDialog"));
}

void MainCalendar::showCancellationList()
{
    // The clock steps in twice: when there is no controller, and when the controller has no valid
    // date to give. The day text below is therefore built from the clock rather than from an
    // invalid date.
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
    // The second argument becomes the subject of the sentence, so it needs its article and a
    // capital: "La recherche de clients" gives "La recherche de clients sera bientôt disponible."
    showSimpleAlert(context, title, what + QStringLiteral(" sera bientôt disponible."), QStringLiteral("fermer"),
                    QColor(dialogPurple));
}

} // namespace

// Tries the ways to answer in order: the interactions object if there is one, then whoever is
// connected to the signal, and last a message. Without the connection check the press would vanish
// silently when nobody listens.
void MainCalendar::openListClientPage()
{
    if (m_interactions)
        return m_interactions->openListClientPage();
    if (!isSignalConnected(QMetaMethod::fromSignal(&MainCalendar::clientSearchRequested)))
        return showComingSoon(this, QStringLiteral("Recherche de clients"), QStringLiteral("La recherche de clients"));
    emit clientSearchRequested();
}

// Follows the same order as openListClientPage, except that the first choice is a callback held in
// m_app. When that callback is set, the signal is not emitted.
void MainCalendar::getStatsMessage(const QString &dateDebut, const QString &dateFin, const QString &idToiletteurStats)
{
    if (m_app.getStatsMessage)
        return m_app.getStatsMessage(this, dateDebut, dateFin, idToiletteurStats);
    if (!isSignalConnected(QMetaMethod::fromSignal(&MainCalendar::statsMessageRequested)))
        return showComingSoon(this, QStringLiteral("Total journée $"), QStringLiteral("Le total de la journée"));
    emit statsMessageRequested(dateDebut, dateFin, idToiletteurStats);
}

// Unlike the two methods above, this one emits its signal first, so a listener hears of the
// request even when the interactions object also handles it. The message appears only when there
// is neither.
void MainCalendar::fillListCaseHoraireDialog(const QString &ids, const QString &title, int mode)
{
    emit listCaseHoraireDialogRequested(ids, title, mode);
    if (m_interactions)
        return m_interactions->fillListCaseHoraireDialog(ids, title, mode);
    if (!isSignalConnected(QMetaMethod::fromSignal(&MainCalendar::listCaseHoraireDialogRequested)))
        showComingSoon(this, QStringLiteral("Annulations"), QStringLiteral("La liste des annulations"));
}
