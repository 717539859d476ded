/*
 * Builds the colour palette as label rows, then wraps those rows as menu entries. Palette, labels,
 * rows and entries share one index, which the entry carries as its data so that a chosen entry
 * leads back to its colour.
 */
#include "foundation/ui/colormenu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <QWidgetAction>

#include "foundation/text/utils_colors.h"
#include "foundation/ui/plaintext.h"

QList<QWidget *> getArrayWidgetColor(const QStringList &labels)
{
    // The rows have no parent: a direct caller has to give them an owner.
    QList<QWidget *> rows;
    const QStringList palette = getArrayColorHex();
    for (int i = 0; i < palette.size(); ++i) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("colorRow"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        const Result<QColor> color = HexColor(palette[i]);
        QPixmap swatch(40, 20);
        // A palette text that cannot be read as a colour leaves its swatch transparent, so the
        // later rows keep their index.
        swatch.fill(color.ok() ? color.value() : QColor(Qt::transparent));
        auto *box = new QLabel(row);
        box->setObjectName(QStringLiteral("colorSwatch"));
        box->setFixedSize(40, 20);
        box->setPixmap(swatch);
        box->setProperty("swatchColor", palette[i]);
        // value(i) gives an empty string past the end of labels, so a short list is allowed.
        auto *label = plainLabel(labels.value(i), row);
        label->setObjectName(QStringLiteral("colorLabel"));
        label->setContentsMargins(5, 0, 5, 0);
        layout->addWidget(box);
        layout->addWidget(label);
        layout->addStretch(1);
        rows.append(row);
    }
    return rows;
}

QList<QWidgetAction *> getArrayColorItemBuilder(const QStringList &labels, QObject *parent)
{
    QList<QWidgetAction *> entries;
    const QList<QWidget *> rows = getArrayWidgetColor(labels);
    for (int i = 0; i < rows.size(); ++i) {
        auto *entry = new QWidgetAction(parent);
        entry->setData(i);
        entry->setText(plainActionText(labels.value(i)));
        rows[i]->setFixedHeight(48);
        // Clicks go through the row to the menu, which triggers the entry.
        rows[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The action takes ownership of the row here and deletes it with itself.
        entry->setDefaultWidget(rows[i]);
        entries.append(entry);
    }
    return entries;
}
