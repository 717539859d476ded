#include "foundation/text/langue.h"

#include <QStandardItem>

QString validateChampObligatoire(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("champ obligatoire") : QString();
}

QString validateTermValue(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("Please enter term value") : QString();
}

QStandardItem *getTextMenuItem(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setData(text, Qt::UserRole);
    item->setSizeHint(QSize(0, 48));
    item->setEditable(false);
    return item;
}
