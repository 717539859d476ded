// The bottom navigation with its more menu, the access rule of the guarded
// sections, the floating buttons and the bodies of the list tabs.

#include "mainscreen/maincalendar.h"

#include "mainscreen/frame/accessrule.h"
#include "mainscreen/frame/bottomnavigation.h"
#include "mainscreen/frame/floatingbuttons.h"
#include "foundation/text/fixedwords.h"
#include "platform/widgets/countbadge.h"
#include "foundation/ui/dialogs.h"
#include "mainscreen/tabs/listtabs.h"
#include "foundation/ui/pickers.h"
#include "foundation/ui/tabicons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace
{

// Shared by the boarding tab, refused when the session has no boarding groomers, and by
// runWithAccess, refused by the account's type.
void showRefused(QWidget *context)
{
    showSimpleAlert(context, QStringLiteral("Accès refusé"),
                    QStringLiteral("Vous n'avez pas l'autorisation sur cette section"), QStringLiteral("fermer"),
                    QColor(dialogPurple));
}

} // namespace

// --- Bottom navigation ---------------------------------------------------------

QWidget *MainCalendar::bottomNavigationWidget()
{
    // Made at the first call and then handed back as it is, so the signals are connected once
    // however often the frame asks for it.
    if (!m_bottomNavigation) {
        m_bottomNavigation = new BottomNavigation(this);
        // Hidden explicitly, as a child made before its window is shown would otherwise appear
        // with it, before it has been placed.
        m_bottomNavigation->hide();
        connect(m_bottomNavigation, &BottomNavigation::itemTapped, this, &MainCalendar::onItemTapped);
        connect(m_bottomNavigation, &BottomNavigation::moreTapped, this, &MainCalendar::openMoreMenu);
        auto follow = [this] { m_bottomNavigation->follow(m_tab, m_lists.nbListeAttente); };
        connect(this, &MainCalendar::stateChanged, m_bottomNavigation, follow);
        // stateChanged only tells of later changes, so the bar takes the present tab and count
        // here.
        follow();
    }
    return m_bottomNavigation;
}

// Changes the tab without asking for its list; reloadShownList is the call for that.
void MainCalendar::setSelectedTab(MainTab tab)
{
    m_tab = tab;
    redraw();
}

// The item numbers are also the values of MainTab for items 1 to 3, which the casts below rely on.
// A new item or a reordered enum has to keep the two in step.
void MainCalendar::onItemTapped(int index)
{
    switch (index) {
    case 5:
        return; // the more menu opens from its own button
    case 0:
        m_tab = MainTab::Calendar;
        // The view kept for the return is put back in the state and in the controller before the
        // groomer is selected again, so the selection works with the view that will be shown.
        m_display.calendarView = m_display.calendarViewOnReturn;
        m_mainController->setView(m_display.calendarView);
        onSelectToiletteuseWithId(m_groomers.nomToiletteur, m_groomers.idToiletteur);
        break;
    case 4:
        // On a refusal m_tab stays as it was, and the redraw at the end draws the tab that is
        // still open.
        if (m_session.listToiletteurPension().isEmpty())
            showRefused(this);
        else
            m_tab = MainTab::Pension;
        break;
    case 1:
    case 2:
    case 3:
        // A tap on the tab shown asks for its list again.
        runWithAccess([this, index] {
            if (int(m_tab) == index)
                reloadShownList();
            else
                setSelectedTab(MainTab(index));
        });
        break;
    default:
        return;
    }
    // With a password to ask for, this may run before the tab has changed. The action therefore
    // draws for itself, through setSelectedTab or reloadShownList.
    redraw();
}

// Runs the action at once, after a password, or not at all, depending on the account's type.
// Callers must put what depends on access inside the action, because this method may return before
// it has run.
void MainCalendar::runWithAccess(std::function<void()> action)
{
    QPointer<MainCalendar> guard(this);
    // The wrapper owns the action and watches the window, since the password dialog may call it
    // late. An empty action is skipped, as calling an empty std::function throws.
    auto guarded = [guard, action = std::move(action)] {
        if (guard && action)
            action();
    };
    switch (accessFor(m_session.typeCompte())) {
    case Access::Open:
        guarded();
        break;
    case Access::AskPassword:
        // Without the settings there is no administrator password to compare with.
        if (m_session.params().isEmpty()) {
            showSimpleAlert(
                this, QStringLiteral("Accès refusé"),
                QStringLiteral("Les paramètres du salon ne sont pas encore chargés. Réessayez dans un instant."),
                QStringLiteral("fermer"), QColor(dialogPurple));
            break;
        }
        // The wrapper is handed to the dialog together with the password from the settings; the
        // settings are known to be loaded by this point.
        showDialogPassword(this, m_session.params().password, guarded, {});
        break;
    case Access::Refused:
        showRefused(this);
        break;
    // Neither runs the action nor says why, unlike the refusal above.
    case Access::Nothing:
        break;
    }
}

// Builds the menu at each opening, so the badge shows the count held at that moment; it doesn't
// follow later changes while the menu is open.
void MainCalendar::openMoreMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("moreMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);

    // The waiting list carries the count badge.
    auto *attente = new QWidgetAction(menu);
    // A widget stands in for this entry, yet the action still needs its data: onMoreMenuSelected
    // gets it from the triggered signal as for the plain entries. The text is reused for the
    // button.
    attente->setText(QStringLiteral("Liste d'attente"));
    attente->setData(QStringLiteral("listeAttente"));
    auto *label = new QToolButton;
    label->setText(attente->text());
    label->setAutoRaise(true);
    label->setMinimumHeight(48);
    label->setObjectName(QStringLiteral("moreMenuAttente"));
    auto *badge = new CountBadge(label);
    badge->setText(QString::number(m_lists.nbListeAttente));
    badge->setShowBadge(m_lists.nbListeAttente > 0);
    // The action takes ownership of the widget, so it is deleted with the menu and needs no parent
    // of its own.
    attente->setDefaultWidget(badge);
    // The button takes the click itself, so the menu would neither report the entry nor close.
    // Triggering the action sends it through the menu's triggered signal, and close() then does
    // what a plain entry does by itself.
    connect(label, &QToolButton::clicked, attente, [attente, menu] {
        attente->trigger();
        menu->close();
    });
    menu->addAction(attente);
    const QList<QPair<QString, QString>> entries = {{QStringLiteral("Modele Horaire"), QStringLiteral("modeleHoraire")},
                                                    {QStringLiteral("Appliquer horaire"), QStringLiteral("horaire")},
                                                    {QStringLiteral("Dépenses"), QStringLiteral("depense")},
                                                    {QStringLiteral("Liste des reçus"), QStringLiteral("recu")}};
    // The second texts are the values onMoreMenuSelected compares with; one it doesn't know would
    // make the entry do nothing.
    for (const auto &[text, value] : entries)
        menu->addAction(text)->setData(value);
    connect(menu, &QMenu::triggered, this, [this](QAction *action) { onMoreMenuSelected(action->data().toString()); });

    QWidget *anchor = m_bottomNavigation ? static_cast<QWidget *>(m_bottomNavigation->moreButton()) : this;
    // The menu has not been laid out yet, so its expected size is used in place of its actual one.
    const QSize size = menu->sizeHint();
    // Puts the menu above the button with their right edges aligned. For a button 60 wide and a
    // menu of 200 by 250, the point is (-140, -250) from the button's upper left corner.
    menu->popup(anchor->mapToGlobal(QPoint(anchor->width() - size.width(), -size.height())));
}

// Four values switch to a page under the More tab. "horaire" opens a page of its own and leaves
// the tab as it is, and an unknown value returns without a redraw.
void MainCalendar::onMoreMenuSelected(const QString &value)
{
    static const QHash<QString, SubPage> pages = {{QStringLiteral("listeAttente"), SubPage::Attente},
                                                  {QStringLiteral("modeleHoraire"), SubPage::ModeleHoraire},
                                                  {QStringLiteral("depense"), SubPage::Depense},
                                                  {QStringLiteral("recu"), SubPage::Recu}};
    if (pages.contains(value)) {
        // Tab and page are set together before the redraw, since the page has a meaning only under
        // the More tab.
        m_tab = MainTab::More;
        m_subPage = pages.value(value);
    } else if (value == QLatin1String("horaire")) {
        // The menu's date is set to the selected day before the page opens on that same day.
        m_calendar.menuDate = m_calendar.selectedDate;
        openHorairePage(m_calendar.selectedDate, m_session.params());
    } else {
        return;
    }
    redraw();
}

// --- Floating buttons ----------------------------------------------------------

QWidget *MainCalendar::floatingButtonsWidget()
{
    // Made once, like the bottom navigation, then kept up to date through stateChanged.
    if (!m_fabColumn) {
        m_fabColumn = new FloatingButtons(this);
        m_fabColumn->hide();
        connect(m_fabColumn, &FloatingButtons::refreshPressed, this, &MainCalendar::onPressFabRefresh);
        connect(m_fabColumn, &FloatingButtons::addPressed, this, &MainCalendar::onPressFab);
        connect(m_fabColumn, &FloatingButtons::previousPressed, this, &MainCalendar::gotoPreviousCalendar);
        connect(m_fabColumn, &FloatingButtons::nextPressed, this, &MainCalendar::gotoNextCalendar);
        // Works out the whole state from the window's fields at each change, so no button keeps a
        // setting from the tab shown before.
        auto follow = [this] {
            const int tab = int(m_tab);
            const int page = int(m_subPage);
            FloatingButtons::State state;
            state.offline = m_calendar.isOffline;
            state.refreshing = m_calendar.isRefreshing;
            // The add button belongs to tabs 1 to 3 and pages 6 to 8; the receipts, page 9, have
            // none. The page is tested only under tab 5, because onItemTapped leaves m_subPage
            // untouched when the user goes elsewhere. Keep this in step with onPressFab and
            // getFabTooltip.
            state.showAdd = (tab >= 1 && tab <= 3) || (tab == 5 && page >= 6 && page <= 8);
            state.addTooltip = getFabTooltip();
            // The arrows are there in any orientation for the calendar of all groomers; for one
            // groomer or the boarding tab they are asked for in landscape only.
            state.turningAlways = m_tab == MainTab::Calendar && m_groomers.nomToiletteur == FixedWords::tous();
            state.turningWhenLandscape = m_tab == MainTab::Calendar || m_tab == MainTab::Pension;
            m_fabColumn->follow(state);
        };
        // The buttons are the connection's context, so the lambda is no longer called once they
        // are destroyed.
        connect(this, &MainCalendar::stateChanged, m_fabColumn, follow);
        follow();
    }
    return m_fabColumn;
}

// Answers by the same numbers as onPressFab, so the hint names what a press will open. Where
// nothing can be added the text is empty.
QString MainCalendar::getFabTooltip() const
{
    switch (shownIndex()) {
    case 1:
        return QStringLiteral("Nouv. Client");
    case 2:
        return QStringLiteral("Nouv. Race");
    case 3:
        return QStringLiteral("Nouv. Soin");
    case 6:
        return QStringLiteral("Ajout de client à la liste d'attente");
    case 7:
        return QStringLiteral("Ajout d'un modèle horaire");
    case 8:
        return QStringLiteral("Ajouter dépense");
    default:
        return QString();
    }
}

// Opens the editor for the list shown. The id "0" tells the page that the record is new; an
// existing one would be opened with its own id.
void MainCalendar::onPressFab()
{
    switch (shownIndex()) {
    case 1:
        openClientPage(QStringLiteral("0"), m_session.params());
        break;
    case 2:
        openRacePage(QStringLiteral("0"));
        break;
    case 3:
        openSoinsPage(QStringLiteral("0"), QString(), QString());
        break;
    case 6:
        // The groomer passed is the calendar's, not the one the waiting list is filtered by. The
        // last "0" means that no appointment is tied to the new entry.
        openAttentePage(QStringLiteral("0"), m_lists.listClientInfo, m_session.listToiletteur(),
                        m_session.listIdToiletteur(), m_groomers.idToiletteur, m_session.idToiletteurSession(),
                        m_session.params(), QStringLiteral("0"));
        break;
    case 7:
        openModeleHorairePage(QStringLiteral("0"), m_session.listToiletteur(), m_session.listIdToiletteur(),
                              m_groomers.nomToiletteur);
        break;
    case 8:
        openDepensePage(QStringLiteral("0"), m_session.params());
        break;
    default:
        break; // no add button here
    }
}

void MainCalendar::onPressFabRefresh()
{
    switch (m_tab) {
    case MainTab::Calendar:
        // A refresh still marked as running would block the next one. Offline the mark is cleared
        // so a press always tries again, while online a press during a refresh is ignored.
        if (m_calendar.isOffline)
            m_calendar.isRefreshing = false;
        if (!m_calendar.isRefreshing)
            reloadCalendar();
        break;
    case MainTab::Pension:
        reloadPension();
        redraw();
        break;
    default:
        // No redraw is needed here, as reloadShownList begins with one.
        reloadShownList();
        break;
    }
}

// With all groomers shown, every column has its own controller and they must move together, or the
// columns would show different dates. The boarding tab uses the main controller whichever groomer
// is selected.
void MainCalendar::gotoPreviousCalendar()
{
    if (m_groomers.nomToiletteur == QLatin1String("Tous") && m_tab != MainTab::Pension) {
        // Stops one short of the groomer list, so four names move controllers 0 to 2. Writing i +
        // 1 on the left keeps an empty list from entering the loop, and the second test covers
        // fewer controllers than names.
        for (qsizetype i = 0; i + 1 < m_session.listToiletteur().size() && i < m_listControllerToiletteur.size(); ++i) {
            if (ScheduleController *controller = m_listControllerToiletteur.at(i))
                controller->backward();
        }
    } else if (m_mainController) {
        m_mainController->backward();
    }
}

// The mirror of gotoPreviousCalendar, with the same choice of controllers; a change to one must be
// made in the other, or going forward and back would not cancel out.
void MainCalendar::gotoNextCalendar()
{
    if (m_groomers.nomToiletteur == QLatin1String("Tous") && m_tab != MainTab::Pension) {
        for (qsizetype i = 0; i + 1 < m_session.listToiletteur().size() && i < m_listControllerToiletteur.size(); ++i) {
            if (ScheduleController *controller = m_listControllerToiletteur.at(i))
                controller->forward();
        }
    } else if (m_mainController) {
        m_mainController->forward();
    }
}

// --- List tabs -------------------------------------------------------------------

QWidget *MainCalendar::tabWidget(int index)
{
    // Tests the index before the array is read, as callers may pass any number.
    if (index < 0 || index >= int(std::size(m_listTabs)))
        return nullptr;
    // A tab is built the first time it is asked for and then reused, so it keeps its list when the
    // user leaves and comes back.
    if (!m_listTabs[index]) {
        ListTab *tab = nullptr;
        switch (index) {
        case 1:
            // The window is passed twice: as the host the tab reads its state from and as the
            // parent that owns it.
            tab = new ClientsTab(this, this);
            break;
        case 2:
            tab = new RacesTab(this, this);
            break;
        case 3:
            tab = new SoinsTab(this, this);
            break;
        case 6:
            tab = new AttenteTab(this, this);
            break;
        case 7:
            tab = new ModeleHoraireTab(this, this);
            break;
        case 8:
            tab = new DepenseTab(this, this);
            break;
        case 9:
            tab = new RecuTab(this, this);
            break;
        default:
            // Indexes within the array but without a list, such as 0, 4 and 5, leave their slot
            // empty and give null, so callers must test the result.
            return nullptr;
        }
        tab->hide();
        m_listTabs[index] = tab;
    }
    return m_listTabs[index];
}

// Draws the present state first, then asks for the shown list again. A tab that hasn't been built
// is not created for this, and an index without a list ends with the redraw.
void MainCalendar::reloadShownList()
{
    redraw();
    const int index = shownIndex();
    // The cast relies on tabWidget, which puts ListTab objects in these slots; storing another
    // kind of widget there would make it invalid.
    if (index >= 0 && index < int(std::size(m_listTabs)) && m_listTabs[index])
        static_cast<ListTab *>(m_listTabs[index])->reload();
}

// Any value but "1", an empty one included, counts as inactive and gives grey. The colour of an
// active client depends on the tab shown, so the same record can look different in two tabs.
QColor MainCalendar::getClientAvatarColor(const QString &actif) const
{
    if (actif != QLatin1String("1"))
        return QColor(0xFF9E9E9E);
    return m_tab == MainTab::Races ? QColor(0xFF94004A) : QColor(0xFF993299);
}

// The test runs the other way round from the clients': here only "0" means in use, and an empty
// value gives grey. The species then decides between the two colours.
QColor MainCalendar::getSoinsAvatarColor(const QString &nonUtilise, const QString &idEspece)
{
    if (nonUtilise != QLatin1String("0"))
        return QColor(0xFF9E9E9E);
    return idEspece == QLatin1String("1") ? QColor(0xFF009688) : QColor(0xFF39C9BB);
}
