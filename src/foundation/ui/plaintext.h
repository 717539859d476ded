#pragma once

// Text from the web service is data, never markup: a label left on AutoText
// would draw a name holding tags as bold, images or coloured text.

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// A label that shows text as it is.
QLabel *plainLabel(const QString &text, QWidget *parent = nullptr);
// Sets the label's text and turns the rich-text guess off.
void setPlainText(QLabel *label, const QString &text);
// A tooltip that shows text as it is (the toolkit guesses markup in tooltips too).
QString plainToolTip(const QString &text);
// A button or menu text that shows '&' instead of making a mnemonic of it.
QString plainActionText(const QString &text);
// Sets a field's text only when it differs, so a field being typed in keeps
// its cursor through a refresh.
void setIfDifferent(QLineEdit *edit, const QString &text);
