#pragma once

// The buttons that show one icon and nothing else: the bars' and side menu's
// flat buttons, and the dots that open a list row's menu.

#include <QColor>
#include <QString>

#include "foundation/ui/theme.h"

class QToolButton;
class QWidget;
struct TileButton;

// The look of a flat bar button drawn in colour (its icon or its text): no
// panel, a light wash of that colour under the pointer and when pressed (the
// application style sheet's "flat" buttons, one rule per tint it knows).
void setFlatBarButtonLook(QToolButton *button, const QColor &colour);

// A flat button showing one of the icons at any size, for the bars and the
// side menu.
QToolButton *frameIconButton(QWidget *parent, Theme::Icon icon, const QColor &colour, int iconSize, const QString &name,
                             const QString &toolTip = QString());

// The dots at the end of a list's row that open its menu ("Afficher menu").
TileButton tileMenuButton();
