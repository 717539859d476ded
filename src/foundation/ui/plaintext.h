#pragma once

// Text from the web service is data, never markup: a label left on AutoText
// would draw a name holding tags as bold, images or coloured text.

#include <QSize>
#include <QString>

class QAction;
class QFont;
class QFontMetrics;
class QLabel;
class QLineEdit;
class QMenu;
class QWidget;

// A label that shows text as it is.
QLabel *plainLabel(const QString &text, QWidget *parent = nullptr);
// Sets the label's text and turns the rich-text guess off.
void setPlainText(QLabel *label, const QString &text);
// text cut to what lines lines of lineChars characters can show, "…" where
// it was cut; wrapped, a long line takes as many lines as it needs,
// otherwise each line is cut on its own. Only the part kept is read.
QString cutToRoom(const QString &text, int lines, int lineChars, bool wrapped);
// As many characters as a line of width pixels can show at most in the
// font: as many as the narrowest characters fill it.
int charactersInWidth(const QFontMetrics &metrics, int width);
// text cut to what room can show in font (as cutToRoom, with the lines its
// height holds and charactersInWidth its width).
QString textInRoom(const QFont &font, const QString &text, const QSize &room, bool wrapped);
// Sets the label's text cut to what room can show in its font (as many
// lines as its height holds, as many of the narrowest characters as its
// width does): a label lays out its whole text, and a server text of
// hundreds of thousands of characters held the screen for seconds.
void setPlainTextInRoom(QLabel *label, const QString &text, const QSize &room);
// A tooltip that shows text as it is (the toolkit guesses markup in tooltips too).
QString plainToolTip(const QString &text);
// A button or menu text that shows '&' instead of making a mnemonic of it.
QString plainActionText(const QString &text);
// Adds a menu entry for a name from the web service, cut to the menu's room
// (a quarter of the width of the window it opens over, 160 px at least) and
// whole in its tooltip: a long name never makes the menu wider.
QAction *addNameAction(QMenu *menu, const QString &name);
// Sets a field's text only when it differs, so a field being typed in keeps
// its cursor through a refresh.
void setIfDifferent(QLineEdit *edit, const QString &text);
