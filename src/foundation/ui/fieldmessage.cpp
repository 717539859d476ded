#include "foundation/ui/fieldmessage.h"

#include "foundation/ui/plaintext.h"

#include <QLabel>

QLabel *fieldMessageLabel(const QString &name, QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: #b00020; font-size: 11px;"));
    label->hide();
    return label;
}

void setFieldMessage(QLabel *label, const QString &text)
{
    setPlainText(label, text);
    label->setVisible(!text.isEmpty());
}
