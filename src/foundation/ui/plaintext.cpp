#include "foundation/ui/plaintext.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    setPlainText(label, text);
    return label;
}

void setPlainText(QLabel *label, const QString &text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Escaped and marked up on purpose, so the guess always lands on our markup.
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

QString plainActionText(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void setIfDifferent(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}
