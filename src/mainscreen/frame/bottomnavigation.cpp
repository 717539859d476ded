/*
 * Lays out five tab buttons and a more button, and recolours them when follow() reports another
 * tab. A tap goes out as a signal and marks nothing here; the highlight moves when the owner calls
 * follow(). That method compares int(selected) with the button's position, so the order of the
 * items must match the values of MainTab.
 */
#include "mainscreen/frame/bottomnavigation.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "foundation/ui/theme.h"
#include "platform/widgets/countbadge.h"

namespace
{

const QColor grey = Theme::color(Theme::Role::SecondaryText);

} // namespace

BottomNavigation::BottomNavigation(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bottomNavigation"));
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    const struct {
        const char *label;
        Theme::Icon icon;
    } items[] = {{"Horaire", Theme::Icon::CalendarToday},
                 {"Client", Theme::Icon::PersonOutline},
                 {"Race", Theme::Icon::Pets},
                 {"Soins", Theme::Icon::ContentCut},
                 {"Pensions", Theme::Icon::Schedule}};
    // The bound must equal the number of entries in items; adding a tab means changing both.
    for (int i = 0; i < 5; ++i) {
        auto *item = new QToolButton(this);
        item->setObjectName(QStringLiteral("navItem%1").arg(i));
        item->setText(QString::fromUtf8(items[i].label));
        item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        item->setAutoRaise(true);
        item->setIconSize(QSize(24, 24));
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Kept because a colour change draws the icon anew, and the button does not remember which
        // one it had.
        m_icons.append(items[i].icon);
        m_items.append(item);
        row->addWidget(item);
        connect(item, &QToolButton::clicked, this, [this, i] { emit itemTapped(i); });
    }
    // The sixth item: only its button opens the more menu; the rest of its
    // area takes no tap.
    auto *more = new QWidget(this);
    more->setObjectName(QStringLiteral("navItem5"));
    more->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *moreRow = new QHBoxLayout(more);
    moreRow->setContentsMargins(0, 0, 0, 0);
    m_moreButton = new QToolButton(more);
    m_moreButton->setObjectName(QStringLiteral("moreButton"));
    m_moreButton->setAutoRaise(true);
    m_moreButton->setIcon(Theme::icon(Theme::Icon::MoreVert, grey));
    m_moreButton->setIconSize(QSize(24, 24));
    m_badge = new CountBadge(m_moreButton, more);
    m_badge->setObjectName(QStringLiteral("moreBadge"));
    moreRow->addWidget(m_badge, 0, Qt::AlignCenter);
    row->addWidget(more);
    connect(m_moreButton, &QToolButton::clicked, this, &BottomNavigation::moreTapped);
    // Must come last, as it uses the more button and its badge. m_followed is still empty, so this
    // first call sets the icons even though Calendar is the default tab.
    follow(MainTab::Calendar, 0);
}

void BottomNavigation::follow(MainTab selected, int attenteCount)
{
    // An empty m_followed differs from any tab.
    if (m_followed != selected) {
        m_followed = selected;
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            const QColor colour = int(selected) == i ? Theme::primaryColor() : grey;
            m_items[i]->setIcon(Theme::icon(m_icons[i], colour));
            m_items[i]->setProperty("selected", int(selected) == i);
            Theme::setLook(m_items[i], "navigationItem");
        }
        m_moreButton->setIcon(
            Theme::icon(Theme::Icon::MoreVert, selected == MainTab::More ? Theme::primaryColor() : grey));
    }
    // Outside the test above, because the count can change while the tab stays: follow(Calendar,
    // 3) after follow(Calendar, 0) leaves the icons alone but shows "3".
    m_badge->setText(QString::number(attenteCount));
    m_badge->setShowBadge(attenteCount > 0);
}
