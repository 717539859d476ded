/*
 * Builds the slot form and ties its widgets to a CaseNaEditor, which holds the values, while the
 * page keeps only the type labels last put in the menu. User actions go to the editor's setters.
 * refresh() brings the editor's state back into the widgets and writes most of them only when they
 * differ. The start and end fields are read-only, so a click caught by the event filter opens a
 * picker whose text is handed to the editor. The constructor builds the widgets before it starts
 * the editor, because replies and redraws need them.
 */
#include "editors/casenapage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/text/langue.h"
#include "foundation/text/utils.h"
#include "foundation/ui/colormenu.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/formwidgets.h"
#include "foundation/ui/pickers.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"

namespace
{

// A read-only field with its label above and its message below.
QLineEdit *readOnlyField(const QString &name, const QString &label, QVBoxLayout *column, QWidget *parent)
{
    // The label and the field go into the column first; the caller adds the message widget
    // afterwards, so the calls must keep this order for the message to end up underneath.
    column->addWidget(plainLabel(label, parent));
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    column->addWidget(edit);
    return edit;
}

} // namespace

CaseNaPage::CaseNaPage(Session &session, const CaseNaPageArgs &args, const EditorSeams &seams, QWidget *parent)
    : RecordPage(QStringLiteral("caseNaPage"), parent)
{
    // The editor is created before anything else because setModel, the message callbacks and the
    // signal connections below all take its pointer. The page is its parent and so deletes it.
    m_editor = new CaseNaEditor(*seams.webService, session.license(), args, this);
    // App bar: back arrow, title, "enreg." and the save icon.
    appBar()->setActionPointSize(8);
    // The wiring is filled before setModel receives it. Its save callback leads to saveFiche(),
    // which ignores a press while a post is in flight.
    Wiring wiring;
    wiring.save = [this] { m_editor->saveFiche(); };
    wiring.unchanged = LeaveUnchanged::Cancel;
    setModel(*m_editor, wiring);

    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("form"));
    setBody(form);
    auto *column = new QVBoxLayout(form);

    // Banner: the border colour, its square and its menu.
    QWidget *banner = band(QStringLiteral("bandeau"), form);
    auto *bannerLayout = new QHBoxLayout(banner);
    QLabel *info = plainLabel(QStringLiteral(" INFO NON-DISPO"), banner);
    info->setObjectName(QStringLiteral("bandeauTitre"));
    bannerLayout->addWidget(info, 1);
    bannerLayout->addWidget(plainLabel(Langue::border(), banner));
    m_square = new QLabel(banner);
    m_square->setObjectName(QStringLiteral("bordureCarre"));
    m_square->setFixedSize(40, 40);
    bannerLayout->addWidget(m_square);
    auto *borderMenu = new QToolButton(banner);
    borderMenu->setObjectName(QStringLiteral("bordureMenu"));
    borderMenu->setToolTip(plainToolTip(Langue::border()));
    borderMenu->setText(QStringLiteral("▾"));
    borderMenu->setAutoRaise(true);
    Theme::hideMenuArrow(borderMenu);
    borderMenu->setPopupMode(QToolButton::InstantPopup);
    auto *colours = new QMenu(borderMenu);
    colours->setObjectName(QStringLiteral("bordureEntries"));
    borderMenu->setMenu(colours);
    bannerLayout->addWidget(borderMenu);
    column->addWidget(banner);

    // Type, with its menu of the service's labels.
    column->addWidget(plainLabel(QStringLiteral("Type non-dispo"), form));
    auto *typeRow = new QHBoxLayout;
    m_type = new QLineEdit(form);
    m_type->setObjectName(QStringLiteral("typeCase"));
    m_type->setReadOnly(true);
    typeRow->addWidget(m_type, 1);
    m_typeMenu = dropDownButton(QStringLiteral("typeCaseMenu"), QStringLiteral("Type non-dispo"), form);
    m_typeMenu->setMenu(new QMenu(m_typeMenu));
    typeRow->addWidget(m_typeMenu);
    column->addLayout(typeRow);
    // The message callbacks capture this const pointer by value, so each reads the editor's
    // current error text when it is called, not the text at construction.
    const CaseNaEditor *e = m_editor;
    column->addWidget(fieldMessage(QStringLiteral("typeCaseError"), form, [e] { return e->typeCaseError(); }));

    // Start and end on one row.
    auto *times = new QHBoxLayout;
    auto *debutColumn = new QVBoxLayout;
    m_debut = readOnlyField(QStringLiteral("dateDebut"), QStringLiteral("Heure début"), debutColumn, form);
    m_debut->addAction(Theme::scalableIcon(Theme::Icon::CalendarToday, Theme::primaryColor()),
                       QLineEdit::LeadingPosition);
    debutColumn->addWidget(fieldMessage(QStringLiteral("dateDebutError"), form, [e] { return e->dateDebutError(); }));
    times->addLayout(debutColumn, 1);
    auto *finColumn = new QVBoxLayout;
    m_fin = readOnlyField(QStringLiteral("heureFin"), QStringLiteral("Heure fin"), finColumn, form);
    finColumn->addWidget(fieldMessage(QStringLiteral("heureFinError"), form, [e] { return e->heureFinError(); }));
    times->addLayout(finColumn, 1);
    column->addLayout(times);
    // Both fields are read-only and have no click signal, so the page watches their mouse events
    // to open the pickers.
    for (QLineEdit *edit : {m_debut, m_fin})
        edit->installEventFilter(this);

    column->addWidget(plainLabel(Langue::noteRdv(), form));
    m_note = noteBox(QStringLiteral("noteRdv"), QString(), form);
    // Each edit goes to the editor at once. When refresh() runs next, both texts are equal and the
    // box is left alone, which keeps the caret where the user is typing.
    connect(m_note, &QPlainTextEdit::textChanged, m_editor, [this] { m_editor->setNote(m_note->toPlainText()); });
    column->addWidget(m_note, 1);

    addOverlay(form);
    connect(m_editor, &CaseNaEditor::slotLoaded, this, [this] { closeKeyboard(this); });

    m_editor->start();
    // The colour entries are fixed for the page's life: "aucun" and the
    // settings' labels, which the start has read.
    for (QWidgetAction *entry : getArrayColorItemBuilder(m_editor->listColorName(), colours)) {
        // The index is read from the entry and captured by value, so each entry keeps its own
        // number after the loop ends.
        const int index = entry->data().toInt();
        colours->addAction(entry);
        connect(entry, &QAction::triggered, m_editor, [this, index] { m_editor->onSelectBorder(index); });
    }
    redraw();
}

// Copies state one way, from the editor to the widgets, and may run any number of times. It uses
// the widget pointers unchecked, so the constructor must have set them.
void CaseNaPage::refresh()
{
    const CaseNaEditor &e = *m_editor;
    appBar()->setTitle(e.title());
    // A colour text that HexColor cannot read gives a white square, while the property below still
    // holds the text itself.
    const Result<QColor> colour = HexColor(e.borderColor());
    QPixmap square(40, 40);
    square.fill(colour ? *colour : QColor(Qt::white));
    m_square->setPixmap(square);
    m_square->setProperty("colour", e.borderColor());

    // The menu is rebuilt only when the labels differ from those last shown. The shown list starts
    // empty, so the first non-empty list fills it. Clearing first prevents old labels from staying
    // beside the new ones.
    if (m_shownTypes != e.listTypeCase()) {
        m_shownTypes = e.listTypeCase();
        QMenu *menu = m_typeMenu->menu();
        menu->clear();
        for (const QString &label : m_shownTypes)
            menu->addAction(plainActionText(label), m_editor, [this, label] { m_editor->onSelectTypeCase(label); });
    }
    if (m_type->text() != e.typeCase())
        m_type->setText(e.typeCase());
    if (m_debut->text() != e.dateDebut())
        m_debut->setText(e.dateDebut());
    if (m_fin->text() != e.heureFin())
        m_fin->setText(e.heureFin());
    // The property is unset at first, and an unset value differs from both true and false, so the
    // first call always styles the field. Qt does not re-evaluate style rules when a property
    // changes, hence the explicit restyle.
    if (m_fin->property("editable") != QVariant(e.isEndEditable())) {
        m_fin->setProperty("editable", e.isEndEditable());
        Theme::restyle(m_fin);
    }
    if (m_note->toPlainText() != e.note()) {
        // Without the blocker, filling the box would emit textChanged and call setNote(), which
        // would mark a freshly loaded slot as changed by the user.
        const QSignalBlocker block(m_note);
        m_note->setPlainText(e.note());
    }
}

void CaseNaPage::showDebutPicker()
{
    // The callback may run after the page is gone, so it holds guarded pointers and does nothing
    // once either object is deleted. It reads the chosen text back from the field.
    QPointer<CaseNaEditor> editor(m_editor);
    QPointer<QLineEdit> field(m_debut);
    dateTimePickerDialog(this, m_editor->dateTimeDebut(), m_debut, [editor, field] {
        if (editor && field)
            editor->setDateDebut(field->text());
    });
}

void CaseNaPage::showFinPicker()
{
    // When the end cannot be edited, the click is ignored and the field keeps showing its time.
    if (!m_editor->isEndEditable())
        return;
    QPointer<CaseNaEditor> editor(m_editor);
    QPointer<QLineEdit> field(m_fin);
    // The end field holds only "HH:mm", so the picker is also given the day of the start.
    timePickerDialog(this, m_editor->dateTimeFin(), m_fin, m_editor->dateTimeDebut().date(), [editor, field] {
        if (editor && field)
            editor->setHeureFin(field->text());
    });
}

bool CaseNaPage::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast is valid only for a mouse event. Only a left
    // button release opens a picker, and the event still goes on to the base class.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_debut)
            showDebutPicker();
        else if (watched == m_fin)
            showFinPicker();
    }
    return RecordPage::eventFilter(watched, event);
}
