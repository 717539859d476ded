/*
 * Shows the two checklists as tile lists, with a progress bar while loading and a message on
 * failure. The views keep no ticks or filters of their own: a click or typed text goes to the
 * model, whose stateChanged() makes refresh() redraw everything from it. Each view holds its model
 * by reference, so the model must outlive it.
 */
#include "configuration/checklistviews.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "configuration/checklists.h"
#include "foundation/ui/formwidgets.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "platform/widgets/tilelist.h"

namespace
{

// A ticked entry changes in three ways: the secondary colour, a check mark in place of the
// letters, and a bold title. The detail becomes one subtitle line per line break, so a breed's
// time and price are shown under each other.
Tile checklistTile(const QString &key, bool ticked, const QString &letters, const QString &title,
                   const QString &detail = QString())
{
    Tile tile;
    tile.key = key;
    tile.avatarColor = ticked ? Theme::color(Theme::Role::Secondary) : Theme::primaryColor();
    if (ticked)
        tile.avatarIcon = Theme::scalableIcon(Theme::Icon::Check, Qt::white);
    else
        tile.avatarText = letters;
    tile.title = {{title, QColor(), ticked ? int(QFont::Bold) : -1}};
    if (!detail.isEmpty()) {
        for (const QString &line : detail.split(QLatin1Char('\n')))
            tile.subtitle.append(TileLine(line));
    }
    return tile;
}

QProgressBar *busyBar(const QString &name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    // An equal minimum and maximum of 0 puts the bar in its busy state, as the duration of a
    // request is unknown.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumHeight(6);
    return bar;
}

// Starts empty; refresh() fills the label and hides it while there is no error.
QLabel *errorLabel(const QString &name, QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    Theme::setLook(label, "listError");
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

RaceChecklistView::RaceChecklistView(RaceChecklist &list, QWidget *parent) : QWidget(parent), m_model(list)
{
    setObjectName(QStringLiteral("raceChecklist"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_filters = new QWidget(this);
    m_filters->setObjectName(QStringLiteral("raceFilters"));
    auto *filterColumn = new QVBoxLayout(m_filters);
    filterColumn->setContentsMargins(0, 0, 0, 0);
    filterColumn->setSpacing(0);
    QWidget *first = band(QString(), m_filters, "filterBand");
    auto *firstRow = new QHBoxLayout(first);
    m_search = new QLineEdit(first);
    m_search->setObjectName(QStringLiteral("raceSearch"));
    m_search->setPlaceholderText(QStringLiteral("Recherche race"));
    m_search->addAction(Theme::scalableIcon(Theme::Icon::Search, Qt::white), QLineEdit::LeadingPosition);
    // textEdited fires for the user's typing and not for setText(), so refresh() can write to the
    // field without calling the model again.
    connect(m_search, &QLineEdit::textEdited, &m_model, &RaceChecklist::setSearch);
    firstRow->addWidget(m_search, 1);
    m_taille = new QLineEdit(first);
    m_taille->setObjectName(QStringLiteral("raceTaille"));
    m_taille->setPlaceholderText(QStringLiteral("Taille"));
    m_taille->addAction(Theme::scalableIcon(Theme::Icon::Search, Qt::white), QLineEdit::LeadingPosition);
    connect(m_taille, &QLineEdit::textEdited, &m_model, &RaceChecklist::setTaille);
    firstRow->addWidget(m_taille, 1);
    m_tailleMenu = new QToolButton(first);
    m_tailleMenu->setObjectName(QStringLiteral("raceTailleMenu"));
    m_tailleMenu->setToolTip(plainToolTip(QStringLiteral("Taille")));
    m_tailleMenu->setText(QStringLiteral("▾"));
    m_tailleMenu->setPopupMode(QToolButton::InstantPopup);
    Theme::hideMenuArrow(m_tailleMenu);
    // setMenu() does not take ownership, so the button is given as the menu's parent to have it
    // deleted along with it.
    auto *menu = new QMenu(m_tailleMenu);
    menu->setObjectName(QStringLiteral("raceTailleEntries"));
    m_tailleMenu->setMenu(menu);
    firstRow->addWidget(m_tailleMenu);
    filterColumn->addWidget(first);
    QWidget *second = band(QString(), m_filters, "filterBand");
    auto *secondRow = new QHBoxLayout(second);
    m_cochees = new QCheckBox(QStringLiteral("Races cochées"), second);
    m_cochees->setObjectName(QStringLiteral("racesCochees"));
    // clicked, unlike toggled, is not emitted by setChecked(), which keeps the update in refresh()
    // from coming back as a user action.
    connect(m_cochees, &QCheckBox::clicked, &m_model, &RaceChecklist::setCocheesOnly);
    secondRow->addWidget(m_cochees);
    secondRow->addStretch();
    filterColumn->addWidget(second);
    column->addWidget(m_filters);

    m_waiting = busyBar(QStringLiteral("racesWaiting"), this);
    column->addWidget(m_waiting);
    m_error = errorLabel(QStringLiteral("racesError"), this);
    column->addWidget(m_error);
    m_list = new TileListView(this);
    m_list->setObjectName(QStringLiteral("racesList"));
    // The filters shift the tiles, so the position clicked is turned into a row of races() first;
    // passing it straight on would tick another breed whenever a filter hides an earlier one.
    connect(m_list, &TileListView::tileClicked, this, [this](int shown) {
        const int row = rowAt(shown);
        if (row >= 0)
            m_model.toggle(row);
    });
    column->addWidget(m_list, 1);

    connect(&m_model, &RaceChecklist::stateChanged, this, &RaceChecklistView::refresh);
    // The model may already hold a list or an error before this view exists, and the connection
    // covers later changes only.
    refresh();
}

void RaceChecklistView::setTailleNames(const QStringList &names)
{
    // The same names leave the menu as it is, so repeated calls with an unchanged list cost
    // nothing.
    if (names == m_tailleNames)
        return;
    m_tailleNames = names;
    QMenu *menu = m_tailleMenu->menu();
    menu->clear();
    // The lambda carries the name itself rather than the action's display text, because
    // shownRows() compares it exactly with the breed's size name.
    for (const QString &name : names)
        menu->addAction(plainActionText(name), &m_model, [this, name] { m_model.chooseTaille(name); });
}

void RaceChecklistView::refresh()
{
    // A typed search empties the size in the model, and a chosen size empties the search, so each
    // field has to follow changes made through the other.
    setIfDifferent(m_search, m_model.search());
    setIfDifferent(m_taille, m_model.taille());
    if (m_cochees->isChecked() != m_model.cocheesOnly())
        m_cochees->setChecked(m_model.cocheesOnly());
    m_waiting->setVisible(m_model.isWaiting());
    setPlainText(m_error, m_model.error());
    m_error->setVisible(!m_model.error().isEmpty());
    // Keeps the row of races() behind each tile, in tile order: with rows 2 and 5 let through, the
    // second tile is breed 5. It is renewed together with the tiles so that the two stay in step.
    m_rows = m_model.shownRows();
    QList<Tile> tiles;
    for (int row : std::as_const(m_rows)) {
        const RaceInfo &race = m_model.races().at(row);
        // The badge letter of an unticked breed is the first letter of its size code, not of its
        // name.
        tiles.append(checklistTile(race.idRace(), m_model.isTicked(row), race.codeTaille().left(1), race.nomRaceFr(),
                                   raceChecklistDetail(race)));
    }
    m_list->setTiles(tiles);
}

ToiletteurChecklistView::ToiletteurChecklistView(ToiletteurChecklist &list, QWidget *parent)
    : QWidget(parent), m_model(list)
{
    setObjectName(QStringLiteral("toiletteurChecklist"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_waiting = busyBar(QStringLiteral("toiletteursWaiting"), this);
    column->addWidget(m_waiting);
    m_error = errorLabel(QStringLiteral("toiletteursError"), this);
    column->addWidget(m_error);
    m_list = new TileListView(this);
    m_list->setObjectName(QStringLiteral("toiletteursList"));
    // This list has no filter, so a tile's position is also its row in toiletteurs() and can go
    // straight to toggle().
    connect(m_list, &TileListView::tileClicked, &m_model, &ToiletteurChecklist::toggle);
    column->addWidget(m_list, 1);
    connect(&m_model, &ToiletteurChecklist::stateChanged, this, &ToiletteurChecklistView::refresh);
    refresh();
}

// Redraws the whole list after each change, including a single tick. While the first load runs, or
// after it fails, the loop adds no tiles and the bar or the message stands alone.
void ToiletteurChecklistView::refresh()
{
    m_waiting->setVisible(m_model.isWaiting());
    setPlainText(m_error, m_model.error());
    m_error->setVisible(!m_model.error().isEmpty());
    QList<Tile> tiles;
    for (int row = 0; row < m_model.toiletteurs().size(); ++row) {
        const ToiletteurInfo &g = m_model.toiletteurs().at(row);
        tiles.append(checklistTile(g.idToiletteur(), m_model.isTicked(row), toiletteurInitials(g), g.toString()));
    }
    m_list->setTiles(tiles);
}
