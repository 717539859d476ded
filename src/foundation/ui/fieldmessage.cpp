/*
 * Makes the message line of a form field, which takes up room only while it has text.
 */
#include "foundation/ui/fieldmessage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"

QLabel *fieldMessageLabel(const QString &name, QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setObjectName(name);
    Theme::setLook(label, "fieldError");
    label->hide();
    return label;
}

void setFieldMessage(QLabel *label, const QString &text)
{
    setPlainText(label, text);
    label->setVisible(!text.isEmpty());
}

QVBoxLayout *withFieldMessage(QWidget *field, const QString &name, QLabel **message, QWidget *parent)
{
    // Has no parent yet: the caller must add it to a layout or set it on a widget, which then owns
    // it.
    auto *column = new QVBoxLayout;
    column->addWidget(field);
    *message = fieldMessageLabel(name, parent);
    column->addWidget(*message);
    return column;
}
