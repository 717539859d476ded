#include "foundation/ui/formwidgets.h"

#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"

#include <QPlainTextEdit>
#include <QToolButton>

bool isInside(const QWidget *widget, const QWidget *holder)
{
    return widget && holder && (widget == holder || holder->isAncestorOf(widget));
}

QToolButton *dropDownButton(const QString &name, const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(plainToolTip(toolTip));
    button->setText(QStringLiteral("▾"));
    button->setPopupMode(QToolButton::InstantPopup);
    Theme::hideMenuArrow(button);
    return button;
}

QPlainTextEdit *noteBox(const QString &name, const QString &placeholder, QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setPlaceholderText(placeholder);
    box->setTabChangesFocus(true);
    return box;
}
