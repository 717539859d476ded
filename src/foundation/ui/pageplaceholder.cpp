/*
 * Builds a plain page with a heading, a wrapped message and a back button in one column. The
 * button looks up the Navigator at the moment of the click, not at construction, and does nothing
 * where none is found.
 */
#include "foundation/ui/pageplaceholder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/plaintext.h"
#include "platform/navigation/navigator.h"

PagePlaceholder::PagePlaceholder(const QString &title, const QString &message, QWidget *parent)
    : QWidget(parent), m_title(title)
{
    setObjectName(QStringLiteral("pagePlaceholder"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    heading->setTextFormat(Qt::PlainText);
    auto *text = plainLabel(message, this);
    text->setWordWrap(true);
    auto *back = new QPushButton(QStringLiteral("Retour"), this);
    back->setObjectName(QStringLiteral("backButton"));
    layout->addWidget(heading);
    layout->addWidget(text);
    // Takes the spare height, which keeps the texts at the top and the button at the bottom.
    layout->addStretch(1);
    layout->addWidget(back, 0, Qt::AlignLeft);
    connect(back, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
}
