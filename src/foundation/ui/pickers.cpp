/*
 * Opens date and time pickers and hands the choice back to the caller. dateTimePickerDialog and
 * timePickerDialog both go through openPicker, differing in the date range and in how much of the
 * formatted text reaches the field. calendarDatePicker builds its own dialog and reports through a
 * callback. The dialogs delete themselves on close, so their results are read inside handlers of
 * their own signals.
 */
#include "foundation/ui/pickers.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/dialogs.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "platform/widgets/datetimepicker.h"
#include "platform/widgets/dialogbuttons.h"

namespace
{

const QDate firstDay(2000, 1, 1);
const QDate lastDay(2200, 12, 31);
const QDate unavailableDay(2023, 2, 25);

void openPicker(QWidget *context, const QDateTime &initial, QLineEdit *field, const QDate &first, const QDate &last,
                bool timeOnly, std::function<void()> done)
{
    // Without a context no picker opens, and done does not run either.
    if (!context)
        return;
    auto *picker = new DateTimePickerDialog(context->window());
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setDateRange(first, last);
    picker->setDisabledDates({unavailableDay});
    picker->setDateTime(initial);
    datePickerTheme(picker);
    // The field may be destroyed while the picker is open; this pointer then turns null and the
    // write is skipped, but done still runs.
    QPointer<QLineEdit> target(field);
    // finished is emitted for accepting and for cancelling, so this one handler serves both.
    QObject::connect(picker, &QDialog::finished, picker, [picker, initial, target, timeOnly, done](int result) {
        const QDateTime chosen = result == QDialog::Accepted ? picker->dateTime() : initial;
        const QString text = chosen.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        // In "2024-03-05 14:30" the time begins at index 11, so mid(11, 5) gives "14:30". An
        // invalid date-time formats to an empty string, which empties the field.
        if (target)
            target->setText(timeOnly ? text.mid(11, 5) : text);
        if (done)
            done();
    });
    openDialog(context, picker, field);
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
    // Changes a copy of the widget's own palette, so the roles not set here keep their present
    // colours.
    QPalette palette = picker->palette();
    palette.setColor(QPalette::Highlight, Theme::primaryColor());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Theme::primaryColor());
    picker->setPalette(palette);
}

bool isLandscape(const QWidget *context)
{
    // A null context counts as not landscape, and so does a square window.
    const QWidget *window = context ? context->window() : nullptr;
    return window && window->width() > window->height();
}

void selectAllText(QLineEdit *field)
{
    if (field)
        field->setSelection(0, int(field->text().size()));
}

void calendarDatePicker(QWidget *context, const QString &name, const QString &title, const QDate &selected,
                        std::function<void(const QDate &)> chosen)
{
    // Unlike openPicker, this takes a null context: the dialog then has no parent window.
    auto *picker = new QDialog(context ? context->window() : nullptr);
    picker->setObjectName(name + QStringLiteral("Picker"));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setModal(true);
    auto *layout = new QVBoxLayout(picker);
    layout->addWidget(plainLabel(title, picker));
    auto *calendar = new QCalendarWidget(picker);
    calendar->setObjectName(name + QStringLiteral("Calendar"));
    calendar->setLocale(QLocale(QLocale::French, QLocale::Canada));
    calendar->setDateRange(QDate(1900, 1, 1), QDate(2300, 1, 1));
    calendar->setSelectedDate(selected);
    layout->addWidget(calendar);
    layout->addWidget(dialogButtons(picker));
    datePickerTheme(picker);
    // calendar is a child of picker, and picker is the context of the connection, so the raw
    // pointer is valid whenever this handler runs.
    QObject::connect(picker, &QDialog::accepted, picker, [calendar, chosen = std::move(chosen)] {
        // Calling an empty std::function throws, so a caller that passes none just gets a dialog
        // without a report.
        if (chosen)
            chosen(calendar->selectedDate());
    });
    openDialog(context, picker);
}
