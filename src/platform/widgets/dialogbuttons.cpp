/*
 * Builds a dialog's Cancel and OK row with the given texts, in a fixed order, wired to reject()
 * and accept(). The dialog owns the box, but the caller still has to add it to a layout.
 */
#include "platform/widgets/dialogbuttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox *dialogButtons(QDialog *dialog, const QString &cancelText, const QString &okText)
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Ok, dialog);
    // The platform's own order differs between desktops; 3 is cancel-then-confirm.
    box->setStyleSheet(QStringLiteral("QDialogButtonBox { button-layout: 3; }"));
    // Only the text changes; the buttons keep their roles, which decide whether accepted or
    // rejected is emitted.
    box->button(QDialogButtonBox::Cancel)->setText(cancelText);
    box->button(QDialogButtonBox::Ok)->setText(okText);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}
