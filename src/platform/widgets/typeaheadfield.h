#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QVBoxLayout;
class QLineEdit;
class QListWidget;

// A text field that lists suggestions under itself at every edit. What to
// suggest comes from the caller (it decides the matching and the minimum
// length), and so does the row shown when nothing matches ("" shows none).
// The field only reports: an edit, Enter, or the index of the chosen
// suggestion in the last list it was given. A list of tens of thousands is
// put in a slice at a time between events, so that no key stroke waits.
class TypeAheadField : public QWidget
{
    Q_OBJECT
public:
    using Suggest = std::function<QStringList(const QString &text)>;
    using EmptyText = std::function<QString(const QString &text)>;

    explicit TypeAheadField(QWidget *parent = nullptr);

    void setSuggest(Suggest suggest);
    void setEmptyText(EmptyText emptyText);

    QString text() const;
    // The caller's change: shown at once, no signal, suggestions closed.
    void setText(const QString &text);
    void setPlaceholderText(const QString &text);

    // Widgets before and after the text (icons, buttons).
    void addLeading(QWidget *widget);
    void addTrailing(QWidget *widget);
    // A widget under the text, above the suggestions (a message).
    void addBelow(QWidget *widget);

    QLineEdit *lineEdit() const { return m_edit; }
    QListWidget *suggestionList() const { return m_list; }
    QStringList suggestions() const { return m_suggestions; }
    // The empty-state row shown, "" when none.
    QString emptyRow() const { return m_emptyRow; }

    void chooseSuggestion(int index);
    void closeSuggestions();
    // The list the suggestions come from has changed: what was typed is
    // asked again, also when it had matched nothing and showed no list, until
    // a choice, Enter, Escape or the caller's text has closed it.
    void suggestAgain();

signals:
    void edited(const QString &text);
    void submitted(const QString &text);
    void chosen(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh(const QString &text);
    // Adds up to rows more of the suggestions to the list, unless it has
    // been made again since filling began.
    void addSuggestions(quint64 filling, qsizetype rows);

    // The rows put in at once, then in each slice after.
    static constexpr qsizetype firstRows = 200;
    static constexpr qsizetype laterRows = 5000;

    QVBoxLayout *m_column;
    QHBoxLayout *m_row;
    QLineEdit *m_edit;
    QListWidget *m_list;
    Suggest m_suggest;
    EmptyText m_emptyText;
    QStringList m_suggestions;
    QString m_emptyRow;
    quint64 m_filling = 0;
    // Typed and not closed since.
    bool m_asking = false;
};
