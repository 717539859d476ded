/*
 * Joins a line edit to a list of suggestions that a caller's function supplies. Typing runs
 * refresh, which replaces the suggestions and fills the list in slices; a choice, Enter, Escape or
 * setText closes it again. Each refill or close raises m_filling, and a slice still waiting in the
 * event loop stops when its number is no longer the current one.
 */
#include "platform/widgets/typeaheadfield.h"

#include <QColor>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/widgets/widgetcolours.h"

TypeAheadField::TypeAheadField(QWidget *parent) : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(0, 0, 0, 0);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("typeAheadEdit"));
    m_row->addWidget(m_edit, 1);
    m_column->addLayout(m_row);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("typeAheadList"));
    // Chosen with the mouse: Tab goes on to the next field.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMaximumHeight(180);
    // A long row shown when nothing matches wraps within the field's width.
    m_list->setWordWrap(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->hide();
    m_column->addWidget(m_list);

    m_edit->installEventFilter(this);
    // textEdited comes from the user's typing and not from setText, so text set by the caller
    // opens no list.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &text) {
        emit edited(text);
        m_asking = true;
        refresh(text);
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        // The empty-state row stands at row 0 while there are no suggestions, so this test keeps
        // it from being chosen.
        if (row < m_suggestions.size())
            chooseSuggestion(row);
    });
}

void TypeAheadField::setSuggest(Suggest suggest)
{
    m_suggest = std::move(suggest);
}

void TypeAheadField::setEmptyText(EmptyText emptyText)
{
    m_emptyText = std::move(emptyText);
}

QString TypeAheadField::text() const
{
    return m_edit->text();
}

void TypeAheadField::setText(const QString &text)
{
    // Setting an equal text again would still move the cursor to the end.
    if (m_edit->text() != text)
        m_edit->setText(text);
    closeSuggestions();
}

void TypeAheadField::setPlaceholderText(const QString &text)
{
    m_edit->setPlaceholderText(text);
}

void TypeAheadField::addLeading(QWidget *widget)
{
    m_row->insertWidget(0, widget);
}

void TypeAheadField::addTrailing(QWidget *widget)
{
    // Tab reaches it where it stands, after the row's own controls, however
    // late it was made.
    QWidget *before = m_edit;
    for (int i = 0; i < m_row->count(); ++i) {
        QWidget *w = m_row->itemAt(i)->widget();
        // Items that are layouts have no widget and are skipped; with no other control that takes
        // Tab, the edit itself comes before.
        if (w && w != m_edit && (w->focusPolicy() & Qt::TabFocus))
            before = w;
    }
    m_row->addWidget(widget);
    QWidget::setTabOrder(before, widget);
}

void TypeAheadField::addBelow(QWidget *widget)
{
    // Right before the list, so several widgets stand in the order they were added.
    m_column->insertWidget(m_column->indexOf(m_list), widget);
}

void TypeAheadField::chooseSuggestion(int index)
{
    if (index < 0 || index >= m_suggestions.size())
        return;
    // Closing empties m_suggestions, so a slot of chosen must look the index up in the caller's
    // own list.
    closeSuggestions();
    emit chosen(index);
}

// The list's row count tells where to go on, so nothing but suggestions may be in it while it
// fills. 12000 suggestions go in as 200, 5000, 5000 and 1800.
void TypeAheadField::addSuggestions(quint64 filling, qsizetype rows)
{
    if (filling != m_filling)
        return; // the list was made again or closed meanwhile
    const qsizetype from = m_list->count();
    const qsizetype count = std::min(rows, m_suggestions.size() - from);
    m_list->addItems(m_suggestions.mid(from, count));
    // Tens of thousands go in a slice at a time between events, so that no
    // key stroke waits for them.
    if (from + count < m_suggestions.size())
        QTimer::singleShot(0, this, [this, filling] { addSuggestions(filling, laterRows); });
}

void TypeAheadField::closeSuggestions()
{
    ++m_filling;
    m_asking = false;
    m_suggestions.clear();
    m_emptyRow.clear();
    m_list->clear();
    m_list->hide();
}

void TypeAheadField::suggestAgain()
{
    // Goes by m_asking and not by the list's visibility, since a text without matches may show no
    // list.
    if (m_asking)
        refresh(m_edit->text());
}

bool TypeAheadField::eventFilter(QObject *watched, QEvent *event)
{
    // Escape closes the open suggestions before any shortcut of the page
    // (its back arrow) takes it.
    if (watched == m_edit && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_list->isVisible()) {
        // Accepting the override makes Qt send the key on as an ordinary key press, which closes
        // the list below.
        event->accept();
        return true;
    }
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QString text = m_edit->text();
            closeSuggestions();
            emit submitted(text);
            // Enter stops here, so the line edit does not see it and its returnPressed is not
            // emitted.
            return true;
        }
        if (key == Qt::Key_Escape && m_list->isVisible()) {
            closeSuggestions();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TypeAheadField::refresh(const QString &text)
{
    m_suggestions = m_suggest ? m_suggest(text) : QStringList();
    m_emptyRow = m_suggestions.isEmpty() && m_emptyText ? m_emptyText(text) : QString();
    // Must come before addSuggestions, which starts at the list's current row count.
    m_list->clear();
    addSuggestions(++m_filling, firstRows);
    if (!m_emptyRow.isEmpty()) {
        auto *row = new QListWidgetItem(m_emptyRow, m_list);
        row->setFlags(Qt::NoItemFlags);
        row->setForeground(widgetColours().note);
        row->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_list->setVisible(m_list->count() > 0);
}
