/*
 * Builds the export form and ties it to an ExportEditor that holds the choices and does the work.
 * Menus, date pickers and parameter fields pass what the user enters to the editor, and refresh()
 * copies its state back into the widgets, so the menus do not fill the read-only fields
 * themselves. The editor's signals open the alerts and show the written file. The constructor
 * connects everything and draws once before start() asks for the stored queries.
 */
#include "reports/exportpage.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/io/files.h"
#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/pageappbar.h"
#include "foundation/ui/pageframe.h"
#include "foundation/ui/pickers.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/widgets/dialogbuttons.h"
#include "platform/widgets/loadingoverlay.h"

namespace
{

const QString exportTitle = QStringLiteral("Export CSV (Excel)");

// App bar: back arrow, title, the two export buttons (outside the overlay).
PageAppBarOptions exportBar()
{
    PageAppBarOptions options;
    options.title = exportTitle;
    options.action = PageAppBarAction{exportTitle, Theme::Icon::ImportExport, QStringLiteral("exportText"),
                                      QStringLiteral("exportIcon"), exportTitle};
    return options;
}

// A row of the form: its label above a read-only or typed field, and a menu
// button beside it when given.
QWidget *row(const QString &name, QLabel *label, QLineEdit *edit, QToolButton *menu, QWidget *parent)
{
    // One widget holds the whole row so that refresh() can hide label, field and button together.
    auto *holder = new QWidget(parent);
    holder->setObjectName(name);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 4, 0, 4);
    column->addWidget(label);
    auto *line = new QHBoxLayout;
    line->addWidget(edit, 1);
    if (menu)
        line->addWidget(menu);
    column->addLayout(line);
    return holder;
}

QLineEdit *readOnlyField(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

QToolButton *menuButton(const QString &name, const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setArrowType(Qt::DownArrow);
    button->setPopupMode(QToolButton::InstantPopup);
    // setMenu() does not take ownership, so the button is made the menu's parent and takes it
    // along when destroyed.
    auto *menu = new QMenu(button);
    menu->setObjectName(name + QStringLiteral("Popup"));
    button->setMenu(menu);
    return button;
}

// The menu's entries as they are at the moment it opens.
void fillMenu(QMenu *menu, const QStringList &entries, std::function<void(const QString &)> chosen)
{
    // Clearing deletes the actions of the last opening and their connections, so entries do not
    // pile up.
    menu->clear();
    for (const QString &entry : entries) {
        QAction *action = menu->addAction(plainActionText(entry));
        action->setData(entry);
        // The callback gets the entry itself, not the action's text, which plainActionText() may
        // have altered for display.
        QObject::connect(action, &QAction::triggered, menu, [chosen, entry] { chosen(entry); });
    }
}

} // namespace

ExportPage::ExportPage(Session &session, const ExportPageArgs &args, const ExportSeams &seams, QWidget *parent)
    : RecordPage(QStringLiteral("exportPage"), parent, exportBar()), m_seams(seams)
{
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // The day is read once here as the first value of both dates; a page left open past midnight
    // keeps it.
    m_editor = new ExportEditor(session.license(), args, ScreenClock::orSystem(seams.clock).now().date(), seams, this);
    // Nothing here is saved: the back arrow closes without a question, and
    // the bar's buttons export.
    Wiring wiring;
    wiring.action = [this] { m_editor->extractToFile(); };
    setModel(*m_editor, wiring);

    auto [scroll, form] = formScroll(this);
    setBody(scroll);
    auto *column = new QVBoxLayout(form);

    m_extraction = readOnlyField(QStringLiteral("extraction"), form);
    QToolButton *extractionMenu = menuButton(QStringLiteral("extractionMenu"), QStringLiteral("Extraction"), form);
    // Filled at each opening, because the stored queries arrive after the menu is built.
    connect(extractionMenu->menu(), &QMenu::aboutToShow, this, [this, extractionMenu] {
        fillMenu(extractionMenu->menu(), m_editor->extractions(),
                 [this](const QString &entry) { m_editor->onSelectExtraction(entry); });
    });
    column->addWidget(row(QStringLiteral("extractionRow"), plainLabel(QStringLiteral("Extraction"), form), m_extraction,
                          extractionMenu, form));

    m_toiletteur = readOnlyField(QStringLiteral("toiletteur"), form);
    QToolButton *toiletteurMenu =
        menuButton(QStringLiteral("toiletteurMenu"), QStringLiteral("Liste des employés"), form);
    connect(toiletteurMenu->menu(), &QMenu::aboutToShow, this, [this, toiletteurMenu] {
        fillMenu(toiletteurMenu->menu(), m_editor->toiletteurs().prenoms(),
                 [this](const QString &name) { m_editor->onSelectToiletteur(name); });
    });
    m_toiletteurRow = row(QStringLiteral("toiletteurRow"), plainLabel(QStringLiteral("Toiletteur"), form), m_toiletteur,
                          toiletteurMenu, form);
    column->addWidget(m_toiletteurRow);

    m_dateDebut = readOnlyField(QStringLiteral("dateDebut"), form);
    // A line edit has no click signal; the filter lets eventFilter() open the picker on a mouse
    // release.
    m_dateDebut->installEventFilter(this);
    m_dateDebutRow =
        row(QStringLiteral("dateDebutRow"), plainLabel(QStringLiteral("Date début"), form), m_dateDebut, nullptr, form);
    column->addWidget(m_dateDebutRow);
    m_dateFin = readOnlyField(QStringLiteral("dateFin"), form);
    m_dateFin->installEventFilter(this);
    m_dateFinRow =
        row(QStringLiteral("dateFinRow"), plainLabel(QStringLiteral("Date fin"), form), m_dateFin, nullptr, form);
    column->addWidget(m_dateFinRow);

    for (int i = 0; i < 3; ++i) {
        m_paramLabels[i] = plainLabel(QString(), form);
        m_params[i] = new QLineEdit(form);
        m_params[i]->setObjectName(QStringLiteral("param%1").arg(i + 1));
        // setParam() signals no state change, so typing does not set off a refresh. The index runs
        // from 0 to 2, the object names from param1 to param3.
        connect(m_params[i], &QLineEdit::textChanged, m_editor,
                [this, i](const QString &text) { m_editor->setParam(i, text); });
        m_paramRows[i] = row(QStringLiteral("param%1Row").arg(i + 1), m_paramLabels[i], m_params[i], nullptr, form);
        column->addWidget(m_paramRows[i]);
    }
    // Takes the spare height, so the visible rows stay together at the top when others are hidden.
    column->addStretch();

    LoadingOverlay *cover = addOverlay(scroll, QStringLiteral("exportOverlay"));
    // Under the spinner: the mileage export's legs done of all legs.
    auto *overlayLayout = new QVBoxLayout(cover);
    // Stretches of 3 above and 2 below put the text under the middle: with 500 pixels to spare,
    // 300 lie above it and 200 below.
    overlayLayout->addStretch(3);
    m_busyText = plainLabel(QString(), cover);
    m_busyText->setObjectName(QStringLiteral("exportBusyText"));
    m_busyText->setAlignment(Qt::AlignCenter);
    overlayLayout->addWidget(m_busyText);
    overlayLayout->addStretch(2);

    connect(m_editor, &ExportEditor::addressError, this, [this](const QString &text) {
        showSimpleAlert(this, QStringLiteral("Adresse invalide pour:"), text, QStringLiteral("fermer"),
                        Theme::color(Theme::Role::Alert));
    });
    connect(m_editor, &ExportEditor::fileWritten, this, [this](const QString &path) { showWrittenFile(this, path); });
    connect(m_editor, &ExportEditor::writeFailed, this, [this](const QString &text) {
        showSimpleAlert(this, QStringLiteral("Fichier non écrit"), text, QStringLiteral("fermer"),
                        Theme::color(Theme::Role::Alert));
    });
    // Shows the initial state at once, with the rows the first extraction does not use hidden,
    // instead of waiting for the stored queries.
    redraw();
    m_editor->start();
}

void ExportPage::onToast(const QString &text)
{
    textToastBottom(this, text);
}

// The texts typed in the parameter fields are not written back: the fields own them and the editor
// only keeps a copy.
void ExportPage::refresh()
{
    const ExportFields &f = m_editor->fields();
    setIfDifferent(m_extraction, m_editor->extraction());
    setIfDifferent(m_toiletteur, m_editor->toiletteur());
    setIfDifferent(m_dateDebut, m_editor->dateDebutText());
    setIfDifferent(m_dateFin, m_editor->dateFinText());
    m_toiletteurRow->setVisible(f.toiletteur);
    m_dateDebutRow->setVisible(f.dateDebut);
    m_dateFinRow->setVisible(f.dateFin);
    for (int i = 0; i < 3; ++i) {
        // A hidden field keeps its text.
        setPlainText(m_paramLabels[i], f.paramLabels[i]);
        m_params[i]->setPlaceholderText(f.paramLabels[i]);
        // An empty label means the field is unused: with labels only at 0 and 1, param1Row and
        // param2Row show and param3Row is hidden.
        m_paramRows[i]->setVisible(!f.paramLabels[i].isEmpty());
    }
    setPlainText(m_busyText, m_editor->busyText());
}

// The event goes on to the base class even when a picker was opened, so the base's own filtering
// still applies to the date fields.
bool ExportPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_dateDebut)
            showPickerDateDeb();
        else if (watched == m_dateFin)
            showPickerDateFin();
    }
    return RecordPage::eventFilter(watched, event);
}

void ExportPage::showPickerDateDeb()
{
    // The day may be chosen after the editor is gone, so the callback holds a guarded pointer and
    // then does nothing.
    QPointer<ExportEditor> editor(m_editor);
    pickDate(QStringLiteral("Date début"), [editor](const QDate &day) {
        if (editor)
            editor->setDateDebut(day);
    });
}

void ExportPage::showPickerDateFin()
{
    QPointer<ExportEditor> editor(m_editor);
    pickDate(QStringLiteral("Date fin"), [editor](const QDate &day) {
        if (editor)
            editor->setDateFin(day);
    });
}

void ExportPage::pickDate(const QString &help, std::function<void(const QDate &)> chosen)
{
    // Both pickers open on the end date.
    const QDate initial = m_editor->dateFin();
    // chosen is captured by value, since the answer can come after pickDate() has returned. An
    // empty answer leaves the date as it was.
    auto done = [chosen](std::optional<QDate> day) {
        if (day)
            chosen(*day);
    };
    if (m_seams.pickDate) {
        m_seams.pickDate(this, initial, help, done);
        return;
    }
    // The parent is the top-level window, so the dialog can outlive this page; it deletes itself
    // when closed.
    auto *picker = new QDialog(window());
    picker->setObjectName(QStringLiteral("exportDatePicker"));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setModal(true);
    auto *layout = new QVBoxLayout(picker);
    layout->addWidget(plainLabel(help, picker));
    auto *calendar = new QCalendarWidget(picker);
    calendar->setObjectName(QStringLiteral("exportCalendar"));
    calendar->setLocale(QLocale(QLocale::French, QLocale::Canada));
    // The range is set before the selection, which the calendar keeps within it: an initial date
    // in 1999 would be selected as January 1, 2000.
    calendar->setDateRange(QDate(2000, 1, 1), QDate(2101, 1, 1));
    calendar->setSelectedDate(initial);
    layout->addWidget(calendar);
    layout->addWidget(dialogButtons(picker));
    datePickerTheme(picker);
    // Only acceptance reports a day; on cancel done is not called and the date stays as it was.
    connect(picker, &QDialog::accepted, picker, [done, calendar] { done(calendar->selectedDate()); });
    openDialog(this, picker);
}
