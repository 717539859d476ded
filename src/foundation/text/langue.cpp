/*
 * Form checks that return the message to show, or an empty text when the value is valid, and the
 * builder of a drop-down entry. validateChampNombre settles blank input itself and leaves the rest
 * to validateNombre.
 */
#include "foundation/text/langue.h"

#include <QStandardItem>

#include "foundation/text/utils_numbers.h"

QString validateChampObligatoire(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("champ obligatoire") : QString();
}

QString validateNombre(const QString &value, const QString &example)
{
    // The test is whether a number was read, not its value, so "0" passes.
    if (strToDouble(value))
        return QString();
    const QString message = QStringLiteral("doit être un nombre");
    return example.isEmpty() ? message : message + QStringLiteral(" (ex.: ") + example + QLatin1Char(')');
}

QString validateChampNombre(const QString &value, bool required)
{
    if (value.trimmed().isEmpty())
        return required ? QStringLiteral("champ obligatoire") : QString();
    return validateNombre(value);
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
