#pragma once

// The program's CSV cells, shared by every export.

#include <QString>

// The text with each character outside ISO-8859-1 written as its nearest
// Latin-1 form (’ ‘ ', “ ” ", – — -, … ..., œ Œ oe OE, € EUR), anything else
// outside it as "?".
QString latin1Text(const QString &text);

// A text field of a CSV row, first brought to Latin-1 (so a typographic quote
// is doubled like any other and a dash is guarded like "-"): a text a
// spreadsheet would run as a formula
// (starting with "=", "+", "-", "@", a tab or a carriage return) gets a
// leading "'"; then it is quoted, each quote doubled.
QString csvTextField(const QString &text);

// A text written bare, as a file's references and column titles always were:
// brought to Latin-1 and checked as csvTextField does, and written as
// csvTextField writes it when it would be guarded or holds ";", a quote or a
// line break.
QString csvBareField(const QString &text);

// A money field: the number's text through getMoneyFormat (two decimals,
// "0.00" for a text that is no number), quoted. Never guarded: it is a number.
QString csvMoneyField(const QString &number);
