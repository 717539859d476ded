#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QList>

class QPushButton;

// A month calendar where a click picks a day or drops it again; the picked
// days keep the order they were picked in and are drawn highlighted.
class MultiDateCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit MultiDateCalendar(QWidget *parent = nullptr);

    const QList<QDate> &pickedDates() const { return m_picked; }
    void setPickedDates(const QList<QDate> &dates);
    // Picks the day when it is not picked, drops it when it is.
    void toggle(const QDate &date);

signals:
    void pickedDatesChanged();

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    QList<QDate> m_picked;
};

// The calendar in a dialog with a cancel and a confirm button. Accepted, it
// holds the picked days.
class MultiDatePickerDialog : public QDialog
{
    Q_OBJECT
public:
    MultiDatePickerDialog(const QList<QDate> &initial, const QString &cancelText, const QString &okText,
                          QWidget *parent = nullptr);

    MultiDateCalendar *calendar() const { return m_calendar; }
    QList<QDate> pickedDates() const { return m_calendar->pickedDates(); }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *okButton() const { return m_ok; }

private:
    MultiDateCalendar *m_calendar;
    QPushButton *m_cancel;
    QPushButton *m_ok;
};
