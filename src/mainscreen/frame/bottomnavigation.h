#pragma once

// The bar under the main screen: five tabs and the more button with the
// waiting-list count. It only shows; the main screen decides what a tap does.

#include <QList>
#include <QWidget>
#include <optional>

#include "foundation/shell/maintab.h"

class CountBadge;
class QToolButton;
namespace Theme
{
enum class Icon;
}

class BottomNavigation : public QWidget
{
    Q_OBJECT
public:
    explicit BottomNavigation(QWidget *parent = nullptr);

    void follow(MainTab selected, int attenteCount);
    QToolButton *moreButton() const { return m_moreButton; }

signals:
    void itemTapped(int index);
    void moreTapped();

private:
    // The tab the icons and colours were last set for: a screen redraw
    // follows every change of state, and restyling the bar each time costs.
    std::optional<MainTab> m_followed;
    QList<QToolButton *> m_items;
    QList<Theme::Icon> m_icons;
    QToolButton *m_moreButton = nullptr;
    CountBadge *m_badge = nullptr;
};
