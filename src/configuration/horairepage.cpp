/*
 * Builds the screen for applying a schedule template and keeps it in step with a HoraireEditor,
 * which owns the form's values. The menu, radio buttons and dialogs call the editor's setters, and
 * refresh() copies the result back into read-only fields. The constructor creates the editor
 * first, then the widgets that refer to it, and starts it once they all exist. Clicks on the date
 * fields reach their pickers through eventFilter(). After a successful request the user may apply
 * another template or close the page with the saved word.
 */
#include "configuration/horairepage.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/text/fixedwords.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/formwidgets.h"
#include "foundation/ui/pickers.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/widgets/dialogbuttons.h"
#include "platform/widgets/multidatepicker.h"

namespace
{

// Shows a choice but takes no typing, so the text changes only from code; the hint appears while
// the field is empty.
QLineEdit *readOnlyField(const QString &name, const QString &hint, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setPlaceholderText(hint);
    return edit;
}

} // namespace

HorairePage::HorairePage(Session &session, const HorairePageArgs &args, const ModeleHoraireSeams &seams,
                         QWidget *parent)
    : RecordPage(QStringLiteral("horairePage"), parent)
{
    appBar()->setTitle(QStringLiteral("Horaire"));
    appBar()->setActionPointSize(12);
    // Child widgets inherit this locale, but separate windows do not, which is why the date
    // pickers below set it again on their calendars.
    setLocale(QLocale(QLocale::French, QLocale::Canada));
    // The page is the editor's parent and deletes it. The web service pointer is dereferenced
    // here, so it must be set even though the struct defaults it to null.
    m_editor = new HoraireEditor(*seams.webService, session.license(), args, this);
    // The message callbacks below capture this const pointer: they can read the editor but not
    // change it.
    const HoraireEditor *e = m_editor;
    Wiring wiring;
    wiring.save = [this] { m_editor->save(); };
    setModel(*m_editor, wiring);
    // The back arrow never asks: it closes with "saved" once a request went through.
    disconnect(appBar(), &PageAppBar::back, this, &RecordPage::onLeavePage);
    // Any link to onLeavePage is cut first, so one tap on the arrow runs back() alone.
    connect(appBar(), &PageAppBar::back, this, &HorairePage::back);

    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("form"));
    auto *column = new QVBoxLayout(form);
    setBody(form);

    // The template.
    column->addWidget(plainLabel(QStringLiteral("Modele Horaire"), form));
    auto *modeleRow = new QHBoxLayout;
    m_modele = readOnlyField(QStringLiteral("modele"), QStringLiteral("Sélectionnez un modèle"), form);
    modeleRow->addWidget(m_modele, 1);
    m_modeleMenu = dropDownButton(QStringLiteral("modeleMenu"), QStringLiteral("Modele Horaire"), form);
    auto *menu = new QMenu(m_modeleMenu);
    menu->setObjectName(QStringLiteral("modeleEntries"));
    m_modeleMenu->setMenu(menu);
    // Read at each opening: the templates may arrive after the page shows.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // The menu owns its actions, so clear() deletes those of the last opening; without it each
        // opening would add a second set.
        menu->clear();
        // Only the label goes through plainActionText. The editor gets the raw text, which save()
        // compares with the removal entry and looks up among the templates.
        for (const QString &text : m_editor->menuModeles())
            menu->addAction(plainActionText(text), m_editor, [this, text] { m_editor->onSelectModele(text); });
    });
    modeleRow->addWidget(m_modeleMenu);
    column->addLayout(modeleRow);
    column->addWidget(fieldMessage(QStringLiteral("modeleError"), form, [e] { return e->modeleError(); }));

    // The groomers.
    column->addWidget(plainLabel(QStringLiteral("Toiletteur"), form));
    auto *toiletteurRow = new QHBoxLayout;
    m_toiletteur = readOnlyField(QStringLiteral("toiletteur"), QStringLiteral("Toiletteur"), form);
    m_toiletteur->addAction(Theme::scalableIcon(Theme::Icon::Group, Theme::primaryColor()), QLineEdit::LeadingPosition);
    toiletteurRow->addWidget(m_toiletteur, 1);
    auto *toiletteurButton = new QToolButton(form);
    toiletteurButton->setObjectName(QStringLiteral("toiletteurDialog"));
    toiletteurButton->setText(QStringLiteral("▾"));
    connect(toiletteurButton, &QToolButton::clicked, this, &HorairePage::showMultiSelectToiletteuse);
    toiletteurRow->addWidget(toiletteurButton);
    column->addLayout(toiletteurRow);
    column->addWidget(fieldMessage(QStringLiteral("toiletteurError"), form, [e] { return e->toiletteurError(); }));

    // The date mode.
    auto *modes = new QHBoxLayout;
    m_intervalle = new QRadioButton(QStringLiteral("Intervalle de date"), form);
    m_intervalle->setObjectName(QStringLiteral("intervalle"));
    m_multiday = new QRadioButton(QStringLiteral("Dates séparées"), form);
    m_multiday->setObjectName(QStringLiteral("multiday"));
    auto *group = new QButtonGroup(this);
    group->addButton(m_intervalle);
    group->addButton(m_multiday);
    // clicked, unlike toggled, is not emitted by setChecked(), so refresh() can set the buttons
    // without calling setMode() again.
    connect(m_intervalle, &QRadioButton::clicked, m_editor,
            [this] { m_editor->setMode(HoraireEditor::Mode::Intervalle); });
    connect(m_multiday, &QRadioButton::clicked, m_editor, [this] { m_editor->setMode(HoraireEditor::Mode::Multiday); });
    modes->addWidget(m_intervalle);
    modes->addWidget(m_multiday);
    column->addLayout(modes);

    // Picked dates.
    m_multiBox = new QWidget(form);
    auto *multi = new QVBoxLayout(m_multiBox);
    multi->setContentsMargins(0, 0, 0, 0);
    multi->addWidget(plainLabel(QStringLiteral("Dates sélectionnées"), m_multiBox));
    m_dates = new QPlainTextEdit(m_multiBox);
    m_dates->setObjectName(QStringLiteral("datesSelectionnees"));
    m_dates->setReadOnly(true);
    m_dates->setPlaceholderText(QStringLiteral("Dates sélectionnées"));
    QFont tabular(QStringLiteral("monospace"));
    tabular.setStyleHint(QFont::Monospace);
    m_dates->setFont(tabular);
    // A text edit gets its mouse events on the viewport; a filter on m_dates itself would miss the
    // click.
    m_dates->viewport()->installEventFilter(this);
    multi->addWidget(m_dates);
    multi->addWidget(fieldMessage(QStringLiteral("datesError"), m_multiBox, [e] {
        return e->mode() == HoraireEditor::Mode::Multiday ? e->datesError() : QString();
    }));
    column->addWidget(m_multiBox);

    // The interval.
    m_intervalBox = new QWidget(form);
    auto *interval = new QHBoxLayout(m_intervalBox);
    interval->setContentsMargins(0, 0, 0, 0);
    // The first pass builds the start field, the second the end field, so they stand in that order
    // from left to right. Each is stored in its member at the end of the pass, and eventFilter()
    // tells them apart by those pointers.
    for (bool debut : {true, false}) {
        auto *box = new QVBoxLayout;
        const QString label = debut ? QStringLiteral("Date début") : QStringLiteral("Date fin");
        box->addWidget(plainLabel(label, m_intervalBox));
        QLineEdit *edit =
            readOnlyField(debut ? QStringLiteral("dateDebut") : QStringLiteral("dateFin"), label, m_intervalBox);
        edit->addAction(Theme::scalableIcon(Theme::Icon::CalendarToday, Theme::primaryColor()),
                        QLineEdit::LeadingPosition);
        // A line edit has no clicked signal, so the filter is what turns a mouse release into a
        // picker.
        edit->installEventFilter(this);
        box->addWidget(edit);
        interval->addLayout(box, 1);
        (debut ? m_dateDebut : m_dateFin) = edit;
    }
    column->addWidget(m_intervalBox);
    column->addStretch();

    // Over the whole page: one request at a time.
    addOverlay(this);

    connect(m_editor, &HoraireEditor::succeeded, this, &HorairePage::onSucceeded);
    // Kept after the last widget: start() reports a state change, and refresh() uses the fields
    // without testing for null.
    m_editor->start();
    redraw();
}

void HorairePage::refresh()
{
    const HoraireEditor &e = *m_editor;
    setIfDifferent(m_modele, e.modele());
    setIfDifferent(m_toiletteur, e.texteToiletteurs());
    const bool multiday = e.mode() == HoraireEditor::Mode::Multiday;
    m_intervalle->setChecked(!multiday);
    m_multiday->setChecked(multiday);
    m_multiBox->setVisible(multiday);
    m_intervalBox->setVisible(!multiday);
    // Setting the text resets the cursor and scroll position, so a redraw for another field must
    // not touch an unchanged list.
    if (m_dates->toPlainText() != e.texteDates())
        m_dates->setPlainText(e.texteDates());
    // An invalid date turns into an empty text, which lets the field's hint show.
    setIfDifferent(m_dateDebut, e.dateDebut().toString(Qt::ISODate));
    setIfDifferent(m_dateFin, e.dateFin().toString(Qt::ISODate));
}

void HorairePage::showMultiSelectToiletteuse()
{
    // Guards against the editor being deleted, with its page, while the dialog is still open: the
    // pointer then reads as null.
    QPointer<HoraireEditor> editor(m_editor);
    MultiSelectDialog<QString>::open(this, m_editor->choix(), m_editor->selection(), QStringLiteral("Toiletteur"),
                                     [editor](std::optional<QList<QString>> ids) {
                                         // No value leaves the selection alone, whereas an empty
                                         // list is a real answer: it clears the groomers, and the
                                         // next save is refused.
                                         if (editor && ids)
                                             editor->setSelection(*ids);
                                     });
}

void HorairePage::showPickerDate(bool debut)
{
    // Its parent is the window, not the page, and it deletes itself on closing, so it needs no
    // member here.
    auto *picker = new QDialog(window());
    picker->setObjectName(QStringLiteral("datePicker"));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setModal(true);
    auto *layout = new QVBoxLayout(picker);
    QLabel *heading = plainLabel(debut ? QStringLiteral("Date début") : QStringLiteral("Date fin"), picker);
    heading->setObjectName(QStringLiteral("datePickerHeading"));
    layout->addWidget(heading);
    auto *calendar = new QCalendarWidget(picker);
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setLocale(QLocale(QLocale::French, QLocale::Canada));
    // Set before the selection, which the calendar keeps within these limits; both end days can be
    // chosen.
    calendar->setDateRange(QDate(2000, 1, 1), QDate(2101, 1, 1));
    // Both pickers open on the end date.
    calendar->setSelectedDate(m_editor->dateFin());
    layout->addWidget(calendar);
    QDialogButtonBox *buttons = dialogButtons(picker);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("datePickerCancel"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("datePickerOk"));
    layout->addWidget(buttons);
    datePickerTheme(picker);
    QPointer<HoraireEditor> editor(m_editor);
    // The picker is the context object, so the connection ends with it, and the calendar, its
    // child, still exists when accepted is emitted. Cancelling emits rejected instead and changes
    // nothing.
    connect(picker, &QDialog::accepted, picker, [editor, calendar, debut] {
        if (!editor)
            return;
        // The calendar opened on the end date, so accepting the start picker untouched turns 3 to
        // 8 into the single day 8.
        if (debut)
            editor->setDateDebut(calendar->selectedDate());
        else
            editor->setDateFin(calendar->selectedDate());
    });
    openDialog(this, picker);
}

void HorairePage::showMultidateCalendar()
{
    // Opens with the days already picked, so a second visit amends the choice rather than starting
    // over.
    auto *picker =
        new MultiDatePickerDialog(m_editor->datesPicked(), QStringLiteral("Annuler"), QStringLiteral("OK"), window());
    picker->setObjectName(QStringLiteral("multiDatePicker"));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->resize(325, 400);
    picker->calendar()->setLocale(QLocale(QLocale::French, QLocale::Canada));
    datePickerTheme(picker);
    QPointer<HoraireEditor> editor(m_editor);
    // The accepted days replace the former list as a whole. Accepting none empties it, and
    // validate() then asks for dates in this mode.
    connect(picker, &QDialog::accepted, picker, [editor, picker] {
        if (editor)
            editor->setDatesPicked(picker->pickedDates());
    });
    openDialog(this, picker);
}

void HorairePage::onSucceeded()
{
    // The page may be gone by the time the question is answered, so the callback holds a guarded
    // pointer instead of this.
    QPointer<HorairePage> self(this);
    // Nothing here resets the editor, so the fields keep their values for the next application.
    showConfirmDialog(this, QStringLiteral("Traitement réussi"),
                      QStringLiteral("Voulez-vous appliquer un autre modèle horaire ?"),
                      QStringLiteral("Appliquer un autre modèle"), QStringLiteral("J'ai terminé"),
                      [self] { closePage(self, QString(FixedWords::saved())); });
    textToast(this, QStringLiteral("sauvegardé"));
}

void HorairePage::back()
{
    // One success is enough: if a first template is applied and a second refused, the page still
    // closes with the saved word, so its opener learns that something changed. Before any success
    // it leaves without that word.
    if (m_editor->isApplied())
        closePage(this, QString(FixedWords::saved()));
    else
        leavePage(this, false, {});
}

bool HorairePage::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast is valid only for a mouse event. Acting on the
    // left button's release leaves the right button free for other uses.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_dateDebut)
            showPickerDate(true);
        else if (watched == m_dateFin)
            showPickerDate(false);
        else if (watched == m_dates->viewport())
            showMultidateCalendar();
    }
    // The event is passed on even when a picker was requested, so the field and the base page
    // still handle the release as usual.
    return RecordPage::eventFilter(watched, event);
}
