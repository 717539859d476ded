#include "foundation/ui/pageappbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/text/langue.h"
#include "foundation/ui/elidedlabel.h"
#include "foundation/ui/iconbuttons.h"
#include "foundation/ui/plaintext.h"

PageAppBarAction PageAppBarAction::save()
{
    return {Langue::saveBtn(), Theme::Icon::Save, QStringLiteral("saveText"), QStringLiteral("saveIcon"),
            Langue::save()};
}

PageAppBar::PageAppBar(QWidget *parent, const PageAppBarOptions &options) : QWidget(parent)
{
    setObjectName(QStringLiteral("appBar"));
    setAttribute(Qt::WA_StyledBackground);
    if (options.below) {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_row = new QHBoxLayout;
        column->addLayout(m_row);
        column->addWidget(options.below);
    } else {
        m_row = new QHBoxLayout(this);
    }

    QToolButton *arrow = frameIconButton(this, Theme::Icon::ArrowBack, Qt::white, 24, QStringLiteral("backButton"));
    connect(arrow, &QToolButton::clicked, this, &PageAppBar::back);
    m_row->addWidget(arrow);
    // Escape anywhere on the page is its back arrow. A dialog over the page
    // holds the focus outside it and keeps its Escape.
    if (parent) {
        auto *escape = new QShortcut(QKeySequence::Cancel, parent, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, arrow, [arrow] {
            if (arrow->isEnabled())
                arrow->click();
        });
    }
    // A record's name as title: cut to the room the buttons leave.
    m_title = new ElidedLabel(options.title, this);
    m_title->setObjectName(QStringLiteral("title"));
    m_row->addWidget(m_title, 1);
    if (!options.action)
        return;

    const PageAppBarAction &action = *options.action;
    m_actionText = new QToolButton(this);
    m_actionText->setObjectName(action.textName);
    m_actionText->setText(action.text);
    m_actionText->setAutoRaise(true);
    m_actionText->setCursor(Qt::PointingHandCursor);
    setFlatBarButtonLook(m_actionText, Qt::white);
    if (options.actionPointSize > 0)
        setActionPointSize(options.actionPointSize);
    m_row->addWidget(m_actionText);
    m_actionIcon = frameIconButton(this, action.icon, Qt::white, 24, action.iconName, action.toolTip);
    m_row->addWidget(m_actionIcon);
    for (QToolButton *button : {m_actionText, m_actionIcon})
        connect(button, &QToolButton::clicked, this, &PageAppBar::triggered);
}

void PageAppBar::setActionPointSize(int points)
{
    // Through the font, never a style sheet of the button's own: that would
    // replace the one that keeps its text readable under the pointer.
    if (!m_actionText)
        return;
    QFont font = m_actionText->font();
    font.setPointSize(points);
    m_actionText->setFont(font);
}

void PageAppBar::setTitle(const QString &title)
{
    setPlainText(m_title, title);
}

void PageAppBar::setActionEnabled(bool enabled)
{
    for (QToolButton *button : {m_actionText, m_actionIcon}) {
        if (button)
            button->setEnabled(enabled);
    }
}

void PageAppBar::insertBeforeTitle(QWidget *widget)
{
    m_row->insertWidget(m_row->indexOf(m_title), widget);
}
