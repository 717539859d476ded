/*
 * Shows a weekly schedule template as a form: its name, its groomer and seven day rows with hours,
 * a day-off box and a chip for each block. User actions are passed to the ModeleHoraireEditor, and
 * refresh() copies the editor's state back into the widgets, so the editor's copy is the one that
 * counts. Blocks are edited in BlocDialog and opening hours in a time picker, both of which report
 * back through the editor's methods. Their callbacks hold the editor through a QPointer, so one
 * that runs after it is gone does nothing. The constructor must build all widgets before it starts
 * the editor.
 */
#include "configuration/modelehorairepage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/text/langue.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/fieldmessage.h"
#include "foundation/ui/formwidgets.h"
#include "foundation/ui/iconbuttons.h"
#include "foundation/ui/pickers.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/widgets/chipflow.h"

namespace
{

// Read-only, because a day's hours come from the time picker; eventFilter() opens it when the
// field is clicked.
QLineEdit *timeField(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFrame(false);
    Theme::setLook(edit, "dayTime");
    return edit;
}

// A drop-down button at the end of a field, with its menu.
QToolButton *menuButton(const QString &name, const QString &toolTip, QWidget *parent)
{
    QToolButton *button = dropDownButton(name, toolTip, parent);
    // setMenu() does not take ownership, so the button is made the menu's parent and frees it.
    button->setMenu(new QMenu(button));
    return button;
}

// The block dialog: its type, and start and end moved by five minutes.
class BlocDialog : public QDialog
{
public:
    // typeError names what keeps a type text from being confirmed, "" for none.
    BlocDialog(const ModeleHoraireItemInfo &bloc, const QStringList &labels,
               std::function<QString(const QString &)> typeError, QWidget *parent)
        : QDialog(parent), m_typeError(std::move(typeError))
    {
        setObjectName(QStringLiteral("blocDialog"));
        setModal(true);
        // 95 % of the window is what it asks for; the frame it opens in cuts
        // that to the window, so its buttons stay in sight.
        m_wanted = parent ? int(parent->window()->width() * 0.95) : 0;
        auto *layout = new QVBoxLayout(this);
        // The side margins are 2.5 % of the wanted width: a window 1000 wide gives 950 and margins
        // of 23. Without a parent both are 0.
        layout->setContentsMargins(int(m_wanted * 0.025), 24, int(m_wanted * 0.025), 24);
        QLabel *title = plainLabel(QStringLiteral("Pause"), this);
        title->setObjectName(QStringLiteral("blocTitle"));
        layout->addWidget(title);

        auto [scroll, form] = formScroll(this);
        auto *column = new QVBoxLayout(form);
        auto *typeRow = new QHBoxLayout;
        // A new block has no label yet, so the field starts empty and shows its placeholder.
        m_type = new QLineEdit(bloc.descFr(), form);
        m_type->setObjectName(QStringLiteral("typeBloc"));
        m_type->setPlaceholderText(QStringLiteral("Type non-dispo"));
        m_type->setToolTip(plainToolTip(QStringLiteral("Type non-dispo")));
        typeRow->addWidget(m_type, 1);
        QToolButton *types = menuButton(QStringLiteral("typeBlocMenu"), QStringLiteral("Description extra"), form);
        for (const QString &label : labels) {
            types->menu()->addAction(plainActionText(label), this, [this, label] {
                closeKeyboard(this);
                m_type->setText(label);
            });
        }
        typeRow->addWidget(types);
        column->addLayout(typeRow);
        m_typeMessage = fieldMessageLabel(QStringLiteral("typeBlocError"), form);
        column->addWidget(m_typeMessage);
        // textChanged fires for typed text and for setText() alike, so a type picked from the menu
        // also clears the message.
        connect(m_type, &QLineEdit::textChanged, m_typeMessage, [this] { setFieldMessage(m_typeMessage, QString()); });

        auto *times = new QHBoxLayout;
        // A new block has no hours. Noon stands in for them, since pasCinqMinutes() returns an
        // empty text unchanged and the two buttons would then do nothing.
        m_debut = stepper(QStringLiteral("heureDebut"), QStringLiteral("Heure début"),
                          bloc.hreDebut().isEmpty() ? QStringLiteral("12:00") : bloc.hreDebut(), form, times);
        m_fin = stepper(QStringLiteral("heureFin"), QStringLiteral("Heure fin"),
                        bloc.hreFin().isEmpty() ? QStringLiteral("12:00") : bloc.hreFin(), form, times);
        column->addLayout(times);
        // Scrolls only when the window is too low for the whole form.
        scroll->setMinimumHeight(qMin(form->sizeHint().height(), parent ? parent->window()->height() / 2 : 200));
        layout->addWidget(scroll, 1);

        auto *buttons = new QHBoxLayout;
        auto *cancel = new QPushButton(QStringLiteral("annuler"), this);
        cancel->setObjectName(QStringLiteral("blocAnnuler"));
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("blocOk"));
        buttons->addWidget(cancel);
        buttons->addWidget(ok);
        layout->addLayout(buttons);
        // Enter confirms, as "OK" does; Escape is the dialog's own reject.
        ok->setDefault(true);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        // "OK" goes through confirm() and not straight to accept(), so the accepted signal comes
        // only after the type has passed the check.
        connect(ok, &QPushButton::clicked, this, &BlocDialog::confirm);
    }

    // Only widens the layout's own hint; the height of 0 leaves the layout's height as it is.
    QSize sizeHint() const override { return QDialog::sizeHint().expandedTo(QSize(m_wanted, 0)); }

    QString type() const { return m_type->text(); }
    QString debut() const { return m_debut->text(); }
    QString fin() const { return m_fin->text(); }

private:
    // "OK" closes only over a type it can confirm; otherwise the type field
    // says what is missing and the times picked stay.
    void confirm()
    {
        // Calling an empty std::function throws, so a dialog made without a check takes any text
        // as valid.
        const QString error = m_typeError ? m_typeError(m_type->text()) : QString();
        if (error.isEmpty()) {
            accept();
            return;
        }
        setFieldMessage(m_typeMessage, error);
        m_type->setFocus();
    }

    // Adds a labelled column to the row and returns its time field, from which the dialog later
    // reads the hour. The buttons are named after the field: "heureDebut" gives "heureDebutMoins"
    // and "heureDebutPlus".
    QLineEdit *stepper(const QString &name, const QString &label, const QString &time, QWidget *parent,
                       QHBoxLayout *row)
    {
        auto *column = new QVBoxLayout;
        column->addWidget(plainLabel(label, parent));
        auto *line = new QHBoxLayout;
        auto *edit = new QLineEdit(time, parent);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setPlaceholderText(label);
        Theme::setLook(edit, "blocTime");
        QToolButton *minus =
            frameIconButton(parent, Theme::Icon::Remove, Theme::primaryColor(), 18, name + QStringLiteral("Moins"));
        QToolButton *plus =
            frameIconButton(parent, Theme::Icon::Add, Theme::primaryColor(), 18, name + QStringLiteral("Plus"));
        // The field is the context object of both connections, so they end with it. Its own text
        // is the only copy of the hour, and each press starts from it.
        connect(minus, &QToolButton::clicked, edit, [edit] { edit->setText(pasCinqMinutes(edit->text(), -1)); });
        connect(plus, &QToolButton::clicked, edit, [edit] { edit->setText(pasCinqMinutes(edit->text(), 1)); });
        line->addWidget(minus);
        line->addWidget(edit, 1);
        line->addWidget(plus);
        column->addLayout(line);
        row->addLayout(column, 1);
        return edit;
    }

    // Set in the constructor's body before the margins that depend on it, and read again by
    // sizeHint().
    int m_wanted;
    std::function<QString(const QString &)> m_typeError;
    QLineEdit *m_type;
    QLabel *m_typeMessage;
    QLineEdit *m_debut;
    QLineEdit *m_fin;
};

} // namespace

ModeleHorairePage::ModeleHorairePage(Session &session, const ModeleHorairePageArgs &args,
                                     const ModeleHoraireSeams &seams, QWidget *parent)
    : RecordPage(QStringLiteral("modeleHorairePage"), parent), m_seams(seams)
{
    appBar()->setTitle(QStringLiteral("Horaire"));
    appBar()->setActionPointSize(12);
    // Child widgets inherit the page's locale unless they set their own.
    setLocale(QLocale(QLocale::French, QLocale::Canada));
    // The editor receives a function and not a time, so each save reads the clock at that moment.
    // The clock must outlive the editor, which keeps this pointer.
    ScreenClock *clock = &ScreenClock::orSystem(seams.clock);
    m_editor = new ModeleHoraireEditor(
        *seams.webService, session.license(), args, [clock] { return clock->now(); }, this);
    const ModeleHoraireEditor *e = m_editor;
    Wiring wiring;
    wiring.save = [this] { m_editor->save(); };
    setModel(*m_editor, wiring);

    auto [scroll, form] = formScroll(this);
    m_scroll = scroll;
    setBody(scroll);
    auto *column = new QVBoxLayout(form);

    column->addWidget(plainLabel(QStringLiteral("Descriptif de l'horaire"), form));
    m_nom = new QLineEdit(form);
    m_nom->setObjectName(QStringLiteral("nomModele"));
    m_nom->setPlaceholderText(QStringLiteral("Descriptif de l'horaire"));
    // textEdited fires only for the user's typing, not for setText(), so refresh() can fill the
    // field without sending the text back to the editor.
    connect(m_nom, &QLineEdit::textEdited, m_editor, &ModeleHoraireEditor::setNomModele);
    column->addWidget(m_nom);

    column->addWidget(plainLabel(QStringLiteral("Toiletteur"), form));
    auto *toiletteurRow = new QHBoxLayout;
    m_toiletteur = new QLineEdit(form);
    m_toiletteur->setObjectName(QStringLiteral("nomToiletteur"));
    m_toiletteur->setReadOnly(true);
    m_toiletteur->setPlaceholderText(QStringLiteral("Toiletteur"));
    toiletteurRow->addWidget(m_toiletteur, 1);
    m_toiletteurMenu = menuButton(QStringLiteral("toiletteurMenu"), Langue::listeDesEmployes(), form);
    // The names come from the arguments because the editor's own list stays empty until start()
    // copies it.
    for (const QString &name : args.toiletteurs.prenoms())
        m_toiletteurMenu->menu()->addAction(plainActionText(name), m_editor,
                                            [this, name] { m_editor->onSelectToiletteur(name); });
    toiletteurRow->addWidget(m_toiletteurMenu);
    column->addLayout(toiletteurRow);
    column->addWidget(fieldMessage(QStringLiteral("nomToiletteurError"), form, [e] { return e->toiletteurError(); }));

    for (int day = 0; day < 7; ++day)
        column->addWidget(buildDay(day, form));
    column->addStretch();

    // Over the form only: the app bar's back arrow stays usable during a save.
    addOverlay(scroll);

    // Called last, once the widgets exist: start() announces a change, and refresh() uses the name
    // field, the groomer field and every day row without testing them.
    m_editor->start();
    redraw();
}

// Builds one day's row and stores its widgets in m_days, where refresh(), pickTime() and
// eventFilter() find them again. The object names end with the day number, so Sunday's opening
// field is "ouverture0".
QWidget *ModeleHorairePage::buildDay(int day, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("jour%1").arg(day));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QGridLayout;
    QLabel *label = plainLabel(jourLabel(day), box);
    label->setObjectName(QStringLiteral("jourLabel%1").arg(day));
    Theme::setLook(label, "dayLabel");
    DayRow &r = m_days.at(std::size_t(day));
    r.ouverture = timeField(QStringLiteral("ouverture%1").arg(day), box);
    r.fermeture = timeField(QStringLiteral("fermeture%1").arg(day), box);
    // QLineEdit has no clicked signal, so the page watches the mouse events of both fields itself.
    r.ouverture->installEventFilter(this);
    r.fermeture->installEventFilter(this);
    r.conge = new QCheckBox(QStringLiteral("Congé"), box);
    r.conge->setObjectName(QStringLiteral("conge%1").arg(day));
    // toggled also fires when the code changes the box, which is why refresh() blocks the signal
    // while it sets it.
    connect(r.conge, &QCheckBox::toggled, m_editor, [this, day](bool on) { m_editor->setConge(day, on); });
    auto *add = new QPushButton(QStringLiteral("[+]"), box);
    add->setObjectName(QStringLiteral("ajout%1").arg(day));
    add->setFlat(true);
    add->setFixedWidth(32);
    Theme::setLook(add, "addTag");
    // The block is added first, because showLastChip() scrolls to whatever chip is last when it is
    // called.
    connect(add, &QPushButton::clicked, this, [this, day] {
        m_editor->addTag(day);
        showLastChip(day);
    });
    row->addWidget(label, 0, 0);
    row->addWidget(r.ouverture, 0, 1);
    row->addWidget(r.fermeture, 0, 2);
    auto *tail = new QHBoxLayout;
    tail->addWidget(r.conge, 1);
    tail->addWidget(add);
    row->addLayout(tail, 0, 3);
    // The spare width is shared 2:3:3:3: of 550, about 100 goes to the label and 150 to each other
    // column, before spacing and minimum sizes.
    row->setColumnStretch(0, 2);
    row->setColumnStretch(1, 3);
    row->setColumnStretch(2, 3);
    row->setColumnStretch(3, 3);
    column->addLayout(row);
    // The chips live in a widget of their own, so hiding it lets a day without blocks take no
    // extra height.
    r.strip = new QWidget(box);
    r.strip->setObjectName(QStringLiteral("blocs%1").arg(day));
    r.chips = new FlowLayout(r.strip, 6, 6);
    r.strip->hide();
    column->addWidget(r.strip);
    return box;
}

// Copies the whole state each time, whatever changed, so it must stay cheap and must not call back
// into the editor.
void ModeleHorairePage::refresh()
{
    const ModeleHoraireEditor &e = *m_editor;
    // A text that is already the same is left alone: setText() moves the cursor to the end, which
    // would disturb someone typing in the middle of the name.
    setIfDifferent(m_nom, e.nomModele());
    setIfDifferent(m_toiletteur, e.nomToiletteur());
    for (int day = 0; day < 7; ++day) {
        const JourModele &jour = e.jour(day);
        DayRow &r = m_days.at(std::size_t(day));
        setIfDifferent(r.ouverture, jour.ouverture);
        setIfDifferent(r.fermeture, jour.fermeture);
        if (r.conge->isChecked() != jour.conge) {
            // Without the blocker, setChecked() would emit toggled and call setConge() on the
            // editor whose state is being shown. The signal works again at the closing brace.
            const QSignalBlocker block(r.conge);
            r.conge->setChecked(jour.conge);
        }
        refreshChips(day);
    }
}

// Rebuilds all of a day's chips when its tags differ from those shown, and otherwise leaves them
// alone. A change elsewhere, such as a letter typed in the name, therefore does not destroy the
// chips.
void ModeleHorairePage::refreshChips(int day)
{
    DayRow &r = m_days.at(std::size_t(day));
    const QStringList &tags = m_editor->jour(day).tags;
    if (r.shownTags == tags && r.chips->count() == tags.size())
        return;
    r.shownTags = tags;
    r.chips->clear();
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const QString &tag = tags.at(i);
        auto *chip = new Chip(tag, r.strip);
        chip->setObjectName(QStringLiteral("chip%1_%2").arg(day).arg(i));
        Theme::setLook(chip, "darkChip");
        QFont font = chip->font();
        font.setPointSizeF(14);
        // Wide glyphs such as emoji take the space of several letters.
        const QString first = tag.left(!tag.isEmpty() && tag.at(0).isHighSurrogate() ? 2 : 1);
        // The length in UTF-8 tells wide signs from letters: "P" takes one byte and "é" two, so
        // both keep 14 points, while an emoji takes four and drops to 11.2.
        if (first.toUtf8().size() > 2)
            font.setPointSizeF(14 * 0.8);
        // The font is set on the chip's inner label, which is found by its object name; Chip must
        // keep a label called "chipText".
        chip->findChild<QLabel *>(QStringLiteral("chipText"))->setFont(font);
        // The position is captured by value. It stays right because a change in the list of tags
        // makes new chips with new positions.
        const int index = int(i);
        connect(chip, &Chip::clicked, this, [this, day, index] { openTag(day, index); });
        connect(chip, &Chip::deleteClicked, this, [this, day, index] { askRemoveTag(day, index); });
        r.chips->addWidget(chip);
    }
    r.strip->setVisible(!tags.isEmpty());
}

void ModeleHorairePage::showLastChip(int day)
{
    const DayRow &r = m_days.at(std::size_t(day));
    if (r.chips->count() == 0)
        return;
    // A new chip is shown, and the strip and the form grow around it, by
    // posted events: it has its place once they have run. On a low window
    // the last days' chips opened below its edge.
    QPointer<QWidget> chip = r.chips->itemAt(r.chips->count() - 1)->widget();
    // A zero timer runs after the events already waiting, and the pending layout requests are then
    // sent at once so that the chip has its final place. The QPointer covers a chip deleted by a
    // rebuild in between.
    QTimer::singleShot(0, this, [this, chip] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (chip)
            m_scroll->ensureWidgetVisible(chip);
    });
}

// Opens the dialog on one block. The dialog works on its own fields, so the editor's block changes
// only through confirmBloc() after "OK", and cancelling leaves it as it was.
void ModeleHorairePage::openTag(int day, int index)
{
    const JourModele &jour = m_editor->jour(day);
    if (index < 0 || index >= jour.blocs.size())
        return;
    QPointer<ModeleHoraireEditor> editor(m_editor);
    auto *dialog = new BlocDialog(
        jour.blocs.at(index), m_editor->typeLabels(),
        [editor](const QString &type) { return editor ? editor->blocTypeError(type) : QString(); }, this);
    // The dialog frees itself once closed, but through a deferred delete, so the accepted handler
    // can still read its type and hours.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, dialog, [editor, dialog, day, index] {
        if (editor)
            editor->confirmBloc(day, index, dialog->type(), dialog->debut(), dialog->fin());
    });
    openDialog(this, dialog);
}

// Asks before removing. Only the handler given with "SUPPRIMER" removes the block; "annuler" gets
// an empty one. removeTag() checks the position again when the answer comes.
void ModeleHorairePage::askRemoveTag(int day, int index)
{
    QPointer<ModeleHoraireEditor> editor(m_editor);
    showDoubleActionDialog(this, QStringLiteral("Retirer ce bloc?"), QString(), QString(), QStringLiteral("annuler"),
                           {}, QStringLiteral("SUPPRIMER"), [editor, day, index] {
                               if (editor)
                                   editor->removeTag(day, index);
                           });
}

void ModeleHorairePage::pickTime(int day, bool ouverture)
{
    DayRow &r = m_days.at(std::size_t(day));
    QLineEdit *field = ouverture ? r.ouverture : r.fermeture;
    // The day comes from the page's clock, like the editor's time. It only completes the value
    // given to the picker, as the editor is sent the hour alone.
    const QDate today = ScreenClock::orSystem(m_seams.clock).now().date();
    QTime time = QTime::fromString(field->text(), QStringLiteral("HH:mm"));
    // An empty settings hour gives the field nothing to start from.
    if (!time.isValid())
        time = QTime(12, 0);
    QPointer<ModeleHoraireEditor> editor(m_editor);
    QPointer<QLineEdit> target(field);
    // The picker is handed the field itself, and the callback reads the chosen hour from the
    // field's text before passing it to the editor.
    timePickerDialog(this, QDateTime(today, time), field, today, [editor, target, day, ouverture] {
        if (!editor || !target)
            return;
        if (ouverture)
            editor->setOuverture(day, target->text());
        else
            editor->setFermeture(day, target->text());
    });
}

bool ModeleHorairePage::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast, since only a mouse event may be read as a
    // QMouseEvent. Other buttons do not open the picker.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (int day = 0; day < 7; ++day) {
            const DayRow &r = m_days.at(std::size_t(day));
            if (watched == r.ouverture)
                pickTime(day, true);
            else if (watched == r.fermeture)
                pickTime(day, false);
        }
    }
    // The event is passed on even when a picker was opened, so the field still receives its mouse
    // release.
    return RecordPage::eventFilter(watched, event);
}

void ModeleHorairePage::leaveWithoutSaving()
{
    // The opener is given no result, as when nothing was changed.
    leavePage(this, false, {});
}
