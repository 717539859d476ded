#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "foundation/ui/dialogs.h"

class QCheckBox;
class QVBoxLayout;

// The list dialog's widgets: one tick box per choice, in the choices' order,
// then "CANCEL" and "OK".
class MultiSelectDialogBase : public QDialog
{
    Q_OBJECT
public:
    QString title() const { return m_title; }
    QList<QCheckBox *> checkBoxes() const { return m_boxes; }

protected:
    MultiSelectDialogBase(const QString &title, QWidget *parent);
    void build(const QStringList &labels, const QList<bool> &ticked);
    virtual void setTicked(int row, bool ticked) = 0;

private:
    QString m_title;
    QList<QCheckBox *> m_boxes;
};

template <class V> struct MultiSelectDialogItem {
    V value;
    QString label;
};

// Picks a set of values. The working selection starts as the initial values
// (those matching no choice included) and keeps insertion order: ticking
// appends, unticking removes. "OK" gives the selection (possibly empty),
// "CANCEL" or Escape gives none.
template <class V> class MultiSelectDialog : public MultiSelectDialogBase
{
public:
    using Done = std::function<void(std::optional<QList<V>>)>;

    MultiSelectDialog(const QList<MultiSelectDialogItem<V>> &items, const QList<V> &initialSelectedValues,
                      const QString &title, QWidget *parent = nullptr)
        : MultiSelectDialogBase(title, parent), m_items(items)
    {
        for (const V &value : initialSelectedValues) {
            if (!m_selected.contains(value))
                m_selected.append(value);
        }
        QStringList labels;
        QList<bool> ticked;
        for (const auto &item : items) {
            labels.append(item.label);
            ticked.append(m_selected.contains(item.value));
        }
        build(labels, ticked);
    }

    const QList<V> &selectedValues() const { return m_selected; }

    // Shows the dialog over parent and hands its outcome to done once it closes.
    static MultiSelectDialog *open(QWidget *parent, const QList<MultiSelectDialogItem<V>> &items,
                                   const QList<V> &initialSelectedValues, const QString &title, Done done)
    {
        auto *dialog = new MultiSelectDialog(items, initialSelectedValues, title, parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
            if (done)
                done(result == QDialog::Accepted ? std::optional<QList<V>>(dialog->m_selected) : std::nullopt);
        });
        openDialog(parent, dialog);
        return dialog;
    }

protected:
    void setTicked(int row, bool ticked) override
    {
        const V &value = m_items[row].value;
        if (ticked && !m_selected.contains(value))
            m_selected.append(value);
        else if (!ticked)
            m_selected.removeAll(value);
    }

private:
    QList<MultiSelectDialogItem<V>> m_items;
    QList<V> m_selected;
};
