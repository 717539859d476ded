#pragma once

#include <QCalendarWidget>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QSet>

class QPushButton;
class QSpinBox;

// A calendar whose listed days are shown but cannot be chosen: choosing one
// keeps the previous day.
class RestrictedCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit RestrictedCalendar(QWidget *parent = nullptr);

    void setDisabledDates(const QList<QDate> &dates);
    bool isDateEnabled(const QDate &date) const;

private:
    QSet<QDate> m_disabled;
    QDate m_lastGood;
};

// The date-and-time picker: a day in a range, hours on a 24-hour clock and
// minutes in steps of 5, both on two digits, no seconds. It fades in and a
// click beside it does not close it.
class DateTimePickerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DateTimePickerDialog(QWidget *parent = nullptr);

    void setDateRange(const QDate &first, const QDate &last);
    void setDisabledDates(const QList<QDate> &dates);
    void setDateTime(const QDateTime &dateTime);
    // The shown day and time; minutes are a multiple of 5.
    QDateTime dateTime() const;

    RestrictedCalendar *calendar() const { return m_calendar; }
    QSpinBox *hourBox() const { return m_hours; }
    QSpinBox *minuteBox() const { return m_minutes; }
    QPushButton *okButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateOk();

    RestrictedCalendar *m_calendar;
    QSpinBox *m_hours;
    QSpinBox *m_minutes;
    QPushButton *m_ok;
};
