#pragma once

// Icons by the names of the Material Design icon set, drawn from the icon font
// the system ships, so menus show the same pictures whatever the desktop's
// icon theme holds.

#include <QColor>
#include <QIcon>
#include <QString>

// The font's code point for a name; 0 when the font is not installed or has no
// such glyph.
char32_t materialCodepoint(const QString &name);

// The glyph of a name in one colour, sharp at size and twice that; a null icon
// when materialCodepoint gives 0.
QIcon materialIcon(const QString &name, const QColor &colour, int size = 24);

// The same glyph drawn at whatever size it is shown, and dimmed when
// disabled; a null icon when materialCodepoint gives 0.
QIcon scalableMaterialIcon(const QString &name, const QColor &colour);

// A menu item's icon: a Material name, or "own:XXXX" for a figure of the
// program's own icon font (drawn: the animal card, the arrived client; the cut
// takes the icon set's scissors). "" gives a null icon.
QIcon menuIcon(const QString &name, const QColor &colour, int size = 24);
