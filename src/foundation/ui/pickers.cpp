#include "foundation/ui/pickers.h"

#include "platform/widgets/datetimepicker.h"

#include <QLineEdit>
#include <QPalette>
#include <QPointer>

namespace {

const QDate firstDay(2000, 1, 1);
const QDate lastDay(2200, 12, 31);
const QDate unavailableDay(2023, 2, 25);

void openPicker(QWidget *context, const QDateTime &initial, QLineEdit *field, const QDate &first, const QDate &last,
                bool timeOnly, std::function<void()> done)
{
    if (!context)
        return;
    auto *picker = new DateTimePickerDialog(context->window());
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setDateRange(first, last);
    picker->setDisabledDates({unavailableDay});
    picker->setDateTime(initial);
    datePickerTheme(picker);
    QPointer<QLineEdit> target(field);
    QObject::connect(picker, &QDialog::finished, picker, [picker, initial, target, timeOnly, done](int result) {
        const QDateTime chosen = result == QDialog::Accepted ? picker->dateTime() : initial;
        const QString text = chosen.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        if (target)
            target->setText(timeOnly ? text.mid(11, 5) : text);
        if (done)
            done();
    });
    picker->open();
}

} // namespace

void dateTimePickerDialog(QWidget *context, const QDateTime &initial, QLineEdit *field, std::function<void()> done)
{
    openPicker(context, initial, field, firstDay, lastDay, false, std::move(done));
}

void timePickerDialog(QWidget *context, const QDateTime &initial, QLineEdit *field, const QDate &day,
                      std::function<void()> done)
{
    openPicker(context, initial, field, day, day, true, std::move(done));
}

void datePickerTheme(QWidget *picker)
{
    QPalette palette = picker->palette();
    palette.setColor(QPalette::Highlight, QColor(0xFF800080));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, QColor(0xFF800080));
    picker->setPalette(palette);
}

bool isLandscape(const QWidget *context)
{
    const QWidget *window = context ? context->window() : nullptr;
    return window && window->width() > window->height();
}

void selectAllText(QLineEdit *field)
{
    if (field)
        field->setSelection(0, int(field->text().size()));
}
