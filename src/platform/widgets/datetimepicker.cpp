/*
 * Lets the user pick a day and a time, with some days barred. RestrictedCalendar puts back the
 * last allowed day when a barred one is selected, and the dialog enables OK only while
 * isDateEnabled() accepts the selected day. That second check matters when the range or the barred
 * days change under an existing selection. Minutes are brought down to a multiple of 5 both when
 * typed and when set from code.
 */
#include "platform/widgets/datetimepicker.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "platform/widgets/dialogbuttons.h"
#include "platform/widgets/widgetcolours.h"

namespace
{

// Two-digit fields; typed minutes fall to the 5-minute step below.
class TwoDigitBox : public QSpinBox
{
public:
    explicit TwoDigitBox(int step, QWidget *parent) : QSpinBox(parent), m_step(step)
    {
        setSingleStep(step);
        setWrapping(true);
    }

protected:
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
    int valueFromText(const QString &text) const override
    {
        // With a step of 5, a typed 37 gives 37 - 2 = 35; with a step of 1 the value stays as it
        // is.
        const int value = text.toInt();
        return value - value % m_step;
    }

private:
    int m_step;
};

} // namespace

RestrictedCalendar::RestrictedCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    m_lastGood = selectedDate();
    // Setting the date back emits selectionChanged again, and that nested pass ends in the first
    // branch. If m_lastGood has itself been barred or left the range, the selection stays where it
    // is rather than bouncing between two refused days.
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (isDateEnabled(selectedDate()))
            m_lastGood = selectedDate();
        else if (m_lastGood.isValid() && m_lastGood != selectedDate() && isDateEnabled(m_lastGood))
            setSelectedDate(m_lastGood);
    });
}

void RestrictedCalendar::setDisabledDates(const QList<QDate> &dates)
{
    QTextCharFormat plain;
    // Days barred before get their normal look back first, or those no longer listed would stay
    // struck out.
    for (const QDate &date : std::as_const(m_disabled))
        setDateTextFormat(date, plain);
    m_disabled = QSet<QDate>(dates.begin(), dates.end());
    QTextCharFormat greyed;
    greyed.setForeground(widgetColours().unavailableDay);
    greyed.setFontStrikeOut(true);
    for (const QDate &date : dates)
        setDateTextFormat(date, greyed);
}

bool RestrictedCalendar::isDateEnabled(const QDate &date) const
{
    // Both ends of the range count as allowed.
    return date.isValid() && !m_disabled.contains(date) && date >= minimumDate() && date <= maximumDate();
}

DateTimePickerDialog::DateTimePickerDialog(QWidget *parent)
    : QDialog(parent), m_calendar(new RestrictedCalendar(this)), m_hours(new TwoDigitBox(1, this)),
      m_minutes(new TwoDigitBox(5, this)), m_ok(nullptr)
{
    setObjectName(QStringLiteral("dateTimePicker"));
    setModal(true);
    m_calendar->setGridVisible(true);
    m_hours->setRange(0, 23);
    m_hours->setObjectName(QStringLiteral("pickerHours"));
    // 55 is the last step of the hour; stepping up from it wraps to 0.
    m_minutes->setRange(0, 55);
    m_minutes->setObjectName(QStringLiteral("pickerMinutes"));

    auto *time = new QHBoxLayout;
    time->addStretch(1);
    time->addWidget(m_hours);
    time->addWidget(new QLabel(QStringLiteral(":"), this));
    time->addWidget(m_minutes);
    time->addStretch(1);

    QDialogButtonBox *buttons = dialogButtons(this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &DateTimePickerDialog::updateOk);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar);
    layout->addLayout(time);
    layout->addWidget(buttons);
}

void DateTimePickerDialog::setDateRange(const QDate &first, const QDate &last)
{
    m_calendar->setDateRange(first, last);
    // The selected day may now be refused, or allowed again, without a selectionChanged to say so.
    updateOk();
}

void DateTimePickerDialog::setDisabledDates(const QList<QDate> &dates)
{
    m_calendar->setDisabledDates(dates);
    updateOk();
}

void DateTimePickerDialog::setDateTime(const QDateTime &dateTime)
{
    // This goes through the calendar's own check, so a barred day falls back to the last allowed
    // one if there is one.
    m_calendar->setSelectedDate(dateTime.date());
    m_hours->setValue(dateTime.time().hour());
    const int minute = dateTime.time().minute();
    // Rounded here because setValue() does not pass through valueFromText(): 10:37 shows as 10:35.
    m_minutes->setValue(minute - minute % 5);
    updateOk();
}

QDateTime DateTimePickerDialog::dateTime() const
{
    return QDateTime(m_calendar->selectedDate(), QTime(m_hours->value(), m_minutes->value()));
}

void DateTimePickerDialog::updateOk()
{
    if (m_ok)
        m_ok->setEnabled(m_calendar->isDateEnabled(m_calendar->selectedDate()));
}

void DateTimePickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(200);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // A new animation for each showing, which deletes itself at the end; the dialog, as its
    // parent, deletes it if it goes first.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
