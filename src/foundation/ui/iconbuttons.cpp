/*
 * Builds the flat icon buttons of the bars and side menu, and the description of a list row's menu
 * button. Icon and text buttons get the same look because both go through setFlatBarButtonLook.
 */
#include "foundation/ui/iconbuttons.h"

#include <QToolButton>

#include "platform/widgets/tilelist.h"

void setFlatBarButtonLook(QToolButton *button, const QColor &colour)
{
    // QColor::name() gives "#rrggbb" without alpha, so white becomes "#ffffff"; the style sheet's
    // tint rules have to match that text.
    button->setProperty("tint", colour.name());
    Theme::setLook(button, "flat");
}

QToolButton *frameIconButton(QWidget *parent, Theme::Icon icon, const QColor &colour, int iconSize, const QString &name,
                             const QString &toolTip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    // A null icon, when the font lacks the glyph, still leaves a working button.
    button->setIcon(Theme::scalableIcon(icon, colour));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // A clear button (the cross in its disc) is the mouse's: Tab goes from
    // field to field.
    if (icon == Theme::Icon::Cancel)
        button->setFocusPolicy(Qt::NoFocus);
    setFlatBarButtonLook(button, colour);
    return button;
}

TileButton tileMenuButton()
{
    return {QStringLiteral("menu"), Theme::icon(Theme::Icon::MoreVert, Theme::color(Theme::Role::TileIcon)),
            QStringLiteral("Afficher menu")};
}
