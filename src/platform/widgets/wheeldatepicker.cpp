/*
 * Keeps three spin boxes on one real calendar date between two bounds. The wheels themselves hold
 * the picked date, and date() reads it from them. A turn of a wheel reaches settle(), which
 * shortens the day where the month needs it and passes the result to setDate(), where the bounds
 * are applied and the wheels rewritten. m_settling is up during that rewriting, so the signals it
 * causes do not start another round.
 */
#include "platform/widgets/wheeldatepicker.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/widgets/dialogbuttons.h"

namespace
{

// A wheel of month numbers shown by their names.
class MonthWheel : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override { return locale().standaloneMonthName(value); }
    int valueFromText(const QString &text) const override
    {
        for (int month = 1; month <= 12; ++month) {
            if (locale().standaloneMonthName(month).compare(text, Qt::CaseInsensitive) == 0)
                return month;
        }
        // Text that is no month's full name leaves the wheel where it was.
        return value();
    }
    QValidator::State validate(QString &text, int &) const override
    {
        for (int month = 1; month <= 12; ++month) {
            const QString name = locale().standaloneMonthName(month);
            if (name.compare(text, Qt::CaseInsensitive) == 0)
                return QValidator::Acceptable;
            // An unfinished name may stand while it is typed, and so may an empty text, which
            // begins any name.
            if (name.startsWith(text, Qt::CaseInsensitive))
                return QValidator::Intermediate;
        }
        return QValidator::Invalid;
    }
};

QSpinBox *wheel(QSpinBox *box, int first, int last)
{
    box->setRange(first, last);
    box->setWrapping(true);
    box->setAlignment(Qt::AlignCenter);
    box->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    box->setMinimumWidth(80);
    return box;
}

} // namespace

WheelDatePickerDialog::WheelDatePickerDialog(const QDate &first, const QDate &last, const QDate &initial,
                                             QWidget *parent)
    : QDialog(parent), m_first(first), m_last(last), m_day(wheel(new QSpinBox(this), 1, 31)),
      m_month(wheel(new MonthWheel(this), 1, 12)), m_year(wheel(new QSpinBox(this), first.year(), last.year()))
{
    setObjectName(QStringLiteral("wheelDatePicker"));
    m_day->setObjectName(QStringLiteral("dayWheel"));
    m_month->setObjectName(QStringLiteral("monthWheel"));
    m_year->setObjectName(QStringLiteral("yearWheel"));
    // Stepping past the last year stops there instead of jumping back to the first.
    m_year->setWrapping(false);
    m_month->setMinimumWidth(130);

    auto *layout = new QVBoxLayout(this);
    auto *wheels = new QHBoxLayout;
    wheels->addWidget(m_day);
    wheels->addWidget(m_month);
    wheels->addWidget(m_year);
    layout->addLayout(wheels);
    layout->addWidget(dialogButtons(this));

    setDate(initial);
    for (QSpinBox *box : {m_day, m_month, m_year})
        connect(box, &QSpinBox::valueChanged, this, [this] { settle(); });
}

QDate WheelDatePickerDialog::date() const
{
    return QDate(m_year->value(), m_month->value(), m_day->value());
}

void WheelDatePickerDialog::setDate(const QDate &date)
{
    // std::clamp needs m_first not to be after m_last. An invalid date becomes the first one.
    const QDate held = std::clamp(date.isValid() ? date : m_first, m_first, m_last);
    m_settling = true;
    m_year->setValue(held.year());
    m_month->setValue(held.month());
    // The day's range goes first: coming from a 28-day month, setValue(31) would otherwise be cut
    // to 28.
    m_day->setRange(1, QDate(held.year(), held.month(), 1).daysInMonth());
    m_day->setValue(held.day());
    m_settling = false;
}

void WheelDatePickerDialog::settle()
{
    if (m_settling)
        return;
    // A day past the end of the month is brought to its last day.
    const int days = QDate(m_year->value(), m_month->value(), 1).daysInMonth();
    // With 31 on the day wheel and the month turned to April, days is 30 and the day becomes 30.
    const int day = std::min(m_day->value(), days);
    setDate(QDate(m_year->value(), m_month->value(), day));
}
