#pragma once

// The program's one look: its colours, its font, and the application style
// sheet every screen is drawn with. The sheet is keyed on object names and on
// the "look" property (setLook), so a screen names what a widget is and the
// look of that kind of widget is written here once.

#include <QColor>
#include <QString>

class QApplication;
class QToolButton;
class QWidget;

namespace Theme
{

// The brand colour, and what goes with it.
inline constexpr QRgb primary = 0xFF800080;
inline constexpr QRgb secondary = 0xFF39C9BB;
// The bands that head a form's sections and the tiles' accents.
inline constexpr QRgb band = 0xFF993299;
// A field's message and a failed load's text.
inline constexpr QRgb error = 0xFFB00020;
// Count badges, update dots and remove buttons.
inline constexpr QRgb alert = 0xFFF44336;
// The dark bars that slide in at the bottom.
inline constexpr QRgb darkBar = 0xFF303030;
// A calendar entry whose own colour text cannot be read.
inline constexpr QRgb unreadableFill = 0xFF9E9E9E;

inline QColor primaryColor()
{
    return QColor(primary);
}

// The font the screens are set in.
QString fontFamily();

// The application style sheet.
QString styleSheet();

// Style, palette, font and style sheet: what main() sets once.
void apply(QApplication &app);

// The style sheet alone, for a widget shown without main() (the tests); once
// set, setting it again does nothing.
void applyStyleSheet(QApplication &app);

// Names what a widget is for the style sheet ("appBar", "band", "fieldError",
// ...); polished again, so a look changed after the widget is shown takes.
void setLook(QWidget *widget, const char *look);

// A button that opens its menu without the style's small arrow.
void hideMenuArrow(QToolButton *button);

// A patch showing a colour of the data (a border colour, a setting's colour):
// its background, through the palette.
void showSwatch(QWidget *swatch, const QColor &colour);

// Reads a polished widget's rules again, after a property they key on changed.
void restyle(QWidget *widget);

} // namespace Theme
