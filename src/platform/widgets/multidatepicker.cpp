/*
 * Lets the user pick several days by clicking and keeps them in pick order. A click reaches
 * toggle, which changes the list of picks, has the cells redrawn and emits pickedDatesChanged;
 * paintCell reads the same list to mark the picks. The dialog fills the calendar with the initial
 * days and puts the cancel and confirm buttons below it.
 */
#include "platform/widgets/multidatepicker.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/dialogbuttons.h"

MultiDateCalendar::MultiDateCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    connect(this, &QCalendarWidget::clicked, this, &MultiDateCalendar::toggle);
}

void MultiDateCalendar::setPickedDates(const QList<QDate> &dates)
{
    m_picked.clear();
    // Invalid and repeated days are dropped, the first of each keeping its place: 3, 5, 3 becomes
    // 3, 5.
    for (const QDate &d : dates) {
        if (d.isValid() && !m_picked.contains(d))
            m_picked.append(d);
    }
    // Brings the first pick's month into view. This does not emit clicked, so toggle does not run
    // and drop the day again.
    if (!m_picked.isEmpty())
        setSelectedDate(m_picked.first());
    updateCells();
    emit pickedDatesChanged();
}

void MultiDateCalendar::toggle(const QDate &date)
{
    if (!date.isValid())
        return;
    // removeOne tells whether the day was there, so toggling never adds it twice. A day dropped
    // and picked again goes last.
    if (!m_picked.removeOne(date))
        m_picked.append(date);
    updateCells();
    emit pickedDatesChanged();
}

void MultiDateCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    if (!m_picked.contains(date)) {
        // The calendar's own selection mark would read as a pick: drawn plain.
        painter->save();
        painter->fillRect(rect, palette().color(QPalette::Base));
        painter->setPen(date.month() == monthShown() ? palette().color(QPalette::Text)
                                                     : palette().color(QPalette::PlaceholderText));
        painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
        painter->restore();
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(rect, palette().color(QPalette::Base));
    // The largest circle the cell holds, less 4 pixels: a cell of 40 by 30 gets a disc 26 wide.
    const int side = qMin(rect.width(), rect.height()) - 4;
    const QRect disc(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter->setBrush(palette().color(QPalette::Highlight));
    painter->setPen(Qt::NoPen);
    painter->drawEllipse(disc);
    painter->setPen(palette().color(QPalette::HighlightedText));
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

MultiDatePickerDialog::MultiDatePickerDialog(const QList<QDate> &initial, const QString &cancelText,
                                             const QString &okText, QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_calendar = new MultiDateCalendar(this);
    m_calendar->setObjectName(QStringLiteral("multiDateCalendar"));
    m_calendar->setPickedDates(initial);
    layout->addWidget(m_calendar, 1);
    QDialogButtonBox *buttons = dialogButtons(this, cancelText, okText);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("multiDateCancel"));
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("multiDateOk"));
    m_ok->setDefault(true);
    layout->addWidget(buttons);
}
