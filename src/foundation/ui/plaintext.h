#pragma once

// Text from the web service is data, never markup: a label left on AutoText
// would draw a name holding tags as bold, images or coloured text.

#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QWidget;

// A label that shows text as it is.
QLabel *plainLabel(const QString &text, QWidget *parent = nullptr);
// Sets the label's text and turns the rich-text guess off.
void setPlainText(QLabel *label, const QString &text);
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
