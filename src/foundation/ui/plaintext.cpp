#include "foundation/ui/plaintext.h"

#include <QLabel>
#include <QAction>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QTextDocument>

#include <algorithm>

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

QAction *addNameAction(QMenu *menu, const QString &name)
{
    const QWidget *opener = menu->parentWidget() ? menu->parentWidget()->window() : nullptr;
    const int room = std::max(160, opener ? opener->width() / 4 : 0);
    menu->ensurePolished();
    const QString shown = QFontMetrics(menu->font()).elidedText(name, Qt::ElideRight, room);
    QAction *action = menu->addAction(plainActionText(shown));
    if (shown != name) {
        action->setToolTip(plainToolTip(name));
        menu->setToolTipsVisible(true);
    }
    return action;
}

void setIfDifferent(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}
