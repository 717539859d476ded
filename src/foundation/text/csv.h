#pragma once

// The program's CSV cells, shared by every export.

#include <QString>

// A text field of a CSV row: a text a spreadsheet would run as a formula
// (starting with "=", "+", "-", "@", a tab or a carriage return) gets a
// leading "'"; then it is quoted, each quote doubled.
QString csvTextField(const QString &text);
