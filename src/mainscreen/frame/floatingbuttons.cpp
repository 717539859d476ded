/*
 * Stacks a refresh button, an add button and a row of two page-turning buttons, and reports their
 * presses as signals. follow() stores the State and apply() draws it. Since the turning buttons
 * can depend on landscape, apply() also runs when the widget is shown and when its window is
 * resized, each time on the stored State.
 */
#include "mainscreen/frame/floatingbuttons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/ui/pickers.h"
#include "foundation/ui/theme.h"
#include "mainscreen/frame/roundbutton.h"

namespace
{
} // namespace

FloatingButtons::FloatingButtons(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("floatingButtons"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_refresh = roundButton(QStringLiteral("fabRefresh"), 45, this);
    m_refresh->setToolTip(QStringLiteral("Rafraîchir"));
    m_add = roundButton(QStringLiteral("fabAdd"), 45, this);
    m_add->setIcon(Theme::icon(Theme::Icon::Add, Qt::white));
    paintRound(m_add, Theme::color(Theme::Role::BrandDeep));
    column->addWidget(m_refresh, 0, Qt::AlignRight);
    column->addSpacing(10);
    column->addWidget(m_add, 0, Qt::AlignRight);

    m_pages = new QWidget(this);
    auto *row = new QHBoxLayout(m_pages);
    row->setContentsMargins(0, 10, 0, 0);
    row->setSpacing(0);
    m_previous = roundButton(QStringLiteral("fabPrevious"), 40, m_pages);
    m_previous->setToolTip(QStringLiteral("Préc."));
    m_previous->setIcon(Theme::icon(Theme::Icon::ArrowBack, Qt::white));
    m_next = roundButton(QStringLiteral("fabNext"), 40, m_pages);
    m_next->setToolTip(QStringLiteral("Suiv."));
    m_next->setIcon(Theme::icon(Theme::Icon::ArrowForward, Qt::white));
    // The gap goes before each button, so there is also one to the left of the first.
    for (QToolButton *button : {m_previous, m_next}) {
        paintRound(button, Theme::color(Theme::Role::Secondary));
        row->addSpacing(40);
        row->addWidget(button);
    }
    column->addWidget(m_pages, 0, Qt::AlignHCenter);

    connect(m_refresh, &QToolButton::clicked, this, &FloatingButtons::refreshPressed);
    connect(m_add, &QToolButton::clicked, this, &FloatingButtons::addPressed);
    connect(m_previous, &QToolButton::clicked, this, &FloatingButtons::previousPressed);
    connect(m_next, &QToolButton::clicked, this, &FloatingButtons::nextPressed);
    // Draws the default State, so the refresh button has its icon and colour before the first
    // follow().
    apply();
}

void FloatingButtons::follow(const State &state)
{
    m_state = state;
    apply();
}

void FloatingButtons::apply()
{
    // Offline wins over refreshing when both are set. Each branch sets both colour and icon, so
    // nothing of the previous look remains.
    if (m_state.offline) {
        paintRound(m_refresh, Theme::color(Theme::Role::Alert));
        m_refresh->setIcon(Theme::icon(Theme::Icon::WifiOff, Qt::white));
    } else if (m_state.refreshing) {
        paintRound(m_refresh, Qt::transparent);
        m_refresh->setIcon(Theme::icon(Theme::Icon::Loading, Theme::primaryColor()));
    } else {
        paintRound(m_refresh, Theme::color(Theme::Role::BrandDeep));
        m_refresh->setIcon(Theme::icon(Theme::Icon::Refresh, Qt::white));
    }
    m_add->setVisible(m_state.showAdd);
    m_add->setToolTip(m_state.addTooltip);
    // With turningWhenLandscape alone, the row shows in landscape and hides in portrait;
    // turningAlways ignores the shape.
    m_pages->setVisible(m_state.turningAlways || (m_state.turningWhenLandscape && isLandscape(this)));
    // Hidden buttons give up their place in the column, so the widget is fitted again to what is
    // left.
    adjustSize();
}

// The turning buttons follow the window's shape.
bool FloatingButtons::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        apply();
    return QWidget::eventFilter(watched, event);
}

// The window is looked up here because the widget may be placed in its final window after
// construction, or moved to another between two shows.
void FloatingButtons::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_window != window()) {
        // Without this the former window's resizes would still pass through this filter.
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
    }
    // The window may have changed shape while its resizes were not being watched.
    apply();
}
