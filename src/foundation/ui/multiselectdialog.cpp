/*
 * Lays out a scrolling column of tick boxes between a title and the buttons. This base knows
 * choices only by row number; the subclass keeps the values and learns of each change through
 * setTicked.
 */
#include "foundation/ui/multiselectdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "foundation/ui/plaintext.h"
#include "platform/widgets/dialogbuttons.h"

MultiSelectDialogBase::MultiSelectDialogBase(const QString &title, QWidget *parent) : QDialog(parent), m_title(title)
{
    setObjectName(QStringLiteral("multiSelectDialog"));
    setWindowTitle(title);
    setModal(true);
}

// Kept apart from the constructor, since the subclass must first work out its labels and ticks.
// Call it once: a second call would append boxes again.
void MultiSelectDialogBase::build(const QStringList &labels, const QList<bool> &ticked)
{
    auto *layout = new QVBoxLayout(this);
    auto *titleLabel = plainLabel(m_title, this);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    layout->addWidget(titleLabel);

    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    for (int i = 0; i < labels.size(); ++i) {
        auto *box = new QCheckBox(plainActionText(labels[i]), list);
        // Set before connecting, so the initial ticks don't reach setTicked. A row beyond the end
        // of ticked starts unticked.
        box->setChecked(ticked.value(i));
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { setTicked(i, on); });
        rows->addWidget(box);
        m_boxes.append(box);
    }
    // Keeps a short list's rows together at the top.
    rows->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll, 1);

    // The button texts are the dialog's own, as its callers document them.
    layout->addWidget(dialogButtons(this, QStringLiteral("CANCEL")));
}
