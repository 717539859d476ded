#pragma once

#include <QDate>
#include <QDialog>

class QSpinBox;

// A date picked on three wheels, day, month and year, with the month named
// in the dialog's locale. The day follows the month's length; the date stays
// within the range. OK accepts the shown date, Cancel or Escape leaves it.
class WheelDatePickerDialog : public QDialog
{
    Q_OBJECT
public:
    WheelDatePickerDialog(const QDate &first, const QDate &last, const QDate &initial, QWidget *parent = nullptr);

    QDate date() const;
    void setDate(const QDate &date);

    QSpinBox *dayWheel() const { return m_day; }
    QSpinBox *monthWheel() const { return m_month; }
    QSpinBox *yearWheel() const { return m_year; }

private:
    void settle();

    QDate m_first;
    QDate m_last;
    QSpinBox *m_day;
    QSpinBox *m_month;
    QSpinBox *m_year;
    bool m_settling = false;
};
