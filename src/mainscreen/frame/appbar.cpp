/*
 * Builds the bars once, in the constructor, as pages of the stacked widget, and afterwards just
 * switches between them. refresh() stores a State and apply() derives from it the page to show,
 * the badges and the visible buttons; a resize of the parent runs apply() again on the stored
 * State. Presses and typing leave as signals, while the groomer menu and the expense date picker
 * run here first and end in a signal. apply() sets widgets of several bars whichever is shown, so
 * they must all exist before the first refresh or resize.
 */
#include "mainscreen/frame/appbar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <algorithm>

#include "foundation/ui/dialogs.h"
#include "foundation/ui/elidedlabel.h"
#include "foundation/ui/iconbuttons.h"
#include "foundation/ui/pickers.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "platform/widgets/countbadge.h"
#include "platform/widgets/wheeldatepicker.h"

namespace
{

// The tooltip comes before the name here, but frameIconButton() takes the name first. Both are
// QString, so swapping them compiles without a warning.
QToolButton *barButton(QWidget *parent, Theme::Icon icon, const QString &toolTip, const QString &name)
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
    // The default is appended and the result cut to ten characters: empty text leaves
    // "2000-01-01", "2024-05-17" stays as it is, and a partial "2024-05" becomes "2024-05200",
    // which does not parse.
    QDate date = QDate::fromString((text + QStringLiteral("2000-01-01")).left(10), Qt::ISODate);
    // This must come before the clamp: an invalid QDate sorts below valid ones, so it would be
    // clamped to the first date of the range instead of 2000-01-01.
    if (!date.isValid())
        date = QDate(2000, 1, 1);
    return std::clamp(date, first, last);
}

} // namespace

// Both date fields must be non-null, as buildDepensesBar() uses them at once. A null parent is
// accepted, but then no resize is watched.
AppBar::AppBar(QLineEdit *depenseStart, QLineEdit *depenseEnd, QWidget *parent)
    : QStackedWidget(parent), m_depenseStart(depenseStart), m_depenseEnd(depenseEnd)
{
    setObjectName(QStringLiteral("appBar"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(56);

    // The first page added to a QStackedWidget becomes the current one, so the calendar bar shows
    // until the first refresh, in line with State's default tab.
    buildCalendarBar();
    m_clients = searchBar(QStringLiteral("clientsBar"), QStringLiteral("Recherche client"), Search::Clients);
    m_races = searchBar(QStringLiteral("racesBar"), QStringLiteral("Recherche race"), Search::Races);
    m_soins = searchBar(QStringLiteral("soinsBar"), QStringLiteral("Recherche soins"), Search::Soins);
    // One field for the waiting list and the receipts.
    m_attenteRecu = searchBar(QStringLiteral("attenteRecuBar"), QString(), Search::AttenteRecu);
    m_modeles = searchBar(QStringLiteral("modelesBar"), QStringLiteral("Rechercher horaire"), Search::ModelesHoraires);
    buildDepensesBar();
    buildPensionBar();
    // The page for a refused account and for sub-pages without a search; it keeps the menu button
    // so that the menu stays reachable.
    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("emptyBar"));
    QHBoxLayout *emptyLayout = barLayout(m_empty);
    emptyLayout->addWidget(menuButton(m_empty, false));
    emptyLayout->addStretch(1);
    addWidget(m_empty);

    // Portrait or landscape decides which page turns the bars offer.
    if (parent)
        parent->installEventFilter(this);
}

// Returns the widget to put in the bar's layout, which is the badge rather than the button when
// one is asked for. Ask for the badge once only: m_menuBadge keeps the last one made, and apply()
// updates no other.
QWidget *AppBar::menuButton(QWidget *bar, bool withBadge)
{
    QToolButton *button = barButton(bar, Theme::Icon::Menu, QString(), QStringLiteral("menuButton"));
    connect(button, &QToolButton::clicked, this, &AppBar::menuPressed);
    if (!withBadge)
        return button;
    // A dot while the installed version is not known to be the latest.
    m_menuBadge = new CountBadge(button, bar);
    m_menuBadge->setObjectName(QStringLiteral("menuBadge"));
    m_menuBadge->setText(QStringLiteral(" "));
    return m_menuBadge;
}

// Makes a complete list bar and adds it to the stack, so callers must not add it again. The result
// is a set of plain pointers; the widgets belong to the bar through Qt's parent links.
AppBar::SearchBar AppBar::searchBar(const QString &name, const QString &hint, Search search)
{
    SearchBar s;
    s.bar = new QWidget(this);
    s.bar->setObjectName(name);
    QHBoxLayout *layout = barLayout(s.bar);
    layout->addWidget(menuButton(s.bar, false));
    s.field = new QLineEdit(s.bar);
    s.field->setObjectName(QStringLiteral("searchField"));
    s.field->setPlaceholderText(hint);
    s.field->addAction(Theme::scalableIcon(Theme::Icon::Search, Qt::white), QLineEdit::LeadingPosition);
    QPalette palette = s.field->palette();
    palette.setColor(QPalette::PlaceholderText, Theme::color(Theme::Role::Hint));
    s.field->setPalette(palette);
    layout->addWidget(s.field, 1);
    s.clear = barButton(s.bar, Theme::Icon::Cancel, QStringLiteral("Effacer"), QStringLiteral("clearButton"));
    layout->addWidget(s.clear);

    // The handlers below outlive the local struct, so they capture this pointer by value.
    QLineEdit *field = s.field;
    // textEdited fires for the user's typing but not for clear() or setText(). That is why the
    // clear button has to emit searchChanged itself; otherwise the field would empty without the
    // main screen hearing of it.
    connect(field, &QLineEdit::textEdited, this,
            [this, search](const QString &text) { emit searchChanged(search, text); });
    connect(s.clear, &QToolButton::clicked, this, [this, field, search] {
        field->clear();
        emit searchChanged(search, QString());
    });
    addWidget(s.bar);
    return s;
}

void AppBar::buildCalendarBar()
{
    m_calendarBar = new QWidget(this);
    m_calendarBar->setObjectName(QStringLiteral("calendarBar"));
    QHBoxLayout *layout = barLayout(m_calendarBar);
    // The one menu button with the version dot; the other bars pass false.
    layout->addWidget(menuButton(m_calendarBar, true));

    m_toiletteurButton = barButton(m_calendarBar, Theme::Icon::AccountCircle, QStringLiteral("Liste des employés"),
                                   QStringLiteral("groomerButton"));
    connect(m_toiletteurButton, &QToolButton::clicked, this,
            [this] { safeAppBarAction(this, [this] { showToiletteurMenu(); }); });
    layout->addWidget(m_toiletteurButton);
    // The name takes the room the buttons leave, never more.
    m_toiletteurName = new ElidedLabel(QString(), m_calendarBar);
    m_toiletteurName->setObjectName(QStringLiteral("groomerName"));
    layout->addWidget(m_toiletteurName);
    m_chooseShown = barButton(m_calendarBar, Theme::Icon::Check, QString(), QStringLiteral("chooseShownButton"));
    connect(m_chooseShown, &QToolButton::clicked, this,
            [this] { safeAppBarAction(this, [this] { emit chooseShownToiletteursPressed(); }); });
    layout->addWidget(m_chooseShown);
    layout->addStretch(1);

    QToolButton *search = barButton(m_calendarBar, Theme::Icon::Search, QStringLiteral("Sélectionner un client"),
                                    QStringLiteral("clientSearchButton"));
    connect(search, &QToolButton::clicked, this,
            [this] { safeAppBarAction(this, [this] { emit clientSearchPressed(); }); });
    layout->addWidget(search);
    m_previousWeek = barButton(m_calendarBar, Theme::Icon::ArrowBack, QStringLiteral("Semaine précédente"),
                               QStringLiteral("previousButton"));
    // The boarding bar sends the same previous, next and jump signals, so the receiver has to tell
    // from the current tab what is being turned.
    connect(m_previousWeek, &QToolButton::clicked, this, &AppBar::previousPressed);
    layout->addWidget(m_previousWeek);
    QToolButton *jump = barButton(m_calendarBar, Theme::Icon::CalendarToday, QStringLiteral("Sauter à la date"),
                                  QStringLiteral("jumpButton"));
    connect(jump, &QToolButton::clicked, this,
            [this] { safeAppBarAction(this, [this] { emit jumpToDatePressed(); }); });
    layout->addWidget(jump);
    m_nextWeek = barButton(m_calendarBar, Theme::Icon::ArrowForward, QStringLiteral("Semaine suivante"),
                           QStringLiteral("nextButton"));
    connect(m_nextWeek, &QToolButton::clicked, this, &AppBar::nextPressed);
    layout->addWidget(m_nextWeek);
    m_viewMenu = barButton(m_calendarBar, Theme::Icon::MoreVert, QString(), QStringLiteral("viewMenuButton"));
    connect(m_viewMenu, &QToolButton::clicked, this,
            [this] { safeAppBarAction(this, [this] { emit viewMenuPressed(); }); });
    layout->addWidget(m_viewMenu);
    addWidget(m_calendarBar);
}

// Extends an ordinary search bar, giving the order menu, search, clear, start date, "au", end
// date.
void AppBar::buildDepensesBar()
{
    m_depenses = searchBar(QStringLiteral("expensesBar"), QStringLiteral("Rechercher dépense"), Search::Depenses);
    // The cast holds because searchBar() lays its bar out with barLayout(), which makes a
    // QHBoxLayout.
    auto *layout = static_cast<QHBoxLayout *>(m_depenses.bar->layout());
    auto dateField = [this, layout](QLineEdit *field) {
        // Reparenting hands the main screen's field to this bar, which will delete it with its
        // other children. It also hides the field, hence the show() below.
        field->setParent(m_depenses.bar);
        field->setObjectName(QStringLiteral("expenseDate"));
        field->setReadOnly(true);
        field->setFixedWidth(100);
        field->setCursor(Qt::PointingHandCursor);
        // QLineEdit has no clicked signal, so eventFilter() watches for the mouse release and
        // opens the picker.
        field->installEventFilter(this);
        field->show();
        layout->addWidget(field);
    };
    dateField(m_depenseStart);
    auto *au = new QLabel(QStringLiteral("au"), m_depenses.bar);
    au->setObjectName(QStringLiteral("expenseAu"));
    au->setFixedWidth(30);
    au->setAlignment(Qt::AlignCenter);
    layout->addWidget(au);
    dateField(m_depenseEnd);
}

void AppBar::buildPensionBar()
{
    m_pensionBar = new QWidget(this);
    m_pensionBar->setObjectName(QStringLiteral("boardingBar"));
    QHBoxLayout *layout = barLayout(m_pensionBar);
    layout->addWidget(menuButton(m_pensionBar, false));
    auto *title = new QLabel(QStringLiteral("Pensions"), m_pensionBar);
    title->setObjectName(QStringLiteral("boardingTitle"));
    layout->addWidget(title);
    layout->addStretch(1);

    QToolButton *cancelled = barButton(m_pensionBar, Theme::Icon::EventBusy, QStringLiteral("Annulation"),
                                       QStringLiteral("cancelledButton"));
    connect(cancelled, &QToolButton::clicked, this, &AppBar::cancelledStaysPressed);
    // The badge goes into the layout in place of the button; apply() fills in its count.
    m_cancelledBadge = new CountBadge(cancelled, m_pensionBar);
    m_cancelledBadge->setObjectName(QStringLiteral("cancelledBadge"));
    layout->addWidget(m_cancelledBadge);
    m_previousPeriod =
        barButton(m_pensionBar, Theme::Icon::ArrowBack, QStringLiteral("Préc."), QStringLiteral("previousButton"));
    connect(m_previousPeriod, &QToolButton::clicked, this, &AppBar::previousPressed);
    layout->addWidget(m_previousPeriod);
    QToolButton *jump = barButton(m_pensionBar, Theme::Icon::CalendarToday, QStringLiteral("Sauter à la date"),
                                  QStringLiteral("jumpButton"));
    connect(jump, &QToolButton::clicked, this,
            [this] { safeAppBarAction(this, [this] { emit jumpToDatePressed(); }); });
    layout->addWidget(jump);
    m_nextPeriod =
        barButton(m_pensionBar, Theme::Icon::ArrowForward, QStringLiteral("Suiv."), QStringLiteral("nextButton"));
    connect(m_nextPeriod, &QToolButton::clicked, this, &AppBar::nextPressed);
    layout->addWidget(m_nextPeriod);
    addWidget(m_pensionBar);
}

// Keeps a copy, so that a resize can redraw the bar without asking the main screen again.
void AppBar::refresh(const State &state)
{
    m_state = state;
    apply();
}

// Chooses the page in steps: the tab and sub-page name a plain bar or a search bar, a refused
// account overrides both, and a search bar still chosen then becomes the page. For example, More
// with SubPage::Depense gives the expenses bar, and More with a sub-page not listed here keeps the
// empty one.
void AppBar::apply()
{
    const bool landscape = isLandscape(this);
    QWidget *shown = m_empty;
    SearchBar *search = nullptr;
    switch (m_state.tab) {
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
        shown = m_pensionBar;
        break;
    case MainTab::More:
        if (m_state.subPage == SubPage::Attente || m_state.subPage == SubPage::Recu)
            search = &m_attenteRecu;
        else if (m_state.subPage == SubPage::ModeleHoraire)
            search = &m_modeles;
        else if (m_state.subPage == SubPage::Depense)
            search = &m_depenses;
        break;
    default:
        break;
    }
    // This must stand after the switch and before the search bar is taken up. Resetting shown
    // alone would not do, as a search left set would replace it again.
    if (m_state.refused) {
        shown = m_empty;
        search = nullptr;
    }
    if (search) {
        shown = search->bar;
        // Typing does not change this button by itself; it appears or goes at the next refresh.
        search->clear->setVisible(!search->field->text().isEmpty());
    }
    // The shared field is relabelled on each pass. Sub-pages other than the receipts get the
    // waiting list's hint, which does no harm while the bar is hidden.
    m_attenteRecu.field->setPlaceholderText(m_state.subPage == SubPage::Recu
                                                ? QStringLiteral("Rechercher reçu")
                                                : QStringLiteral("Recherche liste d'attente"));
    if (currentWidget() != shown)
        setCurrentWidget(shown);

    // From here the widgets are set even when their bar is hidden, so a bar is already up to date
    // when it is switched to.
    m_menuBadge->setShowBadge(m_state.newVersion);
    setPlainText(m_toiletteurName, m_state.toiletteurName);
    m_chooseShown->setVisible(m_state.allToiletteurs);
    m_previousWeek->setVisible(landscape);
    m_nextWeek->setVisible(landscape);
    m_viewMenu->setVisible(m_state.tab == MainTab::Calendar);

    m_cancelledBadge->setText(QString::number(m_state.cancelledStays));
    // A count of 0 hides the badge instead of showing "0".
    m_cancelledBadge->setShowBadge(m_state.cancelledStays > 0);
    m_previousPeriod->setVisible(landscape);
    m_nextPeriod->setVisible(landscape);
}

// Serves two kinds of watched object: the parent, for its resizes, and the two expense date
// fields, for clicks. The parent is compared with the current parentWidget(), while the filter was
// installed on the constructor's parent, so moving the bar to another parent would stop it
// following the shape.
bool AppBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        apply();
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_depenseStart || watched == m_depenseEnd)) {
        auto *field = static_cast<QLineEdit *>(watched);
        pickDepenseDate(field);
        // Consumes the release so that the line edit does not handle it too; resizes fall through
        // to the base class and reach the parent as usual.
        return true;
    }
    return QStackedWidget::eventFilter(watched, event);
}

// Opens the picker on the field's present date. The choice arrives through the accepted signal;
// cancelling leaves the text alone and emits nothing.
void AppBar::pickDepenseDate(QLineEdit *field)
{
    const QDate first(1900, 1, 1);
    const QDate last(3000, 12, 31);
    auto *picker = new WheelDatePickerDialog(first, last, wheelStart(field->text(), first, last), window());
    picker->setObjectName(QStringLiteral("expenseDatePicker"));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    datePickerTheme(picker);
    // The field belongs to the bar, not to the dialog, so it could be destroyed while the picker
    // is open; the QPointer then turns null and the handler does nothing.
    QPointer<QLineEdit> target(field);
    connect(picker, &QDialog::accepted, this, [this, picker, target] {
        if (!target)
            return;
        // The dates are never compared: a start after the end is sent as chosen.
        target->setText(picker->date().toString(QStringLiteral("yyyy-MM-dd")));
        // Comes after the text is set, because the signal carries no date and the receiver reads
        // the period from the fields. The text is in the ten-character form that wheelStart()
        // reads back.
        emit depenseDateChosen();
    });
    openDialog(this, picker, field);
}

void AppBar::showToiletteurMenu()
{
    auto *menu = new QMenu(m_toiletteurButton);
    menu->setObjectName(QStringLiteral("groomerMenu"));
    // A new menu is built for each press, so the closed one must delete itself or they would pile
    // up under the button.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A copy, because a refresh may replace m_state while the menu is open; the names looked up
    // below must match the entries on show.
    const Toiletteurs offered = m_state.toiletteurs;
    for (qsizetype i = 0; i < offered.size(); ++i)
        addNameAction(menu, offered.label(i))->setData(offered.id(i));
    // popup() returns at once, so the handler runs after this function has ended and needs its own
    // copy of the list.
    connect(menu, &QMenu::triggered, this, [this, offered](QAction *action) {
        const QString id = action->data().toString();
        // Sends the name that prenomOf() gives for the id, not the label shown in the menu.
        emit toiletteurChosen(offered.prenomOf(id), id);
    });
    // The button's top left corner in screen coordinates, so the menu opens over the button.
    menu->popup(m_toiletteurButton->mapToGlobal(QPoint(0, 0)));
}
