// The bottom navigation with its more menu, the access rule of the guarded
// sections, the floating buttons and the bodies of the list tabs.

#include "mainscreen/maincalendar.h"

#include "mainscreen/frame/accessrule.h"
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

const QColor purple(0xFF800080);
const QColor grey(0xFF757575);

void showRefused(QWidget *context)
{
    showSimpleAlert(context, QStringLiteral("Accès refusé"),
                    QStringLiteral("Vous n'avez pas l'autorisation sur cette section"), QStringLiteral("fermer"),
                    QColor(dialogPurple));
}

QToolButton *roundButton(const QString &name, int size, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(size, size);
    button->setIconSize(QSize(size * 5 / 9, size * 5 / 9));
    return button;
}

void paintRound(QToolButton *button, const QColor &background)
{
    const int radius = button->width() / 2;
    button->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }")
            .arg(background.alpha() == 0 ? QStringLiteral("transparent") : background.name(QColor::HexArgb))
            .arg(radius));
}

} // namespace

// --- Bottom navigation ---------------------------------------------------------

class MainCalendar::BottomNavigation : public QWidget
{
public:
    explicit BottomNavigation(MainCalendar *main) : QWidget(main), m_main(main)
    {
        setObjectName(QStringLiteral("bottomNavigation"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#bottomNavigation { background: white; border-top: 1px solid #e0e0e0; }"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(0);
        const struct {
            const char *label;
            TabGlyph glyph;
        } items[] = {{"Horaire", TabGlyph::Calendar},
                     {"Client", TabGlyph::Person},
                     {"Race", TabGlyph::Breed},
                     {"Soins", TabGlyph::Service},
                     {"Pensions", TabGlyph::Clock}};
        for (int i = 0; i < 5; ++i) {
            auto *item = new QToolButton(this);
            item->setObjectName(QStringLiteral("navItem%1").arg(i));
            item->setText(QString::fromUtf8(items[i].label));
            item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            item->setAutoRaise(true);
            item->setIconSize(QSize(24, 24));
            item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            m_glyphs.append(items[i].glyph);
            m_items.append(item);
            row->addWidget(item);
            connect(item, &QToolButton::clicked, this, [main, i] { main->onItemTapped(i); });
        }
        // The sixth item: only its button opens the more menu; the rest of
        // its area takes no tap.
        auto *more = new QWidget(this);
        more->setObjectName(QStringLiteral("navItem5"));
        more->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto *moreRow = new QHBoxLayout(more);
        moreRow->setContentsMargins(0, 0, 0, 0);
        m_moreButton = new QToolButton(more);
        m_moreButton->setObjectName(QStringLiteral("moreButton"));
        m_moreButton->setAutoRaise(true);
        m_moreButton->setIcon(tabIcon(TabGlyph::MoreDots, grey));
        m_moreButton->setIconSize(QSize(24, 24));
        m_badge = new CountBadge(m_moreButton, more);
        m_badge->setObjectName(QStringLiteral("moreBadge"));
        moreRow->addWidget(m_badge, 0, Qt::AlignCenter);
        row->addWidget(more);
        connect(m_moreButton, &QToolButton::clicked, this, [main] { main->openMoreMenu(); });
        follow();
    }

    void follow()
    {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            const bool current = int(m_main->selectedTab()) == i;
            const QColor colour = current ? purple : grey;
            m_items[i]->setIcon(tabIcon(m_glyphs[i], colour));
            m_items[i]->setStyleSheet(
                QStringLiteral("QToolButton { color: %1; border: none; font-size: 12px; }").arg(colour.name()));
        }
        m_moreButton->setIcon(tabIcon(TabGlyph::MoreDots, m_main->selectedTab() == MainTab::More ? purple : grey));
        m_badge->setText(QString::number(m_main->m_lists.nbListeAttente));
        m_badge->setShowBadge(m_main->m_lists.nbListeAttente > 0);
    }

    QToolButton *moreButton() const { return m_moreButton; }

private:
    MainCalendar *m_main;
    QList<QToolButton *> m_items;
    QList<TabGlyph> m_glyphs;
    QToolButton *m_moreButton;
    CountBadge *m_badge;
};

QWidget *MainCalendar::bottomNavigationWidget()
{
    if (!m_bottomNavigation) {
        m_bottomNavigation = new BottomNavigation(this);
        m_bottomNavigation->hide();
        connect(this, &MainCalendar::stateChanged, m_bottomNavigation, [this] { m_bottomNavigation->follow(); });
    }
    return m_bottomNavigation;
}

void MainCalendar::setSelectedTab(MainTab tab)
{
    m_tab = tab;
    redraw();
}

void MainCalendar::onItemTapped(int index)
{
    switch (index) {
    case 5:
        return; // the more menu opens from its own button
    case 0:
        m_tab = MainTab::Calendar;
        m_display.calendarView = m_display.calendarViewOnReturn;
        m_mainController->setView(m_display.calendarView);
        onSelectToiletteuse(m_groomers.nomToiletteur);
        break;
    case 4:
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
    redraw();
}

void MainCalendar::runWithAccess(std::function<void()> action)
{
    QPointer<MainCalendar> guard(this);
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
        showDialogPassword(this, m_session.params().password, guarded, {});
        break;
    case Access::Refused:
        showRefused(this);
        break;
    case Access::Nothing:
        break;
    }
}

void MainCalendar::openMoreMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("moreMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 48px; padding: 0 24px; }"));

    // The waiting list carries the count badge.
    auto *attente = new QWidgetAction(menu);
    attente->setText(QStringLiteral("Liste d'attente"));
    attente->setData(QStringLiteral("listeAttente"));
    auto *label = new QToolButton;
    label->setText(attente->text());
    label->setAutoRaise(true);
    label->setMinimumHeight(48);
    label->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0 18px; text-align: left; }"));
    auto *badge = new CountBadge(label);
    badge->setText(QString::number(m_lists.nbListeAttente));
    badge->setShowBadge(m_lists.nbListeAttente > 0);
    attente->setDefaultWidget(badge);
    connect(label, &QToolButton::clicked, attente, [attente, menu] {
        attente->trigger();
        menu->close();
    });
    menu->addAction(attente);
    const QList<QPair<QString, QString>> entries = {{QStringLiteral("Modele Horaire"), QStringLiteral("modeleHoraire")},
                                                    {QStringLiteral("Appliquer horaire"), QStringLiteral("horaire")},
                                                    {QStringLiteral("Dépenses"), QStringLiteral("depense")},
                                                    {QStringLiteral("Liste des reçus"), QStringLiteral("recu")}};
    for (const auto &[text, value] : entries)
        menu->addAction(text)->setData(value);
    connect(menu, &QMenu::triggered, this, [this](QAction *action) { onMoreMenuSelected(action->data().toString()); });

    QWidget *anchor = m_bottomNavigation ? static_cast<QWidget *>(m_bottomNavigation->moreButton()) : this;
    const QSize size = menu->sizeHint();
    menu->popup(anchor->mapToGlobal(QPoint(anchor->width() - size.width(), -size.height())));
}

void MainCalendar::onMoreMenuSelected(const QString &value)
{
    static const QHash<QString, SubPage> pages = {{QStringLiteral("listeAttente"), SubPage::Attente},
                                                  {QStringLiteral("modeleHoraire"), SubPage::ModeleHoraire},
                                                  {QStringLiteral("depense"), SubPage::Depense},
                                                  {QStringLiteral("recu"), SubPage::Recu}};
    if (pages.contains(value)) {
        m_tab = MainTab::More;
        m_subPage = pages.value(value);
    } else if (value == QLatin1String("horaire")) {
        m_calendar.menuDate = m_calendar.selectedDate;
        openHorairePage(m_calendar.selectedDate, m_session.params());
    } else {
        return;
    }
    redraw();
}

// --- Floating buttons ----------------------------------------------------------

class MainCalendar::FloatingButtons : public QWidget
{
public:
    explicit FloatingButtons(MainCalendar *main) : QWidget(main), m_main(main)
    {
        setObjectName(QStringLiteral("floatingButtons"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_refresh = roundButton(QStringLiteral("fabRefresh"), 45, this);
        m_refresh->setToolTip(QStringLiteral("Rafraîchir"));
        m_add = roundButton(QStringLiteral("fabAdd"), 45, this);
        m_add->setIcon(tabIcon(TabGlyph::Plus, Qt::white));
        paintRound(m_add, QColor(0xFF94004A));
        column->addWidget(m_refresh, 0, Qt::AlignRight);
        column->addSpacing(10);
        column->addWidget(m_add, 0, Qt::AlignRight);

        m_pages = new QWidget(this);
        auto *row = new QHBoxLayout(m_pages);
        row->setContentsMargins(0, 10, 0, 0);
        row->setSpacing(0);
        m_previous = roundButton(QStringLiteral("fabPrevious"), 40, m_pages);
        m_previous->setToolTip(QStringLiteral("Préc."));
        m_previous->setIcon(tabIcon(TabGlyph::ArrowLeft, Qt::white));
        m_next = roundButton(QStringLiteral("fabNext"), 40, m_pages);
        m_next->setToolTip(QStringLiteral("Suiv."));
        m_next->setIcon(tabIcon(TabGlyph::ArrowRight, Qt::white));
        for (QToolButton *button : {m_previous, m_next}) {
            paintRound(button, QColor(0xFF39C9BB));
            row->addSpacing(40);
            row->addWidget(button);
        }
        column->addWidget(m_pages, 0, Qt::AlignHCenter);

        connect(m_refresh, &QToolButton::clicked, main, [main] { main->onPressFabRefresh(); });
        connect(m_add, &QToolButton::clicked, main, [main] { main->onPressFab(); });
        connect(m_previous, &QToolButton::clicked, main, [main] { main->gotoPreviousCalendar(); });
        connect(m_next, &QToolButton::clicked, main, [main] { main->gotoNextCalendar(); });
        follow();
    }

    void follow()
    {
        if (m_main->m_calendar.isOffline) {
            paintRound(m_refresh, QColor(0xFFF44336));
            m_refresh->setIcon(tabIcon(TabGlyph::WifiOff, Qt::white));
        } else if (m_main->m_calendar.isRefreshing) {
            paintRound(m_refresh, Qt::transparent);
            m_refresh->setIcon(tabIcon(TabGlyph::Loading, purple));
        } else {
            paintRound(m_refresh, QColor(0xFF94004A));
            m_refresh->setIcon(tabIcon(TabGlyph::Refresh, Qt::white));
        }
        const int tab = int(m_main->selectedTab());
        const int page = int(m_main->selectedSubPage());
        m_add->setVisible((tab >= 1 && tab <= 3) || (tab == 5 && page >= 6 && page <= 8));
        m_add->setToolTip(m_main->getFabTooltip());
        const bool landscape = isLandscape(m_main);
        m_pages->setVisible((tab == 0 && (m_main->m_groomers.nomToiletteur == QLatin1String("Tous") || landscape)) ||
                            (tab == 4 && landscape));
        adjustSize();
    }

protected:
    // The turning buttons follow the window's shape.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize)
            follow();
        return QWidget::eventFilter(watched, event);
    }
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (m_window != window()) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = window();
            m_window->installEventFilter(this);
        }
        follow();
    }

private:
    MainCalendar *m_main;
    QPointer<QWidget> m_window;
    QToolButton *m_refresh;
    QToolButton *m_add;
    QWidget *m_pages;
    QToolButton *m_previous;
    QToolButton *m_next;
};

QWidget *MainCalendar::floatingButtonsWidget()
{
    if (!m_fabColumn) {
        m_fabColumn = new FloatingButtons(this);
        m_fabColumn->hide();
        connect(this, &MainCalendar::stateChanged, m_fabColumn, [this] { m_fabColumn->follow(); });
    }
    return m_fabColumn;
}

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
        reloadShownList();
        break;
    }
}

void MainCalendar::gotoPreviousCalendar()
{
    if (m_groomers.nomToiletteur == QLatin1String("Tous") && m_tab != MainTab::Pension) {
        for (qsizetype i = 0; i + 1 < m_session.listToiletteur().size() && i < m_listControllerToiletteur.size(); ++i) {
            if (ScheduleController *controller = m_listControllerToiletteur.at(i))
                controller->backward();
        }
    } else if (m_mainController) {
        m_mainController->backward();
    }
}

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
    if (index < 0 || index >= int(std::size(m_listTabs)))
        return nullptr;
    if (!m_listTabs[index]) {
        ListTab *tab = nullptr;
        switch (index) {
        case 1:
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
            return nullptr;
        }
        tab->hide();
        m_listTabs[index] = tab;
    }
    return m_listTabs[index];
}

void MainCalendar::reloadShownList()
{
    redraw();
    const int index = shownIndex();
    if (index >= 0 && index < int(std::size(m_listTabs)) && m_listTabs[index])
        static_cast<ListTab *>(m_listTabs[index])->reload();
}

QColor MainCalendar::getClientAvatarColor(const QString &actif) const
{
    if (actif != QLatin1String("1"))
        return QColor(0xFF9E9E9E);
    return m_tab == MainTab::Races ? QColor(0xFF94004A) : QColor(0xFF993299);
}

QColor MainCalendar::getSoinsAvatarColor(const QString &nonUtilise, const QString &idEspece)
{
    if (nonUtilise != QLatin1String("0"))
        return QColor(0xFF9E9E9E);
    return idEspece == QLatin1String("1") ? QColor(0xFF009688) : QColor(0xFF39C9BB);
}
