#include "pageplaceholder.h"

#include "navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PagePlaceholder::PagePlaceholder(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    setObjectName(QStringLiteral("pagePlaceholder"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    // Plain text keeps a title containing markup characters from being rendered as rich text.
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-size: 20px; color: #800080;"));
    auto *text = new QLabel(QStringLiteral("Cet écran sera bientôt disponible."), this);
    auto *back = new QPushButton(QStringLiteral("Retour"), this);
    back->setObjectName(QStringLiteral("backButton"));
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addStretch(1);
    layout->addWidget(back, 0, Qt::AlignLeft);
    connect(back, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
}
