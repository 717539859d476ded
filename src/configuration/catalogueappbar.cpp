/*
 * Builds a purple bar with a back arrow, a stretching title and two save buttons, and reports
 * clicks through its own signals. The bar decides nothing itself: the owner reacts to back() and
 * save() and sets the title and the enabled state.
 */
#include "configuration/catalogueappbar.h"

#include "foundation/text/langue.h"
#include "foundation/ui/frameicons.h"
#include "foundation/ui/plaintext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

CatalogueAppBar::CatalogueAppBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appBar"));
    // A plain QWidget subclass needs this attribute to paint a style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    // The background rule names the bar by its object name, so renaming the object would lose the
    // colour.
    setStyleSheet(QStringLiteral("#appBar { background: #800080; } QLabel, QToolButton { color: white; }"));
    auto *layout = new QHBoxLayout(this);
    QToolButton *arrow = frameIconButton(this, FrameIcon::ArrowLeft, Qt::white, 24, QStringLiteral("backButton"));
    connect(arrow, &QToolButton::clicked, this, &CatalogueAppBar::back);
    layout->addWidget(arrow);
    m_title = plainLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("title"));
    layout->addWidget(m_title, 1);
    m_saveText = new QToolButton(this);
    m_saveText->setObjectName(QStringLiteral("saveText"));
    m_saveText->setText(Langue::saveBtn());
    m_saveText->setAutoRaise(true);
    QFont small = m_saveText->font();
    small.setPointSize(12);
    m_saveText->setFont(small);
    layout->addWidget(m_saveText);
    m_saveIcon = frameIconButton(this, FrameIcon::Save, Qt::white, 24, QStringLiteral("saveIcon"), Langue::save());
    layout->addWidget(m_saveIcon);
    // Both buttons lead to the one save() signal, so a listener cannot tell which was clicked.
    for (QToolButton *button : {m_saveText, m_saveIcon})
        connect(button, &QToolButton::clicked, this, &CatalogueAppBar::save);
}

void CatalogueAppBar::setTitle(const QString &title)
{
    setPlainText(m_title, title);
}

void CatalogueAppBar::setSaveEnabled(bool enabled)
{
    // The two buttons change together, since either one left enabled would still emit save().
    m_saveText->setEnabled(enabled);
    m_saveIcon->setEnabled(enabled);
}
