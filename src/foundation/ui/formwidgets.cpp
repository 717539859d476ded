/*
 * Builds the widgets that forms share. The builders create a widget under the given parent and set
 * its object name, leaving signals and later content to the caller; gridField also places its
 * field in the caller's grid. isInside stands apart, as a test on two existing widgets.
 */
#include "foundation/ui/formwidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"

bool isInside(const QWidget *widget, const QWidget *holder)
{
    // A null on either side gives false. The equality is needed because a widget is not its own
    // ancestor, and isAncestorOf does not look across windows, so a dialog opened from holder is
    // not inside it.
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

QToolButton *photoButton(const QString &name, int side, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(side, side);
    button->setIconSize(QSize(side, side));
    button->setAutoRaise(true);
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

QWidget *band(const QString &name, QWidget *parent, const char *look)
{
    auto *w = new QWidget(parent);
    if (!name.isEmpty())
        w->setObjectName(name);
    // Has the style paint the background, which a bare QWidget may otherwise leave undrawn.
    w->setAttribute(Qt::WA_StyledBackground);
    Theme::setLook(w, look);
    return w;
}

QLabel *bandLabel(const QString &name, const QString &text, QWidget *parent, const char *look)
{
    QLabel *label = plainLabel(text, parent);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_StyledBackground);
    Theme::setLook(label, look);
    label->setMinimumHeight(24);
    return label;
}

QLineEdit *gridField(QGridLayout *grid, int row, int column, int span, const QString &name, const QString &label,
                     QLabel *message, QWidget *parent)
{
    auto *box = new QVBoxLayout;
    box->addWidget(plainLabel(label, parent));
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(label);
    box->addWidget(edit);
    box->addWidget(message);
    // Takes the spare height, so a field beside a taller cell keeps to the top of its row.
    box->addStretch();
    grid->addLayout(box, row, column, 1, span);
    return edit;
}
