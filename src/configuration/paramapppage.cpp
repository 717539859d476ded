/*
 * Turns the settings rows into widgets and keeps them in step with the editor, which owns the
 * values. Each widget is filed under its row index, and that index leads back to the row's text,
 * limit and kind. User input flows from a widget to the editor's setText(), or through the time
 * picker to pickTime(); refresh() carries the editor's text the other way and avoids passing it
 * off as typing. The editor must exist before the rows are built, since their connections use it,
 * and it starts loading once they are in place.
 */
#include "configuration/paramapppage.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/text/utils_colors.h"
#include "foundation/ui/autocompleteaddress.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/formwidgets.h"
#include "foundation/ui/pageframe.h"
#include "foundation/ui/pickers.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "platform/net/mapsclient.h"
#include "platform/widgets/datetimepicker.h"

namespace
{

using K = ParamRow::Kind;

// The row's "HH:mm", or nothing when it holds no two-digit time of day.
std::optional<QTime> rowTime(const QString &text)
{
    // Surrounding spaces are ignored: " 09:30 " gives 09:30, while an empty text or "25:00" gives
    // nothing.
    const QTime time = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm"));
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

ParamAppPage::ParamAppPage(Session &session, const ParamAppPageArgs &, const CatalogueSeams &seams, QWidget *parent)
    : RecordPage(QStringLiteral("paramAppPage"), parent), m_seams(seams)
{
    appBar()->setTitle(QStringLiteral("Paramètres"));
    appBar()->setActionPointSize(12);
    // The page is the editor's parent, so Qt deletes the editor with it.
    m_editor = new ParamAppEditor(*seams.webService, session.license(), this);
    Wiring wiring;
    wiring.save = [this] { m_editor->saveFiche(); };
    setModel(*m_editor, wiring);

    auto [scroll, form] = formScroll(this);
    setGatedBody(scroll, [this] { m_editor->reloadRecord(); });
    auto *column = new QVBoxLayout(form);
    for (int row = 0; row < paramRows().size(); ++row) {
        // A hidden row yields no widget, but the loop index still advances, so the indexes stay
        // those of paramRows().
        if (QWidget *shown = buildRow(row, form))
            column->addWidget(shown);
    }
    column->addStretch();

    addOverlay(scroll);

    // Started after the rows are built, so the widgets are there to be filled whenever the record
    // arrives.
    m_editor->start();
    redraw();
}

// Builds one row and files its input widget under the row index, in m_lines, m_multis or
// m_adresse. refresh() fills just what is filed there, so a new kind of widget needs a place in
// both methods.
QWidget *ParamAppPage::buildRow(int row, QWidget *parent)
{
    const ParamRow &r = paramRows().at(row);
    // The hidden rows keep their loaded values, which the save sends back.
    if (r.hidden)
        return nullptr;
    auto *holder = new QWidget(parent);
    auto *box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    if (r.kind != K::Address)
        box->addWidget(plainLabel(r.label, holder));

    if (r.kind == K::Address) {
        // Without a base URL no maps client is made, and the address field is given a null one.
        MapsClient *maps =
            m_seams.mapsBaseUrl.isEmpty() ? nullptr : new MapsClient(m_seams.mapsBaseUrl, m_seams.mapsKey, this);
        m_adresse = new AdresseAutocomplete(maps, holder);
        m_adresse->setObjectName(r.formName);
        m_adresseRow = row;
        // With the editor as context, the connection ends when the editor is destroyed, so a late
        // signal cannot reach a deleted editor.
        connect(m_adresse, &AdresseAutocomplete::changed, m_editor,
                [this, row] { m_editor->setText(row, m_adresse->text()); });
        box->addWidget(m_adresse);
        return holder;
    }

    if (r.kind == K::Multi) {
        QPlainTextEdit *edit = noteBox(r.formName, r.hint, holder);
        edit->setMinimumHeight(70);
        // This signal also fires when code sets the text, which is why the places that do so block
        // signals first.
        connect(edit, &QPlainTextEdit::textChanged, this, [this, row] { onMultiChanged(row); });
        box->addWidget(edit);
        m_multis.insert(row, edit);
        // The counter starts empty and is filled by onMultiChanged() or refresh(). A row without a
        // limit has none.
        if (r.maxLength > 0) {
            QLabel *counter = plainLabel(QString(), holder);
            counter->setObjectName(r.formName + QStringLiteral("Counter"));
            counter->setAlignment(Qt::AlignRight);
            box->addWidget(counter);
            m_counters.insert(row, counter);
        }
        return holder;
    }

    auto *edit = new QLineEdit(holder);
    edit->setObjectName(r.formName);
    edit->setPlaceholderText(r.hint);
    m_lines.insert(row, edit);
    switch (r.kind) {
    case K::Time:
        // A read-only field still receives mouse events, so the event filter can open the picker
        // on a tap. The field's text then comes from the editor alone.
        edit->setReadOnly(true);
        edit->installEventFilter(this);
        break;
    case K::Numeric:
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
        break;
    case K::Decimal:
        // Input hints guide an on-screen keyboard but do not restrict the text, so saveFiche()
        // still has to validate the rates.
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        break;
    case K::Password: {
        edit->setEchoMode(QLineEdit::Password);
        edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        QAction *show = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
        show->setObjectName(QStringLiteral("showPassword"));
        show->setCheckable(true);
        show->setText(QStringLiteral("Afficher"));
        show->setToolTip(QStringLiteral("Afficher le mot de passe"));
        // Toggling changes how the text is drawn, not the text itself, so it does not count as an
        // edit. The action's label names what the next tap will do.
        connect(show, &QAction::toggled, edit, [edit, show](bool shown) {
            edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
            show->setText(shown ? QStringLiteral("Masquer") : QStringLiteral("Afficher"));
        });
        break;
    }
    default:
        break;
    }
    // textEdited fires for user input and not for setText(), so values written by refresh() do not
    // come back as edits. Time rows are left out because pickTime() supplies their value.
    if (r.kind != K::Time)
        connect(edit, &QLineEdit::textEdited, m_editor,
                [this, row](const QString &text) { m_editor->setText(row, text); });

    if (r.borderColor > 0) {
        auto *line = new QHBoxLayout;
        line->addWidget(edit, 1);
        auto *swatch = new QLabel(holder);
        swatch->setObjectName(r.formName + QStringLiteral("Swatch"));
        swatch->setFixedSize(30, 30);
        // The row's number is used directly as an index into the palette, so the two must stay
        // aligned. A colour that cannot be parsed is shown as white.
        const Result<QColor> colour = HexColor(getArrayColorHex().at(r.borderColor));
        Theme::showSwatch(swatch, colour ? *colour : QColor(Qt::white));
        line->addSpacing(8);
        line->addWidget(swatch);
        line->addSpacing(8);
        box->addLayout(line);
    } else {
        box->addWidget(edit);
    }
    if (r.kind == K::Decimal) {
        const ParamAppEditor *e = m_editor;
        box->addWidget(fieldMessage(r.formName + QStringLiteral("Error"), holder, [e, row] { return e->error(row); }));
    }
    return holder;
}

void ParamAppPage::onMultiChanged(int row)
{
    QPlainTextEdit *edit = m_multis.value(row);
    const int limit = paramRows().at(row).maxLength;
    QString text = edit->toPlainText();
    // Pasting 100 characters into a row limited to 92 keeps the first 92 and shows "92/92".
    // Signals are blocked because setPlainText() would call this method again, and the cursor is
    // moved because setPlainText() sends it back to the start.
    if (limit > 0 && text.size() > limit) {
        // The row stops taking characters at its limit.
        const QSignalBlocker block(edit);
        text = text.left(limit);
        edit->setPlainText(text);
        edit->moveCursor(QTextCursor::End);
    }
    m_editor->setText(row, text);
    // Rows without a limit have no counter, and value() then returns null.
    if (QLabel *counter = m_counters.value(row))
        setPlainText(counter, QStringLiteral("%1/%2").arg(text.size()).arg(limit));
}

void ParamAppPage::refresh()
{
    const ParamAppEditor &e = *m_editor;
    appBar()->setActionEnabled(e.isLoaded());
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it)
        setIfDifferent(it.value(), e.text(it.key()));
    for (auto it = m_multis.cbegin(); it != m_multis.cend(); ++it) {
        // Rewriting identical text would throw the cursor back to the start while the user types.
        // When the text does differ, signals are blocked so that a loaded value is not taken for
        // an edit.
        if (it.value()->toPlainText() == e.text(it.key()))
            continue;
        const QSignalBlocker block(it.value());
        it.value()->setPlainText(e.text(it.key()));
    }
    // Filled here too, since the blocked signals above keep onMultiChanged() from updating them.
    for (auto it = m_counters.cbegin(); it != m_counters.cend(); ++it)
        setPlainText(it.value(),
                     QStringLiteral("%1/%2").arg(e.text(it.key()).size()).arg(paramRows().at(it.key()).maxLength));
    if (m_adresse && m_adresse->text() != e.text(m_adresseRow))
        m_adresse->setText(e.text(m_adresseRow));
}

void ParamAppPage::openTimePicker(int row)
{
    m_editor->tapTimeRow(row);
    // The time is read once, so the date and the starting time come from the same moment.
    const QDateTime now = ScreenClock::orSystem(m_seams.clock).now();
    const QDate today = now.date();
    // A row without a time starts the picker at the time of day.
    const QTime start = rowTime(m_editor->text(row)).value_or(QTime(now.time().hour(), now.time().minute()));
    auto *picker = new DateTimePickerDialog(window());
    picker->setObjectName(QStringLiteral("timePicker"));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setLocale(QLocale(QLocale::French, QLocale::Canada));
    // The range is a single day, which leaves the time as the only thing to choose; the date is
    // dropped from the result.
    picker->setDateRange(today, today);
    picker->setDateTime(QDateTime(today, start));
    datePickerTheme(picker);
    // The picker belongs to the window, not to this page, so it can outlive the editor. The
    // guarded pointer turns null in that case and the result is ignored.
    QPointer<ParamAppEditor> editor(m_editor);
    connect(picker, &QDialog::finished, picker, [picker, editor, row](int result) {
        // A cancelled picker leaves the row as it was.
        if (result != QDialog::Accepted || !editor)
            return;
        editor->pickTime(row, picker->dateTime().toString(QStringLiteral("HH:mm")));
    });
    openDialog(this, picker, m_lines.value(row));
}

bool ParamAppPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it) {
            // The event is not consumed here: it goes on to the base class after the picker is
            // opened.
            if (it.value() == watched && paramRows().at(it.key()).kind == K::Time)
                openTimePicker(it.key());
        }
    }
    return RecordPage::eventFilter(watched, event);
}
