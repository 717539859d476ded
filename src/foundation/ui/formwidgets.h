#pragma once

// Small pieces the record pages build their forms from.

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;

// Whether widget is holder or lies inside it: focus entering or leaving a
// group of fields.
bool isInside(const QWidget *widget, const QWidget *holder);

// A "▾" button at the end of a field that opens its menu at once, without
// the style's own small arrow; the caller gives it its menu.
QToolButton *dropDownButton(const QString &name, const QString &toolTip, QWidget *parent);

// A square photo of a form, side pixels wide, that is tapped to change it.
QToolButton *photoButton(const QString &name, int side, QWidget *parent);

// A note box of a few lines. Tab goes on to the next field, as in every
// other field, instead of typing itself and keeping the keyboard in the box.
QPlainTextEdit *noteBox(const QString &name, const QString &placeholder, QWidget *parent);

// A field with its label above and its message under it, in span columns
// of a grid's row from column; the label is also its placeholder.
QLineEdit *gridField(QGridLayout *grid, int row, int column, int span, const QString &name, const QString &label,
                     QLabel *message, QWidget *parent);

// A coloured band across a form that holds a row of its own (a title, a
// search, a menu); look names its colour ("band", "filterBand").
QWidget *band(const QString &name, QWidget *parent, const char *look = "band");
// A band that is a line of text: a part's title ("bandTitle") or a thinner
// line ("bandText").
QLabel *bandLabel(const QString &name, const QString &text, QWidget *parent, const char *look = "bandTitle");
