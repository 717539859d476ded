#pragma once

#include <QDate>
#include <QDateTime>
#include <QWidget>
#include <functional>

class QLineEdit;

// The date-and-time picker over context's window (days from 2000-01-01 to
// 2200-12-31, 24-hour clock, 5-minute steps). Once it closes, field gets the
// chosen date-time, or initial when it was cancelled, as "yyyy-MM-dd HH:mm";
// then done runs. The day 2023-02-25 is shown but cannot be chosen.
void dateTimePickerDialog(QWidget *context, const QDateTime &initial, QLineEdit *field,
                          std::function<void()> done = {});
// The same picker held to one day; field gets "HH:mm".
void timePickerDialog(QWidget *context, const QDateTime &initial, QLineEdit *field, const QDate &day,
                      std::function<void()> done = {});

// A day picked on a calendar (1900-01-01 to 2300-01-01, fr_CA) over context's
// window, titled title and opened on selected; chosen runs with the day on
// "OK", never on "Annuler". The dialog is named name + "Picker", its calendar
// name + "Calendar".
void calendarDatePicker(QWidget *context, const QString &name, const QString &title, const QDate &selected,
                        std::function<void(const QDate &)> chosen);

// The program's date-picker look: the brand colour with white text on it,
// white surfaces, black text, buttons in purple.
void datePickerTheme(QWidget *picker);

// True when the window of context is wider than high.
bool isLandscape(const QWidget *context);

// Selects the whole text of field (an empty selection at 0 for "").
void selectAllText(QLineEdit *field);
